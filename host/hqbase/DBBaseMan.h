#pragma once
// The database manager: one libpq connection shared by every form of every
// plug-in. Named datasets, statements with typed parameters, sequences, one
// transaction at a time, the search-hit table and the last error.

#include "host/hqbase/Params.h"
#include "platform/data/DataSet.h"

#include <QHash>
#include <QString>
#include <memory>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace tbx {

// Match modes of addprmval and of the three-state match button.
enum TMatchMode { mmBegins = 0, mmContains = 1, mmEquals = 2 };

// A table or column name that goes into SQL text: a letter or '_', then
// letters, digits or '_', 63 at the most. Gives it as it is; anything else
// raises EProgramError.
QString CheckedIdentifier(const QString& name);
// Text for a like pattern that matches itself only: '\\', '%' and '_' escaped.
QString EscapeLike(const QString& text);

class TDBBaseMan {
public:
    // conninfo is a libpq connection string or URI; it is never logged or shown.
    explicit TDBBaseMan(const QString& conninfo);
    TDBBaseMan(const TDBBaseMan&) = delete;
    TDBBaseMan& operator=(const TDBBaseMan&) = delete;
    virtual ~TDBBaseMan();

    // Opens a dataset under a query name. A later call under the same name
    // replaces the manager's reference; whoever still holds the old one keeps
    // reading valid rows. The two flags are kept for the callers' sake.
    virtual TDataSetPtr GetDS(const QString& qname, const QString& sql, TParams* params = nullptr,
                              bool flag1 = false, bool flag2 = false);
    virtual void freeDS(const QString& qname);
    TDataSetPtr FindDS(const QString& qname) const;
    // Runs a statement; gives the number of rows it touched. A failure raises
    // EDatabaseError and leaves its text in FLastErr.
    virtual int ExecSql(const QString& sql, TParams* params = nullptr, bool flag = false);
    // The ":name" parameters of a statement, in order of first appearance.
    std::unique_ptr<TParams> GetQueryParams(const QString& sql) const;
    virtual long long SequenceNextVal(const QString& sequence);

    void starttransaction();   // raises when one is already open
    void commit();
    void rollback();
    bool InTransaction() const { return inTransaction_; }

    // A typed parameter and its condition: mode 0 begins with, 1 contains (both
    // case-insensitive), 2 equals; other types always compare with '='. In mode
    // 2 the text "column=$n" also serves as an assignment of a SET list.
    QString addprmval(TParams& params, const QString& column, TFieldType type, const QVariant& value,
                      int mode = mmEquals);
    // Adds a named parameter (or finds it) and gives its placeholder "$n".
    static QString addprmvalPNM(TParams& params, const QString& name, TFieldType type, const QVariant& value);
    // One column of an insert: ",column" to cols and ",$n" to vals.
    static void addUpdParams(TParams& params, QString& cols, QString& vals, const QString& column,
                             TFieldType type, const QVariant& value);
    static QString SQLBetween(const QString& column, const QString& low, const QString& high);

    bool ReraiseExceptions = false;   // kept; every failure raises anyway
    QString FLastErr;
    QString SQLNowFunc = QStringLiteral("LOCALTIMESTAMP");
    QString _USHName = QStringLiteral("tmp_ush");
    bool _USHUsed = false;

    PGconn* Connection() const { return conn_; }
    QString CurrentRole();   // the database role the connection authenticated as

private:
    struct Result;
    std::shared_ptr<Result> run(const QString& sql, TParams* params);
    [[noreturn]] void fail(const QString& text);

    PGconn* conn_ = nullptr;
    QHash<QString, TDataSetPtr> datasets_;
    bool inTransaction_ = false;
    int paramSerial_ = 0;
};

// Rolls back when an exception (or an early return) leaves the scope uncommitted.
class TTransactionGuard {
public:
    explicit TTransactionGuard(TDBBaseMan& db) : db_(db) { db_.starttransaction(); }
    TTransactionGuard(const TTransactionGuard&) = delete;
    TTransactionGuard& operator=(const TTransactionGuard&) = delete;
    ~TTransactionGuard();
    void Commit();
private:
    TDBBaseMan& db_;
    bool done_ = false;
};

} // namespace tbx
