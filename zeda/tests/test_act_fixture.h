/*
 * Puts the act form under test with a host that answers its choosers from queues and records what
 * was asked. For each test the fixture seeds the tables, and NewForm makes a host for the chosen
 * user and initialises a form on it. A test queues answers on that host or in the scripted dialogs
 * first, then presses the form's buttons and reads both the form and the tables. Hosts and forms
 * stay in the fixture until TearDown, which releases them in a fixed order because the forms keep
 * pointers to their hosts.
 */
#pragma once
// What the act form's tests share: a host context whose choosers the test
// answers, the few rows an act needs (subdivisions, departments, positions,
// employees, act types with their register index, ordinances, object kinds,
// the address reference lists), and the steps a clerk takes on the form.

#include "zeda/tests/test_dialog_watch.h"
#include "zeda/act/uAct.h"

#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/tests/address_fixture.h"
#include "zeda/tests/test_ui_keys.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/VerticalGrid.h"
#include <QVBoxLayout>
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>

namespace acttest {

// The host context of the tests: the choosers the act form opens answer what
// the test queued, and every call is recorded.
class ActHost : public tbx::tHQExpBase {
public:
    using tbx::tHQExpBase::tHQExpBase;

    // One call of GetCoresp as the form made it. Typing "Георги" and pressing the name button
    // gives {"Георги", 0}; the EGN button gives kind 1, and a lookup while editing gives kind 3
    // with the correspondent's id as the key.
    struct CorCall {
        QString Key;
        int Kind;
    };
    // Answers are taken from the front, one per call. An empty queue answers 0, which stands for
    // nobody chosen.
    std::deque<int> CorAnswers;
    std::vector<CorCall> CorCalls;
    std::deque<int> UserAnswers;
    int SelectUserCalls = 0;
    bool DestOk = true;
    QString DestAnswer;
    tbx::TIdTextList DestItems;
    QString DestCaption;
    std::vector<std::pair<int, QString>> FclfCalls;

