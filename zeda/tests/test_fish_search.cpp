// Fine tickets found through the host's document search: the ticket box's
// criteria on a handful of stored tickets, the period's edges, the late
// criterion, the extra result columns and a criterion that cannot be applied.
#include "zeda/tests/test_fish_fixture.h"

#include "host/app/HostSearch.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/ui/CheckListBox.h"
#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <set>

using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

// Stores seven tickets, six of plug 25 and one of plug 26, and gives most of them one trait that a
// criterion can pick out. The tests compare the ids found with t1 to t7.
class FishSearch : public FishFixture {
protected:
    void SetUp() override
    {
        FishFixture::SetUp();
        // Stores 5 as the last day for late entry, in the same place that the form's menu writes
        // to. It is there before any form or plug is made.
        tbx::tdbputget(&Db(), 25000000).dbputvalues(2, "5");
        TfrmFishDoc& f = NewFish(25);
        t1 = Register(f, "ФШ-1000001", "12.50");
        t2 = Register(f, "ФШ-1000002", "20");
        // The third ticket is filled in by hand and not through Register, because it needs a
        // person of its own.
        f.SetShowMode(2);
        FillGood(f, "ФШ-2000003");
        Type(f.edtCheckObject, "Мария 50% Стоянова");
        f.edtCheckObject->setText("Мария 50% Стоянова");
        f.btnSave->click();
        t3 = f.CurrentDocId();
        t4 = Register(f, "ФШ-2000004", "20");
        t5 = Register(f, "ФШ-3000005", "7");
        t6 = Register(f, "ФШ-3000006", "7");
        TfrmFishDoc& g = NewFish(26);
        t7 = Register(g, "ОД-4000007", "50");
        // Ids that rise from above zero show that the seven registrations succeeded; a failed one
        // would leave 0 and break the chain.
        ASSERT_TRUE(t1 > 0 && t2 > t1 && t3 > t2 && t4 > t3 && t5 > t4 && t6 > t5 && t7 > t6);
        // The traits are written straight into the rows, past the form and its checks.
        Exec(QString("update fishdoc set fd_wrong = 1 where fd_id = %1").arg(t2));
        // Ticket 4 differs from the others of its plug in three ways, as annulled, of district 3
        // and by another author, and so serves several tests.
        Exec(QString("update fishdoc set fd_anul = 'T', fd_subdevid = 3, fd_creator = %1 where fd_id = %2").arg(authorId).arg(t4));
        // the 3rd of last month at 23:00 and the 4th just after midnight
        const QDate srv = QDate::currentDate();
        // Counted from the first of the month, which exists in each month. On 15 March 2026 this
        // goes to 1 March, 1 February and then 3 February.
        third = QDate(srv.year(), srv.month(), 1).addMonths(-1).addDays(2);
        Exec(QString("update fishdoc set fd_date = '%1 23:00' where fd_id = %2").arg(third.toString("yyyy-MM-dd")).arg(t5));
        Exec(QString("update fishdoc set fd_date = '%1 00:30' where fd_id = %2").arg(third.addDays(1).toString("yyyy-MM-dd")).arg(t6));
        // registered ten days after its date
        Exec(QString("update documents set doc_dtcor = doc_dtzav - interval '10 days' where doc_id = %1").arg(t6));
        host = &Host();
        InitDLL(host);
    }
    void TearDown() override
    {
        StopDLL();
        FishFixture::TearDown();
    }
    // A new plug with its search box ready. Its criteria start out empty, so a test doesn't
    // inherit those of another searcher.
    zeda::tZEDAFishDocPlug* Searcher(const char* name = "ZEDAFishDoc")
    {
        auto* p = dynamic_cast<zeda::tZEDAFishDocPlug*>(CreatePlugin(name, ""));
        EXPECT_NE(p, nullptr);
        p->SetSPanBeforeShow();
        return p;
    }
    // Walks the rows to their end, so a caller that wants to read them afterwards has to go back
    // to the first. As a set, the result doesn't depend on the order of the rows.
    std::set<int> Ids(const tbxhost::TSearchResult& r)
    {
        std::set<int> ids;
        for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
            ids.insert(r.Rows->FieldByName("doc_id").AsInteger());
        return ids;
    }
    // The host's own criteria are left empty, so whatever narrows the result comes from the plug.
    tbxhost::TSearchResult Run(tbx::tPlugBase* p) { return tbxhost::RunDocumentSearch(Db(), {p}, tbxhost::THostCriteria{}); }

    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0;
    QDate third;
    ActHost* host = nullptr;
};

