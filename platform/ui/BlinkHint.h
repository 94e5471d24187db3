#pragma once
// The blinking validation hint: a coloured note beside a control that blinks
// a few times and then stays a while, so the clerk sees which field is wrong.

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;
class QLabel;

namespace tbx {

// A colour number as the forms write it (blue-green-red bytes: 255 red,
// 32768 dark green, 65280 green).
QColor TColorToQColor(int colour);

// Where the hint of this size goes, in the window's coordinates: beside the
// control (below it when there is room), over no other field the clerk sees,
// over no caption where a place allows it, and inside the window; when every
// place covers something, the one that covers fewest fields.
QPoint HintPlace(const QWidget* control, const QSize& size);

// Shows the hint on the control. blinks: how many times it flashes. With
// steady the hint shows at once and stays (for pictures of a form); otherwise
// it blinks, stays some seconds and goes. Gives the hint label (owned by the
// control's window; nullptr without a control).
QLabel* ShowBlinkHint(QWidget* control, const QString& text, int colour, int blinks, bool steady = false);

} // namespace tbx
