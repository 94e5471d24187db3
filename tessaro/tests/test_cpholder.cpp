// Tessaro's protocol form as its plug drives it, through its link to
// VNObjects: the register program named at init, a stored protocol shown,
// handed over again ("Към Регистър", DocType 3) and its send history in
// TOTessaro ("Изпр."), and its picture.
#include "tessaro/protocol/ucpholder.h"
#include "tessaro/uTessaroBP.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/exchange/toexchangexsd.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tessaro;

namespace {

// A smaller setting than CPTest: one stored protocol and no register program in the settings, so
// each test decides whether the program is missing, refuses or succeeds.
class CPHolder : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 2) returning res_id").toInt();
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), user);
        Db().ExecSql("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values "
                     "(7001, 'КП-12', '2024-06-03 14:00:00', 13)");
        // No object 61 is inserted here, so the name and identifier the form shows have to come
        // from the protocol's own copy. The inspection time, 12:30, also differs from the
        // document's 14:00.
        Db().ExecSql("insert into totessaro (tts_id, tts_objid, tts_objname, tts_usereik, tts_protdate, "
                     "tts_capacity_outdoor, tts_capacity_indoor) values "
                     "(7001, 61, 'Вила Роза', '121212121', '2024-06-03 12:30:00', 10, 20)");
    }
    void SetProgram(const QString& path)
    {
        tbx::TParams prm;
        prm.Add("p", tbx::ftString, path);
        // A plain insert, so call it once in a test: a second row with the same hsid and hs_num
        // would break their unique key.
        Db().ExecSql("insert into hsettings (hsid, hs_num, hs_text) values (17000000, 1, :p)", &prm);
    }
    std::unique_ptr<tHQPlug> MakePlug()
    {
        auto plug = std::make_unique<tHQPlug>();
        plug->create(hqe.get());
        return plug;
    }
    std::unique_ptr<tbx::tHQExpBase> hqe;
    tbxtest::TTempFolder temp;
    tbxtest::TFakePrograms programs;
    tbx::TScriptedDialogs dlg;
};

} // namespace

TEST_F(CPHolder, AMissingRegisterProgramIsNamedAtInit)
{
    // Queued before the plug is made, because the message opens inside create. SetProgram is left
    // out, which is what brings the message up.
    dlg.Answer(tbx::mrOk);
    auto plug = MakePlug();
    // Must be an ASSERT: the next line reads the first call and would run past the end of an empty
    // list.
    ASSERT_EQ(dlg.Calls().size(), 1u);
    // The whole text is compared, line break and spaces included.
    EXPECT_EQ(dlg.Calls()[0].Text, "Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за констативни "
                                   "протоколи НЯМА да бъдат изпратени къв ПП Регистър");
}

