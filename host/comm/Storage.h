#pragma once
// The host's file store: files imported into the database by id, and exported
// again as temporary copies. Forms call it as Storage.dbImportFileUid(...) and
// Storage.dbExportFile(...); the host gives it its database manager at start.

#include "host/hqbase/DBBaseMan.h"

#include <QString>

namespace tbx {

class TStorage {
public:
    explicit TStorage(TDBBaseMan* db = nullptr) : db_(db) {}
    void SetDBManager(TDBBaseMan* db) { db_ = db; }
    TDBBaseMan* DBManager() const { return db_; }

    // Imports a file under its base name; id gets the new file's id. The first two
    // numbers name the owning document and its sub-number (0, 0: none), uid an
    // outside identifier, flags and kind are kept with the file (3: an attachment).
    // A file that cannot be read raises Exception; database failures EDatabaseError.
    bool dbImportFileUid(int docId, int docNum, const QString& fileName, const QString& uid, int flags, int kind,
                         int& id);
    // Writes the stored file to a new file of the temporary folder, named after its
    // base name and created exclusively, and gives its path. keep is kept for the
    // callers' sake: the copy is never removed by the store.
    QString dbExportFile(int id, bool keep = false);
    // The stored name of a file, reduced to its base name ("" when there is none).
    QString FileName(int id);

    // A stored name as a safe file name: no folders, no "..", never empty.
    static QString BaseName(const QString& storedName);
    // The temporary folder copies go to (TMPDIR, or the system's).
    static QString TempFolder();

private:
    TDBBaseMan& db() const;
    TDBBaseMan* db_;
};

// The process's store, as the host's package offers it.
extern TStorage Storage;

} // namespace tbx
