#include "TNewB.h"

#include "platform/ui/KeyConventions.h"

namespace tbx {

TNewB::TNewB(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    // Its caption is its state and changes with every press: no accelerator.
    setProperty(NoAcceleratorProperty, true);
    // Wide enough for the longest state, so the button does not jump.
    setMinimumWidth(fontMetrics().horizontalAdvance(StateText(0)) + 16);
    connect(this, &QToolButton::clicked, this, [this] {
        state_ = (state_ + 1) % 3;
        show_();
        emit StateChanged(state_);
    });
    show_();
}

TNewB::~TNewB() = default;

QString TNewB::StateText(int state)
{
    switch (state) {
    case 1: return QStringLiteral("Съдържащ");
    case 2: return QStringLiteral("Равен");
    default: return QStringLiteral("Започващ");
    }
}

void TNewB::SetState(int state)
{
    state_ = state >= 0 && state <= 2 ? state : 0;
    show_();
}

void TNewB::show_()
{
    setText(StateText(state_));
    switch (state_) {
    case 1: setToolTip(QStringLiteral("Съдържащ: текстът се среща някъде в стойността")); break;
    case 2: setToolTip(QStringLiteral("Равен: стойността е точно текстът")); break;
    default: setToolTip(QStringLiteral("Започващ")); break;
    }
}

} // namespace tbx
