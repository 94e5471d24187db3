/*
 * Runs an external program through fork and exec and reports how it ended or why it did not start.
 * A close-on-exec pipe carries the child's errno to the parent; a successful exec closes the pipe,
 * and the parent reads end of file instead. With a time-out of 0 the program is detached by a
 * second fork, and the call returns once the start is decided. Otherwise the parent polls until
 * the program exits or the deadline passes, then kills its whole process group.
 */
#include "platform/os/Process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tbx {
namespace {

// Everything the child needs is made before fork: after it, only calls that
// are safe between fork and exec in a threaded process.
struct TExecImage {
    QByteArray path, dir;
    std::vector<QByteArray> args;
    std::vector<char*> argv;
};

TExecImage makeImage(const QString& program, const QStringList& args, const QString& workDir)
{
    TExecImage im;
    // Made absolute before the child changes folder, so a relative program path is resolved
    // against the caller's folder and not against workDir.
    im.path = QFile::encodeName(QFileInfo(program).absoluteFilePath());
    im.dir = workDir.isEmpty() ? QByteArray() : QFile::encodeName(workDir);
    im.args.push_back(im.path);
    for (const QString& a : args)
        im.args.push_back(QFile::encodeName(a));
    // The pointers lead into the arrays held by args, so they are collected once args is complete,
    // and the image must live until exec.
    for (QByteArray& a : im.args)
        im.argv.push_back(a.data());
    im.argv.push_back(nullptr);
    return im;
}

void writeErrno(int fd, int err)
{
    while (::write(fd, &err, sizeof err) < 0 && errno == EINTR) {
    }
}

// In the child: a group of its own, default signal handling, the folder, then
// the program. Descriptors other than 0-2 do not reach the program.
[[noreturn]] void execChild(const TExecImage& im, int errFd)
{
    ::setpgid(0, 0);
    // The signal mask survives exec, so signals blocked in the calling thread would otherwise stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Exec resets caught signals by itself but leaves ignored ones ignored, hence the explicit
    // reset. SIGKILL and SIGSTOP can't be changed.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP)
            ::sigaction(s, &dfl, nullptr);
    if (!im.dir.isEmpty() && ::chdir(im.dir.constData()) != 0) {
        writeErrno(errFd, errno);
        ::_exit(127);
    }
    ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
    ::execv(im.path.constData(), im.argv.data());
    writeErrno(errFd, errno);
    ::_exit(127);
}

// The errno the child reported before exec, 0 when exec succeeded.
int readStartError(int fd)
{
    int err = 0;
    ssize_t n;
    do
        n = ::read(fd, &err, sizeof err);
    while (n < 0 && errno == EINTR);
    // A whole int is an error report. Zero bytes mean that exec closed the pipe without one.
    return n == ssize_t(sizeof err) ? err : 0;
}

long long monotonicMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void sleepMs(int ms)
{
    timespec ts {ms / 1000, (ms % 1000) * 1000000L};
    // nanosleep writes the remaining time back into ts, so an interrupted sleep resumes rather
    // than starting over.
    while (::nanosleep(&ts, &ts) < 0 && errno == EINTR) {
    }
}

pid_t waitFor(pid_t pid, int& status, int flags)
{
    pid_t r;
    do
        r = ::waitpid(pid, &status, flags);
    while (r < 0 && errno == EINTR);
    return r;
}

void takeStatus(TProgramRun& run, int status)
{
    if (WIFEXITED(status)) {
        run.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.Signal = WTERMSIG(status);
        // Follows the shell convention: a program ended by signal 9 gives 137.
        run.ExitCode = 128 + run.Signal;
    }
}

} // namespace

TProgramRun RunProgram(const QString& program, const QStringList& args, const QString& workDir,
                       unsigned timeoutMs)
{
    TProgramRun run;
    const TExecImage im = makeImage(program, args, workDir);
    const bool detached = timeoutMs == 0;
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        run.StartError = errno;
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.StartError = errno;
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        return run;
    }
    if (pid == 0) {
        ::close(errPipe[0]);
        if (detached) {
            // The program's parent ends at once, so nobody has to wait for it.
            const pid_t inner = ::fork();
            if (inner < 0) {
                writeErrno(errPipe[1], errno);
                ::_exit(127);
            }
            if (inner > 0)
                ::_exit(0);
        }
        execChild(im, errPipe[1]);
    }
    ::close(errPipe[1]);
    if (!detached)
        ::setpgid(pid, pid);   // also here: the group must stand before a time-out can kill it
    // Blocks until exec succeeds or fails. End of file can arrive only because the parent has
    // closed its own write end above.
    run.StartError = readStartError(errPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    if (detached) {
        // Reaps the short-lived middle process, which would otherwise remain as a zombie.
        waitFor(pid, status, 0);
        run.Started = run.StartError == 0;
        return run;
    }
    if (run.StartError != 0) {
        waitFor(pid, status, 0);
        return run;
    }
    run.Started = true;
    const long long deadline = monotonicMs() + timeoutMs;
    int step = 1;
    for (;;) {
        if (waitFor(pid, status, WNOHANG) == pid) {
            run.Ended = true;
            takeStatus(run, status);
            return run;
        }
        const long long left = deadline - monotonicMs();
        if (left <= 0)
            break;
        // The pause doubles from 1 ms to 16 and then stays at 20, so short programs are noticed
        // quickly and long ones cost little. It never exceeds the time left.
        sleepMs(int(std::min<long long>(left, step)));
        step = std::min(step * 2, 20);
    }
    ::kill(-pid, SIGKILL);
    // Reaps the killed program. Its status is not passed to takeStatus, so TimedOut alone reports
    // this ending.
    waitFor(pid, status, 0);
    run.TimedOut = true;
    return run;
}

} // namespace tbx
