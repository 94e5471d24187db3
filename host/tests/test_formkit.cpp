// The form kit: the transaction guard (join, nested savepoint, rollback), the
// end-of-transaction notices the writers take their marks up with, the writers
// themselves (bound controls, the grid binder, originals, the document key),
// lending through the document-form base, the registration road and the plug
// shape.
#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/grid/cxVGMan.h"
#include "host/hqbase/DocKey.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/DocForm.h"
#include "host/plugrt/FormPlug.h"
#include "host/plugrt/SearchFields.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSet>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// Fixture for the tests that need real rows. The primary key on k_id matters beyond storage:
// inserting the same id twice is how the tests make the server refuse a statement inside an open
// transaction.
class FormKit : public DbTest {
protected:
    // The base goes first, since the create needs its connection. The create has no "if not
    // exists", so a t_kit left behind by an earlier test would fail here; the tests rely on
    // starting from an empty table.
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_kit (k_id integer primary key, k_text varchar(40))");
    }
    // The id is put into the statement text and the text travels as the bound parameter $1, so
    // Cyrillic or quotes need no escaping. QString::arg fills %1 and leaves $1 alone. A server
    // refusal comes out as EDatabaseError.
    void Insert(int id, const QString& text)
    {
        TParams p;
        p.Add("t", ftString, text);
        Db().ExecSql(QString("insert into t_kit values (%1, $1)").arg(id), &p);
    }
    // Gives the whole table as one string in id order, such as "1:външен,2:вътрешен". string_agg
    // over no rows is null, and coalesce turns that into the empty string the rollback checks
    // compare with.
    QString Rows() { return Scalar("select coalesce(string_agg(k_id || ':' || k_text, ',' order by k_id), '') from t_kit"); }
};

// ------------------------------------------------------------------ the guard

