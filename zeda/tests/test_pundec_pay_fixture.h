/*
 * Drives the real decree form against a seeded database, with a host context that can be told to
 * fail. SetUp writes the nomenclatures, the algorithm and the settings of both decree types;
 * NewDecree then stores a decree, Show loads it into the form, and Press moves it to another
 * state, after which the tests compare form and tables. Host and form are created by the first
 * Show and shared by later ones, so the switches of the host can be set only after it. Dialog
 * scripts have to be queued before the press or click that opens the dialog.
 */
#pragma once
// What the tests of a decree's money, court case and letter share: a decree
// type without a receivable kind and one with it, an algorithm whose second
// group holds a state of each action, stored decrees, the decree form showing
// one, and the steps a clerk takes on it (a press of the next-state button,
// the dialogs answered by script).

#include "zeda/pundec/uPunDec.h"

#include "host/comps/StatMan.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/CashDesk.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/FormPlug.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/tests/test_pdecstates_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace pdpaytest {

// The host context of the tests: the real receivables and cash desk unless a
// test forces an answer.
class PayHost : public tbx::tHQExpBase {
public:
    using tbx::tHQExpBase::tHQExpBase;
    // While empty, the real insert runs; once set, its value is returned and no receivable is
    // created. InsertThrows wins over it.
    std::optional<int> InsertAnswer;   // TKInsert's result instead of the real one
    bool InsertThrows = false;
    bool AnulFails = false;
    bool InfoFails = false;            // TKGetInfo answers false
    // Calls are counted from the creation of the host, so those made while the form loads a decree
    // count too, unless a test resets InfoCalls.
    bool InfoThrowsAfterFirst = false; // the second TKGetInfo raises
    int InsertCalls = 0;
    int InfoCalls = 0;
    struct InsertArgs {
        int DocId = 0, TakeId = 0;
        QString KindText, DocNumber, About, Comment, ActNumber;
        tbx::TDateTime RegDate, DueDate, ActDate;
        double Price = 0;
        // The flags start at -1, so a 0 that was passed can be told from a call that never came.
        int Flag1 = -1, Flag2 = -1, CorId = 0;
    } LastInsert;

    int TKInsert(int docId, int takeId, const QString& kindText, const QString& docNumber, tbx::TDateTime regDate,
                 const QString& about, double price, tbx::TDateTime dueDate, int flag1, int flag2, const QString& comment,
                 tbx::TDateTime actDate, const QString& actNumber, int corId) override
    {
        ++InsertCalls;
        // Recorded before a forced failure, so a test can check the arguments of a refused call
        // too. The values follow the order of the fields, texts first and then dates, not that of
        // the parameters.
        LastInsert = {docId, takeId, kindText, docNumber, about, comment, actNumber, regDate, dueDate, actDate, price, flag1, flag2, corId};
        if (InsertThrows)
            throw tbx::EDatabaseError(QStringLiteral("Ревента не отговаря"));
        if (InsertAnswer)
            return *InsertAnswer;
        return tHQExpBase::TKInsert(docId, takeId, kindText, docNumber, regDate, about, price, dueDate, flag1, flag2, comment, actDate,
                                    actNumber, corId);
    }
    bool TKAnul(int docId, const QString& reason) override
    {
        return AnulFails ? false : tHQExpBase::TKAnul(docId, reason);
    }
    bool TKGetInfo(int docId, tbx::TPaymentInfoRowArray& rows) override
    {
        ++InfoCalls;
        // A forced false leaves the rows untouched and takes precedence over the exception, though
        // the call is still counted.
        if (InfoFails)
            return false;
        if (InfoThrowsAfterFirst && InfoCalls > 1)
            throw tbx::EDatabaseError(QStringLiteral("Калвера не отговаря"));
        return tHQExpBase::TKGetInfo(docId, rows);
    }
};

