/*
 * Writes the columns and rows of a grid, or the visible fields of a dataset, to an Excel workbook
 * or an HTML page. Either source is first flattened into a Table, which lists field numbers and
 * row numbers but holds no cell values; one of two writers then walks it and reads each value from
 * the dataset. The dataset, and the grid if there is one, must therefore stay alive and keep their
 * rows until the call returns. The workbook gets typed numbers and dates that can be calculated
 * with, while the page gets the text CellText makes. Missing data and failed writes are reported
 * by throwing Exception.
 */
#include "GridExport.h"

#include "platform/data/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace tbx {
namespace {

// Two sets of parallel vectors: fields, widths, summed and bands share one index (the output
// column), rows and groups another (the output row). Whoever fills one vector of a set must fill
// the others to the same length, as the writers index them without checks.
struct Table {
    TDataSet* ds = nullptr;
    std::vector<int> fields;   // shown, left to right
    std::vector<int> rows;     // in the shown order; -1 a group row
    std::vector<QString> groups;   // by row: the group row's text
    std::vector<int> widths;   // pixels, 0 unknown
    std::vector<bool> summed;  // by shown field: the footer sums it
    std::vector<QString> bands;    // by shown field: the caption over it ("" none)
    // Borrowed, and null for a plain dataset; it is followed only for a column whose summed flag
    // is true.
    const TDataGrid* grid = nullptr;
};

Table fromGrid(const TDataGrid& grid)
{
    Table t;
    t.ds = grid.DataSet();
    if (!t.ds)
        throw Exception(QStringLiteral("Няма данни за експорт"));
    // Columns in the order the user sees them (a caption may have been dragged).
    const QHeaderView* h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (grid.isColumnHidden(logical))
            continue;
        // A negative number means a column with no field behind it. It is skipped, so the output
        // columns close up and their numbers need not match the grid's.
        const int f = grid.Model()->FieldOfColumn(logical);
        if (f >= 0) {
            t.fields.push_back(f);
            t.widths.push_back(grid.columnWidth(logical));
        }
    }
    // Group rows come as -1 among the record numbers. GroupText below is therefore asked by the
    // position in this list, not by the record.
    t.rows = grid.DataRowsInViewOrder();
    for (size_t r = 0; r < t.rows.size(); ++r)
        t.groups.push_back(t.rows[r] < 0 ? grid.GroupText(int(r)) : QString());
    for (int f : t.fields) {
        // The footer text only tells whether the column has a sum; the figure itself is fetched
        // later as a number through FooterSum.
        t.summed.push_back(!grid.FooterText(f).isEmpty());
        QString band;
        // The search does not stop at the first match, so a field named in two bands takes the
        // caption of the later one.
        for (const TColumnBand& b : grid.ColumnBands())
            if (b.Fields.contains(t.ds->FieldDef(f).Name, Qt::CaseInsensitive))
                band = b.Caption;
        t.bands.push_back(band);
    }
    t.grid = &grid;
    return t;
}

// All records in dataset order, with no group rows, bands or sums. Width 0 makes the workbook
// writer size a column by its caption, and the all-false summed flags keep it from following the
// null grid pointer.
Table fromDataSet(TDataSet& ds)
{
    Table t;
    t.ds = &ds;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).Visible()) {
            t.fields.push_back(i);
            t.widths.push_back(0);
        }
    for (int r = 0; r < ds.RecordCount(); ++r)
        t.rows.push_back(r);
    t.groups.assign(t.rows.size(), QString());
    t.summed.assign(t.fields.size(), false);
    t.bands.assign(t.fields.size(), QString());
    return t;
}

