#pragma once
// The blinking validation hint of the host. In the program it shows a
// coloured note under the control that blinks count times; under the scripted
// dialog service of a test it is recorded (TScriptedDialogs::Blinks).

#include <QString>

class QWidget;

namespace tbx {

// Colours as the forms pass them: 255 red (a failed check), 32768 or 65280 green.
constexpr int clBlinkRed = 255;
constexpr int clBlinkGreen = 32768;
constexpr int clBlinkLime = 65280;

void BlinkControl(QWidget* control, const QString& text, int colour = clBlinkRed, int count = 3);

} // namespace tbx
