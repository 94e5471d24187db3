#pragma once
// The host's communication log: one line per reported action, appended to a
// text file (UTF-8) through the process's logger. The folder of the file is
// created when it is missing; the file is the user's alone.

#include <QString>

namespace tbx {

class TCommLog {
public:
    enum TKind { lkInfo = 0, lkWarning = 1, lkError = 2 };

    explicit TCommLog(const QString& path);
    virtual ~TCommLog();

    // Appends "yyyy-mm-dd hh:nn:ss <kind> text"; false when the file cannot be written.
    bool ReportAction(const QString& text, int kind = lkInfo);
    const QString& Path() const { return path_; }

private:
    QString path_;
};

} // namespace tbx
