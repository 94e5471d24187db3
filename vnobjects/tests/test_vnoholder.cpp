// VNObjects' holder form as its plug drives it: the register program named at
// init, a stored document shown and handed over again with "Към регистър",
// the settings for an administrator only, and its picture.
#include "vnobjects/holder/uvnoholder.h"
#include "vnobjects/uVNOBjectsBP.h"
#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/tests/vno_fixture.h"

#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/TOTune.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vnobjects;
using namespace vnotest;

namespace {

// Runs the plug and its holder form against a sample register, with a shell script in the place of
// the register program. The program path is looked up while the plug is created, so a test that
// needs one sets it before MakePlug. SetDTSBeforeShow then loads a stored document, and "Към
// регистър" passes an exchange file to the program and writes the result and a log line into
// vnodocs, where the tests read them back.
class VNOHolder : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
    }
    // A missing program is reported inside create(), so an answer to that message must be queued
    // before this call. The plug gets a plain pointer: hqe stays with the fixture and has to
    // outlive it.
    std::unique_ptr<tHQPlug> MakePlug()
    {
        auto plug = std::make_unique<tHQPlug>();
        plug->create(hqe.get());
        return plug;
    }
    tbx::TScriptedDialogs dlg;
};

} // namespace

// No program is set here, so creating the plug raises the message once. The form exists all the
// same, with an empty path.
TEST_F(VNOHolder, AMissingRegisterProgramIsNamedAtInit)
{
    dlg.Answer(tbx::mrOk);
    auto plug = MakePlug();
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Calls()[0].Text, "Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за Заявления  "
                                   "НЯМА да бъдат изпращани към ПП Регистър");
    EXPECT_EQ(plug->Form()->ProgramPath(), "");
}

TEST_F(VNOHolder, AStoredDocumentIsHandedOverAgain)
{
    const QString program = FakeProgram("varda.sh", "exit 0");
    SetProgram(program);
    auto plug = MakePlug();
    TfrmVNOHolder& f = *plug->Form();
    EXPECT_EQ(f.ProgramPath(), program);

    // Shown without a document first, then with one, to see the same form change its title and
    // reveal the button.
    plug->SetFormBeforeShow(0, 0);
    EXPECT_FALSE(f.btnSend2Register->isVisibleTo(&f));
    EXPECT_EQ(f.grpHeader->title(), "Регистриране на Документ");

    plug->SetDTSBeforeShow(kDocId, 0);
    EXPECT_EQ(f.edDocNum->text(), "ТО-15/2024");
    EXPECT_EQ(tbx::strdttms(f.dtpRegDate->Date()), "05.03.2024 09:30:00");
    EXPECT_EQ(f.grpHeader->title(), "Документ № ТО-15/2024");
    EXPECT_EQ(f.ObjectId(), kObjId);
    EXPECT_EQ(f.DocTypeKey(), 1);
    ASSERT_TRUE(f.btnSend2Register->isVisibleTo(&f));

    for (int press = 1; press <= 2; ++press) {
        dlg.Answer(tbx::mrOk, "Данните са изпратени успешно към ПП Регистър");
        f.btnSend2Register->click();
        EXPECT_EQ(Scalar("select vnod_sendvardares from vnodocs where vnod_id = 9001"), "0");
        // Counts the log lines. The closing line break is trimmed before the split, because
        // otherwise it would add an empty element: two lines would count as 3.
        EXPECT_EQ(Scalar("select array_length(regexp_split_to_array(trim(trailing E'\\r\\n' from vnod_sendvardahist), "
                         "E'\\r\\n'), 1) from vnodocs where vnod_id = 9001"),
                  QString::number(press));
    }
    const QStringList call = ProgramCall(program);
    ASSERT_EQ(call.size(), 3);
    TXMLDocExchange x = LoadDocExchange(call[1]);
    EXPECT_EQ(x.DocType(), 1);
    EXPECT_EQ(x.DocTxtType(), "Справка декларация");
    EXPECT_EQ(x.object().ObjTobrixID(), kObjId);

    QString text;
    f.GetVardaSendHistory(kDocId, text);
    EXPECT_TRUE(text.startsWith("Актуално състояние\r\n"));
    // Two presses give two log lines, and the current state on top repeats the last result, so the
    // phrase occurs 2 + 1 = 3 times.
    EXPECT_EQ(text.count("Успешен обмен на данни"), 3);
}

TEST_F(VNOHolder, TheSettingsAreAnAdministratorsOnly)
{
    SetProgram("/bin/true");
    {
        auto plug = MakePlug();
        EXPECT_TRUE(plug->Form()->btnTune->isVisibleTo(plug->Form()));
        const QString program = FakeProgram("new-varda.sh", "exit 0");
        // The handler is queued before the click and runs while the settings window is open. The
        // reference cast throws if some other form opens.
        dlg.Modal([&](QWidget& form) {
            auto& tune = dynamic_cast<tbx::TfrmTOTune&>(form);
            EXPECT_EQ(tune.Key(), 17000000);
            EXPECT_EQ(tune.lblValue1->text(), "Път до приложение за импорт");
            EXPECT_EQ(tune.lblValue2->text(), "Id от Doctype_nom - брояч за нови категоризации");
            EXPECT_EQ(tune.edValue1->text(), "/bin/true");
            tune.edValue1->setText(program);
            tune.btnSave->click();
            return tbx::mrNone;
        });
        plug->Form()->btnTune->click();
        EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 17000000 and hs_num = 1"), program);
    }
    const int clerk = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Служител', 2) returning res_id").toInt();
    tbx::tHQExpBase clerkContext(Db(), clerk);
    tHQPlug plug;
    plug.create(&clerkContext);
    EXPECT_FALSE(plug.Form()->btnTune->isVisibleTo(plug.Form()));
    // Pressed anyway (by code): nothing opens.
    plug.Form()->btnTuneClick();
    // The single call is the administrator's settings window from the first half.
    EXPECT_TRUE(dlg.Calls().size() == 1u);
}

TEST_F(VNOHolder, Picture)
{
    SetProgram("/bin/true");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kDocId, 0);
    QWidget* w = plug->InputForm;
    w->show();
    const QString path = tbxtest::ShotPath("vnoholder-stored.png");
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(w);
}
