#pragma once
// The process's one logger: Qt logging categories and one message handler.
// What a clerk is shown, and the failure behind it with its technical text,
// goes to the user's own log file (the data folder's tobrix/tobrix.log), one
// line per event with the time and the working user, so support can read
// what happened. The debug log and the communication logs keep their own
// files and write them through the same handler.

#include <QLoggingCategory>
#include <QString>

namespace tbx {

Q_DECLARE_LOGGING_CATEGORY(lcDb)     // "tbx.db": failed statements, lost and restored connections
Q_DECLARE_LOGGING_CATEGORY(lcUi)     // "tbx.ui": the messages a clerk is shown
Q_DECLARE_LOGGING_CATEGORY(lcDebug)  // "tbx.debug": the debug log
Q_DECLARE_LOGGING_CATEGORY(lcComm)   // "tbx.comm": communication logs of the exchanges

// The user's log file. Its folder is made for the user alone; a link in the
// place of the folder or the file is never written through.
QString LogFilePath();

// Who works, as every line of the user's log names him ("mpetrova #5").
// Until the host sets it: the login name of the operating system.
void SetLogUser(const QString& user);
QString LogUser();

// One message of a category into a file of its own ("stderr" writes to the
// error stream), through the handler: the time ("yyyy-mm-dd hh:nn:ss", with
// milliseconds when asked), a blank and the text. The file is created for the
// user alone and never through a link. False when it cannot be written.
bool LogToFile(const QLoggingCategory& category, const QString& path, const QString& text, bool millis);

} // namespace tbx
