#include "Log.h"

#include "platform/rtl/SysUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tbx {

Q_LOGGING_CATEGORY(lcDb, "tbx.db")
Q_LOGGING_CATEGORY(lcUi, "tbx.ui")
Q_LOGGING_CATEGORY(lcDebug, "tbx.debug")
Q_LOGGING_CATEGORY(lcComm, "tbx.comm")

namespace {

QMutex& writeMutex()
{
    static QMutex m;
    return m;
}

QMutex& userMutex()
{
    static QMutex m;
    return m;
}

QString& userName()
{
    static QString name = [] {
        QString n = qEnvironmentVariable("USER");
        if (n.isEmpty())
            if (const passwd* pw = ::getpwuid(::geteuid()))
                n = QString::fromLocal8Bit(pw->pw_name);
        return n;
    }();
    return name;
}

// A file of its own for the message being sent (the debug log, a
// communication log); the handler writes it there and says whether it could.
struct TFileTarget {
    QString Path;
    bool Millis = false;
    bool Written = false;
};
thread_local TFileTarget* tlTarget = nullptr;

QtMessageHandler previousHandler = nullptr;

QString stamp(bool millis)
{
    return FormatDateTime(millis ? QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz") : QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now());
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Appends to a regular file of the user's own, made for him alone; a link in
// its place is not followed.
bool appendTo(const QString& path, const QByteArray& bytes)
{
    if (path == QLatin1String("stderr")) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return true;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    // A file made before, or by another program, is his alone from now on as
    // a new one is.
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0600) == 0;
    if (ok)
        ok = writeAll(fd, bytes);
    ::close(fd);
    return ok;
}

// The folder of the user's log: a real folder of his own that nobody else
// may read.
bool privateFolder(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    return true;
}

QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("ОТЛАДКА");
    case QtInfoMsg: return QStringLiteral("ИНФО");
    case QtWarningMsg: return QStringLiteral("ВНИМАНИЕ");
    case QtCriticalMsg: return QStringLiteral("ГРЕШКА");
    case QtFatalMsg: return QStringLiteral("ФАТАЛНА");
    }
    return QString();
}

// One event, one line: the breaks of a message become " | ".
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    text.replace(QChar('\r'), QStringLiteral(" | "));
    text.replace(QChar('\n'), QStringLiteral(" | "));
    return text;
}

void writeUserLog(QtMsgType type, const char* category, const QString& msg)
{
    const QString path = LogFilePath();
    if (path.isEmpty())
        return;
    const QString line = stamp(true) + QChar(' ') + levelText(type) + QStringLiteral(" [") + QString::fromUtf8(category)
        + QStringLiteral("] ") + LogUser() + QStringLiteral(": ") + oneLine(msg) + QChar('\n');
    QMutexLocker lock(&writeMutex());
    if (privateFolder(QFileInfo(path).absolutePath()))
        appendTo(path, line.toUtf8());
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (TFileTarget* target = tlTarget) {
        // Whatever is logged while this is written takes the usual way.
        tlTarget = nullptr;
        const QByteArray line = (stamp(target->Millis) + QChar(' ') + msg + QChar('\n')).toUtf8();
        QMutexLocker lock(&writeMutex());
        target->Written = appendTo(target->Path, line);
        return;
    }
    const char* category = context.category ? context.category : "default";
    const bool ours = std::strncmp(category, "tbx.", 4) == 0;
    if (ours || type == QtCriticalMsg || type == QtFatalMsg)
        writeUserLog(type, category, msg);
    if (ours)
        return;
    if (previousHandler) {
        previousHandler(type, context, msg);
    } else {
        const QByteArray text = (qFormatLogMessage(type, context, msg) + QChar('\n')).toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
}

// The handler is the process's from the moment the library is loaded.
struct TInstaller {
    TInstaller() { previousHandler = qInstallMessageHandler(handler); }
} installer;

} // namespace

QString LogFilePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QStringLiteral("tobrix/tobrix.log"));
}

void SetLogUser(const QString& user)
{
    QMutexLocker lock(&userMutex());
    userName() = user;
}

QString LogUser()
{
    QMutexLocker lock(&userMutex());
    return userName();
}

bool LogToFile(const QLoggingCategory& category, const QString& path, const QString& text, bool millis)
{
    TFileTarget target;
    target.Path = path;
    target.Millis = millis;
    TFileTarget* saved = tlTarget;
    tlTarget = &target;
    // Sent whatever the category's filter says: the file was asked for.
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info().noquote().nospace() << text;
    tlTarget = saved;
    return target.Written;
}

} // namespace tbx
