#pragma once
// The database manager: one libpq connection shared by every form of every
// plug-in. Named datasets, statements with typed parameters, sequences, one
// transaction at a time, the search-hit table and the last error.

#include "host/hqbase/Params.h"
#include "platform/data/DataSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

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

// The connection to the server is gone. Outside a transaction the next
// operation connects again; TransactionLost tells that a transaction was open
// and nothing of it is stored.
class EConnectionLost : public EDatabaseError {
public:
    EConnectionLost(const QString& message, bool transactionLost);
    ~EConnectionLost() override;
    bool TransactionLost() const { return transactionLost_; }
private:
    bool transactionLost_;
};

// The time limits of the manager's connection, set once for its session (and
// again whenever it connects anew). 0 switches a limit off.
struct TDBLimits {
    int LockTimeoutMs = 10000;            // a wait for another session's lock
    int StatementTimeoutMs = 30000;       // one statement
    int LongStatementTimeoutMs = 600000;  // one statement of a report that needs it (TLongStatement)
    int IdleInTransactionMs = 120000;     // a session that sits idle inside a transaction is ended
    int ClientCheckMs = 2000;             // the server looks for a vanished client while a statement runs
    int KeepaliveIdleS = 10;              // TCP keepalives, on both ends of the connection
    int KeepaliveIntervalS = 3;
    int KeepaliveCount = 3;
    int TcpUserTimeoutMs = 20000;         // data the other end never acknowledges
    int ConnectTimeoutS = 10;
    int ServerGraceMs = 5000;             // beyond the statement limit, the wait for a server that says nothing
    int BusyDelayMs = 300;                // a statement longer than this shows the busy cursor

    // The defaults, with what the environment sets, in seconds:
    // TOBRIX_DB_LOCK_TIMEOUT, TOBRIX_DB_STATEMENT_TIMEOUT, TOBRIX_DB_REPORT_TIMEOUT.
    static TDBLimits FromEnvironment();
};

class TDBBaseMan {
public:
    // conninfo is a libpq connection string or URI; it is never logged or
    // shown. It is kept to connect again, as the same user, after the
    // connection was lost.
    explicit TDBBaseMan(const QString& conninfo, const TDBLimits& limits = TDBLimits::FromEnvironment());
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
    // EDatabaseError (EConnectionLost when the connection is gone) and leaves
    // its text in FLastErr; the technical text goes to the log.
    virtual int ExecSql(const QString& sql, TParams* params = nullptr, bool flag = false);
    // The ":name" parameters of a statement, in order of first appearance.
    std::unique_ptr<TParams> GetQueryParams(const QString& sql) const;
    virtual long long SequenceNextVal(const QString& sequence);

    void starttransaction();   // raises when one is already open
    // Raises, and rolls back, when a part of the transaction failed or the
    // server undid it: a failure is never reported as a commit.
    void commit();
    void rollback();
    bool InTransaction() const { return inTransaction_; }

    // A writer's pending changes stand only when its writes are committed: settle
    // runs with true once the transaction that holds them commits, with false
    // once it (or the savepoint they were made in) rolls back. Outside a
    // transaction the writes are committed already and settle runs at once.
    // A notice whose context is gone by then is dropped; without a context the
    // caller outlives the transaction.
    void OnTransactionEnd(const QObject* context, std::function<void(bool committed)> settle);
    void OnTransactionEnd(std::weak_ptr<void> life, std::function<void(bool committed)> settle);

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
    const QString& SessionUser() const { return sessionUser_; }   // the role, as the session began
    int BackendPid() const;  // the server process of the session (0 when not connected)
    const TDBLimits& Limits() const { return limits_; }

    // The user interface's busy sign (a wait cursor), on while a statement
    // lasts longer than the busy delay. Set once by the user-interface layer;
    // the database core knows no widget.
    static void SetBusyHook(std::function<void(bool busy)> hook);

