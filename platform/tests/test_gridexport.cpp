// An export read back as a spreadsheet program reads it: the cells of the
// first sheet with their values and number formats, and its page setup.
// The workbook is unpacked with unzip and its XML read with Qt's reader.
#include "platform/data/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridExport.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <ctime>
#include <QDate>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
// Has unzip write one member of the workbook to standard output and returns it as text. If unzip
// is not installed or the member is absent, the result is an empty string, so the tests that build
// a Workbook assert on non-empty content first.
QString entry(const QString& file, const QString& name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Cell {
    QString text;      // the string, or the number as written
    bool number = false;
    QString format;    // the number format's code, "" for General
};

// The first sheet's cells by reference ("B2"), strings resolved, formats named.
struct Workbook {
    // The tests hold the Workbook as const, so indexing a reference that is not in the map gives a
    // default Cell, empty and not a number, and inserts nothing.
    QMap<QString, Cell> cells;
    QString sheetXml;

    // A cell in the sheet holds only an index into the shared strings and an index into the
    // styles, so both lists must be complete before the sheet is walked.
    explicit Workbook(const QString& file)
    {
        QStringList shared;
        {
            QXmlStreamReader x(entry(file, "xl/sharedStrings.xml"));
            QString cur;
            bool inSi = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("si")) {
                    inSi = true;
                    cur.clear();
                } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                    // One string may be split into several runs, each with a t of its own, so the
                    // pieces are joined until the si closes.
                    cur += x.readElementText();
                } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                    shared << cur;
                    inSi = false;
                }
            }
        }
        // Built-in formats are used by number without being declared in the styles, so some are
        // seeded here. Declared numFmt entries join the same map; an id in neither place, such as
        // 0, later reads as an empty code.
        QMap<int, QString> formatCodes = {{14, "mm-dd-yy"}, {22, "m/d/yy h:mm"}, {2, "0.00"}, {4, "#,##0.00"}};
        QList<int> xfFormats;
        {
            QXmlStreamReader x(entry(file, "xl/styles.xml"));
            // A cell's style number counts the xf entries inside cellXfs only. The styles can also
            // hold xf entries under cellStyleXfs, and taking those in would shift the indexes.
            bool inXfs = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                    formatCodes[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
                if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                    inXfs = false;
                if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                    xfFormats << x.attributes().value("numFmtId").toInt();
            }
        }
        sheetXml = entry(file, "xl/worksheets/sheet1.xml");
        QXmlStreamReader x(sheetXml);
        // Set at the opening c and used at the v inside it. A cell without a v never enters the
        // map.
        QString ref, type;
        int style = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("c")) {
                ref = x.attributes().value("r").toString();
                type = x.attributes().value("t").toString();
                style = x.attributes().value("s").toInt();
            } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
                Cell c;
                const QString v = x.readElementText();
                // A missing type means a number, the same as n. For type s the value is an index:
                // a v of 3 stands for the fourth shared string.
                c.number = type.isEmpty() || type == QLatin1String("n");
                c.text = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
                const int fmt = style < xfFormats.size() ? xfFormats[style] : 0;
                c.format = formatCodes.value(fmt);
                cells[ref] = c;
            }
        }
    }
};

