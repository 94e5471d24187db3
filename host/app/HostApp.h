#pragma once
// The shell's application object and its start: connection, working user,
// plug-in libraries, and the check of every plug.

#include <QApplication>
#include <QString>
#include <QTextStream>

namespace tbx { class TDBBaseMan; }

namespace tbxhost {

// Catches what a handler lets escape: the message is shown and the event loop
// goes on.
class THostApplication : public QApplication {
public:
    THostApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The connection string: TOBRIX_DB, or empty so that libpq takes PGHOST,
// PGDATABASE, PGUSER, ... from the environment. Never shown or logged.
QString HostConnInfo();

// The employee whose login is the connected role; 0 when there is none.
int FindWorkingUser(tbx::TDBBaseMan& db);
QString NoEmployeeMessage(const QString& role);

// tobrix-host --check: one line per plug, "NAME ok" or "NAME failed: reason".
// Gives the exit code: 0 only when every plug of every library was made.
int RunCheck(QTextStream& out);

// The shell with its windows; gives the exit code.
int RunShell();

} // namespace tbxhost