// Ticks an entry by its id, since its position depends on how the list was loaded. The assertion
// leaves only this helper and not the test, but an id that isn't in the list still fails the test.
void Check(tbx::TComboBoxNew* c, int id)
{
    const int i = c->IndexOfId(id);
    ASSERT_GE(i, 0);
    c->SetCheckedItem(i, true);
}

} // namespace

TEST_F(FishSearch, CriteriaNarrowToTheMatchingTicketsOfThePlug)
{
    // Expected tickets are written as numbers 1 to 7, because the real ids are known only after
    // SetUp. Ticket 7 is in no case, since it belongs to the other plug. The fine is typed as " 7
    // " with blanks around it and still finds the two fines of 7.
    struct Case {
        const char* name;
        std::function<void(TfrmFishDoc&)> set;
        std::vector<int> expect;   // which tickets, 1 to 7
    } cases[] = {
        {"nothing: every ticket of the plug", [](TfrmFishDoc&) {}, {1, 2, 3, 4, 5, 6}},
        {"number begins", [](TfrmFishDoc& f) { f.srcNum->setText("фш-2"); }, {3, 4}},
        {"number contains", [](TfrmFishDoc& f) {
             f.srcNum->setText("3000");
             // State 1 looks for the text anywhere. "3000" stands after the prefix in ФШ-3000005,
             // so a search from the beginning would not find it.
             f.srcbtn3stNum->SetState(1);
         }, {5, 6}},
        {"number equals", [](TfrmFishDoc& f) {
             f.srcNum->setText("ФШ-1000002");
             // State 2 takes the whole number only.
             f.srcbtn3stNum->SetState(2);
         }, {2}},
        {"person with a wildcard typed", [](TfrmFishDoc& f) {
             // The typed text stands inside "Мария 50% Стоянова", the person of ticket 3 alone.
             f.srcObjName->setText("50%");
             f.srcbtn3stObjName->SetState(1);
         }, {3}},
        {"EGN", [](TfrmFishDoc& f) { f.srcObjEGN->setText("7505"); }, {1, 2, 3, 4, 5, 6}},
        {"wrong", [](TfrmFishDoc& f) { f.srccbWrong->setChecked(true); }, {2}},
        {"annulled", [](TfrmFishDoc& f) { f.srccbAnul->setChecked(true); }, {4}},
        {"fine", [](TfrmFishDoc& f) { f.edSrcGloba->setText(" 7 "); }, {5, 6}},
        {"description", [](TfrmFishDoc& f) {
             f.edSrcViol->setText("неразрешено");
             // The word is in the middle of the description that the tickets share, so this box
             // too has to be set to search anywhere.
             f.srcbtn->SetState(1);
         }, {1, 2, 3, 4, 5, 6}},
        {"late", [](TfrmFishDoc& f) { f.cbsrcLate->setChecked(true); }, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = Searcher();
        c.set(*p->Form());
        std::set<int> want;
        // The unused 0 in front lets the ticket numbers serve as indexes directly.
        const int ticket[] = {0, t1, t2, t3, t4, t5, t6, t7};
        for (int n : c.expect)
            want.insert(ticket[n]);
        EXPECT_EQ(Ids(Run(p)), want);
    }
}

TEST_F(FishSearch, TickedListsAndOrdinancesNarrowByTheirIds)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    Check(f.cbnSrcSubd, 3);
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t4}));
    f.ClearConditions();
    Check(f.cbnsrcMadeBy, userId);
    // Author and post are joined by "and". Ticket 4 has another author and drops out, which leaves
    // five of the six.
    Check(f.cbnSrcPost, 1);
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t1, t2, t3, t5, t6}));
    f.ClearConditions();
    // No ticket of this kind is stored. An empty result shows that the tick is applied and not
    // passed over.
    Check(f.cbnSrcFDType, kindClean);
    EXPECT_TRUE(Ids(Run(p)).empty());
    f.ClearConditions();
    // the kind's ordinances fill both ordinance criteria
    f.cbnSrcFDType->Set_ID(kindTrade);
    // Choosing the kind has to load its ordinances first; only then is there an entry with this id
    // to select.
    ASSERT_GE(f.srccbnNaredbaReason->IndexOfId(list25), 0);
    f.srccbnNaredbaReason->setidx(list25);
    EXPECT_EQ(Ids(Run(p)).size(), 6u);
    // the employee picker ticks one author only
    host->UserAnswers.push_back(authorId);
    f.BitBtn1->click();
    // The picker's choice becomes the whole set of ticked authors, here one person, who wrote
    // ticket 4.
    EXPECT_EQ(f.cbnsrcMadeBy->CheckedIdList(), (std::vector<int>{authorId}));
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t4}));
}