class PayFixture : public pdstest::StatesFixture {
protected:
    void SetUp() override
    {
        StatesFixture::SetUp();
        // the formats the decree plug sets for its process
        keepSeparator = tbx::DecimalSeparator();
        // Both formats are global to the process, so they are kept before the plug changes them
        // and put back in TearDown; otherwise later tests would inherit them.
        keepDateFormat = tbx::ShortDateFormat();
        tbx::SetPlugProcessFormats();
        Exec("insert into destination_nom(dest_id, dest_txt) values (3, 'Отдел контрол')");
        userId = IntOf("insert into resolutors_nom(res_txt, res_group, res_class) values ('Иван Петров', 3, 2) returning res_id");
        typeOrd = IntOf("insert into fclfvalues(fcval_cid, fcval_uid, fcval_text) values (3000000, 0, 'НП по наредба') returning fcval_id");
        typeTake = IntOf("insert into fclfvalues(fcval_cid, fcval_uid, fcval_text) values (3000000, 0, 'НП с вземане') returning fcval_id");
        tbx::TParams p;
        // One line per decree type, and the order matters: the settings below address typeOrd as
        // entry 0 and typeTake as entry 1.
        p.Add("b", tbx::ftBlob, QString("%1;НП\n%2;НП\n").arg(typeOrd).arg(typeTake).toUtf8());
        Db().ExecSql("insert into dblobs(dblob_id, dblob_num, dblob_bin) values (3, 0, $1)", &p);
        kind = IntOf("insert into tk_kinds(tkk_name) values ('Глоби по НП') returning tkk_id");
        SeedPayAlgorithm();
        zeda::tPDAIMan set(&Db(), 3);
        set.ReadfromDB(2);
        // The entry is a local copy, so a change counts only after setaddinfo puts it back and
        // SavetoDB stores the set.
        zeda::tPDAddInfo a = set.Getaddinfo(0);
        a.AlgId = 1;
        // Zero stands for no receivable kind, which is what sets this type apart from the second.
        a.TakeId = 0;
        set.setaddinfo(0, a);
        zeda::tPDAddInfo b = set.Getaddinfo(1);
        b.AlgId = 1;
        b.TakeId = kind;
        b.TakeName = "Глоби по НП";
        set.setaddinfo(1, b);
        // A fatal failure in SetUp keeps the test body from running on half-seeded settings.
        ASSERT_TRUE(set.SavetoDB());
    }
    void TearDown() override
    {
        // The form goes before the host because init gave it a plain pointer to the host.
        pd.reset();
        host.reset();
        tbx::SetDecimalSeparator(keepSeparator);
        tbx::SetShortDateFormat(keepDateFormat);
        StatesFixture::TearDown();
    }

    // Group 1 starts with "Образувано"; group 2 holds a state for each action
    // and leads back to itself.
    void SeedPayAlgorithm()
    {
        NewAlgorithm(1, 1, "Стандартен ред");
        sOpened = NewState(1, "Образувано", 2);
        sInAction = NewState(1, "Получено и вземане", 3);
        sCase = NewState(1, "Заведено дело", 4);
        sLetter = NewState(1, "Писмо до НАП", 5);
        sReceived = NewState(1, "Получено", 6);
        sTake = NewState(1, "Вземане", 7);
        sQuiet = NewState(1, "Без действие", 8);
        NewGroup(1, 1, 1, "Начало");
        NewGroup(1, 1, 2, "Движение");
        // The last number is the action of the state, 0 for none, and the one before it the group
        // that follows. Group 1 thus leads to 2, and each slot of group 2 back to 2, so any of its
        // states can follow any other.
        NewSlot(1, 1, 1, 101, sOpened, 2, 0);
        NewSlot(1, 1, 2, 201, sInAction, 2, 1);
        NewSlot(1, 1, 2, 202, sCase, 2, 2);
        NewSlot(1, 1, 2, 203, sLetter, 2, 3);
        NewSlot(1, 1, 2, 204, sReceived, 2, 7);
        NewSlot(1, 1, 2, 205, sTake, 2, 8);
        NewSlot(1, 1, 2, 206, sQuiet, 2, 0);
    }