// The calendar date and the time of day as the spreadsheet keeps them; its own
// call turns them into its day count, so no epoch is reckoned there. The day
// count is split by hand: a calendar date-time of the process's zone would
// look its offset up for every cell, and could move a time that falls into a
// daylight-saving gap.
lxw_datetime spreadsheetDate(TDateTime d)
{
    static const QDate epoch(1899, 12, 30);
    constexpr long long msPerDay = 86400000LL;
    // Truncation goes towards zero and the time is the size of the fraction, as a TDateTime before
    // the epoch counts its time forward within the day: -1.25 is 29.12.1899 06:00, where rounding
    // down would give day -2.
    const double whole = std::trunc(d.Value);
    long long ms = std::llround(std::fabs(d.Value - whole) * double(msPerDay));
    long long day = (long long)whole;
    // Rounding to milliseconds can fill up the whole day: 1.9999999999 gives 86400000 ms, which
    // must become day 2 at 00:00, because hour 24 is no valid time.
    if (ms >= msPerDay) {
        ms -= msPerDay;
        day += d.Value >= 0 ? 1 : -1;
    }
    const QDate date = epoch.addDays(day);
    const int secs = int(ms / 1000);
    // For 2.75 the day is 01.01.1900 and ms is 64800000, so secs is 64800 and the time 18:00:00.
    // Milliseconds survive as the fraction of the seconds.
    return lxw_datetime{date.year(), date.month(), date.day(), secs / 3600, (secs / 60) % 60, double(secs % 60) + double(ms % 1000) / 1000.0};
}

// About as many characters as a portrait A4 page holds across.
constexpr double PortraitPageChars = 95;

