#pragma once
// Rows to a cross-tab: the rows of a query (keys, a column value and measures)
// become one row per key, with the sums of every measure under each column
// value, the totals of the row, and a last row with the totals of every
// column. The result is a memory table a TDataGrid shows; the bands say which
// columns stand under which column value, for a header that paints the value
// over its measures (TBandedHeader) and for the export's caption row.

#include "platform/data/MemTable.h"

#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tbx {

// One caption over several columns.
struct TColumnBand {
    QString Caption;
    QStringList Fields;
};

struct TCrossTabSpec {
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
};

struct TCrossTab {
    std::unique_ptr<TMemTable> Table;
    std::vector<TColumnBand> Bands;   // the totals first or last, as the spec says
    int TotalRowIndex = -1;           // the row of the totals (-1 none)
};

// Column values in ascending order of their values; rows in the order their
// keys first come. Sums are added in whole hundredths, so money adds exactly.
TCrossTab CrossTab(TDataSet& rows, const TCrossTabSpec& spec);

// A header of two lines: each band's caption over the sections of its fields,
// the fields' own captions under it; sections in no band span both lines.
class TBandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeader(QWidget* parent = nullptr);
    ~TBandedHeader() override;
    // Bands by section (logical column); an empty list is a one-line header.
    void SetBands(std::vector<std::pair<QString, std::vector<int>>> bands);
    QString BandOf(int section) const;
protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
private:
    std::vector<std::pair<QString, std::vector<int>>> bands_;
};

} // namespace tbx
