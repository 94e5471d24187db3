// The decrees' part of the host's document search, driven through the decree
// plug and the host's search as a clerk uses them: each criterion with its
// hits and its summary, the extra columns and their joins, the hit-table
// protocol together with the act's search, the clearing of the box, the
// registration bound read at each search, and numbers that never take the
// process's decimal separator into a statement.
#include "zeda/tests/test_pundec_search_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include "host/plugrt/HintStr.h"
#include <QMouseEvent>
#include <QRegularExpression>
#include <functional>

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

// Three decrees whose values differ just enough for a criterion to separate them, and one act that
// must stay out. The tests name the decrees by their index in d, because the ids are known only
// after storing. Several dates lie on the edge of a day and the payments cover nothing, a part and
// the whole of the fine.
class PDSearch : public PunDecFixture {
protected:
    void SetUp() override
    {
        // The base sets up the database, the host and the dialogs that the storing below relies
        // on, so it runs first.
        PunDecFixture::SetUp();
        // Петров is the second word of two names, so a search that begins with it finds nobody and
        // one that contains it finds corA and corC.
        corA = NewCor("Петър Петров", "8001011234");
        corB = NewCor("Иван Иванов", "7505051234");
        corC = NewCor("Георги Петров", "6601011111");
        // Here the decree's person and the act's offender are the same. Nothing is paid of the
        // 100, which makes this the unpaid decree.
        d[0] = StoreDecree({.Number = "НП-100", .RegDate = "2026-03-02 10:00", .Type = typeOrder, .Author = userId, .Order = "З-15/2026",
                            .Person = corA, .ActNumber = "АУ-700", .ActDate = "2026-02-20 09:00", .ActWriter = "Стоян Стоянов",
                            .ActOrg = orgCity, .ActPerson = corA, .About = "НП - Допуснати нарушения : шум след 23 ч.",
                            .Violation = "чл. 5 ал. 1", .Reason = "чл. 53 ЗАНН", .ViolDescr = "силна музика", .Price = 100, .Paid = 0});
        // Person and offender differ, so a search that mixed up the two columns would give wrong
        // hits. Registered at 23:50, the decree tests that the last day of a period counts to its
        // end. With 100 of 300 paid it is the partly paid one.
        d[1] = StoreDecree({.Number = "НП-101", .RegDate = "2026-03-10 23:50", .Type = typeTrade, .Author = authorId, .Order = "З-20",
                            .Person = corB, .ActNumber = "АУ-701", .ActDate = "2026-03-01 00:00", .ActWriter = "Мария Георгиева",
                            .ActOrg = orgArea, .ActPerson = corC, .About = "търговия без разрешение", .Violation = "чл. 12",
                            .Reason = "чл. 53 ал. 2", .ViolDescr = "продажба на открито", .Price = 300, .Paid = 100});
        // Registered at midnight, ten minutes after the previous decree and just outside a period
        // ending on 10 March. The number НП-2001 contains 00 but does not begin with НП-10, and
        // З-155 contains З-15 without being equal to it. The fine of 50 is fully paid.
        d[2] = StoreDecree({.Number = "НП-2001", .RegDate = "2026-03-11 00:00", .Type = typeOrder, .Author = 0, .Order = "З-155",
                            .Person = corC, .ActNumber = "АУ-800", .ActDate = "2026-03-05 23:59", .ActWriter = "Стоян Петков",
                            .ActOrg = 0, .ActPerson = corC, .About = "замърсяване", .Violation = "чл. 7", .Reason = "чл. 53",
                            .ViolDescr = "изхвърляне на отпадъци", .Price = 50, .Paid = 50});
        // Entered in order of time for each decree, the latest entry being the current state:
        // served for the first, issued for the second, paid for the third. The third was also
        // served once, which separates the search by past state from the one by current state.
        EnterState(d[0], stIssued, "2026-03-02 10:00");
        EnterState(d[0], stServed, "2026-03-05 12:00");
        EnterState(d[1], stIssued, "2026-03-10 23:50");
        EnterState(d[2], stIssued, "2026-03-11 08:00");
        EnterState(d[2], stServed, "2026-03-12 08:00");
        EnterState(d[2], stPaid, "2026-03-15 08:00");
        // a document of another kind, which a decree search never finds
        other = Scalar("insert into documents(doc_idtxt, doc_plugid, doc_dtzav, doc_price) values ('АУ-1', 21, '2026-03-03', 100) returning doc_id")
                    .toInt();
    }
    // Turns indexes into ids and sorts them, because the lists of hits are compared element by
    // element.
    QList<int> Decrees(std::initializer_list<int> idx)
    {
        QList<int> out;
        for (int i : idx)
            out << d[i];
        std::sort(out.begin(), out.end());
        return out;
    }
    int corA = 0, corB = 0, corC = 0, other = 0;
    int d[3] = {};
};

// The event is sent straight to the widget and handled before the function returns, so the caller
// can check the result at once without running the event loop.
void DoubleClick(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A row carries its own way of filling the box, so criteria that need several clicks fit the same
// table as a single typed text.
struct CriterionCase {
    const char* name;
    std::function<void(TfrmPunDec&, const PDSearch&)> set;
    std::vector<int> hits;   // indexes of the decrees
    const char* summary;     // the readable criteria as the host shows them
};

} // namespace