// Builds the table to export: five typed columns, then extraColumns text columns. Record i,
// counted from 0, lands in sheet row i + 2, below the headings, so the sum of the third record is
// in D4.
std::unique_ptr<TMemTable> fines(int extraColumns = 0)
{
    auto t = std::make_unique<TMemTable>();
    t->AddField("fd_num", ftString, 20);
    t->AddField("fd_name", ftString, 60);
    t->AddField("fd_paid", ftBoolean);
    t->AddField("fd_sum", ftFloat);
    t->AddField("fd_date", ftDate);
    // These columns get no display label, and the export is then expected to head them with the
    // field name, as the wide test checks for fd_note7.
    for (int i = 0; i < extraColumns; ++i)
        t->AddField(QStringLiteral("fd_note%1").arg(i), ftString, 40);
    t->Open();
    struct Row {
        const char* num;
        const char* name;
        bool paid;
        double sum;
        QDate date;
    };
    const Row rows[] = {{"Ф-12", "Иван Петров – „Бор“ ЕООД", true, 1234.5, QDate(2026, 12, 18)},
                        {"Ф-13", "Мария Иванова", false, 50, QDate(2024, 2, 29)},
                        {"Ф-14", "Петър Стоянов", true, 0.3, QDate(1980, 1, 1)}};
    for (const Row& r : rows) {
        t->Append();
        t->FieldByName("fd_num").SetAsString(QString::fromUtf8(r.num));
        t->FieldByName("fd_name").SetAsString(QString::fromUtf8(r.name));
        t->FieldByName("fd_paid").SetAsBoolean(r.paid);
        t->FieldByName("fd_sum").SetAsFloat(r.sum);
        t->FieldByName("fd_date").SetAsDateTime(TDateTime::FromQDate(r.date));
        for (int i = 0; i < extraColumns; ++i)
            t->FieldByName(QStringLiteral("fd_note%1").arg(i)).SetAsString(QStringLiteral("бележка %1").arg(i));
        t->Post();
    }
    t->FieldByName("fd_num").SetDisplayLabel("Номер");
    t->FieldByName("fd_name").SetDisplayLabel("Нарушител");
    t->FieldByName("fd_paid").SetDisplayLabel("Платен");
    t->FieldByName("fd_sum").SetDisplayLabel("Сума");
    t->FieldByName("fd_date").SetDisplayLabel("Дата");
    return t;
}

// The spreadsheet's day count of a date: days since 30.12.1899.
QString serial(const QDate& d)
{
    // Gives 45351 for 29.02.2024 and 29221 for 01.01.1980. Counting from 30.12.1899 agrees with
    // the spreadsheet from March 1900 on, as its calendar has a 29.02.1900 that never was.
    return QString::number(QDate(1899, 12, 30).daysTo(d));
}
} // namespace

TEST(GridExportReadBack, YesNoSumsDatesAndCyrillicAsASpreadsheetReadsThem)
{
    QTemporaryDir dir;
    auto t = fines();
    // Declared after the table so that it is destroyed first, while the data set it points to
    // still exists.
    TDataGrid grid;
    grid.SetDataSet(t.get());
    const QString file = dir.filePath("фишове.xlsx");
    ExportGridToExcel(grid, file, "Фишове");
    const Workbook wb(file);
    ASSERT_FALSE(wb.cells.isEmpty()) << "unzip could not read the workbook";
    EXPECT_EQ(wb.cells["A1"].text, "Номер");
    EXPECT_EQ(wb.cells["B2"].text, "Иван Петров – „Бор“ ЕООД");
    EXPECT_EQ(wb.cells["C2"].text, "Да");
    EXPECT_EQ(wb.cells["C3"].text, "Не");
    EXPECT_FALSE(wb.cells["C2"].number);
    EXPECT_TRUE(wb.cells["D2"].number);
    EXPECT_DOUBLE_EQ(wb.cells["D2"].text.toDouble(), 1234.5);
    EXPECT_EQ(wb.cells["D2"].format, "#,##0.00");
    EXPECT_EQ(wb.cells["D4"].format, "#,##0.00");
    // Dates are the spreadsheet's own day counts, leap day and 1980 alike.
    EXPECT_EQ(wb.cells["E2"].text, serial(QDate(2026, 12, 18)));
    EXPECT_EQ(wb.cells["E3"].text, serial(QDate(2024, 2, 29)));
    EXPECT_EQ(wb.cells["E4"].text, serial(QDate(1980, 1, 1)));
    EXPECT_EQ(wb.cells["E2"].format, "dd.mm.yyyy");
    // Five columns fit a portrait page.
    EXPECT_FALSE(wb.sheetXml.contains("landscape"));
}

