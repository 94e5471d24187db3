/*
 * Creates named widgets in the caller's member pointers and sets their texts, hints and limits,
 * returning the same pointer so that a call can stand inside a layout expression.
 */
#include "zeda/common/FormWidgets.h"

#include "platform/ui/Layout.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace zeda {

namespace {

template <class B>
B* namedButton(B*& member, const char* name, const QString& text, const QString& hint)
{
    tbx::ui::Named(member, name);
    member->setText(text);
    if (!hint.isEmpty())
        member->setToolTip(hint);
    return member;
}

} // namespace

QLabel* FormCaption(const QString& text)
{
    auto* l = new QLabel(text);
    // Fixed in width only: spare space in a row goes to the editor beside the caption, not to the
    // caption.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

QToolButton* NewToolButton(QToolButton*& member, const char* name, const QString& text, const QString& hint)
{
    return namedButton(member, name, text, hint);
}

QPushButton* NewPushButton(QPushButton*& member, const char* name, const QString& text, const QString& hint)
{
    return namedButton(member, name, text, hint);
}

QCheckBox* NewCheckBox(QCheckBox*& member, const char* name, const QString& text)
{
    tbx::ui::Named(member, name);
    member->setText(text);
    return member;
}

QLineEdit* NewLineEdit(QLineEdit*& member, const char* name, int maxLength, const QString& hint)
{
    tbx::ui::Named(member, name);
    // With 0 no limit is set and QLineEdit keeps its own default of 32767 characters.
    if (maxLength > 0)
        member->setMaxLength(maxLength);
    if (!hint.isEmpty())
        member->setToolTip(hint);
    return member;
}

QPlainTextEdit* NewMemo(QPlainTextEdit*& member, const char* name, int lines)
{
    tbx::ui::Named(member, name);
    // The font's line spacing decides the height: at 16 pixels a memo of 3 lines asks for 16 * 3 +
    // 12 = 60. It is a minimum, so a layout can still make the memo taller.
    member->setMinimumHeight(member->fontMetrics().lineSpacing() * lines + 12);
    member->setTabChangesFocus(true);
    return member;
}

QAction* NewMenuItem(QAction*& member, const char* name, QMenu* menu, const QString& text)
{
    // The menu owns the action it creates, so member is a borrowed pointer that ends with the
    // menu.
    member = menu->addAction(text);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

QMenu* NewSettingsMenu(QMenu*& member, QWidget* owner, QAction*& regParams, const char* regParamsName,
                       QAction*& filterDests)
{
    member = new QMenu(owner);
    member->setObjectName(QStringLiteral("pmSetUp"));
    NewMenuItem(regParams, regParamsName, member, QStringLiteral("Параметри за регистрация"));
    NewMenuItem(filterDests, "miFilterDests", member, QStringLiteral("Отдели за филтриране"));
    return member;
}

} // namespace zeda
