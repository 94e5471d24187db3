// The shell over the real ZEDA library: kinds listed, a new document shown as
// the plug's form, a stored document docked and given back, the search window
// with each plug's box on its own page, the registers, StopDLL at the end.
#include "host/app/DocumentWindow.h"
#include "host/app/HostApp.h"
#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "host/app/SearchWindow.h"

#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/DocForm.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMultiMap>
#include <QAbstractButton>
#include <QMouseEvent>

using namespace tbxhost;

namespace {

// Layout and pending events are settled before the picture is taken, otherwise it could show the
// widget half arranged. The picture is saved ahead of the look check, so it exists for inspection
// when that check fails.
void Shot(QWidget* w, const QString& name)
{
    w->show();
    if (w->layout()) w->layout()->activate();
    QCoreApplication::processEvents();
    w->grab().save(tbxtest::ShotPath(name + ".png"));
    tbxtest::ExpectLooksRight(w);
}

// Runs the shell on a test database with one employee and the real plug-in libraries. The
// libraries are initialised with hqe, so it exists before them and is released after them.
class HostShell : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The decree form warns when no state algorithm is defined.
        Db().ExecSql("insert into fclfvalues (fcval_cid, fcval_key, fcval_text) values (3000002, 1, 'Основен ред')");
        // A dialog that no test has scripted fails the running test with its text.
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        Db().ExecSql("insert into destination_nom (dest_txt) values ('Контрол')");
        // a state algorithm of decrees, without which the decree form warns at its init
        Db().ExecSql("insert into fclfvalues(fcval_cid, fcval_key, fcval_uid, fcval_text) values (3000002, 1, 0, 'Стандартен ред')");
        // The login is the role of the test connection, which lets FindWorkingUser match this
        // employee. The id is needed for hqe and for the comparison in the first test.
        userId = Scalar("insert into resolutors_nom (res_txt, res_login, res_class) values ('Мария Иванова', current_user, 1) "
                        "returning res_id")
                     .toInt();
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), userId);
        // The register plug-ins name a missing register program when their
        // forms are made; one stands here.
        Db().ExecSql("insert into hsettings (hsid, hs_num, hs_text) values (17000000, 1, '/bin/true')");
        plugins = std::make_unique<THostPlugins>();
        // The order matters: the libraries are loaded, load errors stop the test, then the
        // libraries receive hqe, and the kinds are read last. Windows made earlier would have no
        // kinds to list.
        plugins->LoadFolder(PluginFolder());
        ASSERT_TRUE(plugins->LoadErrors().isEmpty()) << plugins->LoadErrors().join("\n").toStdString();
        plugins->InitAll(hqe.get());
        plugins->ReadKinds(Db());
    }
    void TearDown() override
    {
        plugins.reset();   // StopDLL
        hqe.reset();
        DbTest::TearDown();
    }
    int userId = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe;
    std::unique_ptr<THostPlugins> plugins;
};

} // namespace

TEST_F(HostShell, WorkingUserIsTheEmployeeOfTheConnectedRole)
{
    EXPECT_EQ(FindWorkingUser(Db()), userId);
    // The update has no condition and so reaches every employee. The next one sets the state back
    // to 'T' before changing the login, so that the second 0 is due to the login alone.
    Db().ExecSql("update resolutors_nom set res_state = 'F'");
    EXPECT_EQ(FindWorkingUser(Db()), 0);   // an employee who left may not work
    Db().ExecSql("update resolutors_nom set res_state = 'T', res_login = 'someone_else'");
    EXPECT_EQ(FindWorkingUser(Db()), 0);
    const QString msg = NoEmployeeMessage(Db().CurrentRole());
    EXPECT_TRUE(msg.contains(Db().CurrentRole()));
    EXPECT_TRUE(msg.contains("не е вход на служител"));
}

