#pragma once
// The host's editor of a type's registration parameters, answered as a user
// answers it: the register index chosen, OK.

#include "platform/ui/ScriptedDialogs.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace zedatest {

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

} // namespace zedatest
