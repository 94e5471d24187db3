// The buyer profile of a stored procurement as a clerk keeps it: entries
// added, edited and deleted in the grid and saved in one transaction, their
// files in the host's file store, the procurement's visibility in the public
// register and its public address.
#include "ombrels/tests/ombrels_fixture.h"

#include "host/comm/Storage.h"
#include "host/comps/HostDialogs.h"
#include "ombrels/udssynx.h"
#include "platform/ui/DataSetModel.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>

using namespace ombrels;
using namespace omtest;

namespace {

// Gives each test one registered procurement, the file store bound to the test database, and a
// file opener that records paths instead of starting programs. Storage and the opener outlive a
// single test, so TearDown has to undo both.
class BuyerProfile : public OmbrelsTest {
protected:
    void SetUp() override
    {
        OmbrelsTest::SetUp();
        tbx::Storage.SetDBManager(&Db());
        id = Register();
        // A fatal failure in SetUp keeps the test body from running, so no test works on id 0.
        ASSERT_GT(id, 0);
        opened.clear();
        // SetFileOpener hands back the previous opener, which TearDown reinstalls. The lambda
        // captures this, so it must not stay installed once the fixture is gone.
        oldOpener = tbx::SetFileOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener and the store are detached first, while the form and the database still
        // exist; the base class then destroys the plug before the database is torn down.
        tbx::SetFileOpener(oldOpener);
        tbx::Storage.SetDBManager(nullptr);
        OmbrelsTest::TearDown();
    }
    // Loads the stored procurement anew and brings the buyer profile sheet to the front. Calling
    // it again refreshes the form from the database; the reference from the first call stays in
    // use.
    TfrmOmbrels& Open()
    {
        TfrmOmbrels& f = Stored(id);
        f.pgcLots->SetActivePage(f.tsBuyerProfile);
        return f;
    }
    // A cell typed into as the grid's editor hands it over.
    static void SetCell(TfrmOmbrels& f, int row, const QString& field, const QVariant& value)
    {
        // The column is looked up by field name, so callers do not depend on the column order.
        // They press btnBPEdit first, as the cell is expected to be editable.
        QAbstractItemModel* m = f.cxgtblBuyerProfile->model();
        int col = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (f.BuyerProfile().FieldDef(static_cast<tbx::TDataSetModel*>(m)->FieldOfColumn(c)).Name == field)
                col = c;
        // This assertion returns from the helper only: with an unknown field nothing is written,
        // the test is marked as failed, and its body still goes on.
        ASSERT_GE(col, 0) << field.toStdString();
        const QModelIndex i = m->index(row, col);
        // An editor open on the cell hands over what it holds before the new text goes in.
        f.cxgtblBuyerProfile->setCurrentIndex(m->index(row, col == 0 ? 1 : 0));
        f.cxgtblBuyerProfile->setCurrentIndex(i);
        EXPECT_TRUE(m->flags(i) & Qt::ItemIsEditable) << field.toStdString();
        EXPECT_TRUE(m->setData(i, value, Qt::EditRole)) << field.toStdString();
    }
    // Inserts an entry straight into the table, past the form, so the tests call it before Open. A
    // fileId of 0 is stored as null, meaning no file.
    void Entry(const QString& number, int fileId = 0)
    {
        Db().ExecSql(QString("insert into buyerprofile (bp_omid, bp_number, bp_typeid, bp_orgid) values (%1, '%2', %3, %4)")
                         .arg(id).arg(number).arg(kBPNotice).arg(fileId ? QString::number(fileId) : "null"));
    }
    QString File(const QString& name, const QByteArray& content)
    {
        const QString path = dir.path() + "/" + name;
        // The destructor closes f when the helper returns, so the content is on disk before the
        // path is used.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    int id = 0;
    QStringList opened;
    tbx::TFileOpener oldOpener;
    QTemporaryDir dir;
};

} // namespace

// Follows one entry from the grid to the table and back: after the save the grid's own row must
// carry the id and guid that the table holds.
TEST_F(BuyerProfile, NewEntryGetsItsIdAndPublicIdFromTheDatabase)
{
    TfrmOmbrels& f = Open();
    EXPECT_FALSE(f.btnBPSave->isVisibleTo(&f));
    EXPECT_EQ(f.cxgtblBuyerProfile->model()->headerData(1, Qt::Horizontal).toString(), "");
    EXPECT_EQ(f.cxgtblBuyerProfile->model()->headerData(5, Qt::Horizontal).toString(), "Файл");
    f.btnBPEdit->click();
    ASSERT_EQ(f.BuyerProfile().RecordCount(), 1);   // a new entry, as there was none
    EXPECT_TRUE(f.btnBPSave->isVisibleTo(&f));
    SetCell(f, 0, "bp_number", "Обявление 7/2024");
    SetCell(f, 0, "bp_typeid", kBPNotice);
    SetCell(f, 0, "bp_price", 1250.5);
    SetCell(f, 0, "bp_comment", "в Държавен вестник");
    // The file's column is never typed into.
    const QModelIndex file = f.cxgtblBuyerProfile->model()->index(0, 5);
    EXPECT_FALSE(f.cxgtblBuyerProfile->model()->flags(file) & Qt::ItemIsEditable);
    // The cell was given the number kBPNotice but displays the text that the list holds for it.
    EXPECT_EQ(f.cxgtblBuyerProfile->model()->data(f.cxgtblBuyerProfile->model()->index(0, 1)).toString(), "Обявление");
    f.btnBPSave->click();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join("|").toStdString();
    EXPECT_EQ(Count("buyerprofile", QString("bp_omid=%1 and bp_number='Обявление 7/2024' and bp_typeid=%2 and bp_price=1250.50 "
                                            "and bp_comment='в Държавен вестник' and bp_guid is not null and bp_orgid is null")
                                        .arg(id).arg(kBPNotice)),
              1);
    EXPECT_FALSE(f.btnBPEdit->isChecked());
    EXPECT_FALSE(f.btnBPSave->isVisibleTo(&f));
    f.BuyerProfile().First();
    // Read from the grid's data set, not the table, to show that the saved row took over the
    // generated values and is no longer marked as edited.
    EXPECT_EQ(f.BuyerProfile().FieldByName("bp_id").AsString(), Scalar("select bp_id from buyerprofile"));
    EXPECT_EQ(f.BuyerProfile().FieldByName("bp_guid").AsString(), Scalar("select bp_guid from buyerprofile"));
    EXPECT_EQ(f.BuyerProfile().FieldByName("flgedited").AsInteger(), 0);
}

// A single save carries both an update and a delete.
TEST_F(BuyerProfile, EditedAndDeletedEntriesAreSaved)
{
    int fileId = 0;
    tbx::Storage.dbImportFileUid(0, 0, File("решение.pdf", "%PDF"), "", 0, 3, fileId);
    Entry("Решение 1", fileId);
    Entry("Договор 2");
    // Read before the edit, so the comparison at the end shows that the save updated this row in
    // place and did not replace it with one under a new guid.
    const QString guid = Scalar("select bp_guid from buyerprofile where bp_number='Договор 2'");
    TfrmOmbrels& f = Open();
    ASSERT_EQ(f.BuyerProfile().RecordCount(), 2);
    f.btnBPEdit->click();
    SetCell(f, 1, "bp_comment", "подписан");
    // btnBPDelete works on the current row, so the selection moves from the edited row 1 back to
    // row 0.
    f.cxgtblBuyerProfile->setCurrentIndex(f.cxgtblBuyerProfile->model()->index(0, 0));
    f.btnBPDelete->click();   // no question
    EXPECT_TRUE(dlg.Calls().empty());
    f.btnBPSave->click();
    EXPECT_EQ(Count("buyerprofile"), 1);
    EXPECT_EQ(Scalar("select bp_number || ':' || bp_comment from buyerprofile"), "Договор 2:подписан");
    EXPECT_EQ(Scalar("select bp_guid from buyerprofile"), guid);
    // The file the deleted entry had stays in the store.
    EXPECT_EQ(Count("filestore", QString("fs_id=%1").arg(fileId)), 1);
}

// Two saves: the first succeeds and sets the values that must survive, the second breaks a
// constraint added in between.
TEST_F(BuyerProfile, FailingRowIsShownAndNothingIsStored)
{
    Entry("Решение 1");
    TfrmOmbrels& f = Open();
    f.btnBPEdit->click();
    SetCell(f, 0, "bp_comment", "ново");
    const int row = f.BuyerProfile().RecordCount();
    f.btnBPDelete->setFocus();
    SetCell(f, 0, "bp_number", "Решение 1а");
    // A second entry whose value the column cannot hold.
    QAbstractItemModel* m = f.cxgtblBuyerProfile->model();
    ASSERT_EQ(row, 1);
    f.btnBPEdit->click();   // released: saved, as "Запис" does
    dlg.ClearRecords();
    // The stored number "Решение 1а" has 10 characters, so the constraint can be added; the 31
    // characters typed below break it.
    Db().ExecSql("alter table buyerprofile add constraint bp_number_short check (length(bp_number) < 20)");
    f.btnBPEdit->click();
    SetCell(f, 0, "bp_comment", "второ");
    SetCell(f, 0, "bp_number", "твърде дълъг номер на решението");
    // The answer is queued before the click that raises the dialog. Pending() back at 0 then shows
    // that the expected message did come up.
    dlg.Answer(tbx::mrOk, "Грешка при синхронизация на данни");
    f.btnBPSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    ASSERT_FALSE(dlg.Calls().empty());
    EXPECT_TRUE(dlg.Last().Text.startsWith("Грешка при синхронизация на данни :\r\n")) << dlg.Last().Text.toStdString();
    EXPECT_TRUE(dlg.Last().Text.contains("bp_number_short"));
    // Nothing of this save is stored; the grid keeps what was typed, still in edit.
    EXPECT_EQ(Scalar("select bp_number || ':' || bp_comment from buyerprofile"), "Решение 1а:ново");
    // Unlike after a successful save, edit mode stays on, so the typed values can be corrected and
    // saved again.
    EXPECT_TRUE(f.btnBPEdit->isChecked());
    EXPECT_TRUE(f.btnBPSave->isVisibleTo(&f));
    f.BuyerProfile().First();
    EXPECT_EQ(f.BuyerProfile().FieldByName("bp_comment").AsString(), "второ");
    EXPECT_EQ(m->rowCount(), 1);
}

// Covers two ways out of edit mode without btnBPSave: switching sheets stores the edits,
// cancelling drops them and brings the stored values back into the data set.
TEST_F(BuyerProfile, LeavingTheSheetSavesAndCancelDropsTheEdits)
{
    Entry("Решение 1");
    TfrmOmbrels& f = Open();
    f.btnBPEdit->click();
    SetCell(f, 0, "bp_comment", "при смяна на страницата");
    f.pgcLots->SetActivePage(f.tsLots);
    EXPECT_EQ(Scalar("select bp_comment from buyerprofile"), "при смяна на страницата");
    EXPECT_FALSE(f.btnBPEdit->isChecked());

    f.pgcLots->SetActivePage(f.tsBuyerProfile);
    f.btnBPEdit->click();
    SetCell(f, 0, "bp_comment", "отказано");
    f.btnBPCancel->click();
    EXPECT_FALSE(f.btnBPEdit->isChecked());
    EXPECT_FALSE(f.btnBPSave->isVisibleTo(&f));
    f.BuyerProfile().First();
    EXPECT_EQ(f.BuyerProfile().FieldByName("bp_comment").AsString(), "при смяна на страницата");
    EXPECT_EQ(Scalar("select bp_comment from buyerprofile"), "при смяна на страницата");
}

// Takes one entry's file from missing to added, viewed and removed. Each stage builds on what the
// one before left in the database, so their order matters.
TEST_F(BuyerProfile, FileAddedViewedAndRemoved)
{
    Entry("Решение 1");
    TfrmOmbrels& f = Open();
    f.cxgtblBuyerProfile->setCurrentIndex(f.cxgtblBuyerProfile->model()->index(0, 0));
    // No file yet.
    dlg.Answer(tbx::mrOk, "Няма прикачен файл");
    f.actViewFile->trigger();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TRUE(opened.isEmpty());

    // Cancelled, nothing changes; chosen, the file goes to the store with the pending edit.
    dlg.Cancel();
    f.actAddFile->trigger();
    EXPECT_EQ(Count("filestore"), 0);
    // Adding a file also saves the edits still open in the grid: the comment and the file id land
    // in the same row and btnBPEdit is released, all without btnBPSave.
    f.btnBPEdit->click();
    SetCell(f, 0, "bp_comment", "с файл");
    dlg.File(File("обявление.pdf", "%PDF-1.4 обявление"));
    f.actAddFile->trigger();
    EXPECT_EQ(dlg.Pending(), 0);
    ASSERT_EQ(Count("filestore"), 1);
    const QString fileId = Scalar("select fs_id from filestore");
    EXPECT_EQ(Scalar("select bp_orgid || ':' || bp_comment from buyerprofile"), fileId + ":с файл");
    EXPECT_EQ(Scalar("select fs_kind from filestore"), "3");
    f.BuyerProfile().First();
    EXPECT_EQ(f.BuyerProfile().FieldByName("ftps_org_name").AsString(), "обявление.pdf");
    EXPECT_FALSE(f.btnBPEdit->isChecked());

    // Viewed: a read-only copy of the stored file, opened with its program.
    f.cxgtblBuyerProfile->setCurrentIndex(f.cxgtblBuyerProfile->model()->index(0, 0));
    f.actViewFile->trigger();
    ASSERT_EQ(opened.size(), 1);
    // Only the start and the end of the name are checked, which leaves room for the copy's name to
    // have something in between.
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith("обявление")) << opened[0].toStdString();
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().endsWith(".pdf")) << opened[0].toStdString();
    // The mask joins three write permissions, so the result is zero only if none of them is set on
    // the copy.
    EXPECT_FALSE(QFileInfo(opened[0]).permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    QFile copy(opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF-1.4 обявление"));
    // A double-click on the file's cell does the same.
    f.cxgtblBuyerProfile->setCurrentIndex(f.cxgtblBuyerProfile->model()->index(0, 5));
    emit f.cxgtblBuyerProfile->doubleClicked(f.cxgtblBuyerProfile->currentIndex());
    EXPECT_EQ(opened.size(), 2);

    // Removed after its question: the entry forgets it, the store keeps it.
    dlg.Answer(tbx::mrNo, "Сигурни ли сте, че искате да премахнете файла?");
    // With No as the answer the entry must still hold its file id; the same action is then
    // repeated with Yes.
    f.actRemoveFile->trigger();
    EXPECT_EQ(Scalar("select bp_orgid from buyerprofile"), fileId);
    dlg.Answer(tbx::mrYes, "Сигурни ли сте, че искате да премахнете файла?");
    f.actRemoveFile->trigger();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(Count("buyerprofile", "bp_orgid is null"), 1);
    EXPECT_EQ(Count("filestore"), 1);
    f.BuyerProfile().First();
    EXPECT_EQ(f.BuyerProfile().FieldByName("ftps_org_name").AsString(), "");
}

// The new row exists only in the grid, so there is no stored entry for a file to belong to. The
// three actions then do nothing and show no message, whereas viewing on a stored entry without a
// file does show one.
TEST_F(BuyerProfile, FileMenuNeedsAStoredEntry)
{
    TfrmOmbrels& f = Open();
    f.btnBPEdit->click();   // a new entry, not stored yet
    ASSERT_EQ(f.BuyerProfile().RecordCount(), 1);
    f.actAddFile->trigger();
    f.actRemoveFile->trigger();
    f.actViewFile->trigger();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join("|").toStdString();
    EXPECT_EQ(Count("filestore"), 0);
}

TEST_F(BuyerProfile, VisibilityInThePublicRegister)
{
    TfrmOmbrels& f = Open();
    // coalesce over max gives 0 when there is no row, which keeps three cases apart: 0 not listed,
    // 1 listed and shown, 2 listed but hidden.
    auto flag = [&] { return Scalar(QString("select coalesce(max(rd_flag), 0) from registersdocs where rd_docid=%1 and rd_regid=10").arg(id)); };
    EXPECT_TRUE(f.btnVisibleBP->isEnabled());
    EXPECT_FALSE(f.btnVisibleBP->isChecked());
    // Released with no row: nothing written.
    f.btnVisibleBP->setChecked(true);
    // setChecked does not emit clicked, so the line above only puts the button down. This click
    // releases it and is the first to reach a clicked handler.
    f.btnVisibleBP->click();
    EXPECT_EQ(Count("registersdocs"), 0);
    // Down with no row: listed and shown.
    f.btnVisibleBP->click();
    EXPECT_EQ(flag(), "1");
    // Released: hidden; down again: shown.
    f.btnVisibleBP->click();
    EXPECT_EQ(flag(), "2");
    f.btnVisibleBP->click();
    EXPECT_EQ(flag(), "1");
    // Hiding and showing again changed the one existing row and added no further ones.
    EXPECT_EQ(Count("registersdocs"), 1);
    // After reloading, the button's state has to come from the stored flag and not from the clicks
    // above.
    Stored(id);
    EXPECT_TRUE(f.btnVisibleBP->isChecked());
    // A new procurement has nothing to list yet.
    NewForm();
    EXPECT_FALSE(f.btnVisibleBP->isEnabled());
}

// GoogleTest does not let TEST and TEST_F share a suite name, hence the separate one. EncodeUrl is
// static, so neither a form nor a database is needed.
TEST(BuyerProfileAddress, PercentEncodingOverWindows1251)
{
    // A Cyrillic letter is encoded as its single Windows-1251 byte: а is E0 and gives %E0, where
    // UTF-8 would give %D0%B0. Colon and slash stay as they are, so a complete address can be
    // passed in one go.
    const std::vector<std::pair<QString, QString>> cases = {
        {" ", "%20"}, {"?", "%3F"}, {"&", "%26"}, {"а", "%E0"}, {":", ":"}, {"/", "/"},
        {"-._~Az09", "-._~Az09"}, {"Я", "%DF"},
        {"http://x.bg/bp/Document/1f a", "http://x.bg/bp/Document/1f%20a"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TfrmOmbrels::EncodeUrl(in).toStdString(), out.toStdString()) << in.toStdString();
}

// The address is a base followed by Document/ and the procurement's doc_guid. A default base
// applies until string 102 exists in system_strings.
TEST_F(BuyerProfile, PublicAddressAndItsCopy)
{
    const QString guid = Scalar(QString("select doc_guid from documents where doc_id=%1").arg(id));
    ASSERT_FALSE(guid.isEmpty());
    TfrmOmbrels& f = Open();
    EXPECT_EQ(f.edUrlBP->text(), "https://profil.sofia.bg/bp/Document/" + guid);
    Db().ExecSql("insert into system_strings (sys_id, sys_str) values (102, 'https://община.бг/профил купувач/')");
    // Loading the procurement again picks up the new base. It is encoded as a whole, host name
    // included: о becomes %EE and the space %20.
    Open();
    EXPECT_EQ(f.edUrlBP->text(), "https://%EE%E1%F9%E8%ED%E0.%E1%E3/%EF%F0%EE%F4%E8%EB%20%EA%F3%EF%F3%E2%E0%F7/Document/" + guid);
    f.btnCopyUrl->click();
    EXPECT_EQ(QApplication::clipboard()->text(), f.edUrlBP->text());
}

// Qt item views make their cell editors children of the viewport, so a QLineEdit found there means
// that a cell is being edited.
TEST_F(BuyerProfile, KeyboardInTheGrid)
{
    Entry("Решение 1");
    TfrmOmbrels& f = Open();
    QTableView* g = f.cxgtblBuyerProfile;
    g->setCurrentIndex(g->model()->index(0, 4));
    // Enter edits only while "Редакция" is down.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the result can be checked on the
    // next line and the same stack event sent a second time.
    QApplication::sendEvent(g, &enter);
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr);
    f.btnBPEdit->click();
    g->setCurrentIndex(g->model()->index(0, 4));
    QApplication::sendEvent(g, &enter);
    EXPECT_NE(g->viewport()->findChild<QLineEdit*>(), nullptr);
}
