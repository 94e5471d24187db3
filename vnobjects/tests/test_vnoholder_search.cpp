// The holder form's part of the host's document search: each criterion of
// the object and the document narrows the search-hit table, filling it when
// the search finds it empty and removing what does not match otherwise; the
// readable criteria, the extra columns with their joins, the check list's
// three buttons, clearing; and a registered document found again through
// the shell's document search.
#include "vnobjects/tests/vnoholder_fixture.h"

#include "host/app/HostSearch.h"
#include "host/comps/TNewB.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "tests/support/SearchHits.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

using namespace vnobjects;
using namespace vnotest;

namespace {

// The ids must agree with the register's rows: SetUp adds 880011 and 642, while the others are
// there from the base fixture.
constexpr int kHotel = 880001, kGuestHouse = 880011;   // object types
constexpr int kThreeStars = 880002;                    // category
constexpr int kCentre = 641, kSea = 642;               // zones

// Each test gets a plug whose search panel is ready, an empty hit table and a small register whose
// objects differ in type, category, zone and town, so that a criterion can part them.
class HolderSearch : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // Rows go in before the plug is made, so whenever the form loads its lists, the second
        // object type and the second zone are among them.
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880011, 17000001, 2, 'Къща за гости'), (880012, 17000003, 2, '2 звезди')");
        Exec("insert into zone_nom (zn_id, zn_txt) values (642, 'Морска')");
        // Objects 503 and 504 share town and zone but differ in type, category and manager. That
        // lets a test tell apart criteria that would otherwise find the same documents.
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_city, vnobj_address, vnobj_mol, vnobj_type, vnobj_categ, vnobj_zone) "
             "values (503, 'Вила Роза', 'Варна', 'ул. Приморска 3', 'Георги Георгиев', 880011, 880012, 642), "
             "(504, 'Хотел Морско око', 'Варна', 'бул. Приморски 5', 'Мария Петрова', 880001, 880002, 642)");
        Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values "
             "(9005, 'ТО-16/2024', '2024-03-06', 17), (9006, 'ТО-17/2024', '2024-03-07', 17), (9007, 'ТО-18/2024', '2024-03-08', 17)");
        // 9005 belongs to object 502, 9006 to 503 and 9007 to 504. 9005 has another document type
        // than the other two, which is what the document type criterion relies on.
        Exec("insert into vnodocs (vnod_id, vnod_type, vnod_objid) values (9005, 880004, 502), (9006, 4, 503), (9007, 4, 504)");
        plug = MakePlug();
        // The search panel is prepared before the tests touch the form's criteria; the form itself
        // is not shown for this.
        plug->SetSPanBeforeShow();
        f = plug->Form();
        tbxtest::ClearSearchHits(Db());
    }
    void TearDown() override
    {
        // The plug goes before the base fixture takes down what the plug works with. f points into
        // the plug and must not be used after this.
        plug.reset();
        HolderTest::TearDown();
    }
    std::vector<int> Hits() { return tbxtest::SearchHits(Db()); }
    void Search()
    {
        // The outputs start with junk, so a result that was left alone or appended to cannot pass
        // for a fresh one. An expected empty title, for example, must really have been set to
        // empty.
        fields = "x";
        from = "y";
        title = "z";
        EXPECT_FALSE(plug->GetAddCond(fields, from, title));
    }
    static void SetMatch(tbx::TNewB* b, int state) { tbxtest::SetMatch(b, state); }
    static void Tick(tbx::TComboBoxNew* c, int id) { tbxtest::Tick(c, id); }

    std::unique_ptr<tHQPlug> plug;
    // Obtained from plug->Form() and not owned here; it is good for as long as plug stands.
    TfrmVNOHolder* f = nullptr;
    QString fields, from, title;
};

// found is compared with the hit table in order, so keep its ids ascending. title is UTF-8 text
// and is converted before the comparison.
struct TCriterion {
    const char* name;
    std::function<void(TfrmVNOHolder&)> set;
    std::vector<int> found;   // the register's documents that match
    const char* title;
};

} // namespace