TEST_F(FishSearch, PeriodTakesItsLastDayWhole)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    f.srccbCreatedDate->setChecked(true);
    // From the 1st to the 3rd of last month. Ticket 5, at 23:00 on the 3rd, is inside; ticket 6,
    // at 00:30 on the 4th, is outside. The others keep their present dates and lie after the
    // period.
    f.srcFDDateMin->SetDate(tbx::TDateTime::FromQDate(third.addDays(-2)));
    f.srcFDDateMax->SetDate(tbx::TDateTime::FromQDate(third));
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t5}));
    // Half a minute before midnight still belongs to the last day, so the upper edge cannot be the
    // 3rd at 00:00 or even at 23:59.
    Exec(QString("update fishdoc set fd_date = '%1 23:59:30' where fd_id = %2").arg(third.toString("yyyy-MM-dd")).arg(t6));
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t5, t6}));
    // With the end moved to the 2nd, both tickets of the 3rd are left out.
    f.srcFDDateMax->SetDate(tbx::TDateTime::FromQDate(third.addDays(-1)));
    EXPECT_TRUE(Ids(Run(p)).empty());
}

TEST_F(FishSearch, VehicleCriteriaAndColumnsBelongToTheSecondPlug)
{
    auto* first = Searcher();
    EXPECT_FALSE(first->Form()->gbSrcMPS->isVisibleTo(first->Form()->gbSearch));
    // The second plug has two columns more, 10 against 8, for the vehicle.
    EXPECT_EQ(first->Form()->clbFields->Count(), 8);
    first->Form()->srcMpsRegNum->setText("нищо такова");
    EXPECT_EQ(Ids(Run(first)).size(), 6u);   // hidden: never applied

    auto* second = Searcher("ZEDAFishMoveDoc");
    TfrmFishDoc& f = *second->Form();
    EXPECT_TRUE(f.gbSrcMPS->isVisibleTo(f.gbSearch));
    ASSERT_EQ(f.clbFields->Count(), 10);
    EXPECT_EQ(Ids(Run(second)), (std::set<int>{t7}));
    // Four digits from the middle of СА1234АВ, so the registration number is searched for anywhere
    // in the text. "9999" then shows that the criterion really narrows.
    f.srcMpsRegNum->setText("1234");
    EXPECT_EQ(Ids(Run(second)), (std::set<int>{t7}));
    f.srcMpsRegNum->setText("9999");
    EXPECT_TRUE(Ids(Run(second)).empty());
    f.srcMpsRegNum->clear();
    // Index 9 is the last of the ten columns, and its caption comes last in the result too.
    f.clbFields->SetChecked(9, true);
    const tbxhost::TSearchResult r = Run(second);
    ASSERT_EQ(r.Rows->RecordCount(), 1);
    EXPECT_EQ(r.Rows->FieldByName("fd_mps_regnum").AsString(), "СА1234АВ");
    EXPECT_EQ(r.Captions.last(), "Рег. номер на МПС");
}

