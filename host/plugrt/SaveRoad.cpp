#include "host/plugrt/SaveRoad.h"

#include "host/comps/Dialogs.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"

#include <memory>
#include <utility>
#include <vector>

namespace tbx {

EDocRefusal::~EDocRefusal() = default;
EWordedFailure::~EWordedFailure() = default;

namespace {

// The inner road gave up (it has said why, or had nothing to say): the outer
// road rolls back without a message of its own.
class ERoadGaveUp : public Exception {
public:
    using Exception::Exception;
    ~ERoadGaveUp() override = default;
};

struct THeldStep {
    TAfterSave When;
    std::function<void()> Step;
};
using THeldSteps = std::vector<THeldStep>;

// The outermost road under way (the user-interface thread's own).
THeldSteps* gHeld = nullptr;

void runHeld(const THeldSteps& steps, bool committed)
{
    for (const THeldStep& s : steps) {
        if (s.When == TAfterSave::Committed && !committed)
            continue;
        if (s.When == TAfterSave::RolledBack && committed)
            continue;
        // What was stored stays stored: a step that fails now neither undoes
        // it nor keeps the steps after it from showing.
        try {
            s.Step();
        } catch (const std::exception& e) {
            ODSSE(QStringLiteral("SaveInOneTransaction"), e);
        }
    }
}

} // namespace

void WordFailure(const QString& prefix, const std::function<void()>& work)
{
    try {
        work();
    } catch (const EWordedFailure&) {
        throw;
    } catch (const EDocRefusal&) {
        throw;
    } catch (const ERoadGaveUp&) {
        throw;
    } catch (const std::exception& e) {
        throw EWordedFailure(prefix + ExceptionText(e));
    }
}

bool SaveUnderWay() { return gHeld != nullptr; }

void AfterSave(std::function<void()> step, TAfterSave when)
{
    if (!step)
        return;
    if (gHeld) {
        gHeld->push_back({when, std::move(step)});
        return;
    }
    if (when != TAfterSave::RolledBack)
        step();
}

bool SaveInOneTransaction(TDBBaseMan& db, const QString& failurePrefix, const std::function<bool()>& work)
{
    if (gHeld) {
        // Part of the road under way: its failure ends that road, worded here.
        bool done = false;
        WordFailure(failurePrefix, [&] {
            TTransactionGuard tr(db, txJoin);
            if (!work())
                throw ERoadGaveUp(QString());
            tr.Commit();
            done = true;
        });
        return done;
    }

    THeldSteps held;
    struct TRoad {
        THeldSteps*& slot;
        ~TRoad() { slot = nullptr; }
    } road{gHeld};
    gHeld = &held;

    bool committed = false;
    bool outermost = true;
    std::function<void()> failure;
    try {
        TTransactionGuard tr(db, txJoin);
        outermost = tr.Outermost();
        if (work()) {
            tr.Commit();
            committed = true;
        }
    } catch (const ERoadGaveUp&) {
    } catch (const EDocRefusal& e) {
        failure = [text = e.Message()] { ShowMessage(text); };
    } catch (const EWordedFailure& e) {
        failure = [text = e.Message()] { ShowError(text); };
    } catch (const std::exception& e) {
        failure = [text = failurePrefix + ExceptionText(e)] { ShowError(text); };
    }
    gHeld = nullptr;

    if (!outermost && db.InTransaction()) {
        // A caller outside any road holds the transaction: what the road has
        // to show waits until that transaction ended.
        auto steps = std::make_shared<THeldSteps>(std::move(held));
        db.OnTransactionEnd(nullptr, [steps, failure](bool ended) {
            if (failure)
                failure();
            runHeld(*steps, ended);
        });
        return committed;
    }
    if (failure)
        failure();
    runHeld(held, committed);
    return committed;
}

} // namespace tbx
