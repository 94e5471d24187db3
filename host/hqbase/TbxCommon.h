#pragma once
// Routines of the host's common package: search forms of texts and numbers,
// date texts, line splitting and the debug log.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace tbx {

// The search form of a text: letters (Latin, Cyrillic) and digits only,
// upper-cased. The database function udf_aclearstr gives the same result.
QString AClearStr(const QString& s);
// The search key of a document number (compared with documents.doc_numsrc).
QString ANum4Search(const QString& number);

// "dd.mm.yyyy" and "dd.mm.yyyy hh:nn:ss"; an empty date (0) gives "".
QString strdt(TDateTime d);
QString strdttms(TDateTime d);

// The part of line before the first ';' (the whole line when there is none);
// line keeps what follows the ';'.
QString getbeforesc(QString& line);
// The same for any delimiter.
QString GetBeforDelimiter(QString& line, const QString& delimiter);

// The host's debug log. Lines go to a file in the temporary folder
// (tobrix_debug.log), or to stderr when TOBRIX_DEBUG_LOG is "stderr"; a
// TOBRIX_DEBUG_LOG naming a path writes there. Nothing is written unless
// TOBRIX_DEBUG_LOG is set. The lines go through the process's logger
// (platform/rtl/Log.h). Never pass a connection string.
void ODS2S(const QString& where, const QString& text);   // a progress mark
void ODSSE(const QString& where, const std::exception& e); // an exception
void ODSSE(const QString& where, const QString& error);
// A statement with its parameters (name=value, one per line).
class TParams;
void ODSPRMS(const QString& where, const QString& sql, const TParams* params);
// Where the log goes ("" when it is off).
QString DebugLogTarget();

} // namespace tbx
