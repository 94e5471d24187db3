#pragma once
// Rows to a cross-tab: the rows of a query (keys, a column value and measures)
// become one row per key, with the sums of every measure under each column
// value, the totals of the row, and a last row with the totals of every
// column (its caption in the first key that is a text). The result is a memory table a TDataGrid shows; the bands say which
// columns stand under which column value, for a header that paints the value
// over its measures (TBandedHeader) and for the export's caption row.

#include "platform/data/MemTable.h"
#include "platform/ui/BandedHeader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tbx {

struct TCrossTabShape {
    QStringList RowFields;          // keys down, in order; they are the first columns
    QStringList RowCaptions;        // their captions
    QString ColumnField;            // the value across
    // The caption of a column value (its text when none).
    std::function<QString(const QVariant&)> ColumnCaption;
    QStringList Measures;           // summed under each column value, in order
    QStringList MeasureCaptions;
    QString TotalCaption = QStringLiteral("Общо");
    bool TotalsFirst = false;       // the row's totals before the column values (else after)
    bool TotalRow = true;           // a last row with the totals of every column
    // The rows of the source that count (none: all of them).
    std::function<bool(int row)> Include;
};

struct TCrossTab {
    std::unique_ptr<TMemTable> Table;
    std::vector<TColumnBand> Bands;   // the totals first or last, as the caller asks
    int TotalRowIndex = -1;           // the row of the totals (-1 none)
};

// Column values in ascending order of their values; rows in the order their
// keys first come. Sums are added in whole hundredths, so money adds exactly.
TCrossTab CrossTab(TDataSet& rows, const TCrossTabShape& shape);

} // namespace tbx
