// The receipt-book register as a clerk uses it: the amounts of a hand-over,
// the opening balance, money accepted back, the checks, the overlap of
// ranges, a failing insert, and the three reports with their export.
#include "zeda/registers/frmZEDAVoucher.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "tests/support/UserInput.h"
#include "tests/support/XlsxRows.h"
#include "zeda/tests/test_registers_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

using namespace tbx;
using zeda::TVoucherForm;

namespace {

// A row of the vertical grid set as the user sets it.
void TypeRow(TcxEditorRow* row, const QString& text)
{
    // The ASSERT macros leave only this helper when they fail, not the test that called it, so the
    // test runs on with the row unset. The row's name goes into the message to tell which one it
    // was.
    auto* le = qobject_cast<QLineEdit*>(row->Editor());
    ASSERT_NE(le, nullptr) << row->Name().toStdString();
    tbxtest::TypeInto(le, text);
    // QLineEdit sends editingFinished on Return or on losing the focus, and neither is certain to
    // happen here, so the signal is sent by hand to end the typing.
    emit le->editingFinished();
}
// Picks by the id of the item, as the database knows it, not by its place in the list. An id
// missing from the list stops the helper before the combo box is touched.
void PickRow(TcxEditorRow* row, long long id)
{
    auto* cb = qobject_cast<QComboBox*>(row->Editor());
    ASSERT_NE(cb, nullptr) << row->Name().toStdString();
    const int i = row->Properties()->IndexOfId(id);
    ASSERT_GE(i, 0) << row->Name().toStdString() << " has no item " << id;
    cb->setCurrentIndex(i);
    // A combo box sends activated only when a person chooses an item, and setCurrentIndex does not
    // count as that. The signal is sent by hand so that handlers waiting for a user's choice run
    // too.
    emit cb->activated(i);
}
// The check box is a child of the row's editor, not the editor itself, hence findChild in place of
// the cast used for the other rows. A click toggles, so a second call takes the tick away again.
void TickRow(TcxEditorRow* row)
{
    auto* ch = row->Editor()->findChild<QCheckBox*>();
    ASSERT_NE(ch, nullptr);
    ch->click();
}
void Press(TcxEditorRow* row)
{
    auto* b = qobject_cast<QPushButton*>(row->Editor());
    ASSERT_NE(b, nullptr);
    b->click();
}
// A null row gives -999, which keeps it apart from -1, the value of a lookup row with nothing
// chosen, and from 0, a real amount.
long long Int(TcxEditorRow* row) { return row->IsNull() ? -999 : row->Value().toLongLong(); }

// The form works on the host context through a plain pointer, so it is made after the base fixture
// has built the context and destroyed before the base fixture drops it. Keep that order in both
// methods when adding to them.
class VoucherTest : public regtest::RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        form_ = std::make_unique<TVoucherForm>();
        form_->Init(hqe_.get());
    }
    void TearDown() override
    {
        form_.reset();
        RegistersFixture::TearDown();
    }
    // Fills a hand-over that passes the form's checks if the interval does. The sector goes before
    // the employee, because choosing the sector is what fills the employee list; employee 6
    // belongs to sector 2. The kind brings its unit price with it, so no price is typed.
    void FillHandOver(int kind, const QString& from, const QString& to)
    {
        auto& f = *form_;
        PickRow(f.vgOutKind, kind);
        PickRow(f.vgOutSubdev, 2);
        PickRow(f.vgOutSubdevPerson, 6);
        TypeRow(f.vgOutFrom, from);
        TypeRow(f.vgOutTo, to);
    }
    // The counterpart for money accepted back. The price is typed as text, and the row then holds
    // it in stotinki: "12,50" becomes 1250.
    void FillIncome(const QString& price)
    {
        auto& f = *form_;
        PickRow(f.vgInSubdev, 2);
        PickRow(f.vgInSubdevPerson, 6);
        TypeRow(f.vgInPrice, price);
    }
    std::unique_ptr<TVoucherForm> form_;
};