// Each criterion alone, as a clerk fills it: the hits of the host's search and
// the summary the host shows.
TEST_F(PDSearch, EachCriterionFindsItsDecreesAndSaysSo)
{
    using F = TfrmPunDec;
    auto date = [](int y, int m, int dd) { return tbx::EncodeDate(y, m, dd); };
    // Two rows show the outer blanks: they are trimmed from the number, but kept in the notes,
    // whose summary repeats them. Both fine bounds include their own value, so 100 finds the first
    // decree from either side. A bound that is no number counts as 0: from 0 finds all three
    // decrees, up to 0 finds none. A box that is ticked without a chosen state narrows nothing.
    const std::vector<CriterionCase> cases = {
        {"nothing filled", [](F&, const PDSearch&) {}, {0, 1, 2}, ""},
        {"type", [this](F& f, const PDSearch&) { Tick(f.cbnSPDType, typeTrade); }, {1}, "Видове НП : Търговия"},
        {"type text without a tick", [](F& f, const PDSearch&) { f.cbnSPDType->setEditText("Търговия"); }, {0, 1, 2}, ""},
        {"number begins", [](F& f, const PDSearch&) { Type(f.edSPDNum, " НП-10 "); }, {0, 1}, "Номер на НП ЗапочващНП-10"},
        {"number equals", [](F& f, const PDSearch&) { Type(f.edSPDNum, "нп-100"); SetMatch(f.nbSPDNum, 2); }, {0}, "Номер на НП Равеннп-100"},
        {"number contains", [](F& f, const PDSearch&) { Type(f.edSPDNum, "00"); SetMatch(f.nbSPDNum, 1); }, {0, 2}, "Номер на НП Съдържащ00"},
        {"issue period to the last evening",
         [&](F& f, const PDSearch&) {
             // The end date counts as a whole day: 23:50 on 10 March is inside the period, 00:00
             // on 11 March is outside.
             f.cbSIssDate->click();
             f.dtpSIssfrom->UserSetDate(date(2026, 3, 1));
             f.dtpSIssTo->UserSetDate(date(2026, 3, 10));
         },
         {0, 1},
         "НП издадено м/у 01.03.2026 и 10.03.2026"},
        {"issued by", [this](F& f, const PDSearch&) { Tick(f.cbnSIssued, authorId); }, {1}, "НП издадени от Мария Георгиева"},
        {"order contains", [](F& f, const PDSearch&) { Type(f.edSOrder, "З-15 "); SetMatch(f.nbSOrder, 1); }, {0, 2}, "НП заповед Съдържащ З-15"},
        {"order begins", [](F& f, const PDSearch&) { Type(f.edSOrder, "З-2"); }, {1}, "НП заповед Започващ З-2"},
        {"person by name", [](F& f, const PDSearch&) { Type(f.edSPDPers, "петър"); }, {0}, "НП срещу (име) Започващ петър"},
        {"person by name contains", [](F& f, const PDSearch&) { Type(f.edSPDPers, "петров"); SetMatch(f.nbSPDPer, 1); }, {0, 2},
         "НП срещу (име) Съдържащ петров"},
        {"person by number", [](F& f, const PDSearch&) { f.rbPDNmEGN->click(); Type(f.edSPDPers, "7505"); }, {1}, "НП срещу (ЕГН) 7505"},
        {"act number", [](F& f, const PDSearch&) { Type(f.edSActNum, "АУ-70"); }, {0, 1}, "AKT - номер Започващ АУ-70"},
        {"act period",
         [&](F& f, const PDSearch&) {
             // Both edges are inside: one act was drawn up at 00:00 on 1 March, another at 23:59
             // on 5 March. The act of 20 February falls out.
             f.cbADates->click();
             f.dtpADTStart->UserSetDate(date(2026, 3, 1));
             f.dtpADtStop->UserSetDate(date(2026, 3, 5));
         },
         {1, 2},
         "AKT съставен м/у 01.03.2026 и 05.03.2026"},
        {"act writer", [](F& f, const PDSearch&) { Type(f.edSAWriter, "Стоян"); }, {0, 2}, "AKT - съставен от Стоян"},
        {"act writer's organisation", [this](F& f, const PDSearch&) { Tick(f.cbnSAWWP, orgArea); }, {1},
         "AKT - организация съставила акт : Район Младост"},
        {"act offender by name", [](F& f, const PDSearch&) { Type(f.edSActPer, "георги"); }, {1, 2}, "AKT срещу (име) Започващ георги"},
        {"act offender by number, the person's match mode",
         [](F& f, const PDSearch&) {
             // The match button of the decree's person governs this field as well, and its state 2
             // asks for equality. That is why the whole number is typed and the summary says
             // Равен.
             f.rbActNmEGN->click();
             SetMatch(f.nbSPDPer, 2);
             Type(f.edSActPer, "8001011234");
         },
         {0},
         "AKT срещу (ЕГН) Равен 8001011234"},
        {"notes", [](F& f, const PDSearch&) { Type(f.edSActRes, " шум "); }, {0}, "НП - описание на нарушението ~  шум"},
        {"current state", [this](F& f, const PDSearch&) { f.cbCurrState->click(); Tick(f.cbnCurrState, stServed); }, {0},
         "НП - състояние : Връчено"},
        {"current state ticked, none chosen", [](F& f, const PDSearch&) { f.cbCurrState->click(); }, {0, 1, 2}, ""},
        {"past state, any time", [this](F& f, const PDSearch&) { f.cbPastState->click(); Tick(f.cbnPastState, stServed); }, {0, 2},
         "НП - състояние e било : Връчено"},
        {"past states, any of them",
         [this](F& f, const PDSearch&) {
             // The chosen states are alternatives: the first decree was served but not paid and is
             // still found. The third had both states and must appear once.
             f.cbPastState->click();
             Tick(f.cbnPastState, stServed);
             Tick(f.cbnPastState, stPaid);
         },
         {0, 2},
         "НП - състояние e било : Връчено, Платено"},
        {"past state within dates",
         [&](F& f, const PDSearch&) {
             // The dates apply to the moment the state was entered: 5 March for the first decree
             // is inside, 12 March for the third is outside, although both were served.
             f.cbPastState->click();
             Tick(f.cbnPastState, stServed);
             f.cbSPDates->click();
             f.dtpPSStart->UserSetDate(date(2026, 3, 1));
             f.dtpPSStop->UserSetDate(date(2026, 3, 6));
         },
         {0},
         "НП - състояние e било Връчено между 01.03.2026 и 06.03.2026"},
        {"past state ticked, none chosen", [](F& f, const PDSearch&) { f.cbPastState->click(); }, {0, 1, 2}, ""},
        {"violated provisions", [](F& f, const PDSearch&) { Type(f.edViolation, "чл. 5"); }, {0}, "Акт - нарушени закони/разпоредби ~чл. 5"},
        {"basis", [](F& f, const PDSearch&) { Type(f.edReason, "ал. 2"); }, {1}, "Основание за съставяне на НП ~ал. 2"},
        {"fine from", [](F& f, const PDSearch&) { Type(f.edPriceFrom, "100"); }, {0, 1}, "Глоба наказателно > 100"},
        {"fine up to", [](F& f, const PDSearch&) { Type(f.edPriceTo, "100"); }, {0, 2}, "Глоба наказателно <= 100"},
        {"fine up to with a fraction", [](F& f, const PDSearch&) { Type(f.edPriceTo, "50.5"); }, {2}, "Глоба наказателно <= 50.5"},
        {"fine from, no number", [](F& f, const PDSearch&) { Type(f.edPriceFrom, "abc"); }, {0, 1, 2}, "Глоба наказателно > 0"},
        {"fine up to, no number", [](F& f, const PDSearch&) { Type(f.edPriceTo, "abc"); }, {}, "Глоба наказателно <= 0"},
        {"violation", [](F& f, const PDSearch&) { Type(f.edAbout, "музика"); }, {0}, "Нарушение ~ музика"},
        {"all payments", [](F& f, const PDSearch&) { f.cbPayment->setCurrentIndex(0); }, {0, 1, 2}, ""},
        {"unpaid", [](F& f, const PDSearch&) { f.cbPayment->setCurrentIndex(1); }, {0}, "НП - Неплатени"},
        {"partly paid", [](F& f, const PDSearch&) { f.cbPayment->setCurrentIndex(2); }, {1}, "НП - Частично платени"},
        {"fully paid", [](F& f, const PDSearch&) { f.cbPayment->setCurrentIndex(3); }, {2}, "НП - Напълно платени"},
        {"two criteria",
         [this](F& f, const PDSearch&) {
             // The criteria are joined by "and": the type alone would give the first and third
             // decrees, and the writer leaves the third. The host's summary puts "; " between the
             // parts.
             Tick(f.cbnSPDType, typeOrder);
             Type(f.edSAWriter, "Петков");
         },
         {2},
         "Видове НП : Нарушение на обществения ред; AKT - съставен от Петков"},
    };
    for (const CriterionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, so that the criteria of one row do not add to those of the
        // next.
        tbx::tPlugBase* plug = SearchPlug();
        ASSERT_NE(plug, nullptr);
        c.set(FormOf(plug), *this);
        const tbxhost::TSearchResult r = Search({plug});
        QList<int> expected;
        for (int i : c.hits)
            expected << d[i];
        // The hits are compared in order of id, which need not be the order of the indexes in the
        // table.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Ids(r), expected);
        EXPECT_EQ(r.Title, QString::fromUtf8(c.summary));
        // Holds for the row with nothing filled as well: even then the decree search writes its
        // hits, which is what keeps the act out of the result.
        EXPECT_TRUE(Db()._USHUsed);
    }
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
}

