// The act's part of the host's document search: the criteria, the three
// match modes, the narrowing of the search-hit table, the extra columns and
// the clearing of the panel.
#include "zeda/tests/test_act_fixture.h"

#include "platform/ui/CheckListBox.h"
#include "tests/support/UserInput.h"

#include <QComboBox>
#include <QRegularExpression>
#include "host/plugrt/DBPutGet.h"
#include "tests/support/SearchHits.h"

using namespace acttest;
using zeda::TfrmAct;

namespace {

// Fixture for the search tests: StoreAct writes acts to the database, SearchForm gives a form with
// its search panel prepared, Search runs the form's criteria, and Hits reads back the ids left in
// the search-hit table. That table and its used flag live with the database, not the form, so
// SetUp empties them before each test; a leftover hit would turn the first search into a narrowing
// one.
class ActSearch : public ActFixture {
protected:
    void SetUp() override
    {
        ActFixture::SetUp();
        tbxtest::ClearSearchHits(Db());
    }
    // Writes one act as two rows sharing an id, the second keyed by the doc_id the first returns.
    // Defaults: type 0 becomes typeNor, an empty reason is stored as NULL, which leaves the act in
    // force, and an empty dtzav repeats actDate, so the act counts as registered on its own date.
    int StoreAct(const QString& number, const QString& actDate, const QString& corName, int type = 0,
                 const QString& reason = QString(), const QString& dtzav = QString())
    {
        tbx::TParams p;
        p.Add("n", tbx::ftString, number);
        p.Add("s", tbx::ftString, tbx::ANum4Search(number));
        p.Add("d", tbx::ftString, actDate);
        p.Add("z", tbx::ftString, dtzav.isEmpty() ? actDate : dtzav);
        // The placeholders follow the order of the Add calls, not the column order: $3 is the
        // act's date and goes to doc_dtcor, $4 is the registration date and goes to doc_dtzav.
        const int doc = Db().GetDS("q", "insert into documents(doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                                        "values ($1, $2, 21, $4::timestamp, $3::timestamp) returning doc_id",
                                   &p)
                            ->Fields(0).AsInteger();
        tbx::TParams a;
        a.Add("c", tbx::ftString, corName);
        a.Add("d", tbx::ftString, actDate);
        a.Add("r", tbx::ftString, reason.isEmpty() ? QVariant() : QVariant(reason));
        // Two substitutions share this string: QString::arg fills %1 and %2 and leaves $1 to $3
        // for the bound parameters. The creator is fixed here, and the author tests count on that
        // name.
        Db().ExecSql(QString("insert into actdoc(actd_id, actd_type, actd_datetime, actd_creator, actd_corname, actd_rajonid, "
                             "actd_objkind, actd_rejectreason) values (%1, %2, $2::timestamp, 'Иван Петров', $1, 2, 1, $3)")
                         .arg(doc).arg(type ? type : typeNor),
                     &a);
        return doc;
    }
    // The tests compare the result as a list, so order matters: expected ids are written in the
    // order the acts were stored.
    QList<int> Hits()
    {
        const std::vector<int> hits = tbxtest::SearchHits(Db());
        return QList<int>(hits.begin(), hits.end());
    }
    TfrmAct& SearchForm()
    {
        TfrmAct& f = NewForm();
        f.preparesearchpan();
        return f;
    }
    // Resets the three output strings before handing them to the form, so results of an earlier
    // search in the same test can't leak in. The title starts as a known word, which shows whether
    // the form replaced it, extended it or left it alone.
    void Search(TfrmAct& f)
    {
        fields.clear();
        from.clear();
        title = "Документи";
        EXPECT_FALSE(f.getAddCond(fields, from, title));
    }
    static void SetMatch(tbx::TNewB* b, int state) { tbxtest::SetMatch(b, state); }
    QString fields, from, title;
};

} // namespace

TEST_F(ActSearch, NoCriterionRunsNothing)
{
    const int a = StoreAct("АУ-1", "2026-03-02 10:00", "Петров");
    TfrmAct& f = SearchForm();
    // Plants an id that belongs to no stored act, bypassing the form, so the used flag stays down.
    // If a search without criteria cleared, filled or narrowed the table, this row would not
    // survive alone.
    Db().ExecSql(QString("insert into %1 values (%2)").arg(Db()._USHName).arg(a + 1000));
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a + 1000}));   // untouched
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(title, "Документи");
    EXPECT_EQ(fields, "");
    // The join to actdoc is handed back even when nothing was asked for; the host's query must
    // therefore call its documents table d.
    EXPECT_EQ(from.simplified(), "LEFT JOIN actdoc ad on ad.actd_id=d.Doc_Id");
}