// Amounts are whole stotinki in a long long, so sums stay exact. The text has two decimals even
// below one lev (5 gives "0.05") and keeps the sign. Parsing takes a comma or a dot, and a single
// decimal digit means tens: "25,5" is 2550. Empty text is refused, not read as 0.
TEST(Stotinki, TextAndParse)
{
    EXPECT_EQ(StotinkiText(2500), "25.00");
    EXPECT_EQ(StotinkiText(5), "0.05");
    EXPECT_EQ(StotinkiText(-150), "-1.50");
    long long s = 0;
    EXPECT_TRUE(ParseStotinki("25,5", s));
    EXPECT_EQ(s, 2550);
    EXPECT_TRUE(ParseStotinki("0.07", s));
    EXPECT_EQ(s, 7);
    EXPECT_FALSE(ParseStotinki("", s));
    EXPECT_FALSE(ParseStotinki("abc", s));
}

TEST_F(VoucherTest, InitSetsTheDefaults)
{
    auto& f = *form_;
    EXPECT_EQ(f.vgOutKind->Properties()->Count(), 2);   // the receipt-book kinds only
    // Both clerk rows come preset to 1, the number the fixture gives the host context. The sector
    // has no such default: it stands at -1 and shows as empty text.
    EXPECT_EQ(Int(f.vgOutPerson), 1);
    EXPECT_EQ(Int(f.vgInPerson), 1);
    EXPECT_EQ(Int(f.vgOutSubdev), -1);
    EXPECT_EQ(f.vgOutSubdev->DisplayText(), "");
    EXPECT_EQ(Int(f.vgOutYear), YearOf(Date()));
    EXPECT_EQ(f.vgOutFrom->Value().toString(), "0");
    EXPECT_EQ(f.vgRepSubdev->Properties()->GetRealItems().front().Text, "Всички");
    EXPECT_EQ(f.vgRepSubdev->Properties()->Count(), 4);
    EXPECT_EQ(f.cxReportPages->currentWidget(), f.tsInterval);
    EXPECT_EQ(f.cxPageControl->currentWidget(), f.cxVoucherPage);
    // 0 stands for the employees' grid of the year report, which is what an export writes until
    // the clerk enters the sectors' grid.
    EXPECT_EQ(f.LastYearGrid(), 0);
}

// Sector 2 has employees 6 and 7, the latter with res_state 'F', and sector 3 has only employee 8.
// The hand-over list is counted again after the other group's sector changes, since both are
// filled from the same tables.
TEST_F(VoucherTest, SectorFillsItsEmployees)
{
    auto& f = *form_;
    PickRow(f.vgOutSubdev, 2);
    // every employee of the sector, active or not
    EXPECT_EQ(f.vgOutSubdevPerson->Properties()->Count(), 2);
    PickRow(f.vgInSubdev, 3);
    ASSERT_EQ(f.vgInSubdevPerson->Properties()->Count(), 1);
    EXPECT_EQ(f.vgInSubdevPerson->Properties()->GetRealItems().front().Id, 8);
    EXPECT_EQ(f.vgOutSubdevPerson->Properties()->Count(), 2);   // each group its own list
}

