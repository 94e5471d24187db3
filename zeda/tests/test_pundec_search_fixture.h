/*
 * Puts decree data straight into the database with SQL and then runs the document search over
 * plugs created through the entry point. SetUp fills the lookup rows and hands the host to
 * InitDLL. A test then stores decrees and their states, sets criteria on the form of the plug from
 * SearchPlug, and compares the sorted ids of what Search returns. The ids held in the members tie
 * these steps together, since stored decrees and ticked criteria must name the same rows.
 */
#pragma once
// What the decree search's tests share: decree types, organisations, states
// and a state algorithm, decrees stored as the registration stores them, and
// the decree plug made through ZEDA's entry point with its search box.

#include "tests/support/UserInput.h"
#include "zeda/tests/test_act_fixture.h"

#include "host/app/HostSearch.h"
#include "platform/ui/CheckListBox.h"
#include "zeda/ZEDAexp.h"
#include "zeda/pundec/uPunDec.h"
#include "zeda/uZEDABP.h"
#include "tests/support/SearchHits.h"

#include <QComboBox>
#include <QRadioButton>

namespace pdtest {

// Zero in Author or ActOrg and an empty ActDate are stored as null, while zero in Type, Person or
// ActPerson is stored as 0.
struct TDecree {
    QString Number;
    QString RegDate;       // "2026-03-02 10:00"
    int Type = 0;
    int Author = 0;        // doc_req
    QString Order;
    int Person = 0;        // pdec_personid
    QString ActNumber;
    QString ActDate;
    QString ActWriter;
    int ActOrg = 0;
    int ActPerson = 0;
    QString About;         // doc_about
    QString Violation;
    QString Reason;
    QString ViolDescr;
    double Price = 0;
    double Paid = 0;
};

class PunDecFixture : public acttest::ActFixture {
protected:
    // The base goes first because the inserts need its database. The lookup rows are written
    // before InitDLL, so whatever reads them from then on finds them.
    void SetUp() override
    {
        ActFixture::SetUp();
        typeOrder = NewFclf(3000000, "Нарушение на обществения ред");
        typeTrade = NewFclf(3000000, "Търговия");
        orgCity = NewFclf(3000001, "Столична община");
        orgArea = NewFclf(3000001, "Район Младост");
        NewFclf(3000002, "Основен алгоритъм");
        stIssued = NewPdState("Издадено");
        stServed = NewPdState("Връчено");
        stPaid = NewPdState("Платено");
        host = &Host();
        InitDLL(host);
        tbxtest::ClearSearchHits(Db());
    }
    // Undoes SetUp in reverse: the plug library stops before the base fixture is torn down.
    void TearDown() override
    {
        StopDLL();
        ActFixture::TearDown();
    }

