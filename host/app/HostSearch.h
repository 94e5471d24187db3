#pragma once
// The host's document search across plug-ins. The host empties the search-hit
// table, each plug with criteria narrows it (the first one that finds
// criteria inserts its hits, the later ones delete what they do not match),
// and the hits are shown joined with the documents and the extra columns the
// plugs asked for.

#include "host/plugrt/PlugBase.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tbx { class TDBBaseMan; }

namespace tbxhost {

// The host's own criteria; empty ones do not narrow.
struct THostCriteria {
    QString Number;            // part of the document number
    tbx::TDateTime DateFrom;   // registration date from (0 none)
    tbx::TDateTime DateTo;     // registration date up to, the whole day (0 none)
    int PlugId = 0;            // document kind (0 all)
};

struct TSearchResult {
    tbx::TDataSetPtr Rows;     // doc_id, number, date, kind, about, correspondents, doc_plugid, extras
    QStringList Captions;      // one per column of Rows
    QString Title;             // the readable criteria
    int Total = 0;             // every document the criteria match, shown or not
    // "Документи: N", or, when the rows were cut at their limit,
    // "показани са първите 2000 от N".
    QString CountText(const QString& what) const;
};

// One extra result column of a plug: the expression and its caption, taken
// from "expr=caption;expr=caption"; a caption ending in "#Sum" marks a column
// whose values are added up (the mark is not part of the caption).
struct TExtraColumn {
    QString Expr;
    QString Caption;
    bool Sum = false;
};
std::vector<TExtraColumn> ParseAddFields(const QString& addfields);

// Most rows a search shows, newest first.
constexpr int MaxSearchRows = 2000;

TSearchResult RunDocumentSearch(tbx::TDBBaseMan& db, const std::vector<tbx::tPlugBase*>& plugs,
                                const THostCriteria& criteria);

// Columns of the registry and of the hits before the extra columns.
int BaseColumnCount();

} // namespace tbxhost
