// The projects form's search box as the host's search uses it: every
// criterion narrowing the search-hit table, the readable criteria, the
// periods to the end of their last day, a table filled by another search
// before, a failing statement, the presets, and the extra columns in the
// host's result.
#include "pelvane/tests/prholder_fixture.h"

#include "host/app/HostSearch.h"
#include "host/comps/TNewB.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <functional>

using namespace pelvane;
using namespace prtest;

namespace {

constexpr int kSecondId = 8202;   // "Проучване на трафика", closed on 1.07.2026

// Puts two more documents beside the stored project 8201: project 8202 of the bare type, and 8300,
// which has another plug-in id and no row in pelvane. A criterion that reaches too far therefore
// shows up as an extra id in the hits.
class PRSearch : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // The number criterion works on the form ANum4Search gives, so the stored document needs
        // its doc_numsrc filled the same way.
        Exec("update documents set doc_numsrc = '" + tbx::ANum4Search("ПР-9") + "' where doc_id = 8201");
        // The closing time 16:45 matters: a period from 1.07 to 1.07 finds 8202 only if its upper
        // bound is the end of that day, not its midnight.
        Exec("insert into documents (doc_id, doc_idtxt, doc_numsrc, doc_dtzav, doc_about, doc_plugid, doc_dtend, doc_dtclose) values "
             "(8202, 'ПР-10', '" + tbx::ANum4Search("ПР-10") + "', '2026-04-01 09:00:00', 'Анкета на гражданите', 15, "
             "'2026-06-30 00:00:00', '2026-07-01 16:45:00'), "
             "(8300, 'ТО-1', 'ТО1', '2026-04-01 09:00:00', 'Друг вид', 17, null, null)");
        // The start at 18:30 tests the one-day period 10.05 to 10.05 in the same way.
        Exec("insert into pelvane (plv_id, plv_type, plv_name, plv_program, plv_signature, plv_dtstart, plv_purpose, plv_results) "
             "values (8202, 150002, 'Проучване на трафика', 'Мобилност', 'ДГ-7', '2026-05-10 18:30:00', 'Данни за трафика', 'Доклад')");
        plug = MakePlug();
        f = plug->Form();
        plug->SetSPanBeforeShow();
    }
    void TearDown() override
    {
        // The plug goes before the base fixture is torn down. Left to the member's destructor it
        // would outlive TearDown, and f points to the form obtained from it.
        plug.reset();
        ProjectTest::TearDown();
    }
    // Empties the hit table and sets whether it counts as filled by an earlier search. With false
    // the next search fills the table; with true it keeps only the matching rows already there.
    void FreshHits(bool used = false)
    {
        Exec("delete from " + Db().USHTable());
        Db()._USHUsed = used;
    }
    // Ids are sorted, so the text does not depend on insertion order: two hits read "8201,8202".
    // An empty table reads as an empty string.
    QString Hits() { return Scalar("select string_agg(did::text, ',' order by did) from " + Db().USHTable()); }
    static void Period(QCheckBox* box, tbx::TDateEdit* from, tbx::TDateEdit* to, QDate a, QDate b)
    {
        // The box comes first because the date fields are disabled until it is ticked. A click
        // toggles, so the box must be unticked on entry.
        box->click();
        from->UserSetDate(tbx::TDateTime::FromQDate(a));
        to->UserSetDate(tbx::TDateTime::FromQDate(b));
    }

    std::unique_ptr<tHQPlug> plug;
    TfrmPRHolder* f = nullptr;
};

} // namespace

