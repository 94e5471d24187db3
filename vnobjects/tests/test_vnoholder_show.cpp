// A stored document of the register as the host shows it: its data and its
// object, the close label and the edit state, the edit save that stores the
// subject, the comment and the holders and hands nothing over, and the object
// forms opened from the sheet.
#include "vnobjects/tests/vnoholder_fixture.h"

#include "vnobjects/object/frmuVNObject.h"

#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vnobjects;
using namespace vnotest;

namespace {

// Adds to the shared holder fixture what these tests repeat: opening a stored document through the
// plug, as the host does, and reading a group box title and its colour. Each test builds its own
// plug, so no form state passes from one test to the next.
class HolderShow : public HolderTest {
protected:
    // The reference returned is to the form held by the plug, so the plug must outlive every use
    // of it. Without a second argument the sample document 9001 is shown, which is about object
    // 501.
    TfrmVNOHolder& Show(tHQPlug& plug, int docId = kDocId)
    {
        plug.SetDTSBeforeShow(docId, 0);
        return *plug.Form();
    }
    static QString Caption(const QGroupBox* box) { return box->title(); }
    // Red in the title's text colour is how the tests recognise edit mode: the group title must be
    // pure red (255, 0, 0) while the document is edited and any other colour otherwise.
    static bool CaptionIsRed(const QGroupBox* box) { return box->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
};

} // namespace

TEST_F(HolderShow, AStoredDocumentShowsItsDataItsObjectAndItsState)
{
    // The comment is written before the form loads the document. The sample row leaves doc_str1
    // unset, so without this update the check of mmComment would have no text to find.
    Exec("update documents set doc_str1 = 'приета на гише' where doc_id = 9001");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Show(*plug);
    EXPECT_EQ(f.ShowMode(), 1);
    EXPECT_EQ(f.DocId(), kDocId);
    EXPECT_EQ(f.cbnDocType->Get_ID(), kDeclarationType);
    EXPECT_EQ(f.mmAbout->toPlainText(), "Справка декларация за март");
    EXPECT_EQ(f.mmComment->toPlainText(), "приета на гише");
    EXPECT_EQ(f.edDocNum->text(), "ТО-15/2024");
    // The sample row holds 2024-03-05 09:30:00; the register date shows its day alone.
    EXPECT_EQ(tbx::strdt(f.dtpRegDate->Date()), "05.03.2024");
    EXPECT_EQ(f.ObjectForm()->edObjName->text(), "Хотел \"Родина\" & Ко");
    EXPECT_EQ(f.ObjectForm()->ShowMode(), osmView);
    // what was registered stays as it was
    EXPECT_FALSE(f.cbnDocType->isEnabled());
    EXPECT_TRUE(f.edDocNum->isReadOnly());
    EXPECT_FALSE(f.dtpRegDate->isEnabled());
    EXPECT_FALSE(f.sbManualNum->isVisibleTo(&f));
    EXPECT_TRUE(f.mmAbout->isReadOnly());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    EXPECT_FALSE(f.pnlNewObj->isVisibleTo(&f));
    EXPECT_FALSE(f.btnCancelObj->isVisibleTo(&f));
    EXPECT_FALSE(f.btnDocument->isVisibleTo(&f));
    EXPECT_TRUE(f.pcHolder->tabBar()->isVisibleTo(&f));
    EXPECT_FALSE(f.pcHolder->SheetVisible(f.tsSearch));
}

TEST_F(HolderShow, AClosedDocumentIsNeverEditedAndAnOpenOneIs)
{
    struct Case {
        const char* dtclose;   // "" none
        const char* label;
        bool bold;
        QColor colour;
        bool editable;
    };
    // The middle case is the boundary: a closing date is stored, yet 1979-12-31 23:00 counts as no
    // closing, so the label, colour and edit right equal those of a null. The third, 2024-06-01
    // 14:00, closes the document and is shown without its time.
    const Case cases[] = {
        {"", "Документът не е приключен", false, QColor(255, 0, 0), true},
        {"1979-12-31 23:00", "Документът не е приключен", false, QColor(255, 0, 0), true},
        {"2024-06-01 14:00", "Приключен на 01.06.2024", true, QColor(0, 0x80, 0), false},
    };
    for (const Case& c : cases) {
        // The first two cases share a label, so the stored date is added to tell them apart in a
        // failure message.
        SCOPED_TRACE(c.label + std::string(" ") + c.dtclose);
        // An empty dtclose becomes an unquoted null, another value a quoted literal: the second
        // case gives doc_dtclose = '1979-12-31 23:00'. Each pass overwrites the value of the pass
        // before, and the form is made anew afterwards so that it reads it.
        Exec(QString("update documents set doc_dtclose = %1 where doc_id = 9001")
                 .arg(*c.dtclose ? QString("'%1'").arg(c.dtclose) : QString("null")));
        auto plug = MakePlug();
        TfrmVNOHolder& f = Show(*plug);
        EXPECT_EQ(f.lblClosed->text(), c.label);
        EXPECT_EQ(f.lblClosed->font().bold(), c.bold);
        EXPECT_EQ(f.lblClosed->palette().color(QPalette::WindowText), c.colour);
        EXPECT_EQ(f.IsClosed(), !c.editable);
        EXPECT_EQ(f.btnEdit->isVisibleTo(&f), c.editable);
        EXPECT_EQ(Caption(f.grpHeader), "Документ № ТО-15/2024");
        EXPECT_FALSE(CaptionIsRed(f.grpHeader));
        f.btnEditClick();   // pressed anyway, where it is hidden
        EXPECT_EQ(f.InEdit(), c.editable);
        EXPECT_EQ(f.btnSave->isEnabled(), c.editable);
        EXPECT_EQ(Caption(f.grpHeader), c.editable ? "Редактиране данни за документ № ТО-15/2024" : "Документ № ТО-15/2024");
        EXPECT_EQ(CaptionIsRed(f.grpHeader), c.editable);
        EXPECT_EQ(f.mmAbout->isReadOnly(), !c.editable);
    }
}

TEST_F(HolderShow, TheEditSaveStoresSubjectCommentAndHoldersAndHandsNothingOver)
{
    // Links a second holder to the document beforehand. After the save the list must read 'Родина
    // Турс ЕООД' first and this one second by dc_order, which shows that the save adds the missing
    // holder and keeps the linked one.
    Exec("insert into doccor (dc_docid, dc_corid) select 9001, cor_id from coresp where cor_name = 'Стар Собственик ООД'");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Show(*plug);
    f.btnEdit->click();
    ASSERT_TRUE(f.InEdit());
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    Type(f.mmAbout, "Справка декларация за март, поправена");
    Type(f.mmComment, "донесена лично");
    f.btnSave->click();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    // The three columns are joined in one text, and in PostgreSQL a null operand of || makes the
    // whole result null, so an unset comment fails the check too. The number is included to show
    // that an edit leaves it alone.
    EXPECT_EQ(Scalar("select doc_about || '|' || doc_str1 || '|' || doc_idtxt from documents where doc_id = 9001"),
              "Справка декларация за март, поправена|донесена лично|ТО-15/2024");
    EXPECT_EQ(Scalar("select string_agg(c.cor_name, ',' order by d.dc_order) from doccor d join coresp c on c.cor_id = d.dc_corid "
                     "where d.dc_docid = 9001"),
              "Родина Турс ЕООД,Стар Собственик ООД");
    EXPECT_TRUE(ProgramCall(program).isEmpty());
    // A null in vnod_sendvardahist reads as 'никога', so the check holds just when nothing was
    // recorded there. With the empty program call above it, it shows that the edit was not handed
    // over.
    EXPECT_EQ(Scalar("select coalesce(vnod_sendvardahist, 'никога') from vnodocs where vnod_id = 9001"), "никога");
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(Caption(f.grpHeader), "Документ № ТО-15/2024");
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    EXPECT_EQ(Count("documents"), 2) << "no document is registered by an edit";
}

TEST_F(HolderShow, AFailedEditSaveKeepsTheEditAndWhatWasStored)
{
    Exec("create function refuse_edit() returns trigger language plpgsql as $$ "
         "begin raise exception 'документът е заключен'; end $$");
    // The trigger fires on updates alone, so the form still loads the document and the failure
    // comes in the middle of the save.
    Exec("create trigger documents_refuse before update on documents for each row execute function refuse_edit()");
    Exec("insert into doccor (dc_docid, dc_corid) select 9001, cor_id from coresp where cor_name = 'Стар Собственик ООД'");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Show(*plug);
    f.btnEdit->click();
    Type(f.mmAbout, "нов предмет");
    // The answer is queued before the click, because the message opens while the click is still
    // being handled.
    dlg.Answer(tbx::mrOk, "Грешка при запис на документ :\r");
    f.btnSave->click();
    EXPECT_TRUE(dlg.Last().Text.contains("документът е заключен"));
    EXPECT_TRUE(f.InEdit());
    EXPECT_EQ(f.mmAbout->toPlainText(), "нов предмет");
    EXPECT_EQ(Scalar("select doc_about from documents where doc_id = 9001"), "Справка декларация за март");
    // One name proves that the holders were not stored either: the same save, when it succeeds,
    // leaves two names here.
    EXPECT_EQ(Scalar("select string_agg(c.cor_name, ',') from doccor d join coresp c on c.cor_id = d.dc_corid where d.dc_docid = 9001"),
              "Стар Собственик ООД");
}

TEST_F(HolderShow, TheObjectFormsOpenFromTheSheet)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Show(*plug);
    // "Виж обект": the object in a window of its own; what is changed there shows here
    dlg.Modal(
        [this](QWidget& w) {
            auto& viewer = dynamic_cast<TfrmVNObject&>(w);
            EXPECT_EQ(viewer.ObjectID(), kObjId);
            EXPECT_EQ(viewer.ShowMode(), osmView);
            EXPECT_EQ(viewer.edObjName->text(), "Хотел \"Родина\" & Ко");
            // The row changes in the database while the viewer is open, so the new name can reach
            // the sheet only if the form reads the object again after the window closes.
            Exec("update vnobjects set vnobj_name = 'Хотел Родина 2' where vnobj_id = 501");
            return int(tbx::mrOk);
        },
        "frmVNObject");
    f.btnShowObj->click();
    EXPECT_EQ(f.ObjectForm()->edObjName->text(), "Хотел Родина 2");
    EXPECT_EQ(f.ObjectId(), kObjId);