TEST_F(HostShell, MainWindowListsKindsAndRegistersOfTheLoadedLibraries)
{
    QStringList libraries;
    for (const auto& lib : plugins->Libraries())
        libraries << lib->FileName();
    // The comparison covers the order as well as the names, so a library that is added, removed or
    // reported in another order fails here.
    EXPECT_EQ(libraries, QStringList({"libombrels.so", "libpelvane.so", "libtessaro.so", "libvnobjects.so", "libzeda.so"}));
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) values "
                 "('21-5', 21, 'Нарушение на тротоар', '2026-04-02 10:00'), ('20-7', 20, 'Проверка на обект', '2026-04-03 11:00')");
    THostMainWindow w(*hqe, *plugins);
    w.show();
    // Nine kinds of documents stand in this list, and the three registers have a list of their
    // own. The items checked by index also pin down the order of the kinds.
    ASSERT_EQ(w.lstKinds->count(), 9);
    EXPECT_EQ(w.lstKinds->item(0)->text(), "АУАН");
    EXPECT_EQ(w.lstKinds->item(5)->text(), "Документи на туристически обекти");
    EXPECT_EQ(w.lstKinds->item(8)->text(), "Проекти");
    EXPECT_EQ(w.lstRegisters->count(), 3);
    EXPECT_EQ(w.grdDocuments->rowCount(), 2);
    // The newest document comes first: 20-7 of 3 April stands above 21-5 of 2 April, although it
    // was inserted second.
    EXPECT_EQ(w.grdDocuments->item(0, 1)->text(), "20-7");
    EXPECT_EQ(w.grdDocuments->item(0, 3)->text(), "Констативни протоколи");
    // The item is found by the plug id stored as its data, not by its caption. The list is read
    // again on the refresh click.
    w.cbKindFilter->setCurrentIndex(w.cbKindFilter->findData(21));
    w.btnRefresh->click();
    ASSERT_EQ(w.grdDocuments->rowCount(), 1);
    EXPECT_EQ(w.grdDocuments->item(0, 1)->text(), "21-5");
    EXPECT_TRUE(w.windowTitle().contains("Мария Иванова"));
    Shot(&w, "main-window");
}

TEST_F(HostShell, NewDocumentShowsThePlugFormAndItsPlugIsReused)
{
    THostMainWindow w(*hqe, *plugins);
    w.show();
    w.lstKinds->setCurrentRow(0);
    w.btnNewDoc->click();
    QWidget* form = nullptr;
    // The plug's form is a top-level window and not a child of the shell, so it is looked for
    // among the application's widgets. Visibility matters because a form may exist without being
    // shown.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmAct" && t->isVisible()) form = t;
    ASSERT_NE(form, nullptr);
    auto* pgc = form->findChild<QTabWidget*>("pgc");
    EXPECT_EQ(pgc->tabText(pgc->indexOf(form->findChild<QWidget*>("tsNewAct"))), "Въвеждане на нов АУАН");
    Shot(form, "new-act");
    EXPECT_EQ(plugins->PlugsMade(), 1);
    // Closing the form makes its plug idle. The count therefore stays at 1 for the next new
    // document and rises to 2 when that one is still open.
    form->close();
    w.NewDocument("ZEDAActDoc");   // the idle plug serves again
    EXPECT_EQ(plugins->PlugsMade(), 1);
    w.NewDocument("ZEDAActDoc");   // the first one is in use: a second plug
    EXPECT_EQ(plugins->PlugsMade(), 2);
    w.CloseAll();
}