TEST_F(FormKit, AJoinedGuardLeavesTheCommitToTheOutermost)
{
    {
        TTransactionGuard outer(Db(), txJoin);   // nothing open: it begins the transaction
        EXPECT_TRUE(outer.Outermost());
        Insert(1, "външен");
        {
            TTransactionGuard inner(Db(), txJoin);
            EXPECT_FALSE(inner.Outermost());
            Insert(2, "вътрешен");
            inner.Commit();
        }
        // Asked between the inner commit and the end of the outer scope, because that is the
        // moment when a joined guard that really committed would show.
        EXPECT_TRUE(Db().InTransaction()) << "the joined commit commits nothing";
        Db().ExecSql("insert into t_kit values (3, 'след')");
        // the outer scope is left without its commit: everything goes
    }
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Rows(), "");
    {
        // The same nesting again, now with both commits. Rows 1 and 2 appear together, which shows
        // that it was the missing outer commit that lost them the first time.
        TTransactionGuard outer(Db(), txJoin);
        Insert(1, "външен");
        {
            TTransactionGuard inner(Db(), txJoin);
            Insert(2, "вътрешен");
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(Rows(), "1:външен,2:вътрешен");
}

TEST_F(FormKit, AJoinedPartThatGaveUpUndoesTheWholeTransaction)
{
    TTransactionGuard outer(Db(), txJoin);
    Insert(1, "външен");
    try {
        // The throw destroys this guard without its Commit. Having joined, it has no savepoint to
        // go back to, so row 2 cannot be undone alone and the refusal has to reach the outer
        // guard.
        TTransactionGuard inner(Db(), txJoin);
        Insert(2, "вътрешен");
        throw EValidationError("отказ");
    } catch (const EValidationError&) {
        // the caller goes on as if nothing happened
    }
    // Still accepted: EValidationError came from the program and no statement failed, so the
    // server keeps taking rows. The refusal comes at outer.Commit, and row 3 is lost with the
    // others.
    Insert(3, "още");
    EXPECT_THROW(outer.Commit(), EDatabaseError) << "a half-done transaction is never reported as committed";
    // The refused Commit has itself ended the transaction: outer is still in scope here, yet
    // nothing is open.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Rows(), "");
}

TEST_F(FormKit, ASavepointPartFailsAloneAndTheTransactionGoesOn)
{
    {
        TTransactionGuard outer(Db(), txJoin);
        Insert(1, "първи");
        try {
            // With a transaction open, txSavepoint sets a savepoint inside it. After a failed
            // statement PostgreSQL refuses further ones until a rollback; going back to the
            // savepoint is enough, and it happens while the exception unwinds, before the catch
            // body runs.
            TTransactionGuard part(Db(), txSavepoint);
            Insert(2, "в частта");
            Insert(1, "същият ключ");   // the statement fails: the part is undone
            part.Commit();
            ADD_FAILURE() << "the duplicate key was accepted";
        } catch (const EDatabaseError&) {
        }
        EXPECT_TRUE(Db().InTransaction());
        Insert(3, "след частта");   // the transaction takes statements again
        {
            // A second part in the same transaction, after one that was undone. Released with
            // Commit, its row 4 goes in with the outer commit, so the final list has 1, 3 and 4
            // but not 2.
            TTransactionGuard part(Db(), txSavepoint);
            Insert(4, "добра част");
            part.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(Rows(), "1:първи,3:след частта,4:добра част");
}

TEST_F(FormKit, AnExceptionLeavingTheScopeRollsBack)
{
    try {
        TTransactionGuard g(Db(), txSavepoint);   // nothing open: it is the transaction itself
        EXPECT_TRUE(g.Outermost());
        Insert(1, "изгубен");
        throw std::runtime_error("спиране");
    } catch (const std::runtime_error&) {
    }
    // The guard went out of scope during unwinding, so by the time the handler has run the
    // transaction is already closed and row 1 is gone.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Rows(), "");
    // A statement that failed and was caught at the transaction's own level:
    // the server takes nothing more, and the commit says so instead of
    // pretending.
    TTransactionGuard g(Db());
    Insert(1, "първи");
    // EXPECT_THROW swallows the exception while g stays alive, and there is no savepoint to return
    // to. The transaction is left in its failed state, which the next Commit has to report.
    EXPECT_THROW(Insert(1, "повторен"), EDatabaseError);
    EXPECT_THROW(g.Commit(), EDatabaseError);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Rows(), "");
}

TEST_F(FormKit, AnOwnGuardRefusesAnOpenTransaction)
{
    TTransactionGuard outer(Db());
    // The constructor throws, so no guard object exists and no destructor runs for it. That is why
    // outer can still insert and commit afterwards.
    EXPECT_THROW(TTransactionGuard own(Db(), txOwn), EDatabaseError);
    EXPECT_TRUE(Db().InTransaction()) << "the refusal leaves the open transaction alone";
    Insert(1, "още тук");
    outer.Commit();
    EXPECT_EQ(Rows(), "1:още тук");
}

// ------------------------------------------------------------------ notices

TEST_F(FormKit, NoticesTellEachWriterHowItsWritesEnded)
{
    std::vector<QString> told;
    // Builds a callback that records the name with "+" for committed or "-" for rolled back. The
    // name is captured by copy because the callback may run long after note() has returned; told
    // is captured by reference and outlives the guards.
    auto note = [&](const QString& who) { return [&told, who](bool committed) { told.push_back(who + (committed ? "+" : "-")); }; };

    Db().OnTransactionEnd(nullptr, note("без транзакция"));
    EXPECT_EQ(told, std::vector<QString>{"без транзакция+"}) << "written outside a transaction: committed at once";
    told.clear();

    {
        TTransactionGuard outer(Db());
        Db().OnTransactionEnd(nullptr, note("външен"));
        {
            TTransactionGuard part(Db(), txSavepoint);
            // No Commit follows in this block, so leaving it rolls back to the savepoint. The
            // notice comes with "-" right then, although the outer transaction is still open and
            // will commit.
            Db().OnTransactionEnd(nullptr, note("отменена част"));
        }   // rolled back to the savepoint: told at once
        EXPECT_EQ(told, std::vector<QString>{"отменена част-"});
        {
            TTransactionGuard part(Db(), txSavepoint);
            Db().OnTransactionEnd(nullptr, note("приета част"));
            part.Commit();
        }
        EXPECT_EQ(told.size(), 1u) << "a released savepoint ends with its transaction";
        auto gone = std::make_unique<QObject>();
        Db().OnTransactionEnd(gone.get(), note("изчезнал"));
        // The owner passed with the notice is destroyed before the transaction ends. Its notice
        // must be dropped, not called, which is why "изчезнал" is missing from the list checked
        // below.
        gone.reset();
        outer.Commit();
    }
    // The undone part was told first, at its own rollback. The other two waited for outer.Commit
    // and came in the order they were registered, the outer one before the released savepoint.
    EXPECT_EQ(told, (std::vector<QString>{"отменена част-", "външен+", "приета част+"}));
    told.clear();

    {
        TTransactionGuard outer(Db());
        Db().OnTransactionEnd(nullptr, note("отменен"));
    }
    EXPECT_EQ(told, std::vector<QString>{"отменен-"});
}

TEST_F(FormKit, TheDocumentKeyStandsOnlyWhenTheRegistrationCommits)
{
    TDocKey key;
    key.Set(5);
    {
        TTransactionGuard g(Db());
        // Registered changes the id at once and ties the old one to the end of the transaction.
        // Here 5 becomes 17 for the length of the block, and the missing Commit brings 5 back.
        key.Registered(Db(), 17);
        EXPECT_EQ(key.Id(), 17) << "the writers of the registration read the new id at once";
    }
    EXPECT_EQ(key.Id(), 5);
    {
        TTransactionGuard g(Db());
        key.Registered(Db(), 18);
        g.Commit();
    }
    EXPECT_EQ(key.Id(), 18);
    key.Registered(Db(), 19);   // no transaction: stands at once
    EXPECT_EQ(key.Id(), 19);
}

// ------------------------------------------------------------------ writers

TEST_F(FormKit, BoundControlsKeepTheirMarksUntilTheCommit)
{
    Insert(7, "старо");
    QWidget form;
    auto* edText = new QLineEdit(&form);
    tdbwctrlext ext(&Db());
    // The %s takes the list of assignments for the changed controls and %d the row's id, so the
    // edit below becomes an update of k_text on row 7.
    ext.UpdateFormat = "update t_kit set %s where k_id=%d";
    ext.SelectFormat = "select * from t_kit where k_id=%d";
    ext.AddSetCtrl2Arr(edText, "k_text", "Текст", 1);
    ASSERT_TRUE(ext.FillCtrls(7));
    ext.setEditMode(2);
    edText->setText("ново");
    // setText does not emit textEdited in Qt; that signal belongs to typing by the user. The test
    // sends it by hand so that the control is marked as changed.
    emit edText->textEdited("ново");
    ASSERT_TRUE(ext.IsChanged(edText));

    QString text;
    {
        TTransactionGuard g(Db());
        ASSERT_TRUE(ext.update(7, text, true)) << text.toStdString();
        EXPECT_TRUE(ext.IsChanged(edText)) << "not committed yet";
    }   // rolled back
    // The update did run and returned true, yet the row holds its old text. Had the marks been
    // cleared at that point, the next save would find nothing to write and the user's text would
    // be lost.
    EXPECT_EQ(Rows(), "7:старо");
    EXPECT_TRUE(ext.IsChanged(edText)) << "the rolled-back write is still to be done";

    {
        TTransactionGuard g(Db());
        // The same call with nothing typed in between. It can write again because the mark
        // survived the rollback.
        ASSERT_TRUE(ext.update(7, text, true));
        g.Commit();
    }
    // The caption of the written control, once, although two updates were given the same string:
    // the second call does not add to what the first left there.
    EXPECT_EQ(text, "Текст");
    EXPECT_EQ(Rows(), "7:ново");
    EXPECT_FALSE(ext.IsChanged(edText)) << "the commit clears the marks";
}

TEST_F(FormKit, TheGridBinderKeepsItsRowAndMarksUntilTheCommit)
{
    // Starting the sequence at 100 keeps new ids apart from row 7 and makes them predictable: the
    // first insert takes 100 and the next 101.
    Db().ExecSql("create sequence t_kit_seq start 100");
    Insert(7, "старо");
    TcxVerticalGrid grid;
    TcxEditorRow* row = grid.AddEditorRow("rowText", "Текст", ekText);
    TcxVGMan vg(&grid);
    vg.InitDBPart(&Db(), "t_kit", "k_id", "t_kit_seq");
    vg.SetEditorFieldName(row, "k_text", ftString);
    ASSERT_TRUE(vg.LoadData(7));
    vg.SetInEdit(true);
    // For a grid row, setting the value from code is enough to mark it as changed; no signal has
    // to be sent as for the line edit in the test above.
    row->SetValue("ново");
    ASSERT_TRUE(vg.IsChanged(row));
    {
        TTransactionGuard g(Db());
        EXPECT_EQ(vg.UpdateData(7), 1);
    }
    EXPECT_EQ(Rows(), "7:старо");
    EXPECT_TRUE(vg.IsChanged(row));
    // No guard surrounds this save, so the write stands at once and the mark is cleared at once,
    // as the checks below expect.
    EXPECT_EQ(vg.UpdateData(7), 1) << "the second save writes the row again";
    EXPECT_EQ(Rows(), "7:ново");
    EXPECT_FALSE(vg.IsChanged(row));

    // A new row that was rolled back is not the current one.
    vg.SetInInsert(true);
    row->SetValue("нов ред");
    {
        TTransactionGuard g(Db());
        // The new id becomes current as soon as the row is inserted, so details written in the
        // same transaction could use it. The rollback must bring CurrentId back to 7, since row
        // 100 does not exist.
        EXPECT_EQ(vg.InsertData(), 100);
        EXPECT_EQ(vg.CurrentId, 100);
    }
    EXPECT_EQ(vg.CurrentId, 7);
    // 101 and not 100: PostgreSQL does not take back sequence values on rollback. The gap is
    // expected and the final list holds 7 and 101.
    EXPECT_EQ(vg.InsertData(), 101);
    EXPECT_EQ(vg.CurrentId, 101);
    EXPECT_EQ(Rows(), "7:ново,101:нов ред");
}

TEST_F(FormKit, AttachedOriginalsStayAttachedUntilTheStoreIsCommitted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real file with content is needed, because the view is given its path and stores it later.
    // The temporary directory removes it when the test ends.
    const QString path = dir.filePath("oригинал.pdf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 сканиран оригинал");
    }
    Db().ExecSql("insert into documents(doc_id, doc_idtxt, doc_plugid) values (900, 'О-1', 21)");
    TOriginalsView view;
    view.SetDBManager(&Db());
    ASSERT_TRUE(view.AddFile(path));
    view.SetDocID(900);
    {
        TTransactionGuard g(Db());
        // Stores what is attached under document 900. The list must still hold the file after the
        // call, as the transaction has not ended.
        view.FreeImages(true);
        EXPECT_EQ(view.AttachedFiles().size(), 1);
    }
    EXPECT_EQ(Count("docoriginals", "org_docid=900"), 0);
    // An ASSERT, because the second attempt below needs the file still in the list. The comparison
    // uses the absolute path, the form in which the view reports it.
    ASSERT_EQ(view.AttachedFiles(), QStringList{QFileInfo(path).absoluteFilePath()}) << "a rollback keeps what the user attached";
    {
        TTransactionGuard g(Db());
        view.FreeImages(true);
        g.Commit();
    }
    // Exactly one row after two store attempts: the rolled-back one left nothing in the table.
    // Only now are the file list and the list widget emptied.
    EXPECT_EQ(Count("docoriginals", "org_docid=900"), 1);
    EXPECT_TRUE(view.AttachedFiles().isEmpty());
    EXPECT_EQ(view.lbFiles->count(), 0);
}

// ------------------------------------------------------------------ the search-hit table

TEST_F(FormKit, EverySearchNarrowsTheHitTableUnderItsCheckedName)
{
    for (int id : {1, 2, 3})
        Insert(id, QString("ред %1").arg(id));
    Db().ExecSql("delete from " + Db().USHTable());
    // Old hits are deleted and the flag is lowered so that the first call starts a new set.
    // Narrowing against the emptied table instead would leave nothing to find.
    Db()._USHUsed = false;
    TParams p;
    NarrowSearchHits(Db(), "select k_id from t_kit where k_id >= 2", p);
    TParams q;
    // Narrows what the first call left. That call gave 2 and 3, this condition allows 1 and 2, and
    // only 2 meets both. A table refilled from this search alone would read "1,2".
    NarrowSearchHits(Db(), "select k_id from t_kit where k_id <= 2", q);
    EXPECT_EQ(Scalar("select string_agg(did::text, ',' order by did) from " + Db().USHTable()), "2");

    // a name a plug-in set that is no plain identifier never reaches the statement
    const QString kept = Db()._USHName;
    Db()._USHName = "tmp_ush; delete from t_kit";
    Db()._USHUsed = false;
    TParams r;
    // The name carries a second statement after the semicolon. Both ways to the name have to throw
    // before any SQL is sent; the count of 3 at the end shows that the delete did not run.
    EXPECT_THROW(NarrowSearchHits(Db(), "select k_id from t_kit", r), EProgramError);
    EXPECT_THROW(Db().USHTable(), EProgramError);
    // The name is state of the database manager and not of this test, so it is put back before the
    // connection is used again.
    Db()._USHName = kept;
    EXPECT_EQ(Count("t_kit"), 3);
}

// ------------------------------------------------------------------ the document-form base

// A form on the kit: three sheets, the lent one in the middle with a caption
// and hint of its own; the search box between two labels on the last sheet.
class TKitForm : public TDocForm {
public:
    // Widgets created without a parent get one when they are added to a layout or page control, so
    // the form owns the whole tree. Position 1, the tool tip and the stretch of 3 are chosen to
    // differ from what a plain re-insert would give, so the lending tests can tell an exact return
    // from a rough one.
    TKitForm()
    {
        setObjectName("frmKit");
        auto* lay = new QVBoxLayout(this);
        pages = new TPageControl;
        lay->addWidget(pages);
        first = new QWidget;
        sheet = new QWidget;
        sheet->setObjectName("tsKit");
        new QVBoxLayout(sheet);
        edInSheet = new QLineEdit(sheet);
        sheet->layout()->addWidget(edInSheet);
        searchSheet = new QWidget;
        pages->AddSheet(first, "Първа");
        pages->AddSheet(sheet, "Документ");
        pages->AddSheet(searchSheet, "Търсене");
        pages->setTabToolTip(1, "данни на документа");
        auto* sl = new QVBoxLayout(searchSheet);
        above = new QLabel("горе");
        box = new QWidget;
        box->setObjectName("boxKit");
        new QVBoxLayout(box);
        box->layout()->addWidget(new QLineEdit);
        below = new QLabel("долу");
        sl->addWidget(above);
        sl->addWidget(box, 3);
        sl->addWidget(below);
        // Names the two widgets that DisplaySheet and SearchBox hand out. Both already sit in
        // their places at this point.
        SetLentParts(sheet, box);
    }
    // Mode 1 captions the sheet "Данни за документа"; other values, such as 0 and 2, give "Нов
    // документ". The tab is looked up by the sheet, so call this while the sheet is at home: once
    // lent, indexOf gives -1.
    void SetMode(int mode)
    {
        KeepShowMode(mode);
        pages->setTabText(pages->indexOf(sheet), mode == 1 ? "Данни за документа" : "Нов документ");
    }
    void Init(tHQExpBase* HQE) { InitDocForm(HQE); }
    // Like the other wrappers here, passes a fixed message prefix to the base. What f throws is
    // shown as that prefix followed by the exception's message.
    void Handler(const std::function<void()>& f) { guarded("Грешка при работа :\r", f); }
    // reg writes the document and returns its id, or 0 to refuse; rows then writes what depends on
    // it, in the same transaction. The result is true only if both went through.
    bool Register(const std::function<int()>& reg, const std::function<void()>& rows)
    {
        return RegisterNew("Грешка при запис на документ :\r", reg, rows);
    }
    bool Save(const std::function<void()>& rows) { return SaveStored("Грешка при запис :\r", rows); }
    void RewriteDocCorsOf(int docId, const std::vector<int>& ids) { RewriteDocCors(docId, ids); }

    TPageControl* pages;
    QWidget *first, *sheet, *searchSheet, *box;
    QLineEdit* edInSheet;
    QLabel *above, *below;
};

// The caller owns the window. The layout is not decoration: some tests move a sheet straight into
// it with layout()->addWidget, without going through Lend.
QWidget* HostWindow()
{
    auto* w = new QWidget;
    new QVBoxLayout(w);
    return w;
}

TEST(FormKitLending, SheetAndSearchBoxComeBackToTheirExactPlaceOnce)
{
    TKitForm f;
    // Changes the caption from the constructor's "Документ" before lending, so the check after the
    // return shows that the caption in force came back and not the first one.
    f.SetMode(1);
    f.KeepSheetHome();
    f.KeepSearchHome();
    std::unique_ptr<QWidget> host(HostWindow()), search(HostWindow());
    Lend(f.DisplaySheet(), host.get());
    Lend(f.SearchBox(), search.get());
    EXPECT_EQ(f.pages->indexOf(f.sheet), -1);
    EXPECT_TRUE(host->isAncestorOf(f.sheet));

    EXPECT_TRUE(f.GiveSheetBack());
    EXPECT_TRUE(f.GiveSearchBoxBack());
    // Position 1 is the middle of three sheets. An ASSERT, since the caption and tool tip below
    // are read by that index.
    ASSERT_EQ(f.pages->indexOf(f.sheet), 1);
    EXPECT_EQ(f.pages->tabText(1), "Данни за документа");
    EXPECT_EQ(f.pages->tabToolTip(1), "данни на документа");
    auto* sl = qobject_cast<QBoxLayout*>(f.searchSheet->layout());
    // The box belongs at index 1, between the two labels, with its stretch of 3. Appended at the
    // end it would be at index 2 and below would have moved up to 1.
    EXPECT_EQ(sl->indexOf(f.box), 1);
    EXPECT_EQ(sl->stretch(1), 3);
    EXPECT_EQ(sl->indexOf(f.below), 2);

    // given back twice: still once in its place
    EXPECT_TRUE(f.GiveSheetBack());
    EXPECT_TRUE(f.GiveSearchBoxBack());
    EXPECT_EQ(f.pages->count(), 3);
    EXPECT_EQ(f.pages->indexOf(f.sheet), 1);
    EXPECT_EQ(sl->count(), 3);

    // a host that moved the sheet without lending it gets it back as well
    host->layout()->addWidget(f.sheet);
    // Adding the sheet to another layout reparents it, and the page control drops the page by
    // itself. GiveSheetBack has to notice this although Lend was not called.
    EXPECT_EQ(f.pages->count(), 2);
    EXPECT_TRUE(f.GiveSheetBack());
    EXPECT_EQ(f.pages->indexOf(f.sheet), 1);
    EXPECT_EQ(f.pages->tabText(1), "Данни за документа");
}

TEST(FormKitLending, AHostWindowThatGoesFirstSendsThemHome)
{
    TKitForm f;
    // QPointer turns null when its widget is deleted. A window deletes its children when it goes,
    // so a non-null pointer after the block shows that the parts had left the host in time.
    QPointer<QWidget> sheet = f.sheet, box = f.box;
    {
        std::unique_ptr<QWidget> host(HostWindow());
        Lend(f.DisplaySheet(), host.get());
        Lend(f.SearchBox(), host.get());
    }
    ASSERT_TRUE(sheet && box);
    EXPECT_EQ(f.pages->indexOf(f.sheet), 1);
    EXPECT_EQ(f.box->parentWidget(), f.searchSheet);
    // the plug's later BackDTS / BackSPan change nothing
    EXPECT_TRUE(f.GiveSheetBack());
    EXPECT_TRUE(f.GiveSearchBoxBack());
    EXPECT_EQ(f.pages->count(), 3);
    EXPECT_EQ(qobject_cast<QBoxLayout*>(f.searchSheet->layout())->indexOf(f.box), 1);
}

TEST(FormKitLending, AFormThatGoesFirstTakesItsPartsWithIt)
{
    // The windows are made before the form and outlive it, the reverse of the previous test. Lent
    // parts are children of these windows by then, so destroying the form would not remove them by
    // parentage alone.
    std::unique_ptr<QWidget> host(HostWindow()), search(HostWindow()), other(HostWindow());
    auto f = std::make_unique<TKitForm>();
    QPointer<QWidget> sheet = f->sheet, box = f->box;
    Lend(f->DisplaySheet(), host.get());
    Lend(f->SearchBox(), search.get());
    f.reset();
    // Deletions asked for with deleteLater wait for an event loop, and none is running in this
    // test. They are delivered here so that the pointers can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(host->findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(search->findChildren<QLineEdit*>().isEmpty());

    // a sheet the host moved without lending goes with its form too
    auto g = std::make_unique<TKitForm>();
    QPointer<QWidget> moved = g->sheet;
    other->layout()->addWidget(g->sheet);
    g.reset();
    // No deferred deletes are flushed this time: a sheet that was moved without Lend has to be
    // gone as soon as the form is.
    EXPECT_TRUE(moved.isNull());
    EXPECT_TRUE(other->findChildren<QLineEdit*>().isEmpty());
}

TEST(FormKitLending, TheHandlerEdgeShowsTheFailureAndTheFormGoesOn)
{
    TScriptedDialogs dlg;
    TKitForm f;
    dlg.Answer(mrOk, "Грешка при работа :\rнещо се счупи");
    bool after = false;
    // The exception must not leave Handler, or the test would stop here. The second call shows
    // that the form still works, and the single recorded dialog that it had nothing to report.
    f.Handler([] { throw EValidationError("нещо се счупи"); });
    f.Handler([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(dlg.Calls().size(), 1u);
}

// ------------------------------------------------------------------ the registration road

class FormKitRoad : public FormKit {
protected:
    // Order matters: the user's id is needed for the context, and the context for the form's Init.
    void SetUp() override
    {
        FormKit::SetUp();
        userId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id").toInt();
        hqe = std::make_unique<tHQExpBase>(Db(), userId);
        form = std::make_unique<TKitForm>();
        form->Init(hqe.get());
    }
    // The reverse of SetUp. The form was given a plain pointer to the context and the context was
    // built on the connection, so each goes before what it depends on.
    void TearDown() override
    {
        form.reset();
        hqe.reset();
        FormKit::TearDown();
    }
    int userId = 0;
    std::unique_ptr<tHQExpBase> hqe;
    std::unique_ptr<TKitForm> form;
};

TEST_F(FormKitRoad, TheNewIdIsReadFromOnePlaceAndTakenBackWithTheRollback)
{
    TScriptedDialogs dlg;
    form->DocKey().Set(0);
    int seen = -1;
    dlg.Answer(mrOk, "Грешка при запис на документ :\rредът не се приема");
    // The row is inserted and 41 becomes the form's id, then the second step reads that id and
    // throws. The rollback removes row 41 and returns the id to 0, and one message shows the
    // prefix with the server error.
    EXPECT_FALSE(form->Register([&] { Insert(41, "документ"); return 41; }, [&] {
        seen = form->DocId();
        throw EDatabaseError("редът не се приема");
    }));
    EXPECT_EQ(seen, 41) << "the writers read the new id while the registration runs";
    EXPECT_EQ(form->DocId(), 0);
    EXPECT_EQ(Rows(), "");
    EXPECT_FALSE(Db().InTransaction());

    // a registration that refuses (and said why) rolls back without another message
    EXPECT_FALSE(form->Register([&] { Insert(42, "отказан"); return 0; }, [] { ADD_FAILURE() << "no rows without a document"; }));
    EXPECT_EQ(Rows(), "");

    // After a failure and a refusal the same form registers normally: document 43 and its
    // dependent row 44 are committed together. The dialog count stays at the one from the first
    // attempt.
    EXPECT_TRUE(form->Register([&] { Insert(43, "документ"); return 43; }, [&] { Insert(44, "ред на 43"); }));
    EXPECT_EQ(form->DocId(), 43);
    EXPECT_EQ(Rows(), "43:документ,44:ред на 43");
    EXPECT_EQ(dlg.Calls().size(), 1u);
}

TEST_F(FormKitRoad, InsideTheCallersTransactionTheCallerCommits)
{
    {
        TTransactionGuard caller(Db());
        // Register joins the open transaction, so true means that its part went well, not that it
        // is stored. The id is 51 until the caller's scope ends without a commit, and then 0
        // again.
        EXPECT_TRUE(form->Register([&] { Insert(51, "документ"); return 51; }, [&] { Insert(52, "ред"); }));
        EXPECT_TRUE(Db().InTransaction());
        EXPECT_EQ(form->DocId(), 51);
    }   // the caller gives up
    EXPECT_EQ(form->DocId(), 0);
    EXPECT_EQ(Rows(), "");

    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при запис :\rне");
    {
        TTransactionGuard caller(Db());
        // The caller's own row, written before the failing part. It must go too, because Save
        // joined the transaction and has no savepoint to fall back to.
        Insert(60, "на викащия");
        EXPECT_FALSE(form->Save([] { throw EValidationError("не"); }));
        EXPECT_THROW(caller.Commit(), EDatabaseError) << "the caller cannot commit what its part gave up";
    }
    EXPECT_EQ(Rows(), "");
}

// ------------------------------------------------------------------ the plug shape

// A register's holder form as the entry template of the registers sees it: an input
// sheet in pcHolder, a lots page control that BackDTS turns back to its first page.
class TKitHolder : public TKitForm {
public:
    // The lots control is a child of the lent sheet, so it travels with the sheet. Two pages are
    // needed to see whether giving the sheet back returns to the first one.
    TKitHolder()
    {
        pgcLots = new TPageControl(sheet);
        pgcLots->AddSheet(new QWidget, "Обособени позиции");
        pgcLots->AddSheet(new QWidget, "Втора");
        sheet->layout()->addWidget(pgcLots);
    }
    // Counts the call before it may throw, so inits tells how often init was tried, not how often
    // it succeeded.
    void init(tHQExpBase* HQE)
    {
        ++inits;
        if (failInit)
            throw EDatabaseError("няма връзка");
        Init(HQE);
    }
    // Fills the first string and leaves the other two alone. If they come back empty, something
    // before this call emptied them.
    bool getAddCond(QString& f, QString&, QString&)
    {
        f = "x.a=Поле";
        return true;
    }
    std::vector<QString> calls;
    TPageControl* pgcLots;
    int inits = 0;
    // Static, because the plug creates the form itself and a test has no object to set it on
    // beforehand. It keeps its value from one test to the next, so it has to be lowered again.
    static inline bool failInit = false;
};

// Most steps write into f.calls, which lets a test read what the plug asked of its form and in
// which order. ClearsAddCond has the three strings emptied before AddCond runs, and HasVer = false
// makes GetVer return an empty string. Designated initializers must keep the order in which the
// shape declares its members.
tbx::TFormPlugShape<TKitHolder> HolderShape(const QString& title)
{
    return {
        .Version = "Ver_1.5",
        .Title = title,
        .Descr = "Регистър",
        .SetsProcessFormats = true,
        .Prepare = [](TKitHolder& f) { f.calls.push_back("prepare"); },
        .Init = [](TKitHolder& f, tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TKitHolder& f, int) { f.SetMode(0); f.calls.push_back("new"); },
        .ShowStored = [](TKitHolder& f, int id) { f.SetMode(1); f.calls.push_back("show " + QString::number(id)); },
        .PrepareSearch = [](TKitHolder& f) { f.calls.push_back("search"); },
        .AddCond = [](TKitHolder& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TKitHolder& f) { f.calls.push_back("clear"); },
        .AfterSheetBack = [](TKitHolder& f) { f.pgcLots->setCurrentIndex(0); },
        .HasVer = false,
    };
}

class THolderPlug : public TFormPlug<TKitHolder> {
public:
    THolderPlug() : TFormPlug(HolderShape("Обществени поръчки")) {}
    // Static, so a version can be checked from the shape alone, before a plug or its form is
    // built.
    static bool CheckVersion(const QString& v) { return HolderShape("Обществени поръчки").CheckVersion(v); }
};

// The same shape with an empty title, for the wording of the version message that names no plug.
class TUntitledPlug : public TFormPlug<TKitHolder> {
public:
    TUntitledPlug() : TFormPlug(HolderShape(QString())) {}
    static bool CheckVersion(const QString& v) { return HolderShape(QString()).CheckVersion(v); }
};

class FormKitPlug : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        userId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id").toInt();
        hqe = std::make_unique<tHQExpBase>(Db(), userId);
        // Undoes what a test that stopped halfway may have left in the static flag; otherwise
        // every plug made afterwards would fail.
        TKitHolder::failInit = false;
    }
    void TearDown() override
    {
        hqe.reset();
        DbTest::TearDown();
    }
    int userId = 0;
    std::unique_ptr<tHQExpBase> hqe;
};

TEST_F(FormKitPlug, VersionBoxNamesTheTitleOnlyWhenThePlugHasOne)
{
    // One version check: which plug, the version given to it, and the full text of the box. The
    // cases show that letter case is ignored ("ver_1.5" passes) but a leading space is not ("
    // Ver_1.5" is refused, and the text repeats the space).
    struct Case {
        bool titled;
        const char* given;
        const char* box;   // "" none
    } cases[] = {
        {true, "ver_1.5", ""},
        {true, "Ver_1.6",
         "Вероятно работите с по-стара версия на плугина \"Обществени поръчки\".\r\nВерсия изисквана от програмата : Ver_1.5 Версия на базата данни : Ver_1.6"},
        {false, "VER_1.5", ""},
        {false, " Ver_1.5",
         "Вероятно работите с по-стара версия на плугина.\r\nВерсия изисквана от програмата : Ver_1.5 Версия на базата данни :  Ver_1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.titled ? "titled '" : "untitled '") + c.given + "'");
        TScriptedDialogs dlg;
        const bool expectBox = *c.box != 0;
        if (expectBox)
            dlg.Answer(mrOk);
        auto plug = c.titled ? MakePlug<THolderPlug>(hqe.get(), c.given) : MakePlug<TUntitledPlug>(hqe.get(), c.given);
        // The two outcomes exclude each other: a box means no plug, and no box means a plug.
        EXPECT_EQ(plug == nullptr, expectBox);
        if (expectBox) {
            ASSERT_EQ(dlg.Calls().size(), 1u);
            EXPECT_EQ(dlg.Last().Text, QString::fromUtf8(c.box));
            EXPECT_EQ(dlg.Last().MsgType, mtError);
            EXPECT_EQ(dlg.Last().Buttons, TMsgDlgButtons(mbOK));
        } else {
            EXPECT_TRUE(dlg.Calls().empty());
        }
    }
    // a blank version skips the check
    TScriptedDialogs dlg;
    EXPECT_NE(MakePlug<THolderPlug>(hqe.get(), "   "), nullptr);
    EXPECT_TRUE(dlg.Calls().empty());
}

TEST_F(FormKitPlug, PublishesRelaysAndGivesBack)
{
    // A comma is set first so that the check for a point below proves that making the plug changed
    // it. Without this the test could pass on a system that uses a point anyway.
    SetDecimalSeparator(QChar(','));
    auto made = MakePlug<THolderPlug>(hqe.get(), "");
    auto* plug = static_cast<THolderPlug*>(made.get());
    TKitHolder* f = plug->Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(DecimalSeparator(), QChar('.'));
    EXPECT_EQ(f->inits, 1);
    EXPECT_EQ(f->calls, std::vector<QString>{"prepare"}) << "prepared before init";
    EXPECT_EQ(plug->InputForm, f);
    EXPECT_EQ(plug->DisplayTS, f->sheet);
    EXPECT_EQ(plug->SearchPan, f->box);
    EXPECT_EQ(plug->Descr, "Регистър");
    EXPECT_EQ(plug->GetVer(), "");

    plug->SetFormBeforeShow(3, 0);
    EXPECT_EQ(f->ShowMode(), 0);
    // A stored id leads to ShowStored, which sets mode 1 and with it the caption that is checked
    // after the sheet returns. The call before it had id 0 in mode 0.
    plug->SetDTSBeforeShow(12, 0);
    EXPECT_EQ(f->calls.back(), "show 12");
    // Moves the lots to their second page, so that index 0 after BackDTS can only come from the
    // AfterSheetBack step.
    f->pgcLots->setCurrentIndex(1);
    {
        std::unique_ptr<QWidget> host(HostWindow());
        Lend(plug->DisplayTS, host.get());
        plug->BackDTS();
        EXPECT_EQ(f->pages->indexOf(f->sheet), 1);
        EXPECT_EQ(f->pages->tabText(1), "Данни за документа") << "the caption of the mode it was lent in";
        EXPECT_EQ(f->pgcLots->currentIndex(), 0) << "what else goes with giving the sheet back";
    }
    plug->SetSPanBeforeShow();
    EXPECT_EQ(f->calls.back(), "search");
    {
        std::unique_ptr<QWidget> search(HostWindow());
        Lend(plug->SearchPan, search.get());
        plug->BackSPan();
        EXPECT_EQ(f->box->parentWidget(), f->searchSheet);
        EXPECT_EQ(qobject_cast<QBoxLayout*>(f->searchSheet->layout())->indexOf(f->box), 1);
    }
    // All three strings start with leftovers. The form writes only the first, so the two empty
    // ones show that the plug cleared them.
    QString a = "стари", b = "join", c = "критерии";
    EXPECT_TRUE(plug->GetAddCond(a, b, c));
    EXPECT_EQ(a, "x.a=Поле");
    EXPECT_TRUE(b.isEmpty() && c.isEmpty()) << "emptied before the form was asked";
    plug->clearcond();
    EXPECT_EQ(f->calls.back(), "clear");

    QPointer<QWidget> form = plug->InputForm;
    made.reset();
    EXPECT_TRUE(form.isNull()) << "the form goes with its plug";
}

TEST_F(FormKitPlug, AFailedInitMakesNoPlug)
{
    TKitHolder::failInit = true;
    // The form already exists when its init throws. An unchanged number of top-level widgets shows
    // that it was destroyed and not left behind without an owner.
    const int before = QApplication::topLevelWidgets().size();
    EXPECT_THROW(MakePlug<THolderPlug>(hqe.get(), ""), EDatabaseError);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    TKitHolder::failInit = false;
}

} // namespace

// ------------------------------------------------------------------ closing with typed input

namespace {
// Sends one key press per character straight to the widget, so no focus is needed. The key code is
// 0 and the text carries the letter, which a line edit inserts as typed input; setText would not
// count as typing by the user.
void typeInto(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &down);
    }
}
} // namespace

