#pragma once
// What the tests of the projects form share: a database with the working
// employee (class 1) and three more, the plug's lists (two project types, one
// without registration parameters, with their stages; financing and
// statuses), the register index that numbers projects "ПР-n", correspondent
// 1 and a consultant, one stored project with everything, and the plug made
// as the host makes it.

#include "pelvane/projects/PRholder.h"
#include "pelvane/uPelvanBP.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace prtest {

constexpr int kType = 150001;         // "Инвестиционен проект", with registration parameters
constexpr int kBareType = 150002;     // "Проучване", without
constexpr int kFinance = 150011;      // "Европейски фондове"
constexpr int kFinance2 = 150012;     // "Общински бюджет"
constexpr int kStatus = 150021;       // "Одобрен"
constexpr int kEtap1 = 150031;        // stages of kType
constexpr int kEtap2 = 150032;
constexpr int kEtap3 = 150033;
constexpr int kBareEtap = 150034;     // the stage of kBareType
constexpr int kConsultant = 61;       // "Консулт ООД" from "Пловдив"
constexpr int kStoredId = 8201;       // the stored project "ПР-9"

class ProjectTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        userId = Int("insert into resolutors_nom (res_txt, res_class, res_state) values ('Иван Петров', 1, 'T') returning res_id");
        maria = Int("insert into resolutors_nom (res_txt, res_class, res_state) values ('Мария Колева', 2, 'T') returning res_id");
        georgi = Int("insert into resolutors_nom (res_txt, res_class, res_state) values ('Георги Илиев', 2, 'T') returning res_id");
        petya = Int("insert into resolutors_nom (res_txt, res_class, res_state) values ('Петя Стоянова', 2, 'T') returning res_id");
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), userId);
        regind = Int("insert into regind_nom (ri_text, ri_prefix) values ('Проекти', 'ПР-') returning regind_id");
        Exec(QString("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii, fcval_master) values "
                     "(150001, 15000000, 1, 'Инвестиционен проект', 'regind=%1', 0), "
                     "(150002, 15000000, 2, 'Проучване', null, 0), "
                     "(150011, 15000001, 1, 'Европейски фондове', null, 0), "
                     "(150012, 15000001, 2, 'Общински бюджет', null, 0), "
                     "(150021, 15000002, 1, 'Одобрен', null, 0), "
                     "(150031, 15000003, 1, 'Подготовка', null, 150001), "
                     "(150032, 15000003, 2, 'Изпълнение', null, 150001), "
                     "(150033, 15000003, 3, 'Отчитане', null, 150001), "
                     "(150034, 15000003, 4, 'Анкета', null, 150002)")
                 .arg(regind));
        // Correspondent 1 comes with the schema; the fixture gives it its city.
        Exec("insert into coresp (cor_id, cor_name, cor_city) values (1, 'Столична община', 'София'), "
             "(61, 'Консулт ООД', 'Пловдив') on conflict (cor_id) do update set cor_name = excluded.cor_name, "
             "cor_city = excluded.cor_city");
        Exec(QString("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_about, doc_plugid, doc_exec, doc_dtend) values "
                     "(8201, 'ПР-9', '2026-02-10 10:00:00', 'Обновяване на площадки', 15, %1, '2026-12-31 00:00:00')")
                 .arg(maria));
        Exec(QString("insert into pelvane (plv_id, plv_type, plv_name, plv_inpuser, plv_inpdate, plv_signature, plv_dtstart, "
                     "plv_dtapplay, plv_finance, plv_statusid, plv_program, plv_executor, plv_place, plv_etaps, plv_purpose, "
                     "plv_results, plv_consultant, plv_handingnbr, plv_handingdate, plv_wantedprice, plv_signaturedate, "
                     "plv_approvedprice, plv_empl) values "
                     "(8201, 150001, 'Детски площадки', %1, '2026-02-10 10:00:00', 'BG16-12', '2026-03-01 00:00:00', "
                     "'2026-01-31 00:00:00', 150011, 150021, 'Региони в растеж', 'Строй АД', 'София', '150031,150033', "
                     "'Безопасни площадки', 'Шест площадки', 61, 'ВХ-5', '2026-01-20 00:00:00', 1200.50, "
                     "'2026-02-28 00:00:00', 1100.25, ' %2,%3')")
                 .arg(userId)
                 .arg(georgi)
                 .arg(maria));
    }
    void TearDown() override
    {
        hqe.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<pelvane::tHQPlug> MakePlug(tbx::tHQExpBase* context = nullptr)
    {
        auto plug = std::make_unique<pelvane::tHQPlug>();
        plug->create(context ? context : hqe.get());
        return plug;
    }
    // A new project's form as the host opens it.
    pelvane::TfrmPRHolder& StartNew(pelvane::tHQPlug& plug)
    {
        plug.SetFormBeforeShow(0, 0);
        pelvane::TfrmPRHolder& f = *plug.Form();
        f.show();
        Settle();
        return f;
    }
    // A new project with what the checks ask for.
    void FillNew(pelvane::TfrmPRHolder& f, const QString& name = "Детски площадки Лозенец",
                 const QString& about = "Обновяване на детските площадки")
    {
        Pick(f.cbnPrjType, kType);
        Type(f.edPrjName, name);
        Type(f.mmPrjAbout, about);
    }

    static void Pick(tbx::TComboBoxNew* cb, int id) { tbxtest::Pick(cb, id); }
    static void Type(QLineEdit* e, const QString& text) { tbxtest::TypeInto(e, text); }
    static void Type(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        m->setPlainText(text);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void Exec(const QString& sql) { Db().ExecSql(sql); }
    int Int(const QString& sql) { return Scalar(sql).toInt(); }

    int userId = 0, maria = 0, georgi = 0, petya = 0;
    int regind = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe;
    tbx::TScriptedDialogs dlg;
};

} // namespace prtest