// A date with its time of day goes out as it is stored, whatever the
// workstation's zone: also a time that the zone's clock skips (the spring
// change) or shows twice (the autumn one).
TEST(GridExportReadBack, DateTimesKeepTheirTimeOfDayAsStored)
{
    // A null array means TZ was not set at all, which differs from set but empty; the restore
    // below needs that difference.
    const QByteArray keepTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Sofia");
    // The C library keeps the zone it has read, so it must be told to read TZ again after each
    // change.
    tzset();
    QTemporaryDir dir;
    TMemTable t;
    t.AddField("fd_when", ftDateTime);
    t.Open();
    // In Sofia the clock jumps from 03:00 to 04:00 on 31.03.2024 and falls back from 04:00 to
    // 03:00 on 26.10.2025, so 03:30 is missing on the first day and comes twice on the second.
    const QDateTime stored[] = {QDateTime(QDate(2024, 5, 6), QTime(14, 30, 15)), QDateTime(QDate(2024, 3, 31), QTime(3, 30)),
                                QDateTime(QDate(2025, 10, 26), QTime(3, 30)), QDateTime(QDate(1980, 1, 1), QTime(23, 59, 59))};
    for (const QDateTime& d : stored) {
        t.Append();
        // the day count as the database manager gives it, with no zone in it
        t.FieldByName("fd_when").SetAsDateTime(
            TDateTime(QDate(1899, 12, 30).daysTo(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0));
        t.Post();
    }
    const QString file = dir.filePath("часове.xlsx");
    ExportDataSetToExcel(t, file, "Часове");
    const Workbook wb(file);
    // The zone is put back before the first ASSERT, because a failed one returns at once and would
    // leave Sofia time to the tests that follow.
    if (keepTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", keepTz);
    tzset();
    ASSERT_FALSE(wb.cells.isEmpty()) << "unzip could not read the workbook";
    for (int i = 0; i < 4; ++i) {
        const QString ref = QStringLiteral("A%1").arg(i + 2);
        SCOPED_TRACE(ref.toStdString());
        // Whole days plus the part of the day gone by: 06.05.2024 14:30:15 is 45418 + 52215 /
        // 86400, about 45418.60434.
        const double want = QDate(1899, 12, 30).daysTo(stored[i].date()) + stored[i].time().msecsSinceStartOfDay() / 86400000.0;
        EXPECT_TRUE(wb.cells[ref].number);
        // The tolerance is half a second as a part of a day. A shift of one hour would be about
        // 0.0417, thousands of times more.
        EXPECT_NEAR(wb.cells[ref].text.toDouble(), want, 0.5 / 86400.0);
        EXPECT_EQ(wb.cells[ref].format, "dd.mm.yyyy hh:mm");
    }
}

TEST(GridExportReadBack, AWideExportPrintsLandscapeOnePageWide)
{
    QTemporaryDir dir;
    auto t = fines(8);
    const QString file = dir.filePath("широка.xlsx");
    ExportDataSetToExcel(*t, file, "Справка");
    const Workbook wb(file);
    ASSERT_FALSE(wb.sheetXml.isEmpty());
    EXPECT_TRUE(wb.sheetXml.contains("orientation=\"landscape\""));
    // One page wide is the default of the file format, so leaving the attribute out means the same
    // as writing 1.
    EXPECT_TRUE(wb.sheetXml.contains("fitToWidth=\"1\"") || !wb.sheetXml.contains("fitToWidth"));
    // Zero lets the sheet run to as many pages down as it needs; the default of 1 would squeeze
    // all rows onto one page.
    EXPECT_TRUE(wb.sheetXml.contains("fitToHeight=\"0\""));
    EXPECT_TRUE(wb.sheetXml.contains("fitToPage=\"1\""));
    // Five columns and eight extra make thirteen, A to M, so M1 heads the last one.
    EXPECT_EQ(wb.cells["M1"].text, "fd_note7");
}

TEST(GridExportReadBack, TheGridAndTheHtmlPageReadYesNoAndTwoDecimals)
{
    QTemporaryDir dir;
    auto t = fines();
    TDataGrid grid;
    grid.SetDataSet(t.get());
    const QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->index(0, 2).data().toString(), "Да");
    EXPECT_EQ(m->index(1, 2).data().toString(), "Не");
    // Two decimals, with the separator the workstation shows.
    const QChar keep = DecimalSeparator();
    // The separator is shared state that outlives this test's objects, so the old one is kept
    // above and set again once the HTML has been checked.
    SetDecimalSeparator(QChar(','));
    EXPECT_EQ(CellText(*t, 2, 3), "0,30");
    SetDecimalSeparator(QChar('.'));
    EXPECT_EQ(CellText(*t, 1, 3), "50.00");
    const QString html = dir.filePath("фишове.html");
    ExportGridToHTML(grid, html, "Фишове");
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("<td>Да</td>"));
    EXPECT_TRUE(text.contains("<td class=\"n\">1234.50</td>"));
    SetDecimalSeparator(keep);
    grid.resize(640, 160);
    EXPECT_TRUE(grid.grab().save(tbxtest::ShotPath("grid_yesno.png")));
}