// The library builds the workbook in memory and writes the file in workbook_close, so a path that
// cannot be written shows up there and not at workbook_new.
void writeXlsx(const Table& t, const QString& path, const QString& sheetName)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        throw Exception(QStringLiteral("Файлът не може да бъде създаден: %1").arg(path));
    QString name = sheetName.isEmpty() ? QStringLiteral("Справка") : sheetName;
    // Excel refuses these characters in a sheet name and allows at most 31. They are removed
    // before the cut, so they do not use up the allowance.
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    const QByteArray sheet = name.left(31).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_bg_color(head, 0xDDE4EE);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm");
    // Sums: two decimals, a number the spreadsheet adds up.
    lxw_format* sum = workbook_add_format(wb);
    format_set_num_format(sum, "#,##0.00");

    TDataSet& ds = *t.ds;
    // With captions over groups of columns the header takes two rows: each
    // group's caption merged over its columns, a column in no group merged down.
    const bool banded = std::any_of(t.bands.begin(), t.bands.end(), [](const QString& b) { return !b.isEmpty(); });
    const lxw_row_t headRow = banded ? 1 : 0;
    if (banded) {
        for (size_t c = 0; c < t.fields.size();) {
            // Finds the run c..e of neighbouring columns under the same caption. With captions "",
            // A, A, B the first column merges down over both rows, the two A columns merge across,
            // and B is written plainly, since a merge of a single cell is refused. Columns of one
            // group that were dragged apart form separate runs, each with its own caption.
            size_t e = c;
            while (!t.bands[c].isEmpty() && e + 1 < t.fields.size() && t.bands[e + 1] == t.bands[c])
                ++e;
            if (t.bands[c].isEmpty()) {
                const QByteArray cap = ds.Fields(t.fields[c]).DisplayLabel().toUtf8();
                worksheet_merge_range(ws, 0, lxw_col_t(c), 1, lxw_col_t(c), cap.constData(), head);
            } else if (e > c) {
                const QByteArray cap = t.bands[c].toUtf8();
                worksheet_merge_range(ws, 0, lxw_col_t(c), 0, lxw_col_t(e), cap.constData(), head);
            } else {
                const QByteArray cap = t.bands[c].toUtf8();
                worksheet_write_string(ws, 0, lxw_col_t(c), cap.constData(), head);
            }
            c = e + 1;
        }
    }
    double allChars = 0;
    for (size_t c = 0; c < t.fields.size(); ++c) {
        const QByteArray cap = ds.Fields(t.fields[c]).DisplayLabel().toUtf8();
        // With two header rows, a column in no group already has its caption from the merge above;
        // only grouped columns still need theirs in the second row.
        if (!banded || !t.bands[c].isEmpty())
            worksheet_write_string(ws, headRow, lxw_col_t(c), cap.constData(), head);
        // A character is taken as about 7 pixels. Without a pixel width the caption's UTF-8 length
        // is halved, as a Cyrillic letter takes two bytes: 12 letters are 24 bytes and give 14,
        // and short captions are raised to 10.
        const double chars = t.widths[c] > 0 ? t.widths[c] / 7.0 : std::max<qsizetype>(10, cap.size() / 2 + 2);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(chars, 80.0), nullptr);
        allChars += std::min(chars, 80.0);
    }
    // What is wider than a portrait page prints across, one page wide.
    if (allChars > PortraitPageChars) {
        worksheet_set_landscape(ws);
        // Height 0 leaves the number of pages down open. Three columns of 250 pixels come to about
        // 107 characters, over the limit of 95, and so print across.
        worksheet_fit_to_pages(ws, 1, 0);
    }
    // Each printed page repeats the header, both rows of it when there are groups.
    worksheet_repeat_rows(ws, 0, headRow);
    lxw_format* group = workbook_add_format(wb);
    format_set_bold(group);
    format_set_bg_color(group, 0xE4E9F2);
    lxw_format* total = workbook_add_format(wb);
    format_set_bold(total);
    format_set_num_format(total, "#,##0.00");
    format_set_top(total, LXW_BORDER_THIN);
    // The sheet row runs apart from i because of the header, and must advance once for group rows
    // too.
    lxw_row_t out = headRow + 1;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const int r = t.rows[i];
        if (r < 0) {
            // a group row across the table, as the grid shows it
            const QByteArray s = t.groups[i].toUtf8();
            if (t.fields.size() > 1)
                worksheet_merge_range(ws, out, 0, out, lxw_col_t(t.fields.size() - 1), s.constData(), group);
            else
                worksheet_write_string(ws, out, 0, s.constData(), group);
            ++out;
            continue;
        }
        for (size_t c = 0; c < t.fields.size(); ++c) {
            const int f = t.fields[c];
            // A null stays an unwritten cell, so it does not turn into a 0 or a date at the epoch.
            if (ds.IsNullAt(r, f))
                continue;
            const TFieldType type = ds.FieldDef(f).DataType;
            const lxw_col_t col = lxw_col_t(c);
            if (IsIntegerType(type)) {
                worksheet_write_number(ws, out, col, double(ds.ValueAt(r, f).toLongLong()), nullptr);
            } else if (IsFloatType(type)) {
                worksheet_write_number(ws, out, col, ds.ValueAt(r, f).toDouble(), sum);
            } else if (IsDateType(type)) {
                const double d = ds.DateTimeAt(r, f).Value;
                lxw_datetime when = spreadsheetDate(TDateTime(d));
                // The time is shown only when there is one: in a field that is not ftDate, 45000
                // shows the day alone and 45000.5 adds 12:00.
                worksheet_write_datetime(ws, out, col, &when, type == ftDate || d == std::floor(d) ? date : dateTime);
            } else if (type == ftBoolean) {
                const QByteArray s = YesNoText(ds.ValueAt(r, f).toBool()).toUtf8();
                worksheet_write_string(ws, out, col, s.constData(), nullptr);
            } else {
                // Written as a string even when it looks like a number, so a code such as 00123
                // keeps its zeros.
                const QByteArray s = ds.StringAt(r, f).toUtf8();
                worksheet_write_string(ws, out, col, s.constData(), nullptr);
            }
        }
        ++out;
    }
    // Only fromGrid can set a summed flag, which is why t.grid may be followed here.
    if (std::find(t.summed.begin(), t.summed.end(), true) != t.summed.end()) {
        // the footer's sums under their columns
        for (size_t c = 0; c < t.fields.size(); ++c)
            if (t.summed[c])
                worksheet_write_number(ws, out, lxw_col_t(c), t.grid->FooterSum(ds.FieldDef(t.fields[c]).Name), total);
        ++out;
    }
    worksheet_freeze_panes(ws, headRow + 1, 0);
    // Closing also frees the workbook with its sheet and formats, whether or not the write
    // succeeded; none of them may be used afterwards.
    const lxw_error err = workbook_close(wb);
    // Both texts go in with a single arg call, so a "%2" inside the path is not mistaken for a
    // placeholder.
    if (err != LXW_NO_ERROR)
        throw Exception(QStringLiteral("Грешка при запис на файл %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
}

// Builds the whole page in memory before opening the file, so an exception while reading the data
// leaves an existing file as it was. Bands, widths and footer sums are not written here.
void writeHtml(const Table& t, const QString& path, const QString& title)
{
    TDataSet& ds = *t.ds;
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                           "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                           "th,td{border:1px solid #999;padding:2px 6px}th{background:#dde4ee}"
                           "td.n{text-align:right}</style>\n</head>\n<body>\n")
                .arg(title.toHtmlEscaped());
    if (!title.isEmpty())
        html += QStringLiteral("<h3>%1</h3>\n").arg(title.toHtmlEscaped());
    html += QStringLiteral("<table>\n<tr>");
    for (int f : t.fields)
        html += QStringLiteral("<th>%1</th>").arg(ds.Fields(f).DisplayLabel().toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const int r = t.rows[i];
        if (r < 0) {
            // The group text is filled in last, so percent signs in it are not taken for
            // placeholders.
            html += QStringLiteral("<tr><th colspan=\"%1\" style=\"text-align:left\">%2</th></tr>\n")
                        .arg(t.fields.size()).arg(t.groups[i].toHtmlEscaped());
            continue;
        }
        html += QStringLiteral("<tr>");
        for (int f : t.fields) {
            const TFieldType type = ds.FieldDef(f).DataType;
            const bool num = IsIntegerType(type) || IsFloatType(type);
            html += num ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
            // Escaping comes first; the other way round the inserted br tags would be escaped and
            // shown as text.
            html += CellText(ds, r, f).toHtmlEscaped().replace('\n', QStringLiteral("<br>"));
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    QFile fh(path);
    if (!fh.open(QIODevice::WriteOnly | QIODevice::Truncate) || fh.write(html.toUtf8()) < 0)
        throw Exception(QStringLiteral("Грешка при запис на файл %1: %2").arg(path, fh.errorString()));
}

} // namespace

QString YesNoText(bool yes)
{
    return yes ? QStringLiteral("Да") : QStringLiteral("Не");
}

// The row is a record number, so callers must handle the -1 of a group row beforehand, as
// writeHtml does. Null gives an empty text, floating-point values get two decimals, and the
// remaining types keep the dataset's own text.
QString CellText(const TDataSet& ds, int row, int field)
{
    if (ds.IsNullAt(row, field))
        return QString();
    const TFieldType type = ds.FieldDef(field).DataType;
    if (type == ftBoolean)
        return YesNoText(ds.ValueAt(row, field).toBool());
    if (IsFloatType(type))
        return Format(QStringLiteral("%.2f"), {ds.ValueAt(row, field).toDouble()});
    return ds.StringAt(row, field);
}

// Throws when the grid has no dataset, before any file is touched. An empty sheet name becomes
// "Справка".
void ExportGridToExcel(const TDataGrid& grid, const QString& path, const QString& sheetName)
{
    writeXlsx(fromGrid(grid), path, sheetName);
}

void ExportGridToHTML(const TDataGrid& grid, const QString& path, const QString& title)
{
    writeHtml(fromGrid(grid), path, title);
}

// Takes no grid, so order and visibility come from the dataset's fields, not from what a user
// dragged or hid on screen.
void ExportDataSetToExcel(TDataSet& ds, const QString& path, const QString& sheetName)
{
    writeXlsx(fromDataSet(ds), path, sheetName);
}

void ExportDataSetToHTML(TDataSet& ds, const QString& path, const QString& title)
{
    writeHtml(fromDataSet(ds), path, title);
}

} // namespace tbx