TEST_F(HolderSearch, EachCriterionNarrowsTheHitsByTheDocumentsObjectAndType)
{
    using S = TfrmVNOHolder;
    // Ticks in one list widen the result: hotel and guest house together give four documents.
    // Criteria of different lists narrow it: hotel and the sea zone leave 9007 alone. Texts match
    // from the beginning unless SetMatch chooses 1, contained, or 2, equal. Letter case does not
    // matter: "приморск" finds both "Приморска" and "Приморски". The title repeats the text as it
    // was searched, so the blanks around "хотел" are gone.
    const TCriterion cases[] = {
        {"object type", [](S& s) { Tick(s.cbnSrcObjType, kHotel); }, {9001, 9005, 9007}, ";Вид Обект : Хотел"},
        {"two object types", [](S& s) { Tick(s.cbnSrcObjType, kHotel); Tick(s.cbnSrcObjType, kGuestHouse); },
         {9001, 9005, 9006, 9007}, ";Вид Обект : Хотел, Къща за гости"},
        {"name, beginning, in its search form", [](S& s) { Type(s.edSrcName, "  хотел "); }, {9001, 9007}, ";Обект име хотел"},
        {"name, contained", [](S& s) { Type(s.edSrcName, "роза"); SetMatch(s.nbSrcName, 1); }, {9006}, ";Обект име роза"},
        {"name, equal", [](S& s) { Type(s.edSrcName, "вила роза"); SetMatch(s.nbSrcName, 2); }, {9006}, ";Обект име вила роза"},
        {"settlement", [](S& s) { Type(s.edSrcCity, "варна"); }, {9006, 9007}, ";Обект нас.място варна"},
        {"address, beginning", [](S& s) { Type(s.edSrcAddress, "бул. Приморски"); }, {9007}, ";Обект адрес бул. Приморски"},
        {"address, contained", [](S& s) { Type(s.edSrcAddress, "приморск"); SetMatch(s.nbSrcAddress, 1); }, {9006, 9007},
         ";Обект адрес приморск"},
        {"address, equal", [](S& s) { Type(s.edSrcAddress, "ул. Приморска 3"); SetMatch(s.nbSrcAddress, 2); }, {9006},
         ";Обект адрес ул. Приморска 3"},
        {"manager", [](S& s) { Type(s.edSrcMol, "Мария"); }, {9001, 9007}, ";Обект управител Мария"},
        {"category", [](S& s) { Tick(s.cbnSrcCategory, kThreeStars); }, {9001, 9007}, ";Обект категория : 3 звезди"},
        {"two zones", [](S& s) { Tick(s.cbnSrcZone, kCentre); Tick(s.cbnSrcZone, kSea); }, {9001, 9006, 9007},
         ";Обект зона/район : Център, Морска"},
        {"document type", [](S& s) { Tick(s.cbnSrcDocType, kCategorisationType); }, {9006, 9007},
         ";Документ : Заявление за категоризация"},
        {"type and zone together", [](S& s) { Tick(s.cbnSrcObjType, kHotel); Tick(s.cbnSrcZone, kSea); }, {9007},
         ";Вид Обект : Хотел;Обект зона/район : Морска"},
        {"a quote and a percent sign are only text", [](S& s) { Type(s.edSrcName, "Хотел \"Родина\" & К"); SetMatch(s.nbSrcName, 1); },
         {9001}, ";Обект име Хотел \"Родина\" & К"},
        {"nothing matches", [](S& s) { Type(s.edSrcMol, "100%"); }, {}, ";Обект управител 100%"},
    };
    // What another plug's criteria left in the hit table before this search.
    const std::vector<int> before{9001, 9002, 9006, 9007};
    for (const TCriterion& c : cases) {
        // Each criterion runs twice because the search has two ways to work: with the flag down it
        // fills the hit table, with the flag up it removes from it.
        for (const bool used : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (used ? ", after another search" : ", first"));
            // The same form serves all the runs, so a tick or text left from the previous case
            // would narrow this one as well.
            plug->clearcond();
            Exec("delete from " + Db()._USHName);
            if (used)
                for (const int id : before)
                    Exec(QString("insert into %1 values (%2)").arg(Db()._USHName).arg(id));
            // The flag has to agree with the rows just written: up means that an earlier search
            // has already chosen the hits, even if it chose none.
            Db()._USHUsed = used;
            c.set(*f);
            Search();
            // After another search, the result is what both have in common. For the object type
            // hotel, 9001, 9005 and 9007 match, but 9005 was not among the earlier hits and must
            // not be added, so 9001 and 9007 remain.
            std::vector<int> expected;
            if (used)
                std::copy_if(before.begin(), before.end(), std::back_inserter(expected),
                             [&](int id) { return std::find(c.found.begin(), c.found.end(), id) != c.found.end(); });
            else
                expected = c.found;
            EXPECT_EQ(Hits(), expected);
            // The flag is up even when nothing matched. An empty table with the flag up means no
            // hits; with the flag down, the next plug would fill it anew.
            EXPECT_TRUE(Db()._USHUsed);
            EXPECT_EQ(title, QString::fromUtf8(c.title));
        }
    }
}

