// The fine ticket's checks and registration on the real database: what a
// clerk's "Запис" stores for each plug, what it refuses and why, and that a
// failure on the way leaves nothing behind and lets the clerk press again.
#include "zeda/tests/test_fish_fixture.h"

#include "host/plugrt/DBPutGet.h"
#include "zeda/common/EntryRules.h"
#include "zeda/common/TimeUtils.h"

using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

// Works on the form directly, without the host, and compares row counts around a save to see what
// it left.
class FishSave : public FishFixture {
protected:
    long long Stored()
    {
        // One sum over the tables a registration writes to, the person's included. Taken before
        // and after an attempt, an equal sum shows that no row stayed behind.
        return Count("documents") + Count("fishdoc") + Count("addresses") + Count("docarticles") + Count("coresp");
    }
};

} // namespace

TEST_F(FishSave, EachPlugRegistersItsTicketWithPlaceArticlesAndPerson)
{
    for (int plug : {25, 26}) {
        SCOPED_TRACE(plug);
        TfrmFishDoc& f = NewFish(plug);
        f.SetShowMode(2);
        // the kind's register index gives the number its prefix
        Choose(f.cbnFDType, plug == 26 ? kindMove : kindTrade);
        // Read before FillGood, which puts a whole number over the prefix.
        EXPECT_EQ(f.edFDocNumber->text(), plug == 26 ? "ОД-" : "ФШ-");
        FillGood(f, plug == 26 ? "ОД-0000777" : "ФШ-0000777");
        // The vehicle's kind and make are typed for both plugs. The row below therefore has Шкода
        // for 25 too, while its registration number stays null and reads as "-".
        Type(f.edKindMps, "Лек автомобил");
        Type(f.edMarkaMPS, "Шкода");
        f.btnSave->click();
        EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
        const int id = f.CurrentDocId();
        ASSERT_GT(id, 0);
        // isVisibleTo asks whether the button would show along with its form, so the answer
        // doesn't depend on the form being on the screen.
        EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
        EXPECT_TRUE(f.btnShowFD->isVisibleTo(&f));
        // The || operator turns a boolean into "true", while concat_ws in the next query writes it
        // as "t"; the two expected texts differ for that reason.
        EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || (doc_dtcor::date = current_date) from documents where doc_id=%1").arg(id)),
                  QString("%1|%2|true").arg(plug).arg(plug == 26 ? "ОД-0000777" : "ФШ-0000777"));
        // the ticket's row: kind, the fine in stotinki, the date at the check's 08:00, the bound columns
        EXPECT_EQ(Scalar(QString("select concat_ws('|', fd_type, fd_globa, to_char(fd_date, 'HH24:MI'), fd_date::date = current_date, "
                                 "fd_regdate is not null, fd_naredba, fd_reason, fd_wrong, fd_creator, fd_creatorpos, fd_subdevid, "
                                 "fd_checkobj, fd_checkobjegn, fd_checkobjaddr, fd_violdesc, coalesce(fd_mps_regnum, '-'), "
                                 "coalesce(fd_mps_marka, '-'), coalesce(fd_anul, '-'), coalesce(fd_tkgendate::text, '-')) from fishdoc where fd_id=%1")
                             .arg(id)),
                  QString("%1|12.50|08:00|t|t|%2|%2|0|%3|1|2|Георги Иванов Петров|7505051234|ул. Раковски 10|"
                          "Продажба на стоки на неразрешено място|%4|%5|-|-")
                      .arg(plug == 26 ? kindMove : kindTrade)
                      .arg(plug == 26 ? list26 : list25)
                      .arg(userId)
                      .arg(plug == 26 ? "СА1234АВ" : "-")
                      .arg("Шкода"));
        // both purposes of the provisions
        EXPECT_EQ(Scalar(QString("select string_agg(da_purpose || ':' || da_chlen || '/' || da_tochka, ',' order by da_purpose) from docarticles where da_docid=%1").arg(id)),
                  "1:5/2,2:31/1");
        // the place carries the author's city district
        EXPECT_EQ(Scalar(QString("select adr_rajon from addresses join fishdoc on adr_id = fd_violplaceid where fd_id=%1").arg(id)), "11");
        // the typed person became a correspondent with the typed address, in Sofia
        EXPECT_EQ(Scalar(QString("select cor_name || '|' || cor_city || '|' || cor_addr || '|' || cor_egn from coresp "
                                 "join doccor on dc_corid = cor_id where dc_docid=%1").arg(id)),
                  "Георги Иванов Петров|София|ул. Раковски 10|7505051234");
    }
}

