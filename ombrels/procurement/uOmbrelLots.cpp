/*
 * Shows two neighbouring records of a lots table side by side as editable cards and writes typed
 * text back to the table at once. top_ is the zero-based index of the left card's record; Refresh
 * derives each card's row from it, -1 for a card without a record. Filling, writing and lookups go
 * by that row, so a change in the number of records has to be followed by a Refresh. Reading and
 * writing both move the table's current record. Looking up a winner and posting a lot are left to
 * the callbacks, which get the zero-based row.
 */
#include "ombrels/procurement/uOmbrelLots.h"

#include "host/comps/ShowLock.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tbx;

namespace ombrels {

namespace {

// Holds for both the description and the result; counted in QString's UTF-16 units, not bytes.
constexpr int kDescMax = 2048;
constexpr int kWinnerNameMax = 150;

// Sets the member through the reference and also returns the button, so that it can be created
// inside addWidget, whose layout gives it a parent.
QToolButton* navButton(QToolButton*& member, const char* name, const QString& text, const QString& hint)
{
    member = new QToolButton;
    member->setObjectName(QString::fromLatin1(name));
    member->setText(text);
    member->setToolTip(hint);
    return member;
}

// A memo that takes no more characters than its column holds.
void limitMemo(QPlainTextEdit* m, int max)
{
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, max] {
        const QString t = m->toPlainText();
        if (t.size() <= max)
            return;
        // Without the blocker, setPlainText would emit textChanged again from inside this handler.
        QSignalBlocker b(m);
        m->setPlainText(t.left(max));
        // setPlainText puts the cursor at the start, so typing would otherwise go on there.
        m->moveCursor(QTextCursor::End);
    });
}

} // namespace

