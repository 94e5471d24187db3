#include "BlinkHint.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace tbx {

QColor TColorToQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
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
    QPoint pos = control->mapTo(host, QPoint(0, control->height() + 2));
    if (pos.y() + hint->height() > host->height())
        pos.setY(std::max(0, control->mapTo(host, QPoint(0, 0)).y() - hint->height() - 2));
    if (pos.x() + hint->width() > host->width())
        pos.setX(std::max(0, host->width() - hint->width()));
    hint->move(pos);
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