namespace {

// One way to spoil a ticket that is otherwise good, and the answer expected from the check. As
// only that change separates the form from a valid one, the refusal can be put down to it.
struct CheckCase {
    const char* name;
    std::function<void(TfrmFishDoc&, FishFixture&)> spoil;
    const char* message;   // "" : it registers
    int plug = 25;
    bool box = false;   // told in a message box rather than a blink
};

} // namespace

TEST_F(FishSave, CheckBeforeInsertRefusesInOrderWithTheFirstFault)
{
    // The pairs mark the edges: ФШ-1234 has 7 characters and is refused, ФШ-12345 has 8 and
    // passes, while 8 blanks do not count as a number. A missing registration number stops plug 26
    // only. A fine has to be above 0, with a point and not a comma, and 1.005 has a decimal too
    // many.
    const CheckCase cases[] = {
        {"no kind", [](TfrmFishDoc& f, FishFixture&) { f.cbnFDType->setidx(-1); }, "Не сте въвели вид на фиша"},
        {"7 characters", [](TfrmFishDoc& f, FishFixture&) { f.edFDocNumber->setText("ФШ-1234"); }, "недостатъчно дълъг номер"},
        {"8 characters", [](TfrmFishDoc& f, FishFixture&) { f.edFDocNumber->setText("ФШ-12345"); }, ""},
        {"8 blanks", [](TfrmFishDoc& f, FishFixture&) { f.edFDocNumber->setText("        "); }, "недостатъчно дълъг номер"},
        {"no date", [](TfrmFishDoc& f, FishFixture&) { f.dtpFDocDate->Clear(); }, "Не сте въвели дата на въвеждане на фиша"},
        {"no author", [](TfrmFishDoc& f, FishFixture&) { f.cbnMadeBy->setidx(-1); }, "\"Изготвен от\""},
        {"no district", [](TfrmFishDoc& f, FishFixture&) { f.cbnSubd->setidx(-1); }, "район, за който се отнася"},
        {"no person", [](TfrmFishDoc& f, FishFixture&) { f.edtCheckObject->setText("   "); }, "\"Проверено лице\""},
        {"short description", [](TfrmFishDoc& f, FishFixture&) { f.mmDescr->setPlainText("  кратко    "); }, "недостатъчно дълго описание"},
        {"no ordinance", [](TfrmFishDoc& f, FishFixture&) { f.Articles()->cbnNaredba->setidx(-1); }, "Не сте въвели Наредба", 25, true},
        {"no basis", [](TfrmFishDoc& f, FishFixture&) { f.Articles2()->cbnNaredba->setidx(-1); }, "Не сте въвели Основание", 25, true},
        {"no registration number", [](TfrmFishDoc& f, FishFixture&) { f.edMPSRegNum->clear(); }, "регистрационен номер на МПС", 26},
        {"no registration number, no vehicle", [](TfrmFishDoc& f, FishFixture&) { f.edMPSRegNum->clear(); }, "", 25},
        {"no fine", [](TfrmFishDoc& f, FishFixture&) { f.edgloba->setText("  "); }, "Не сте въвели стойност на глобата"},
        {"fine of 0", [](TfrmFishDoc& f, FishFixture&) { f.edgloba->setText("0"); }, "Некоректна стойност за глоба (0)!"},
        {"fine not a sum", [](TfrmFishDoc& f, FishFixture&) { f.edgloba->setText("12,5"); }, "Некоректна стойност за глоба (12,5)!"},
        {"fine of three decimals", [](TfrmFishDoc& f, FishFixture&) { f.edgloba->setText("1.005"); }, "Некоректна стойност за глоба"},
        // a wrong ticket needs only kind, number and date
        {"wrong and empty",
         [](TfrmFishDoc& f, FishFixture&) {
             // setChecked does not emit clicked, so the question that a real click brings up is
             // not expected here and no answer is queued for it.
             f.cbWrong->setChecked(true);
             f.cbnMadeBy->setidx(-1);
             f.cbnSubd->setidx(-1);
             f.edtCheckObject->clear();
             f.mmDescr->clear();
             f.Articles()->cbnNaredba->setidx(-1);
             f.Articles2()->cbnNaredba->setidx(-1);
             f.edMPSRegNum->clear();
             f.edgloba->clear();
         },
         "", 26},
        {"wrong, still a number", [](TfrmFishDoc& f, FishFixture&) {
             f.cbWrong->setChecked(true);
             // The mark lifts the demands on the other fields but not the one on the number's
             // length: five characters are still too few.
             f.edFDocNumber->setText("ФШ-12");
         }, "недостатъчно дълъг номер"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case, so that nothing spoiled by the case before carries over.
        TfrmFishDoc& f = NewFish(c.plug);
        f.SetShowMode(2);
        FillGood(f, "ФШ-5550001");
        c.spoil(f, *this);
        // Drops what filling the form may have recorded; the text read below must come from the
        // check itself.
        dialogs->ClearRecords();
        // A message box waits for a reply, so its answer is queued before the check runs. A blink
        // needs none.
        if (c.box)
            dialogs->Answer(tbx::mrOk, QString::fromUtf8(c.message));
        const long long before = Stored();
        // The check is called by itself and not through the save button, so even a case that
        // passes must leave the tables as they were.
        const bool ok = f.CheckBeforeInsert();
        EXPECT_EQ(ok, QString(c.message).isEmpty());
        if (!ok) {
            ASSERT_FALSE(dialogs->Texts().isEmpty() && dialogs->Blinks().empty());
            // A blink is preferred when there is one; otherwise the last message box is read. The
            // assertion above guarantees that one of the two exists.
            const QString shown = dialogs->Blinks().empty() ? dialogs->Texts().last() : dialogs->Blinks().back().Text;
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
        }
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(FishSave, WrongTicketIsStoredMarkedWithNoFineAndNoReceivable)
{
    // The plug has a setting for receivables, so the zero count further down is owed to the wrong
    // mark and not to a missing setting.
    SetTake(25, 0, 3, takeKind);
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    Choose(f.cbnFDType, kindTrade);
    Type(f.edFDocNumber, "00099999");
    f.dtpFDocDate->UserSetDate(tbx::Date());
    // Queued ahead of the click, because the question is asked while the click is being handled.
    dialogs->Answer(tbx::mrYes, "сгрешен/непълен");
    f.cbWrong->click();
    ASSERT_TRUE(f.cbWrong->isChecked());
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    // In SQL a null in a || chain makes the whole result null. The match therefore also shows that
    // the fine is stored as 0.00 and not left empty.
    EXPECT_EQ(Scalar(QString("select fd_wrong || '|' || fd_globa || '|' || (fd_tkgendate is null) from fishdoc where fd_id=%1").arg(id)), "1|0.00|true");
    EXPECT_EQ(Count("tk_receivables"), 0);

    // a No keeps the box unticked
    TfrmFishDoc& g = NewFish(25);
    g.SetShowMode(2);
    // The same question answered with No on a second form.
    dialogs->Answer(tbx::mrNo, "сгрешен/непълен");
    g.cbWrong->click();
    EXPECT_FALSE(g.cbWrong->isChecked());
}

TEST_F(FishSave, FailedRowInsertLeavesNothingAndTheSecondPressWorks)
{
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    // A fine of 2000 passes the form's own checks but breaks the constraint added below, so the
    // refusal comes from the database in the middle of the save.
    FillGood(f, "ФШ-0000100", "2000");
    const long long before = Stored();
    const long long cors = Count("coresp");
    // PostgreSQL checks the rows already stored when a constraint is added, so this works only
    // while no stored fine reaches 1000.
    Exec("alter table fishdoc add constraint fish_test_cap check (fd_globa < 1000)");
    dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :");
    f.btnSave->click();
    EXPECT_EQ(f.CurrentDocId(), 0);
    EXPECT_EQ(Stored(), before);
    // The person's row was undone with the rest. An id kept in the form would make the second
    // press link the ticket to a correspondent that no longer exists.
    EXPECT_EQ(f.CorId(), 0);
    // what was typed stays, and "Запис" is still there
    EXPECT_EQ(f.edtCheckObject->text(), "Георги Иванов Петров");
    EXPECT_EQ(f.edgloba->text(), "2000");
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    Exec("alter table fishdoc drop constraint fish_test_cap");
    // Pressed again on the same form with nothing retyped; only the obstacle in the database is
    // gone.
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_globa = 2000").arg(id)), 1);
    // Two provisions and not four: those of the failed press were undone as well.
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(id)), 2);
    // the correspondent made by the failed press went with it: one person more only
    EXPECT_EQ(Count("coresp"), cors + 1);
}

TEST_F(FishSave, FailedBoundColumnsLeaveNothingAndSayWhichStepFailed)
{
    TfrmFishDoc& f = NewFish(26);
    f.SetShowMode(2);
    FillGood(f, "ОД-0000200");
    const long long before = Stored();
    const long long cors = Count("coresp");
    // Null is let through, so a row without its registration number is accepted. The failure then
    // falls on the step that writes the bound columns, and that step's own message is expected,
    // not the one for the row's insert.
    Exec("alter table fishdoc add constraint fish_test_regnum check (fd_mps_regnum is null or fd_mps_regnum <> 'СА1234АВ')");
    dialogs->Answer(tbx::mrOk, "Грешка при запис на допълнителни данни към Глоба с фиш");
    f.btnSave->click();
    EXPECT_EQ(f.CurrentDocId(), 0);
    // The document and the ticket's row have to disappear too, although it was a later step that
    // failed.
    EXPECT_EQ(Stored(), before);
    Exec("alter table fishdoc drop constraint fish_test_regnum");
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select fd_mps_regnum from fishdoc where fd_id=%1").arg(id)), "СА1234АВ");
    // Two presses but one new person, as in the test of the failed insert.
    EXPECT_EQ(Count("coresp"), cors + 1);
}

TEST_F(FishSave, NewTicketStartsWithTheDateNotChosen)
{
    TfrmFishDoc& f = NewFish(25);
    ASSERT_GT(Register(f), 0);
    f.btnNewFDoc->click();
    // The picker shows an unset date by a format of one blank, so that format is what tells "not
    // chosen" from a real date.
    EXPECT_EQ(f.dtpFDocDate->DisplayFormat(), " ");
    EXPECT_EQ(f.CurrentDocId(), 0);
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    FillGood(f, "ФШ-0000301");
    // FillGood sets a date as well, so it is cleared once more to leave the date as the only thing
    // missing.
    f.dtpFDocDate->Clear();
    dialogs->ClearRecords();
    f.btnSave->click();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Не сте въвели дата на въвеждане на фиша");
    EXPECT_EQ(f.CurrentDocId(), 0);
}

TEST_F(FishSave, TakenNumberWarnsOnLeavingTheFieldAndStillRegisters)
{
    TfrmFishDoc& f = NewFish(25);
    ASSERT_GT(Register(f, "ФШ-0000400"), 0);
    // The number is stored under plug 25 and looked up from a form of plug 26: the two plugs share
    // one check for taken numbers.
    TfrmFishDoc& g = NewFish(26);
    g.SetShowMode(2);
    g.edFDocNumber->setText("ФШ-0000400");
    EXPECT_TRUE(g.CheckFDExists());
    dialogs->Answer(tbx::mrOk, "Съществува фиш с този номер");
    // setText does not emit editingFinished, so leaving the field is imitated by hand. The
    // warning's answer is already queued.
    emit g.edFDocNumber->editingFinished();
    // One digit shorter than the stored number: the beginning of a taken number is not itself
    // taken. Blanks, tried next, are not reported either.
    g.edFDocNumber->setText("ФШ-000040");
    EXPECT_FALSE(g.CheckFDExists());
    g.edFDocNumber->setText("       ");
    EXPECT_FALSE(g.CheckFDExists());
    FillGood(g, "ФШ-0000400");
    // The same number is registered a second time, which shows that the check warns and does not
    // forbid.
    g.btnSave->click();
    EXPECT_GT(g.CurrentDocId(), 0);
}

// ------------------------------------------------------------------ late entry

namespace {

// The ticket's date, the server's date, the last day for late entry and the subdivision, with the
// answer expected for them.
struct LateCase {
    const char* name;
    int docY, docM, docD, srvY, srvM, srvD, lateDay, subdiv;
    bool allowed;
};

// The rule is a plain function of its arguments, so these cases need neither the database nor the
// form.
class FishLateEntry : public ::testing::TestWithParam<LateCase> {};

} // namespace

TEST_P(FishLateEntry, Rule)
{
    const LateCase c = GetParam();
    EXPECT_EQ(zeda::LateEntryAllows(tbx::EncodeDate(c.docY, c.docM, c.docD), tbx::EncodeDate(c.srvY, c.srvM, c.srvD), c.lateDay, c.subdiv),
              c.allowed)
        << c.name;
}

// With day 5, a February ticket passes on 4 March and is refused on 5 March, so the day itself is
// already too late. Subdivision 1 and a day of -1 are free of the limit: a ticket of 20 January
// passes on 25 March, even one from the year before under -1. The two December cases cross the
// year's end, where comparing month numbers alone, 12 with 1, would mislead.
INSTANTIATE_TEST_SUITE_P(Cases, FishLateEntry,
                         ::testing::Values(LateCase{"4th, previous month", 2026, 2, 20, 2026, 3, 4, 5, 2, true},
                                           LateCase{"5th, previous month", 2026, 2, 20, 2026, 3, 5, 5, 2, false},
                                           LateCase{"subdivision 1", 2026, 1, 20, 2026, 3, 25, 5, 1, true},
                                           LateCase{"no rule", 2025, 1, 20, 2026, 3, 25, -1, 2, true},
                                           LateCase{"same month", 2026, 3, 1, 2026, 3, 25, 5, 2, true},
                                           LateCase{"December to January, 10th", 2025, 12, 30, 2026, 1, 10, 5, 2, false},
                                           LateCase{"December to January, 2nd", 2025, 12, 30, 2026, 1, 2, 5, 2, true}));

TEST_F(FishSave, LateEntryDayIsSetFromTheMenuAndHoldsTheSave)
{
    TfrmFishDoc& f = NewFish(25);
    // The nearest values outside a month's days, one on each side.
    for (int bad : {0, 32}) {
        // Two dialogs follow one another, the number's input and then the complaint, so both
        // replies are queued before the menu is triggered.
        dialogs->Number(bad, "Крайна дата").Answer(tbx::mrOk, "Въведената стойност не е коректна!");
        f.N1->trigger();
        // Still -1, the value for no rule: a refused number changes nothing.
        EXPECT_EQ(f.LateDay(), -1);
    }
    dialogs->Number(1, "Крайна дата");
    f.N1->trigger();
    EXPECT_EQ(f.LateDay(), 1);
    // Read back through a new tdbputget and not from the form, which proves that the day was
    // stored. The value comes back as text.
    EXPECT_EQ(tbx::tdbputget(&Db(), 25000000).dbgetvalues(2), "1");
    // day 1: a ticket of last month is refused at once, today's passes
    f.SetShowMode(2);
    FillGood(f, "ФШ-0000500");
    // The month is taken from the server's date, the one that the rule compares the ticket with.
    // With day 1 no day of the month comes early enough, so the test gives the same result
    // whenever it is run.
    const QDate srv = zeda::GetSrvDate(&Db()).ToQDate();
    // The first of the server's month less one day: on 25 March 2026 that is 28 February.
    const tbx::TDateTime lastMonth = tbx::TDateTime::FromQDate(QDate(srv.year(), srv.month(), 1).addDays(-1));
    f.dtpFDocDate->UserSetDate(lastMonth);
    dialogs->ClearRecords();
    f.btnSave->click();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Не може да регистрирате Фиш от миналия месец!");
    EXPECT_EQ(f.CurrentDocId(), 0);
    // Only the date is changed on the refused form, so the date alone was what held the save.
    f.dtpFDocDate->UserSetDate(tbx::Date());
    f.btnSave->click();
    EXPECT_GT(f.CurrentDocId(), 0);
}
