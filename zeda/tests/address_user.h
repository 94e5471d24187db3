#pragma once
// What a user does in the address editor's grid: pick an item of a list row,
// type into a text row, press a key in a row's editor.

#include "zeda/subforms/ufrmAddress.h"

#include "platform/ui/VerticalGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace adrtest {

inline void PressKey(tbx::TcxEditorRow* row, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* ed = row->Editor();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(ed, &release);
}

// Clicks into the row and chooses the item with that id from its drop-down
// (none: the first item with id 0 is not a choice, so -1 empties the box).
inline bool PickItem(TfrmAddress& frm, tbx::TcxEditorRow* row, int id)
{
    frm.vgAddress->SetFocusedRow(row);
    auto* cb = qobject_cast<QComboBox*>(row->Editor());
    if (!cb)
        return false;
    const int i = row->Properties()->IndexOfId(id);
    if (i < 0)
        return false;
    cb->setCurrentIndex(i);
    emit cb->activated(i);
    return true;
}

inline void TypeText(TfrmAddress& frm, tbx::TcxEditorRow* row, const QString& text)
{
    frm.vgAddress->SetFocusedRow(row);
    auto* le = qobject_cast<QLineEdit*>(row->Editor());
    if (!le)
        return;
    le->setText(text);
    emit le->textEdited(text);
}

// Chooses the item and leaves the row with Tab, as a user moves on.
inline bool ChooseAndLeave(TfrmAddress& frm, tbx::TcxEditorRow* row, int id)
{
    if (!PickItem(frm, row, id))
        return false;
    PressKey(row, Qt::Key_Tab);
    return true;
}

inline int ValueOf(const tbx::TcxEditorRow* row)
{
    return row->IsNull() ? 0 : int(row->Value().toLongLong());
}

inline std::vector<int> ItemIds(const tbx::TcxEditorRow* row)
{
    std::vector<int> out;
    for (const auto& i : row->Properties()->GetRealItems())
        out.push_back(int(i.Id));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace adrtest
