#pragma once
// What the procurement form's tests share: the register's lists (types with
// and without registration parameters, states, buyer-profile types), a
// register index numbering them "ОП-n", a host context whose correspondent
// chooser answers as told and tells what it was asked, and the plug made as
// the host makes it.

#include "ombrels/procurement/uOmbrels.h"
#include "ombrels/procurement/uOmbrelLots.h"
#include "ombrels/uOmbrBP.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <utility>
#include <vector>

namespace omtest {

constexpr int kOpenType = 14800001;    // "Открита процедура", with registration parameters
constexpr int kBareType = 14800002;    // a type without them
constexpr int kStateOpen = 14800011;
constexpr int kStateDone = 14800012;
constexpr int kBPNotice = 14800021;
constexpr int kBPContract = 14800022;

class TChooserHQE : public tbx::tHQExpBase {
public:
    using tbx::tHQExpBase::tHQExpBase;
    int GetCoresp(const QString& key, int kind) override
    {
        Asked.emplace_back(key, kind);
        return Answer;
    }
    std::vector<std::pair<QString, int>> Asked;
    int Answer = 0;
};

class OmbrelsTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Мария Петрова', 1) returning res_id").toInt();
        regind = Scalar("insert into regind_nom (ri_text, ri_prefix) values ('Обществени поръчки', 'ОП-') returning regind_id").toInt();
        Db().ExecSql(QString("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
                             "(%1, 14000000, 1, 'Открита процедура', 'regind=%2'), (%3, 14000000, 2, 'Пряко договаряне', null), "
                             "(%4, 14000001, 1, 'Открита', null), (%5, 14000001, 2, 'Приключена', null), "
                             "(%6, 14000002, 1, 'Обявление', null), (%7, 14000002, 2, 'Договор', null)")
                         .arg(kOpenType).arg(regind).arg(kBareType).arg(kStateOpen).arg(kStateDone).arg(kBPNotice).arg(kBPContract));
        winner = Scalar("insert into coresp (cor_name, cor_egn) values ('Строй Инвест ООД', '203040506') returning cor_id").toInt();
        other = Scalar("insert into coresp (cor_name, cor_egn) values ('Пътища АД', '101010101') returning cor_id").toInt();
        hqe = std::make_unique<TChooserHQE>(Db(), user);
        plug = std::make_unique<ombrels::tHQPlug>();
        plug->create(hqe.get());
    }
    // The form goes before the database it reads.
    void TearDown() override
    {
        plug.reset();
        DbTest::TearDown();
    }
    ombrels::TfrmOmbrels& NewForm()
    {
        plug->SetFormBeforeShow(0, 0);
        return *plug->Form();
    }
    ombrels::TfrmOmbrels& Stored(int docId)
    {
        plug->SetDTSBeforeShow(docId, 0);
        return *plug->Form();
    }
    // The data sheet filled as a clerk fills it for a new procurement.
    void FillNew(ombrels::TfrmOmbrels& f, const QString& name = "Ремонт на улици в район Център")
    {
        tbxtest::Pick(f.cbnType, kOpenType);
        Type(f.mmoProcName, name);
        tbxtest::TypeInto(f.edtLawReason, "чл. 18, ал. 1, т. 1 ЗОП");
        f.chkOfferEnd->click();
        tbxtest::Pick(f.cbnState, kStateOpen);
    }
    static void Type(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        m->setPlainText(text);
    }
    // A stored procurement, registered through the form.
    int Register(const QString& name = "Ремонт на улици в район Център")
    {
        ombrels::TfrmOmbrels& f = NewForm();
        FillNew(f, name);
        f.btnSave->click();
        return f.DocId();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    int regind = 0;
    int winner = 0, other = 0;
    std::unique_ptr<TChooserHQE> hqe;
    std::unique_ptr<ombrels::tHQPlug> plug;
    tbx::TScriptedDialogs dlg;
};

} // namespace omtest