// The count is to - from + 1 and the total is the count times the price in stotinki: 101 to 150 at
// 50 gives 50 and 2500. A "from" typed above "to" pulls "to" up with it, so 200 over 150 leaves
// one receipt book and a total of 50. A "to" typed below "from" is left as it is: 100 under 101
// counts 0.
TEST_F(VoucherTest, AmountsFollowTheNumbersAndThePrice)
{
    auto& f = *form_;
    struct Case { const char* name; QStringList steps; long long count, to, total; } cases[] = {
        // steps: "f:N" types "Номер от", "t:N" types "Номер до", "p:X" the unit price
        {"from first", {"f:101", "t:150"}, 50, 150, 2500},
        {"to first", {"t:150", "f:101"}, 50, 150, 2500},
        {"from above to", {"t:150", "f:200"}, 1, 200, 50},
        {"to one below from", {"f:101", "t:100"}, 0, 100, 0},
        {"price changed", {"f:1", "t:10", "p:1,25"}, 10, 10, 1250},
        {"price emptied", {"f:1", "t:10", "p:"}, 10, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset and the new choice of kind start each case from the kind's own price, 0.50 or
        // 50 stotinki. Without them a price typed in one case would carry over into the next.
        f.ResetOutcome();
        PickRow(f.vgOutKind, 11);
        EXPECT_EQ(Int(f.vgOutPrice), 50);
        for (const QString& s : c.steps) {
            // Drops the letter and the colon. For "p:" nothing is left, so the price row is
            // emptied and the total must fall to 0.
            const QString v = s.mid(2);
            TypeRow(s[0] == 'f' ? f.vgOutFrom : s[0] == 't' ? f.vgOutTo : f.vgOutPrice, v);
        }
        EXPECT_EQ(Int(f.vgOutCount), c.count);
        EXPECT_EQ(f.vgOutTo->Value().toString().toLongLong(), c.to);
        EXPECT_EQ(Int(f.vgOutTotal), c.total);
    }
}

TEST_F(VoucherTest, InitialBalanceModeAndItsRow)
{
    auto& f = *form_;
    // The kind, price and numbers are filled before the box is ticked, on purpose: the stored row
    // below must have nulls in those columns, which shows that values in hidden rows do not reach
    // the insert.
    FillHandOver(11, "1", "20");
    EXPECT_TRUE(f.vgOutTotal->ReadOnly());
    TickRow(f.vgInit);
    EXPECT_FALSE(f.vgOutKind->Visible());
    EXPECT_FALSE(f.vgOutPrice->Visible());
    EXPECT_FALSE(f.vgOutNumbers->Visible());
    EXPECT_FALSE(f.vgOutTotal->ReadOnly());
    EXPECT_EQ(f.catOutcome->Caption(), "Инициализация");
    TypeRow(f.vgOutTotal, "100");
    TScriptedDialogs dlg;
    Press(f.vgOutSave);
    // concat_ws leaves out nulls together with their separator, which would shift the later
    // values, so nullable columns are turned into 'N' to hold their place. The opening balance is
    // stored with action type 2 and its amount in zv_outcomesum.
    EXPECT_EQ(Scalar("select concat_ws('|', zv_actiontype, zv_regdate = current_date, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, "
                     "zv_incomesum, coalesce(zv_blanktype::text, 'N'), coalesce(zv_singleprice::text, 'N'), coalesce(zv_startnumber, 'N'), "
                     "coalesce(zv_endnumber, 'N'), coalesce(zv_vouchercount::text, 'N'), coalesce(zv_voucheryear::text, 'N'), "
                     "coalesce(zv_docdate::text, 'N'), coalesce(zv_docnum, 'N')) from zedavouchers"),
              "2|t|1|2|6|100.00|0.00|N|N|N|N|N|N|N|N");
    // the group starts again, the box keeps its state
    EXPECT_EQ(Int(f.vgOutSubdev), -1);
    EXPECT_EQ(f.vgInit->Value().toString(), "T");
    TickRow(f.vgInit);
    EXPECT_TRUE(f.vgOutKind->Visible());
    EXPECT_EQ(f.catOutcome->Caption(), "Предаване на квитации");
}

TEST_F(VoucherTest, HandOverAndMoneyBackAreStoredWithEveryColumn)
{
    auto& f = *form_;
    TScriptedDialogs dlg;
    FillHandOver(11, "101", "150");
    // Init puts in the current year; a fixed one keeps the expected string the same whenever the
    // test runs.
    f.vgOutYear->SetValue(2026);
    Press(f.vgOutSave);
    // The sum of 25.00 is 50 receipts at 0.50. The form's stotinki are stored as leva with two
    // decimals.
    EXPECT_EQ(Scalar("select concat_ws('|', zv_actiontype, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, zv_incomesum, zv_blanktype, "
                     "zv_singleprice, zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear, coalesce(zv_docdate::text, 'N'), "
                     "coalesce(zv_docnum, 'N')) from zedavouchers"),
              "1|1|2|6|25.00|0.00|11|0.50|101|150|50|2026|N|N");
    EXPECT_EQ(Int(f.vgOutKind), -1);
    EXPECT_EQ(f.vgOutFrom->Value().toString(), "0");
    // The query that follows has no condition, so the hand-over's row must go first for the money
    // accepted back to be the only one.
    Db().ExecSql("delete from zedavouchers");
    FillIncome("30");
    // Two days back, so that the document's date cannot be mistaken for the registration date,
    // which is today.
    f.vgInDocDate->SetValue(TDateTime(Date().Value - 2).Value);
    Press(f.vgInSave);   // an empty payment-order number is saved
    // The last column is left without coalesce, and the expected text ends in a separator. That
    // happens only if zv_docnum is an empty string: a null would vanish along with its separator.
    EXPECT_EQ(Scalar("select concat_ws('|', zv_actiontype, zv_regdate = current_date, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, "
                     "zv_incomesum, coalesce(zv_blanktype::text, 'N'), zv_docdate = current_date - 2, zv_docnum) from zedavouchers"),
              "0|t|1|2|6|0.00|30.00|N|t|");
    EXPECT_EQ(Int(f.vgInPrice), 0);
    EXPECT_EQ(Int(f.vgInPerson), 1);
}

// Each case fills a complete group and then breaks one thing, so the message can come only from
// that check. The interval 10 to 8 is refused as an interval, but 10 to 9 gives a count of 0,
// passes that check and stops at the price, with the focus on the price row.
TEST_F(VoucherTest, ChecksInOrderWithTheFocusOnTheRow)
{
    auto& f = *form_;
    // Qt gives the keyboard focus only to widgets that are shown, and the checks move the focus.
    f.show();
    struct Case {
        const char* name;
        std::function<void()> spoil;
        TcxEditorRow* save;
        QString text;
        TcxEditorRow* focus;
    } cases[] = {
        {"date", [&] { FillHandOver(11, "1", "2"); f.vgOutDate->Clear(); }, f.vgOutSave, "Моля, въведете валидна дата.", f.vgOutDate},
        {"kind", [&] { FillHandOver(11, "1", "2"); f.vgOutKind->SetValue(-1); }, f.vgOutSave, "Моля, вид на квитанцията.", f.vgOutKind},
        {"giver", [&] { FillHandOver(11, "1", "2"); f.vgOutPerson->SetValue(-1); }, f.vgOutSave,
         "Моля, въведете служител предал квитанцията.", f.vgOutPerson},
        {"sector", [&] { FillHandOver(11, "1", "2"); f.vgOutSubdev->SetValue(-1); }, f.vgOutSave, "Моля, въведете район/сектор.", f.vgOutSubdev},
        {"receiver", [&] { FillHandOver(11, "1", "2"); f.vgOutSubdevPerson->SetValue(-1); }, f.vgOutSave,
         "Моля, въведете служител приел квитанцията.", f.vgOutSubdevPerson},
        {"interval", [&] { FillHandOver(11, "10", "8"); }, f.vgOutSave, "Моля, въведете валиден интервал за номера на фактурите.", f.vgOutFrom},
        {"count 0 is a price", [&] { FillHandOver(11, "10", "9"); }, f.vgOutSave, "Моля, въведете валидна цена по-голяма от 0.", f.vgOutPrice},
        {"in date", [&] { FillIncome("5"); f.vgInDate->Clear(); }, f.vgInSave, "Моля, въведете валидна дата.", f.vgInDate},
        {"in taker", [&] { FillIncome("5"); f.vgInPerson->SetValue(-1); }, f.vgInSave, "Моля, въведете служител приел квитанцията.", f.vgInPerson},
        {"in sector", [&] { FillIncome("5"); f.vgInSubdev->SetValue(-1); }, f.vgInSave, "Моля, въведете район/сектор.", f.vgInSubdev},
        {"in returner", [&] { FillIncome("5"); f.vgInSubdevPerson->SetValue(-1); }, f.vgInSave, "Моля, въведете служител врънал квитанцията.",
         f.vgInSubdevPerson},
        {"in price", [&] { FillIncome("0"); }, f.vgInSave, "Моля, въведете валидна цена по-голяма от 0.", f.vgInPrice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both groups are reset, or a row spoiled by an earlier case would trip its own check
        // ahead of the one meant here.
        f.ResetOutcome();
        f.ResetIncome();
        c.spoil();
        // A fresh script for each case, so Last() is the box of this save and not of an earlier
        // one.
        TScriptedDialogs dlg;
        dlg.Answer(mrOk, c.text);
        Press(c.save);
        EXPECT_EQ(dlg.Last().Buttons, TMsgDlgButtons(mbOK));
        EXPECT_EQ(f.cxVGVoucher->FocusedRow(), c.focus);
        EXPECT_EQ(Count("zedavouchers"), 0);
    }
}

// The range 101 to 150 was given to sector 3, while the new hand-overs go to sector 2: a number is
// taken whoever holds it, within one kind and one year. Sharing only 101 is already an overlap,
// and so is enclosing the whole range; 151 is free. The numbers are stored as text, where "99"
// sorts after "101", so 99 to 200 is caught only by comparing them as numbers.
TEST_F(VoucherTest, OverlappingRangesAreRefused)
{
    auto& f = *form_;
    Db().ExecSql("insert into zedavouchers(zv_actiontype, zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, zv_blanktype, "
                 "zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear) values (1, current_date - 3, 1, 3, 8, 10, 11, '101', '150', 50, 2026)");
    struct Case { int kind, year; QString from, to; bool refused; } cases[] = {
        {11, 2026, "140", "160", true}, {11, 2026, "90", "101", true}, {11, 2026, "99", "200", true},
        {11, 2026, "151", "160", false}, {12, 2026, "101", "150", false}, {11, 2025, "101", "150", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.year << " " << c.from.toStdString() << "-" << c.to.toStdString());
        // Removes what an accepted case stored, so that the count below is 0 or 1 for this case
        // alone. The row of sector 3 stays, as the cases are measured against it.
        Db().ExecSql("delete from zedavouchers where zv_subdev = 2");
        f.ResetOutcome();
        FillHandOver(c.kind, c.from, c.to);
        f.vgOutYear->SetValue(c.year);
        TScriptedDialogs dlg;
        // Only a refusal opens a window, the list of the clashing hand-overs, and Cancel closes
        // it. An accepted range saves without asking.
        if (c.refused)
            dlg.Cancel();
        Press(f.vgOutSave);
        EXPECT_EQ(Count("zedavouchers", "zv_subdev = 2"), c.refused ? 0 : 1);
        if (c.refused) {
            EXPECT_EQ(dlg.Last().Caption, "Квитанции с тези номера са предадени вече");
            EXPECT_EQ(dlg.Last().RowCount, 1);
            EXPECT_EQ(f.vgOutFrom->Value().toString(), c.from);   // the input stays
        }
    }
}

// A trigger raises an exception on the insert, so the form meets a real server error after its own
// checks have passed. The clerk must see the server's cause in the box and find the amount and the
// employee still filled in, to try again.
TEST_F(VoucherTest, AFailedInsertKeepsTheFields)
{
    Db().ExecSql("create function nomoney() returns trigger language plpgsql as $$ begin raise exception 'касата е затворена'; end $$");
    Db().ExecSql("create trigger nomoney before insert on zedavouchers for each row execute function nomoney()");
    auto& f = *form_;
    FillIncome("12,50");
    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при запис в БД.\r");
    Press(f.vgInSave);
    EXPECT_TRUE(dlg.Last().Text.contains("касата е затворена"));
    EXPECT_EQ(Int(f.vgInPrice), 1250);
    EXPECT_EQ(Int(f.vgInSubdevPerson), 6);
}

TEST_F(VoucherTest, TheKeyboardAlone)
{
    auto& f = *form_;
    f.resize(900, 650);
    f.show();
    QApplication::setActiveWindow(&f);
    FillHandOver(11, "1", "4");
    // Enter moves from row to row
    f.vgOutSubdevPerson->Editor()->setFocus();
    // The grid keeps a focused row of its own beside Qt's focus, so both are set to the same row
    // before Enter is sent.
    f.cxVGVoucher->SetFocusedRow(f.vgOutSubdevPerson);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.vgOutSubdevPerson->Editor(), &enter);
    EXPECT_EQ(f.cxVGVoucher->FocusedRow(), f.vgOutFrom);
    // Enter on the button row saves
    TScriptedDialogs dlg;
    // The same event object can be sent again, since sendEvent does not take ownership of it. The
    // range 1 to 4 is what gives the count of 4 below.
    QApplication::sendEvent(f.vgOutSave->Editor(), &enter);
    EXPECT_EQ(Count("zedavouchers", "zv_actiontype = 1 and zv_vouchercount = 4"), 1);
    // Space on the check row ticks it
    auto* box = f.vgInit->Editor()->findChild<QCheckBox*>();
    box->setFocus();
    // A check box goes down when Space is pressed and toggles only when it is released, so both
    // events are needed.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(box, &space);
    QApplication::sendEvent(box, &spaceUp);
    EXPECT_EQ(f.vgInit->Value().toString(), "T");
    EXPECT_FALSE(f.vgOutKind->Visible());
    // Shift+F10 on a report opens "Запис"
    f.cxPageControl->setCurrentWidget(f.cxReportPage);
    QKeyEvent menu(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::sendEvent(f.cxGridInterval, &menu);
    EXPECT_TRUE(f.pmExport->isVisible());
    EXPECT_TRUE(f.pmExport->actions().contains(f.miExport));
    // The menu stays open after the key, and is closed here so that it does not outlive the check.
    f.pmExport->hide();
}

// One movement of each action type, all for employee 6 of sector 2, in three different months.
// Taken together, 125 was handed out and 30 came back, which leaves a balance of -95. The counts
// and sums in the tests below rest on these rows, so a change here changes them too.
class VoucherReports : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        // one sector: an opening balance of 100, a hand-over of 25 and 30 accepted back
        Db().ExecSql("insert into zedavouchers(zv_actiontype, zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, zv_incomesum, "
                     "zv_blanktype, zv_singleprice, zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear, zv_docdate, zv_docnum) values "
                     "(2, date '2026-01-10', 1, 2, 6, 100, 0, null, null, null, null, null, null, null, null), "
                     "(1, date '2026-02-05', 1, 2, 6, 25, 0, 11, 0.5, '101', '150', 50, 2026, null, null), "
                     "(0, date '2026-03-20', 1, 2, 6, 0, 30, null, null, null, null, null, null, date '2026-03-19', '77')");
        // The period covers the whole of 2026, so that no movement is left out unless a test
        // narrows it.
        form_->vgRepFrom->SetValue(TDateTime::FromQDate(QDate(2026, 1, 1)).Value);
        form_->vgRepTo->SetValue(TDateTime::FromQDate(QDate(2026, 12, 31)).Value);
    }
    // The run button makes the report of the page that is open, so the page has to be chosen
    // first.
    void Run(QWidget* page)
    {
        form_->cxReportPages->setCurrentWidget(page);
        Press(form_->vgRepRun);
    }
    // View rows count the group rows as well, so the row is translated into one of the data set
    // before the text is read. ShownText gives what the clerk sees, such as "100.00 лв.", not the
    // stored number.
    QString Cell(TDataGrid* g, int viewRow, const QString& field)
    {
        const int row = g->DataRowAt(viewRow);
        const int f = g->DataSet()->FieldIndex(field);
        return g->Model()->ShownText(row, f);
    }
};