    // The call is recorded before the queue is looked at, so a lookup without a queued answer
    // still shows in CorCalls.
    int GetCoresp(const QString& key, int kind) override
    {
        CorCalls.push_back({key, kind});
        if (CorAnswers.empty())
            return 0;
        const int id = CorAnswers.front();
        CorAnswers.pop_front();
        return id;
    }
    int SelectUser() override
    {
        ++SelectUserCalls;
        if (UserAnswers.empty())
            return 0;
        const int id = UserAnswers.front();
        UserAnswers.pop_front();
        return id;
    }
    // With DestOk false the caller's list stays untouched and only the call's arguments are
    // recorded.
    bool GetDestlist(const tbx::TIdTextList& chosen, const QString& caption, QString& list) override
    {
        DestItems = chosen;
        DestCaption = caption;
        if (DestOk)
            list = DestAnswer;
        return DestOk;
    }
    // What the clerk does in the classifier editor, run while it is open.
    std::function<void()> FclfEdit;
    // The call is recorded first and FclfEdit runs before the return, so rows it inserts are
    // already there when the form reloads its list.
    void EditfixedFCLF(int classId, const QString& caption, int) override
    {
        FclfCalls.push_back({classId, caption});
        if (FclfEdit)
            FclfEdit();
    }
    // The registration-parameter editor: gives InfoAnswer ("" = cancelled).
    QString InfoAnswer;
    QString InfoCaption;
    // The text is overwritten even when the answer is empty; only the result tells the form that
    // the editor was cancelled.
    bool GetInputInfo(const QString&, const QString& caption, QString& text) override
    {
        InfoCaption = caption;
        text = InfoAnswer;
        return !InfoAnswer.isEmpty();
    }
    void InitOriginalView(tbx::TOriginalsView* view) override { view->SetDBManager(GetDBManager()); }
};

class ActFixture : public tbxtest::DbTest {
protected:
    // The order follows the references between the rows: districts, subdivisions, departments,
    // positions, then employees. The base SetUp comes first because the statements here need its
    // connection.
    void SetUp() override
    {
        DbTest::SetUp();
        adrtest::LoadReferenceFixture(Db());
        // subdivision 2 lies in city district Mladost, 3 in Lozenets; 1 is the head office
        Exec("insert into subdev(sd_id, sd_text, sd_rajonid) values (1, 'Централно управление', null), "
             "(2, 'Сектор Младост', 11), (3, 'Сектор Лозенец', 12)");
        // The form derives a user's place through these rows. Department 3 belongs to subdivision
        // 2, which lies in district 11; department 5 leads to subdivision 3 and district 12.
        Exec("insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел контрол', 2), "
             "(5, 'Отдел търговия', 3), (35, 'Отдел архив', 2), (7, 'Управа', 1)");
        Exec("insert into positions(pst_id, pst_txt) values (1, 'Инспектор'), (2, 'Старши инспектор')");
        userId = NewEmployee("Иван Петров", 3, 1, 2, "ИК-1001");
        authorId = NewEmployee("Мария Георгиева", 5, 2, 2, "ИК-2002");
        archivistId = NewEmployee("Петър Архивов", 35, 1, 2, "ИК-3003");
        // State 'F' marks an employee who must not appear in the author list.
        Exec(QString("insert into resolutors_nom(res_txt, res_group, res_state) values ('Напуснал Служител', 3, 'F')"));
        Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (4, 'Актове', 'АУ-')");
        // The parameter "regind=4" points to the register index inserted above, whose prefix "АУ-"
        // the form puts into the act number. The type without parameters serves the cases where
        // saving is not offered.
        typeNor = NewValue(21000000, "Акт по наредба", "regind=4");
        typeBare = NewValue(21000000, "Акт без параметри", QString());
        ordRed = NewValue(108, "Наредба за обществения ред", QString());
        ordTrade = NewValue(108, "Наредба за търговията", QString());
        Exec("insert into objectkind_nom(objk_id, objk_text) values (1, 'Магазин'), (2, 'Заведение')");
        dialogs = std::make_unique<tbx::TScriptedDialogs>();
        // no box may open while a transaction of the test's connection is open
        txWatch = std::make_unique<tbxtest::TTransactionWatch>(std::vector<tbx::TDBBaseMan*>{&Db()});
    }
    // Forms go first, while their hosts and the dialogs still exist, and the database goes last
    // because hosts and the watch refer to its manager.
    void TearDown() override
    {
        forms.clear();
        // GoogleTest runs TearDown even after a failed SetUp, so the watch may not have been made
        // yet.
        if (txWatch) {
            for (const QString& t : txWatch->OpenedInTransaction)
                ADD_FAILURE() << "a box opened inside a transaction: " << t.toStdString();
            txWatch.reset();
        }
        dialogs.reset();
        hosts.clear();
        DbTest::TearDown();
    }

