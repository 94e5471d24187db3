// The classifier editors of the plug classifiers. They need the host's
// dialogs; until the shell provides them they say so.
#include "PlugNoms.h"

namespace tbx {

TDataSetPtr TPlugNoms::EditFCLFValues(int, const QString&) { throw EProgramError(QStringLiteral("Операцията не е налична")); }

TDataSetPtr TPlugNoms::EditLinkedFCLFValues(int, int, const QString&)
{
    throw EProgramError(QStringLiteral("Операцията не е налична"));
}

bool TPlugNoms::EditRegParams(int, const QString&) { throw EProgramError(QStringLiteral("Операцията не е налична")); }

} // namespace tbx
