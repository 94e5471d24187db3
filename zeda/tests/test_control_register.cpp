// The control-and-sanction register as a clerk uses it: the day's records
// (save, edit, delete, clear, the checks, the rights), and the report that
// counts them with the constatation documents, acts and fine tickets.
#include "zeda/registers/uZEDAControl.h"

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
#include <QGroupBox>
#include <QPushButton>

using namespace tbx;
using zeda::TfrmZEDAControl;

namespace {

// Adds to the registers fixture the employees, ordinances, object kinds and ticket types that the
// tests rely on. Open gives a form for a chosen user, Record, Act, Kp and Fish write source rows
// past the form, and Cell reads the resulting cross-tab.
class ControlTest : public regtest::RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        // The fourth value is the class on which the rights depend: 1 may do everything, 3 and 4
        // are limited step by step. Employee 23 is inactive and is there to show that the report's
        // list still offers him. Users 6 and 8 are not created here.
        Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_group, res_state, res_class) values "
                     "(20, 'Администратор', 2, 'T', 1), (21, 'Наблюдател', 2, 'T', 3), (22, 'Гост', 2, 'T', 4), (23, 'Бивш служител', 2, 'F', 2)");
        ord1_ = Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (108, 'Наредба за реда') returning fcval_id").toInt();
        ord2_ = Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (108, 'Наредба за търговията') returning fcval_id").toInt();
        Db().ExecSql("insert into objectkind_nom(objk_id, objk_text) values (1, 'Магазин'), (2, 'Заведение')");
        // Two ticket types share class 25000000 and one belongs to 26000000. The report adds up
        // the first two under fishcount and fishsum and keeps the third apart under fishmovecount
        // and fishmovesum.
        fish1_ = Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (25000000, 'Фиш') returning fcval_id").toInt();
        fish1b_ = Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (25000000, 'Фиш серия Б') returning fcval_id").toInt();
        fish2_ = Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (26000000, 'Фиш (ОД)') returning fcval_id").toInt();
    }
    void TearDown() override
    {
        // The form holds a plain pointer to hqe_ and works on the test database, so it has to go
        // before the base class clears up.
        form_.reset();
        RegistersFixture::TearDown();
    }
    // Replaces the form of an earlier call, so a reference from that call must not be used
    // afterwards. The form only borrows hqe_, which the fixture therefore keeps alive beside it.
    TfrmZEDAControl& Open(int user)
    {
        hqe_ = std::make_unique<tHQExpBase>(Db(), user);
        form_ = std::make_unique<TfrmZEDAControl>();
        form_->Init(hqe_.get());
        form_->SetShowMode(1);
        return *form_;
    }
    void Record(int res, int subdev, const QString& day, int ord, int kind, int count, int sum)
    {
        // The markers follow the order of the columns, where the kind comes before the ordinance,
        // while the parameters have them the other way round. Swapping the last arg() calls to
        // match the signature would exchange the two ids.
        Db().ExecSql(QString("insert into zedacontrol(zc_date, zc_resid, zc_subdevid, zc_objkind, zc_naredbaid, zc_kvitcount, zc_kvitsum) "
                             "values ('%1', %2, %3, %4, %5, %6, %7)").arg(day).arg(res).arg(subdev).arg(kind).arg(ord).arg(count).arg(sum));
    }
    // Acts, constatation documents and tickets take their key from a row in documents, so each
    // helper calls this first, with plug 21, 20 or 25.
    int Doc(int plug) { return Scalar(QString("insert into documents(doc_plugid) values (%1) returning doc_id").arg(plug)).toInt(); }
    // creator, kind and reject are pasted in as SQL, which lets a test pass null. A text such as
    // 'отменен' must bring its own quotes.
    void Act(QString creator, int subdev, const QString& when, int ord, QString kind, int wrong = 0, QString reject = "null")
    {
        Db().ExecSql(QString("insert into actdoc(actd_id, actd_creatorid, actd_naredba, actd_datetime, actd_rajonid, actd_objkind, actd_wrong, "
                             "actd_rejectreason) values (%1, %2, %3, '%4', %5, %6, %7, %8)")
                         .arg(Doc(21)).arg(creator).arg(ord).arg(when).arg(subdev).arg(kind).arg(wrong).arg(reject));
    }
    void Kp(int creator, int subdev, const QString& when, int ord, QString kind, int wrong = 0, QString anul = "null")
    {
        Db().ExecSql(QString("insert into constationdocs(cntd_id, cntd_creator, cntd_naredba, cntd_datetime, cntd_subdevid, cntd_objkind, cntd_wrong, "
                             "cntd_anulreason) values (%1, %2, %3, '%4', %5, %6, %7, %8)")
                         .arg(Doc(20)).arg(creator).arg(ord).arg(when).arg(subdev).arg(kind).arg(wrong).arg(anul));
    }
    // Unlike the other two helpers it takes neither a kind nor an annulment reason; a ticket here
    // can only be marked wrong.
    void Fish(int type, int creator, int subdev, const QString& when, int ord, double sum, int wrong = 0)
    {
        Db().ExecSql(QString("insert into fishdoc(fd_id, fd_type, fd_globa, fd_naredba, fd_date, fd_creator, fd_subdevid, fd_wrong) "
                             "values (%1, %2, %3, %4, '%5', %6, %7, %8)")
                         .arg(Doc(25)).arg(type).arg(sum).arg(ord).arg(when).arg(creator).arg(subdev).arg(wrong));
    }
    // A measure of an employee under an ordinance (0 for the totals) in the cross-tab.
    double Cell(int res, int ord, const QString& measure)
    {
        TDataSet* t = form_->cxDBPivotGrid1->DataSet();
        QString field = "total_" + measure;
        if (ord) {
            // The band is found by the ordinance's text and the field by its ending. Cell(6,
            // ord1_, "actcount") takes the band "Наредба за реда", then its field ending in
            // _actcount, then the row whose vcreator is 6.
            for (const auto& b : form_->cxDBPivotGrid1->ColumnBands())
                if (b.Caption == Scalar(QString("select fcval_text from fclfvalues where fcval_id = %1").arg(ord)))
                    for (const QString& f : b.Fields)
                        if (f.endsWith("_" + measure))
                            field = f;
            // Still a total field, so the ordinance has no column in the cross-tab. That reads as
            // 0, while a missing employee row gives -1 below, and a test can tell the two apart.
            if (field.startsWith("total_"))
                return 0;
        }
        // With res 0 the row is recognised by its caption "Общо", since the totals belong to no
        // single employee.
        for (int r = 0; r < t->RecordCount(); ++r)
            if (res ? t->ValueAt(r, t->FieldIndex("vcreator")).toInt() == res : t->StringAt(r, t->FieldIndex("res_txt")) == "Общо")
                return t->ValueAt(r, t->FieldIndex(field)).toDouble();
        return -1;
    }
    int ord1_ = 0, ord2_ = 0, fish1_ = 0, fish1b_ = 0, fish2_ = 0;
    std::unique_ptr<TfrmZEDAControl> form_;
};