    int NewPerson(const QString& name)
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, name);
        return Db().GetDS("q", "insert into coresp(cor_name, cor_egn) values ($1, '7501011234') returning cor_id", &p)->Fields(0).AsInteger();
    }
    // A stored decree in the state "Образувано".
    int NewDecree(int type, const QString& fine, const QString& paid = "0", const QString& number = "НП-17")
    {
        // Each decree gets a person of its own, and the member keeps only the latest one.
        person = NewPerson("Георги Иванов");
        tbx::TParams p;
        p.Add("n", tbx::ftString, number);
        // The new document's id is also the decree's pdec_id, so one number finds both rows. Fine
        // and paid are pasted into the SQL as they are and have to be numeric literals.
        const int id = Db().GetDS("q", QString("insert into documents(doc_idtxt, doc_dtzav, doc_price, doc_plugid, doc_req) "
                                               "values ($1, timestamp '2026-03-02 10:00', %1, 3, %2) returning doc_id")
                                           .arg(fine)
                                           .arg(userId),
                                  &p)
                           ->Fields(0)
                           .AsInteger();
        Exec(QString("insert into punitivedecree(pdec_id, pdec_type, pdec_personid, pdec_actnumber, pdec_actdate, pdec_violdescr, "
                     "pdec_comment, pdec_paysum, pdec_invitedate) values (%1, %2, %3, 'А-5', timestamp '2026-02-20', "
                     "'Търговия без разрешение', 'Бележка', %4, timestamp '2026-04-01')")
                 .arg(id).arg(type).arg(person).arg(paid));
        // Without this row the decree would have no logged state for the next ones to follow from.
        Exec(QString("insert into statelog(stl_docid, stl_type, stl_user, stl_state) values (%1, 1003, %2, %3)").arg(id).arg(userId).arg(sOpened));
        return id;
    }

    zeda::TfrmPunDec& Show(int id)
    {
        // Built once and reused, so a reference returned by an earlier Show stays valid and then
        // shows the newly loaded decree.
        if (!pd) {
            host = std::make_unique<PayHost>(Db(), userId);
            pd = std::make_unique<zeda::TfrmPunDec>();
            pd->init(host.get());
            pd->resize(900, 900);
            pd->show();
        }
        pd->setShowMode(zeda::smShow);
        pd->ShowPD(id);
        QApplication::processEvents();
        return *pd;
    }

    // The clerk sets the next state: picks it beside the button, presses it.
    bool Press(int state)
    {
        // The index in this list is also the index in cbNext. With a single next state there is
        // nothing to pick, so the box is left alone.
        const std::vector<int> next = pd->PDState->NextStates();
        for (size_t i = 0; i < next.size(); ++i)
            if (next[i] == state) {
                if (next.size() > 1)
                    pd->PDState->cbNext->setidx(int(i));
                pd->PDState->btnNext->click();
                QApplication::processEvents();
                // Compares the state reached, so a cancelled dialog or a refused save gives false
                // without failing the test; only a state that is not offered does that.
                return pd->PDState->statusId() == state;
            }
        ADD_FAILURE() << "state " << state << " is not offered";
        return false;
    }
    // A decree of the type with a receivable, generated through its state.
    int Generated(const char* fine = "50")
    {
        const int id = NewDecree(typeTake, fine);
        Show(id);
        EXPECT_TRUE(Press(sTake));
        EXPECT_TRUE(pd->pnTKActions->isVisible());
        return id;
    }
    long long StateRows(int id, int state)
    {
        return Count("statelog", QString("stl_docid = %1 and stl_type = 1003 and stl_state = %2").arg(id).arg(state));
    }
    QString Col(int id, const QString& column)
    {
        // The column is pasted in as SQL, so an expression such as concat_ws over several columns
        // works too.
        return Scalar(QString("select %1 from punitivedecree where pdec_id = %2").arg(column).arg(id));
    }

    static QColor BaseColour(QWidget* w) { return w->palette().color(QPalette::Base); }
    static QColor TextColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

    QChar keepSeparator;
    QString keepDateFormat;
    std::unique_ptr<PayHost> host;
    std::unique_ptr<zeda::TfrmPunDec> pd;
    int userId = 0, typeOrd = 0, typeTake = 0, kind = 0, person = 0;
    int sInAction = 0, sCase = 0, sLetter = 0, sReceived = 0, sTake = 0, sQuiet = 0;
};

} // namespace pdpaytest