// The form's own answer: true, the summary without its first ";" and cut to
// 300 characters, a person by number without the match text.
TEST_F(PDSearch, TheAnswerAndTheSummaryAsTheFormGivesThem)
{
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    // Filled beforehand to prove that GetAddCond replaces the three texts instead of adding to
    // them.
    QString fields = "x", from = "y", ttl = "z";
    EXPECT_TRUE(f.GetAddCond(fields, from, ttl));
    EXPECT_EQ(ttl, "");
    EXPECT_EQ(fields, "");
    // With no criteria and no columns the decree's own table is still joined, but no table of
    // persons or states.
    EXPECT_EQ(from, " left join PunitiveDecree on Pdec_Id=d.Doc_Id ");

    f.rbPDNmEGN->click();
    Type(f.edSPDPers, "7505");
    EXPECT_TRUE(f.GetAddCond(fields, from, ttl));
    EXPECT_EQ(ttl, " НП срещу (ЕГН) 7505 ");
    // The number is kept with the correspondent and not with the decree, so this criterion brings
    // in its own join.
    EXPECT_TRUE(from.contains("left join Coresp PDPCor on PDec_PersonId = PDPCor.Cor_id"));

    // The 400 letters make the summary far longer than 300 characters. The person typed before is
    // still a criterion and comes first, so the cut falls within the basis.
    Type(f.edReason, QString(400, QChar(u'ж')));
    EXPECT_TRUE(f.GetAddCond(fields, from, ttl));
    EXPECT_EQ(ttl.size(), 300);
    EXPECT_TRUE(ttl.startsWith(" НП срещу (ЕГН) 7505 ; Основание за съставяне на НП ~жжж"));
}

