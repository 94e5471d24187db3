// The holder form as the shell opens it for a new document: the object
// chosen in the chooser that opens after the form stands, or entered in a new
// object form, or neither (then nothing is written and the form closes); and
// the whole road from the shell's "Нов документ" of kind 17 to the hand-over,
// the send log and the document shown again in the shell's document window.
#include "vnobjects/tests/vnoholder_fixture.h"

#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/object/frmuVNObject.h"

#include "host/app/DocumentWindow.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "tests/support/ShellRoad.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

using namespace vnobjects;
using namespace vnotest;

namespace {

// The message texts are passed to dlg.Answer before the click that raises the message, so the
// wording of each stands here once for the tests of this file.
const QString kSent = QStringLiteral("Данните са изпратени успешно към ПП Регистър");
const QString kNoObject = QStringLiteral("За да въведете Заявление или Справка декларация трябва да изберете или въведете обект");

// The helpers answer nothing at once: they prepare replies that are used when the dialogs open.
// Call them before the show or click that opens the dialogs, in the order the dialogs come:
// chooser, new-object form, then the message.
class HolderRoad : public HolderTest {
protected:
    // The chooser ended with "Отказ - Във. нов обект".
    void CancelChooser()
    {
        dlg.Modal(
            [](QWidget& w) {
                // The cast to a reference throws std::bad_cast if another form opened. The button
                // itself ends the chooser, so mrNone is returned instead of a result code.
                dynamic_cast<TfrmObjReport&>(w).btnCancelNew->click();
                return int(tbx::mrNone);
            },
            "frmObjReport");
    }
    // The new-object form that opens, answered by act.
    void NewObjectForm(std::function<int(TfrmVNObject&)> act)
    {
        // act is captured by value because the lambda runs after NewObjectForm has returned; a
        // reference to the parameter would dangle by then.
        dlg.Modal([act](QWidget& w) { return act(dynamic_cast<TfrmVNObject&>(w)); }, "frmVNObject");
    }
    // One sum over five tables lets a single comparison before and after a step notice a new row
    // in any of them. It counts rows and does not see changed values.
    long long Written() { return Count("documents") + Count("vnodocs") + Count("vnobjects") + Count("doccor") + Count("coresp"); }
};

} // namespace

TEST_F(HolderRoad, WithNeitherAChosenNorANewObjectNothingIsWrittenAndTheFormCloses)
{
    auto plug = MakePlug();
    // Taken before the form is prepared, so a row written while it is being set up would count
    // too.
    const long long before = Written();
    plug->SetFormBeforeShow(0, 0);
    TfrmVNOHolder& f = *plug->Form();
    CancelChooser();
    NewObjectForm([](TfrmVNObject& entry) {
        EXPECT_EQ(entry.ShowMode(), osmNew);
        return int(tbx::mrCancel);   // closed without a save
    });
    dlg.Answer(tbx::mrOk, kNoObject);
    f.show();
    // Showing the form must return before the chooser opens. The dialogs come later, when Settle
    // runs the waiting events.
    EXPECT_EQ(dlg.Calls().size(), 0u) << "nothing opens inside the show";
    Settle();
    // Three calls are the chooser, the new-object form and the message. The assert stops the test
    // before Calls()[2] is read from a shorter list.
    ASSERT_EQ(dlg.Calls().size(), 3u);
    EXPECT_EQ(dlg.Calls()[2].Text, kNoObject);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(f.ObjectId(), 0);
}

TEST_F(HolderRoad, AChosenObjectIsShownWithItsHolderInTheObjectArea)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug, kObjId);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ObjectId(), kObjId);
    TfrmVNObject* o = f.ObjectForm();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ShowMode(), osmView);
    EXPECT_EQ(o->edObjName->text(), "Хотел \"Родина\" & Ко");
    EXPECT_EQ(o->edCorName->text(), "Родина Турс ЕООД");
    // the object's boxes stand in the holder form's object area
    EXPECT_TRUE(f.pnlObjectBoxes->isAncestorOf(o->grpObj));
    // The boxes are reached through the object form's members, yet their parent chain leads to the
    // holder form's panel. Both facts must hold: the object form fills them, the holder form shows
    // them.
    EXPECT_TRUE(f.pnlObjectBoxes->isAncestorOf(o->bgbCorDetail));
    EXPECT_TRUE(o->grpObj->isVisible());
    EXPECT_TRUE(f.btnCancelObj->isVisible());
    EXPECT_TRUE(f.pnlNewObj->isVisible());
    EXPECT_FALSE(f.btnEdit->isVisible());
    EXPECT_FALSE(f.btnSend2Register->isVisible());
    EXPECT_FALSE(f.pcHolder->tabBar()->isVisible()) << "a new document shows its sheet alone";
    // "Откажи обект" gives the document up
    f.btnCancelObj->click();
    Settle();
    EXPECT_FALSE(f.isVisible());
    // The one row is the document the fixture has stored already, so giving up the new one added
    // nothing.
    EXPECT_EQ(Count("vnodocs"), 1);
}

