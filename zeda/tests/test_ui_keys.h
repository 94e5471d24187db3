#pragma once
// Keys as the user presses them, sent through the application to the widget
// that has them, so event filters and key handlers see what a person types.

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
inline void TypeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->setText(text);
    emit e->textEdited(text);
}

} // namespace zedatest

// Readable Qt texts in the failure messages of the tests.
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (int i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << "}";
}
