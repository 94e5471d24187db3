#pragma once
// The one road every form saves by: its statements in one transaction (joined
// when the caller holds one), committed together or rolled back together, and
// a failure shown once, in the form's words. Document forms reach it through
// TDocForm's registration road; other forms (an object entered in a register,
// say) call it themselves.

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
// EWordedFailure with prefix before the error's text.
void WordFailure(const QString& prefix, const std::function<void()>& work);

// Runs work in one transaction of db (joined when the caller holds one) and
// commits it when work gives true. A failure rolls everything back and is
// shown: a refusal as a message, a worded failure as it stands, any other
// error as failurePrefix followed by its text. Gives whether it committed.
bool SaveInOneTransaction(TDBBaseMan& db, const QString& failurePrefix, const std::function<bool()>& work);

} // namespace tbx