TEST_F(HolderSearch, NoCriterionLeavesTheHitsAndStillGivesTheTickedColumns)
{
    // A row is put in while the flag stays down, a state in which any criterion would have changed
    // the table. With none set, both the row and the flag must be left as they are.
    Exec(QString("insert into %1 values (9002)").arg(Db()._USHName));
    Search();
    EXPECT_EQ(Hits(), std::vector<int>{9002});
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(title, "");
    // Each column is written as an expression, "=" and its caption, parted by semicolons. These
    // five are ticked from the start.
    EXPECT_EQ(fields, " vnobj_name=Име на Обект;vnobj_city=Населено място;vnobj_address=Адрес;"
                      "NMObjType.FCVal_Text as ObjType=Тип обект;NMVnoCateg.FCVal_Text as ObjCateg=Категория");
    // simplified() folds runs of white space, so the comparison does not depend on how the joins
    // are spaced. The first two lead from the document to its object; the other two serve the
    // category and type columns.
    EXPECT_EQ(from.simplified(), "left join VnoDocs srcTD on SRCTD.vnod_id=D.Doc_Id "
                                 "left join vnobjects srcto on srctd.vnod_objid = srcto.vnobj_id "
                                 "left join fclfvalues NMVnoCateg on NMVnoCateg.FCVal_ID=srcto.vnobj_categ "
                                 "left join fclfvalues NMObjType on NMObjType.FCVal_ID=srcto.vnobj_type");
}

TEST_F(HolderSearch, TheCheckListsButtonsChooseTheColumnsAndTheirJoins)
{
    ASSERT_EQ(f->clbFields->Count(), 11);
    EXPECT_EQ(f->clbFields->ItemText(9), "Зона(Район)");
    // Five of the eleven columns are ticked at first, so reversing leaves the other six, with the
    // zone and document type joins in place of the category and object type ones.
    f->sbReverseSelect->click();
    Search();
    EXPECT_EQ(fields, " vnobj_phone=Телефон;vnobj_gsm=Моб. Телефон;vnobj_email=Ел.Поща;vnobj_mol=МОЛ;"
                      "srcZone.ZN_txt as ObjZone=Зона(Район);NMVnoDocType.FCVal_Text as DocType=Вид документ");
    EXPECT_TRUE(from.contains("left join zone_nom srcZone  on srcZone.ZN_id = srcto.vnobj_zone"));
    EXPECT_TRUE(from.contains("NMVnoDocType.FCVal_ID=SRCTD.vnod_type"));
    EXPECT_FALSE(from.contains("NMObjType"));
    f->sbDeselectAll->click();
    Search();
    EXPECT_EQ(fields, "");
    // The joins to the document and its object remain without any column, since the first two are
    // not tied to a tick.
    EXPECT_EQ(from.simplified(), "left join VnoDocs srcTD on SRCTD.vnod_id=D.Doc_Id "
                                 "left join vnobjects srcto on srctd.vnod_objid = srcto.vnobj_id");
    f->sbSelectAll->click();
    Search();
    // Each column has one "=" before its caption, so counting the signs counts the columns.
    EXPECT_EQ(fields.count('='), 11);
    // the holders' joins are there for no column and never come into the search
    EXPECT_FALSE(from.contains("vnocorsrelation"));
    EXPECT_FALSE(from.contains("coresp"));
}