TEST_F(HostShell, StoredDocumentIsDockedAndGivenBackBeforeTheWindowGoes)
{
    const int docId = Scalar("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('3-1', 3, localtimestamp) returning doc_id").toInt();
    THostMainWindow w(*hqe, *plugins);
    TDocumentWindow* dw = w.OpenDocument(docId, 3);
    ASSERT_NE(dw, nullptr);
    // A QPointer turns null when its widget is deleted, so it can show later whether the sheet was
    // destroyed together with the window.
    QPointer<QWidget> sheet = dw->Sheet();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->objectName(), "tsPunDecree");
    EXPECT_TRUE(dw->isAncestorOf(sheet));
    EXPECT_EQ(dw->windowTitle(), "Наказателни постановления № 3-1");
    EXPECT_TRUE(dw->lblHeader->text().startsWith("Наказателни постановления № 3-1 от "));
    {
        // The handler runs inside the click on btnCard, while the card is open. Pending() being 0
        // afterwards proves that the card did open and that its title was checked.
        tbx::TScriptedDialogs card;
        card.Modal([](QWidget& form) {
            EXPECT_EQ(form.windowTitle(), "Документ № 3-1");
            return tbx::mrOk;
        }, "HostDocumentCard");
        dw->btnCard->click();
        EXPECT_EQ(card.Pending(), 0);
    }
    Shot(dw, "document-window");
    // While docked, the sheet is taken out of the page control of the plug's own form, so indexOf
    // gives -1. After the close it must be a page there again.
    QWidget* form = dw->Plug()->InputForm;
    auto* pc = form->findChild<QTabWidget*>("pcHolder");
    EXPECT_EQ(pc->indexOf(sheet), -1);
    dw->close();
    // Deletions requested with deleteLater are carried out here, because the test has no event
    // loop running that would do it. Without this the check below could pass merely because the
    // window was not yet gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(sheet.isNull());   // the window went, the sheet lives on in its form
    EXPECT_GE(pc->indexOf(sheet), 0);

    // A kind no library serves gets a clear message and no window.
    tbx::TScriptedDialogs dlg;
    dlg.Answer(tbx::mrOk, "Няма зареден плъгин");
    EXPECT_EQ(w.OpenDocument(docId, 999), nullptr);
}

TEST_F(HostShell, SearchWindowDocksEachSearchBoxOnItsPageAndGivesThemBack)
{
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) values ('21-9', 21, 'а', localtimestamp)");
    THostMainWindow w(*hqe, *plugins);
    TSearchWindow* s = w.OpenSearch();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->pcPlugs->count(), 9);
    EXPECT_EQ(s->pcPlugs->tabText(0), "АУАН");
    // Each page wraps the box in a scroll area, so the box is searched for in the area's inner
    // widget. The QPointer shows later whether it survived the window.
    auto* area = qobject_cast<QScrollArea*>(s->pcPlugs->widget(0));
    ASSERT_NE(area, nullptr);
    QPointer<QWidget> box = area->widget()->findChild<QWidget*>("bgbActSearch");
    ASSERT_FALSE(box.isNull());
    s->show();
    s->btnSearch->click();
    EXPECT_EQ(s->grdHits->rowCount(), 1);
    EXPECT_TRUE(s->lblTitle->text().contains("Намерени документи: 1"));
    Shot(s, "search-window");
    // Opening a hit docks the document's sheet in a window of its own.
    s->grdHits->selectRow(0);
    s->btnOpen->click();
    TDocumentWindow* opened = nullptr;
    // Document windows are children of the shell, so they can be found from it. The visible one is
    // the window just opened for the hit.
    for (auto* dw : w.findChildren<TDocumentWindow*>())
        if (dw->isVisible()) opened = dw;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Sheet()->objectName(), "tsNewAct");
    opened->close();
    // A text and a check box are both set first, so that the clear button has something of each
    // sort to reset.
    s->edNumber->setText("21");
    s->cbDateFrom->setChecked(true);
    s->btnClear->click();
    EXPECT_TRUE(s->edNumber->text().isEmpty());
    EXPECT_FALSE(s->cbDateFrom->isChecked());
    s->close();
    // The window's deferred deletion is carried out before looking at the box, which must by then
    // be back on its own page in the plug's form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box->parentWidget()->objectName(), "tsSearchAct");
    EXPECT_EQ(w.OpenSearch()->pcPlugs->count(), 9);   // the idle plugs serve again
    // The second search window makes no new plugs. Had it done so, the count would be 19 instead
    // of 9 + 1 = 10.
    EXPECT_EQ(plugins->PlugsMade(), 10);               // nine for the search, one for the opened act
    w.CloseAll();
}

