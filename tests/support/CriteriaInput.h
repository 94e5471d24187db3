#pragma once
// Combos and match buttons set as a clerk sets them: an item of a combo with
// ids chosen, an item of a combo with check boxes ticked, a three-state match
// button pressed on until it shows a state.

#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"

#include <gtest/gtest.h>

namespace tbxtest {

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

} // namespace tbxtest
