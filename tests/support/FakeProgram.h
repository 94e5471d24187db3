#pragma once
// Outside programs and folders for tests: a temporary folder that TEMP names
// while the object lives (a blank in its name, as a user's folder may have),
// and small fake programs, shell scripts that note how they were called.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace tbxtest {

class TTempFolder {
public:
    TTempFolder()
        : path_(tmp_.path() + QStringLiteral("/временна папка")), had_(qEnvironmentVariableIsSet("TEMP")),
          old_(qgetenv("TEMP"))
    {
        QDir().mkpath(path_);
        qputenv("TEMP", path_.toUtf8());
    }
    ~TTempFolder()
    {
        if (had_)
            qputenv("TEMP", old_);
        else
            qunsetenv("TEMP");
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const QString& Path() const { return path_; }

private:
    QTemporaryDir tmp_;
    QString path_;
    bool had_;
    QByteArray old_;
};

class TFakePrograms {
public:
    // A program "<folder>/name": it writes its argument count, its first
    // argument and its working folder to "<name>.args" beside itself, one a
    // line, then runs body.
    QString Write(const QString& name, const QString& body)
    {
        const QString path = dir_.path() + QStringLiteral("/") + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"$0.args\"\n" + body + "\n").toUtf8());
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the program noted about its call (empty when it never ran).
    static QStringList Call(const QString& program)
    {
        QFile f(program + QStringLiteral(".args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).trimmed().split(QChar('\n'));
    }

private:
    QTemporaryDir dir_;
};

} // namespace tbxtest
