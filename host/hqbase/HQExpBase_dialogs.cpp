// The host's dialogs. Until the shell provides them every one of them says it
// is not available, so a form that calls one shows a clear message.
#include "HQExpBase.h"

namespace tbx {

namespace {
[[noreturn]] void notAvailable() { throw EProgramError(QStringLiteral("Операцията не е налична")); }
} // namespace

int tHQExpBase::GetCoresp(const QString&, int) { notAvailable(); }
int tHQExpBase::SelectUser() { notAvailable(); }
bool tHQExpBase::GetUserList(const QString&, const QString&, QString&) { notAvailable(); }
bool tHQExpBase::GetDestlist(const TIdTextList&, const QString&, QString&) { notAvailable(); }
bool tHQExpBase::GetInputInfo(const QString&, const QString&, QString&) { notAvailable(); }
void tHQExpBase::EditfixedFCLF(int, const QString&, int) { notAvailable(); }
bool tHQExpBase::insertdoc(int, int, int, int&, QString&) { notAvailable(); }
bool tHQExpBase::SelectTemplate(int&) { notAvailable(); }
bool tHQExpBase::ComposeTemplate(int, int, int) { notAvailable(); }
int tHQExpBase::EditTextDlg(const QString&, const QString&, QString&) { notAvailable(); }
bool tHQExpBase::getSLIdval(const TIdTextList&, const QString&, const QString&, int&, QString&) { notAvailable(); }
int tHQExpBase::ActionDLG(QWidget*, const QString&, int, const std::function<bool()>&, const std::function<bool()>&)
{
    notAvailable();
}
void tHQExpBase::ShowStateLog(int, int, int, const TIdTextList&) { notAvailable(); }
void tHQExpBase::ShowDocumentInfo(int) { notAvailable(); }
void tHQExpBase::InitOriginalView(TOriginalsView*) { notAvailable(); }

} // namespace tbx