TEST_F(FormKitRoad, ClosingWithTypedUnsavedInputAsksFirstWithNoAsTheDefault)
{
    TScriptedDialogs dlg;
    form->SetMode(2);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->HasUnsavedInput());
    EXPECT_TRUE(form->ConfirmClose());   // nothing typed: no question
    EXPECT_TRUE(dlg.Calls().empty());

    typeInto(form->edInSheet, "Иван");
    EXPECT_TRUE(form->HasUnsavedInput());
    // Closing: "Не" keeps the form open with the text.
    dlg.Answer(mrNo, "не са записани");
    // close() asks the form first. "Не" refuses the close event, so the form has to be visible
    // afterwards with its text intact.
    form->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edInSheet->text(), "Иван");
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Last().Text, "Въведените данни не са записани. Да се затвори ли формата?");
    EXPECT_EQ(dlg.Last().Buttons, mbYesNo);
    // With "Не" as the default, a careless Enter keeps the form and what was typed.
    EXPECT_EQ(dlg.Last().DefaultButton, mbNo);
    EXPECT_EQ(dlg.Last().MsgType, mtConfirmation);

    // Once stored, nothing is lost and nothing is asked.
    EXPECT_TRUE(form->Register([&] { Insert(61, "документ"); return 61; }, [] {}));
    // The text is still in the editor; what changed is that the registration was committed, so it
    // no longer counts as unsaved and the next close asks nothing.
    EXPECT_FALSE(form->HasUnsavedInput());
    form->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dlg.Calls().size(), 1u);

    // Typed again, "Да" closes and drops it.
    form->show();
    QCoreApplication::processEvents();
    typeInto(form->edInSheet, "Петров");
    dlg.Answer(mrYes, "не са записани");
    form->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dlg.Calls().size(), 2u);
}

