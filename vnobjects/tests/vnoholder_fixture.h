#pragma once
// What the tests of the holder form share: the sample register with the
// document types (with and without registration parameters, and the
// application for categorisation that takes a certificate number), a
// register index that numbers them "ТО-n", the certificate counter, a fake
// register program, and the plug made as the host makes it.

#include "vnobjects/holder/uvnoholder.h"
#include "vnobjects/report/frmSprawki.h"
#include "vnobjects/tests/vno_fixture.h"
#include "vnobjects/uVNOBjectsBP.h"

#include "host/comps/TComboBoxNew.h"
#include "tests/support/UserInput.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <memory>

namespace vnotest {

constexpr int kDeclarationType = 880004;   // "Справка декларация", key 1
constexpr int kCategorisationType = 4;     // "Заявление за категоризация", key 2
constexpr int kBareType = 880005;          // a type without registration parameters
constexpr int kCounterId = 31;             // doctype_nom row of the certificate counter

class HolderTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
        regind = Int("insert into regind_nom (ri_text, ri_prefix) values ('Туристически обекти', 'ТО-') returning regind_id");
        const QString dii = QString("'regind=%1'").arg(regind);
        Exec("update fclfvalues set fcval_dii = " + dii + " where fcval_id = 880004");
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
             "(4, 17000000, 2, 'Заявление за категоризация', " + dii + "), "
             "(880005, 17000000, 3, 'Писмо', null)");
        Exec("insert into doctype_nom (doct_id, doct_text, doct_currnumber) values (31, 'Категоризации', 57)");
        program = FakeProgram("varda.sh", "exit 0");
        SetProgram(program);
        SetSetting(2, "31");
    }
    std::unique_ptr<vnobjects::tHQPlug> MakePlug(tbx::tHQExpBase* context = nullptr)
    {
        auto plug = std::make_unique<vnobjects::tHQPlug>();
        plug->create(context ? context : hqe.get());
        return plug;
    }
    // The object chooser, answered as the clerk answers it (its title checked).
    void ChooseObject(int objId)
    {
        RegisterTest::ChooseObject(dlg, objId, "Тъсене и избор на туристически обект");
    }
    // A new document's form as the shell opens it: its mode set, shown, and
    // objId chosen in the chooser that opens then. With no object the form
    // is only put in its mode, as a plug does before the host shows it. An
    // object without holder says so when it is shown.
    vnobjects::TfrmVNOHolder& Start(vnobjects::tHQPlug& plug, int objId = kObjId, bool withoutHolder = false)
    {
        plug.SetFormBeforeShow(0, 0);
        vnobjects::TfrmVNOHolder& f = *plug.Form();
        if (objId > 0) {
            ChooseObject(objId);
            if (withoutHolder)
                dlg.Answer(tbx::mrOk, "Текущият обект няма ползвател!!!");
            f.show();
            Settle();
        }
        return f;
    }
    static void Pick(tbx::TComboBoxNew* cb, int id) { tbxtest::Pick(cb, id); }
    QString program;
    int regind = 0;   // the register index that numbers the documents "ТО-n"
    tbx::TScriptedDialogs dlg;
};

} // namespace vnotest