TEST_F(FishSearch, ExtraColumnsSelectTheirJoins)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    f.clbFields->SetChecked(0, true);
    f.clbFields->SetChecked(2, true);
    QString fields, from, ttl;
    EXPECT_TRUE(p->GetAddCond(fields, from, ttl));
    // Each column is an expression, "=" and a caption, with ";" between columns. "#Sum" follows
    // the caption of the fine and is gone from the captions that the host returns, as the check
    // below shows.
    EXPECT_EQ(fields, " fd_globa=Глоба#Sum;cr.res_txt as creator=Изготвен от");
    // The author's name is in another table, so that column brings its own join along; the fine
    // needs only the ticket's row.
    EXPECT_EQ(from.trimmed(), "left join fishdoc fd on fd.fd_id=d.Doc_Id left join resolutors_nom cr on cr.res_id = fd_creator");
    // Ticked columns are not criteria, so there is nothing to sum up in words.
    EXPECT_EQ(ttl, "");
    const tbxhost::TSearchResult r = Run(p);
    EXPECT_EQ(r.Captions.mid(r.Captions.size() - 2), (QStringList{"Глоба", "Изготвен от"}));
    r.Rows->First();
    EXPECT_EQ(r.Rows->FieldByName("creator").AsString().isEmpty(), false);
    // "Община" alone joins the address too
    f.clbFields->SetAllChecked(false);
    f.clbFields->SetChecked(4, true);
    // fields still holds the text of the first call, yet the exact comparison sees only the new
    // column: the call replaces it.
    EXPECT_TRUE(p->GetAddCond(fields, from, ttl));
    EXPECT_EQ(fields, " mun_txt as municipality=Община");
    EXPECT_TRUE(from.contains("left join addresses addr on addr.adr_id = fd_violplaceid"));
    // The municipality is reached through the address, so the address join is needed even though
    // no address column is ticked.
    EXPECT_TRUE(from.contains("left join municipality on mun_id = addr.adr_mun"));
    // Left joins add columns without dropping tickets, so the six are still there.
    EXPECT_EQ(Run(p).Rows->RecordCount(), 6);
    // a ticket criterion gives the readable summary
    f.srccbWrong->setChecked(true);
    fields.clear();
    from.clear();
    EXPECT_TRUE(p->GetAddCond(fields, from, ttl));
    EXPECT_EQ(ttl, "и допълнителни критерии по фиш");
}

TEST_F(FishSearch, HitTableIsFilledFirstAndNarrowedAfter)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    // another part of the search filled the hits already: the tickets only narrow them
    Db().ExecSql("delete from " + Db().USHTable());
    // Two tickets of this plug and ticket 7 of the other one stand in for the hits of an earlier
    // part of the search.
    Db().ExecSql(QString("insert into %1 (did) values (%2), (%3), (%4)").arg(Db().USHTable()).arg(t1).arg(t2).arg(t7));
    // The flag tells GetAddCond that the table already holds hits, so it has to remove from them
    // and not insert.
    Db()._USHUsed = true;
    QString a, b, c;
    f.srccbWrong->setChecked(false);
    f.GetAddCond(a, b, c);
    // Ticket 7 is removed as belonging to the other plug, even with no criterion set, and tickets
    // 3 to 6 are not added.
    EXPECT_EQ(Scalar("select string_agg(did::text, ',' order by did) from " + Db().USHTable()), QString("%1,%2").arg(t1).arg(t2));
    // the first part of a search inserts the documents of the kind
    Db().ExecSql("delete from " + Db().USHTable());
    // With the flag down an empty table means "not searched yet" and not "nothing found", so this
    // time the matching tickets are inserted.
    Db()._USHUsed = false;
    f.srccbWrong->setChecked(true);
    f.GetAddCond(a, b, c);
    // Raised by the call itself, so that a later part of the search narrows these hits.
    EXPECT_TRUE(Db()._USHUsed);
    EXPECT_EQ(Scalar("select string_agg(did::text, ',' order by did) from " + Db().USHTable()), QString::number(t2));
}