// The extra result columns come back with the joins they need; a criterion
// on the state history narrows the hits without multiplying the rows.
TEST_F(PDSearch, ExtraColumnsAndTheirJoins)
{
    // The test calls GetAddCond directly for the column and join texts, and goes through the host
    // for the rows they produce.
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    ASSERT_EQ(f.clbFields->Count(), 21);
    EXPECT_EQ(f.clbFields->ItemText(0), "НП - Вид Нак. Постановление");
    EXPECT_EQ(f.clbFields->ItemText(20), "НП - Дата на получаване на покана");
    for (int i = 0; i < f.clbFields->Count(); ++i)
        EXPECT_FALSE(f.clbFields->Checked(i)) << i;
    // One column that needs a join and one that lies in the decree's own row.
    f.clbFields->SetChecked(0, true);
    f.clbFields->SetChecked(19, true);
    QString fields, from, ttl;
    f.GetAddCond(fields, from, ttl);
    // A column is given as expression=caption, and the columns are separated by semicolons. The
    // type has an alias because its text comes from a table of values; the paid sum needs none,
    // since its column name already serves.
    EXPECT_EQ(fields, " NMPdecType.FCVal_Text as PDType=НП - Вид Нак. Постановление;pdec_paysum=НП - Платена сума");
    // Spaces are collapsed before comparing, so the layout of the statement does not matter. Only
    // the first of the two columns adds a join.
    EXPECT_EQ(from.simplified(),
              "left join PunitiveDecree on Pdec_Id=d.Doc_Id Left Join FCLFValues NMPDecType on PDec_Type=NMPDecType.FCVal_Id");

    tbxhost::TSearchResult r = Search({plug});
    ASSERT_EQ(Ids(r), Decrees({0, 1, 2}));
    // The extra columns follow the host's own, in the order of the list.
    EXPECT_EQ(r.Captions.mid(r.Captions.size() - 2), QStringList({"НП - Вид Нак. Постановление", "НП - Платена сума"}));
    // Looks the decree up by id, because this check does not rely on the order of the rows.
    for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
        if (r.Rows->FieldByName("doc_id").AsInteger() == d[1]) {
            EXPECT_EQ(r.Rows->FieldByName("PDType").AsString(), "Търговия");
            EXPECT_DOUBLE_EQ(r.Rows->FieldByName("pdec_paysum").AsFloat(), 100.0);
        }

    // every column, with criteria on the persons and on both kinds of state
    f.sbSelectAll->click();
    // With all columns ticked the joins for the columns and for the criteria meet in one
    // statement, where a table joined twice under one name would be an error.
    Type(f.edSPDPers, "петров");
    // The button serves both person fields here. In the default mode a name would have to begin
    // with петров and none does.
    SetMatch(f.nbSPDPer, 1);
    Type(f.edSActPer, "петров");
    f.cbCurrState->click();
    Tick(f.cbnCurrState, stServed);
    Tick(f.cbnCurrState, stPaid);
    f.cbPastState->click();
    // Two past states are ticked on purpose: the third decree had both, so a plain join to the
    // history would return it twice.
    Tick(f.cbnPastState, stIssued);
    Tick(f.cbnPastState, stServed);
    f.GetAddCond(fields, from, ttl);
    // The history criterion stays out of the joins handed to the host, while the current state,
    // which holds one row for a decree, is joined.
    EXPECT_FALSE(from.contains("PDST")) << from.toStdString();
    EXPECT_TRUE(from.contains("PDCS"));
    r = Search({plug});
    EXPECT_EQ(Ids(r), Decrees({0, 2}));
    // Counts the rows themselves, so a doubled decree would show here.
    EXPECT_EQ(r.Rows->RecordCount(), 2);
    EXPECT_EQ(r.Captions.size(), tbxhost::BaseColumnCount() + 21);
    for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
        if (r.Rows->FieldByName("doc_id").AsInteger() == d[2])
            EXPECT_EQ(r.Rows->FieldByName("PNDSTTEXT").AsString(), "Платено");

    // Reversing a full selection leaves nothing ticked, and so no fields are handed over.
    f.sbReverseSelect->click();
    f.GetAddCond(fields, from, ttl);
    EXPECT_EQ(fields, "");
    f.clbFields->SetChecked(3, true);
    f.sbDeselectAll->click();
    EXPECT_FALSE(f.clbFields->Checked(3));
}

namespace {

// A plug whose criteria matched every document: it fills the hit table first.
class TEveryDocument : public tbx::tPlugBase {
public:
    // The plug keeps a reference, so the database object must outlive it.
    explicit TEveryDocument(tbx::TDBBaseMan& db) : db_(db) {}
    // Leaves the three texts as they came and returns false, although it has written hits. The
    // effect on the search comes through the shared hit table.
    bool GetAddCond(QString&, QString&, QString&) override
    {
        tbx::TParams p;
        // The hits go through the same helper the protocol is built on, so the plug that follows
        // finds the table marked as filled and narrows it.
        tbx::NarrowSearchHits(db_, "select doc_id from documents", p);
        return false;
    }
    QString GetVer() override { return QString(); }

private:
    tbx::TDBBaseMan& db_;
};

} // namespace