    void Exec(const QString& sql) { Db().ExecSql(sql); }
    int NewEmployee(const QString& name, int dest, int pos, int cls, const QString& idcard)
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, name);
        p.Add("c", tbx::ftString, idcard);
        return Db().GetDS("q", QString("insert into resolutors_nom(res_txt, res_group, res_posid, res_class, res_idcard) "
                                       "values ($1, %1, %2, %3, $2) returning res_id").arg(dest).arg(pos).arg(cls),
                          &p)
            ->Fields(0).AsInteger();
    }
    int NewValue(int cls, const QString& text, const QString& dii)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        // An empty text is stored as null, so a type without parameters has no value at all rather
        // than an empty one.
        p.Add("d", tbx::ftString, dii.isEmpty() ? QVariant() : QVariant(dii));
        return Db().GetDS("q", QString("insert into fclfvalues(fcval_cid, fcval_text, fcval_dii) values (%1, $1, $2) "
                                       "returning fcval_id").arg(cls),
                          &p)
            ->Fields(0).AsInteger();
    }
    // City and address are fixed; the tests that load a correspondent into the form compare
    // against these two values.
    int NewCor(const QString& name, const QString& egn, const QString& molname = QString())
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, name);
        p.Add("e", tbx::ftString, egn);
        p.Add("m", tbx::ftString, molname);
        return Db().GetDS("q", "insert into coresp(cor_name, cor_egn, cor_city, cor_addr, cor_molname) "
                               "values ($1, $2, 'София', 'ул. Витоша 1', $3) returning cor_id",
                          &p)
            ->Fields(0).AsInteger();
    }

    // User 0 stands for the default clerk, userId. The returned reference stays valid when the
    // vector grows, since the vector holds pointers.
    ActHost& Host(int user = 0)
    {
        hosts.push_back(std::make_unique<ActHost>(Db(), user ? user : userId));
        return *hosts.back();
    }
    // A form initialised for the user, as the plug makes it.
    zeda::TfrmAct& NewForm(int user = 0)
    {
        ActHost& h = Host(user);
        forms.push_back(std::make_unique<zeda::TfrmAct>());
        forms.back()->Init(&h);
        return *forms.back();
    }
    // The index counts hosts in the order they were made. It matches the order of the forms only
    // while a test does not call Host by itself; an index out of range throws.
    ActHost& HostOf(size_t i) { return *hosts.at(i); }

    // ---- what a clerk does
    static void Choose(tbx::TComboBoxNew* cb, int id)
    {
        // A failed assertion leaves only this helper, and the test goes on. Qt emits activated for
        // a user's choice but not for setCurrentIndex, hence the explicit signal.
        const int i = cb->IndexOfId(id);
        ASSERT_GE(i, 0) << cb->objectName().toStdString() << " has no item " << id;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    static void Type(QLineEdit* e, const QString& text) { zedatest::TypeInto(e, text); }
    static void AddArticle(zeda::TfrmArticles& p, const QString& chlen, const QString& tochka)
    {
        p.btnAdd->click();
        QTableView* g = p.dbhntgrdArticles;
        // The new article is taken to be the last row of the grid.
        const int row = g->model()->rowCount() - 1;
        auto cell = [&](const char* field, const QString& text) {
            // The column is found through the field's name, so the helper does not depend on the
            // order of the grid's columns.
            const int col = p.ArticlesModel()->ColumnOfField(p.Articles().FieldIndex(field));
            const QModelIndex ix = g->model()->index(row, col);
            g->setCurrentIndex(ix);
            g->model()->setData(ix, text, Qt::EditRole);
        };
        cell("artChlen", chlen);
        cell("artTochka", tochka);
    }
    // Fills a new act that passes every check.
    void FillGoodAct(zeda::TfrmAct& f, const QString& number = QStringLiteral("АУ-12345"))
    {
        // The type comes before the number because choosing a type rewrites the number edit with
        // the register's prefix or empties it.
        Choose(f.cbnActType, typeNor);
        Type(f.edActNumber, number);
        f.dtpActDate->UserSetDate(tbx::Date());
        Type(f.edActName, "Петър Димитров Иванов");
        Type(f.edActEGN, "8001011234");
        Type(f.edActCity, "София");
        Type(f.edActAddr, "ул. Шипка 5");
        Type(f.edFirstWitnName, "Стоян Стоянов");
        Type(f.edFirstWitnEGN, "7001011111");
        f.mmViolDescr->setPlainText("Търговия без разрешение на открито");
        Choose(f.Articles()->cbnNaredba, ordRed);
        AddArticle(*f.Articles(), "12", "3");
    }

    int userId = 0, authorId = 0, archivistId = 0;
    int typeNor = 0, typeBare = 0, ordRed = 0, ordTrade = 0;
    std::vector<std::unique_ptr<ActHost>> hosts;
    std::vector<std::unique_ptr<zeda::TfrmAct>> forms;
    std::unique_ptr<tbx::TScriptedDialogs> dialogs;
    std::unique_ptr<tbxtest::TTransactionWatch> txWatch;
};

// A database manager that keeps the text of every statement it is given.
class RecordingDb : public tbx::TDBBaseMan {
public:
    using tbx::TDBBaseMan::TDBBaseMan;
    // Statements are kept in call order with their placeholders, so a bound value appears as $1
    // and not as its content.
    QStringList Statements;
    int ExecSql(const QString& sql, tbx::TParams* params = nullptr, bool flag = false) override
    {
        // Recorded before it is executed, so a statement that throws is in the list too.
        Statements << sql;
        return tbx::TDBBaseMan::ExecSql(sql, params, flag);
    }
    tbx::TDataSetPtr GetDS(const QString& qname, const QString& sql, tbx::TParams* params = nullptr, bool flag1 = false,
                           bool flag2 = false) override
    {
        Statements << sql;
        return tbx::TDBBaseMan::GetDS(qname, sql, params, flag1, flag2);
    }
};

} // namespace acttest