TEST_F(PRSearch, EveryCriterionNarrowsTheHitsAndSaysWhatItAsked)
{
    struct Case {
        const char* what;
        std::function<void(TfrmPRHolder&)> set;
        QString hits;
        QString ttl;
    };
    // Each case sets its criteria on a cleared form. An empty hits text means that the search ran
    // and found nothing.
    const Case cases[] = {
        {"the type", [](TfrmPRHolder& g) { tbxtest::Tick(g.cbnSrcType, kBareType); }, "8202", "Вид Проект : Проучване"},
        {"the number", [](TfrmPRHolder& g) { Type(g.edSrcNumber, " ПР-9 "); }, "8201",
         "Проект № " + tbx::ANum4Search("ПР-9")},
        {"the beginning of the name", [](TfrmPRHolder& g) { Type(g.edSrcName, "детски"); }, "8201", "Проект име детски"},
        {"a word inside the name, begins with", [](TfrmPRHolder& g) { Type(g.edSrcName, "площадки"); }, "", "Проект име площадки"},
        {"a word inside the name, contains",
         [](TfrmPRHolder& g) {
             Type(g.edSrcName, "площадки");
             // Mode 1 matches anywhere in the name. "площадки" is the second word of "Детски
             // площадки", so the case before, with the same text but the initial mode, finds
             // nothing.
             tbxtest::SetMatch(g.nbSrcName, 1);
         },
         "8201", "Проект име площадки"},
        {"the programme, a blank for any run", [](TfrmPRHolder& g) { Type(g.edSrcProgram, "Региони растеж"); }, "8201",
         "Проект програма Региони растеж"},
        {"the signature", [](TfrmPRHolder& g) { Type(g.edSrcSignature, "дг"); }, "8202", "Проект Сигнатура дг"},
        {"the start period to the end of its day",
         [](TfrmPRHolder& g) { Period(g.chbSrcStart, g.dtpSrcStartFrom, g.dtpSrcStartTo, QDate(2026, 5, 10), QDate(2026, 5, 10)); },
         "8202", "Проект начална дата между 10.05.2026 и 10.05.2026"},
        {"the end period",
         [](TfrmPRHolder& g) { Period(g.chbSrcEnd, g.dtpSrcEndFrom, g.dtpSrcEndTo, QDate(2026, 12, 1), QDate(2027, 1, 1)); },
         "8201", "Проект крайна дата между 01.12.2026 и 01.01.2027"},
        {"the close period",
         [](TfrmPRHolder& g) { Period(g.chbSrcClose, g.dtpSrcCloseFrom, g.dtpSrcCloseTo, QDate(2026, 7, 1), QDate(2026, 7, 1)); },
         "8202", "Проект приключен между 01.07.2026 и 01.07.2026"},
        {"contained in the aims",
         [](TfrmPRHolder& g) {
             Type(g.edSrcContains, "трафик");
             g.chbInPurpose->click();
         },
         "8202", "Проект - цели съдържащи трафик"},
        {"contained in the description or the results",
         [](TfrmPRHolder& g) {
             Type(g.edSrcContains, "площадки");
             g.chbInAbout->click();
             // The two ticked fields are alternatives for the same word, and each adds its own
             // part to the title, separated by a semicolon.
             g.chbInResults->click();
         },
         "8201", "Проект - описание съдържащо площадки;Проект - ресултати съдържащи площадки"},
        {"two criteria together",
         [](TfrmPRHolder& g) {
             // Two ticked types widen the choice to 8201 and 8202; the word then narrows it to
             // 8202, whose description begins with "Анкета". The lower-case input shows that
             // letter case does not matter.
             tbxtest::Tick(g.cbnSrcType, kType);
             tbxtest::Tick(g.cbnSrcType, kBareType);
             Type(g.edSrcContains, "анкета");
             g.chbInAbout->click();
         },
         "8202", "Вид Проект : Инвестиционен проект, Проучване;Проект - описание съдържащо анкета"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one form, so criteria left from the previous case would narrow this one
        // as well.
        plug->clearcond();
        FreshHits();
        c.set(*f);
        // The title starts with a leftover value to show that GetAddCond replaces it and does not
        // append to it.
        QString fields = "x", from = "y", ttl = "z";
        // True means that a criterion was asked, not that something was found: the case without
        // hits expects it too.
        EXPECT_TRUE(plug->GetAddCond(fields, from, ttl));
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_EQ(ttl, c.ttl);
        EXPECT_TRUE(Db()._USHUsed);
        EXPECT_TRUE(from.contains("left join pelvane PRJPelvane on PRJPelvane.plv_id = d.Doc_Id"));
        EXPECT_FALSE(from.contains("inner join Documents")) << "the registry is the host's own in its result";
    }
}

TEST_F(PRSearch, TheWordsInTheAimsWithNothingToContainAskNothing)
{
    FreshHits();
    f->chbInPurpose->click();
    QString fields, from, ttl;
    // A ticked field without a word is no criterion, so the hits and their flag stay untouched.
    // The join and the columns are still handed over, because the result shows them without any
    // criterion.
    EXPECT_FALSE(plug->GetAddCond(fields, from, ttl));
    EXPECT_EQ(Hits(), "");
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(ttl, "");
    EXPECT_TRUE(from.contains("PRJPelvane"));
    EXPECT_TRUE(fields.contains("NMProjectType.FCVal_Text as ProjectType=Пр. Тип"));
}

TEST_F(PRSearch, ALongSetOfCriteriaReadsCutTo300Characters)
{
    FreshHits();
    // The caption "Проект име " takes 11 characters, so the full text would have 411; the cut
    // leaves 289 of the 400 letters.
    Type(f->edSrcName, QString(400, QChar(0x0430)));
    QString fields, from, ttl;
    EXPECT_TRUE(plug->GetAddCond(fields, from, ttl));
    EXPECT_EQ(ttl.size(), 300);
    EXPECT_TRUE(ttl.startsWith("Проект име ааа"));
}

TEST_F(PRSearch, AfterAnotherSearchOnlyTheMatchingHitsStay)
{
    FreshHits(true);
    // The rows go in after FreshHits, which empties the table. Of the three, 8202 has the other
    // type and 8300 is no project, so 8201 alone remains.
    Exec("insert into " + Db().USHTable() + " (did) values (8201), (8202), (8300)");
    tbxtest::Tick(f->cbnSrcType, kType);
    QString fields, from, ttl;
    EXPECT_TRUE(plug->GetAddCond(fields, from, ttl));
    EXPECT_EQ(Hits(), "8201");
}

TEST_F(PRSearch, AFailingStatementIsShownAndLeavesTheHitsUnused)
{
    Exec("alter table pelvane rename column plv_program to plv_programme");
    FreshHits();
    Type(f->edSrcProgram, "Мобилност");
    // The answer is queued before the search because the message appears inside GetAddCond.
    // Pending at 0 afterwards shows that it was used.
    dlg.Answer(tbx::mrOk, "plv_program");
    QString fields, from, ttl;
    EXPECT_FALSE(plug->GetAddCond(fields, from, ttl));
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(Hits(), "");
}

TEST_F(PRSearch, ThePresetsAndTheClearing)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f->dtpSrcStartFrom->QDateValue(), QDate(today.year(), 1, 1));
    EXPECT_EQ(f->dtpSrcStartTo->QDateValue(), today);
    // The end period lies around today: on 15.03.2026 it would run from 13.02.2026 to 14.04.2026.
    EXPECT_EQ(f->dtpSrcEndFrom->QDateValue(), today.addDays(-30));
    EXPECT_EQ(f->dtpSrcEndTo->QDateValue(), today.addDays(30));
    EXPECT_EQ(f->dtpSrcCloseTo->QDateValue(), today);
    EXPECT_FALSE(f->dtpSrcStartFrom->isEnabled());
    f->chbSrcStart->click();
    EXPECT_TRUE(f->dtpSrcStartFrom->isEnabled());
    EXPECT_TRUE(f->dtpSrcStartTo->isEnabled());
    ASSERT_EQ(f->clbFields->Count(), 19);
    QString ticked;
    for (int i = 0; i < f->clbFields->Count(); ++i)
        if (f->clbFields->Checked(i))
            ticked += QString::number(i) + ",";
    // Fifteen of the 19 columns start ticked; 1, 2, 5 and 9 do not.
    EXPECT_EQ(ticked, "0,3,4,6,7,8,10,11,12,13,14,15,16,17,18,");
    EXPECT_EQ(f->cbnSrcFinance->Count(), 2);
    EXPECT_EQ(f->cbnSrcType->Count(), 2);

    Type(f->edSrcName, "мост");
    Type(f->edSrcContains, "мост");
    f->chbInResults->click();
    tbxtest::Tick(f->cbnSrcType, kType);
    // Clearing also has to untick the start period ticked above, which disables its dates again.
    plug->clearcond();
    EXPECT_EQ(f->edSrcName->text(), "");
    EXPECT_EQ(f->edSrcContains->text(), "");
    EXPECT_FALSE(f->chbInResults->isChecked());
    EXPECT_FALSE(f->chbSrcStart->isChecked());
    EXPECT_FALSE(f->dtpSrcStartFrom->isEnabled());
    EXPECT_EQ(f->cbnSrcType->GetCheckedIds(), "");
}