TEST_F(ActSearch, BaseCriterionInsertsThenTheNextSearchNarrows)
{
    const int a1 = StoreAct("АУ-100", "2026-03-02 10:00", "Петров");
    const int a2 = StoreAct("АУ-101", "2026-03-03 10:00", "Иванов");
    StoreAct("АУ-200", "2026-03-03 10:00", "Петров");
    TfrmAct& f = SearchForm();
    // Typed in lower case against numbers stored in upper case, so the match has to ignore case.
    // АУ-200 is the act that must stay out.
    Type(f.edSrcActNum, "ау-10");
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a1, a2}));
    EXPECT_TRUE(Db()._USHUsed);
    EXPECT_EQ(title, "и допълнителни критерии по акт АУАН :  № ~ау-10");
    // with the flag set, a group of criteria narrows what is there
    f.ClearConditions();
    // ClearConditions empties the inputs but leaves the hits and the flag. АУ-200 is also against
    // Петров, yet it was not among the first hits, so finding only a1 proves the second search
    // intersects instead of starting over.
    Type(f.edSrcActName, "Петров");
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a1}));
    EXPECT_TRUE(title.endsWith("; срещу Петров") || title.endsWith(" срещу Петров"));
}

// One row of the match mode table. An empty number or person means that criterion is not entered
// at all.
struct MatchCase {
    const char* name;
    const char* number;   // "" none
    // The case names give the states their meaning: 0 begins with, 1 contains, 2 equals.
    // personState uses the same values.
    int numberState;
    const char* person;   // "" none
    int personState;
    // Positions in the ids array of the test body, because the database ids are known only at run
    // time.
    std::vector<int> expected;   // indexes of the acts below
};

class ActMatchModes : public ActSearch, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ActMatchModes, OverRealRows)
{
    const MatchCase c = GetParam();
    // Elements of a braced list are evaluated left to right, so the acts are stored in the order
    // written and position i matches index i in the cases. 1-2 is there to match 12 despite its
    // dash, АУ-12 to contain 12 without beginning with it.
    const int ids[] = {
        StoreAct("12", "2026-03-01 08:00", "Петър Иванов"),
        StoreAct("123", "2026-03-02 08:00", "Иван Петров"),
        StoreAct("АУ-12", "2026-03-03 08:00", "Фирма \"Петрови\" ООД"),
        StoreAct("1-2", "2026-03-04 08:00", "Мария Петрова"),
    };
    TfrmAct& f = SearchForm();
    if (*c.number) {
        Type(f.edSrcActNum, QString::fromUtf8(c.number));
        SetMatch(f.nbSActNum, c.numberState);
    }
    if (*c.person) {
        Type(f.edSrcActName, QString::fromUtf8(c.person));
        SetMatch(f.nbSrcActPer, c.personState);
    }
    Search(f);
    QList<int> expected;
    for (int i : c.expected)
        expected << ids[i];
    EXPECT_EQ(Hits(), expected) << c.name;
}

// In the case named both, the number gives {0, 1, 3} and the person {1, 2, 3}, so only {1, 3}
// remain: criteria combine with AND. The final lambda turns the case name into the test name, so
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActMatchModes,
    ::testing::Values(MatchCase{"number_equals", "12", 2, "", 0, {0, 3}},
                      MatchCase{"number_begins", "12", 0, "", 0, {0, 1, 3}},
                      MatchCase{"number_contains", "12", 1, "", 0, {0, 1, 2, 3}},
                      MatchCase{"person_contains", "", 0, "петров", 1, {1, 2, 3}},
                      MatchCase{"person_begins", "", 0, "иван", 0, {1}},
                      MatchCase{"person_equals", "", 0, "Петър Иванов", 2, {0}},
                      MatchCase{"both", "12", 0, "петров", 1, {1, 3}}),
    [](const ::testing::TestParamInfo<MatchCase>& i) { return std::string(i.param.name); });

