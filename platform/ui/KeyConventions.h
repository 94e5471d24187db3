#pragma once
// The keys a clerk expects on every window, applied in one place:
// - every push or tool button with a caption gets an Alt+letter of its caption that no other
//   button (and no menu) of its window has, where both can be reached together
//   (two pages of a page control may repeat a letter); check boxes and radio
//   buttons get one of the letters left;
// - Alt with a letter's key presses its control under the Latin layout and
//   both Bulgarian ones (phonetic and standard) alike: a Cyrillic accelerator
//   answers the Latin key it lies on, a Latin one the Cyrillic letters on its
//   key; accelerators are chosen on keys of their own where the captions allow;
// - Enter on a focused button presses it, as Space does.
// The form kit, the shell's windows and the dialog service apply it to each
// window they show; applying it again after captions changed is harmless.

#include <QChar>
#include <QString>

class QAbstractButton;
class QWidget;

namespace tbx {

// A button whose caption is its changing state (a match-mode button) sets
// this property to true and gets no accelerator.
inline constexpr const char* NoAcceleratorProperty = "tbxNoAccelerator";

// Accelerators and the Enter key for the window and everything on it.
void ApplyKeyConventions(QWidget* window);

// Only the accelerators. A caption that names its letter already keeps it when
// no other button of the window has it. When a window has more buttons than
// letters, the last buttons stay without one.
void AssignAccelerators(QWidget* window);

// Whether a push or tool button carries a caption (a word, not "..." or an icon).
bool HasCaption(const QAbstractButton* b);
// Whether two buttons of a window can be reached together: the same page, or
// one of them outside the pages.
bool SharesAcceleratorScope(const QWidget* a, const QWidget* b);

// The letter a caption's accelerator names ("&Запис" gives 'З'), a null QChar when none.
QChar AcceleratorOf(const QString& caption);
// The caption as the user reads it, without its accelerator mark.
QString PlainCaption(const QString& caption);

// Names a key a control offers ("Ctrl+Enter – търсене на нарушител") on a line of
// its own at the end of the control's hint; the hint it had stays first, and a
// key already named is not named twice.
void NameKeyInHint(QWidget* control, const QString& keyLine);

} // namespace tbx
