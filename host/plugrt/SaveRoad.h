#pragma once
// The one road every form saves by: its statements in one transaction (joined
// when the caller holds one), committed together or rolled back together, and
// a failure shown once, in the form's words. Document forms reach it through
// TDocForm's registration road; other forms (an object entered in a register,
// say) call it themselves.
//
// No dialog opens while the road's transaction is open: a clerk reading a box
// would hold the rows the save locked (every other clerk's save waits) and the
// server ends a transaction left idle. A step of the work that has something
// to tell or ask hands it to AfterSave; the road shows it once the
// transaction ended, after its own failure message when there was one.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <functional>

namespace tbx {

class TDBBaseMan;

// A refusal found inside the road (a number another clerk took since the
// check, say): the road rolls back and shows its text as a message, as it
// stands, without the failure prefix.
class EDocRefusal : public EValidationError {
public:
    using EValidationError::EValidationError;
    ~EDocRefusal() override;
};

// A failure already worded with its step's own message: the road shows it as
// an error as it stands, without the failure prefix.
class EWordedFailure : public Exception {
public:
    using Exception::Exception;
    ~EWordedFailure() override;
};

// Runs work; a failure of its own (not already worded) is raised again as
// EWordedFailure with prefix before the error's text: the step's own wording
// first, the server's text after it.
void WordFailure(const QString& prefix, const std::function<void()>& work);

// Runs work in one transaction of db (joined when the caller holds one) and
// commits it when work gives true. A failure rolls everything back and is
// shown: a refusal as a message, a worded failure as it stands, any other
// error as failurePrefix followed by its text. Gives whether it committed.
//
// A road run by the work of another road is part of it: its failure (worded
// with its own prefix) and its giving up end the outer road, which shows the
// one message; nothing of either stays. A road that joined a transaction held
// by a caller outside any road shows its failure and the held steps once that
// transaction ended.
bool SaveInOneTransaction(TDBBaseMan& db, const QString& failurePrefix, const std::function<bool()>& work);

// When a step handed to AfterSave runs.
enum class TAfterSave {
    Always,      // once the transaction ended, however it ended
    Committed,   // only when it committed
    RolledBack,  // only when it rolled back
};

// A dialog (message, question, chooser) or a step that shows what was stored,
// said by the work of a save: held until the road's transaction ended and run
// then, in the order given, after the road's failure message. Outside a road
// it runs at once (as Committed when no transaction is open).
void AfterSave(std::function<void()> step, TAfterSave when = TAfterSave::Always);

// Whether a road is under way (its transaction open).
bool SaveUnderWay();

} // namespace tbx
