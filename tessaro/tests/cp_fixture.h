#pragma once
// What the tests of the protocol form share: a database with an employee and
// the host context, a small register (an object with its address and two
// holders, the later one linked first; an object with neither; a stored
// protocol with its copy of the object and holder), a protocol type whose
// registration parameters number "КП-n", a second employee, a fake register
// program that answers 0, and the plug made as the host makes it, opened for
// a new protocol on a chosen object.

#include "tessaro/protocol/ucpholder.h"
#include "tessaro/uTessaroBP.h"

#include "tests/support/RegisterSample.h"

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace cptest {

constexpr int kObjId = 501;        // the object with everything
constexpr int kBareObjId = 502;    // an object with no holder and no address
constexpr int kProtId = 9002;      // a protocol drawn up on kObjId
constexpr int kProtType = 881301;   // "Констативен протокол", plug 13 list 0
constexpr int kStatusClosed = 881305;
const QString kSent = QStringLiteral("Данните са изпратени успешно към ПП Регистър");

class CPTest : public tbxtest::RegisterSampleTest {
protected:
    void SetUp() override
    {
        RegisterSampleTest::SetUp();
        InsertRegister();
        regind = Int("insert into regind_nom (ri_text, ri_prefix) values ('Протоколи', 'КП-') returning regind_id");
        Exec(QString("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
                     "(%1, 13000000, 1, 'Констативен протокол', 'regind=%2'), "
                     "(%3, 13000005, 2, 'Затворен', null)")
                 .arg(kProtType)
                 .arg(regind)
                 .arg(kStatusClosed));
        Exec("update totessaro set tts_type = 881301, tts_author_id = " + QString::number(userId) + " where tts_id = 9002");
        witness = Int("insert into resolutors_nom (res_txt, res_class) values ('Мария Стоянова', 2) returning res_id");
        program = FakeProgram("varda.sh", "exit 0");
        SetProgram(program);
    }
    // The object, its address with every reference list, its holders and the stored protocol.
    void InsertRegister()
    {
        InsertRegisterObjects();
        InsertSampleProtocol();
    }
    std::unique_ptr<tessaro::tHQPlug> MakePlug(tbx::tHQExpBase* context = nullptr)
    {
        auto plug = std::make_unique<tessaro::tHQPlug>();
        plug->create(context ? context : hqe.get());
        return plug;
    }
    // The object chooser answered with "Избери" on the row of objId.
    void ChooseObject(int objId) { RegisterSampleTest::ChooseObject(dlg, objId); }
    // A new protocol's form as the shell opens it, on objId.
    tessaro::TfrmCPHolder& Start(tessaro::tHQPlug& plug, int objId)
    {
        plug.SetFormBeforeShow(0, 0);
        tessaro::TfrmCPHolder& f = *plug.Form();
        ChooseObject(objId);
        f.show();
        Settle();
        return f;
    }
    // What a clerk fills in before "Запис": the author and a number typed by hand.
    static void FillProtocol(tessaro::TfrmCPHolder& f, int author, const QString& number)
    {
        tbxtest::Pick(f.cbnAuthor, author);
        if (!f.sbManualNum->isChecked())
            f.sbManualNum->click();
        tbxtest::TypeInto(f.edNumber, number);
    }
    long long Written()
    {
        return Count("documents") + Count("totessaro") + Count("coresp") + Count("vnocorsrelation") + Count("doccor")
               + Count("addresses");
    }

    QString program;
    int regind = 0;
    int witness = 0;

protected:
    tbx::TScriptedDialogs dlg;
};

} // namespace cptest
