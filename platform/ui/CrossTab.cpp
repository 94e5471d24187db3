/*
 * Turns dataset rows into a cross-tab held in a new memory table. A first pass collects and sorts
 * the distinct column values, and a second adds the measures up per key and column value. The
 * table's fields, bands and labels are then made from those values before the sums are written,
 * row by row, with the optional totals row last. The source is read by row number, so its current
 * record is not used.
 */
#include "platform/ui/CrossTab.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

namespace tbx {

namespace {
struct Key {
    QVariantList values;
};
// Builds the lookup text of a key. The separator keeps the pairs a, bc and ab, c apart, and the
// mark for null keeps a null from matching an empty text.
QString keyText(const QVariantList& v)
{
    QString s;
    for (const QVariant& x : v)
        s += (x.isNull() ? QStringLiteral("\x01") : x.toString()) + QChar(0x1F);
    return s;
}
// A column value that sorts by its own kind.
bool lessValue(const QVariant& a, const QVariant& b)
{
    // Nulls sort before every value, so a column for rows without a value comes first.
    if (a.isNull() != b.isNull())
        return a.isNull();
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}
} // namespace

TCrossTab CrossTab(TDataSet& rows, const TCrossTabShape& shape)
{
    std::vector<int> keyCols;
    for (const QString& f : shape.RowFields)
        keyCols.push_back(rows.FieldByName(f).Index());
    const int colCol = rows.FieldByName(shape.ColumnField).Index();
    std::vector<int> measureCols;
    for (const QString& m : shape.Measures)
        measureCols.push_back(rows.FieldByName(m).Index());

    // the column values, in order
    std::vector<QVariant> colValues;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // Both passes must apply the same filter: a row counted only in the second could carry a
        // value that has no column.
        if (shape.Include && !shape.Include(r))
            continue;
        const QVariant v = rows.IsNullAt(r, colCol) ? QVariant() : rows.ValueAt(r, colCol);
        // Nullness is compared as well as the value, so a null and an empty text get separate
        // columns.
        if (std::none_of(colValues.begin(), colValues.end(), [&](const QVariant& x) { return x == v && x.isNull() == v.isNull(); }))
            colValues.push_back(v);
    }
    std::sort(colValues.begin(), colValues.end(), lessValue);
    auto colIndex = [&](const QVariant& v) {
        for (size_t i = 0; i < colValues.size(); ++i)
            if (colValues[i] == v && colValues[i].isNull() == v.isNull())
                return int(i);
        return -1;
    };

