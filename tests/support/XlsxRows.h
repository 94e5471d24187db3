#pragma once
// The rows of a workbook's first sheet as a spreadsheet program shows them:
// each row's cells left to right, strings resolved from the shared strings,
// numbers as written. The workbook is a zip: unzip gives its parts.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace tbxtest {

inline QString XlsxPart(const QString& file, const QString& part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Column letters of a cell reference ("AB12") as a number from 0.
inline int XlsxColumn(const QString& ref)
{
    int col = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

// Row by row; a cell left empty in the sheet is "" in its place.
inline std::vector<QStringList> XlsxRows(const QString& file)
{
    QStringList shared;
    QXmlStreamReader s(XlsxPart(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("si"))
            shared << QString();
        else if (s.isStartElement() && s.name() == QLatin1String("t") && !shared.isEmpty())
            shared.last() += s.readElementText();
    }
    std::vector<QStringList> rows;
    QXmlStreamReader x(XlsxPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString type;
    int col = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            rows.emplace_back();
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            type = x.attributes().value(QLatin1String("t")).toString();
            col = XlsxColumn(x.attributes().value(QLatin1String("r")).toString());
        } else if (x.isStartElement() && x.name() == QLatin1String("v") && !rows.empty()) {
            const QString v = x.readElementText();
            QStringList& row = rows.back();
            while (row.size() <= col)
                row << QString();
            row[col] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return rows;
}

} // namespace tbxtest