TEST_F(ActSearch, DateRangeIncludesTheLastEvening)
{
    const int first = StoreAct("А-1", "2026-03-01 00:00", "Едно");
    const int last = StoreAct("А-2", "2026-03-10 23:50", "Две");
    const int lastSecond = StoreAct("А-3", "2026-03-10 23:59:59", "Три");
    StoreAct("А-4", "2026-03-11 00:00", "Четири");
    StoreAct("А-5", "2026-02-28 23:59", "Пет");
    TfrmAct& f = SearchForm();
    f.cbSIssDate->click();
    // isVisibleTo asks whether the picker would show if the panel did, so the check works without
    // the form being on screen.
    EXPECT_TRUE(f.dtpSIssfrom->isVisibleTo(f.bgbActSearch));
    f.dtpSIssfrom->UserSetDate(tbx::EncodeDate(2026, 3, 1));
    // Only a day is chosen, yet acts from 23:50 and 23:59:59 on that day must be found while
    // midnight of the 11th must not. At the other end, 00:00 on the 1st is in and 23:59 the
    // evening before is out.
    f.dtpSIssTo->UserSetDate(tbx::EncodeDate(2026, 3, 10));
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({first, last, lastSecond}));
    EXPECT_TRUE(title.contains("съставен между 01.03.2026 и 10.03.2026"));
    f.cbSIssDate->click();
    EXPECT_FALSE(f.dtpSIssfrom->isVisibleTo(f.bgbActSearch));
}

// Three acts are given different attributes so that each criterion, set alone on a fresh form,
// picks out a known subset.
TEST_F(ActSearch, TheOtherCriteria)
{
    const int annulled = StoreAct("Б-1", "2026-03-01 10:00", "Едно", typeBare, "повторен");
    const int inForce = StoreAct("Б-2", "2026-03-02 10:00", "Две", typeNor);
    // Registered 18 days after the act's date, while the other two are registered on the date
    // itself; the late criterion separates them by this gap.
    const int late = StoreAct("Б-3", "2026-03-02 10:00", "Три", typeNor, QString(), "2026-03-20 10:00");
    Exec(QString("update actdoc set actd_wrong = 1, actd_pdreqnum = 'П-1', actd_naredba = %1 where actd_id = %2").arg(ordTrade).arg(inForce));
    Exec(QString("update actdoc set actd_servnum = 'В-1', actd_rajonid = 3, actd_objkind = 2, actd_creator = 'Мария Георгиева' where actd_id = %1").arg(late));
    // The ordinance is recorded in the act's own row and also as a provision in docarticles.
    Exec(QString("insert into docarticles(da_docid, da_naredba, da_chlen) values (%1, %2, '1')").arg(inForce).arg(ordTrade));
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "5");
    struct Case {
        const char* name;
        std::function<void(TfrmAct&)> set;
        QList<int> hits;
        const char* phrase;
    };
    // Lambdas that use typeBare or ordTrade capture this, since those values come from the
    // fixture. An empty phrase means the title is not checked.
    const std::vector<Case> cases = {
        {"annulled", [](TfrmAct& f) { f.cbSrcState->setCurrentIndex(1); }, {annulled}, "; анулиран"},
        {"in force", [](TfrmAct& f) { f.cbSrcState->setCurrentIndex(2); }, {inForce, late}, "; действащ"},
        {"all states", [](TfrmAct& f) { f.cbSrcState->setCurrentIndex(0); }, {}, ""},
        {"type", [this](TfrmAct& f) { f.cbnsrcActType->SetCheckedItemsbyids(QString::number(typeBare)); }, {annulled}, "; вид  Акт без параметри"},
        {"wrong", [](TfrmAct& f) { f.srccbWrong->setChecked(true); }, {inForce}, "; Грешен/Непълен Акт"},
        {"letter for a decree", [](TfrmAct& f) { f.cbSrcPDReq->setChecked(true); }, {inForce}, "; изпратени за съставяне на НП в други администрации"},
        {"letter for service", [](TfrmAct& f) { f.cbSrcServed->setChecked(true); }, {late}, "; изпратени за връчване в други администрации"},
        {"district", [](TfrmAct& f) { f.srcRaj->setidx(3); }, {late}, "; съставен от  РайонСектор Лозенец"},
        {"object kind", [](TfrmAct& f) { f.srccbnObjectKind->setidx(2); }, {late}, "; Вид обект : Заведение"},
        {"author", [](TfrmAct& f) { f.cbnSRCMadeBy->setEditText("Мария Георгиева"); }, {late}, "; съставен от Мария Георгиева"},
        {"ordinance", [this](TfrmAct& f) { f.srccbnNaredba->SetCheckedItemsbyids(QString::number(ordTrade)); }, {inForce}, "; Наредба : Наредба за търговията"},
        // registered more than the late-entry day's number of days after the act's date
        {"late", [](TfrmAct& f) { f.cbsrcLate->setChecked(true); }, {late}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the next criterion would narrow the previous case's hits instead of
        // searching all acts, and the all states case, which expects the flag to be down, would
        // fail after the two before it.
        tbxtest::ClearSearchHits(Db());
        TfrmAct& f = SearchForm();
        c.set(f);
        Search(f);
        if (QString(c.name) == "all states") {
            EXPECT_FALSE(Db()._USHUsed);
            continue;
        }
        EXPECT_EQ(Hits(), c.hits);
        // mid(1) drops the leading semicolon, which the form writes only between phrases. ";
        // анулиран" becomes " анулиран", giving two spaces after the colon in the full title.
        if (*c.phrase)
            EXPECT_EQ(title, QString("и допълнителни критерии по акт АУАН : ") + QString::fromUtf8(c.phrase).mid(1));
    }
}


