// The blank-form register as a clerk uses it: handing out ranges, taking
// them back, the refusals, the lock against a second clerk, the report and
// its export.
#include "zeda/registers/uZEDABlanks.h"

#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/kit/TIntEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "tests/support/XlsxRows.h"
#include "zeda/tests/test_registers_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <thread>

using namespace tbx;
using zeda::TfrmZEDABlanks;

namespace {

// Plays a clerk at the register against a real database: fills a section of the form, presses its
// button, answers the questions from a script and then reads the rows of zedablanks. A hand-out
// asks its question first and looks for numbers already given afterwards, while a return is
// checked before the question and again after the Yes. Both have to wait when another connection
// holds the row of the blank kind, which is how the tests make two clerks meet. Earlier hand-outs
// are written straight into the table, past the form.
class BlanksTest : public regtest::RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        form_ = std::make_unique<TfrmZEDABlanks>();
        form_->Init(hqe_.get());
    }
    void TearDown() override
    {
        // The form was initialised with the base fixture's engine, so it is destroyed while that
        // engine still exists.
        form_.reset();
        RegistersFixture::TearDown();
    }
    // The hand-out section filled as a clerk fills it (the receiver is chosen
    // in the district's list, which the district's choice reloaded).
    void FillGiven(int kind, int district, int receiver, int first, int last)
    {
        // Year, date and handing employee are left as the form has them, so a test that changed
        // them must set them again. Choosing the kind also brings its prefix, so a prefix typed by
        // hand has to come after this call. The receiver must be in the district's list: 6 for
        // district 2, 8 for district 3.
        auto& f = *form_;
        f.cbnGivenType->Set_ID(kind);
        f.cbnGivenSubDev->Set_ID(district);
        f.cbnGivenToPerson->Set_ID(receiver);
        f.inGivenFromNumber->setText(QString::number(first));
        f.inGivenToNumber->setText(QString::number(last));
    }
    void FillReturn(int kind, int district, int returner, int first, int last)
    {
        auto& f = *form_;
        f.cbnBlankType->Set_ID(kind);
        f.cbnSubDev->Set_ID(district);
        f.cbnReturnByPerson->Set_ID(returner);
        f.inFromNumber->setText(QString::number(first));
        f.inToNumber->setText(QString::number(last));
    }
    // Hands out straight into the table, as an earlier clerk did.
    void Given(int kind, int district, int first, int last, bool returned = false)
    {
        // Writes one row per number with both ends included, so 50 to 60 gives 11 rows, given
        // three days ago and, if returned, handed back yesterday. The receiver is 6 whatever the
        // district, and the printed number is X with the bare number, unlike the padded ones the
        // form makes.
        Db().ExecSql(QString("insert into zedablanks(zb_blanktype, zb_blankyear, zb_number, zb_textnumber, zb_givendate, zb_givensubdev, "
                             "zb_giventoperson, zb_givenbyperson, zb_group, zb_returneddate) select %1, extract(year from current_date), n, 'X' || n, "
                             "current_date - 3, %2, 6, 1, 0, %5 from generate_series(%3, %4) n")
                         .arg(kind).arg(district).arg(first).arg(last).arg(returned ? "current_date - 1" : "null"));
    }
    std::unique_ptr<TfrmZEDABlanks> form_;
};

