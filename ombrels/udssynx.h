#pragma once
// The dataset synchroniser: writes the rows of an edited in-memory dataset
// back to one table. A run reads the table's rows concerned into a snapshot,
// updates the rows whose key it finds there (only the fields that differ),
// inserts the others (without their null fields, so the database gives its
// defaults), and, when deleting is allowed, deletes the stored rows the
// dataset no longer holds.
//
// Inside a caller's transaction every statement runs under a savepoint of its
// own: a failed row is undone alone, the next rows still run, and the caller
// decides whether the whole is committed or rolled back.

#include "host/hqbase/DBBaseMan.h"
#include "platform/data/MemTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ombrels {

class tdsSynx {
public:
    using TStatementHook = std::function<void(tbx::TDataSet& snapshot, tbx::TDataSet& dataSet, QString& sql,
                                              tbx::TParams& params)>;
    using TDeleteHook = std::function<void(tbx::TDataSet& snapshot, tbx::TDataSet& dataSet, QStringList& keys)>;
    using TErrorEvent = std::function<void(const tbx::Exception& error)>;

    // A synchroniser needs its database, its table and its key: raises.
    tdsSynx();
    tdsSynx(tbx::TDBBaseMan* dbMan, const QString& tableName, const QString& keyField);
    tdsSynx(const tdsSynx&) = delete;
    tdsSynx& operator=(const tdsSynx&) = delete;
    ~tdsSynx();

    // A comma-separated list of source field names never written (replaces an earlier list).
    void SetExcludeFields(const QString& list);
    void SetAllowDelete(bool allow) { fAllowDelete = allow; }
    bool AllowDelete() const { return fAllowDelete; }
    // Source field "=" column, comma-separated; an empty text clears the map.
    void setFldNmsmap(const QString& map);
    QString getfldNmsMap() const;

    // Every row of dataSet; sql selects the stored rows concerned. True when
    // every statement succeeded.
    bool SynxData(tbx::TDataSet& dataSet, const QString& sql);
    // The rows whose flag field is above 0 (the deletes cover every row).
    // Raises when dataSet has no such field, before anything is written.
    bool SynxEdited(tbx::TDataSet& dataSet, const QString& sql, const QString& flagField);

    TStatementHook BeforeUpdate;
    TStatementHook BeforeInsert;
    TDeleteHook BeforeDelete;
    TErrorEvent OnError;

    const QString& QueryName() const { return fQName; }
    // The error texts of the last run, one per failed statement.
    const QStringList& Errors() const { return fErrors; }
    // The last statement composed and its parameters.
    const QString& LastSql() const { return fLastSql; }
    const tbx::TParams& Params() const { return fParams; }
    const tbx::TMemTable& Snapshot() const { return *fSnapshot; }

private:
    bool run(tbx::TDataSet& dataSet, const QString& sql, bool onlyFlagged);
    QString columnOf(const QString& field) const;
    bool excluded(const QString& field) const;
    int findInSnapshot(const QString& keyColumn, const tbx::TField& key) const;
    bool execute(const QString& sql, tbx::TParams* params);
    QString keysList(const QStringList& keys, tbx::TParams& params) const;

    tbx::TDBBaseMan* fDBMan;
    std::unique_ptr<tbx::TMemTable> fSnapshot;
    bool fAllowDelete = false;
    tbx::TParams fParams;
    QStringList fMapFrom, fMapTo;
    QString fQName;
    QString fKeyField;
    QString fTableName;
    QString fExcludeFields;
    QString fFlagField;
    QStringList fErrors;
    QString fLastSql;
};

} // namespace ombrels
