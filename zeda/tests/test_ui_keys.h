#pragma once
// Keys as the user presses them, sent through the application to the widget
// that has them, so event filters and key handlers see what a person types.

#include "tests/support/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace zedatest {

inline void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void KeyClicks(QWidget* w, const QString& text)
{
    for (QChar c : text)
        KeyClick(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// A text typed into an edit as the user does: focus, text, the user's signal.
using tbxtest::TypeInto;

} // namespace zedatest