TEST_F(VoucherReports, IntervalRowsLabelsAndGroups)
{
    auto& f = *form_;
    TScriptedDialogs dlg;
    Run(f.tsInterval);
    TDataGrid* g = f.cxGridInterval;
    ASSERT_EQ(g->RowCount(), 4);   // the sector's group row and three movements
    EXPECT_TRUE(g->IsGroupRow(0));
    EXPECT_EQ(g->GroupText(0), "Район : Район Младост");
    EXPECT_EQ(Cell(g, 1, "zbt_name"), "Инициализация");
    EXPECT_EQ(Cell(g, 2, "zbt_name"), "Книжка 50");
    EXPECT_EQ(Cell(g, 3, "zbt_name"), "Върнати квитанции");
    EXPECT_EQ(Cell(g, 1, "voucheroutcome"), "100.00 лв.");
    EXPECT_EQ(Cell(g, 3, "voucheroutcome"), "0.00 лв.");
    // The footer adds up the movements, 100 + 25 + 0, and shows the sum without the currency.
    EXPECT_EQ(g->FooterText(g->DataSet()->FieldIndex("voucheroutcome")), "125.00");
    EXPECT_EQ(g->FooterText(g->DataSet()->FieldIndex("voucherincome")), "30.00");
    EXPECT_FALSE(g->ColumnCaptions().contains("Район"));   // the group column is hidden
    // The first row is focused: the group row, which changes no label.
    EXPECT_EQ(f.lblStartSaldo->text(), "Начално Сладо:");
    // The report is not run again, so the grid keeps its three movements; the labels are worked
    // out when the focused row changes. With the start moved to 1 February, only the opening
    // balance of 100 lies before it, hence -100.00, while the current state is 30 - 125.
    f.vgRepFrom->SetValue(TDateTime::FromQDate(QDate(2026, 2, 1)).Value);
    g->setCurrentIndex(g->model()->index(2, 0));
    EXPECT_EQ(f.lblStartSaldo->text(), "Начално салдо: -100.00 лв.");
    EXPECT_EQ(f.lblCurrent->text(), "Текущо състояние: -95.00 лв.");
    EXPECT_EQ(f.lblSector->text(), "Район/Сектор: Район Младост");
    // Going back to the group row leaves the labels of the last movement in place.
    g->setCurrentIndex(g->model()->index(0, 0));
    EXPECT_EQ(f.lblCurrent->text(), "Текущо състояние: -95.00 лв.");
}

