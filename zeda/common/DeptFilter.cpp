/*
 * Turns the stored comma list into ids, looks up their names in destination_nom, lets the user
 * edit them in the host's dialog and stores the cleaned result. The same parser handles the list
 * on its way into SQL and back into the store.
 */
#include "zeda/common/DeptFilter.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/DBPutGet.h"

#include <QStringList>
#include <algorithm>

namespace zeda {

using namespace tbx;

// Keeps the order of first appearance: "5, x,0,3,5" gives 5 and 3.
std::vector<int> ParseDeptList(const QString& text)
{
    std::vector<int> ids;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

QString CleanIdList(const QString& text) { return IdsToCommaText(ParseDeptList(text)); }

void EditFilterDepts(tHQExpBase& hqe, TDBBaseMan& db, tdbputget& settings)
{
    const std::vector<int> ids = ParseDeptList(settings.dbgetvalues(1));
    TIdTextList items;
    // An empty list would produce "in ()", which is not valid SQL.
    if (!ids.empty()) {
        TDataSetPtr ds = db.GetDS(QStringLiteral("wqCD_"),
                                  FormatSql(QStringLiteral("Select dest_id, dest_txt from destination_nom where dest_id in (%s)"), {IdsToCommaText(ids)}));
        for (ds->First(); !ds->Eof(); ds->Next())
            items.push_back({ds->Fields(0).AsInteger(), ds->Fields(1).AsString()});
        db.freeDS(QStringLiteral("wqCD_"));
    }
    QString list;
    if (!hqe.GetDestlist(items, QStringLiteral("Изберете отдели, на които да се филтрират служителите"), list))
        return;
    // Only ids go back into the store.
    const QString clean = CleanIdList(list);
    // The question appears only if departments were shown before; anything but Yes leaves the
    // stored list as it was.
    if (!items.empty() && clean.isEmpty()
        && MessageDlg(QStringLiteral("Ще бъдат премахнати всички избрани отдели от списъка за филтриране!"), mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return;
    settings.dbputvalues(1, clean);
}

} // namespace zeda
