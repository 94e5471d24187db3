/*
 * Keeps files as rows of the filestore table and hands them back as temporary copies on disk.
 * Import reads the whole file into memory and inserts it under an id drawn from a sequence; export
 * looks the row up by that id. Names pass through BaseName in both directions, so only the last
 * path part of a stored name reaches the disk. Database work goes through db(), which throws until
 * a manager has been set.
 */
#include "host/comm/Storage.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tbx {

TStorage Storage;

TDBBaseMan& TStorage::db() const
{
    if (!db_)
        throw EProgramError(QStringLiteral("Хранилището за файлове няма връзка с базата данни"));
    return *db_;
}

QString TStorage::BaseName(const QString& storedName)
{
    QString s = storedName;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));   // names written on Windows
    s = s.section(QLatin1Char('/'), -1).trimmed();
    // NULs go before the dot loop, so one in front cannot hide a dot. "..\docs\.a.txt" ends as
    // "a.txt"; "docs/" and ".." leave nothing and become "file".
    s.remove(QChar(0));
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    if (s.isEmpty())
        s = QStringLiteral("file");
    return s;
}

QString TStorage::TempFolder()
{
    return QDir::tempPath();
}

bool TStorage::dbImportFileUid(int docId, int docNum, const QString& fileName, const QString& uid, int flags,
                               int kind, int& id)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Файлът \"%1\" не може да бъде прочетен: %2").arg(fileName, f.errorString()));
    const QByteArray data = f.readAll();
    TParams p;
    QString cols, vals;
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("fs_name"), ftString, BaseName(QFileInfo(fileName).fileName()));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("fs_uid"), ftString, uid.isEmpty() ? QVariant() : QVariant(uid));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("fs_data"), ftBlob, data);
    const long long newId = db().SequenceNextVal(QStringLiteral("gen_filestore_id"));
    // No comma stands between fs_size and %1 or between %7 and %8, so both fragments must begin
    // with their own.
    db().ExecSql(QStringLiteral("insert into filestore(fs_id,fs_docid,fs_docnum,fs_flags,fs_kind,fs_size%1) "
                                "values(%2,%3,%4,%5,%6,%7%8)")
                     .arg(cols).arg(newId).arg(docId).arg(docNum).arg(flags).arg(kind).arg(data.size()).arg(vals),
                 &p);
    id = int(newId);
    return true;
}

QString TStorage::FileName(int id)
{
    TDataSetPtr ds = db().GetDS(QString(), QStringLiteral("select fs_name from filestore where fs_id=%1").arg(id));
    return ds->IsEmpty() ? QString() : BaseName(ds->Fields(0).AsString());
}

QString TStorage::dbExportFile(int id, bool keep)
{
    (void)keep;
    TDataSetPtr ds = db().GetDS(QString(), QStringLiteral("select fs_name, fs_data from filestore where fs_id=%1").arg(id));
    if (ds->IsEmpty())
        throw Exception(QStringLiteral("Няма съхранен файл с номер %1").arg(id));
    const QFileInfo name(BaseName(ds->FieldByName(QStringLiteral("fs_name")).AsString()));
    // "a.tar.gz" gives the template "a.tar_XXXXXX.gz": the unique part goes before the last
    // extension, which stays in place.
    const QString suffix = name.suffix().isEmpty() ? QString() : QStringLiteral(".") + name.suffix();
    const QString stem = name.completeBaseName();
    QTemporaryFile out(QDir(TempFolder()).filePath(stem + QStringLiteral("_XXXXXX") + suffix));
    // Otherwise the copy would be deleted with out on return, leaving the caller a path to
    // nothing.
    out.setAutoRemove(false);
    if (!out.open())
        throw Exception(QStringLiteral("Не може да бъде създаден временен файл: %1").arg(out.errorString()));
    const QByteArray data = ds->FieldByName(QStringLiteral("fs_data")).AsBytes();
    if (out.write(data) != data.size()) {
        // The error text is read before remove() can change it; auto-removal is off, so the
        // partial file is deleted here.
        const QString err = out.errorString();
        out.remove();
        throw Exception(QStringLiteral("Грешка при запис на временен файл: %1").arg(err));
    }
    out.close();
    return out.fileName();
}

} // namespace tbx
