#include "DateEdit.h"

#include "platform/ui/WheelGuard.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>

namespace tbx {
namespace {
// The day that stands for "no date": shown as the blank special text.
const QDate kBlankDay(1899, 12, 30);
}

TDateEdit::TDateEdit(QWidget* parent)
    : QDateTimeEdit(parent), format_(QStringLiteral("dd.MM.yyyy"))
{
    InstallWheelGuard();
    setCalendarPopup(true);
    setMinimumDateTime(QDateTime(kBlankDay, QTime(0, 0)));
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(format_);
    if (calendarWidget()) {
        calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        calendarWidget()->installEventFilter(this);
    }
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TDateEdit::onEdited);
    applyBlank();
}

TDateEdit::~TDateEdit() = default;

void TDateEdit::applyBlank()
{
    byCode_ = true;
    setDateTime(minimumDateTime());
    byCode_ = false;
    hasDate_ = false;
}

void TDateEdit::showDate(const QDateTime& dt)
{
    byCode_ = true;
    setDateTime(dt);
    byCode_ = false;
    hasDate_ = dt.date() != kBlankDay;
}

void TDateEdit::SetDate(TDateTime d)
{
    const bool had = hasDate_;
    const QDateTime before = dateTime();
    userChosen_ = false;
    if (d.IsZero())
        applyBlank();
    else
        showDate(d.ToQDateTime());
    if (had != hasDate_ || before != dateTime())
        emit Changed();
}

void TDateEdit::SetQDate(const QDate& d)
{
    SetDate(d.isValid() ? TDateTime::FromQDate(d) : TDateTime());
}

void TDateEdit::Clear() { SetDate(TDateTime()); }

TDateTime TDateEdit::Date() const
{
    if (!hasDate_)
        return TDateTime();
    const QDateTime dt = dateTime();
    return format_.contains('H') ? TDateTime::FromQDateTime(dt) : TDateTime::FromQDate(dt.date());
}

QDate TDateEdit::QDateValue() const { return hasDate_ ? dateTime().date() : QDate(); }

void TDateEdit::SetWithTime(bool withTime)
{
    format_ = withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy");
    const bool keep = hasDate_;
    byCode_ = true;
    setDisplayFormat(format_);
    byCode_ = false;
    hasDate_ = keep;
}

void TDateEdit::SetMinDate(TDateTime d)
{
    // The blank day stays the minimum (it is "no date"); earlier days are refused on edits.
    setProperty("earliestDay", d.IsZero() ? QVariant() : QVariant(d.ToQDate()));
    if (hasDate_ && !d.IsZero() && dateTime().date() < d.ToQDate())
        showDate(QDateTime(d.ToQDate(), dateTime().time()));
}

void TDateEdit::SetMaxDate(TDateTime d)
{
    setProperty("latestIsToday", false);
    setProperty("latestDay", d.IsZero() ? QVariant() : QVariant(d.ToQDate()));
}

void TDateEdit::SetMaxToday()
{
    setProperty("latestDay", QVariant());
    setProperty("latestIsToday", true);
}

QDate TDateEdit::latestDay() const
{
    if (property("latestIsToday").toBool())
        return tbx::Date().ToQDate();
    return property("latestDay").toDate();
}

void TDateEdit::UserSetDate(TDateTime d)
{
    if (d.IsZero())
        return;
    setDateTime(d.ToQDateTime());   // goes through onEdited as a user change
}

void TDateEdit::onEdited(const QDateTime& dt)
{
    if (byCode_)
        return;
    hasDate_ = dt.date() != kBlankDay;
    const QVariant earliest = property("earliestDay");
    if (hasDate_ && earliest.isValid() && dt.date() < earliest.toDate()) {
        showDate(QDateTime(earliest.toDate(), dt.time()));
    }
    userChosen_ = hasDate_;
    emit Changed();
    emit UserChanged();
}

bool TDateEdit::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget::focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            k->accept();
            return true;
        }
    }
    return QDateTimeEdit::event(e);
}

QAbstractSpinBox::StepEnabled TDateEdit::stepEnabled() const
{
    // A blank field steps either way: both start from today.
    if (!hasDate_)
        return isReadOnly() ? StepEnabled() : (StepUpEnabled | StepDownEnabled);
    return QDateTimeEdit::stepEnabled();
}

void TDateEdit::stepBy(int steps)
{
    // From blank, the arrows start at today rather than at the blank day.
    if (!hasDate_) {
        UserSetDate(tbx::Date());
        return;
    }
    QDateTimeEdit::stepBy(steps);
    const QDate latest = latestDay();
    if (latest.isValid() && dateTime().date() > latest)
        setDateTime(QDateTime(latest, dateTime().time()));
}

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    // Delete makes the field blank again, as the user's change.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const bool had = hasDate_;
        applyBlank();
        userChosen_ = false;
        if (had) {
            emit Changed();
            emit UserChanged();
        }
        e->accept();
        return;
    }
    const QChar typed = e->text().isEmpty() ? QChar() : e->text().at(0);
    if (typed.isDigit()) {
        // Typing a digit into a blank picker starts from today with the day
        // part selected, so that what is typed replaces the parts one by one.
        if (!hasDate_) {
            UserSetDate(tbx::Date());
            setCurrentSectionIndex(0);
            setSelectedSection(sectionAt(0));
        }
        const int before = currentSectionIndex();
        QDateTimeEdit::keyPressEvent(e);
        advanced_ = currentSectionIndex() != before;
        return;
    }
    // "18.12.2026" as typed: the separator after a full part only confirms the
    // move the edit already made, it does not skip a part.
    if (advanced_ && typed.isPunct()) {
        advanced_ = false;
        e->accept();
        return;
    }
    advanced_ = false;
    QDateTimeEdit::keyPressEvent(e);
}

void TDateEdit::focusInEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusInEvent(e);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (calendarWidget() && watched == calendarWidget()) {
        if (e->type() == QEvent::Hide)
            emit CloseUp();
        // A blank picker opens its calendar on this month, not on the blank day's.
        if (e->type() == QEvent::Show && !hasDate_)
            calendarWidget()->setCurrentPage(tbx::Date().ToQDate().year(), tbx::Date().ToQDate().month());
        // The edit hands the calendar its own range just before it shows; the
        // days after the latest one are greyed here.
        const QDate latest = latestDay();
        if (e->type() == QEvent::Show && latest.isValid())
            calendarWidget()->setMaximumDate(latest);
    }
    return QDateTimeEdit::eventFilter(watched, e);
}

} // namespace tbx
