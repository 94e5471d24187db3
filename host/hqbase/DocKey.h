#pragma once
// The id of the document a form registers or shows, kept in one place: the
// form and every writer of its rows read it here. A registration sets it
// inside the transaction that registers the document; should that transaction
// roll back, the id goes back to what it was, so no writer is ever pointed at
// a document that is not there.

#include "host/hqbase/DBBaseMan.h"

#include <QObject>

namespace tbx {

class TDocKey : public QObject {
public:
    TDocKey();
    ~TDocKey() override;

    int Id() const { return id_; }
    // The id itself, for a form that reads it under a name of its own.
    const int& IdRef() const { return id_; }
    // A stored document shown, or none (0): stands at once.
    void Set(int id);
    // A document registered on db's open transaction (at once when none is open).
    void Registered(TDBBaseMan& db, int id);

private:
    int id_ = 0;
};

} // namespace tbx