// A form that asks for something as it opens asks after its show: the show
// event is over, the window stands, and then the step runs, once.
class TAskingForm : public TKitForm {
public:
    bool inShowEvent = false;
    std::vector<QString> steps;
    std::vector<size_t> stepsAtShow;

protected:
    // The flag is up for the whole base handler, and the number of finished steps is noted while
    // still inside the event. A step run too early would leave 1 in stepsAtShow or write "inside
    // the show".
    void showEvent(QShowEvent* e) override
    {
        inShowEvent = true;
        TKitForm::showEvent(e);
        stepsAtShow.push_back(steps.size());
        inShowEvent = false;
    }
};

TEST(FormKitOpening, TheStepAfterShowRunsOnceTheShowIsOverAndOnlyOnce)
{
    TScriptedDialogs dlg;
    TAskingForm f;
    // Records where it finds itself and then opens a dialog, as a real question on opening would.
    // The dialog must come after the show, when the window can stand behind it.
    f.AfterShow([&] {
        f.steps.push_back(f.inShowEvent ? "inside the show" : f.isVisible() ? "after the show" : "hidden");
        Dialogs().Run(TDialogRequest{.Text = "Изберете обект"});
    });
    EXPECT_TRUE(f.HasStepAfterShow());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.steps.empty()) << "nothing runs before the form is shown";

    dlg.Answer(mrOk, "Изберете обект");
    f.show();
    EXPECT_TRUE(f.steps.empty()) << "show() is over and the step waits for its turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps, (std::vector<QString>{"after the show"}));
    EXPECT_EQ(f.stepsAtShow, (std::vector<size_t>{0}));
    EXPECT_FALSE(f.HasStepAfterShow());
    EXPECT_EQ(dlg.Calls().size(), 1u);

    // shown again: the step went with its run
    f.hide();
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps.size(), 1u);

    // a visible form takes a step queued at once; a later step replaces an earlier one
    f.AfterShow([&] { f.steps.push_back("first"); });
    // Replaces the step set just before, which was queued but had not run. One pass over the
    // events therefore adds "second" and not "first".
    f.AfterShow([&] { f.steps.push_back("second"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps, (std::vector<QString>{"after the show", "second"}));

    // cancelled before its turn: nothing runs
    f.hide();
    f.AfterShow([&] { f.steps.push_back("cancelled"); });
    // An empty function cancels the waiting step, so the show that follows leaves the count at 2.
    f.AfterShow({});
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps.size(), 2u);

    // hidden again before its turn: it waits for the next show
    f.AfterShow([&] { f.steps.push_back("waited"); });
    // The step was queued while the form was visible, but its turn finds the form hidden. It must
    // be kept, not run or dropped, and the next show runs it.
    f.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps.size(), 2u);
    EXPECT_TRUE(f.HasStepAfterShow());
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.steps.back(), "waited");
}

