#pragma once
// Each test gets a database of its own, copied from the template that holds the
// whole schema, so tests run in parallel and never see each other's rows.

#include "host/hqbase/DBBaseMan.h"

#include <gtest/gtest.h>
#include <memory>

namespace tbxtest {

// Connection string of the test server for a database (the admin database by default).
QString ServerConnInfo(const QString& dbname = QStringLiteral("postgres"));

class TestDatabase {
public:
    TestDatabase();                 // creates a fresh copy of the template
    ~TestDatabase();                // drops it
    const QString& Name() const { return name_; }
    QString ConnInfo() const { return ServerConnInfo(name_); }
    std::unique_ptr<tbx::TDBBaseMan> Connect() const;
private:
    QString name_;
};

// Waits until the session with that server process waits for a lock; false
// after 20 s.
bool WaitsForALock(const TestDatabase& database, int pid);

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    tbx::TDBBaseMan& Db() { return *db_; }
    // A scalar of a query, as text ("" for NULL or no row).
    QString Scalar(const QString& sql);
    long long Count(const QString& table, const QString& where = QString());

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<tbx::TDBBaseMan> db_;
};

} // namespace tbxtest
