#pragma once
// What the tests of a document's whole road through the shell share: the
// plug-ins of the build folder loaded as the shell loads them, the kind
// chosen in the main window's list by its caption, and the form the shell
// opened found among the shown windows by its name.

#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"

#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

namespace tbxtest {

// Every plug-in of the folder, none failing to load, each given the context,
// the document kinds read (call with ASSERT_NO_FATAL_FAILURE).
inline void LoadShellPlugins(tbxhost::THostPlugins& plugins, tbx::tHQExpBase* hqe, tbx::TDBBaseMan& db)
{
    plugins.LoadFolder(tbxhost::PluginFolder());
    ASSERT_TRUE(plugins.LoadErrors().isEmpty()) << plugins.LoadErrors().join("\n").toStdString();
    plugins.InitAll(hqe);
    plugins.ReadKinds(db);
}

// The last row of the kind list whose caption holds the text; -1 when none.
inline int KindRow(const QListWidget* kinds, const QString& caption)
{
    int row = -1;
    for (int i = 0; i < kinds->count(); ++i)
        if (kinds->item(i)->text().contains(caption))
            row = i;
    return row;
}

// The last shown top-level window of that name; nullptr when none.
inline QWidget* ShownWindow(const QString& objectName)
{
    QWidget* found = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == objectName && t->isVisible())
            found = t;
    return found;
}

} // namespace tbxtest