TEST_F(HostShell, TheSearchAsksTheBoxOfTheChosenKindOrOfTheOpenPage)
{
    // An empty decree box still keeps decrees only: a search from the act's
    // page must not be narrowed by it, one from the decree's page must.
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) values ('21-9', 21, 'а', localtimestamp)");
    const int decree = Db().GetDS("q", "insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) "
                                       "values ('НП-5', 3, 'б', localtimestamp) returning doc_id")
                           ->Fields(0).AsInteger();
    // The decree's row takes the id of its documents row, so the two records describe one
    // document.
    Db().ExecSql(QString("insert into punitivedecree (pdec_id) values (%1)").arg(decree));
    THostMainWindow w(*hqe, *plugins);
    TSearchWindow* s = w.OpenSearch();
    ASSERT_NE(s, nullptr);
    int decreePage = -1;
    // The page is found by its object name, made of "page_" and the registered name, so the test
    // does not depend on the order of the pages.
    for (int i = 0; i < s->pcPlugs->count(); ++i)
        if (s->pcPlugs->widget(i)->objectName() == "page_PUNITIVEDECREE") decreePage = i;
    ASSERT_GE(decreePage, 0);
    s->show();
    s->pcPlugs->setCurrentIndex(0);
    s->btnSearch->click();
    // From the act's page an empty box does not narrow the result: the act and the decree are both
    // found. From the decree's page one remains.
    EXPECT_EQ(s->grdHits->rowCount(), 2);
    s->pcPlugs->setCurrentIndex(decreePage);
    s->btnSearch->click();
    EXPECT_EQ(s->grdHits->rowCount(), 1);
    // A kind chosen in "Вид" is searched with its own box, whichever page is open.
    s->pcPlugs->setCurrentIndex(0);
    s->cbKind->setCurrentIndex(s->cbKind->findData(3));
    // findData gives -1 for an unknown kind, and the combo box would then have no choice at all.
    // The check keeps the last search from testing something else.
    ASSERT_GE(s->cbKind->currentIndex(), 0);
    s->btnSearch->click();
    EXPECT_EQ(s->grdHits->rowCount(), 1);
    s->close();
    w.CloseAll();
}

TEST_F(HostShell, RegistersOpenAsWindowsOfTheirOwn)
{
    THostMainWindow w(*hqe, *plugins);
    for (const char* name : {"ZEDABlanks", "ZEDAVoucher", "ZEDAControl"}) {
        QWidget* form = w.OpenRegister(name);
        ASSERT_NE(form, nullptr) << name;
        // The register is a window of its own and not a page or child area inside the shell.
        EXPECT_TRUE(form->isWindow());
        EXPECT_TRUE(form->isVisible());
    }
    w.CloseAll();
}

TEST_F(HostShell, StopAllFreesEveryForm)
{
    // Made with new so that it can be deleted in the middle of the test. The plug's form is
    // expected to outlive the shell window and to go when StopAll stops the libraries.
    THostMainWindow* w = new THostMainWindow(*hqe, *plugins);
    w->NewDocument("ZEDAConstDoc");
    QPointer<QWidget> form;
    // Visibility is not asked for here: what matters is that the form object exists, so that the
    // QPointer has something to follow.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmConstationDoc") form = t;
    ASSERT_FALSE(form.isNull());
    w->close();
    delete w;
    plugins->StopAll();
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(plugins->Libraries()[0]->Initialised());
}

TEST_F(HostShell, AnExceptionInAHandlerIsShownAndTheShellGoesOn)
{
    tbx::TScriptedDialogs dlg;
    dlg.Answer(tbx::mrOk, "Грешка при опит :\rнещо се счупи");
    // Guarded returns false when the action threw and true when it ran through. The message shown
    // is the given title, " :", a carriage return and the exception's text, which is the string
    // queued above.
    EXPECT_FALSE(Guarded("Грешка при опит", [] { throw tbx::EDatabaseError("нещо се счупи"); }));
    EXPECT_EQ(dlg.Calls().at(0).MsgType, tbx::mtError);
    EXPECT_TRUE(Guarded("Грешка при опит", [] {}));
}