TEST_F(FishSearch, CriterionThatCannotBeAppliedIsToldAndFindsNothing)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    f.edSrcGloba->setText("12x");   // typed past the box's own filter
    dialogs->Answer(tbx::mrOk, "Грешка при търсене по данни на Глоба с фиш");
    const tbxhost::TSearchResult r = Run(p);
    // No answer left in the queue means that the message was really shown.
    EXPECT_EQ(dialogs->Pending(), 0);
    // A fine that cannot be read must not be skipped as if it were empty, or the search would
    // return the plug's six tickets.
    EXPECT_EQ(r.Rows->RecordCount(), 0);
    // corrected, the search works again
    f.edSrcGloba->setText("20");
    // The failed search leaves nothing behind on the same plug: 20 finds both tickets with that
    // fine.
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t2, t4}));
}

TEST_F(FishSearch, OrdinanceTreeOffersTheProvisionsOfThePlugsTicketsAndNarrowsByThem)
{
    // one ticket with a provision of a city ordinance (the tree lists those)
    Exec(QString("update docarticles set da_naredba = %1, da_chlen = '77' where da_docid = %2 and da_purpose = 1").arg(ordRed).arg(t3));
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    // The tree is made on demand: its panel stays hidden until the button is pressed, and
    // SrcArticles is read only after that.
    EXPECT_FALSE(f.srcpnlArticles->isVisibleTo(f.gbSearch));
    f.sbLoadNaredbi->click();
    ASSERT_NE(f.SrcArticles(), nullptr);
    EXPECT_TRUE(f.srcpnlArticles->isVisibleTo(f.gbSearch));
    // The tree has to know its plug, as it offers the provisions used in that plug's tickets.
    EXPECT_EQ(f.SrcArticles()->PlugId(), 25);
    QTreeWidget* t = f.SrcArticles()->srcTree;
    QTreeWidgetItem* chlen77 = nullptr;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->text(0) == "Чл. 77")
            chlen77 = *it;
    // Collected only for the failure message, to show what the tree held if the article is not in
    // it.
    QStringList lines;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        lines << (*it)->text(0);
    ASSERT_NE(chlen77, nullptr) << lines.join(" | ").toStdString();
    t->setCurrentItem(chlen77);
    // Ticked through the model with the check state role, the way a view passes on a user's tick.
    // The call returns whether the change was accepted.
    ASSERT_TRUE(t->model()->setData(t->currentIndex(), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Ids(Run(p)), (std::set<int>{t3}));
    // cleared, the tree no longer narrows
    f.ClearConditions();
    // The tree stays loaded, but without its ticks it sets no condition.
    EXPECT_EQ(Ids(Run(p)).size(), 6u);
}

TEST_F(FishSearch, LongCriteriaAreNeverCut)
{
    auto* p = Searcher();
    TfrmFishDoc& f = *p->Form();
    // many districts and authors ticked, a long text: the whole condition is run
    for (int i = 0; i < f.cbnSrcSubd->Count(); ++i)
        f.cbnSrcSubd->SetCheckedItem(i, true);
    // With each listed district and author ticked the condition grows long, but it should shut out
    // none of the plug's tickets.
    for (int i = 0; i < f.cbnsrcMadeBy->Count(); ++i)
        f.cbnsrcMadeBy->SetCheckedItem(i, true);
    // Eleven letters nine times over make 99 characters, a text that no description contains, so
    // nothing may be found.
    f.edSrcViol->setText(QString("неразрешено").repeated(9));
    EXPECT_TRUE(Ids(Run(p)).empty());
    f.edSrcViol->setText("Продажба");
    // The same ticks with a word that the descriptions begin with: the six tickets come back, so
    // the long lists still reach the query in a form that runs.
    EXPECT_EQ(Ids(Run(p)).size(), 6u);
}
