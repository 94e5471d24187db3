// Outside programs: exit codes, the one argument, the working folder, a start
// that fails, a time limit that ends the whole process group, a signal, and a
// start without waiting. Each case runs a small shell script of its own.
#include "platform/os/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

using namespace tbx;

namespace {

// Googletest builds a new fixture for each test, so every case gets a temporary folder of its own,
// removed with its scripts and output when tmp_ is destroyed.
class Program : public ::testing::Test {
protected:
    // A script in the test's folder; the folder's name has a blank in it.
    QString Script(const QString& name, const QString& body, bool executable = true)
    {
        const QString path = Dir() + QChar('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        // Closing flushes the script before it is run; Linux also refuses to execute a file that
        // is still open for writing.
        f.close();
        // Without the execute bit the script can still be read, which is what the EACCES case
        // needs.
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        QFile::setPermissions(path, p);
        return path;
    }
    QString Dir()
    {
        // The folder is made on first use and its path kept, so later calls return the same one.
        if (dir_.isEmpty()) {
            dir_ = tmp_.path() + QStringLiteral("/папка с интервал");
            QDir().mkpath(dir_);
        }
        return dir_;
    }
    QString Read(const QString& name)
    {
        QFile f(Dir() + QChar('/') + name);
        // A missing file and an empty one both give an empty string; trimming drops the newline
        // that echo or printf leaves at the end.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // Waits (at most a few seconds) until the file is there.
    bool WaitForFile(const QString& name)
    {
        // 500 tries of 10 ms make about 5 seconds. Existence alone is not enough, because the
        // shell creates the target of a redirection before the command has written to it.
        for (int i = 0; i < 500; ++i) {
            if (QFileInfo::exists(Dir() + QChar('/') + name) && !Read(name).isEmpty())
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    QTemporaryDir tmp_;
    QString dir_;
};

// Gone, or a zombie nobody reaped yet: either way it no longer runs.
bool ProcessRuns(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The /proc entry disappears once the process has been reaped, so failing to open it means the
    // process is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    // The state letter comes two places after the bracket that closes the program name. The name
    // may hold brackets itself, hence the last one: in "42 (sleep) Z" the bracket is at 9 and the
    // state at 11.
    const int close = s.lastIndexOf(')');
    return close > 0 && s.size() > close + 2 && s[close + 2] != 'Z';
}

} // namespace

TEST_F(Program, ExitCodesComeBack)
{
    struct Case { int code; };
    // 0 and 255 are the two ends of the range an exit status can take.
    for (const Case c : {Case{0}, Case{3}, Case{255}}) {
        const QString exe = Script(QStringLiteral("exit%1.sh").arg(c.code), QStringLiteral("exit %1").arg(c.code));
        const TProgramRun run = RunProgram(exe, {}, Dir(), 5000);
        EXPECT_TRUE(run.Started) << c.code;
        EXPECT_TRUE(run.Ended) << c.code;
        EXPECT_FALSE(run.TimedOut) << c.code;
        EXPECT_EQ(run.ExitCode, c.code);
        EXPECT_EQ(run.Signal, 0);
    }
}

TEST_F(Program, GetsOneArgumentAndItsFolderWithoutAShell)
{
    // The script writes three lines: the number of arguments, the first argument and the working
    // folder. printf repeats its format for each value it is given.
    const QString exe = Script(QStringLiteral("args.sh"),
                               QStringLiteral("printf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"$(dirname \"$0\")/args.txt\""));
    // Blanks, a quote and a shell's special characters stay one plain argument.
    const QString arg = QStringLiteral("/tmp/файл с интервал; $(echo x) 'q'.xml");
    const TProgramRun run = RunProgram(exe, {arg}, Dir(), 5000);
    // The output is complete only once the script has ended, so nothing is read before this holds.
    ASSERT_TRUE(run.Ended);
    const QStringList lines = Read(QStringLiteral("args.txt")).split(QChar('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], arg);
    // pwd may print a path with symbolic links resolved, so both sides are made canonical before
    // they are compared.
    EXPECT_EQ(QFileInfo(lines[2]).canonicalFilePath(), QFileInfo(Dir()).canonicalFilePath());
}

TEST_F(Program, AStartThatFailsSaysWhy)
{
    const TProgramRun missing = RunProgram(Dir() + QStringLiteral("/няма.sh"), {}, Dir(), 5000);
    EXPECT_FALSE(missing.Started);
    EXPECT_EQ(missing.StartError, ENOENT);

    const QString plain = Script(QStringLiteral("plain.sh"), QStringLiteral("exit 0"), false);
    const TProgramRun notExecutable = RunProgram(plain, {}, Dir(), 5000);
    EXPECT_FALSE(notExecutable.Started);
    EXPECT_EQ(notExecutable.StartError, EACCES);

    const QString exe = Script(QStringLiteral("ok.sh"), QStringLiteral("exit 0"));
    // The program itself exists here; ENOENT comes from the working folder.
    const TProgramRun noFolder = RunProgram(exe, {}, Dir() + QStringLiteral("/няма"), 5000);
    EXPECT_FALSE(noFolder.Started);
    EXPECT_EQ(noFolder.StartError, ENOENT);
}

TEST_F(Program, PastTheLimitTheWholeGroupIsKilled)
{
    // The program starts a child of its own and waits for it.
    const QString exe = Script(QStringLiteral("slow.sh"),
                               QStringLiteral("cd \"$(dirname \"$0\")\"\nsleep 60 &\necho $! > child.pid\nwait"));
    // The script would run for 60 seconds, so the 400 ms limit is what stops it. Such a run has
    // TimedOut set, Ended false and ExitCode left at 0.
    const TProgramRun run = RunProgram(exe, {}, Dir(), 400);
    EXPECT_TRUE(run.Started);
    EXPECT_TRUE(run.TimedOut);
    EXPECT_FALSE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    ASSERT_TRUE(WaitForFile(QStringLiteral("child.pid")));
    // child.pid holds $!, the id of the background sleep, not that of the script. Killing only the
    // script would leave that process running.
    const pid_t child = pid_t(Read(QStringLiteral("child.pid")).toInt());
    ASSERT_GT(child, 0);
    bool stopped = false;
    // A killed process may take a moment to go, so its state is polled for up to about 5 seconds
    // instead of being read once.
    for (int i = 0; i < 500 && !stopped; ++i) {
        stopped = !ProcessRuns(child);
        if (!stopped)
            QThread::msleep(10);
    }
    EXPECT_TRUE(stopped) << "the program's child still runs";
}

TEST_F(Program, ASignalEndsItWith128PlusTheSignal)
{
    // $$ is the shell's own process id, so the script ends itself by a signal and not by an exit.
    const QString exe = Script(QStringLiteral("term.sh"), QStringLiteral("kill -TERM $$\nsleep 5"));
    const TProgramRun run = RunProgram(exe, {}, Dir(), 5000);
    EXPECT_TRUE(run.Ended);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Signal, SIGTERM);
    // SIGTERM is 15 on Linux, which gives 143, the same value a shell reports for such an end.
    EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
}

TEST_F(Program, WithoutALimitItIsStartedAndLeft)
{
    const QString exe = Script(QStringLiteral("later.sh"),
                               QStringLiteral("sleep 0.2\necho \"$1\" > \"$(dirname \"$0\")/later.txt\""));
    // A limit of 0 means no waiting: the call reports Started but not Ended, and the script writes
    // its file 0.2 seconds later on its own.
    const TProgramRun run = RunProgram(exe, {QStringLiteral("файл.xml")}, Dir(), 0);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.Ended);
    ASSERT_TRUE(WaitForFile(QStringLiteral("later.txt")));
    EXPECT_EQ(Read(QStringLiteral("later.txt")), QStringLiteral("файл.xml"));

    // Even without waiting, a start that fails is still reported to the caller with its error
    // number.
    const TProgramRun missing = RunProgram(Dir() + QStringLiteral("/няма.sh"), {}, Dir(), 0);
    EXPECT_FALSE(missing.Started);
    EXPECT_EQ(missing.StartError, ENOENT);
}