// A plain TEST, since fitting a window to the screen needs neither the database nor the plug-ins.
TEST(HostShellWindows, APlugFormNeverOpensLargerThanTheScreen)
{
    const QSize avail = QGuiApplication::primaryScreen()->availableGeometry().size();
    QWidget big;
    // Larger than the available area in both directions, so that width and height must both be
    // cut. The small widget below shows that a size which fits is left alone.
    big.resize(avail.width() + 500, avail.height() + 400);
    FitToScreen(&big);
    EXPECT_LE(big.width(), avail.width());
    EXPECT_LE(big.height(), avail.height());
    QWidget small;
    small.resize(300, 200);
    FitToScreen(&small);
    EXPECT_EQ(small.size(), QSize(300, 200));
}

TEST_F(HostShell, AFormThatCannotReachTheDatabaseDoesNotOpen)
{
    THostMainWindow w(*hqe, *plugins);
    w.show();
    w.lstKinds->setCurrentRow(0);
    // The session is gone and the server takes no new one.
    tbx::TDBBaseMan admin(tbxtest::ServerConnInfo());
    // New connections are refused before the session is ended; the other way round the shell could
    // reconnect in between. The second argument of pg_terminate_backend is a timeout in
    // milliseconds, which makes the call wait until the backend has really gone.
    admin.ExecSql(QString("alter database %1 with allow_connections false").arg(database_->Name()));
    admin.ExecSql(QString("select pg_terminate_backend(%1, 10000)").arg(Db().BackendPid()));
    auto openForms = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmAct" && t->isVisible()) ++n;
        return n;
    };
    // The first press finds the session gone, the second cannot make a new one.
    for (const char* said : {"Няма връзка с базата данни. Операцията не е изпълнена", "Няма връзка с базата данни: "}) {
        // The script is made anew for each press, so Pending() and Last() speak of that press
        // alone. The queued text starts with the title of the failed action and goes on with the
        // expected reason.
        tbx::TScriptedDialogs dlg;
        dlg.Answer(tbx::mrOk, QString("Грешка при създаване на документ :\r") + said);
        w.btnNewDoc->click();
        EXPECT_EQ(dlg.Pending(), 0);
        EXPECT_EQ(dlg.Last().MsgType, tbx::mtError);
        EXPECT_EQ(openForms(), 0);
        // A failed attempt must not leave a plug behind, otherwise the successful press at the end
        // would not bring the count to exactly 1.
        EXPECT_EQ(plugins->PlugsMade(), 0);
    }
    // When the server takes sessions again, the same press opens the form.
    admin.ExecSql(QString("alter database %1 with allow_connections true").arg(database_->Name()));
    w.btnNewDoc->click();
    EXPECT_EQ(openForms(), 1);
    EXPECT_EQ(plugins->PlugsMade(), 1);
    w.CloseAll();
}

namespace {
// A form on the kit whose registration inserts one document.
class TOneRowForm : public tbx::TDocForm {
public:
    explicit TOneRowForm(tbx::tHQExpBase* hqe) { InitDocForm(hqe); }
    // RegisterNew gets two steps: the first inserts the row and returns its id, the second runs
    // after it. With fail set the second one throws, so the inserted row has to be rolled back and
    // the result is false.
    bool Register(const QString& number, bool fail = false)
    {
        return RegisterNew(QStringLiteral("Грешка при запис на документ :\r"), [&] {
            return fDBMan->GetDS(QString(), QStringLiteral("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('%1', 21, "
                                                           "localtimestamp) returning doc_id").arg(number))
                ->Fields(0).AsInteger();
        }, [&] {
            if (fail)
                throw tbx::Exception(QStringLiteral("редът не се записа"));
        });
    }
};

// The texts of one column from top to bottom, as shown after sorting. A cell without an item would
// be a null pointer, so the column must be filled in every row.
QStringList column(QTableWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, c)->text();
    return out;
}

// The events are delivered directly and synchronously to the given widget, whichever one has the
// focus. sendEvent does not take ownership, so they can live on the stack.
void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

void clickHeader(QTableWidget* t, int section)
{
    QHeaderView* h = t->horizontalHeader();
    // The middle of the section is used because a press near its edge would start resizing the
    // column instead of sorting. The position is in viewport coordinates, so the events go to the
    // viewport.
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, h->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, h->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &up);
}

