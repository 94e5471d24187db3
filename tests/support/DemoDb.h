#pragma once
// The demonstration database as the tests that walk it make it: a test
// database filled by scripts/db-init --demo, reached as one of its roles.

#include "tests/support/TestDb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace tbxtest {

// Call with ASSERT_NO_FATAL_FAILURE: the script's failure stops the test.
inline void MakeDemoDatabase(const TestDatabase& database, int timeoutMs = 120000)
{
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    ASSERT_TRUE(init.waitForFinished(timeoutMs)) << init.errorString().toStdString();
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
}

// The connection to the database as a role of the demonstration data
// ("tobrix_admin", "tobrix_clerk").
inline QString DemoConnInfo(const TestDatabase& database, const QString& role)
{
    QString conn = database.ConnInfo();
    conn.replace(QRegularExpression(" user=\\S+"), "");
    return conn + " user=" + role;
}

} // namespace tbxtest