TEST_F(HolderSearch, ClearingEmptiesEveryCriterionAndTheHoldersGroupIsNotOffered)
{
    Tick(f->cbnSrcObjType, kHotel);
    Tick(f->cbnSrcCategory, kThreeStars);
    Tick(f->cbnSrcZone, kSea);
    Tick(f->cbnSrcDocType, kCategorisationType);
    for (QLineEdit* e : {f->edSrcName, f->edSrcCity, f->edSrcAddress, f->edSrcMol})
        Type(e, "Варна");
    plug->clearcond();
    for (tbx::TComboBoxNew* c : {f->cbnSrcObjType, f->cbnSrcCategory, f->cbnSrcZone, f->cbnSrcDocType})
        EXPECT_EQ(c->GetCheckedIds(), "") << c->objectName().toStdString();
    for (QLineEdit* e : {f->edSrcName, f->edSrcCity, f->edSrcAddress, f->edSrcMol})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    // Empty edits and lists alone do not prove that nothing is left; a search that leaves the flag
    // down shows that no criterion was applied.
    Search();
    EXPECT_FALSE(Db()._USHUsed);
    // The form is not shown here, so isVisible would be false for the whole panel. isVisibleTo
    // asks whether the group itself is hidden inside bgbSearch.
    EXPECT_FALSE(f->grpSrcCor->isVisibleTo(f->bgbSearch));
    // the lists come from the register's classifiers, the types from the input's list
    EXPECT_EQ(f->cbnSrcObjType->Count(), 2);
    EXPECT_EQ(f->cbnSrcZone->Count(), 2);
    // Compared with the input's own list instead of a number, so a new document type does not
    // break the test as long as both lists get it.
    EXPECT_EQ(f->cbnSrcDocType->Count(), f->cbnDocType->Count());
}

TEST_F(HolderSearch, ARegisteredDocumentIsFoundAgainThroughTheShellsSearch)
{
    // SetUp gives object 503 no holder. The link is made before the document is entered, so that
    // the holder becomes its correspondent and appears in doc_cors below.
    Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) select 503, cor_id from coresp where cor_name = 'Родина Турс ЕООД'");
    // A second plug enters the document while the fixture's plug keeps its search panel, so input
    // and search do not share a form.
    auto input = MakePlug();
    TfrmVNOHolder& in = Start(*input, 503);
    Pick(in.cbnDocType, kCategorisationType);
    Type(in.mmAbout, "Заявление на Вила Роза");
    dlg.Answer(tbx::mrOk, "Данните са изпратени успешно");
    in.btnSave->click();
    const int id = in.DocId();
    ASSERT_GT(id, 0);

    Type(f->edSrcName, "вила");
    Tick(f->cbnSrcDocType, kCategorisationType);
    // The zone is not among the columns ticked at first; without this, the result would have no
    // objzone field to read.
    f->clbFields->SetChecked(9, true);   // "Зона(Район)"
    tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(Db(), {plug.get()}, tbxhost::THostCriteria{});
    // Two documents of type 4 belong to Вила Роза: the one just saved and 9006 from SetUp. The
    // saved one comes first, and 9006 is checked after Next.
    ASSERT_EQ(r.Rows->RecordCount(), 2);
    EXPECT_EQ(r.Rows->FieldByName("doc_id").AsInteger(), id) << "the newest first";
    EXPECT_EQ(r.Rows->FieldByName("doc_cors").AsString(), "Родина Турс ЕООД");
    EXPECT_EQ(r.Rows->FieldByName("vnobj_name").AsString(), "Вила Роза");
    EXPECT_EQ(r.Rows->FieldByName("objtype").AsString(), "Къща за гости");
    EXPECT_EQ(r.Rows->FieldByName("objzone").AsString(), "Морска");
    EXPECT_TRUE(r.Captions.contains("Име на Обект"));
    EXPECT_TRUE(r.Captions.contains("Зона(Район)"));
    EXPECT_EQ(r.Title, ";Обект име вила;Документ : Заявление за категоризация");
    r.Rows->Next();
    EXPECT_EQ(r.Rows->FieldByName("doc_id").AsInteger(), 9006);
}

TEST_F(HolderSearch, Picture)
{
    Tick(f->cbnSrcObjType, kHotel);
    Type(f->edSrcCity, "Варна");
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    // The panel is moved into a plain window, so it can be pictured without the host's search form
    // around it.
    tbx::Lend(plug->SearchPan, &window);
    // The stretch below takes the spare height, so the panel is not pulled apart to fill the
    // window.
    lay->addStretch();
    window.resize(760, 560);
    window.show();
    QApplication::processEvents();
    const QString path = tbxtest::ShotPath("vnoholder-search.png");
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(&window);
    // The panel goes back to the plug while the window still stands, because a QWidget deletes its
    // children when it is destroyed.
    plug->BackSPan();
}
