#pragma once
// The small pieces the ZEDA forms build their layouts from: a caption that
// keeps its width, and components created into their members under the
// member's name (NEW_EDIT(edActNum, 50) makes edActNum, named "edActNum").

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace zeda {

// A label as wide as its text.
QLabel* FormCaption(const QString& text);
QToolButton* NewToolButton(QToolButton*& member, const char* name, const QString& text, const QString& hint = QString());
QPushButton* NewPushButton(QPushButton*& member, const char* name, const QString& text, const QString& hint = QString());
QCheckBox* NewCheckBox(QCheckBox*& member, const char* name, const QString& text);
QLineEdit* NewLineEdit(QLineEdit*& member, const char* name, int maxLength = 0, const QString& hint = QString());
// A memo of at least that many lines; Tab leaves it.
QPlainTextEdit* NewMemo(QPlainTextEdit*& member, const char* name, int lines);
// An item of a menu, named as its member.
QAction* NewMenuItem(QAction*& member, const char* name, QMenu* menu, const QString& text);
// The settings menu of a document form ("pmSetUp"), owned by the form: the
// registration parameters and the departments the author list is filtered by
// come first, the form's own items are added after them.
QMenu* NewSettingsMenu(QMenu*& member, QWidget* owner, QAction*& regParams, const char* regParamsName,
                       QAction*& filterDests);

} // namespace zeda

#define NEW_TOOL(m, text, ...) ::zeda::NewToolButton(m, #m, text, ##__VA_ARGS__)
#define NEW_BTN(m, text, ...) ::zeda::NewPushButton(m, #m, text, ##__VA_ARGS__)
#define NEW_CHECK(m, text) ::zeda::NewCheckBox(m, #m, text)
#define NEW_EDIT(m, ...) ::zeda::NewLineEdit(m, #m, ##__VA_ARGS__)
#define NEW_MEMO(m, lines) ::zeda::NewMemo(m, #m, lines)
#define NEW_ITEM(m, menu, text) ::zeda::NewMenuItem(m, #m, menu, text)
