/*
 * Puts a Bulgarian severity word before each reported text and hands the line to the process's
 * logger.
 */
#include "CommLog.h"

#include "platform/rtl/Log.h"

#include <QDir>
#include <QFileInfo>

namespace tbx {

TCommLog::TCommLog(const QString& path) : path_(QDir::fromNativeSeparators(path)) {}

TCommLog::~TCommLog() = default;

bool TCommLog::ReportAction(const QString& text, int kind)
{
    const QFileInfo fi(path_);
    QDir().mkpath(fi.absolutePath());
    // A kind that is neither lkError nor lkWarning gets the info mark.
    const QString mark = kind == lkError ? QStringLiteral("ГРЕШКА")
        : kind == lkWarning              ? QStringLiteral("ВНИМАНИЕ")
                                         : QStringLiteral("ИНФО");
    return LogToFile(lcComm(), path_, mark + QChar(' ') + text, false);
}

} // namespace tbx