// Runs one search under a point and then a comma as the process-wide decimal separator, and
// requires identical statements as well as identical hits.
TEST_F(ActSearch, TheProcessDecimalSeparatorNeverReachesTheStatements)
{
    StoreAct("Б-1", "2026-03-01 10:00", "Едно");
    const int late = StoreAct("Б-3", "2026-03-02 10:00", "Три", typeNor, QString(), "2026-03-20 10:00");
    Exec(QString("update actdoc set actd_rajonid = 3, actd_objkind = 2 where actd_id = %1").arg(late));
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "5");
    // The form gets its own recording connection here, so the hit helpers below take db and not
    // Db(). Declaration order matters too: the form is destroyed first, then the host, then the
    // connection they use.
    RecordingDb db(database_->ConnInfo());
    ActHost host(db, userId);
    TfrmAct f;
    f.Init(&host);
    f.preparesearchpan();
    // every criterion that puts a number into the statement, and the date range
    // whose end is the last day plus 0.99 of a day
    f.cbsrcLate->setChecked(true);
    f.cbnsrcActType->SetCheckedItemsbyids(QString::number(typeNor));
    Type(f.edSrcActNum, "Б-3");
    f.cbSIssDate->click();
    f.dtpSIssfrom->UserSetDate(tbx::EncodeDate(2026, 3, 1));
    f.dtpSIssTo->UserSetDate(tbx::EncodeDate(2026, 3, 2));
    f.srcRaj->setidx(3);
    f.srccbnObjectKind->setidx(2);
    Type(f.edSrcActName, "три");
    struct Run {
        QStringList statements;
        QList<int> hits;
    };
    // The separator is global to the process, so the old one is remembered and put back before the
    // checks; the ASSERT below can leave the test early and would otherwise pass a comma on to
    // later tests.
    const QChar keep = tbx::DecimalSeparator();
    // The order inside keeps the log clean: hits are cleared before the log is emptied, and the
    // statements are copied before SearchHits reads the table, so the helpers' own queries don't
    // enter the comparison.
    auto search = [&](QChar separator) {
        tbx::SetDecimalSeparator(separator);
        tbxtest::ClearSearchHits(db);
        db.Statements.clear();
        Search(f);
        Run r{db.Statements, {}};
        for (int id : tbxtest::SearchHits(db))
            r.hits << id;
        return r;
    };
    const Run point = search(QChar('.'));
    const Run comma = search(QChar(','));
    tbx::SetDecimalSeparator(keep);
    EXPECT_EQ(point.hits, QList<int>({late}));
    EXPECT_EQ(comma.hits, QList<int>({late}));
    // Two empty logs would compare equal, so this makes sure something was recorded.
    ASSERT_FALSE(comma.statements.isEmpty());
    EXPECT_EQ(comma.statements, point.statements);
}

TEST_F(ActSearch, AddressCriterionAlone)
{
    const int a = StoreAct("В-1", "2026-03-01 10:00", "Едно");
    StoreAct("В-2", "2026-03-01 10:00", "Две");
    const int adr = Scalar("insert into addresses(adr_mun, adr_rajon, adr_number) values (217, 12, '5') returning adr_id").toInt();
    Exec(QString("update actdoc set actd_addressid = %1 where actd_id = %2").arg(adr).arg(a));
    TfrmAct& f = SearchForm();
    ASSERT_NE(f.SrcAddress(), nullptr);
    EXPECT_TRUE(f.srcgrpAddress->isAncestorOf(f.SrcAddress()->pnlAddress));
    // The address row has district 12 and only the first act points to it; the second has no
    // address and must not be found.
    f.SrcAddress()->SetRajon(12);
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a}));
    // With the address as the only criterion the starting title is extended, whereas the act's own
    // criteria replace it.
    EXPECT_EQ(title, "Документи АУАН :  ограничение по адрес на проверката");
    // a second group on a filled table deletes what it does not match
    Exec(QString("insert into %1 values (%2)").arg(Db()._USHName).arg(a + 1));
    // The hits are deliberately not cleared between the two searches: the id added by hand has to
    // be deleted and the matching act has to stay.
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a}));
}