// Both ends of the period are inclusive: 5 February to 5 February finds that day's hand-over. A
// start of 6 February without an end leaves only the March payment. Type 0 and sector 0 set no
// limit.
TEST_F(VoucherReports, ConditionsByTypeSectorAndDates)
{
    auto& f = *form_;
    struct Case { const char* name; int type; int sector; QDate from, to; int rows; } cases[] = {
        {"all", 0, 0, {2026, 1, 1}, {2026, 12, 31}, 3},
        {"accepted", 1, 0, {2026, 1, 1}, {2026, 12, 31}, 1},
        {"handed", 2, 2, {2026, 1, 1}, {2026, 12, 31}, 1},
        {"other sector", 0, 3, {2026, 1, 1}, {2026, 12, 31}, 0},
        {"equal dates give that day", 0, 0, {2026, 2, 5}, {2026, 2, 5}, 1},
        {"no dates", 0, 0, {}, {}, 3},
        {"from only", 0, 0, {2026, 2, 6}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickRow(f.vgRepType, c.type);
        PickRow(f.vgRepSubdev, c.sector);
        // A default QDate is invalid and becomes an empty QVariant, which clears the row and
        // leaves that side of the period open.
        f.vgRepFrom->SetValue(c.from.isValid() ? QVariant(TDateTime::FromQDate(c.from).Value) : QVariant());
        f.vgRepTo->SetValue(c.to.isValid() ? QVariant(TDateTime::FromQDate(c.to).Value) : QVariant());
        TScriptedDialogs dlg;
        Run(f.tsInterval);
        EXPECT_EQ(f.cxGridInterval->DataSet()->RecordCount(), c.rows);
    }
}

TEST_F(VoucherReports, YearMonthAndExport)
{
    auto& f = *form_;
    TScriptedDialogs dlg;
    Run(f.tsYear);
    TDataSet* up = f.cxGridYear->DataSet();
    ASSERT_EQ(up->RecordCount(), 1);
    EXPECT_EQ(up->FieldByName("yearoutcome").AsFloat(), 125);
    EXPECT_EQ(up->FieldByName("yearincome").AsFloat(), 30);
    // Here the difference is handed out less accounted for, 125 - 30, so the sign is the reverse
    // of the balance in the interval report's label.
    EXPECT_EQ(up->FieldByName("yeardiff").AsFloat(), 95);
    EXPECT_EQ(f.cxGridYear->ColumnCaptions(), QStringList({"Район", "Получени квитанции /лв./", "Отчетени квитанции /лв./", "Неотчетени квитанции /лв./"}));
    EXPECT_EQ(f.cxGridYearDetail->RowCount(), 2);
    EXPECT_TRUE(f.cxGridYearDetail->IsGroupRow(0));

    // page 0 before either grid was entered exports the employees
    const QString file = dir_.filePath("year.xlsx");
    dlg.File(file);
    f.miExport->trigger();
    auto rows = tbxtest::XlsxRows(file);
    ASSERT_EQ(rows.size(), 4u);   // captions, the group, the employee, the sums
    EXPECT_EQ(rows[0].at(0), "Служител");
    EXPECT_EQ(rows[1].at(0), "Район : Район Младост");
    EXPECT_EQ(rows[2].at(0), "Десислава Тодорова");
    EXPECT_EQ(rows[3].at(1), "125");
    // The export follows the grid entered last, and the form learns of that from the focus event.
    // It is sent directly, so the test does not depend on the window being active.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(f.cxGridYear, &in);   // the clerk clicks into the sectors
    EXPECT_EQ(f.LastYearGrid(), 1);
    const QString file2 = dir_.filePath("year2.xlsx");
    dlg.File(file2);
    f.miExport->trigger();
    rows = tbxtest::XlsxRows(file2);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(0), "Район");

    Run(f.tsMonth);
    TDataSet* m = f.cxGridMonth->DataSet();
    ASSERT_EQ(m->RecordCount(), 2);   // the employee and the totals
    // The period runs to December, yet only the three months with movements get a column.
    EXPECT_EQ(f.cxGridMonth->ColumnCaptions(), QStringList({"Район/Сектор", "Служител", "01.2026", "02.2026", "03.2026", "Общо"}));
    // The month fields are counted from 0, so c2 is March, the month of the payment. The total is
    // the same 30, because no other month has income.
    EXPECT_EQ(m->FieldByName("c2_monthincome").AsFloat(), 30);
    EXPECT_EQ(m->FieldByName("total_monthincome").AsFloat(), 30);
    m->Last();
    EXPECT_EQ(m->FieldByName("sd_text").AsString(), "Общо");
    const QString file3 = dir_.filePath("month.xlsx");
    dlg.File(file3);
    f.miExport->trigger();
    rows = tbxtest::XlsxRows(file3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at(0), "Общо");

    // a report that fails says so and keeps what was shown
    Db().ExecSql("alter table zedavouchers rename column zv_docnum to zv_docnum2");
    // This comes last because the renamed column would break later reports in this test as well.
    // Pending at 0 shows that the error box did appear.
    dlg.Answer(mrOk, "Грешка при изготвяне на справка \r\n");
    Run(f.tsInterval);
    EXPECT_EQ(dlg.Pending(), 0);
}

// The hand-over is typed but not saved, so the reports still show only the seeded movements.
TEST_F(VoucherReports, Pictures)
{
    auto& f = *form_;
    TScriptedDialogs dlg;
    f.resize(900, 650);
    f.show();
    FillHandOver(11, "101", "150");
    // Lets the waiting layout and paint events run, so that the picture shows the finished form.
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("voucher_entry.png")));
    tbxtest::ExpectLooksRight(&f);
    TickRow(f.vgInit);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("voucher_init.png")));
    f.cxPageControl->setCurrentWidget(f.cxReportPage);
    for (QWidget* page : {f.tsYear, f.tsInterval, f.tsMonth}) {
        Run(page);
        QApplication::processEvents();
        // The page's object name goes into the file name, which keeps the three report pictures
        // from overwriting each other.
        EXPECT_TRUE(f.grab().save(tbxtest::ShotPath(QString("voucher_report_%1.png").arg(page->objectName()))));
        tbxtest::ExpectLooksRight(&f);
    }
}

} // namespace