TEST_F(CPHolder, AStoredProtocolIsHandedOverAndItsHistoryShown)
{
    // The exit code stands for the register's answer: this 4 should turn up in tts_sendvardares
    // and in both history lines below.
    const QString refusing = programs.Write("varda.sh", "exit 4");
    SetProgram(refusing);
    auto plug = MakePlug();
    TfrmCPHolder& f = *plug->Form();
    plug->SetDTSBeforeShow(7001, 0);
    EXPECT_EQ(f.edNumber->text(), "КП-12");
    EXPECT_EQ(f.edObjName->text(), "Вила Роза");
    EXPECT_EQ(f.grpHeader->title(), "Документ № КП-12");
    EXPECT_EQ(f.ObjectId(), 61);
    // The form is not shown in this test, so isVisible() would be false for its children;
    // isVisibleTo asks whether they would show along with the form.
    ASSERT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    ASSERT_TRUE(f.btnSendInfo->isVisibleTo(&f));

    // Never handed over: nothing to tell but that.
    dlg.Answer(tbx::mrOk, "Не е намерана информация за изпращане на данни на КП към ПП Регистър");
    f.btnSendInfo->click();
    // The calls add up over the test, so a count of 1 here also proves that making the plug opened
    // no message.
    ASSERT_EQ(dlg.Calls().size(), 1u);

    // The register refuses with its own code: logged, nothing said.
    f.btnSend2Register->click();
    // Still 1, so the refused hand-over opened no dialog.
    EXPECT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(Scalar("select tts_sendvardares from totessaro where tts_id = 7001"), "4");
    const QStringList call = tbxtest::TFakePrograms::Call(refusing);
    // The arguments the fake program was run with; three are needed before they are read by index.
    ASSERT_EQ(call.size(), 3);
    EXPECT_EQ(call[0], "1");
    // The second argument names the file handed over. It is read back through VNObjects' own
    // loader, so the checks compare values rather than XML text.
    vnobjects::TXMLDocExchange x = vnobjects::LoadDocExchange(call[1]);
    EXPECT_EQ(x.DocType(), vnobjects::edtProtocol);
    EXPECT_EQ(x.DocTxtType(), "Констативен протокол");
    EXPECT_EQ(x.object().ObjName(), "Вила Роза");
    EXPECT_EQ(x.object().ObjTobrixID(), 61);
    EXPECT_EQ(x.holder().HoldEIK(), "121212121");
    // The outdoor 10 and indoor 20 come from the two capacity columns of the stored row;
    // contains() leaves the rest of the text free.
    EXPECT_TRUE(x.CPInfo().contains("Капацитет открито : 10 \r\nКапацитет Закрито : 20 "));

    dlg.Answer(tbx::mrOk, "Актуално състояние");
    // The same button as before, but the hand-over has now left a record, so it shows the history
    // instead of the notice.
    f.btnSendInfo->click();
    ASSERT_EQ(dlg.Calls().size(), 2u);
    const QStringList lines = dlg.Calls()[1].Text.split("\r\n");
    // Line index 4 is read below, so at least five lines must be there.
    ASSERT_GE(lines.size(), 5);
    // The current state comes first, then a rule of 35 dashes, then the log. The two status lines
    // differ by a colon before the 4, and only their ends are compared.
    EXPECT_TRUE(lines[1].endsWith("  |  Статус : Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) 4 ")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString(35, '-'));
    EXPECT_TRUE(lines[4].endsWith("  |  Статус : Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) : 4 "));
}

TEST_F(CPHolder, TheSearchBoxStandsInItsScrollBox)
{
    // A program that exists, so create finds it and no answer has to be queued.
    SetProgram("/bin/true");
    auto plug = MakePlug();
    TfrmCPHolder& f = *plug->Form();
    // The plug's search panel and the form's group box must be the same widget, since the shell
    // takes it through the plug.
    EXPECT_EQ(plug->SearchPan, f.grpSrcProt);
    EXPECT_TRUE(f.scrlbxSearch->isAncestorOf(f.grpSrcProt));
    EXPECT_EQ(f.grpSrcProt->title(), "Критерии по констативни протоколи");
}

TEST_F(CPHolder, Picture)
{
    SetProgram("/bin/true");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(7001, 0);
    TfrmCPHolder& f = *plug->Form();
    QWidget window;
    window.setObjectName("wndDocument");
    // Gives the window a layout for the lent sheet to stand in.
    new QVBoxLayout(&window);
    tbx::Lend(plug->DisplayTS, &window);
    window.resize(1100, 860);
    window.show();
    // What the sheet shows of the stored protocol, and how it looks.
    EXPECT_EQ(f.grpHeader->title(), "Документ № КП-12");
    EXPECT_EQ(f.edObjName->text(), "Вила Роза");
    EXPECT_EQ(f.edCorEIK->text(), "121212121");
    // The window is shown here, so isVisible() can be used. A stored protocol opens for viewing:
    // edit is offered, save is off and the fields are read-only.
    EXPECT_TRUE(f.btnEdit->isVisible());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.edObjName->isReadOnly());
    tbxtest::ExpectLooksRight(&window);
    const QString path = tbxtest::ShotPath("cpholder-stored.png");
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
    // Takes the sheet back from the window. The window was made after the plug and so dies first,
    // and a Qt parent deletes the children it still has.
    plug->BackDTS();
}
