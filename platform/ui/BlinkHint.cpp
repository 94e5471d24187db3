#include "BlinkHint.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace tbx {

QColor TColorToQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

namespace {

// A field the clerk types in or clicks: the hint must not lie over one.
bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

// The part of w the clerk sees, in the window's coordinates.
QRect seenRect(const QWidget* w, const QWidget* window)
{
    const QRect vis = w->visibleRegion().boundingRect();
    if (vis.isEmpty())
        return QRect();
    return QRect(w->mapTo(window, vis.topLeft()), vis.size());
}

} // namespace

QPoint HintPlace(const QWidget* control, const QSize& size)
{
    const QWidget* host = control->window();
    const QRect c(control->mapTo(host, QPoint(0, 0)), control->size());
    // Fields must stay free; captions should, when a place allows it.
    std::vector<QRect> inputs, captions;
    for (const QWidget* w : host->findChildren<QWidget*>()) {
        if (w == control || control->isAncestorOf(w) || !w->isVisible()
            || w->objectName().startsWith(QLatin1String("blinkhint_")))
            continue;
        if (auto* box = qobject_cast<const QGroupBox*>(w); box && !box->title().isEmpty()) {
            const QFontMetrics fm = box->fontMetrics();
            const QRect title(box->mapTo(host, QPoint(0, 0)), QSize(fm.horizontalAdvance(box->title()) + 20, fm.height() + 4));
            if (!seenRect(box, host).intersected(title).isEmpty())
                captions.push_back(title);
            continue;
        }
        if (w->isAncestorOf(control))
            continue;
        const QRect r = seenRect(w, host);
        if (r.isEmpty())
            continue;
        if (isInput(w))
            inputs.push_back(r);
        else if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
            captions.push_back(r);
    }
    // Below, above, to the right, to the left; left-aligned first, then right-aligned.
    const int w = size.width(), h = size.height();
    const QPoint tries[] = {
        {c.left(), c.bottom() + 3},     {c.left(), c.top() - h - 2},      {c.right() - w + 1, c.top() - h - 2},
        {c.right() - w + 1, c.bottom() + 3}, {c.right() + 4, c.top()},    {c.left() - w - 4, c.top()},
        {c.right() + 4, c.bottom() - h + 1}, {c.left() - w - 4, c.bottom() - h + 1},
    };
    auto covered = [](const QRect& r, const std::vector<QRect>& rects) {
        long long a = 0;
        for (const QRect& o : rects) {
            const QRect x = r.intersected(o);
            a += (long long)x.width() * x.height();
        }
        return a;
    };
    QPoint best = tries[0];
    long long bestCover = -1;
    for (QPoint p : tries) {
        p.setX(std::clamp(p.x(), 0, std::max(0, host->width() - w)));
        p.setY(std::clamp(p.y(), 0, std::max(0, host->height() - h)));
        const QRect r(p, size);
        // The control itself must stay readable, other fields come next, captions last.
        const long long cover = (r.intersects(c) ? 1000000000LL : 0) + covered(r, inputs) * 1000 + covered(r, captions);
        if (bestCover < 0 || cover < bestCover) {
            best = p;
            bestCover = cover;
        }
        if (cover == 0)
            break;
    }
    return best;
}

QLabel* ShowBlinkHint(QWidget* control, const QString& text, int colour, int blinks, bool steady)
{
    if (!control)
        return nullptr;
    QWidget* host = control->window();
    // One hint per control: a new check replaces the old note.
    const QString name = QStringLiteral("blinkhint_") + QString::number(quintptr(control), 16);
    if (auto* old = host->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly))
        old->deleteLater();

    auto* hint = new QLabel(text, host);   // owned by the window
    hint->setObjectName(name);
    const QColor c = TColorToQColor(colour);
    hint->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; color: %1; border: 2px solid %1;"
                                       " padding: 3px 6px; font-weight: bold; }")
                            .arg(c.name()));
    hint->setWordWrap(false);
    hint->adjustSize();
    if (hint->width() > host->width() - 8 && host->width() > 100) {
        hint->setWordWrap(true);
        hint->setFixedWidth(host->width() - 8);
        hint->adjustSize();
    }
    hint->move(HintPlace(control, hint->size()));
    hint->raise();
    hint->show();
    // The hint belongs to its control: when the control is hidden (another
    // page shown, a box folded) or goes, so does the hint.
    struct Follow : QObject {
        QPointer<QLabel> label;
        explicit Follow(QLabel* l) : QObject(l), label(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (label && (e->type() == QEvent::Hide || e->type() == QEvent::HideToParent))
                label->hide();
            return false;
        }
    };
    control->installEventFilter(new Follow(hint));
    QObject::connect(control, &QObject::destroyed, hint, &QObject::deleteLater);
    if (steady)
        return hint;

    // Blink: hide and show again `blinks` times, then stay a few seconds.
    QPointer<QLabel> guard(hint);
    auto* timer = new QTimer(hint);
    timer->setInterval(250);
    auto ticks = std::make_shared<int>(std::max(0, blinks) * 2);
    QObject::connect(timer, &QTimer::timeout, hint, [guard, timer, ticks] {
        if (!guard)
            return;
        if (*ticks > 0) {
            guard->setVisible(!guard->isVisible());
            --*ticks;
            return;
        }
        guard->show();
        timer->stop();
        QTimer::singleShot(4000, guard, [guard] { if (guard) guard->deleteLater(); });
    });
    timer->start();
    return hint;
}

} // namespace tbx
