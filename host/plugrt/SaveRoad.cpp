/*
 * Runs save work under a transaction guard and turns an exception that leaves it into one dialog,
 * chosen by the exception's type.
 */
#include "host/plugrt/SaveRoad.h"

#include "host/comps/Dialogs.h"
#include "host/hqbase/DBBaseMan.h"

namespace tbx {

EDocRefusal::~EDocRefusal() = default;
EWordedFailure::~EWordedFailure() = default;

void WordFailure(const QString& prefix, const std::function<void()>& work)
{
    try {
        work();
    } catch (const EWordedFailure&) {
        // Passed on untouched, so of nested calls the innermost prefix wins.
        throw;
    } catch (const EDocRefusal&) {
        throw;
    } catch (const std::exception& e) {
        throw EWordedFailure(prefix + ExceptionText(e));
    }
}

bool SaveInOneTransaction(TDBBaseMan& db, const QString& failurePrefix, const std::function<bool()>& work)
{
    try {
        // The guard sits inside the try block, so it is gone, uncommitted, before a catch block
        // opens its dialog.
        TTransactionGuard tr(db, txJoin);
        if (!work())
            return false;
        tr.Commit();
        return true;
    } catch (const EDocRefusal& e) {
        ShowMessage(e.Message());
    } catch (const EWordedFailure& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(failurePrefix + ExceptionText(e));
    }
    return false;
}

} // namespace tbx