TLotsStrip::TLotsStrip(TMemTable& lots, QWidget* parent) : QWidget(parent), t_(lots)
{
    using namespace tbx::ui;
    auto* strip = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Card& c = cards[i];
        c.box = new QGroupBox;
        c.box->setObjectName(QStringLiteral("grpLot%1").arg(i + 1));
        c.edNum = new QLineEdit;
        c.edNum->setObjectName(QStringLiteral("edLotNum%1").arg(i + 1));
        // Nine digits always fit an int (999999999 is below 2147483647), so the conversion in
        // write fails only on text that is not a number.
        c.edNum->setMaxLength(9);
        c.edNum->setValidator(nullptr);
        c.edWinner = new QLineEdit;
        c.edWinner->setObjectName(QStringLiteral("edLotWinner%1").arg(i + 1));
        c.edWinner->setMaxLength(kWinnerNameMax);
        c.mmDesc = new QPlainTextEdit;
        c.mmDesc->setObjectName(QStringLiteral("mmLotDesc%1").arg(i + 1));
        c.mmResult = new QPlainTextEdit;
        c.mmResult->setObjectName(QStringLiteral("mmLotResult%1").arg(i + 1));
        // Connected before the handlers that call write: slots run in connection order, so write
        // reads the memo already cut to length.
        limitMemo(c.mmDesc, kDescMax);
        limitMemo(c.mmResult, kDescMax);
        Apply(c.box, Form({
            Field(QStringLiteral("Позиция №"), Item(c.edNum).Width(90)),
            Field(QStringLiteral("Спечелил"), c.edWinner),
            Field(QStringLiteral("Описание"), c.mmDesc),
            Field(QStringLiteral("Резултат"), c.mmResult),
        }));
        strip->addWidget(c.box, 1);
        connect(c.edNum, &QLineEdit::textEdited, this, [this, i](const QString& s) { write(i, QStringLiteral("oml_num"), s); });
        connect(c.edWinner, &QLineEdit::textEdited, this, [this, i](const QString& s) {
            write(i, QStringLiteral("oml_winnername"), s);
            // Every key restarts the wait; it looks up the lot typed in.
            timerRow_ = cards[i].row;
            tmrWinner->start();
        });
        // Unlike textEdited, textChanged also fires when fillCard sets the text; filling_ keeps
        // that from being written back as an edit.
        connect(c.mmDesc, &QPlainTextEdit::textChanged, this, [this, i] { write(i, QStringLiteral("oml_desc"), cards[i].mmDesc->toPlainText()); });
        connect(c.mmResult, &QPlainTextEdit::textChanged, this, [this, i] { write(i, QStringLiteral("oml_result"), cards[i].mmResult->toPlainText()); });
        for (QWidget* w : {static_cast<QWidget*>(c.edNum), static_cast<QWidget*>(c.edWinner),
                           static_cast<QWidget*>(c.mmDesc), static_cast<QWidget*>(c.mmResult)})
            w->installEventFilter(this);
    }
    navLots = new QWidget;
    navLots->setObjectName(QStringLiteral("navLots"));
    auto* nav = new QHBoxLayout(navLots);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(navButton(btnFirst, "btnLotFirst", QStringLiteral("|<"), QStringLiteral("Първа позиция")));
    nav->addWidget(navButton(btnPrior, "btnLotPrior", QStringLiteral("<"), QStringLiteral("Предишна позиция")));
    nav->addWidget(navButton(btnNext, "btnLotNext", QStringLiteral(">"), QStringLiteral("Следваща позиция")));
    nav->addWidget(navButton(btnLast, "btnLotLast", QStringLiteral(">|"), QStringLiteral("Последна позиция")));
    navLotsEdit = new QWidget;
    navLotsEdit->setObjectName(QStringLiteral("navLotsEdit"));
    auto* edit = new QHBoxLayout(navLotsEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->addWidget(navButton(btnInsert, "btnLotInsert", QStringLiteral("+"), QStringLiteral("Нова позиция")));
    edit->addWidget(navButton(btnDelete, "btnLotDelete", QStringLiteral("-"), QStringLiteral("Изтрива позицията")));
    nav->addWidget(navLotsEdit);
    nav->addStretch(1);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addLayout(strip, 1);
    col->addWidget(navLots);

    tmrWinner = new QTimer(this);
    tmrWinner->setObjectName(QStringLiteral("tmrWinner"));
    tmrWinner->setSingleShot(true);
    tmrWinner->setInterval(1500);
    connect(tmrWinner, &QTimer::timeout, this, [this] {
        // The row is cleared before the callback runs. The text comes from the card showing that
        // row now; if neither does, it stays empty and no lookup is made.
        const int row = timerRow_;
        timerRow_ = -1;
        QString text;
        for (const Card& c : cards)
            if (c.row == row)
                text = c.edWinner->text();
        if (row >= 0 && !text.trimmed().isEmpty() && OnWinnerLookup)
            OnWinnerLookup(row, text);
    });
    connect(btnFirst, &QToolButton::clicked, this, [this] { SetTop(0); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { SetTop(top_ - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { SetTop(top_ + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { SetTop(t_.RecordCount() - 2); });
    connect(btnInsert, &QToolButton::clicked, this, [this] {
        if (!writable_)
            return;
        t_.Append();
        t_.Post();
        SetTop(t_.RecordCount() - 2);
        // The new lot is the last record. With three records the cards show rows 1 and 2, so it is
        // on the right; as the only record it is row 0, on the left.
        Card& c = cards[t_.RecordCount() - 1 == cards[0].row ? 0 : 1];
        c.edNum->setFocus();
    });
    connect(btnDelete, &QToolButton::clicked, this, [this] {
        if (!writable_ || t_.IsEmpty())
            return;
        // The focused card's lot is deleted. A mouse click leaves the focus in the editor, as a
        // QToolButton by default takes it only by Tab; with the focus in neither card, the left
        // one counts.
        QWidget* f = focusWidget();
        const int card = f ? cardOf(f) : 0;
        const int row = cards[card < 0 ? 0 : card].row;
        if (row < 0)
            return;
        t_.SetRecNo(row + 1);
        t_.Delete();
        // Refills the cards even if top_ stays the same, and pulls it back when the end is passed:
        // from five records to four, top_ 3 becomes 2.
        SetTop(top_);
    });
    Refresh();
}

TLotsStrip::~TLotsStrip() = default;

// Compares by identity with the four editors of each card; a null pointer or another widget gives
// -1.
int TLotsStrip::cardOf(QObject* o) const
{
    for (int i = 0; i < 2; ++i)
        for (QObject* w : {static_cast<QObject*>(cards[i].edNum), static_cast<QObject*>(cards[i].edWinner),
                           static_cast<QObject*>(cards[i].mmDesc), static_cast<QObject*>(cards[i].mmResult)})
            if (w == o)
                return i;
    return -1;
}

// Accepts out-of-range rows, so the buttons can pass top_ - 1 or the count minus 2 unchecked. With
// five records the highest top is 3; with one record the upper bound is -1 and the result is 0.
void TLotsStrip::SetTop(int row)
{
    const int n = t_.RecordCount();
    row = std::max(0, std::min(row, n - 2));
    if (row != top_) {
        // A lookup that waits belongs to the lot it was typed in, not to the next one shown.
        tmrWinner->stop();
        timerRow_ = -1;
    }
    top_ = row;
    Refresh();
}

void TLotsStrip::Refresh()
{
    const int n = t_.RecordCount();
    // The table may have shrunk since the last call, so top_ is limited here too.
    if (top_ > std::max(0, n - 2))
        top_ = std::max(0, n - 2);
    for (int i = 0; i < 2; ++i) {
        Card& c = cards[i];
        c.row = top_ + i < n ? top_ + i : -1;
        fillCard(c);
    }
    btnPrior->setEnabled(top_ > 0);
    btnFirst->setEnabled(top_ > 0);
    // There is a next lot only if a record lies beyond the right card: with top_ 1 and four
    // records, 3 < 4 holds.
    btnNext->setEnabled(top_ + 2 < n);
    btnLast->setEnabled(top_ + 2 < n);
}

void TLotsStrip::fillCard(Card& c)
{
    // Has to be reset at the end: an early return in between would leave it true, and write would
    // then ignore all typing.
    filling_ = true;
    const bool has = c.row >= 0;
    QString num, winner, desc, result;
    if (has) {
        // Rows count from 0, record numbers from 1.
        t_.SetRecNo(c.row + 1);
        num = t_.FieldByName(QStringLiteral("oml_num")).IsNull() ? QString() : t_.FieldByName(QStringLiteral("oml_num")).AsString();
        winner = t_.FieldByName(QStringLiteral("oml_winnername")).AsString();
        desc = t_.FieldByName(QStringLiteral("oml_desc")).AsString();
        result = t_.FieldByName(QStringLiteral("oml_result")).AsString();
    }
    c.box->setTitle(has ? QStringLiteral("Позиция %1").arg(c.row + 1) : QString());
    c.edNum->setText(num);
    c.edWinner->setText(winner);
    c.mmDesc->setPlainText(desc);
    c.mmResult->setPlainText(result);
    for (QWidget* w : {static_cast<QWidget*>(c.edNum), static_cast<QWidget*>(c.edWinner),
                       static_cast<QWidget*>(c.mmDesc), static_cast<QWidget*>(c.mmResult)})
        w->setEnabled(has);
    // Separate from the enabling above, which depends on the card having a record; this lock
    // depends on the whole strip being writable.
    for (QWidget* w : {static_cast<QWidget*>(c.edNum), static_cast<QWidget*>(c.edWinner),
                       static_cast<QWidget*>(c.mmDesc), static_cast<QWidget*>(c.mmResult)})
        SetShowLocked(w, !writable_);
    filling_ = false;
}

// The Refresh carries the new state to the editors through fillCard.
void TLotsStrip::SetWritable(bool on)
{
    writable_ = on;
    btnInsert->setEnabled(on);
    btnDelete->setEnabled(on);
    Refresh();
}

// Stores one edited field in the record of the given card. A number such as " 12 " is stored as
// 12, while "12a" or an empty text clears the field.
void TLotsStrip::write(int card, const QString& field, const QString& text)
{
    if (filling_ || !writable_)
        return;
    const int row = cards[card].row;
    if (row < 0)
        return;
    // The other card may have been read or written last, so the record is selected anew for each
    // write.
    t_.SetRecNo(row + 1);
    t_.Edit();
    TField& f = t_.FieldByName(field);
    if (field == QLatin1String("oml_num")) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            f.SetAsInteger(v);
        else
            f.Clear();
    } else if (text.isEmpty()) {
        f.Clear();
    } else {
        f.SetAsString(text.left(field == QLatin1String("oml_winnername") ? kWinnerNameMax : kDescMax));
    }
    t_.FieldByName(QStringLiteral("oml_changed")).SetAsInteger(1);
    // Posts to the table only; OnPost is called from eventFilter, when the focus leaves the card.
    t_.Post();
}

// At FocusOut, QApplication::focusWidget() already names the new widget, so moving between editors
// of one card posts nothing. If no widget gets the focus, cardOf gives -1 and the lot is posted.
bool TLotsStrip::eventFilter(QObject* watched, QEvent* event)
{
    const int card = cardOf(watched);
    if (card >= 0) {
        // The lot is posted when the focus leaves its card.
        if (event->type() == QEvent::FocusOut && cards[card].row >= 0 && writable_ && OnPost &&
            cardOf(QApplication::focusWidget()) != card)
            OnPost(cards[card].row);
        if (watched == cards[card].edWinner && event->type() == QEvent::MouseButtonDblClick && writable_ &&
            cards[card].row >= 0 && OnWinnerLookup) {
            // The double-click looks up at once, so the waiting lookup is dropped to avoid a
            // second one. Unlike the timer, it also passes on an empty text.
            tmrWinner->stop();
            timerRow_ = -1;
            OnWinnerLookup(cards[card].row, cards[card].edWinner->text());
            // Consumes the event, so the line edit does not select a word.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ombrels