// Opens the form once for each user and compares which controls he may use. Users 20 and 6 get no
// plugrights row here and may do everything, while 21 and 22 have pr_canedit F and differ only by
// class: 21 may still change the district.
TEST_F(ControlTest, RightsByClassAndByTheEditRight)
{
    Db().ExecSql("insert into plugrights(pr_plugid, pr_resid, pr_class, pr_canedit) values (22, 21, 0, 'F'), (22, 22, 0, 'F')");
    struct Case { int user; bool tune, district, employee; } cases[] = {
        {20, true, true, true}, {6, true, true, true}, {21, false, true, false}, {22, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto& f = Open(c.user);
        // The form is never shown, and isVisible() would be false for all its children. isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(!f.btnTune->isHidden(), c.tune);
        EXPECT_EQ(f.cbnRajon->isEnabled(), c.district);
        EXPECT_EQ(f.cbnResolutor->isEnabled(), c.employee);
        EXPECT_EQ(f.srccbRes->isEnabled(), c.employee);
        EXPECT_EQ(f.srccbSubd->isEnabled(), c.employee);
        EXPECT_EQ(f.cbnRajon->Get_ID(), 2);
        EXPECT_EQ(f.cbnResolutor->Get_ID(), c.user);
        if (!c.employee) {
            EXPECT_EQ(f.srccbRes->GetCheckedIds(), QString::number(c.user));
            // another district keeps him in his list, and the report stays his own
            f.cbnRajon->Set_ID(3);
            EXPECT_EQ(f.cbnResolutor->Get_ID(), c.user);
            // Removes the tick that ties the report to the user. The condition must name him all
            // the same, so the limit holds in ReportCondition and not only through the disabled
            // list.
            f.srccbRes->SetCheckedItemsbyids("");
            TParams p;
            EXPECT_EQ(f.ReportCondition(p), QString(" where  (vCreator in (%1))").arg(c.user));
        }
    }
}

TEST_F(ControlTest, YearsAndMonths)
{
    auto& f = Open(6);
    // The years run from the current one down to 2012, both included: in 2024 that makes 2024 -
    // 2012 + 1 = 13 entries.
    ASSERT_EQ(f.srccbYear->Count(), YearOf(Date()) - 2012 + 1);
    EXPECT_EQ(f.srccbYear->IdAt(0), YearOf(Date()));
    EXPECT_EQ(f.srccbYear->IdAt(f.srccbYear->Count() - 1), 2012);
    EXPECT_EQ(f.srccbMonth->IdItems()[1].Text, "Февруари,");
    // Month -1 stands for the whole year. February 2024 has to end on the 29th, and December must
    // end in its own year although the next month begins another.
    struct Case { int month, year; QDate from, to; } cases[] = {
        {2, 2024, {2024, 2, 1}, {2024, 2, 29}}, {12, 2024, {2024, 12, 1}, {2024, 12, 31}}, {-1, 2023, {2023, 1, 1}, {2023, 12, 31}},
    };
    for (const auto& c : cases) {
        // Unticked before each case, so the tick checked at the end must come from the month
        // handler. setidx takes the id here, the year or month itself, and not a position in the
        // list.
        f.chkUseDate->setChecked(false);
        f.srccbYear->setidx(c.year);
        f.srccbMonth->setidx(c.month);
        f.srccbMonthChange();
        EXPECT_EQ(f.dtpFrom->QDateValue(), c.from);
        EXPECT_EQ(f.dtpTo->QDateValue(), c.to);
        EXPECT_TRUE(f.chkUseDate->isChecked());
    }
}

// Leads one record through its whole life using the buttons. The district and employee come from
// Open's defaults, and no object kind is chosen, which is stored as -1.
TEST_F(ControlTest, SaveEditDeleteAndClear)
{
    auto& f = Open(6);
    TScriptedDialogs dlg;
    f.cbnNaredba->Set_ID(ord1_);
    f.ieCount->setText("3");
    f.ieSum->setText("30");
    f.sbSave->click();
    // The date and the ordinance are compared inside the query and come back as t, the form in
    // which concat_ws prints a boolean. The sum 30 returns as 30.00 because the column keeps two
    // decimals.
    EXPECT_EQ(Scalar("select concat_ws('|', zc_date = current_date, zc_resid, zc_subdevid, zc_objkind, zc_naredbaid = " + QString::number(ord1_)
                     + ", zc_kvitcount, zc_kvitsum) from zedacontrol"),
              "t|6|2|-1|t|3|30.00");
    EXPECT_EQ(f.cxgtblInfo->RowCount(), 1);
    EXPECT_EQ(f.cxgtblInfo->FooterText(f.InfoRows().FieldIndex("zc_kvitsum")), "30.00");
    // After a save the values of the record are emptied, but the employee stays, so a clerk can go
    // on with his next record.
    EXPECT_TRUE(f.ieCount->text().isEmpty());
    EXPECT_EQ(f.cbnNaredba->Get_ID(), -1);
    EXPECT_EQ(f.cbnResolutor->Get_ID(), 6);

    // edit: the row's values come into the input, the grid stands still
    f.sbEdit->click();
    EXPECT_TRUE(f.Editing());
    EXPECT_EQ(f.gbInput->title(), "Редактиране на данни");
    EXPECT_TRUE(f.gbInput->styleSheet().contains("#ff0000"));
    EXPECT_EQ(f.ieCount->GetIntValue(), 3);
    EXPECT_EQ(f.cbnNaredba->Get_ID(), ord1_);
    // The grid is locked during the edit, so the selection cannot move away from the record whose
    // values are in the input.
    EXPECT_FALSE(f.cxgtblInfo->isEnabled());
    f.ieCount->setText("5");
    f.cbnObjectKind->Set_ID(2);
    f.sbSave->click();
    // A count of 1 proves that the save updated the record; an insert would have left two.
    EXPECT_EQ(Scalar("select concat_ws('|', count(*), max(zc_kvitcount), max(zc_objkind)) from zedacontrol"), "1|5|2");
    EXPECT_FALSE(f.Editing());
    EXPECT_EQ(f.gbInput->title(), "Въвеждане на данни");

    // clearing leaves the edit state and keeps district, employee and date
    f.sbEdit->click();
    // Clearing must also leave the edit state. Otherwise the next save would overwrite the record
    // that was being edited.
    f.sbClearData->click();
    EXPECT_FALSE(f.Editing());
    EXPECT_TRUE(f.ieSum->text().isEmpty());
    EXPECT_EQ(f.cbnRajon->Get_ID(), 2);

    // No has to keep the record, and it is also the default button, so a hasty Enter deletes
    // nothing.
    dlg.Answer(mrNo, "Избраният запис ще бъде изтрит.");
    f.sbDelete->click();
    EXPECT_EQ(Count("zedacontrol"), 1);
    EXPECT_EQ(dlg.Last().DefaultButton, mbNo);
    dlg.Answer(mrYes, "Избраният запис ще бъде изтрит.");
    f.sbDelete->click();
    EXPECT_EQ(Count("zedacontrol"), 0);
    EXPECT_EQ(f.cxgtblInfo->RowCount(), 0);
    // "Редакция" on an empty grid does not stay pressed
    f.sbEdit->click();
    EXPECT_FALSE(f.Editing());
    EXPECT_EQ(f.gbInput->title(), "Въвеждане на данни");
}

// Every round restores all five fields before it spoils one, so each message is traced to a single
// missing value. The save must end with exactly one blink and no stored row.
TEST_F(ControlTest, TheChecksInOrder)
{
    auto& f = Open(20);
    struct Case { std::function<void()> spoil; QString control, text; } cases[] = {
        {[&] { f.cbnRajon->setidx(-1); }, "cbnRajon", "Не сте въвели Район\\Сектор!"},
        {[&] { f.cbnResolutor->setidx(-1); }, "cbnResolutor", "Не сте въвели служител!"},
        {[&] { f.cbnNaredba->setidx(-1); }, "cbnNaredba", "Не сте въвели наредба!"},
        {[&] { f.ieCount->clear(); }, "ieCount", "Не сте въвели брой квитанции!"},
        {[&] { f.ieSum->clear(); }, "ieSum", "Не сте въвели стойност на квитанциите!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f.cbnRajon->setidx(2);
        f.cbnResolutor->setidx(20);
        f.cbnNaredba->setidx(ord1_);
        f.ieCount->setText("1");
        f.ieSum->setText("10");
        c.spoil();
        // Made inside the loop, so its list of blinks starts empty in each round. The size check
        // before the index keeps [0] from reading an empty list.
        TScriptedDialogs dlg;
        f.sbSave->click();
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        EXPECT_EQ(dlg.Blinks()[0].Text, c.text);
        EXPECT_EQ(Count("zedacontrol"), 0);
    }
}

TEST_F(ControlTest, AFailedSaveAndAVanishedRecordKeepTheInput)
{
    auto& f = Open(6);
    Record(6, 2, QDate::currentDate().toString(Qt::ISODate), ord1_, -1, 2, 20);
    // The record was written after the form had loaded its rows, so the day's records are loaded
    // again; otherwise "Редакция" would find nothing to edit.
    f.SetShowMode(1);
    f.sbEdit->click();
    ASSERT_TRUE(f.Editing());
    // another clerk deletes the record meanwhile
    Db().ExecSql("delete from zedacontrol");
    {
        // The inner block ends this set of scripted answers before the next one is made further
        // down.
        TScriptedDialogs dlg;
        dlg.Answer(mrOk, "Записът вече не съществува.");
        f.ieCount->setText("9");
        // The update finds no row, which is no database error, so the form has to notice it by
        // itself. It must neither report success nor insert the record anew, and the typed 9
        // stays.
        f.sbSave->click();
        EXPECT_TRUE(f.Editing());
        EXPECT_EQ(f.ieCount->text(), "9");
        EXPECT_EQ(Count("zedacontrol"), 0);
    }
    // Leaves the edit state, so the next save is an insert. The trigger below refuses only inserts
    // and would not fire for an update.
    f.sbClearData->click();
    Db().ExecSql("create function nosave() returns trigger language plpgsql as $$ begin raise exception 'дискът е пълен'; end $$");
    Db().ExecSql("create trigger nosave before insert on zedacontrol for each row execute function nosave()");
    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при запис на данните :\r");
    f.cbnNaredba->Set_ID(ord2_);
    f.ieCount->setText("4");
    f.ieSum->setText("40");
    f.sbSave->click();
    EXPECT_TRUE(dlg.Last().Text.contains("дискът е пълен"));
    EXPECT_EQ(f.ieCount->text(), "4");
    EXPECT_EQ(f.cbnNaredba->Get_ID(), ord2_);
}

// Checks the text of the condition, then its place in the report's query, and finally runs the
// query, so a condition that reads well but doesn't execute also fails.
TEST_F(ControlTest, TheWhereTextAndItsRun)
{
    auto& f = Open(20);
    // The district is set before the ticks, because the employee list follows the district. Ticked
    // employees replace the district limit, in the order of the list: "6,23" comes out as (23,6).
    // With nothing ticked the current item counts, so an unlimited report also needs
    // SetItemIndex(-1).
    struct Case { const char* name; std::function<void()> set; QString where; } cases[] = {
        {"no limit", [&] { f.srccbSubd->Set_ID(-1); f.srccbRes->SetCheckedItemsbyids(""); f.srccbRes->SetItemIndex(-1); }, ""},
        {"district", [&] { f.srccbSubd->Set_ID(3); f.srccbRes->SetCheckedItemsbyids(""); f.srccbRes->SetItemIndex(-1); }, " where  (vSubd = 3)"},
        {"employee wins over the district", [&] { f.srccbSubd->Set_ID(2); f.srccbRes->SetCheckedItemsbyids("6,23"); },
         " where  (vCreator in (23,6))"},
        {"nothing ticked, the current item", [&] { f.srccbSubd->Set_ID(2); f.srccbRes->SetCheckedItemsbyids(""); f.srccbRes->SetItemIndex(f.srccbRes->IndexOfId(6)); },
         " where  (vCreator in (6))"},
        {"dates", [&] { f.srccbSubd->Set_ID(-1); f.srccbRes->SetCheckedItemsbyids(""); f.srccbRes->SetItemIndex(-1); f.chkUseDate->setChecked(true); },
         " where ((vdate between $1 and $2))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.chkUseDate->setChecked(false);
        c.set();
        TParams p;
        // Both sides are simplified, since the condition contains double and leading blanks that
        // mean nothing in SQL.
        EXPECT_EQ(f.ReportCondition(p).simplified(), c.where.simplified());
        // every branch carries it, and it runs
        const QString sql = TfrmZEDAControl::ReportSql(c.where);
        // The query has five branches, and each must carry the condition, or one source would be
        // counted without the limit. Searching for an empty text would say nothing, so without a
        // condition the five "group by vDate" are counted instead.
        EXPECT_EQ(sql.count(c.where.isEmpty() ? QString("group by vDate") : c.where), 5);
        TScriptedDialogs dlg;
        f.btnExecuteClick();
        EXPECT_NE(f.ReportRows(), nullptr);
    }
    // the district's list offers every employee of it, active or not
    f.srccbSubd->Set_ID(2);
    EXPECT_GE(f.srccbRes->IndexOfId(23), 0);
}

// Puts several rows of each source on the same employee, district and day, where a join between
// the sources would multiply them. The expected numbers follow from the rows below by plain
// addition.
TEST_F(ControlTest, EachRecordDocumentAndTicketCountsOnce)
{
    const QString day = "2024-03-05";
    // The three records give 3 + 3 + 1 = 7 receipts and 30 + 30 + 5 = 65. Merging the two equal
    // ones would give 4 and 35.
    Record(6, 2, day, ord1_, 1, 3, 30);
    Record(6, 2, day, ord1_, 1, 3, 30);   // equal records: both count
    Record(6, 2, day, ord1_, -1, 1, 5);   // another kind
    // Of the five acts two count: the wrong one, the annulled one and the one without an author
    // drop out. The same rule leaves one of the three constatation documents.
    Act("6", 2, day + " 10:00", ord1_, "1");
    Act("6", 2, day + " 11:00", ord1_, "null");   // beside the record without a kind
    Act("6", 2, day + " 12:00", ord1_, "1", 1);                 // wrong
    Act("6", 2, day + " 12:30", ord1_, "1", 0, "'отменен'");    // annulled
    Act("null", 2, day + " 13:00", ord1_, "1");                 // no author
    Kp(6, 2, day + " 09:00", ord2_, "2");
    Kp(6, 2, day + " 09:30", ord2_, "2", 1);
    Kp(6, 2, day + " 09:40", ord2_, "2", 0, "'анулиран'");
    // Employee 6 gets 2 tickets for 50 + 20 = 70 in the first class and 1 for 100 in the second.
    // The ticket of employee 8 lies in district 3 and brings the total of the first class to 3.
    Fish(fish1_, 6, 2, day + " 14:00", ord1_, 50);
    Fish(fish1b_, 6, 2, day + " 14:30", ord1_, 20, 1);   // a second kind of the class; wrong counts too
    Fish(fish2_, 6, 2, day + " 15:00", ord1_, 100);
    Fish(fish1_, 8, 3, day + " 15:00", ord2_, 10);
    auto& f = Open(20);
    // Open starts the report with limits of its own, so all three are taken off: the district, the
    // ticks and the current item, which would count once nothing is ticked.
    f.srccbSubd->Set_ID(-1);
    f.srccbRes->SetCheckedItemsbyids("");
    f.srccbRes->SetItemIndex(-1);
    TScriptedDialogs dlg;
    f.btnExecuteClick();
    EXPECT_EQ(Cell(6, ord1_, "zc_kvitcount"), 7);
    EXPECT_EQ(Cell(6, ord1_, "zc_kvitsum"), 65);
    EXPECT_EQ(Cell(6, ord1_, "actcount"), 2);
    EXPECT_EQ(Cell(6, ord2_, "cpcount"), 1);
    EXPECT_EQ(Cell(6, ord1_, "fishcount"), 2);
    EXPECT_EQ(Cell(6, ord1_, "fishsum"), 70);
    EXPECT_EQ(Cell(6, ord1_, "fishmovecount"), 1);
    EXPECT_EQ(Cell(6, ord1_, "fishmovesum"), 100);
    EXPECT_EQ(Cell(8, ord2_, "fishcount"), 1);
    EXPECT_EQ(Cell(6, 0, "actcount"), 2);
    EXPECT_EQ(Cell(0, 0, "fishcount"), 3);
    EXPECT_EQ(Cell(0, 0, "zc_kvitsum"), 65);
    // the totals stay last under any sort
    f.cxDBPivotGrid1->SortByField("total_fishcount", Qt::DescendingOrder);
    TDataGrid* g = f.cxDBPivotGrid1;
    // DataRowAt turns the position on screen into the row of the data. Sorted downwards by tickets
    // the total of 3 would otherwise stand above the employee's 2, so the totals row must be kept
    // out of the sort.
    EXPECT_EQ(g->DataSet()->StringAt(g->DataRowAt(g->RowCount() - 1), g->DataSet()->FieldIndex("res_txt")), "Общо");
    g->SortByField("res_txt", Qt::AscendingOrder);
    EXPECT_EQ(g->DataSet()->StringAt(g->DataRowAt(g->RowCount() - 1), g->DataSet()->FieldIndex("res_txt")), "Общо");
    // a filter on the district keeps its rows only
    f.cbFltSubd->SetCheckedItem(f.cbFltSubd->IndexOfId(0), true);   // the first district by name
    const QString firstSubd = f.cbFltSubd->IdItems()[0].Text;
    f.BuildPivot();
    // Which district comes first depends on the sort by name, so the expected count is chosen by
    // it: district 3 has one ticket of the first class and district 2 has two.
    EXPECT_EQ(Cell(0, 0, "fishcount"), firstSubd == "Район Люлин" ? 1 : 2);
    // a day filter: the day of every row keeps them all, and reads as a date
    f.cbFltSubd->SetAllChecked(false);
    // The sources carry times from 09:00 to 15:00, yet the filter offers a single entry, so the
    // time must be cut off before the days are gathered.
    ASSERT_EQ(f.cbFltDate->Count(), 1);
    EXPECT_EQ(f.cbFltDate->IdItems()[0].Text, "05.03.2024");
    f.cbFltDate->SetCheckedItem(0, true);
    f.BuildPivot();
    EXPECT_EQ(Cell(0, 0, "fishcount"), 3);
    f.cbFltDate->SetAllChecked(false);
    // a district limit narrows what runs
    f.srccbSubd->Set_ID(3);
    // Cleared again because the employee list changes with the district. Only the ticket of
    // employee 8 is left, and the act total must read 0.
    f.srccbRes->SetCheckedItemsbyids("");
    f.srccbRes->SetItemIndex(-1);
    f.btnExecuteClick();
    EXPECT_EQ(Cell(0, 0, "fishcount"), 1);
    EXPECT_EQ(Cell(0, 0, "actcount"), 0);
}

TEST_F(ControlTest, DatesOutOfOrderRunNothingAndTheExportHasBothHeaderRows)
{
    Record(6, 2, "2024-03-05", ord1_, 1, 3, 30);
    auto& f = Open(20);
    f.srccbSubd->Set_ID(-1);
    f.srccbRes->SetCheckedItemsbyids("");
    f.srccbRes->SetItemIndex(-1);
    TScriptedDialogs dlg;
    f.btnExecuteClick();
    TDataSet* before = f.ReportRows();
    ASSERT_NE(before, nullptr);
    f.chkUseDate->setChecked(true);
    f.dtpFrom->SetDate(EncodeDate(2024, 3, 6));
    f.dtpTo->SetDate(EncodeDate(2024, 3, 5));
    f.btnExecuteClick();
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Text, "Началната дата е след крайната.");
    // The same pointer means that the report was not run at all: the check stops it before the old
    // rows are replaced.
    EXPECT_EQ(f.ReportRows(), before);
    // equal dates give that day
    f.dtpFrom->SetDate(EncodeDate(2024, 3, 5));
    // The end date is still 5 March, so both limits fall on the record's day. One row shows that
    // both ends are included.
    f.btnExecuteClick();
    EXPECT_EQ(f.ReportRows()->RecordCount(), 1);

    // a report that fails says so and keeps the rows shown
    TDataSet* shown = f.ReportRows();
    // Renaming a column that the query uses makes the report fail while it runs. It is renamed
    // back once the kept rows are checked.
    Db().ExecSql("alter table fishdoc rename column fd_globa to fd_globa_old");
    dlg.Answer(mrOk, "Грешка при изготвяне на справка \r\n");
    f.btnExecuteClick();
    EXPECT_EQ(f.ReportRows(), shown);
    // One row for the employee and one for the totals, while ReportRows() above holds just the
    // single row of the source.
    EXPECT_EQ(f.cxDBPivotGrid1->RowCount(), 2);
    Db().ExecSql("alter table fishdoc rename column fd_globa_old to fd_globa");

    const QString file = dir_.filePath("control.xlsx");
    // The file name is queued before the click, because the export asks for it while the click is
    // being handled.
    dlg.File(file);
    f.btnExport->click();
    const auto rows = tbxtest::XlsxRows(file);
    ASSERT_EQ(rows.size(), 4u);   // the bands, the captions, the employee, the totals
    EXPECT_EQ(rows[0].at(0), "Служител");
    EXPECT_EQ(rows[0].at(1), "Общо");
    // Column 0 is the employee and columns 1 to 8 are the eight measures under "Общо", so the
    // first ordinance begins at 9. A new measure would move this and the captions checked below.
    EXPECT_EQ(rows[0].at(9), "Наредба за реда");
    EXPECT_EQ(rows[1].at(1), "Квит. бр.");
    EXPECT_EQ(rows[1].at(8), "Фиш (ОД) Сума");
    EXPECT_EQ(rows[2].at(0), "Десислава Тодорова");
    EXPECT_EQ(rows[2].at(1), "3");
    EXPECT_EQ(rows[3].at(0), "Общо");
}

// One record of today fills the input page and one from 2024 gives the report a second ordinance,
// so both pages have something to draw.
TEST_F(ControlTest, Pictures)
{
    Record(6, 2, QDate::currentDate().toString(Qt::ISODate), ord1_, 1, 3, 30);
    Record(6, 2, "2024-03-05", ord2_, -1, 2, 12);
    auto& f = Open(6);
    TScriptedDialogs dlg;
    f.resize(900, 650);
    f.show();
    // Lets the layout and the painting finish before the window is captured; the report page needs
    // the same after its rows change.
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("control_input.png")));
    tbxtest::ExpectLooksRight(&f);
    f.pgc->setCurrentWidget(f.tsReport);
    f.btnExecuteClick();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("control_report.png")));
    EXPECT_FALSE(f.cxDBPivotGrid1->horizontalHeader()->isHidden());
    // The header carries the ordinance bands above the captions, so it must be at least two text
    // lines high.
    EXPECT_GE(f.cxDBPivotGrid1->horizontalHeader()->height(), 2 * f.cxDBPivotGrid1->fontMetrics().height());
    tbxtest::ExpectLooksRight(&f);
}

} // namespace
