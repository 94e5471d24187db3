/*
 * Folds a group box to its caption line and back. A caption click, a key press on a focused folded
 * box and outside callers all go through SetMinimized, which hides the child widgets, remembers
 * them in hidden_ and caps the height, or undoes this. childEvent adds to the same list while the
 * box is folded. Signals go out once the state, focus policy and title are up to date.
 */
#include "TBetterGroupBox.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace tbx {

TBetterGroupBox::TBetterGroupBox(QWidget* parent) : TBetterGroupBox(QString(), parent) {}

TBetterGroupBox::TBetterGroupBox(const QString& caption, QWidget* parent) : QGroupBox(parent), caption_(caption)
{
    showCaption();
}

TBetterGroupBox::~TBetterGroupBox() = default;

void TBetterGroupBox::SetCaption(const QString& caption)
{
    caption_ = caption;
    showCaption();
}

void TBetterGroupBox::SetFocusWhenFolded(bool on)
{
    focusWhenFolded_ = on;
    applyFocusPolicy();
}

// Folded, a box that asks for it stands in the Tab chain for its hidden controls.
void TBetterGroupBox::applyFocusPolicy()
{
    setFocusPolicy(minimized_ && focusWhenFolded_ ? Qt::StrongFocus : Qt::NoFocus);
}

// caption_ stays free of the mark, so a title set directly through setTitle is lost at the next
// fold or caption change.
void TBetterGroupBox::showCaption()
{
    // ▾ open, ▸ folded: the mark tells the clerk the box folds.
    setTitle((minimized_ ? QStringLiteral("▸ ") : QStringLiteral("▾ ")) + caption_);
}

void TBetterGroupBox::SetMinimized(bool minimized)
{
    // Folding twice would empty hidden_ and save the folded height as the one to restore.
    if (minimized == minimized_)
        return;
    minimized_ = minimized;
    if (minimized) {
        hidden_.clear();
        // A control the form has hidden itself is not listed, so unfolding leaves it hidden.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(this)) {
                hidden_.emplace_back(w);
                w->hide();
            }
        restoreMaxHeight_ = maximumHeight();
        QStyleOptionGroupBox opt;
        initStyleOption(&opt);
        const int titleH = fontMetrics().height() + 10;
        setMaximumHeight(titleH);
    } else {
        // A maximum height set while the box was folded is overwritten here.
        setMaximumHeight(restoreMaxHeight_);
        for (auto& w : hidden_)
            if (w)
                w->show();
        hidden_.clear();
    }
    applyFocusPolicy();
    showCaption();
    if (minimized)
        emit Minimized();
    else
        emit Restored();
    emit MinimizedChanged(minimized);
    updateGeometry();
}

void TBetterGroupBox::mousePressEvent(QMouseEvent* e)
{
    // With a font height of 16, a press at y 22 toggles the fold and one at y 23 goes to the base
    // class.
    if (e->button() == Qt::LeftButton && e->position().y() <= fontMetrics().height() + 6) {
        SetMinimized(!minimized_);
        e->accept();
        return;
    }
    QGroupBox::mousePressEvent(e);
}

// The group box's own handling takes Space for its check box: a folded box
// takes it first.
bool TBetterGroupBox::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress && minimized_ && focusWhenFolded_) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool opens = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (opens && k->modifiers() == Qt::NoModifier) {
            SetMinimized(false);
            // Comes after unfolding, since hidden controls cannot take the focus.
            focusNextChild();
            e->accept();
            return true;
        }
    }
    return QGroupBox::event(e);
}

void TBetterGroupBox::paintEvent(QPaintEvent* e)
{
    QGroupBox::paintEvent(e);
    if (!hasFocus())
        return;
    QStylePainter p(this);
    QStyleOptionGroupBox box;
    initStyleOption(&box);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Two pixels wider on each side: a label spanning 10 to 60 gets a frame from 8 to 62.
    focus.rect = style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, this).adjusted(-2, 0, 2, 0);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

void TBetterGroupBox::focusInEvent(QFocusEvent* e)
{
    QGroupBox::focusInEvent(e);
    // Repaints so that the focus frame from paintEvent appears.
    update();
}

void TBetterGroupBox::focusOutEvent(QFocusEvent* e)
{
    QGroupBox::focusOutEvent(e);
    update();
}

void TBetterGroupBox::childEvent(QChildEvent* e)
{
    QGroupBox::childEvent(e);
    // A control added while folded stays hidden until the box unfolds.
    if (minimized_ && e->type() == QEvent::ChildPolished)
        if (auto* w = qobject_cast<QWidget*>(e->child()); w && !w->isWindow() && !w->isHidden()) {
            // Listed like the others, so unfolding shows it.
            hidden_.emplace_back(w);
            w->hide();
        }
}

} // namespace tbx
