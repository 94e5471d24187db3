/*
 * Checks against a test database how files go into filestore and come back as temporary files, how
 * the originals view collects files and stores them under a document, and how query rows reach a
 * memory table. Storage is one object shared between tests: a test that sets its database manager
 * by hand takes it away again, while tHQExpBase binds it for its own lifetime. The view holds
 * attached files until FreeImages stores or drops them. Scalar and Count read the tables directly,
 * so a result does not rest on the code under test alone.
 */
#include "host/comm/Storage.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/rx/RxQuery.h"
#include "tests/support/TestDb.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using namespace tbx;
using tbxtest::DbTest;

namespace {
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    // The file is closed when f goes out of scope, so the caller finds the bytes on disk.
    return path;
}
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}
} // namespace

using StorageTest = DbTest;

TEST_F(StorageTest, ImportAndExportGiveTheSameBytesInAFreshTemporaryFile)
{
    QTemporaryDir dir;
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once; 22 is also the fs_size expected below.
    QByteArray data("\x00\x01 двоични данни \xff", 22);
    const QString src = writeFile(dir, "Акт 12.pdf", data);
    Storage.SetDBManager(&Db());
    int id = 0;
    ASSERT_TRUE(Storage.dbImportFileUid(0, 0, src, "", 0, 3, id));
    EXPECT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select fs_name||'|'||fs_kind||'|'||fs_size from filestore where fs_id=%1").arg(id)),
              "Акт 12.pdf|3|22");
    const QString a = Storage.dbExportFile(id, false);
    const QString b = Storage.dbExportFile(id, false);
    EXPECT_NE(a, b);   // a second copy never overwrites the first
    // Asking for the folder of a made-up file "x" brings the temporary path into the same form as
    // the exported file's folder.
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(QDir::tempPath() + "/x").absolutePath());
    // The part that makes each copy unique sits between the base name and the extension, so the
    // file still opens by its type.
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("Акт 12_"));
    EXPECT_TRUE(a.endsWith(".pdf"));
    EXPECT_EQ(readFile(a), data);
    QFile::remove(a);
    QFile::remove(b);
    Storage.SetDBManager(nullptr);
}