// Every button with a caption on the window has an accelerator of its own.
void expectUniqueAccelerators(QWidget* window)
{
    // A multimap, because one letter may rightly occur several times on pages that are not open
    // together. A new button is compared with all earlier holders of its letter.
    QMultiMap<QChar, QAbstractButton*> seen;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Buttons that belong to another window below this one, and those without a caption, are
        // left out.
        if (b->window() != window || !tbx::HasCaption(b))
            continue;
        const QChar c = tbx::AcceleratorOf(b->text());
        EXPECT_FALSE(c.isNull()) << window->objectName().toStdString() << ": " << b->text().toStdString();
        if (c.isNull())
            continue;
        // Buttons reached together (the same page, or outside the pages) never share a letter.
        for (QAbstractButton* other : seen.values(c))
            EXPECT_FALSE(tbx::SharesAcceleratorScope(b, other))
                << window->objectName().toStdString() << ": " << b->text().toStdString() << " and "
                << other->text().toStdString();
        // Inserted after the comparison, so that a button is not compared with itself.
        seen.insert(c, b);
    }
    // A window without captioned buttons would otherwise pass without anything having been
    // checked.
    EXPECT_FALSE(seen.isEmpty());
}
} // namespace

TEST_F(HostShell, TheRegistryShowsADocumentOnceItsSaveCommitted)
{
    THostMainWindow w(*hqe, *plugins);
    w.show();
    EXPECT_EQ(w.grdDocuments->rowCount(), 0);
    TOneRowForm form(hqe.get());
    ASSERT_TRUE(form.Register("21-1"));
    // No refresh is pressed in this test: the registry has to add the row by itself after the
    // save.
    ASSERT_EQ(w.grdDocuments->rowCount(), 1);
    EXPECT_EQ(w.grdDocuments->item(0, 1)->text(), "21-1");
    EXPECT_EQ(w.lblCount->text(), "Документи: 1");
    {
        // Inside a caller's transaction it shows only after the caller's commit.
        tbx::TTransactionGuard outer(Db());
        ASSERT_TRUE(form.Register("21-2"));
        // The form's own save has succeeded, but the outer transaction is still open, so the count
        // stays at 1 until its Commit.
        EXPECT_EQ(w.grdDocuments->rowCount(), 1);
        outer.Commit();
    }
    EXPECT_EQ(w.grdDocuments->rowCount(), 2);
    // A save rolled back shows nothing new.
    tbx::TScriptedDialogs dlg;
    dlg.Answer(tbx::mrOk, "редът не се записа");
    // The row is inserted before the second step throws. The registry must stay at 2 both in this
    // moment and after the error message.
    EXPECT_FALSE(form.Register("21-3", true));
    EXPECT_EQ(w.grdDocuments->rowCount(), 2);
    EXPECT_EQ(dlg.Last().MsgType, tbx::mtError);
}

TEST_F(HostShell, AListCutAtItsLimitSaysHowManyThereAre)
{
    // 2005 documents, one minute apart, are five more than the 2000 rows the list shows.
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) "
                 "select '21-' || g, 21, timestamp '2026-01-01' + g * interval '1 minute' from generate_series(1, 2005) g");
    THostMainWindow w(*hqe, *plugins);
    EXPECT_EQ(w.grdDocuments->rowCount(), 2000);
    EXPECT_EQ(w.lblCount->text(), "Документи: показани са първите 2000 от 2005");
    // This leaves exactly 2000 documents, the border case: the list is full but nothing is cut, so
    // the plain count must be shown.
    Db().ExecSql("delete from documents where doc_id in (select doc_id from documents order by doc_id limit 5)");
    w.btnRefresh->click();
    EXPECT_EQ(w.lblCount->text(), "Документи: 2000");

    // The search has the same limit. The number criterion "21-" matches the 2000 remaining
    // documents, and one more row makes it 2001 and changes the wording.
    TSearchWindow s(Db(), *plugins);
    s.edNumber->setText("21-");
    s.btnSearch->click();
    EXPECT_TRUE(s.lblTitle->text().startsWith("Намерени документи: 2000")) << s.lblTitle->text().toStdString();
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('21-9999', 21, localtimestamp)");
    s.btnSearch->click();
    EXPECT_TRUE(s.lblTitle->text().startsWith("Намерени документи: показани са първите 2000 от 2001"))
        << s.lblTitle->text().toStdString();
}

