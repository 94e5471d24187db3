// The protocol's whole road through the shell: "Нов документ" of the kind
// "Протоколи на туристически обекти", the object chosen in VNObjects' chooser,
// the protocol typed and saved, handed over to a fake register program, listed
// in the registry, and shown again in the shell's document window with its
// hand-over buttons.
#include "tessaro/tests/cp_fixture.h"

#include "host/app/DocumentWindow.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

using namespace cptest;

// The stages build on each other: the document id read after the save is the one reopened further
// down, and the hand-over history checked at the end counts the save as well as the button.
TEST_F(CPTest, FromTheShellsNewDocumentToTheHandOverAndBack)
{
    // Declared outside the inner block, so the main window built over the plug-ins is destroyed
    // before StopAll runs on them.
    tbxhost::THostPlugins plugins;
    plugins.LoadFolder(tbxhost::PluginFolder());
    ASSERT_TRUE(plugins.LoadErrors().isEmpty()) << plugins.LoadErrors().join("\n").toStdString();
    plugins.InitAll(hqe.get());
    plugins.ReadKinds(Db());
    {
        tbxhost::THostMainWindow w(*hqe, plugins);
        w.show();
        // Stays -1 when no kind in the list carries the text, and the assertion then ends the test
        // before a row is selected.
        int row = -1;
        for (int i = 0; i < w.lstKinds->count(); ++i)
            if (w.lstKinds->item(i)->text().contains("Протоколи на туристически обекти"))
                row = i;
        ASSERT_GE(row, 0);
        w.lstKinds->setCurrentRow(row);
        ChooseObject(cptest::kObjId);
        w.btnNewDoc->click();
        Settle();
        QWidget* f = nullptr;
        // The form is a top-level window of its own, not a child of the main window, so it is
        // looked up by object name among the visible ones.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmCPHolder" && t->isVisible())
                f = t;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->findChild<QLineEdit*>("edObjName")->text(), "Хотел \"Родина\" & Ко");
        EXPECT_EQ(f->findChild<QLineEdit*>("edCorName")->text(), "Родина Турс ЕООД");

        tbxtest::Pick(f->findChild<tbx::TComboBoxNew*>("cbnAuthor"), userId);
        f->findChild<QToolButton*>("sbManualNum")->click();
        Type(f->findChild<QLineEdit*>("edNumber"), "КП0500");
        Type(f->findChild<QPlainTextEdit*>("mmNonconf"), "Няма ценоразпис на входа");
        // Queued before the click, because the message comes up while click() is still running.
        dlg.Answer(tbx::mrOk, kSent);
        QWidget* buttons = f->findChild<QWidget*>("pnlButtons");
        buttons->findChild<QPushButton*>("btnSave")->click();
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        // 9002 is the protocol the fixture has stored under the same plug id, so leaving it out
        // gives the one just registered.
        const int id = Int("select doc_id from documents where doc_plugid = 13 and doc_id <> 9002");
        ASSERT_GT(id, 0);
        // Joined with ||, the four columns are checked in one comparison. In PostgreSQL one null
        // among them makes the whole string null, so the match also proves that none is null.
        EXPECT_EQ(Scalar(QString("select doc_idtxt || '|' || tts_objid || '|' || tts_username || '|' || tts_sendvardares "
                                 "from documents join totessaro on tts_id = doc_id where doc_id = %1")
                             .arg(id)),
                  "КП0500|501|Родина Турс ЕООД|0");
        EXPECT_EQ(Count("doccor", QString("dc_docid = %1").arg(id)), 1);
        EXPECT_EQ(ProgramCall(program).size(), 3);
        // The test does not refresh the list itself, so the new number has to be there as a result
        // of the save.
        bool listed = false;
        for (int r = 0; r < w.grdDocuments->rowCount(); ++r)
            listed = listed || w.grdDocuments->item(r, 1)->text() == "КП0500";
        EXPECT_TRUE(listed);
        f->close();

        tbxhost::TDocumentWindow* dw = w.OpenDocument(id, 13);
        ASSERT_NE(dw, nullptr);
        QWidget* sheet = dw->Sheet();
        ASSERT_EQ(sheet->objectName(), "tsInput");
        EXPECT_EQ(sheet->findChild<QGroupBox*>("grpHeader")->title(), "Документ № КП0500");
        EXPECT_EQ(sheet->findChild<QPlainTextEdit*>("mmNonconf")->toPlainText(), "Няма ценоразпис на входа");
        QWidget* shown = sheet->findChild<QWidget*>("pnlButtons");
        auto* send = shown->findChild<QPushButton*>("btnSend2Register");
        ASSERT_TRUE(send->isVisible());
        // Each answer is queued right before its own click, since the two buttons bring up
        // different messages.
        dlg.Answer(tbx::mrOk, kSent);
        send->click();
        dlg.Answer(tbx::mrOk, "Успешен обмен на данни");
        shown->findChild<QPushButton*>("btnSendInfo")->click();
        EXPECT_EQ(dlg.Pending(), 0);
        // One entry comes from the save and one from btnSend2Register, while btnSendInfo adds
        // none. Empty parts are skipped, so a separator at either end does not count as an entry.
        EXPECT_EQ(Scalar(QString("select tts_sendvardahist from totessaro where tts_id = %1").arg(id))
                      .split("\r\n", Qt::SkipEmptyParts)
                      .size(),
                  2);
        dw->close();
        w.CloseAll();
    }
    plugins.StopAll();
}
