#pragma once
// Export of a grid, or of a dataset, to an Excel workbook (.xlsx) and to an
// HTML page (UTF-8): the shown columns under their captions, every row in the
// order the grid shows them, numbers as numbers and dates as dates. A file
// that cannot be written raises tbx::Exception with a Bulgarian text.
// Yes/no fields read "Да"/"Не"; sums carry two decimals; dates are the
// spreadsheet's own dates; a table wider than a portrait page prints landscape,
// fitted to the page width.

#include <QString>

namespace tbx {

class TDataGrid;
class TDataSet;

// "Да" or "Не".
QString YesNoText(bool yes);
// A cell as a page shows it: yes/no as "Да"/"Не", sums with two decimals.
QString CellText(const TDataSet& ds, int row, int field);

void ExportGridToExcel(const TDataGrid& grid, const QString& path, const QString& sheetName = QString());
void ExportGridToHTML(const TDataGrid& grid, const QString& path, const QString& title = QString());
// The visible fields of a dataset, all rows in its order.
void ExportDataSetToExcel(TDataSet& ds, const QString& path, const QString& sheetName = QString());
void ExportDataSetToHTML(TDataSet& ds, const QString& path, const QString& title = QString());

} // namespace tbx