TEST_F(HostShell, AClickOnAColumnCaptionSortsByIt)
{
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) values "
                 "('21-10', 21, 'Бор', '2026-04-02 10:00'), ('21-9', 21, 'Ана', '2026-04-03 11:00'), "
                 "('21-11', 21, 'Вяра', '2026-03-01 09:00')");
    THostMainWindow w(*hqe, *plugins);
    w.show();
    // Lets the header get its final geometry before clickHeader reads the positions of its
    // sections.
    QCoreApplication::processEvents();
    EXPECT_EQ(column(w.grdDocuments, 1), QStringList({"21-9", "21-10", "21-11"}));   // newest first
    // Column 4 holds the subject. Ascending order happens to equal the newest-first order of these
    // rows, so it is the second click, which reverses them, that proves the sorting.
    clickHeader(w.grdDocuments, 4);
    EXPECT_EQ(column(w.grdDocuments, 4), QStringList({"Ана", "Бор", "Вяра"}));
    clickHeader(w.grdDocuments, 4);
    EXPECT_EQ(column(w.grdDocuments, 4), QStringList({"Вяра", "Бор", "Ана"}));
    clickHeader(w.grdDocuments, 2);   // dates by the day, not by their text
    EXPECT_EQ(column(w.grdDocuments, 1), QStringList({"21-11", "21-10", "21-9"}));
    w.btnRefresh->click();            // the sort stays with new rows
    EXPECT_EQ(column(w.grdDocuments, 1), QStringList({"21-11", "21-10", "21-9"}));
    // The row opened is the row shown.
    w.grdDocuments->selectRow(0);
    EXPECT_EQ(w.grdDocuments->item(w.grdDocuments->currentRow(), 1)->text(), "21-11");
    Shot(&w, "main-window-sorted");
}

TEST_F(HostShell, TheShellIsWorkedWithTheKeyboard)
{
    THostMainWindow w(*hqe, *plugins);
    w.show();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before setFocus; the same is repeated below when the work moves to another window.
    w.activateWindow();
    expectUniqueAccelerators(&w);
    // Enter on the list of kinds opens a new document of the kind.
    w.lstKinds->setFocus();
    w.lstKinds->setCurrentRow(0);
    press(w.lstKinds, Qt::Key_Return);
    QWidget* form = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmAct" && t->isVisible()) form = t;
    ASSERT_NE(form, nullptr);
    // The form is given its pending events first, so the accelerators are checked on the form as
    // it finally stands.
    QCoreApplication::processEvents();
    expectUniqueAccelerators(form);
    Shot(form, "new-act-accelerators");
    form->close();

    // Enter on a focused button presses it.
    Db().ExecSql("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('21-5', 21, localtimestamp)");
    w.activateWindow();
    QCoreApplication::processEvents();
    w.btnRefresh->setFocus();
    press(w.btnRefresh, Qt::Key_Return);
    // The document was inserted by direct SQL, which the shell does not notice, so a count of 1
    // shows that Enter really pressed the refresh button.
    EXPECT_EQ(w.grdDocuments->rowCount(), 1);

    // Enter in a criterion of the search runs it; the window has its accelerators.
    TSearchWindow* s = w.OpenSearch();
    s->activateWindow();
    QCoreApplication::processEvents();
    expectUniqueAccelerators(s);
    s->edNumber->setFocus();
    s->edNumber->setText("21-5");
    press(s->edNumber, Qt::Key_Return);
    // The search button is not clicked here. A result set that exists is therefore the proof that
    // Enter in the field started the search.
    ASSERT_TRUE(s->Result().Rows);
    EXPECT_EQ(s->Result().Rows->RecordCount(), 1);
    Shot(s, "search-window-accelerators");
    w.CloseAll();
}