    // The search-hit table's name as it goes into SQL text: checked to be a
    // plain identifier. Every search that fills or reads the table uses it.
    QString USHTable() const { return CheckedIdentifier(_USHName); }

private:
    friend class TTransactionGuard;
    friend class TLongStatement;
    struct Result;
    struct Notice {
        QPointer<const QObject> context;
        bool hasContext = false;
        std::weak_ptr<void> life;
        bool hasLife = false;
        std::function<void(bool)> settle;
    };
    // [0] is the transaction itself, then one level per open savepoint. A level
    // is doomed when a statement in it failed or a joined part gave up: it can
    // only be rolled back.
    struct Level {
        QString savepoint;
        std::vector<Notice> notices;
        bool doomed = false;
    };
    std::shared_ptr<Result> run(const QString& sql, TParams* params);
    [[noreturn]] void fail(const QString& text);
    void addNotice(Notice n);
    static void settle(std::vector<Notice>& notices, bool committed);
    void endTransaction(bool committed);
    int openSavepoint();
    void releaseSavepoint(int level);
    void rollbackToSavepoint(int level);
    void doomInnermost();
    [[noreturn]] void failStatement(const QString& text, const QString& technical, const QString& sql);
    [[noreturn]] void connectionLost(const QString& detail, const QString& sql);
    void connect();
    void ensureConnected();
    bool awaitSocket(bool forWrite, long long startMs, bool& busyShown);
    void setStatementLimit(int ms);

    QString conninfo_;
    TDBLimits limits_;
    int statementLimitMs_ = 0;     // the limit in force for the next statement
    QString sessionUser_;
    PGconn* conn_ = nullptr;
    QHash<QString, TDataSetPtr> datasets_;
    bool inTransaction_ = false;
    std::vector<Level> levels_;
    bool transactionLost_ = false;   // the connection went while a transaction was open
    bool committing_ = false;
    int paramSerial_ = 0;
    struct PreparedStatement {
        int uses = 0;
        QByteArray name;   // empty until prepared
    };
    QHash<QByteArray, PreparedStatement> prepared_;   // by text and parameter types
    int preparedCount_ = 0;
    int prepareSerial_ = 0;
};

// While it lives, the statements of its manager run under the longer limit of
// the reports; the usual limit is back when it ends.
class TLongStatement {
public:
    explicit TLongStatement(TDBBaseMan& db);
    TLongStatement(const TLongStatement&) = delete;
    TLongStatement& operator=(const TLongStatement&) = delete;
    ~TLongStatement();
private:
    TDBBaseMan& db_;
    int saved_;
};


// How a guard stands to a transaction that is already open on the connection.
enum TTxNesting {
    txOwn,        // a transaction of its own; raises when one is open
    txJoin,       // joins the open one; only the outermost guard commits
    txSavepoint,  // nests with a savepoint: its part may fail alone and the
                  // open transaction goes on
};

// One transaction scope, written once for every caller. With no transaction
// open it begins one and Commit commits it. Joined, Commit leaves the commit to
// the outermost guard, and leaving the scope uncommitted dooms the whole
// transaction. As a savepoint, Commit releases it and leaving uncommitted rolls
// back to it. Any scope left uncommitted (an exception or an early return) is
// undone, and the writers of what it undid are told.
class TTransactionGuard {
public:
    explicit TTransactionGuard(TDBBaseMan& db, TTxNesting nesting = txOwn);
    TTransactionGuard(const TTransactionGuard&) = delete;
    TTransactionGuard& operator=(const TTransactionGuard&) = delete;
    ~TTransactionGuard();
    void Commit();
    // The guard that began the transaction (its Commit is the real one).
    bool Outermost() const { return role_ == rOuter; }
private:
    enum TRole { rOuter, rJoined, rSavepoint };
    TDBBaseMan& db_;
    TRole role_ = rOuter;
    int level_ = 0;
    bool done_ = false;
};

} // namespace tbx
