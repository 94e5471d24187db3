/*
 * Puts a real decree form in front of a test database and replaces only what the host would ask or
 * send. SetUp writes the rows and keeps their ids in members. NewForm then pairs a form with a
 * PDHost of its own, FillGood enters a decree, and the test reads the outcome back with SQL or
 * from the host's records. Scripted dialogs answer the boxes, while a watch collects those opened
 * inside a transaction for TearDown to report as failures. A test that moves a decree through
 * states calls SeedAlgorithm itself, because SetUp stores no algorithm.
 */
#pragma once
// What the penal-decree form's tests share: a host context whose choosers and
// dialogs the test answers, the rows a decree needs (employees, decree types
// with their registration parameters, organisations, correspondents, a state
// algorithm), and the steps a clerk takes on the form.

#include "zeda/tests/test_dialog_watch.h"
#include "zeda/pundec/uPunDec.h"

#include "host/comps/StatMan.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/HintStr.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/tests/test_ui_keys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <deque>
#include <memory>

namespace pdtest {

// The host context of the tests: the choosers answer what the test queued,
// and the calls that leave the process are recorded.
class PDHost : public tbx::tHQExpBase {
public:
    using tbx::tHQExpBase::tHQExpBase;

    // Ids that GetCoresp returns, first in first out; with the queue empty it returns 0.
    std::deque<int> CorAnswers;
    std::vector<std::pair<QString, int>> CorCalls;
    int GetCoresp(const QString& key, int kind) override
    {
        // Recorded before the queue is looked at, so a call that ends in 0 is counted too.
        CorCalls.push_back({key, kind});
        if (CorAnswers.empty())
            return 0;
        const int id = CorAnswers.front();
        CorAnswers.pop_front();
        return id;
    }
    std::deque<int> UserAnswers;
    // Has its own queue and, unlike GetCoresp, keeps no record of its calls.
    int SelectUser() override
    {
        if (UserAnswers.empty())
            return 0;
        const int id = UserAnswers.front();
        UserAnswers.pop_front();
        return id;
    }
    // The text dialog: 1 with TextAnswer, or 0 when TextOk is false.
    bool TextOk = true;
    QString TextAnswer;
    QString TextCaption;
    int EditTextDlg(const QString& caption, const QString&, QString& text) override
    {
        // Kept before the refusal, so the caption of a cancelled dialog can be checked as well; on
        // refusal text stays as the caller passed it.
        TextCaption = caption;
        if (!TextOk)
            return 0;
        text = TextAnswer;
        return 1;
    }
    std::vector<std::pair<int, QString>> FclfCalls;
    // Only notes the class and the caption. The third argument is dropped and the list of values
    // is not changed.
    void EditfixedFCLF(int classId, const QString& caption, int) override { FclfCalls.push_back({classId, caption}); }
    std::vector<std::tuple<int, int, int>> Templates;
    bool ComposeTemplate(int docId, int flag, int templateId) override
    {
        Templates.emplace_back(docId, flag, templateId);
        return true;
    }
    // The state chooser of the manual change: the state id to choose, 0 none.
    int StateChoice = 0;
    tbx::TIdTextList StateItems;
    bool getSLIdval(const tbx::TIdTextList& items, const QString&, const QString&, int& id, QString& text) override
    {
        // The offered items are kept even when nothing is chosen, so a test can check the offer
        // alone.
        StateItems = items;
        if (StateChoice <= 0)
            return false;
        // StateChoice is not looked up in the items, so a test must pick an id that was offered if
        // it wants a realistic answer. The text comes back empty and the caller gets the id alone.
        id = StateChoice;
        text.clear();
        return true;
    }
    std::vector<int> StateLogCalls;
    void ShowStateLog(int docId, int, int stateType, const tbx::TIdTextList&) override
    {
        StateLogCalls.push_back(docId);
        // Checked here, so every test that opens the log also verifies the state type.
        EXPECT_EQ(stateType, 1003);
    }
    // Debts: the name that owes, and what the product says of it.
    QString DebtorName, DebtInfo;
    bool TakesOk = false;
    bool GetTakeOk() override { return TakesOk; }
    bool TKCheck(const QString& name, const QString&, QString& info) override
    {
        // The whole name must match exactly. While DebtorName is empty, only an empty name counts
        // as owing.
        info = name == DebtorName ? DebtInfo : QString();
        return name == DebtorName;
    }
};

class PDFixture : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        // The base comes first, because everything below writes through Db().
        DbTest::SetUp();
        // as the decree's plug sets them for the process
        tbx::SetDecimalSeparator(QChar('.'));
        tbx::SetShortDateFormat(QStringLiteral("dd.mm.yyyy"));
        dialogs = std::make_unique<tbx::TScriptedDialogs>();
        // no box may open while a transaction of the test's connection is open
        txWatch = std::make_unique<tbxtest::TTransactionWatch>(std::vector<tbx::TDBBaseMan*>{&Db()});
        // The 3 is the same number NewEmployee writes into res_group.
        Exec("insert into destination_nom(dest_id, dest_txt) values (3, 'Отдел контрол')");
        userId = NewEmployee("Иван Петров", 1);
        authorId = NewEmployee("Мария Георгиева", 2);
        clerkId = NewEmployee("Стоян Чиновников", 2);
        // Register 7 is the one that both registration lines below name as regind.
        Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (7, 'Наказателни постановления', 'НП-')");
        // The class id tells apart what shares the fclfvalues table: 3000000 for decree types,
        // 3000001 for organisations, and 3000002 for the algorithm names SeedAlgorithm adds.
        typeFine = NewValue(3000000, "НП с глоба");
        typeLinked = NewValue(3000000, "НП по акт");
        // Has no line in the StoreDii text below, which makes it the type without registration
        // parameters.
        typeBare = NewValue(3000000, "НП без параметри");
        orgMun = NewValue(3000001, "Столична община");
        // the registration parameters of two of the three types
        StoreDii(QString("%1;regind=7\r\n%2;regind=7;linked=1").arg(typeFine).arg(typeLinked));
        corPetar = NewCor("Петър Иванов", "8001011234");
        corGeorgi = NewCor("Георги Стоянов", "7505055555");
    }
    void TearDown() override
    {
        // Forms go before hosts: init gave each form a pointer to its PDHost, which has to outlive
        // it.
        forms.clear();
        hosts.clear();
        // Null when SetUp stopped early, since GoogleTest runs TearDown even after a fatal failure
        // there.
        if (txWatch) {
            for (const QString& t : txWatch->OpenedInTransaction)
                ADD_FAILURE() << "a box opened inside a transaction: " << t.toStdString();
            txWatch.reset();
        }
        dialogs.reset();
        DbTest::TearDown();
    }

    void Exec(const QString& sql) { Db().ExecSql(sql); }
    int Int(const QString& sql) { return Scalar(sql).toInt(); }
    int NewEmployee(const QString& name, int cls)
    {
        // The name travels as the bound $1, so quotes in it need no escaping; arg() fills only the
        // %1 in the SQL.
        tbx::TParams p;
        p.Add("n", tbx::ftString, name);
        return Db().GetDS("q", QString("insert into resolutors_nom(res_txt, res_group, res_class, res_state) values ($1, 3, %1, 'T') "
                                       "returning res_id").arg(cls),
                          &p)
            ->Fields(0).AsInteger();
    }
    // Plain values keep key 0. SeedAlgorithm passes the algorithm's id as the key, the same id its
    // group rows carry in pndstgr_algid.
    int NewValue(int cls, const QString& text, int key = 0)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        return Db().GetDS("q", QString("insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values (%1, %2, $1) returning fcval_id")
                                   .arg(cls).arg(key),
                          &p)
            ->Fields(0).AsInteger();
    }
    void StoreDii(const QString& text)
    {
        tbx::TParams p;
        p.Add("b", tbx::ftBlob, text.toUtf8());
        // Removing the old row first lets a test call this again and replace the parameters SetUp
        // stored.
        Exec("delete from dblobs where dblob_id = 3 and dblob_num = 0");
        Db().ExecSql("insert into dblobs(dblob_id, dblob_num, dblob_bin) values (3, 0, $1)", &p);
    }
    int NewCor(const QString& name, const QString& egn)
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, name);
        p.Add("e", tbx::ftString, egn);
        return Db().GetDS("q", "insert into coresp(cor_name, cor_egn, cor_city, cor_addr, cor_phone, cor_pcode, cor_paspdata) "
                               "values ($1, $2, 'София', 'ул. Витоша 1', '0888123456', '1000', '645123456') returning cor_id",
                          &p)
            ->Fields(0).AsInteger();
    }
    // The per-type settings, by the type's position in the id-ordered list.
    void StoreSettings(int position, const zeda::tPDAddInfo& info)
    {
        // The stored settings are loaded before one position is changed, so the save starts from
        // what the other types already have.
        zeda::tPDAIMan m(&Db(), 3);
        m.ReadfromDB(3);
        m.setaddinfo(position, info);
        // A failed ASSERT leaves this helper only; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(m.SavetoDB());
    }

    // Algorithm 1 (or algId): group 1 "Образувано" → group 2 "Връчено" or
    // "Обжалвано" → group 3 "Платено" → end. Every action is 0 unless given.
    // The s... members hold the states of the algorithm seeded last.
    int sOpened = 0, sServed = 0, sAppealed = 0, sPaid = 0;
    void SeedAlgorithm(int servedAction = 0, int appealedAction = 0, int algId = 1, const QString& algName = "Стандартен ред")
    {
        NewValue(3000002, algName, algId);
        auto state = [&](const char* name) {
            return Int(QString("insert into pndstates(pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('%1', 2, 0, 0, 1) "
                               "returning pndst_id").arg(name));
        };
        // A group is a pndstates row flagged with pndst_grpfl 1, placed at n * 100. Group 2
        // therefore stands at 200, just ahead of its states 201 and 202.
        auto group = [&](int n) {
            const int id = Int("insert into pndstates(pndst_txt, pndst_grpfl, pndst_use) values ('група', 1, 1) returning pndst_id");
            Exec(QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_algid, pndstgr_use) "
                         "values (%1, %2, %3, %4, 1)").arg(id).arg(n).arg(n * 100).arg(algId));
        };
        // Places state st in group n under number num, names the group that may follow, and sets
        // the action run on entering the state.
        auto slot = [&](int n, int num, int st, int next, int action) {
            Exec(QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
                         "pndstgr_use, pndstgr_actionid) values (%1, %2, %3, %4, %5, 1, %6)").arg(st).arg(n).arg(num).arg(next).arg(algId).arg(action));
        };
        sOpened = state("Образувано");
        sServed = state("Връчено");
        sAppealed = state("Обжалвано");
        sPaid = state("Платено");
        group(1);
        group(2);
        group(3);
        slot(1, 101, sOpened, 2, 0);
        slot(2, 201, sServed, 3, servedAction);
        slot(2, 202, sAppealed, 3, appealedAction);
        // No group has the number 999999; as the next group it marks the end of the algorithm.
        slot(3, 301, sPaid, 999999, 0);
    }

    // A user of 0 means userId. The reference stays valid when hosts grows, because the vector
    // moves the pointers and not the hosts.
    PDHost& Host(int user = 0)
    {
        hosts.push_back(std::make_unique<PDHost>(Db(), user ? user : userId));
        return *hosts.back();
    }
    // A form initialised for the user, as the plug makes it, in input mode.
    zeda::TfrmPunDec& NewForm(int user = 0)
    {
        // Host and form are added together because HostOf pairs them by index. A test that uses
        // HostOf must not call Host on its own before NewForm, or the indexes part.
        PDHost& h = Host(user);
        forms.push_back(std::make_unique<zeda::TfrmPunDec>());
        forms.back()->init(&h);
        forms.back()->setShowMode(zeda::smInput);
        forms.back()->setparentId(0);
        return *forms.back();
    }
    PDHost& HostOf(const zeda::TfrmPunDec& f)
    {
        for (size_t i = 0; i < forms.size(); ++i)
            if (forms[i].get() == &f)
                return *hosts.at(i);
        // Reached for a form that NewForm did not make.
        throw std::runtime_error("no such form");
    }

    // ---- what a clerk does
    static void Choose(tbx::TComboBoxNew* cb, int id)
    {
        const int i = cb->IndexOfId(id);
        ASSERT_GE(i, 0) << cb->objectName().toStdString() << " has no item " << id;
        cb->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to run the form's handlers.
        emit cb->activated(i);
    }
    static void Type(QLineEdit* e, const QString& text) { zedatest::TypeInto(e, text); }
    static void TypeCombo(tbx::TComboBoxNew* cb, const QString& text)
    {
        // The selection is dropped first because that also clears the edit text; done after
        // setEditText it would wipe what was typed.
        cb->setCurrentIndex(-1);
        cb->setEditText(text);
    }
    // A decree that passes every check, the persons chosen from the list.
    void FillGood(zeda::TfrmPunDec& f, int type = 0)
    {
        Choose(f.cbnPDType, type ? type : typeFine);
        Choose(f.cbnAutor, authorId);
        Type(f.edOrder, "Заповед РД-09-12/2026");
        Type(f.edActNum, "АУ-00042");
        // Typed although an employee of that name exists, so the writer is entered as text with no
        // item selected.
        TypeCombo(f.cbnActWriter, "Мария Георгиева");
        Type(f.edAWPost, "инспектор");
        Choose(f.cbnAWWP, orgMun);
        f.SetActCorId(corPetar);
        TypeCombo(f.cbnWitn1Name, "Стоян Стоянов");
        Type(f.edWitn1EGN, "7001011111");
        f.mmAbout->setPlainText("Търговия без разрешение на открито");
        f.mmViolation->setPlainText("чл. 12, ал. 3 от Наредбата за търговията");
        f.mmReasons->setPlainText("чл. 53 от ЗАНН");
        Type(f.edPrice, "150.00");
    }
    QString Row(const QString& sql) { return Scalar(sql); }

    int userId = 0, authorId = 0, clerkId = 0;
    int typeFine = 0, typeLinked = 0, typeBare = 0, orgMun = 0;
    int corPetar = 0, corGeorgi = 0;
    // Declared before forms: members are destroyed in reverse order, so the forms still go first
    // if TearDown has not emptied the vectors.
    std::vector<std::unique_ptr<PDHost>> hosts;
    std::vector<std::unique_ptr<zeda::TfrmPunDec>> forms;
    std::unique_ptr<tbx::TScriptedDialogs> dialogs;
    std::unique_ptr<tbxtest::TTransactionWatch> txWatch;
};

} // namespace pdtest