TEST(BlankNumber, PadsButNeverCuts)
{
    // The length is a minimum for the digits and leaves the prefix out: 123 at length 7 gets four
    // zeros, at length 2 it stays 123, and 12345 at length 4 keeps all five digits. Length 0 adds
    // no zeros.
    struct Case { QString prefix; int len; long long n; QString want; } cases[] = {
        {"АБ", 7, 123, "АБ0000123"}, {"АБ", 2, 123, "АБ123"}, {"", 0, 5, "5"}, {"Ф", 3, 0, "Ф000"}, {"К-", 4, 12345, "К-12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zeda::BlankNumberText(c.prefix, c.len, c.n), c.want) << c.want.toStdString();
}

TEST_F(BlanksTest, InitFillsTheListsAndTheDefaults)
{
    auto& f = *form_;
    EXPECT_EQ(f.cbnGivenType->Count(), 3);   // the receipt-book kinds stay out
    EXPECT_EQ(f.cbnGivenByPerson->Get_ID(), 1);
    EXPECT_EQ(f.cbnReturnedToPerson->Get_ID(), 1);
    EXPECT_EQ(f.cbnGivenByPerson->Count(), 5);   // active employees only
    EXPECT_EQ(f.cbnSubDev->Count(), 3);           // districts above 1
    EXPECT_EQ(f.ieGivenYear->GetIntValue(), YearOf(Date()));
    EXPECT_FALSE(f.edGivenPrefix->isEnabled());
    EXPECT_EQ(f.srccbRes->Count(), f.cbnGivenToPerson->Count());
    EXPECT_TRUE(f.srccbSubd->CheckBoxes());
    EXPECT_EQ(f.pc->currentWidget(), f.tsGiven);
}

TEST_F(BlanksTest, KindsKeepTheirOwnLengthPerSection)
{
    auto& f = *form_;
    f.cbnGivenType->Set_ID(1);
    f.cbnBlankType->Set_ID(3);
    EXPECT_EQ(f.edGivenPrefix->text(), "АБ");
    EXPECT_EQ(f.edtPref->text(), "К");
    // Kind 3 was chosen last, in the return section. If the form kept one length for both
    // sections, the hand-out would now pad its numbers to 2 digits instead of 7.
    EXPECT_EQ(f.GivenNumLength(), 7);
    EXPECT_EQ(f.ReturnNumLength(), 2);
}

// The two combos act on each other, so the order of choices matters. Person 6 sets the district to
// 2 but leaves all five people in the list; a district chosen by the clerk after that cuts the
// list to its own, person 8 alone for district 3.
TEST_F(BlanksTest, PersonPresetsTheDistrictAndDistrictThenReloadsPersons)
{
    auto& f = *form_;
    // Before any person was chosen a district change reloads nothing.
    f.cbnGivenSubDev->Set_ID(3);
    EXPECT_EQ(f.cbnGivenToPerson->Count(), 5);
    f.cbnGivenToPerson->Set_ID(6);
    EXPECT_EQ(f.cbnGivenSubDev->Get_ID(), 2);
    EXPECT_EQ(f.cbnGivenToPerson->Count(), 5);   // the preset district reloaded nothing
    f.cbnGivenSubDev->Set_ID(3);
    ASSERT_EQ(f.cbnGivenToPerson->Count(), 1);
    EXPECT_EQ(f.cbnGivenToPerson->IdAt(0), 8);
    // A district of a department without employees gives an empty list, no blank entry.
    Db().ExecSql("insert into destination_nom(dest_id, dest_txt, dest_subd) values (9, 'Празен', 4)");
    f.cbnGivenSubDev->Set_ID(4);
    ASSERT_EQ(f.cbnGivenToPerson->Count(), 1);
    EXPECT_EQ(f.cbnGivenToPerson->IdAt(0), 9);
}

TEST_F(BlanksTest, HandsOutOneHundredNumbersInOneBatch)
{
    TScriptedDialogs dlg;
    dlg.Answer(mrYes, "Да се регистрират ли Номера от АБ0000001 до АБ0000100 като предадени на Район Младост? ");
    FillGiven(1, 2, 6, 1, 100);
    form_->SpeedButton1->click();
    EXPECT_EQ(Count("zedablanks"), 100);
    // One distinct zb_group for a hundred rows: the batch number belongs to the whole range, not
    // to a single blank.
    EXPECT_EQ(Scalar("select count(distinct zb_group) from zedablanks"), "1");
    EXPECT_EQ(Scalar("select string_agg(zb_textnumber, ',' order by zb_number) from zedablanks where zb_number in (1, 2, 100)"),
              "АБ0000001,АБ0000002,АБ0000100");
    EXPECT_EQ(Scalar("select count(*) from zedablanks where zb_giventoperson = 6 and zb_givenbyperson = 1 and zb_givensubdev = 2 "
                     "and zb_givendate = current_date and zb_blankyear = extract(year from current_date)"),
              "100");
    // The fields are cleared, year, date and handing employee stay.
    EXPECT_EQ(form_->cbnGivenType->Get_ID(), -1);
    EXPECT_TRUE(form_->inGivenFromNumber->text().isEmpty());
    EXPECT_EQ(form_->cbnGivenByPerson->Get_ID(), 1);
}

TEST_F(BlanksTest, PrintedNumbersOfOneAndOfALongNumberAndATypedPrefix)
{
    {
        TScriptedDialogs dlg;
        dlg.Answer(mrYes);
        FillGiven(1, 2, 6, 1, 1);
        form_->SpeedButton1->click();
    }
    {
        TScriptedDialogs dlg;
        dlg.Answer(mrYes, "от К123 до К124");
        FillGiven(3, 2, 6, 123, 124);
        form_->SpeedButton1->click();
    }
    {
        TScriptedDialogs dlg;
        dlg.Answer(mrYes, "от ZZ0000500 до ZZ0000500");
        FillGiven(1, 2, 6, 500, 500);
        // The box is ticked and the prefix typed after FillGiven, because choosing the kind sets
        // the prefix to АБ. ZZ replaces the prefix alone: the length of 7 still comes from the
        // kind, so 500 becomes ZZ0000500.
        form_->chbGivenPrefix->setChecked(true);
        EXPECT_TRUE(form_->edGivenPrefix->isEnabled());
        form_->edGivenPrefix->setText("ZZ");
        form_->SpeedButton1->click();
    }
    EXPECT_EQ(Scalar("select string_agg(zb_textnumber, ',' order by zb_blanktype, zb_number) from zedablanks"),
              "АБ0000001,ZZ0000500,К123,К124");
}

TEST_F(BlanksTest, ChecksTheHandOutInOrder)
{
    struct Case {
        const char* name;
        std::function<void(TfrmZEDABlanks&)> spoil;
        QString control, text;
    } cases[] = {
        {"kind", [](auto& f) { f.cbnGivenType->setidx(-1); }, "cbnGivenType", "Изберете вид бланка."},
        {"year", [](auto& f) { f.ieGivenYear->clear(); }, "ieGivenYear", "Не сте въвели година, за която се отнася бланката"},
        {"giver", [](auto& f) { f.cbnGivenByPerson->setidx(-1); }, "cbnGivenByPerson", "Изберете служител предал бланките."},
        {"old date", [](auto& f) { f.dtpGivenDate->SetDate(TDateTime(Date().Value - 1826)); }, "dtpGivenDate", "Изберете дата на предаване на бланките."},
        {"district", [](auto& f) { f.cbnGivenSubDev->setidx(-1); }, "cbnGivenSubDev", "Изберете район, на който са предадени бланките."},
        {"receiver", [](auto& f) { f.cbnGivenToPerson->setidx(-1); }, "cbnGivenToPerson", "Изберете служител, на който са предадени бланките."},
        {"first", [](auto& f) { f.inGivenFromNumber->clear(); }, "inGivenFromNumber", "Не сте въвели начален номер."},
        {"last", [](auto& f) { f.inGivenToNumber->clear(); }, "inGivenToNumber", "Не сте въвели краен номер."},
        {"order", [](auto& f) { f.inGivenToNumber->setText("4"); }, "inGivenToNumber", "Въвели сте по-малък краен номер от началния."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dlg;
        // A refused hand-out leaves the typed values, including the one the last case spoiled, so
        // the checked fields all get good values again first. The spoiling comes last, so one
        // field is wrong and the single blink can be tied to it.
        FillGiven(1, 2, 6, 5, 9);
        form_->ieGivenYear->SetIntValue(2026);
        form_->cbnGivenByPerson->setidx(1);
        form_->dtpGivenDate->SetDate(Date());
        c.spoil(*form_);
        form_->SpeedButton1->click();
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        EXPECT_EQ(dlg.Blinks()[0].Text, c.text);
        EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
        EXPECT_EQ(Count("zedablanks"), 0);
    }
    // A future date passes; "No" on the question writes nothing.
    TScriptedDialogs dlg;
    dlg.Answer(mrNo);
    FillGiven(1, 2, 6, 5, 9);
    form_->dtpGivenDate->SetDate(TDateTime(Date().Value + 30));
    form_->SpeedButton1->click();
    EXPECT_TRUE(dlg.Blinks().empty());
    EXPECT_EQ(Count("zedablanks"), 0);
}

TEST_F(BlanksTest, OverlapsAreRefusedByKindAndDistrict)
{
    struct Case { int kind, earlierDistrict, district; bool refused; } cases[] = {
        {1, 2, 2, true}, {1, 3, 2, true},    // counted once, whatever the district
        {2, 2, 2, true}, {2, 3, 2, false},   // counted per district
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.earlierDistrict << "/" << c.district);
        Db().ExecSql("delete from zedablanks");
        Given(c.kind, c.earlierDistrict, 55, 55);
        TScriptedDialogs dlg;
        dlg.Answer(mrYes);
        if (c.refused)
            dlg.Cancel();
        FillGiven(c.kind, c.district, c.district == 2 ? 6 : 8, 50, 60);
        form_->SpeedButton1->click();
        if (c.refused) {
            EXPECT_EQ(Count("zedablanks"), 1);
            EXPECT_EQ(dlg.Last().Caption, "Бланки с тези номера са предоставени вече");
            EXPECT_EQ(dlg.Last().Items, QStringList({"Бланка - Номер", "Дата на връчване", "Район"}));
            EXPECT_EQ(dlg.Last().RowCount, 1);
            EXPECT_EQ(form_->inGivenFromNumber->text(), "50");   // the input stays
        } else {
            EXPECT_EQ(Count("zedablanks"), 12);
        }
    }
}

TEST_F(BlanksTest, AFailingBatchLeavesNothingAndUsesItsNumber)
{
    // The trigger stops the batch at its eighth number, when 50 to 56 may already be inserted. A
    // count of 0 afterwards shows that the range is stored whole or not at all.
    Db().ExecSql("create function refuse57() returns trigger language plpgsql as $$ begin "
                 "if new.zb_number = 57 then raise exception 'номер 57 е спрян'; end if; return new; end $$");
    Db().ExecSql("create trigger refuse57 before insert on zedablanks for each row execute function refuse57()");
    // Reading the sequence uses up a number too. If this read gives 10, the failed batch takes 11
    // and the read at the end gives 12, hence before + 2. PostgreSQL does not take a sequence
    // number back on rollback, so the groups may have gaps.
    const long long before = Scalar("select nextval('gen_zedablanks_group')").toLongLong();
    TScriptedDialogs dlg;
    dlg.Answer(mrYes).Answer(mrOk, "Грешка при запис на данни. Данните не са записани \r\n");
    FillGiven(1, 2, 6, 50, 60);
    form_->SpeedButton1->click();
    EXPECT_EQ(Count("zedablanks"), 0);
    EXPECT_TRUE(dlg.Last().Text.contains("номер 57 е спрян"));
    EXPECT_EQ(Scalar("select nextval('gen_zedablanks_group')").toLongLong(), before + 2);
    EXPECT_EQ(form_->inGivenFromNumber->text(), "50");
}

TEST_F(BlanksTest, ASecondClerkWaitsForTheLockThenMeetsTheNumbers)
{
    auto other = database_->Connect();
    other->starttransaction();
    // The second connection locks the row of kind 1 and then inserts 50 to 60 without committing,
    // so the form can neither see those rows nor pass the lock. The form has to take the lock
    // before it looks for overlaps; a search made earlier would find nothing, and both clerks
    // would hand out 55 to 60.
    other->ExecSql("select zbt_id from zedablanktypes where zbt_id = 1 for update");
    other->ExecSql("insert into zedablanks(zb_blanktype, zb_blankyear, zb_number, zb_textnumber, zb_givendate, zb_givensubdev, "
                   "zb_giventoperson, zb_givenbyperson, zb_group) select 1, extract(year from current_date), n, 'АБ' || n, current_date, 3, 8, 2, 0 "
                   "from generate_series(50, 60) n");
    const int pid = Db().BackendPid();
    bool waited = false;
    // The click blocks this thread until the lock is free, so the commit has to come from another
    // one. It is made whether or not the wait was seen, as the click would otherwise hang. The
    // join then comes before waited is read.
    std::thread t([&] {
        waited = tbxtest::WaitsForALock(*database_, pid);
        other->commit();
    });
    TScriptedDialogs dlg;
    dlg.Answer(mrYes).Cancel();
    FillGiven(1, 2, 6, 55, 70);
    form_->SpeedButton1->click();
    t.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(dlg.Last().RowCount, 6);   // 55 to 60
    EXPECT_EQ(Count("zedablanks"), 11);
}

TEST_F(BlanksTest, AReturnWaitsForTheLockThenMeetsTheOtherReturn)
{
    Given(1, 2, 50, 60);
    auto other = database_->Connect();
    other->starttransaction();
    other->ExecSql("select zbt_id from zedablanktypes where zbt_id = 1 for update");
    // These returns stay uncommitted until the form is seen waiting, so its first check finds 50
    // to 60 all still out and the question is asked. After the Yes it waits, checks again and
    // meets 55 to 57. Without the second check the clerk would write over the other's return
    // dates.
    other->ExecSql("update zedablanks set zb_returneddate = current_date - 1 where zb_number between 55 and 57");
    const int pid = Db().BackendPid();
    bool waited = false;
    std::thread t([&] {
        waited = tbxtest::WaitsForALock(*database_, pid);
        other->commit();
    });
    TScriptedDialogs dlg;
    dlg.Answer(mrYes, "като приети от").Cancel();
    FillReturn(1, 2, 6, 50, 60);
    form_->btnSaveGiven->click();
    t.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(dlg.Last().Caption, "Бланките с тези номера вече са върнати !!!");
    EXPECT_EQ(dlg.Last().RowCount, 3);
    EXPECT_EQ(Count("zedablanks", "zb_returneddate is not null"), 3);
}

TEST_F(BlanksTest, ReturnsTheWholeRangeOfItsDistrict)
{
    Given(1, 2, 50, 60);
    TScriptedDialogs dlg;
    dlg.Answer(mrYes, "Да се регистрират ли Номера от АБ0000050 до АБ0000060 като приети от Район Младост? ");
    FillReturn(1, 2, 6, 50, 60);
    form_->dtpReturnDate->SetDate(TDateTime(Date().Value - 1));
    form_->btnSaveGiven->click();
    EXPECT_EQ(Count("zedablanks", "zb_returneddate = current_date - 1 and zb_returnedtoperson = 1 and zb_returnedbyperson = 6"), 11);
    EXPECT_EQ(form_->cbnBlankType->Get_ID(), -1);
}

TEST_F(BlanksTest, ReturnsThatAreRefused)
{
    // The partial case asks for 50 to 61, twelve numbers of which 61 was not handed out, so a
    // message comes first and then the list of the 11 found. The other cases give either a message
    // or a list.
    struct Case {
        const char* name;
        int district, first, last;
        QString message, gridCaption;
        int gridRows;
    } cases[] = {
        {"none", 2, 200, 210, "Не са намерени предадени бланки с въведените параметри !!!", "", 0},
        {"partial", 2, 50, 61, "Не всички бланки с номера в диапозона от АБ0000050 до АБ0000061 са открити като предадени !!! ",
         "Открити са следните бланки !!!", 11},
        {"other district", 3, 55, 56, "", "Бланки с тези номера са предоставени на други райони !!!", 2},
        {"second return", 2, 40, 45, "", "Бланките с тези номера вече са върнати !!!", 6},
    };
    Given(1, 2, 50, 60);
    Given(1, 2, 40, 45, true);
    // Joins the return dates in the order of the numbers, with a dash for a blank still out.
    // Compared after each refusal, the text shows a change to any single row, which a count could
    // miss.
    const QString before = Scalar("select string_agg(coalesce(zb_returneddate::text, '-'), ',' order by zb_number) from zedablanks");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dlg;
        // No Yes is scripted here, because these refusals come from the check made before the
        // question.
        if (!c.message.isEmpty())
            dlg.Answer(mrOk, c.message);
        if (c.gridRows)
            dlg.Cancel();
        FillReturn(1, c.district, c.district == 2 ? 6 : 8, c.first, c.last);
        form_->btnSaveGiven->click();
        if (c.gridRows) {
            EXPECT_EQ(dlg.Last().Caption, c.gridCaption);
            EXPECT_EQ(dlg.Last().RowCount, c.gridRows);
        }
        EXPECT_EQ(Scalar("select string_agg(coalesce(zb_returneddate::text, '-'), ',' order by zb_number) from zedablanks"), before);
    }
}

// Scripted answers, and a step that runs while the clerk reads a question.
class WhileAsking : public TScriptedDialogs {
public:
    QString When;
    std::function<void()> Step;
    TDialogAnswer Run(const TDialogRequest& r) override
    {
        if (Step && r.Text.contains(When)) {
            // The step is moved out and Step emptied before it runs, so it happens once even if
            // the same text turns up in a later question. The explicit nullptr is needed because a
            // moved-from std::function may still hold something.
            auto s = std::move(Step);
            Step = nullptr;
            s();
        }
        return TScriptedDialogs::Run(r);
    }
};

TEST_F(BlanksTest, AReturnMadeWhileTheQuestionIsReadIsFoundAgain)
{
    Given(1, 2, 50, 60);
    auto other = database_->Connect();
    WhileAsking dlg;
    dlg.When = "като приети от";
    dlg.Step = [&] { other->ExecSql("update zedablanks set zb_returneddate = current_date - 2 where zb_number = 55"); };
    dlg.Answer(mrYes, "като приети от").Cancel();
    FillReturn(1, 2, 6, 50, 60);
    form_->btnSaveGiven->click();
    EXPECT_EQ(Count("zedablanks", "zb_returneddate is not null"), 1);
    EXPECT_EQ(dlg.Last().Caption, "Бланките с тези номера вече са върнати !!!");
    EXPECT_EQ(dlg.Last().Items, QStringList({"Бланка - Номер", "Дата на връщане", "Район"}));
    EXPECT_EQ(dlg.Last().RowCount, 1);
}

TEST_F(BlanksTest, ReportFiltersAndExports)
{
    Given(1, 2, 1, 3);
    Given(2, 3, 10, 11, true);
    // Given writes receiver 6 for any district, so the two rows of district 3 are moved to person
    // 8. Otherwise an employee limit of 6 would return all five rows and prove nothing.
    Db().ExecSql("update zedablanks set zb_giventoperson = 8 where zb_givensubdev = 3");
    auto& f = *form_;
    // Three rows belong to kind 1, district 2 and person 6, two returned ones to kind 2, district
    // 3 and person 8. District 3 with employee 6 gives 3, where applying both limits would give 0.
    // The rows were all given three days ago, so a period that starts and ends on that day finds
    // all 5: both ends count.
    struct Case { const char* name; std::function<void()> set; int rows; } cases[] = {
        {"all", [] {}, 5},
        {"district", [&] { f.srccbSubd->SetCheckedItemsbyids("3"); }, 2},
        // an employee limit wins over the district limit
        {"employee and district", [&] { f.srccbSubd->SetCheckedItemsbyids("3"); f.srccbRes->SetCheckedItemsbyids("6"); }, 3},
        {"kind", [&] { f.srccbBlankType->SetCheckedItemsbyids("2"); }, 2},
        {"unreturned", [&] { f.cbUnreturned->setChecked(true); }, 3},
        {"dates outside", [&] { f.chkUseDate->setChecked(true); f.dtpFrom->SetDate(TDateTime(Date().Value - 2)); f.dtpTo->SetDate(Date()); }, 0},
        {"dates inside", [&] { f.chkUseDate->setChecked(true); f.dtpFrom->SetDate(TDateTime(Date().Value - 3)); f.dtpTo->SetDate(TDateTime(Date().Value - 3)); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filters stay on the form from one report to the next, so each case clears them
        // before setting its own.
        f.srccbSubd->SetCheckedItemsbyids("");
        f.srccbRes->SetCheckedItemsbyids("");
        f.srccbBlankType->SetCheckedItemsbyids("");
        f.cbUnreturned->setChecked(false);
        f.chkUseDate->setChecked(false);
        c.set();
        TScriptedDialogs dlg;
        f.btnReport->click();
        EXPECT_EQ(f.cxGridReport->RowCount(), c.rows);
    }
    f.chkUseDate->setChecked(false);
    f.srccbSubd->SetCheckedItemsbyids("");
    f.btnReport->click();
    EXPECT_EQ(f.cxGridReport->ColumnCaptions(), QStringList({"Номер на бланка", "Вид бланка", "Район", "Дата на предаване", "Предадена на",
                                                              "Дата на връщане", "Върната от"}));
    const QString file = dir_.filePath("blanks.xlsx");
    TScriptedDialogs dlg;
    dlg.File(file);
    f.btnSave->click();
    const auto rows = tbxtest::XlsxRows(file);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].at(0), "Номер на бланка");
    EXPECT_EQ(rows[1].at(0), "X1");   // ordered by kind, year and number
    EXPECT_EQ(rows[5].at(0), "X11");
    EXPECT_EQ(rows[1].at(2), "Район Младост");
}

TEST_F(BlanksTest, Pictures)
{
    TScriptedDialogs dlg;
    Given(1, 2, 1, 3);
    form_->resize(900, 650);
    form_->show();
    // The range is filled in but not saved, so the first picture shows a section in use; the
    // report in the second one gets its rows from Given.
    FillGiven(1, 2, 6, 1, 10);
    QApplication::processEvents();
    EXPECT_TRUE(form_->grab().save(tbxtest::ShotPath("blanks_given.png")));
    tbxtest::ExpectLooksRight(form_.get());
    form_->pc->setCurrentWidget(form_->tsReport);
    form_->btnReport->click();
    QApplication::processEvents();
    EXPECT_TRUE(form_->grab().save(tbxtest::ShotPath("blanks_report.png")));
    tbxtest::ExpectLooksRight(form_.get());
}

} // namespace
