#include "host/hqbase/DocKey.h"

namespace tbx {

TDocKey::TDocKey() = default;
TDocKey::~TDocKey() = default;

void TDocKey::Set(int id) { id_ = id; }

void TDocKey::Registered(TDBBaseMan& db, int id)
{
    const int before = id_;
    id_ = id;
    db.OnTransactionEnd(this, [this, before, id](bool committed) {
        // Only the registration this notice belongs to is taken back.
        if (!committed && id_ == id)
            id_ = before;
    });
}

} // namespace tbx
