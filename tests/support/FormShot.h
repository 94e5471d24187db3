#pragma once
// A picture of a form as the tests take it: its queued work done, grabbed to
// the shots folder (tests/support/TestShots.h); and the same at a given size,
// asked what a person would find wrong in it (tests/support/FormLook.h).

#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

namespace tbxtest {

inline void SaveShot(QWidget* w, const QString& fileName)
{
    QApplication::processEvents();
    const QString path = ShotPath(fileName);
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
}

inline void ShootAndLook(QWidget* w, const QString& name, QSize size)
{
    w->resize(size);
    w->show();
    SaveShot(w, name + ".png");
    ExpectLooksRight(w);
}

} // namespace tbxtest