// The first plug with criteria fills the hit table, the later ones keep only
// what they match: the decree's box on either side of the act's.
TEST_F(PDSearch, HitTableFilledByTheFirstNarrowedByTheNext)
{
    // another plug filled the table: the decrees keep their own matching hits
    TEveryDocument all(Db());
    tbx::tPlugBase* plug = SearchPlug();
    Tick(FormOf(plug).cbnSPDType, typeOrder);
    // The table starts with every document, the act among them. The decree's part leaves the two
    // of typeOrder and removes the act.
    EXPECT_EQ(Ids(Search({&all, plug})), Decrees({0, 2}));

    // the act's box without criteria leaves the table alone: the decrees fill it
    tbx::tPlugBase* act = CreatePlugin("ZEDAActDoc", "");
    ASSERT_NE(act, nullptr);
    // The host prepares a search box before showing it, so the act's box is prepared here before
    // it is searched.
    act->SetSPanBeforeShow();
    // Both orders must agree, since a plug without criteria neither fills the table nor empties
    // it.
    EXPECT_EQ(Ids(Search({act, plug})), Decrees({0, 2}));
    EXPECT_EQ(Ids(Search({plug, act})), Decrees({0, 2}));

    // with the act's number typed the act fills (or narrows) the table with
    // acts, and a decree is no act: nothing is left whichever comes first
    Exec(QString("update documents set doc_numsrc = '%1' where doc_id = %2").arg(tbx::ANum4Search("АУ-1")).arg(other));
    // The act so far exists only as a host document; without its row in actdoc the act's own
    // search could not find it.
    Exec(QString("insert into actdoc(actd_id, actd_type, actd_datetime, actd_creator, actd_corname) values (%1, %2, '2026-03-03', "
                 "'Иван Петров', 'Петров')")
             .arg(other)
             .arg(typeNor));
    // The act's box belongs to another plug, so its field is reached by object name.
    Type(act->SearchPan->findChild<QLineEdit*>("edSrcActNum"), "АУ-1");
    // The decree's type is still ticked, so both plugs take part. The act's hits and the decree's
    // hits have no document in common.
    EXPECT_TRUE(Search({act, plug}).Rows->IsEmpty());
    EXPECT_TRUE(Search({plug, act}).Rows->IsEmpty());
    // the act alone finds its act
    FormOf(plug).clearconditions();
    // Shows that the act's criterion does match, so the two empty results above come from the
    // narrowing.
    EXPECT_EQ(Ids(Search({act})), QList<int>({other}));
}

// A statement that fails stops the host's search with the decree's message,
// and the hit table is not marked as filled.
TEST_F(PDSearch, AFailedSearchStopsTheHostsSearch)
{
    tbx::tPlugBase* plug = SearchPlug();
    QString fields, from, ttl;
    const QString keep = Db()._USHName;
    // A table name that does not exist makes the statement fail on the server, without touching
    // the form's criteria.
    Db()._USHName = "no_such_hits";
    // Reset first, because the check after the failure would otherwise read a value left from
    // earlier.
    Db()._USHUsed = false;
    try {
        FormOf(plug).GetAddCond(fields, from, ttl);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(tbx::ExceptionText(e).startsWith("Грешка при търсене в наказателни постановления \r\n")) << e.what();
    }
    // A flag left set after a failure would make the next plug narrow a table that was not filled.
    EXPECT_FALSE(Db()._USHUsed);
    // The other users of this connection need the real hit table, so its name is put back.
    Db()._USHName = keep;
}

// The registration bound is read at each search: a decree typed in later with
// an earlier registration date is found without opening the form again.
TEST_F(PDSearch, ADecreeTypedInLaterWithAnEarlierDateIsFound)
{
    tbx::tPlugBase* plug = SearchPlug();
    EXPECT_EQ(FormOf(plug).dtpSIssTo->QDateValue(), QDate::currentDate());
    // The first search takes place before the older decree exists; a bound remembered from it
    // would begin at 2 March 2026.
    EXPECT_EQ(Ids(Search({plug})), Decrees({0, 1, 2}));
    // Dated 30 June 2025, well before the other three, and stored while the box is already open.
    const int early = StoreDecree({.Number = "НП-1", .RegDate = "2025-06-30 09:00", .Type = typeOrder, .Price = 10});
    QList<int> all = Decrees({0, 1, 2});
    // The new id is appended and the list sorted again, to match the order of the hits.
    all << early;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(Ids(Search({plug})), all);
}

// A decree without a registration date is never a hit, with a period or
// without one, and the hits are those of the former bound (after the day
// before the first registration, read over the whole register), also when no
// decree has a date at all.
TEST_F(PDSearch, ADecreeWithoutRegistrationDateIsNeverFound)
{
    const int undated = StoreDecree({.Number = "НП-105", .RegDate = "2026-03-04 10:00", .Type = typeOrder, .Price = 10});
    Exec(QString("update documents set doc_dtzav = null where doc_id = %1").arg(undated));
    // the decrees the former bound let through, with a further condition
    auto formerHits = [this](const QString& more) {
        QList<int> out;
        auto ds = Db().GetDS("q", "select pdec_id from punitivedecree join documents on pdec_id = doc_id where doc_dtzav > "
                                  "coalesce((select date_trunc('day', min(doc_dtzav)) - interval '1 day' from punitivedecree "
                                  "left join documents on pdec_id = doc_id), date_trunc('year', current_date)) "
                                  + more + " order by 1");
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0).AsInteger();
        return out;
    };
    using F = TfrmPunDec;
    struct Case {
        const char* name;
        std::function<void(F&)> set;
        QString former;   // the same criterion as the former statement's condition
    };
    const std::vector<Case> cases = {
        {"nothing filled", [](F&) {}, ""},
        {"number begins", [](F& f) { Type(f.edSPDNum, "НП-10"); }, "and doc_numsrc like 'НП10%'"},
        {"type", [this](F& f) { Tick(f.cbnSPDType, typeOrder); }, QString("and pdec_type = %1").arg(typeOrder)},
        {"issue period around the undated one's day",
         [](F& f) {
             f.cbSIssDate->click();
             f.dtpSIssfrom->UserSetDate(tbx::EncodeDate(2026, 3, 1));
             f.dtpSIssTo->UserSetDate(tbx::EncodeDate(2026, 3, 10));
         },
         "and doc_dtzav between '2026-03-01' and '2026-03-10 23:59:59.999'"},
    };
    auto run = [&](const char* stage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stage) + ": " + c.name);
            tbx::tPlugBase* plug = SearchPlug();
            ASSERT_NE(plug, nullptr);
            c.set(FormOf(plug));
            const QList<int> hits = Ids(Search({plug}));
            EXPECT_FALSE(hits.contains(undated));
            EXPECT_EQ(hits, formerHits(c.former));
        }
    };
    run("dated decrees besides");
    EXPECT_EQ(formerHits(""), Decrees({0, 1, 2}));
    EXPECT_EQ(formerHits("and doc_numsrc like 'НП10%'"), Decrees({0, 1}));
    // no decree has a registration date: nothing is found
    Exec("update documents set doc_dtzav = null where doc_plugid = 3");
    run("no decree dated");
    EXPECT_TRUE(formerHits("").isEmpty());
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
}

