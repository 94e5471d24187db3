/*
 * Folds a group box to its caption line by hiding its child widgets and capping its height, and
 * unfolds it by undoing both. A left click in the caption strip goes through SetMinimized, as a
 * call from the form does. The caption is kept apart from the title, which showCaption rebuilds
 * with the fold mark.
 */
#include "TBetterGroupBox.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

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

void TBetterGroupBox::showCaption()
{
    // ▾ open, ▸ folded: the mark tells the clerk the box folds.
    setTitle((minimized_ ? QStringLiteral("▸ ") : QStringLiteral("▾ ")) + caption_);
}

void TBetterGroupBox::SetMinimized(bool minimized)
{
    if (minimized == minimized_)
        return;
    minimized_ = minimized;
    if (minimized) {
        hidden_.clear();
        // Only children that would show are recorded, so one the form had hidden itself stays
        // hidden after unfolding. The test is relative to the box, so it also works before the
        // form is on screen.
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
        setMaximumHeight(restoreMaxHeight_);
        // The guarded pointers turn null when a child is deleted while the box is folded.
        for (auto& w : hidden_)
            if (w)
                w->show();
        hidden_.clear();
    }
    showCaption();
    // The signals come after the flag and the title are set, so a handler may call SetCaption and
    // its text stands.
    if (minimized)
        emit Minimized();
    else
        emit Restored();
    emit MinimizedChanged(minimized);
    updateGeometry();
}

void TBetterGroupBox::mousePressEvent(QMouseEvent* e)
{
    // The strip that reacts is a little lower than the folded box: with a font height of 16 it
    // ends at y 22 of 26.
    if (e->button() == Qt::LeftButton && e->position().y() <= fontMetrics().height() + 6) {
        SetMinimized(!minimized_);
        e->accept();
        return;
    }
    QGroupBox::mousePressEvent(e);
}

void TBetterGroupBox::childEvent(QChildEvent* e)
{
    QGroupBox::childEvent(e);
    // A control added while folded stays hidden until the box unfolds.
    if (minimized_ && e->type() == QEvent::ChildPolished)
        if (auto* w = qobject_cast<QWidget*>(e->child()); w && !w->isWindow() && !w->isHidden()) {
            hidden_.emplace_back(w);
            w->hide();
        }
}

} // namespace tbx
