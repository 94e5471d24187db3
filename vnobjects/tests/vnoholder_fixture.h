#pragma once
// What the tests of the holder form share: the sample register with the
// document types (with and without registration parameters, and the
// application for categorisation that takes a certificate number), a
// register index that numbers them "ТО-n", the certificate counter, a fake
// register program, and the plug made as the host makes it.

#include "vnobjects/holder/uvnoholder.h"
#include "vnobjects/tests/vno_fixture.h"
#include "vnobjects/uVNOBjectsBP.h"

#include "host/comps/TComboBoxNew.h"
#include "zeda/tests/test_ui_keys.h"

#include <QApplication>
#include <QLineEdit>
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
        SetSetting(1, program);
        SetSetting(2, "31");
    }
    void SetSetting(int n, const QString& text)
    {
        tbx::TParams prm;
        prm.Add("p", tbx::ftString, text);
        Db().ExecSql(QString("insert into hsettings (hsid, hs_num, hs_text) values (17000000, %1, :p) "
                             "on conflict (hsid, hs_num) do update set hs_text = excluded.hs_text").arg(n),
                     &prm);
    }
    std::unique_ptr<vnobjects::tHQPlug> MakePlug(tbx::tHQExpBase* context = nullptr)
    {
        auto plug = std::make_unique<vnobjects::tHQPlug>();
        plug->create(context ? context : hqe.get());
        return plug;
    }
    // As the clerk picks an item of a combo.
    static void Pick(tbx::TComboBoxNew* cb, int id)
    {
        const int i = cb->IndexOfId(id);
        ASSERT_GE(i, 0) << id;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    // As the clerk types into an edit or a memo.
    static void Type(QLineEdit* e, const QString& text) { zedatest::TypeInto(e, text); }
    static void Type(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        m->setPlainText(text);
    }
    // The queued work of a shown form (its choice of the object, a posted close).
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    int Int(const QString& sql) { return Scalar(sql).toInt(); }

    QString program;
    int regind = 0;   // the register index that numbers the documents "ТО-n"
    tbx::TScriptedDialogs dlg;
};

} // namespace vnotest