TEST_F(PRSearch, TheHostsSearchShowsTheProjectsWithTheirExtraColumns)
{
    tbxtest::Tick(f->cbnSrcType, kType);
    tbxhost::THostCriteria criteria;
    // The host's own criteria are left as constructed, so the ticked type alone narrows the result
    // to one row.
    tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(Db(), {plug.get()}, criteria);
    ASSERT_TRUE(r.Rows);
    ASSERT_EQ(r.Rows->RecordCount(), 1);
    EXPECT_TRUE(r.Captions.contains("Пр. Тип"));
    EXPECT_TRUE(r.Captions.contains("Пр. Ръководител"));
    EXPECT_FALSE(r.Captions.contains("Пр. Номер"));
    EXPECT_EQ(r.Rows->FieldByName("doc_id").AsInteger(), kStoredId);
    EXPECT_EQ(r.Rows->FieldByName("ProjectType").AsString(), "Инвестиционен проект");
    EXPECT_EQ(r.Rows->FieldByName("prjFinance").AsString(), "Европейски фондове");
    EXPECT_EQ(r.Rows->FieldByName("prjStatus").AsString(), "Одобрен");
    EXPECT_EQ(r.Rows->FieldByName("PrjLider").AsString(), "Мария Колева");
    EXPECT_EQ(r.Rows->FieldByName("PrjConsultant").AsString(), "Консулт ООД");
    EXPECT_EQ(r.Rows->FieldByName("plv_name").AsString(), "Детски площадки");
    EXPECT_TRUE(r.Title.contains("Вид Проект : Инвестиционен проект"));

    // every column at once still makes one statement
    f->sbSelectAll->click();
    // Clearing drops the type but keeps the column ticks, as the 19 extra captions below show. All
    // three documents come back, 8300 included, because the left join keeps a document without a
    // pelvane row.
    plug->clearcond();
    r = tbxhost::RunDocumentSearch(Db(), {plug.get()}, criteria);
    EXPECT_EQ(r.Rows->RecordCount(), 3);
    EXPECT_EQ(r.Captions.size(), tbxhost::BaseColumnCount() + 19);
}