// Ticking the period takes the earliest registration as the first day it
// offers, as it stands then.
TEST_F(PDSearch, ThePeriodStartsAtTheFirstRegistrationAsItStandsWhenTicked)
{
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    EXPECT_EQ(f.dtpSIssfrom->property("earliestDay").toDate(), QDate(2026, 3, 1));
    StoreDecree({.Number = "НП-1", .RegDate = "2025-06-30 09:00", .Type = typeOrder, .Price = 10});
    f.cbSIssDate->click();
    EXPECT_EQ(f.dtpSIssfrom->property("earliestDay").toDate(), QDate(2025, 6, 29));
    // unticked, nothing is read
    Exec("update documents set doc_dtzav = '2024-01-02' where doc_idtxt = 'НП-1'");
    f.cbSIssDate->click();
    EXPECT_EQ(f.dtpSIssfrom->property("earliestDay").toDate(), QDate(2025, 6, 29));
    f.cbSIssDate->click();
    EXPECT_EQ(f.dtpSIssfrom->property("earliestDay").toDate(), QDate(2024, 1, 1));
}

// Fills both groups of criteria before clearing: those that the clearing empties and those that it
// leaves alone. Without values in both, the test could not tell a kept criterion from one that was
// empty from the start.
TEST_F(PDSearch, ClearingKeepsWhatTheBoxKeeps)
{
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    Tick(f.cbnSPDType, typeOrder);
    Tick(f.cbnSIssued, authorId);
    Tick(f.cbnSAWWP, orgCity);
    for (QLineEdit* e : {f.edSPDNum, f.edSOrder, f.edSActNum, f.edSActPer, f.edSActRes, f.edSAWriter, f.edViolation, f.edReason})
        Type(e, "текст");
    f.cbSIssDate->click();
    f.cbADates->click();
    f.cbPayment->setCurrentIndex(2);
    Type(f.edSPDPers, "Петров");
    Type(f.edAbout, "музика");
    Type(f.edPriceFrom, "10");
    Type(f.edPriceTo, "20");
    f.cbCurrState->click();
    Tick(f.cbnCurrState, stServed);
    f.cbPastState->click();
    Tick(f.cbnPastState, stPaid);
    f.clbFields->SetChecked(4, true);

    // Called on the plug, as the host does, so the way from the plug to its form is tested too.
    plug->clearcond();
    for (tbx::TComboBoxNew* c : {f.cbnSPDType, f.cbnSIssued, f.cbnSAWWP})
        EXPECT_EQ(c->GetCheckedIds(), "") << c->objectName().toStdString();
    for (QLineEdit* e : {f.edSPDNum, f.edSOrder, f.edSActNum, f.edSActPer, f.edSActRes, f.edSAWriter, f.edViolation, f.edReason})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_FALSE(f.cbSIssDate->isChecked());
    // Clearing the tick has to reset what depends on it: the issue pickers are hidden again and
    // the act pickers disabled.
    EXPECT_FALSE(f.dtpSIssfrom->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_FALSE(f.cbADates->isChecked());
    EXPECT_FALSE(f.dtpADTStart->isEnabled());
    // Index -1 means no choice at all, which is not the same as index 0, the entry for all
    // payments.
    EXPECT_EQ(f.cbPayment->currentIndex(), -1);
    // kept
    EXPECT_EQ(f.edSPDPers->text(), "Петров");
    EXPECT_EQ(f.edAbout->text(), "музика");
    EXPECT_EQ(f.edPriceFrom->text(), "10");
    EXPECT_EQ(f.edPriceTo->text(), "20");
    EXPECT_TRUE(f.cbCurrState->isChecked());
    EXPECT_EQ(f.cbnCurrState->GetCheckedIds(), QString::number(stServed));
    EXPECT_TRUE(f.cbPastState->isChecked());
    EXPECT_EQ(f.cbnPastState->GetCheckedIds(), QString::number(stPaid));
    EXPECT_TRUE(f.clbFields->Checked(4));
    // and the kept criteria still search
    const tbxhost::TSearchResult r = Search({plug});
    EXPECT_TRUE(r.Title.contains("НП срещу (име) Започващ Петров"));
}

// The lists of the box, the ticks they keep when prepared again, the match
// buttons at start, the pickers' rules and the test fill.
TEST_F(PDSearch, TheBoxItsListsAndItsRules)
{
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    ASSERT_EQ(plug->SearchPan, f.bgbSearchPunDec);
    EXPECT_EQ(f.cbnSPDType->Count(), 2);
    EXPECT_EQ(f.cbnSAWWP->Count(), 2);
    EXPECT_EQ(f.cbnSIssued->Count(), 2);   // the employees who registered decrees
    EXPECT_GE(f.cbnCurrState->IndexOfId(stPaid), 0);
    EXPECT_GE(f.cbnCurrState->IndexOfId(1), 0);   // every state, of any use
    EXPECT_EQ(f.cbnPastState->Count(), f.cbnCurrState->Count());
    // State 0 is the match from the beginning of the text, so a search without touching the
    // buttons behaves that way.
    for (tbx::TNewB* b : {f.nbSPDNum, f.nbSOrder, f.nbSPDPer, f.nbSActNum}) {
        EXPECT_EQ(b->State(), 0);
        EXPECT_EQ(b->toolTip(), "Започващ");
    }
    EXPECT_TRUE(f.rbPDNmName->isChecked());
    EXPECT_TRUE(f.rbActNmName->isChecked());
    EXPECT_EQ(f.cbPayment->count(), 4);
    EXPECT_EQ(f.cbPayment->currentIndex(), -1);

    // Ticked before the lists are read again, to show that reading them does not lose the choice.
    Tick(f.cbnSPDType, typeTrade);
    const int added = NewFclf(3000000, "Строителство");
    // The second preparation must pick up the type just stored, so the count goes from 2 to 3,
    // while the old tick stays on its id.
    plug->SetSPanBeforeShow();
    EXPECT_EQ(f.cbnSPDType->Count(), 3);
    EXPECT_EQ(f.cbnSPDType->GetCheckedIds(), QString::number(typeTrade));
    EXPECT_GE(f.cbnSPDType->IndexOfId(added), 0);

    // issue pickers shown while ticked, act pickers enabled while ticked
    EXPECT_FALSE(f.dtpSIssfrom->isVisibleTo(f.bgbSearchPunDec));
    f.cbSIssDate->click();
    EXPECT_TRUE(f.dtpSIssfrom->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_TRUE(f.dtpSIssTo->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_FALSE(f.dtpADTStart->isEnabled());
    f.cbADates->click();
    EXPECT_TRUE(f.dtpADTStart->isEnabled() && f.dtpADtStop->isEnabled());
    // the past state: its list and date box while ticked, its pickers while the date box is
    EXPECT_FALSE(f.cbnPastState->isVisibleTo(f.bgbSearchPunDec));
    f.cbPastState->click();
    EXPECT_TRUE(f.cbnPastState->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_TRUE(f.cbSPDates->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_FALSE(f.dtpPSStart->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_EQ(f.cbSPDates->width(), 120);
    f.cbSPDates->click();
    EXPECT_TRUE(f.dtpPSStart->isVisibleTo(f.bgbSearchPunDec));
    // The date box widens from 120 to 146 together with its pickers, so its width depends on the
    // tick.
    EXPECT_EQ(f.cbSPDates->width(), 146);
    // The date box is not touched here, yet its pickers must disappear too: they depend on the
    // outer box as well as on their own.
    f.cbPastState->click();
    EXPECT_FALSE(f.cbnPastState->isVisibleTo(f.bgbSearchPunDec));
    EXPECT_FALSE(f.dtpPSStart->isVisibleTo(f.bgbSearchPunDec));

    // the test fill: only "@fSrc" fills, and only the controls of the box itself
    f.cbSIssDate->click();
    // One letter off the keyword; the double click must then leave the other fields empty.
    Type(f.edSPDNum, "@fSrX");
    DoubleClick(f.edSPDNum);
    EXPECT_EQ(f.edSOrder->text(), "");
    Type(f.edSPDNum, "@fSrc");
    DoubleClick(f.edSPDNum);
    // The fill writes the object name of an edit into it, so a wrongly connected field can be
    // recognised by its text.
    EXPECT_EQ(f.edSOrder->text(), "edSOrder");
    EXPECT_EQ(f.edReason->text(), "edReason");
    // The box was unticked just before the fill, so the tick can only come from it.
    EXPECT_TRUE(f.cbSIssDate->isChecked());
    EXPECT_TRUE(f.cbnSIssued->Checked(0));
    EXPECT_EQ(f.edSActNum->text(), "");      // in the act's group
    EXPECT_FALSE(f.cbCurrState->isChecked());   // in the state's group
}


// Fine bounds and dates go in as parameters: a ',' decimal separator of the
// process changes neither the statement nor the hits.
TEST_F(PDSearch, TheDecimalSeparatorNeverReachesTheStatement)
{
    // A connection of its own that records the statements sent through it. Database, host and form
    // are declared in this order so that they are destroyed in reverse, the form before the things
    // it uses.
    acttest::RecordingDb db(database_->ConnInfo());
    acttest::ActHost h(db, userId);
    TfrmPunDec f;
    f.init(&h);
    // The form is used here without a plug, so its search box has to be prepared by hand after
    // init.
    f.prepareSearchpan();
    f.cbSIssDate->click();
    f.dtpSIssfrom->UserSetDate(tbx::EncodeDate(2026, 3, 1));
    f.dtpSIssTo->UserSetDate(tbx::EncodeDate(2026, 3, 31));
    // Partly paid leaves the second decree alone, and its fine of 300 lies between the bounds used
    // below.
    f.cbPayment->setCurrentIndex(2);
    // The separator is shared by the whole process, so it is remembered and put back after the
    // three runs.
    const QChar keep = tbx::DecimalSeparator();
    struct Run {
        QStringList statements;
        QList<int> hits;
        QString ttl;
    };
    auto search = [&](QChar separator, const QString& low, const QString& high) {
        // Set before typing, so that the fields and the search both work under the same separator.
        tbx::SetDecimalSeparator(separator);
        Type(f.edPriceFrom, low);
        Type(f.edPriceTo, high);
        // Empties the hits of the run before and clears the mark, so that each run fills the table
        // afresh. Otherwise a later run would only narrow the earlier result, and its statement
        // could differ for that reason.
        db.ExecSql("delete from " + db._USHName);
        db._USHUsed = false;
        db.Statements.clear();
        QString fields, from, ttl;
        f.GetAddCond(fields, from, ttl);
        // The statements are copied before the hits are read over the same connection.
        Run r{db.Statements, {}, ttl};
        auto ds = db.GetDS("hits", "select did from " + db._USHName + " order by did");
        for (ds->First(); !ds->Eof(); ds->Next())
            r.hits << ds->Fields(0).AsInteger();
        return r;
    };
    const Run point = search(QChar('.'), "299.5", "300.25");
    const Run comma = search(QChar(','), "299,5", "300,25");
    // A point typed under a comma separator must be understood too, since the clerk may use
    // either.
    const Run commaTypedPoint = search(QChar(','), "299.5", "300.25");
    tbx::SetDecimalSeparator(keep);
    EXPECT_EQ(point.hits, QList<int>({d[1]}));
    EXPECT_EQ(comma.hits, point.hits);
    EXPECT_EQ(commaTypedPoint.hits, point.hits);
    // One statement for the whole search; the assert also guards the index used further down.
    ASSERT_EQ(point.statements.size(), 1);
    // Equal texts under both separators show that the numbers are not written into the statement
    // in the process's format.
    EXPECT_EQ(comma.statements, point.statements);
    // The pattern looks for a comma directly between two digits, so ordinary commas in lists of
    // columns do not disturb it.
    EXPECT_FALSE(point.statements[0].contains(QRegularExpression("\\d,\\d"))) << point.statements[0].toStdString();
    EXPECT_TRUE(point.ttl.contains("Глоба наказателно > 299.5"));
    // The summary repeats the bound as the clerk typed it, so there the comma stays.
    EXPECT_TRUE(comma.ttl.contains("Глоба наказателно > 299,5"));
}

// The hot key in three of the search fields offers the list of the decree
// field they share it with; the chosen phrase goes into the search field.
TEST_F(PDSearch, SearchFieldsOfferTheDecreeFieldsQuickTexts)
{
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    f.HintStr()->setvalues(QString());
    // Reports a successful save without storing anything, so the test needs no stored lists.
    f.HintStr()->SetOnSave([](const QString&) { return true; });
    // The lists are keyed by the form and the decree's own control. The search fields have no list
    // under their own names, so the phrases can only appear through this sharing.
    f.HintStr()->SetPhrases("frmPunDec.mmReasons", {"чл. 53 от ЗАНН"});
    f.HintStr()->SetPhrases("frmPunDec.mmViolation", {"чл. 5 от Наредбата"});
    f.HintStr()->SetPhrases("frmPunDec.cbnActWriter", {"Стоян Стоянов"});
    struct Case {
        QLineEdit* field;
        const char* caption;
        const char* phrase;
    } cases[] = {
        {f.edReason, "Списък основания за наказание", "чл. 53 от ЗАНН"},
        {f.edViolation, "Списък нарушени закони/разпоредби", "чл. 5 от Наредбата"},
        {f.edSAWriter, "Списък служители - актосъставители", "Стоян Стоянов"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Prepared before the key is sent, because the list opens inside the key event and the
        // handler plays the clerk while it is open. The choice is made by the click on btnSelect,
        // not by the returned code.
        dialogs->Modal([&](QWidget& w) {
            auto& list = static_cast<tbx::TfrmHintStr&>(w);
            // One phrase shows that the list of the right field was opened and not all three
            // together.
            EXPECT_EQ(list.lbPhrases->count(), 1);
            list.lbPhrases->setCurrentRow(0);
            list.btnSelect->click();
            return tbx::mrNone;
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        // Sent straight to the field, which therefore needs neither focus nor a visible window.
        QApplication::sendEvent(c.field, &press);
        // No prepared dialog is left, which proves that the hot key did open the list.
        EXPECT_EQ(dialogs->Pending(), 0);
        EXPECT_EQ(dialogs->Last().Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.phrase));
    }
    // the violation field has no list: the hot key opens nothing there
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(f.edAbout, &press);
    // Nothing was prepared for this press, and the field stays empty because no phrase could be
    // chosen.
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(f.edAbout->text(), "");
}

// The debug log shows the statement that runs on the hit table: the insert
// of the first group of criteria, the delete of a later one.
TEST_F(PDSearch, TheDebugLogShowsTheStatementThatRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dbg.log");
    qputenv("TOBRIX_DEBUG_LOG", path.toUtf8());
    TEveryDocument all(Db());
    tbx::tPlugBase* plug = SearchPlug();
    Tick(FormOf(plug).cbnSPDType, typeOrder);
    Search({plug});
    Search({&all, plug});
    qunsetenv("TOBRIX_DEBUG_LOG");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype insert = text.indexOf("[TfrmPunDec.GetAddCond] insert into " + Db().USHTable());
    const qsizetype remove = text.indexOf("[TfrmPunDec.GetAddCond] delete from " + Db().USHTable() + " where did not in (select distinct(pnd.pdec_id)");
    EXPECT_GE(insert, 0) << text.toStdString();
    EXPECT_GT(remove, insert) << text.toStdString();
}
