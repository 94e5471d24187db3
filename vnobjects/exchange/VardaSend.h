#pragma once
// The hand-over of a document to the outside register program and the send
// log kept in the document's own row. VNObjects' holder form and Tessaro's
// protocol form both follow this road, each over its own table.
//
// Result codes of a hand-over: 0 the program took the data; above 0 its own
// exit code (an error reported by the register; a program ended by a signal
// nobody sent gives 128 plus the signal); -1 no program at the configured
// path; -2 it could not be started or did not end in time and was ended by
// force; -3 the exchange file could not be written, or the call failed.

#include "platform/rtl/SysUtils.h"
#include "vnobjects/VNOExport.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace tbx {
class tHQExpBase;
class TDBBaseMan;
} // namespace tbx

namespace vnobjects {

constexpr int vsNoProgram = -1;
constexpr int vsNotRun = -2;
constexpr int vsFailed = -3;

// The register program's path: value 1 of the settings under this key.
constexpr int kVardaSettingsKey = 17000000;
// How long a hand-over waits for the program.
constexpr std::uint32_t kVardaTimeoutMs = 180000;

// The send-log columns of a table: the key, the time of the last hand-over,
// its result code and the history.
struct TVardaSendLog {
    QString Table, KeyColumn, DateColumn, ResultColumn, HistoryColumn;
};
VNO_EXPORT TVardaSendLog VNODocsSendLog();

// Appends one hand-over to the row docId in one statement: the time, the
// code, and a history line "time;code" CR LF after the old history.
VNO_EXPORT void SaveVardaSend(tbx::TDBBaseMan& db, const TVardaSendLog& log, int Code, int DocID, tbx::TDateTime Time);
// The readable history of the row: false (after the no-information message)
// when the document was never handed over; text is then unchanged.
VNO_EXPORT bool GetVardaSendHistory(tbx::TDBBaseMan& db, const TVardaSendLog& log, int DocID, QString& Text);

// The register program's path as the settings hold it.
VNO_EXPORT QString ReadVardaProgramPath(tbx::TDBBaseMan& db);

// What a form hands to the road.
struct TVardaHandOver {
    tbx::tHQExpBase* HQE = nullptr;
    tbx::TDBBaseMan* DBMan = nullptr;
    QString ProgramPath;
    std::uint32_t TimeoutMs = kVardaTimeoutMs;
    // The form's send log (its SaveVardaSend).
    std::function<void(int Code, int DocID, tbx::TDateTime Time)> SaveVardaSend;
};

// Writes the exchange file of the document (DocType 0-2 with its object, 3 a
// protocol), hands it to the program, tells the clerk and logs the result.
// Gives the code logged. Only a failure to log code -3 leaves it.
VNO_EXPORT int HandOverToVarda(const TVardaHandOver& road, int DocID, int ObjID, int DocType);

// The quick send of an object alone: its exchange file handed to the program
// without waiting and without a send-log entry.
VNO_EXPORT void ExportObjectToVarda(const TVardaHandOver& road, int ObjID);

} // namespace vnobjects
