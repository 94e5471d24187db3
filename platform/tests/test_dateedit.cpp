// The date picker that may show no date.
#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
// Counts the emissions of one signal. The lambda keeps this object's address and the connection
// lasts as long as the edit, so a Counter must not be copied or moved, and the edit must not emit
// the signal after it is gone.
struct Counter {
    int n = 0;
    template <class Sig>
    Counter(TDateEdit* e, Sig s) { QObject::connect(e, s, [this] { ++n; }); }
};
}

TEST(DateEdit, IsBlankUntilADateIsChosen)
{
    TDateEdit de;
    EXPECT_TRUE(de.IsEmpty());
    EXPECT_FALSE(de.HasDate());
    // Blankness is shown through a display format of one space, which is why text() is trimmed
    // before it is compared below.
    EXPECT_EQ(de.DisplayFormat(), " ");
    // A blank edit reads as day count 0, so zero stands for "no date" here and not for 30.12.1899.
    EXPECT_EQ(de.Date().Value, 0.0);
    EXPECT_TRUE(de.QDateValue().isNull());
    EXPECT_EQ(de.text().trimmed(), "");
}

TEST(DateEdit, CodeChangesAreNoUserChanges)
{
    TDateEdit de;
    Counter user(&de, &TDateEdit::UserChanged);
    Counter any(&de, &TDateEdit::Changed);
    // SetDate raises Changed but not UserChanged, and UserSetDate below raises both: the counts go
    // from 0 and 1 to 1 and 2.
    de.SetDate(EncodeDate(2026, 3, 5));
    EXPECT_TRUE(de.HasDate());
    EXPECT_FALSE(de.UserChosen());
    EXPECT_EQ(de.DisplayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(de.text(), "05.03.2026");
    EXPECT_EQ(de.Date().Value, EncodeDate(2026, 3, 5).Value);
    EXPECT_EQ(user.n, 0);
    EXPECT_EQ(any.n, 1);

    de.UserSetDate(EncodeDate(2026, 4, 1));
    EXPECT_TRUE(de.UserChosen());
    EXPECT_EQ(user.n, 1);
    EXPECT_EQ(any.n, 2);

    de.Clear();
    EXPECT_TRUE(de.IsEmpty());
    EXPECT_FALSE(de.UserChosen());
    EXPECT_EQ(de.DisplayFormat(), " ");
    EXPECT_EQ(user.n, 1);
}

TEST(DateEdit, StepsFromBlankStartAtToday)
{
    TDateEdit de;
    Counter user(&de, &TDateEdit::UserChanged);
    de.show();
    de.setFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&de, &up);
    EXPECT_TRUE(de.HasDate());
    // The first step from blank lands on today itself, not on the day after it.
    EXPECT_EQ(de.QDateValue(), QDate::currentDate());
    EXPECT_TRUE(de.UserChosen());
    EXPECT_GE(user.n, 1);
}

TEST(DateEdit, WithTimeKeepsTheTimeAndTheEarliestDayHolds)
{
    TDateEdit de;
    de.SetWithTime(true);
    const TDateTime when = EncodeDate(2026, 3, 5) + EncodeTime(14, 30, 0);
    de.SetDate(when);
    // 1e-6 of a day is about 0.09 seconds, which leaves room for rounding between the day count
    // and Qt's date and time.
    EXPECT_NEAR(de.Date().Value, when.Value, 1e-6);
    EXPECT_EQ(de.text(), "05.03.2026 14:30");
    // Raising the earliest day moves a date already held, here from 5 to 10 March. The later
    // UserSetDate of 1 January is lifted to the same day.
    de.SetMinDate(EncodeDate(2026, 3, 10));
    EXPECT_EQ(de.QDateValue(), QDate(2026, 3, 10));
    de.UserSetDate(EncodeDate(2026, 1, 1));
    EXPECT_EQ(de.QDateValue(), QDate(2026, 3, 10));
}

TEST(DateEdit, ArrowsAndCalendarStopAtTheLatestDayButCodeAndTypingPass)
{
    TDateEdit de;
    de.SetMaxDate(EncodeDate(2026, 3, 10));
    de.show();
    de.setFocus();
    de.UserSetDate(EncodeDate(2026, 3, 9));
    // With the year section current, one Up from 9 March 2026 would reach 9 March 2027. The step
    // is cut to the limit, 10 March 2026, rather than refused, so the Down below leads to 10 March
    // 2025.
    de.setCurrentSection(QDateTimeEdit::YearSection);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&de, &up);
    EXPECT_EQ(de.QDateValue(), QDate(2026, 3, 10));
    QApplication::sendEvent(&de, &up);
    EXPECT_EQ(de.QDateValue(), QDate(2026, 3, 10));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&de, &down);
    EXPECT_EQ(de.QDateValue(), QDate(2025, 3, 10));
    // the calendar greys the days after it when its drop-down opens
    QWidget* dropDown = de.calendarWidget()->window();
    // If the calendar had no window of its own, show() would act on the edit and no drop-down
    // would have opened before the maximum is read.
    ASSERT_NE(dropDown, &de);
    dropDown->show();
    EXPECT_EQ(de.calendarWidget()->maximumDate(), QDate(2026, 3, 10));
    dropDown->hide();
    // a later day set by code or typed is kept for the form's check to refuse
    de.SetDate(EncodeDate(2026, 4, 1));
    EXPECT_EQ(de.QDateValue(), QDate(2026, 4, 1));
    de.UserSetDate(EncodeDate(2026, 5, 2));
    EXPECT_EQ(de.QDateValue(), QDate(2026, 5, 2));
    // no limit any more
    de.SetMaxDate(TDateTime());
    // A zero date lifted the limit, so the same Up that stopped before now passes from 2026 to
    // 2027.
    de.SetDate(EncodeDate(2026, 3, 10));
    de.setCurrentSection(QDateTimeEdit::YearSection);
    QApplication::sendEvent(&de, &up);
    EXPECT_EQ(de.QDateValue(), QDate(2027, 3, 10));
}

// A window left open past midnight: "not after today" is the day the clerk
// uses the field, not the day the window opened.
TEST(DateEdit, TheLatestDayTodayMovesOnPastMidnight)
{
    // Puts the clock back however the test ends. The shift outlives the edit, and later tests
    // would otherwise run a day ahead.
    struct ClockBack {
        ~ClockBack() { ShiftClock(0); }
    } back;
    TDateEdit de;
    de.SetMaxToday();
    de.show();
    de.setFocus();
    const QDate opened = Date().ToQDate();
    de.UserSetDate(TDateTime::FromQDate(opened));
    de.setCurrentSection(QDateTimeEdit::DaySection);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&de, &up);
    EXPECT_EQ(de.QDateValue(), opened) << "the arrows stop at today";
    // One day in seconds. SetMaxToday is not called again, so the edit has to work out the limit
    // anew when the key arrives.
    ShiftClock(24 * 60 * 60);
    QApplication::sendEvent(&de, &up);
    EXPECT_EQ(de.QDateValue(), opened.addDays(1)) << "the next day is today now";
    QWidget* dropDown = de.calendarWidget()->window();
    dropDown->show();
    EXPECT_EQ(de.calendarWidget()->maximumDate(), opened.addDays(1));
    dropDown->hide();
}