TEST_F(ActSearch, FollowUpAndArticleCriteria)
{
    const int a = StoreAct("Г-1", "2026-03-01 10:00", "Едно");
    const int b = StoreAct("Г-2", "2026-03-01 10:00", "Две");
    Exec(QString("update actdoc set actd_explainnumber = 'О-55' where actd_id = %1").arg(a));
    // QString::arg replaces every occurrence of the lowest marker, so ordRed fills both %2 places
    // and b goes to %3.
    Exec(QString("insert into docarticles(da_docid, da_naredba, da_chlen) values (%1, %2, '7'), (%3, %2, '8')").arg(a).arg(ordRed).arg(b));
    TfrmAct& f = SearchForm();
    f.SrcAddDocs()->cxvgeExplNum->SetValue("О-55");
    Search(f);
    EXPECT_EQ(Hits(), QList<int>({a}));
    EXPECT_TRUE(title.endsWith("ограничение по допълнителни документи"));
    // the ordinance tree: shown on demand, with the act's provisions
    EXPECT_EQ(f.SrcArticles(), nullptr);
    // The provisions sub-form is created by this click and not by preparesearchpan, so
    // SrcArticles() is null until then and callers must allow for that.
    f.sbNaredbaTree->click();
    ASSERT_NE(f.SrcArticles(), nullptr);
    EXPECT_TRUE(f.srcpnlArticles->isVisibleTo(f.bgbActSearch));
    EXPECT_EQ(f.SrcArticles()->PlugId(), 21);
}

TEST_F(ActSearch, ExtraColumnsAndTheirJoins)
{
    TfrmAct& f = SearchForm();
    EXPECT_EQ(f.clbFields->Count(), 4);
    f.clbFields->SetChecked(3, true);   // "Вид обект"
    Search(f);
    // Format of the column list: a leading space, then entries of the form expression=heading
    // joined by semicolons, with an alias where the expression has one.
    EXPECT_EQ(fields, " objk_text as object=Вид обект");
    // Only the join that the chosen column needs is added after the base join; actKind brings its
    // own in the same way below.
    EXPECT_EQ(from.simplified(), "LEFT JOIN actdoc ad on ad.actd_id=d.Doc_Id LEFT JOIN objectkind_nom on objk_id = actd_objkind");
    f.sbSelectAll->click();
    Search(f);
    EXPECT_EQ(fields, " ActKind.FCVal_Text as actKind=Вид АУАН;actd_creator=Актосъставител;actd_corname=Нарушител;objk_text as object=Вид обект");
    EXPECT_TRUE(from.contains("LEFT JOIN fclfvalues ActKind ON ActKind.fcval_id = actd_type"));
    // Everything is checked at this point, so reversing leaves nothing checked and the column list
    // comes back empty.
    f.sbReverseSelect->click();
    Search(f);
    EXPECT_EQ(fields, "");
    f.clbFields->SetChecked(0, true);
    f.sbDeselectAll->click();
    EXPECT_FALSE(f.clbFields->Checked(0));
    // the extra columns and joins are good SQL over the registry
    f.sbSelectAll->click();
    Search(f);
    const int a = StoreAct("Д-1", "2026-03-01 10:00", "Едно");
    // Turns the column list into a select list: mid(1) drops the leading space, the pattern
    // replaces each "=heading;" with a comma, and chopped(1) removes the last one.
    // "actd_creator=Актосъставител;actd_corname=Нарушител" becomes "actd_creator,actd_corname".
    const QString sql = "select d.doc_id, " + fields.mid(1).replace(QRegularExpression("=[^;]*(;|$)"), ",").chopped(1)
                        + " from documents d " + from + QString(" where d.doc_id = %1").arg(a);
    // One record shows both that the statement runs and that the joins neither lose nor multiply
    // the act's row.
    EXPECT_EQ(Db().GetDS("x", sql)->RecordCount(), 1) << sql.toStdString();
}

