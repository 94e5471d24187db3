#pragma once
// Where tests put the pictures of what they render: a folder of the build
// (TOBRIX_SHOT_DIR), never a fixed name in the shared temporary folder, where
// another user's file of the same name would make the save fail.

#include <QDir>
#include <QString>
#include <unistd.h>

namespace tbxtest {

inline QString ShotPath(const QString& fileName)
{
    QString dir = qEnvironmentVariable("TOBRIX_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/tobrix-shots-%1").arg(getuid());
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

} // namespace tbxtest