TEST(FormKitOpening, APostedCloseClosesAfterTheEventsBeforeIt)
{
    TScriptedDialogs dlg;
    TKitForm f;
    f.show();
    QCoreApplication::processEvents();
    bool visibleAfterPost = false;
    // The form is visible, so the step is queued at once. It reads the visibility straight after
    // PostClose: a close carried out on the spot would already give false.
    f.AfterShow([&] {
        f.PostClose();
        visibleAfterPost = f.isVisible();
    });
    QCoreApplication::processEvents();
    // A second pass, for a close that is still queued after the step that posted it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(visibleAfterPost) << "the close waits for its turn";
    EXPECT_FALSE(f.isVisible());
}

TEST(FormKitOpening, TheCloseLabelCountsADateBefore1980AsOpen)
{
    // The limit is the start of 01.01.1980. The fraction is the time of day, so 31.12.1979 + 0.99
    // is shortly before midnight and still open, while noon on 03.06.2024 is closed and its time
    // is not shown. An empty date is open as well.
    struct Case { TDateTime date; bool closed; const char* text; };
    const Case cases[] = {
        {TDateTime(), false, "Документът не е приключен"},
        {EncodeDate(1979, 12, 31) + 0.99, false, "Документът не е приключен"},
        {EncodeDate(1980, 1, 1), true, "Приключен на 01.01.1980"},
        {EncodeDate(2024, 6, 3) + 0.5, true, "Приключен на 03.06.2024"},
    };
    QLabel label;
    // One label goes through all the cases, so text, weight and colour have to be set anew on each
    // call: red and plain for open, bold green for closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShowCloseDate(&label, c.date, "Документът не е приключен"), c.closed);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.font().bold(), c.closed);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), c.closed ? QColor(0, 0x80, 0) : QColor(255, 0, 0));
    }
}

