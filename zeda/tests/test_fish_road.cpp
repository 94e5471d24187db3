// The whole road of a fine ticket as the host drives it: the plug made
// through ZEDA's entry point, a new ticket entered in the form the plug
// publishes and saved with the button's Alt letter, shown again by another
// plug from the stored rows, edited there, and found by the host's search.
#include "zeda/tests/test_fish_fixture.h"

#include "host/app/HostSearch.h"
#include "platform/ui/CheckListBox.h"
#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"

#include <QTest>

using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

// Gets its plugs through CreatePlugin, as a host would, so the entry point and the plug classes
// are tested together with the form.
class FishRoad : public FishFixture {
protected:
    void SetUp() override
    {
        FishFixture::SetUp();
        host = &Host();
        InitDLL(host);
    }
    void TearDown() override
    {
        // The plugs are stopped before the base fixture goes, the reverse of the order in SetUp.
        StopDLL();
        FishFixture::TearDown();
    }
    zeda::tZEDAFishDocPlug* NewPlug(const char* name)
    {
        // The cast gives null both when no plug was made and when the name led to another class.
        // EXPECT only records that, so the loop below asserts before it uses the first plug.
        auto* p = dynamic_cast<zeda::tZEDAFishDocPlug*>(CreatePlugin(name, "Ver_1.1"));
        EXPECT_NE(p, nullptr);
        return p;
    }
    ActHost* host = nullptr;
};

} // namespace

TEST_F(FishRoad, TicketOfEachPlugIsRegisteredShownEditedAndFound)
{
    // The setting is made for plug 26 alone. That is why saving the moving plug's ticket is
    // expected to leave one receivable and the other plug's none.
    SetTake(26, 0, 1, takeKind);
    for (const char* name : {"ZEDAFishDoc", "ZEDAFishMoveDoc"}) {
        SCOPED_TRACE(name);
        const bool move = QString(name) == "ZEDAFishMoveDoc";
        zeda::tZEDAFishDocPlug* plug = NewPlug(name);
        ASSERT_NE(plug, nullptr);
        plug->SetFormBeforeShow(0, 0);
        // InputForm is read only after SetFormBeforeShow has run. The tab's caption then confirms
        // that mode 2 is the entry of a new ticket.
        auto* form = qobject_cast<TfrmFishDoc*>(plug->InputForm);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->PlugID(), move ? 26 : 25);
        EXPECT_EQ(form->ShowMode(), 2);
        EXPECT_EQ(form->pc->tabText(form->pc->indexOf(form->tsNewFDoc)), "Въвеждане на нова глоба с фиш");
        form->show();
        QApplication::processEvents();
        const QString number = move ? "ОД-7770001" : "ФШ-7770001";
        FillGood(*form, number);
        // "Запис" by its Alt letter
        QTest::keyClick(form, Qt::Key_Z, Qt::AltModifier);
        // An empty record means that no check refused and no error was told; on failure the shown
        // texts are printed as the reason.
        EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
        const int id = form->CurrentDocId();
        ASSERT_GT(id, 0);
        EXPECT_TRUE(form->btnShowFD->isVisible());
        EXPECT_FALSE(form->btnSave->isVisible());
        EXPECT_EQ(Count("tk_receivables", QString("tkr_docid=%1").arg(id)), move ? 1 : 0);
        form->hide();

        // another plug shows the stored ticket in the host's window
        zeda::tZEDAFishDocPlug* viewer = NewPlug(name);
        // The viewer gets nothing but the id, so the values compared below can come only from the
        // database.
        viewer->SetDTSBeforeShow(id, 0);
        QWidget dock;
        new QVBoxLayout(&dock);
        tbx::Lend(viewer->DisplayTS, &dock);
        dock.resize(1000, 800);
        dock.show();
        QApplication::processEvents();
        QWidget* sheet = viewer->DisplayTS;
        auto text = [&](const char* n) { return sheet->findChild<QLineEdit*>(n)->text(); };
        EXPECT_EQ(text("edFDocNumber"), number);
        EXPECT_EQ(text("edtCheckObject"), "Георги Иванов Петров");
        EXPECT_EQ(text("edgloba"), "12.50");
        EXPECT_EQ(text("edMPSRegNum"), move ? "СА1234АВ" : "");
        QWidget* buttons = sheet->findChild<QWidget*>("pnlBott");
        auto* edit = buttons->findChild<QPushButton*>("btnEdit");
        ASSERT_TRUE(edit->isVisible());   // its author
        // Annulment is offered for the moving plug's ticket, the one that has a receivable here.
        EXPECT_EQ(buttons->findChild<QPushButton*>("sbAnul")->isVisible(), move);
        edit->click();
        auto* descr = sheet->findChild<QPlainTextEdit*>("mmDescr");
        EXPECT_FALSE(descr->isReadOnly());
        descr->setPlainText("Продажба на плодове на тротоара");
        buttons->findChild<QPushButton*>("btnSave")->click();
        EXPECT_EQ(Scalar(QString("select fd_violdesc from fishdoc where fd_id=%1").arg(id)), "Продажба на плодове на тротоара");
        EXPECT_TRUE(descr->isReadOnly());
        // The sheet has to go home before dock ends with this pass of the loop, because a Qt
        // parent deletes the children it still holds. The next line checks that it is a page of
        // the form again.
        viewer->BackDTS();
        EXPECT_GE(viewer->Form()->pc->indexOf(sheet), 0);

        // the host's search through the ticket box: the number, the person column
        zeda::tZEDAFishDocPlug* searcher = NewPlug(name);
        searcher->SetSPanBeforeShow();
        QWidget* box = searcher->SearchPan;
        ASSERT_EQ(box->objectName(), "gbSearch");
        // Five characters in lower case, as "од-77" for ОД-7770001, so the search has to match the
        // beginning and ignore case. On the second pass the first ticket is still stored, but
        // "фш-77" and "од-77" keep the two apart.
        box->findChild<QLineEdit*>("srcNum")->setText(number.left(5).toLower());
        // Ticking field 1 adds the person to the result, both as the column fd_checkobj and as the
        // last caption.
        box->findChild<tbx::TCheckListBox*>("clbFields")->SetChecked(1, true);
        tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(Db(), {searcher}, tbxhost::THostCriteria{});
        ASSERT_EQ(r.Rows->RecordCount(), 1);
        EXPECT_EQ(r.Rows->FieldByName("doc_id").AsInteger(), id);
        EXPECT_EQ(r.Rows->FieldByName("fd_checkobj").AsString(), "Георги Иванов Петров");
        EXPECT_EQ(r.Captions.last(), "Проверено лице");
        searcher->BackSPan();
        EXPECT_EQ(box->parentWidget()->objectName(), "tsSrcFDoc");
    }
}
