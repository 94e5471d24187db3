#pragma once
// Outside programs: started without a shell, each in a process group of its
// own, with a given working folder, so that a program and everything it
// started can be ended together.

#include <QString>
#include <QStringList>

namespace tbx {

// What became of a program run.
struct TProgramRun {
    bool Started = false;    // the program image was executed
    bool Ended = false;      // it ended by itself within the time limit
    bool TimedOut = false;   // the limit passed: its whole process group was killed
    int ExitCode = 0;        // its exit status; 128 + the signal when a signal ended it
    int Signal = 0;          // the signal that ended it by itself (0 none)
    int StartError = 0;      // errno of a failed start (0 when started)
};

// Runs program with args in workDir ("" = the current folder) and waits at
// most timeoutMs milliseconds for it to end. After the limit its process group
// (the program and whatever it started and left in the group) is killed and
// TimedOut set. timeoutMs 0 starts the program detached and does not wait:
// only Started is then meaningful.
TProgramRun RunProgram(const QString& program, const QStringList& args, const QString& workDir,
                       unsigned timeoutMs);

} // namespace tbx