TEST_F(HolderRoad, ANewObjectEnteredWhenNoneIsChosenBecomesTheDocumentsObject)
{
    auto plug = MakePlug();
    plug->SetFormBeforeShow(0, 0);
    TfrmVNOHolder& f = *plug->Form();
    CancelChooser();
    NewObjectForm([](TfrmVNObject& entry) {
        Type(entry.edObjName, "Къща Здравец");
        Pick(entry.cmbObjType, 880001);
        Type(entry.edCorName, "Здравец Турс ООД");
        Type(entry.edCorEIK, "205566778");
        Type(entry.edCorCity, "Банско");
        Type(entry.edCorAddr, "ул. Пирин 8");
        // Saving happens inside the modal reply, while the entry form still stands; the button
        // closes it, and mrNone leaves the result to that click.
        entry.btnSave->click();
        return int(tbx::mrNone);
    });
    f.show();
    Settle();
    // What goes wrong inside a dialog reply is gathered in Failures. Checking it first shows that
    // cause instead of a puzzling missing row further down.
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    const int objId = Int("select vnobj_id from vnobjects where vnobj_name = 'Къща Здравец'");
    ASSERT_GT(objId, 0);
    EXPECT_EQ(f.ObjectId(), objId);
    EXPECT_EQ(f.ObjectForm()->edCorName->text(), "Здравец Турс ООД");

    Pick(f.cbnDocType, kDeclarationType);
    // The reply must be ready before the click, because the save hands the document over and
    // raises the message before click returns.
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Scalar(QString("select vnod_objid from vnodocs where vnod_id = %1").arg(f.DocId())), QString::number(objId));
    // string_agg joins the names of all linked correspondents with commas, so equality with one
    // name also proves there is no second or repeated link.
    EXPECT_EQ(Scalar(QString("select string_agg(c.cor_name, ',') from doccor d join coresp c on c.cor_id = d.dc_corid "
                             "where d.dc_docid = %1").arg(f.DocId())),
              "Здравец Турс ООД");
}

TEST_F(HolderRoad, TheApplicationForCategorisationShowsTheNumberTheCounterWillGive)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug, kObjId);
    QLineEdit* cert = f.ObjectForm()->edUdNum;
    EXPECT_EQ(cert->text(), "0457");
    Pick(f.cbnDocType, kCategorisationType);
    // The object's own number 0457 gives way to the counter's next value, 57, in the same edit;
    // read-only and red mark it as not the object's own.
    EXPECT_EQ(cert->text(), "57");
    EXPECT_TRUE(cert->isReadOnly());
    EXPECT_EQ(cert->palette().color(QPalette::Text), QColor(255, 0, 0));
    // another type gives the object its own number back
    Pick(f.cbnDocType, kDeclarationType);
    EXPECT_EQ(cert->text(), "0457");
    // This rules out the two marks together: the edit may be read-only or red, but not both once
    // the object's own number is back.
    EXPECT_FALSE(cert->isReadOnly() && cert->palette().color(QPalette::Text) == QColor(255, 0, 0));
    // the number shown is a preview: another clerk takes 57 meanwhile, this document gets 58
    Pick(f.cbnDocType, kCategorisationType);
    // The counter moves after the form has shown 57. The save must therefore read it again, and 58
    // has to reach the document, the object, the edit and the exchange file alike.
    Exec("update doctype_nom set doct_currnumber = 58 where doct_id = 31");
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Scalar(QString("select doc_cadnum from documents where doc_id = %1").arg(f.DocId())), "58");
    EXPECT_EQ(Scalar("select vnobj_udnum from vnobjects where vnobj_id = 501"), "58");
    EXPECT_EQ(cert->text(), "58");
    // The second argument of the program call is the exchange file. value(1) gives an empty string
    // if the call is too short, where an index would be out of range.
    EXPECT_EQ(LoadDocExchange(ProgramCall(program).value(1)).object().ObjLicNumber(), "58");
}

