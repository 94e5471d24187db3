#pragma once
// The keys a clerk expects on every window, applied in one place:
// - every button with a caption gets an Alt+letter of its caption that no other
//   button (and no menu) of its window has;
// - Enter on a focused button presses it, as Space does.
// The form kit, the shell's windows and the dialog service apply it to each
// window they show; applying it again after captions changed is harmless.

#include <QChar>
#include <QString>

class QWidget;

namespace tbx {

// Accelerators and the Enter key for the window and everything on it.
void ApplyKeyConventions(QWidget* window);

// Only the accelerators. A caption that names its letter already keeps it when
// no other button of the window has it. When a window has more buttons than
// letters, the last buttons stay without one.
void AssignAccelerators(QWidget* window);

// The letter a caption's accelerator names ("&Запис" gives 'З'), a null QChar when none.
QChar AcceleratorOf(const QString& caption);
// The caption as the user reads it, without its accelerator mark.
QString PlainCaption(const QString& caption);

} // namespace tbx