TEST_F(FormKitRoad, TheDocumentsCorrespondentsAreWrittenAnewInTheirOrder)
{
    Db().ExecSql("insert into documents (doc_id, doc_idtxt) values (71, 'Д-71')");
    const int a = Scalar("insert into coresp (cor_name) values ('Първи ООД') returning cor_id").toInt();
    const int b = Scalar("insert into coresp (cor_name) values ('Втори ЕООД') returning cor_id").toInt();
    // Reads the names in their stored order, with dc_id deciding between equal orders. coalesce
    // gives an empty string when the document has no links.
    const QString links = QString("select coalesce(string_agg(c.cor_name, ',' order by d.dc_order, d.dc_id), '') "
                                  "from doccor d join coresp c on c.cor_id = d.dc_corid where d.dc_docid = 71");
    // The document starts with the same correspondent twice and no order given. Both links must be
    // gone after the rewrite, not just added to.
    Db().ExecSql(QString("insert into doccor (dc_docid, dc_corid) values (71, %1), (71, %1)").arg(a));
    // The list order becomes the stored order, so b comes before a although a was created first.
    // The 0 adds no name to the result.
    EXPECT_TRUE(form->Save([&] { form->RewriteDocCorsOf(71, {b, 0, a}); }));
    EXPECT_EQ(Scalar(links), "Втори ЕООД,Първи ООД");

    // a road that fails keeps the links it found
    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при запис :\rотказ");
    // The empty list removes the links and the throw comes after that, so the two names read below
    // can only have come back through the rollback.
    EXPECT_FALSE(form->Save([&] {
        form->RewriteDocCorsOf(71, {});
        throw EValidationError("отказ");
    }));
    EXPECT_EQ(Scalar(links), "Втори ЕООД,Първи ООД");

    EXPECT_TRUE(form->Save([&] { form->RewriteDocCorsOf(71, {}); }));
    EXPECT_EQ(Scalar(links), "");
}

