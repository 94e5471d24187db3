// The receivables (Ревента) and cash-desk (Калвера) services. None is
// connected to this host yet: GetTakeOk says so, and the forms ask it first.
#include "HQExpBase.h"

namespace tbx {

namespace {
[[noreturn]] void notAvailable() { throw EProgramError(QStringLiteral("Операцията не е налична")); }
} // namespace

bool tHQExpBase::GetTakeOk() { return false; }
bool tHQExpBase::TKSelectTake(int&, QString&) { notAvailable(); }
int tHQExpBase::TKInsert(int, int, const QString&, const QString&, TDateTime, const QString&, double, TDateTime, int,
                         int, const QString&, TDateTime, const QString&, int)
{
    notAvailable();
}
bool tHQExpBase::TKCheck(const QString&, const QString&, QString&) { notAvailable(); }
bool tHQExpBase::TKChngPrice(int, double) { notAvailable(); }
bool tHQExpBase::TKChngDate(int, TDateTime) { notAvailable(); }
bool tHQExpBase::TKAnul(int, const QString&) { notAvailable(); }
bool tHQExpBase::TKGetInfo(int, TPaymentInfoRowArray&) { notAvailable(); }

} // namespace tbx