TEST_F(StorageTest, StoredNameIsReducedToItsBaseName)
{
    struct Case { QString stored, base; };
    // Both slash and backslash separate folders, a leading dot is dropped, and a name with nothing
    // left becomes "file".
    const Case cases[] = {
        {"../../etc/passwd", "passwd"}, {"C:\\Users\\x\\..\\scan.jpg", "scan.jpg"}, {"/tmp/a.txt", "a.txt"},
        {"..", "file"}, {"", "file"}, {".bashrc", "bashrc"}, {"обикновено.doc", "обикновено.doc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStorage::BaseName(c.stored), c.base) << c.stored.toStdString();
    // a name written into the table by someone else still lands in the temporary folder
    TParams p;
    p.Add("n", ftString, "../../../tmp_escape.txt");
    p.Add("d", ftBlob, QByteArray("x"));
    // The row is inserted directly, past the import, so only the export can reduce the name.
    Db().ExecSql("insert into filestore(fs_id,fs_name,fs_size,fs_data) values(900,$1,1,$2)", &p);
    TStorage st(&Db());
    const QString path = st.dbExportFile(900);
    EXPECT_EQ(QFileInfo(path).absoluteDir(), QDir(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("tmp_escape_"));
    QFile::remove(path);
    // No row was inserted under 901; a missing row raises instead of giving an empty path.
    EXPECT_THROW(st.dbExportFile(901), Exception);
    int id = 0;
    EXPECT_THROW(st.dbImportFileUid(0, 0, "/nonexistent/file.pdf", "", 0, 3, id), Exception);
}

using OriginalsTest = DbTest;

TEST_F(OriginalsTest, FreeImagesStoresTheAttachedFilesUnderTheDocument)
{
    QTemporaryDir dir;
    const QString f1 = writeFile(dir, "скан1.jpg", "първи");
    const QString f2 = writeFile(dir, "скан2.jpg", "втори");
    TOriginalsView view;
    view.SetDBManager(&Db());
    // Stands in for the file dialog, so the click below attaches f1 without a user.
    view.OnChooseFile = [&] { return f1; };
    view.btnAttach->click();               // the user attaches a file
    EXPECT_TRUE(view.AddFile(f2));
    // A file that does not exist is refused with false and leaves the list at two.
    EXPECT_FALSE(view.AddFile(dir.filePath("няма.jpg")));
    EXPECT_EQ(view.lbFiles->count(), 2);
    // no document yet: nothing can be stored and nothing is lost
    EXPECT_THROW(view.FreeImages(true), EProgramError);
    EXPECT_EQ(view.AttachedFiles().size(), 2);
    view.SetDocID(4711, 0);
    view.FreeImages(true);
    EXPECT_EQ(view.lbFiles->count(), 0);
    EXPECT_EQ(Count("docoriginals", "org_docid=4711 and org_num=0"), 2);
    // Ordering by org_id shows that the files were stored in the order they were attached;
    // convert_from makes the bytes comparable as text.
    EXPECT_EQ(Scalar("select string_agg(convert_from(fs_data,'UTF8'), ',' order by org_id) from docoriginals "
                     "join filestore on fs_id=org_fsid where org_docid=4711"),
              "първи,втори");
    view.LoadImages(4711);
    EXPECT_EQ(view.StoredNames(), (QStringList{"скан1.jpg", "скан2.jpg"}));
}

TEST_F(OriginalsTest, TheHostContextBindsTheViewToItsStore)
{
    Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_class, res_login) values (5, 'Мария Петрова', 1, 'mpetrova')");
    tHQExpBase hqe(Db(), 5);
    TOriginalsView view;
    EXPECT_EQ(view.DBManager(), nullptr);
    hqe.InitOriginalView(&view);
    EXPECT_EQ(view.DBManager(), &Db());
}

// The document is set before FreeImages(false), so the empty docoriginals table comes from the
// argument and not from a missing document.
TEST_F(OriginalsTest, FreeImagesFalseEmptiesAndReadOnlyAttachesNothing)
{
    QTemporaryDir dir;
    const QString f1 = writeFile(dir, "a.pdf", "a");
    TOriginalsView view;
    view.SetDBManager(&Db());
    view.AddFile(f1);
    view.SetDocID(5);
    view.FreeImages(false);
    EXPECT_TRUE(view.AttachedFiles().isEmpty());
    EXPECT_EQ(Count("docoriginals"), 0);
    view.SetReadOnly(true);
    EXPECT_FALSE(view.btnAttach->isEnabled());
    // f1 was accepted earlier, so only the read-only state can refuse it; code that bypasses the
    // disabled button is stopped too.
    EXPECT_FALSE(view.AddFile(f1));
    view.FreeImages(true);   // nothing attached: nothing to store
    EXPECT_EQ(Count("filestore"), 0);
}

using RxQueryTest = DbTest;

TEST_F(RxQueryTest, RowsGoIntoTheMemoryTableByFieldNames)
{
    Db().ExecSql("create table t_lots (oml_id integer, oml_num integer, oml_desc varchar(100), other integer)");
    Db().ExecSql("insert into t_lots values (3,1,'първа',9),(3,2,null,9)");
    TMemTable mt;
    mt.AddField("oml_num", ftInteger);
    mt.AddField("oml_desc", ftString, 2048);
    // The query has no such column, while its oml_id and other are missing here: both kinds of
    // mismatch are covered.
    mt.AddField("oml_changed", ftInteger);
    mt.Open();
    mt.Append();
    // This old row must be gone after the load: two records are expected, not three.
    mt.FieldByName("oml_num").SetAsInteger(77);
    mt.Post();
    TRxQuery rx(&Db(), &mt);
    rx.LoadQr2RxByNames(Db().GetDS("l", "Select * from t_lots where oml_id = 3 order by oml_num"));
    ASSERT_EQ(mt.RecordCount(), 2);
    mt.First();
    EXPECT_EQ(mt.FieldByName("oml_num").AsInteger(), 1);
    EXPECT_EQ(mt.FieldByName("oml_desc").AsString(), "първа");
    EXPECT_TRUE(mt.FieldByName("oml_changed").IsNull());
    mt.Next();
    EXPECT_TRUE(mt.FieldByName("oml_desc").IsNull());
    // Loading adds no fields for the query's extra columns.
    EXPECT_EQ(mt.FieldCount(), 3);
}

TEST_F(StorageTest, TheHostContextGivesTheStoreItsConnectionWhileItLives)
{
    Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_class, res_login) values (6, 'Иван Колев', 2, 'ikolev')");
    QTemporaryDir dir;
    const QString src = writeFile(dir, "оферта.pdf", QByteArray("%PDF"));
    int id = 0;
    {
        tHQExpBase hqe(Db(), 6);
        EXPECT_EQ(Storage.DBManager(), &Db());
        ASSERT_TRUE(Storage.dbImportFileUid(0, 0, src, "", 0, 3, id));
        EXPECT_EQ(Storage.FileName(id), "оферта.pdf");
    }
    EXPECT_EQ(Storage.DBManager(), nullptr);   // never left pointing at a closed context
}

TEST_F(OriginalsTest, AFileThatCannotBeAddedAndAFailingChooserAreShown)
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, "скан.jpg", "x");
    const QString missing = dir.filePath("няма.jpg");
    TOriginalsView view;
    view.SetDBManager(&Db());
    TScriptedDialogs dlg;
    struct Case {
        const char* what;
        std::function<QString()> chooser;
        QString message;   // "" when nothing is to be said
    };
    // The first two choosers must lead to one message each, with the reason after the carriage
    // return; a cancelled choice and a good file stay silent.
    const Case cases[] = {
        {"unreadable file", [&] { return missing; },
         "Грешка при прикачване на оригинал :\rфайлът не може да бъде прочетен: " + missing},
        {"chooser raises", []() -> QString { throw EProgramError("Няма достъп до папката"); },
         "Грешка при прикачване на оригинал :\rНяма достъп до папката"},
        {"chooser cancelled", [] { return QString(); }, ""},
        {"readable file", [&] { return good; }, ""},
    };
    for (const Case& c : cases) {
        dlg.ClearRecords();
        if (!c.message.isEmpty())
            dlg.Answer(mrOk, "прикачване на оригинал");
        view.OnChooseFile = c.chooser;
        view.btnAttach->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dlg.Calls().empty()) << c.what;
        } else {
            // ASSERT, since Last() on the next line needs a recorded call.
            ASSERT_EQ(dlg.Calls().size(), 1u) << c.what;
            EXPECT_EQ(dlg.Last().Text, c.message) << c.what;
        }
    }
    // only the readable file came in
    EXPECT_EQ(view.AttachedFiles(), QStringList{QFileInfo(good).absoluteFilePath()});
}