TEST(FormKitKeys, EveryButtonOfAShownFormHasAnAcceleratorOfItsOwn)
{
    TKitForm f;
    // The first two captions begin with the same letters and the third names its own with "&", so
    // the accelerators cannot simply be first letters. The check box is included because it shares
    // the same set.
    auto* save = new QPushButton("Запис", &f);
    auto* search = new QPushButton("Запиши и затвори", &f);
    auto* third = new QPushButton("&Затвори", &f);   // its own letter is taken already
    auto* check = new QCheckBox("Завършен", &f);
    f.layout()->addWidget(save);
    f.layout()->addWidget(search);
    f.layout()->addWidget(third);
    f.layout()->addWidget(check);
    f.show();
    QCoreApplication::processEvents();
    QSet<QChar> letters;
    // Every button must have a letter, and the marker must not change the caption the user reads.
    // Letters are gathered in a set, so a size of 4 means that no two buttons share one.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(save), static_cast<QAbstractButton*>(search),
                               static_cast<QAbstractButton*>(third), static_cast<QAbstractButton*>(check)}) {
        const QChar c = AcceleratorOf(b->text());
        EXPECT_FALSE(c.isNull()) << b->text().toStdString();
        EXPECT_TRUE(PlainCaption(b->text()) == PlainCaption(b->text().remove('&')));
        letters.insert(c);
    }
    EXPECT_EQ(letters.size(), 4);
    EXPECT_EQ(third->text(), "&Затвори");   // a caption that names its letter keeps it
    EXPECT_EQ(PlainCaption(save->text()), "Запис");
    // Enter on a focused button presses it.
    int pressed = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++pressed; });
    f.activateWindow();
    save->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivered directly to the button, so the result does not depend on the window system having
    // made the window active.
    QApplication::sendEvent(save, &enter);
    EXPECT_EQ(pressed, 1);
    f.grab().save(tbxtest::ShotPath("formkit_accelerators.png"));
    tbxtest::ExpectLooksRight(&f);
}

