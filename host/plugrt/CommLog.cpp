#include "CommLog.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tbx {

TCommLog::TCommLog(const QString& path) : path_(QDir::fromNativeSeparators(path)) {}

TCommLog::~TCommLog() = default;

bool TCommLog::ReportAction(const QString& text, int kind)
{
    const QFileInfo fi(path_);
    QDir().mkpath(fi.absolutePath());
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString mark = kind == lkError ? QStringLiteral("ГРЕШКА")
        : kind == lkWarning              ? QStringLiteral("ВНИМАНИЕ")
                                         : QStringLiteral("ИНФО");
    const QString line = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now()) + QChar(' ') + mark + QChar(' ') + text
        + QChar('\n');
    return f.write(line.toUtf8()) > 0;
}

} // namespace tbx
