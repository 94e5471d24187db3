#pragma once
// The date picker that may show no date: blank until a date is chosen or set,
// it knows whether the user chose the date, and it tells user changes apart
// from changes made by code. One widget for every form.

#include "platform/rtl/SysUtils.h"

#include <QDateTimeEdit>

namespace tbx {

class TDateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    // Set by code: no user-change signal. A date 0 (30.12.1899) empties it.
    void SetDate(TDateTime d);
    void SetQDate(const QDate& d);
    void Clear();
    // The date (with its time when the edit shows time); 0 when empty.
    TDateTime Date() const;
    QDate QDateValue() const;   // null when empty

    bool HasDate() const { return hasDate_; }
    bool IsEmpty() const { return !hasDate_; }
    // Whether the user chose the date shown (since it was last set or cleared by code).
    bool UserChosen() const { return userChosen_; }

    // The format the date is shown in, " " while no date is shown; a form that
    // tests for the blank format asks DisplayFormat() == " ".
    QString DisplayFormat() const { return hasDate_ ? format_ : QStringLiteral(" "); }
    void SetWithTime(bool withTime);
    void SetMinDate(TDateTime d);
    // The latest day the arrows and the calendar go to (0: none). A later day
    // set by code or typed stays as it is, so the form's own check can name it.
    void SetMaxDate(TDateTime d);
    // The latest day is today, as it is each time the clerk uses the field (a
    // window left open past midnight takes the new day).
    void SetMaxToday();

    // As the user would pick a date in the calendar (tests and key handlers).
    void UserSetDate(TDateTime d);

signals:
    // The user changed the date (typed, stepped or picked it).
    void UserChanged();
    // The date changed, by the user or by code.
    void Changed();
    // The calendar drop-down closed.
    void CloseUp();

protected:
    // Tab leaves the field, blank or not (the arrows Left and Right and the
    // typed separator move between its parts).
    bool event(QEvent* e) override;
    StepEnabled stepEnabled() const override;
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onEdited(const QDateTime& dt);
    void applyBlank();
    QDate latestDay() const;   // null when there is none
    void showDate(const QDateTime& dt);
    QString format_;
    bool hasDate_ = false;
    bool userChosen_ = false;
    bool byCode_ = false;
    // The last digit filled its part and the edit moved on to the next one.
    bool advanced_ = false;
};

} // namespace tbx