TEST_F(HolderRoad, FromTheShellsNewDocumentToTheHandOverAndBack)
{
    // Declared outside the inner block so that the main window, which uses the plug-ins, is
    // destroyed before StopAll runs.
    tbxhost::THostPlugins plugins;
    // A fatal failure inside a helper ends just that helper; this macro carries it on and ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(tbxtest::LoadShellPlugins(plugins, hqe.get(), Db()));
    {
        tbxhost::THostMainWindow w(*hqe, plugins);
        w.show();
        const int row = tbxtest::KindRow(w.lstKinds, "Документи на туристически обекти");
        ASSERT_GE(row, 0);
        w.lstKinds->setCurrentRow(row);
        // The choice is prepared before the click, since the chooser opens as a result of it.
        ChooseObject(kObjId);
        w.btnNewDoc->click();
        Settle();
        // the form of the plug-in the shell loaded, reached by its names
        QWidget* f = tbxtest::ShownWindow("frmVNOHolder");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->findChild<QLineEdit*>("edObjName")->text(), "Хотел \"Родина\" & Ко");

        Pick(f->findChild<tbx::TComboBoxNew*>("cbnDocType"), kCategorisationType);
        Type(f->findChild<QPlainTextEdit*>("mmAbout"), "Заявление за категоризация на хотел Родина");
        dlg.Answer(tbx::mrOk, kSent);
        // the form's own buttons (the embedded address editor has a "btnSave" too)
        QWidget* buttons = f->findChild<QWidget*>("pnlButtons");
        buttons->findChild<QPushButton*>("btnSave")->click();
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        ASSERT_EQ(Count("vnodocs"), 2);
        // With exactly two rows, leaving out the fixture's document gives the new one's id without
        // relying on how ids are numbered.
        const int id = Int(QString("select vnod_id from vnodocs where vnod_id <> %1").arg(kDocId));
        ASSERT_GT(id, 0);
        // Kind, document number and the counter's number in one string. Nobody moves the counter
        // in this test, so the previewed 57 is also the stored one.
        EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || doc_cadnum from documents where doc_id = %1").arg(id)),
                  "17|ТО-1|57");
        EXPECT_EQ(Scalar(QString("select vnod_type || '|' || vnod_objid || '|' || vnod_sendvardares from vnodocs where vnod_id = %1")
                             .arg(id)),
                  "4|501|0");
        EXPECT_EQ(Int(QString("select count(*) from doccor where dc_docid = %1").arg(id)), 2);
        const QStringList call = ProgramCall(program);
        ASSERT_EQ(call.size(), 3);
        TXMLDocExchange x = LoadDocExchange(call[1]);
        // The exchange file has its own type numbers: the document stored with vnod_type 4 goes
        // out as 2. The two must not be mixed up.
        EXPECT_EQ(x.DocType(), 2);
        EXPECT_EQ(x.DocTxtType(), "Заявление за категоризация");
        EXPECT_EQ(x.DocNumber(), "ТО-1");
        EXPECT_EQ(x.object().ObjLicNumber(), "57");
        // the registry lists it at once
        bool listed = false;
        // The list was built before the save, so finding ТО-1 in its column 1 shows that it was
        // refreshed without any step by the test.
        for (int r = 0; r < w.grdDocuments->rowCount(); ++r)
            listed = listed || w.grdDocuments->item(r, 1)->text() == "ТО-1";
        EXPECT_TRUE(listed);

        // "Документ" closes the form and opens the document's card
        dlg.Modal([](QWidget&) { return int(tbx::mrOk); });
        auto* document = buttons->findChild<QPushButton*>("btnDocument");
        ASSERT_TRUE(document->isVisible());
        document->click();
        EXPECT_FALSE(f->isVisible());
        // isVisible would be false for any child of a closed form. isVisibleTo(f) asks whether the
        // button would show if f did, so it tests the button's own state.
        EXPECT_FALSE(document->isVisibleTo(f));

        // the shell shows the stored document in its window, with its send log's button
        tbxhost::TDocumentWindow* dw = w.OpenDocument(id, 17);
        ASSERT_NE(dw, nullptr);
        QWidget* sheet = dw->Sheet();
        ASSERT_EQ(sheet->objectName(), "tsInput");
        EXPECT_EQ(sheet->findChild<QGroupBox*>("grpHeader")->title(), "Документ № ТО-1");
        EXPECT_EQ(sheet->findChild<QLabel*>("lblClosed")->text(), "Документът не е приключен");
        // Looked up inside the sheet's own button panel, so a button of the same name elsewhere on
        // the sheet cannot be taken for it.
        auto* send = sheet->findChild<QWidget*>("pnlButtons")->findChild<QPushButton*>("btnSend2Register");
        ASSERT_TRUE(send->isVisible());
        dlg.Answer(tbx::mrOk, kSent);
        send->click();
        // Log entries end with a line break. Trimming the last one first makes "a\r\nb\r\n" split
        // into two parts; untrimmed, an empty third would be counted. The two are the send on
        // saving and the send just clicked.
        EXPECT_EQ(Int(QString("select array_length(regexp_split_to_array(trim(trailing E'\\r\\n' from vnod_sendvardahist), "
                              "E'\\r\\n'), 1) from vnodocs where vnod_id = %1").arg(id)),
                  2);
        dw->close();
        w.CloseAll();
    }
    // By now the block has ended and the main window with its forms is gone, so no window still
    // uses a plug-in when they stop.
    plugins.StopAll();
}

TEST_F(HolderRoad, Picture)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug, kObjId);
    Pick(f.cbnDocType, kCategorisationType);
    Type(f.mmAbout, "Заявление за категоризация");
    f.resize(1180, 860);
    // Lets the new size reach the layouts before the picture is taken.
    Settle();
    const QString path = tbxtest::ShotPath("vnoholder-new.png");
    ASSERT_TRUE(f.grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(&f);
}
