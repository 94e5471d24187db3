#pragma once
// Controls set as a clerk sets them: a text typed into an edit, an item of a
// combo with ids chosen, an item of a combo with check boxes ticked, a
// three-state match button pressed on until it shows a state, and the host's
// editor of a type's registration parameters answered.

#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace tbxtest {

// Focus, text, and the user's own signal.
inline void TypeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->setText(text);
    emit e->textEdited(text);
}

inline void Pick(tbx::TComboBoxNew* c, int id)
{
    const int i = c->IndexOfId(id);
    ASSERT_GE(i, 0) << c->objectName().toStdString() << " has no item " << id;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

inline void Tick(tbx::TComboBoxNew* c, int id)
{
    const int i = c->IndexOfId(id);
    ASSERT_GE(i, 0) << c->objectName().toStdString() << " has no item " << id;
    c->SetCheckedItem(i, true);
}

inline void SetMatch(tbx::TNewB* b, int state)
{
    while (b->State() != state)
        b->click();
}

// The register index chosen, OK.
inline void AnswerRegParams(tbx::TScriptedDialogs& dialogs, int regind)
{
    dialogs.Modal(
        [regind](QWidget& w) {
            auto* cb = w.findChild<QComboBox*>("cbnRegInd");
            EXPECT_NE(cb, nullptr);
            if (cb)
                cb->setCurrentIndex(cb->findData(regind));
            return int(tbx::mrOk);
        },
        "HostRegParamsEditor");
}

} // namespace tbxtest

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
