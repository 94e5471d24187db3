#pragma once
// The blinking validation hint of the host. It first brings its control into
// view (the control's page or sheet becomes current, a folded group box opens,
// the scroll areas around it scroll to it) and gives it the focus; then, in the
// program, a coloured note blinks count times beside the control where it
// covers no other field; under the scripted dialog service of a test the call
// is recorded (TScriptedDialogs::Blinks).

#include <QString>

class QWidget;

namespace tbx {

// Colours as the forms pass them: 255 red (a failed check), 32768 or 65280 green.
constexpr int clBlinkRed = 255;
constexpr int clBlinkGreen = 32768;
constexpr int clBlinkLime = 65280;

void BlinkControl(QWidget* control, const QString& text, int colour = clBlinkRed, int count = 3);

// What BlinkControl does before the hint: the control's pages become current,
// folded group boxes around it open, the scroll areas around it scroll to it,
// and it takes the focus.
void BringControlIntoView(QWidget* control);

} // namespace tbx
