// A database made by db-init --demo with nothing set beforehand: the decree
// types carry their registration parameters, receivable kind and state
// algorithm, the demonstration administrator registers a decree that enters
// the algorithm's first state, and the stored decrees show their states, the
// payment and the court case.
#include "zeda/pundec/uPunDec.h"

#include "host/comps/StatMan.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestShots.h"
#include "tests/support/UserInput.h"
#include "zeda/pundec/PDAddInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tbx;

// The stages build on each other: the script fills a new database, form f registers one decree and
// moves it through its states, then form v shows decrees 9602 and 9603, which the script stored.
// The expected names, numbers and counts mirror the demonstration data, so a change there has to
// be made here as well. TOBRIX_SOURCE_DIR must be set; with an empty value the path becomes
// /scripts/db-init and the script is looked for at the root.
TEST(PDDemo, TheDemonstrationAdministratorRegistersADecreeThatFollowsTheAlgorithm)
{
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    // False means the script did not start or ran longer than 120000 ms, two minutes. A script
    // that ends with an error still passes this check, hence the separate look at the exit code.
    ASSERT_TRUE(init.waitForFinished(120000)) << init.errorString().toStdString();
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    QString conn = database.ConnInfo();
    // Only the user is exchanged, so the host and database stay those the script has just filled.
    conn.replace(QRegularExpression(" user=\\S+"), "");
    TDBBaseMan admin(conn + " user=tobrix_admin");
    const int uid = tHQExpBase::FindUserByRole(admin);
    ASSERT_GT(uid, 0);
    tHQExpBase hqe(admin, uid);
    // Gives the first field of the first row as text. No row gives an empty string, which toInt()
    // turns into 0, so absent data shows up as a failed comparison.
    auto scalar = [&](const QString& sql) {
        auto ds = admin.GetDS(QString(), sql);
        return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    };
    // The kind is looked up by name, so the test does not depend on the id it received; the same
    // id is compared again with the receivable raised later.
    const QString kind = scalar("select tkk_id from tk_kinds where tkk_name = 'Глоби по наказателни постановления'");
    ASSERT_FALSE(kind.isEmpty());

    // Nothing opens: an algorithm is there, and every type has its parameters.
    TScriptedDialogs dialogs;
    zeda::TfrmPunDec f;
    f.init(&hqe);
    f.setShowMode(zeda::smInput);
    f.setparentId(0);
    f.show();
    ASSERT_GE(f.cbnPDType->Count(), 2);
    ASSERT_TRUE(f.PDAIMan()->Loaded());
    // The position in the combo box is also the index into the parameters, so the two lists must
    // keep the same order.
    for (int i = 0; i < f.cbnPDType->Count(); ++i) {
        const zeda::tPDAddInfo set = f.PDAIMan()->Getaddinfo(i);
        EXPECT_EQ(QString::number(set.TakeId), kind) << "type " << i;
        EXPECT_EQ(set.TakeName, "Глоби по наказателни постановления");
        EXPECT_EQ(set.AlgId, 1);
        EXPECT_EQ(set.AppealTerm, 14);
    }
    tbxtest::Pick(f.cbnPDType, f.cbnPDType->IdAt(0));
    EXPECT_EQ(f.lbTake->text(), "Глоби по наказателни постановления");
    const auto states = f.PDState->getItemsList();
    ASSERT_EQ(states.size(), 8u);

    tbxtest::TypeInto(f.edOrder, "Заповед № РД-09-15");
    tbxtest::TypeInto(f.edActNum, "АУАН-1");
    for (QLineEdit* e : {f.edAName, f.edDName})
        tbxtest::TypeInto(e, "Стоян Петров Маринов");
    for (QLineEdit* e : {f.edAEGN, f.edDEGN})
        tbxtest::TypeInto(e, "7506061234");
    for (QLineEdit* e : {f.edACity, f.edDCity})
        tbxtest::TypeInto(e, "София");
    for (QLineEdit* e : {f.edAAddr, f.edDAddr})
        tbxtest::TypeInto(e, "ул. Шипка 5");
    tbxtest::TypeInto(f.edWitn2Name, "Георги Стефанов Илиев");
    f.mmReasons->setPlainText("Нарушение на Наредбата за обществения ред");
    tbxtest::TypeInto(f.edPrice, "200");
    // numbered after the stored decrees of this year
    const int last = scalar("select coalesce(max(rc_last), 0) from regind_counters where rc_regind = 2 "
                            "and rc_year = extract(year from localtimestamp)")
                         .toInt();
    // The counter was read before this click, so the decree must get the number after it: a
    // counter at 2 gives НП-3, and no row for this year gives НП-1.
    f.sbSave->click();
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Texts().join(" | ").toStdString();
    const int id = f.DocId();
    // When nothing was stored, the last blink names the control and its message; the list is
    // checked for being empty first because back() needs an element.
    ASSERT_GT(id, 0) << (dialogs.Blinks().empty() ? std::string()
                                                   : (dialogs.Blinks().back().Control + ": " + dialogs.Blinks().back().Text).toStdString());
    // in the first state of the algorithm
    EXPECT_EQ(scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(id)), QString("НП-%1").arg(last + 1));
    EXPECT_EQ(scalar(QString("select pndst_txt from statelog join pndstates on pndst_id = stl_state "
                             "where stl_docid = %1 and stl_type = 1003 and stl_cnt = 0").arg(id)),
              "Издадено");

    // Served, then in force: the state's action raises the receivable of the
    // type's kind.
    ASSERT_FALSE(f.PDState->ReadOnly());
    // Each call takes the first of the next states offered. The second starts from the state the
    // first reached, so a failure must stop the test here.
    ASSERT_TRUE(f.PDState->ChooseNext(0)) << dialogs.Texts().join(" | ").toStdString();
    ASSERT_TRUE(f.PDState->ChooseNext(0)) << dialogs.Texts().join(" | ").toStdString();
    EXPECT_EQ(scalar(QString("select pndst_txt from statelog join pndstates on pndst_id = stl_state "
                             "where stl_docid = %1 and stl_type = 1003 and stl_cnt = 0").arg(id)),
              "Влязло в сила - генерирано вземане");
    // Kind and price are compared as one string; the 200 typed into the form comes back from the
    // database as 200.00.
    EXPECT_EQ(scalar(QString("select tkr_kind || '|' || tkr_price from tk_receivables where tkr_docid = %1").arg(id)), kind + "|200.00");
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Texts().join(" | ").toStdString();

    // The stored decrees: one paid, one before the court.
    auto stateOf = [&](int doc) {
        // The argument is matched against pndst_id, so pass a state id such as statusId() returns,
        // not a document id.
        return scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(doc));
    };
    zeda::TfrmPunDec v;
    v.init(&hqe);
    v.setShowMode(zeda::smShow);
    v.ShowPD(9602);
    EXPECT_EQ(stateOf(v.PDState->statusId()), "Платено");
    EXPECT_EQ(v.edPaySum->text(), "300.00");
    EXPECT_EQ(v.edInv->text(), "Квитанция № 0001234 - 300.00 лв.");
    EXPECT_EQ(scalar("select sum(tkp_amount) from tk_payments join tk_receivables on tkr_id = tkp_take where tkr_docid = 9602"), "300");
    v.resize(1100, 800);
    v.show();
    QCoreApplication::processEvents();
    v.grab().save(tbxtest::ShotPath("pundec-demo-paid.png"));
    // The same form is loaded again, so the checks below also show that the second decree replaces
    // the first one's state.
    v.ShowPD(9603);
    QCoreApplication::processEvents();
    v.grab().save(tbxtest::ShotPath("pundec-demo-court.png"));
    EXPECT_EQ(stateOf(v.PDState->statusId()), "Обжалвано - съдебно дело");
    EXPECT_EQ(v.edCourtName->text(), "Районен съд - София");
    // Only the text up to the slash is compared; what follows it is left open.
    EXPECT_TRUE(v.edCDelo->text().startsWith("АНД № 1234/"));
    // both issued on the stored act
    EXPECT_EQ(scalar("select string_agg(doc_parent::text || ':' || pdec_actnumber, ',' order by doc_id) from documents "
                     "join punitivedecree on pdec_id = doc_id where doc_id in (9602, 9603)"),
              "9601:АУАН-1,9601:АУАН-1");
    EXPECT_EQ(scalar("select actd_corname from actdoc where actd_id = 9601"), "ЕТ \"Слънце - Иван Иванов\"");
    EXPECT_EQ(dialogs.Pending(), 0);
}