// Fills the whole panel and clears it once, then checks two groups: the inputs that are emptied
// and those that keep their values.
TEST_F(ActSearch, ClearConditions)
{
    TfrmAct& f = SearchForm();
    f.cbnsrcActType->SetCheckedItemsbyids(QString::number(typeNor));
    Type(f.edSrcActNum, "12");
    f.cbSIssDate->click();
    f.cbnSRCMadeBy->setEditText("Иван Петров");
    Type(f.edSrcActName, "Петров");
    f.cbSrcState->setCurrentIndex(2);
    f.cbsrcLate->setChecked(true);
    f.srccbnNaredba->SetCheckedItemsbyids(QString::number(ordRed));
    f.srcRaj->setidx(2);
    f.srccbnObjectKind->setidx(1);
    f.srccbWrong->setChecked(true);
    f.cbSrcPDReq->setChecked(true);
    f.cbSrcServed->setChecked(true);
    f.clbFields->SetChecked(1, true);
    f.SrcAddress()->SetRajon(12);
    f.SrcAddDocs()->cxvgeExplNum->SetValue("О-1");
    f.ClearConditions();
    EXPECT_EQ(f.cbnsrcActType->GetCheckedIds(), "");
    EXPECT_EQ(f.edSrcActNum->text(), "");
    EXPECT_FALSE(f.cbSIssDate->isChecked());
    EXPECT_EQ(f.cbnSRCMadeBy->currentText(), "");
    EXPECT_EQ(f.edSrcActName->text(), "");
    EXPECT_EQ(f.cbSrcState->currentText(), "Всички");
    EXPECT_FALSE(f.cbsrcLate->isChecked());
    EXPECT_EQ(f.srccbnNaredba->GetCheckedIds(), "");
    EXPECT_EQ(f.SrcAddress()->Rajon(), 0);
    EXPECT_TRUE(f.SrcAddDocs()->cxvgeExplNum->IsNull());
    // kept
    EXPECT_EQ(f.srcRaj->Get_ID(), 2);
    // Because these survive, a search straight after ClearConditions is still limited by district,
    // object kind and the three check boxes if they were set.
    EXPECT_EQ(f.srccbnObjectKind->Get_ID(), 1);
    EXPECT_TRUE(f.srccbWrong->isChecked());
    EXPECT_TRUE(f.cbSrcPDReq->isChecked());
    EXPECT_TRUE(f.cbSrcServed->isChecked());
    EXPECT_TRUE(f.clbFields->Checked(1));
}

TEST_F(ActSearch, PrepareTakesTheTypesAndTheStoredAuthors)
{
    // Must come before SearchForm, since the author list is filled from the acts already stored
    // when the panel is prepared.
    StoreAct("Е-1", "2026-03-01 10:00", "Едно");
    TfrmAct& f = SearchForm();
    EXPECT_EQ(f.cbnsrcActType->Count(), 2);
    EXPECT_EQ(f.cbnSRCMadeBy->Count(), 1);
    EXPECT_EQ(f.cbnSRCMadeBy->IdItems()[0].Text, "Иван Петров");
    // The period defaults to 1 January of the current year through today, but it stays hidden
    // until its check box is clicked.
    EXPECT_EQ(f.dtpSIssfrom->QDateValue(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(f.dtpSIssTo->QDateValue(), QDate::currentDate());
    EXPECT_FALSE(f.dtpSIssfrom->isVisibleTo(f.bgbActSearch));
    EXPECT_EQ(f.nbSActNum->State(), 0);
    // a second preparation keeps the sub-forms and what was entered in them
    TfrmAddress* address = f.SrcAddress();
    zeda::TfrmAddDocHolder* papers = f.SrcAddDocs();
    ASSERT_NE(address, nullptr);
    ASSERT_NE(papers, nullptr);
    address->SetRajon(12);
    papers->cxvgeExplNum->SetValue("О-9");
    // Comparing the pointers as well as the values shows that the sub-forms are reused; recreating
    // them would leave address and papers dangling and lose the input.
    f.preparesearchpan();
    EXPECT_EQ(f.SrcAddress(), address);
    EXPECT_EQ(f.SrcAddDocs(), papers);
    EXPECT_EQ(f.SrcAddress()->Rajon(), 12);
    EXPECT_EQ(f.SrcAddDocs()->cxvgeExplNum->Value().toString(), "О-9");
    EXPECT_TRUE(f.srcgrpAddress->isAncestorOf(f.SrcAddress()->pnlAddress));
}