    // sums in hundredths: [row][column value][measure]
    const size_t nm = measureCols.size(), nc = colValues.size();
    std::vector<QVariantList> keys;
    // Each row is one flat list, placed by column value times the number of measures plus the
    // measure: with 2 measures, column 3 and measure 1 land at 7.
    std::vector<std::vector<long long>> sums;
    QHash<QString, int> rowOf;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        if (shape.Include && !shape.Include(r))
            continue;
        QVariantList k;
        for (int c : keyCols)
            k << (rows.IsNullAt(r, c) ? QVariant() : rows.ValueAt(r, c));
        const QString kt = keyText(k);
        auto it = rowOf.find(kt);
        // The first row with a key fixes its place in the result; later rows with that key add to
        // the same sums.
        if (it == rowOf.end()) {
            it = rowOf.insert(kt, int(keys.size()));
            keys.push_back(k);
            sums.emplace_back(nc * nm, 0);
        }
        const int ci = colIndex(rows.IsNullAt(r, colCol) ? QVariant() : rows.ValueAt(r, colCol));
        // A null measure adds nothing. Rounding matters because 19.99 times 100 comes out just
        // under 1999, and cutting it off would lose a hundredth.
        for (size_t m = 0; m < nm; ++m)
            if (!rows.IsNullAt(r, measureCols[m]))
                sums[size_t(*it)][size_t(ci) * nm + m] += std::llround(rows.ValueAt(r, measureCols[m]).toDouble() * 100);
    }

    TCrossTab out;
    out.Table = std::make_unique<TMemTable>();
    TMemTable& t = *out.Table;
    // Integer keys stay integers, so they sort as numbers; other key types become text.
    for (int i = 0; i < shape.RowFields.size(); ++i)
        t.AddField(shape.RowFields[i], rows.FieldDef(keyCols[size_t(i)]).DataType == ftInteger ? ftInteger : ftString);
    auto caption = [&](const QVariant& v) {
        return shape.ColumnCaption ? shape.ColumnCaption(v) : v.toString();
    };
    // Adds one field per measure and a band naming them. Fields are named by the position of the
    // column value, such as c0_ and the measure, so the value's own text never has to serve as a
    // field name.
    auto addGroup = [&](const QString& prefix, const QString& bandCaption) {
        TColumnBand band;
        band.Caption = bandCaption;
        for (size_t m = 0; m < nm; ++m) {
            const QString name = prefix + QStringLiteral("_") + shape.Measures[int(m)];
            t.AddField(name, ftFloat);
            band.Fields << name;
        }
        out.Bands.push_back(band);
    };
    if (shape.TotalsFirst)
        addGroup(QStringLiteral("total"), shape.TotalCaption);
    for (size_t c = 0; c < nc; ++c)
        addGroup(QStringLiteral("c%1").arg(c), caption(colValues[c]));
    if (!shape.TotalsFirst)
        addGroup(QStringLiteral("total"), shape.TotalCaption);
    t.Open();
    for (int i = 0; i < shape.RowFields.size(); ++i)
        t.Fields(i).SetDisplayLabel(i < shape.RowCaptions.size() ? shape.RowCaptions[i] : shape.RowFields[i]);
    // With a single measure the column is labelled with the column value itself; with several, the
    // band carries the value and each column its measure's caption.
    for (const TColumnBand& b : out.Bands)
        for (int m = 0; m < b.Fields.size(); ++m)
            t.FieldByName(b.Fields[m]).SetDisplayLabel(nm == 1 ? b.Caption : (m < shape.MeasureCaptions.size() ? shape.MeasureCaptions[m] : shape.Measures[m]));

    std::vector<long long> grand(nc * nm, 0);
    // Fills the record being appended, so it must run between Append and Post. The row's totals
    // are added up in hundredths too and divided only on writing.
    auto writeRow = [&](const std::vector<long long>& s) {
        std::vector<long long> tot(nm, 0);
        for (size_t c = 0; c < nc; ++c)
            for (size_t m = 0; m < nm; ++m) {
                tot[m] += s[c * nm + m];
                t.FieldByName(QStringLiteral("c%1_").arg(c) + shape.Measures[int(m)]).SetAsFloat(double(s[c * nm + m]) / 100);
            }
        for (size_t m = 0; m < nm; ++m)
            t.FieldByName(QStringLiteral("total_") + shape.Measures[int(m)]).SetAsFloat(double(tot[m]) / 100);
    };
    for (size_t r = 0; r < keys.size(); ++r) {
        t.Append();
        // A null key is left unset, so it stays null in the result and does not turn into an empty
        // text or a zero.
        for (int i = 0; i < keys[r].size(); ++i)
            if (!keys[r][i].isNull())
                t.Fields(i).SetValue(keys[r][i]);
        writeRow(sums[r]);
        t.Post();
        for (size_t i = 0; i < grand.size(); ++i)
            grand[i] += sums[r][i];
    }
    // Written even when no source row counted; the total fields are then zero. If all keys are
    // integers, the row has no caption.
    if (shape.TotalRow) {
        t.Append();
        // the caption in the first key that is a text
        for (int i = 0; i < shape.RowFields.size(); ++i)
            if (t.FieldDef(i).DataType == ftString) {
                t.Fields(i).SetAsString(shape.TotalCaption);
                break;
            }
        writeRow(grand);
        t.Post();
        out.TotalRowIndex = t.RecordCount() - 1;
    }
    // Appending leaves the table on its last row, so it is put back to the first for the caller.
    t.First();
    return out;
}

} // namespace tbx