    // "Въвеждане нов обект" (on a new document's sheet): a new object, the document's own stays
    plug->SetFormBeforeShow(0, 0);
    f.SetObject(kObjId);
    dlg.Modal(
        [](QWidget& w) {
            auto& entry = dynamic_cast<TfrmVNObject&>(w);
            EXPECT_EQ(entry.ShowMode(), osmNew);
            EXPECT_EQ(entry.ObjectID(), 0);
            return int(tbx::mrCancel);
        },
        "frmVNObject");
    f.btnNewObject->click();
    EXPECT_EQ(f.ObjectId(), kObjId);
    // "Справки": the object reports
    dlg.Modal(
        [](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), "Справка туристически обекти");
            return int(tbx::mrCancel);
        },
        "frmObjReport");
    f.btnReports->click();
    // A window that never opened would leave its queued answer behind, so zero confirms that the
    // viewer, the entry form and the report were each opened.
    EXPECT_EQ(dlg.Pending(), 0);
}

TEST_F(HolderShow, CtrlEnterOnTheTypeEditsTheTypesForAnAdministratorOnly)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = *plug->Form();
    plug->SetFormBeforeShow(0, 0);
    EXPECT_TRUE(f.cbnDocType->toolTip().contains("Ctrl+Enter"));
    dlg.Modal(
        [this](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), "Видове документи за туристически обект");
            // Adds a type behind the form's back, as the editor would. Finding 880006 in the combo
            // afterwards shows that its list was loaded again; the list read earlier could not
            // hold it.
            Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values (880006, 17000000, 4, 'Уведомление')");
            return int(tbx::mrOk);
        });
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(f.cbnDocType, &ctrlEnter);
    EXPECT_GE(f.cbnDocType->IndexOfId(880006), 0);

    const int clerk = Int("insert into resolutors_nom (res_txt, res_class) values ('Служител', 2) returning res_id");
    // Declared before the plug that uses it, so that it is destroyed after that plug.
    tbx::tHQExpBase clerkContext(Db(), clerk);
    auto clerkPlug = MakePlug(&clerkContext);
    clerkPlug->SetFormBeforeShow(0, 0);
    QApplication::sendEvent(clerkPlug->Form()->cbnDocType, &ctrlEnter);
    // Still the one window of the first user: the same key sent to the class 2 user's form opened
    // nothing.
    EXPECT_EQ(dlg.Calls().size(), 1u);
}

TEST_F(HolderShow, Picture)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kDocId, 0);
    QWidget window;
    new QVBoxLayout(&window);
    tbx::Lend(plug->DisplayTS, &window);
    window.resize(1180, 820);
    window.show();
    Settle();
    const QString path = tbxtest::ShotPath("vnoholder-docked.png");
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(&window);
    // The sheet goes back before the local window is destroyed, because a QWidget deletes its
    // children and the sheet belongs to the plug's form.
    plug->BackDTS();
}