    // The class number is written into the SQL by arg, while the text is bound as $1, so quotes in
    // it do no harm. Returns the id the database gave the row.
    int NewFclf(int cls, const QString& text)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        return Db().GetDS("q", QString("insert into fclfvalues(fcval_cid, fcval_uid, fcval_text) values (%1, 0, $1) returning fcval_id").arg(cls), &p)
            ->Fields(0)
            .AsInteger();
    }
    int NewPdState(const QString& text)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        return Db().GetDS("q", "insert into pndstates(pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ($1, 0, 0, 0, 1) "
                               "returning pndst_id",
                          &p)
            ->Fields(0)
            .AsInteger();
    }
    // Writes two rows sharing one id: the documents row comes first because its doc_id becomes
    // pdec_id. The parameter names never appear in the SQL, so the order of the Add calls must
    // follow $1, $2 and so on.
    int StoreDecree(const TDecree& d)
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, d.Number);
        p.Add("s", tbx::ftString, tbx::ANum4Search(d.Number));
        p.Add("z", tbx::ftString, d.RegDate);
        p.Add("a", tbx::ftString, d.About);
        p.Add("r", tbx::ftFloat, d.Price);
        const int id = Db().GetDS("q", QString("insert into documents(doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_about, doc_price, doc_req) "
                                               "values ($1, $2, 3, $3::timestamp, $4, $5, %1) returning doc_id")
                                           .arg(d.Author ? QString::number(d.Author) : QString("null")),
                                  &p)
                           ->Fields(0)
                           .AsInteger();
        tbx::TParams q;
        q.Add("o", tbx::ftString, d.Order);
        q.Add("an", tbx::ftString, d.ActNumber);
        // An empty string cannot be cast to a timestamp, so a missing date is passed as null.
        q.Add("ad", tbx::ftString, d.ActDate.isEmpty() ? QVariant() : QVariant(d.ActDate));
        q.Add("aw", tbx::ftString, d.ActWriter);
        q.Add("v", tbx::ftString, d.Violation);
        q.Add("re", tbx::ftString, d.Reason);
        q.Add("vd", tbx::ftString, d.ViolDescr);
        q.Add("pd", tbx::ftFloat, d.Paid);
        // Only numbers or the word null go through arg; free text is bound. pdec_datemake is the
        // same for every decree, so it cannot tell two of them apart.
        Db().ExecSql(QString("insert into punitivedecree(pdec_id, pdec_type, pdec_order, pdec_personid, pdec_actnumber, pdec_actdate, "
                             "pdec_actwriter, pdec_awwork, pdec_actperid, pdec_violation, pdec_reason, pdec_violdescr, pdec_paysum, "
                             "pdec_datemake) values (%1, %2, $1, %3, $2, $3::timestamp, $4, %4, %5, $5, $6, $7, $8, '2026-03-01')")
                         .arg(id)
                         .arg(d.Type)
                         .arg(d.Person)
                         .arg(d.ActOrg ? QString::number(d.ActOrg) : QString("null"))
                         .arg(d.ActPerson),
                     &q);
        return id;
    }
    // A state the decree entered on a day; the last one entered is the current one.
    void EnterState(int doc, int state, const QString& when)
    {
        Exec(QString("insert into statelog(stl_docid, stl_type, stl_state) values (%1, 1003, %2)").arg(doc).arg(state));
        // Finds the row just inserted by stl_cnt = 0, so earlier rows of the decree must no longer
        // hold 0, or their dates would change too. Call order decides the current state, not the
        // date: entering 5 March and then 2 March leaves the 2 March state current.
        Exec(QString("update statelog set stl_date = '%1' where stl_docid = %2 and stl_type = 1003 and stl_cnt = 0").arg(when).arg(doc));
    }

    // The decree plug, its form initialised, the search box prepared.
    tbx::tPlugBase* SearchPlug()
    {
        tbx::tPlugBase* p = CreatePlugin("PUNITIVEDECREE", "");
        EXPECT_NE(p, nullptr);
        p->SetSPanBeforeShow();
        return p;
    }
    // The plug's InputForm must be a TfrmPunDec, since the cast gives null for any other class.
    static zeda::TfrmPunDec& FormOf(tbx::tPlugBase* p) { return *qobject_cast<zeda::TfrmPunDec*>(p->InputForm); }
    tbxhost::TSearchResult Search(std::vector<tbx::tPlugBase*> plugs)
    {
        // The host's own criteria stay at their defaults, so a test narrows the result through the
        // plugs.
        return tbxhost::RunDocumentSearch(Db(), plugs, tbxhost::THostCriteria{});
    }
    // Sorting makes the comparison independent of row order, and duplicates are kept: rows 12, 7,
    // 12 give 7, 12, 12, so a decree found twice shows up.
    static QList<int> Ids(const tbxhost::TSearchResult& r)
    {
        QList<int> out;
        for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
            out << r.Rows->FieldByName("doc_id").AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
    static void SetMatch(tbx::TNewB* b, int state) { tbxtest::SetMatch(b, state); }
    static void Tick(tbx::TComboBoxNew* c, int id) { tbxtest::Tick(c, id); }

    // Points at the object Host() returns and is not owned here; null until SetUp has run.
    acttest::ActHost* host = nullptr;
    int typeOrder = 0, typeTrade = 0, orgCity = 0, orgArea = 0;
    int stIssued = 0, stServed = 0, stPaid = 0;
};

} // namespace pdtest