// ------------------------------------------------------------------ the save road's held dialogs

namespace {

// Notes whether the test's connection had a transaction open as each dialog came.
class TWatchingDialogs : public TDialogService {
public:
    // Puts itself in place of the current dialog service and remembers that one. It has to be
    // created after TScriptedDialogs and destroyed before it, which the order of the locals in the
    // tests gives; otherwise the wrong service would be put back.
    explicit TWatchingDialogs(TDBBaseMan& db) : db_(db) { previous_ = SetDialogService(this); }
    ~TWatchingDialogs() override { SetDialogService(previous_); }
    // Looks at the transaction before passing the request on. A dialog shown too early is recorded
    // with the prefix "в транзакция: ", so a plain comparison of Seen also fails on bad timing.
    TDialogAnswer Run(const TDialogRequest& r) override
    {
        Seen.push_back((db_.InTransaction() ? QStringLiteral("в транзакция: ") : QString()) + r.Text);
        return previous_->Run(r);
    }
    void Blink(QWidget* c, const QString& t, int colour, int count) override { previous_->Blink(c, t, colour, count); }
    QStringList Seen;

private:
    TDBBaseMan& db_;
    TDialogService* previous_ = nullptr;
};

} // namespace

TEST_F(FormKit, TheRoadShowsWhatItsWorkHadToSayOnceTheTransactionEnded)
{
    TScriptedDialogs dlg;
    TWatchingDialogs watch(Db());
    // committed: the held steps in their order, the rolled-back one skipped
    dlg.Answer(mrOk, "първо").Answer(mrOk, "след записа");
    // Three messages are held while the work runs. The commit shows the unconditional one and the
    // Committed one in the order they were given and skips the RolledBack one. The plain texts in
    // Seen show that the transaction had ended by then.
    EXPECT_TRUE(SaveInOneTransaction(Db(), "Грешка при запис :\r", [&] {
        Insert(1, "ред");
        AfterSave([] { ShowMessage("първо"); });
        AfterSave([] { ShowMessage("след записа"); }, TAfterSave::Committed);
        AfterSave([] { ShowMessage("само при отказ"); }, TAfterSave::RolledBack);
        return true;
    }));
    EXPECT_EQ(watch.Seen, (QStringList{"първо", "след записа"}));
    EXPECT_EQ(Rows(), "1:ред");

    // a failure: its message first, in the road's words before the server's,
    // then what was held for a rollback
    watch.Seen.clear();
    dlg.Answer(mrOk, "Грешка при запис :\rсървърът отказа").Answer(mrOk, "само при отказ");
    // The opposite case: the Committed step is skipped and the RolledBack one shown, after the
    // failure's own message. Row 2 is undone and row 1 from the first save stays.
    EXPECT_FALSE(SaveInOneTransaction(Db(), "Грешка при запис :\r", [&] {
        Insert(2, "ред");
        AfterSave([] { ShowMessage("след записа"); }, TAfterSave::Committed);
        AfterSave([] { ShowMessage("само при отказ"); }, TAfterSave::RolledBack);
        throw EDatabaseError("сървърът отказа");
        // Not reached, but it gives the lambda its bool result. Without it the lambda would return
        // void and not fit the work the road expects.
        return true;
    }));
    EXPECT_EQ(watch.Seen, (QStringList{"Грешка при запис :\rсървърът отказа", "само при отказ"}));
    EXPECT_EQ(Rows(), "1:ред");
    // outside a road a step runs at once
    dlg.Answer(mrOk, "веднага");
    AfterSave([] { ShowMessage("веднага"); });
    // Every scripted answer has been used, so the last message did run at once.
    EXPECT_EQ(dlg.Pending(), 0);
}

TEST_F(FormKit, ARoadInsideAnotherEndsItWithOneMessageInItsOwnWords)
{
    TScriptedDialogs dlg;
    TWatchingDialogs watch(Db());
    bool after = false;
    dlg.Answer(mrOk, "Грешка при редактиране :редът е заключен");
    EXPECT_FALSE(SaveInOneTransaction(Db(), "грешка при редакция\r", [&] {
        Insert(1, "външен");
        // The result is not looked at, and need not be: when the inner road fails inside another
        // one, control does not come back here. So after stays false, and the outer prefix is not
        // added to the message.
        SaveInOneTransaction(Db(), "Грешка при редактиране :", [&] {
            Insert(2, "вътрешен");
            throw EDatabaseError("редът е заключен");
            return true;
        });
        after = true;
        return true;
    }));
    EXPECT_FALSE(after) << "the outer road ends with the inner failure";
    EXPECT_EQ(watch.Seen, QStringList{"Грешка при редактиране :редът е заключен"}) << "one message, never a second one";
    EXPECT_EQ(Rows(), "");

    // an inner road that gives up ends the outer one silently
    EXPECT_FALSE(SaveInOneTransaction(Db(), "грешка\r", [&] {
        Insert(3, "външен");
        // Returning false gives up without a message. The outer work ends here too, although it
        // would have returned true, and row 3 is rolled back.
        SaveInOneTransaction(Db(), "грешка\r", [] { return false; });
        return true;
    }));
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(watch.Seen.size(), 1);

    // a road that joined a caller's own transaction waits for its end
    watch.Seen.clear();
    dlg.Answer(mrOk, "Грешка :\rне");
    {
        TTransactionGuard caller(Db());
        // The surrounding transaction is a plain guard and not a road, so the failure comes back
        // as false and the code after it runs. The message is held until the guard's scope ends,
        // because a dialog here would keep the transaction open while the user reads.
        EXPECT_FALSE(SaveInOneTransaction(Db(), "Грешка :\r", [] {
            throw EValidationError("не");
            return true;
        }));
        EXPECT_TRUE(watch.Seen.isEmpty()) << "nothing shown while the caller's transaction is open";
    }
    EXPECT_EQ(watch.Seen, QStringList{"Грешка :\rне"});
}

// A failure worded by its step keeps the step's words.
TEST_F(FormKit, EachStepKeepsItsOwnWords)
{
    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при запис на ред :\rредът е заключен");
    EXPECT_FALSE(SaveInOneTransaction(Db(), "Грешка при запис на документ :\r", [&] {
        WordFailure("Грешка при запис на документ :\r", [&] { Insert(1, "документ"); });
        // The step's prefix replaces the road's and is not put after it: the expected text holds
        // only the wording for the row. The first step succeeded, so its words do not appear, but
        // its row is rolled back as well.
        WordFailure("Грешка при запис на ред :\r", [] { throw EDatabaseError("редът е заключен"); });
        return true;
    }));
    EXPECT_EQ(dlg.Last().MsgType, mtError);
    EXPECT_EQ(Rows(), "");
}
