/*
 * Lays out the shell's main window, shows the registry of documents and opens everything else from
 * it: plug forms, stored documents, the search and the cash desk. A plug is acquired by
 * registration name, prepared, and only then shown. A form's plug goes back to the host when the
 * event filter sees the form hide, while a document's plug is handed to its own window. Handlers
 * run through Guarded, so the methods simply throw on failure. CloseAll ends all open windows,
 * from both the close event and the destructor.
 */
#include "host/app/MainWindow.h"

#include "host/app/CashDeskWindow.h"
#include "host/app/DocumentWindow.h"
#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/app/HostSearch.h"
#include "host/app/HostTable.h"
#include "host/app/SearchWindow.h"
#include "host/app/TakeKindsEditor.h"
#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/DocForm.h"
#include "host/plugrt/PlugBase.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tbxhost {

// The database manager is dereferenced here, so hqe must already have one. Widgets are built
// before the first load because RefreshRegistry reads the kind filter and fills the table. That
// load is guarded: a failing query leaves a window with an empty registry instead of ending the
// construction.
THostMainWindow::THostMainWindow(tbx::tHQExpBase& hqe, THostPlugins& plugins, QWidget* parent)
    : QMainWindow(parent), hqe_(hqe), db_(*hqe.GetDBManager()), plugins_(plugins)
{
    // The shell's windows walk their fields in the order they show them, as
    // every form does.
    tbx::InstallKeyboardRules();
    buildUi();
    Guarded(QStringLiteral("Грешка при зареждане на документите"), [this] { RefreshRegistry(); });
}

// Closing must happen in this body, while the eventFilter override is still in force: it is what
// releases the plugs of the forms closed here. After closeEvent the lists of forms and documents
// are already empty.
THostMainWindow::~THostMainWindow()
{
    CloseAll();
}

// Fills the lists, the register menu and the filter from plugins_.Kinds() once, so the kinds have
// to be read before this window is made.
void THostMainWindow::buildUi()
{
    setObjectName(QStringLiteral("HostMainWindow"));
    QString userName;
    // A failed lookup leaves the name empty and the window is still built.
    Guarded(QString(), [&] {
        auto ds = db_.GetDS(QString(), QStringLiteral("select res_txt from resolutors_nom where res_id = %1")
                                           .arg(hqe_.GetUserId()));
        userName = ds->Fields(0).AsString();
    });
    setWindowTitle(QStringLiteral("Тобрикс Офис – ") + userName);
    resize(1200, 720);

    auto* mDoc = menuBar()->addMenu(QStringLiteral("&Документи"));
    auto* aNew = mDoc->addAction(QStringLiteral("Нов документ"));
    auto* aOpen = mDoc->addAction(QStringLiteral("Отвори документа"));
    auto* aSearch = mDoc->addAction(QStringLiteral("Търсене на документи…"));
    mDoc->addSeparator();
    auto* aExit = mDoc->addAction(QStringLiteral("Изход"));
    auto* mReg = menuBar()->addMenu(QStringLiteral("&Регистри"));
    auto* mCash = menuBar()->addMenu(QStringLiteral("&Каса"));
    auto* aCashDesk = mCash->addAction(QStringLiteral("Каса…"));
    mCash->addSeparator();
    aTakeKinds = mCash->addAction(QStringLiteral("Видове вземания…"));
    aTakesConnected = mCash->addAction(QStringLiteral("Връзка на документите с вземанията и касата"));
    aTakesConnected->setCheckable(true);
    Guarded(QString(), [this] { aTakesConnected->setChecked(tbx::TCashDesk::ProductsConnected(db_)); });
    // User class 1 is the administrator; others see both entries greyed. SetTakesConnected tests
    // the class again for itself.
    const bool admin = hqe_.GetUserClass() == 1;
    aTakeKinds->setEnabled(admin);
    aTakesConnected->setEnabled(admin);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    auto* grpKinds = new QGroupBox(QStringLiteral("Видове документи"), left);
    auto* kl = new QVBoxLayout(grpKinds);
    lstKinds = new QListWidget(grpKinds);
    lstKinds->setObjectName(QStringLiteral("lstKinds"));
    for (const auto& k : plugins_.Kinds()) {
        if (k.IsRegister) continue;
        auto* item = new QListWidgetItem(k.Caption, lstKinds);
        // The registration name travels with the item, since Acquire needs it; the caption is only
        // for display.
        item->setData(Qt::UserRole, k.RegName);
    }
    if (lstKinds->count() > 0) lstKinds->setCurrentRow(0);
    kl->addWidget(lstKinds);
    btnNewDoc = new QPushButton(QStringLiteral("Нов документ"), grpKinds);
    btnNewDoc->setObjectName(QStringLiteral("btnNewDoc"));
    kl->addWidget(btnNewDoc);
    ll->addWidget(grpKinds, 3);

    auto* grpRegs = new QGroupBox(QStringLiteral("Регистри"), left);
    auto* rl = new QVBoxLayout(grpRegs);
    lstRegisters = new QListWidget(grpRegs);
    lstRegisters->setObjectName(QStringLiteral("lstRegisters"));
    for (const auto& k : plugins_.Kinds()) {
        if (!k.IsRegister) continue;
        auto* item = new QListWidgetItem(k.Caption, lstRegisters);
        item->setData(Qt::UserRole, k.RegName);
        auto* a = mReg->addAction(k.Caption);
        // The action's handler runs long after this loop, so it captures its own copy of the name.
        const QString name = k.RegName;
        connect(a, &QAction::triggered, this,
                [this, name] { Guarded(QStringLiteral("Грешка при отваряне на регистъра"), [&] { OpenRegister(name); }); });
    }
    if (lstRegisters->count() > 0) lstRegisters->setCurrentRow(0);
    rl->addWidget(lstRegisters);
    btnOpenRegister = new QPushButton(QStringLiteral("Отвори регистъра"), grpRegs);
    btnOpenRegister->setObjectName(QStringLiteral("btnOpenRegister"));
    rl->addWidget(btnOpenRegister);
    ll->addWidget(grpRegs, 2);

    auto* right = new QGroupBox(QStringLiteral("Регистър на документите"), split);
    auto* rr = new QVBoxLayout(right);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Вид:"), right));
    cbKindFilter = new QComboBox(right);
    cbKindFilter->setObjectName(QStringLiteral("cbKindFilter"));
    // Data 0 becomes PlugId 0 in the criteria, which does not narrow.
    cbKindFilter->addItem(QStringLiteral("Всички видове"), 0);
    // Kinds without a plug id are left out: their 0 would mean "all kinds" when chosen.
    for (const auto& k : plugins_.Kinds())
        if (!k.IsRegister && k.PlugId > 0) cbKindFilter->addItem(k.Caption, k.PlugId);
    filter->addWidget(cbKindFilter);
    btnRefresh = new QPushButton(QStringLiteral("Обнови"), right);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    filter->addWidget(btnRefresh);
    filter->addStretch();
    btnOpenDoc = new QPushButton(QStringLiteral("Отвори документа"), right);
    btnOpenDoc->setObjectName(QStringLiteral("btnOpenDoc"));
    filter->addWidget(btnOpenDoc);
    btnSearch = new QPushButton(QStringLiteral("Търсене…"), right);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    filter->addWidget(btnSearch);
    btnCashDesk = new QPushButton(QStringLiteral("Каса…"), right);
    btnCashDesk->setObjectName(QStringLiteral("btnCashDesk"));
    filter->addWidget(btnCashDesk);
    rr->addLayout(filter);
    grdDocuments = NewHostTable(right, QStringLiteral("grdDocuments"));
    rr->addWidget(grdDocuments);
    lblCount = new QLabel(right);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    rr->addWidget(lblCount);
    split->addWidget(left);
    split->addWidget(right);
    // Extra width goes to the registry on the right when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({300, 900});
    setCentralWidget(split);
    statusBar()->showMessage(QStringLiteral("Потребител: ") + userName);

    // One handler serves the button, the menu entry and the list, so all three behave alike. With
    // no current item it does nothing.
    auto newDoc = [this] {
        Guarded(QStringLiteral("Грешка при създаване на документ"), [this] {
            if (auto* item = lstKinds->currentItem()) NewDocument(item->data(Qt::UserRole).toString());
        });
    };
    auto openReg = [this] {
        Guarded(QStringLiteral("Грешка при отваряне на регистъра"), [this] {
            if (auto* item = lstRegisters->currentItem()) OpenRegister(item->data(Qt::UserRole).toString());
        });
    };
    auto openDoc = [this] { Guarded(QStringLiteral("Грешка при отваряне на документа"), [this] { openSelectedDocument(); }); };
    auto search = [this] { Guarded(QStringLiteral("Грешка при отваряне на търсенето"), [this] { OpenSearch(); }); };
    auto refresh = [this] { Guarded(QStringLiteral("Грешка при зареждане на документите"), [this] { RefreshRegistry(); }); };
    connect(btnNewDoc, &QPushButton::clicked, this, newDoc);
    connect(aNew, &QAction::triggered, this, newDoc);
    // Enter on an item, or a double click, as the item view raises it.
    connect(lstKinds, &QListWidget::itemActivated, this, newDoc);
    connect(btnOpenRegister, &QPushButton::clicked, this, openReg);
    connect(lstRegisters, &QListWidget::itemActivated, this, openReg);
    connect(btnOpenDoc, &QPushButton::clicked, this, openDoc);
    connect(aOpen, &QAction::triggered, this, openDoc);
    connect(grdDocuments, &QTableWidget::activated, this, openDoc);
    connect(btnSearch, &QPushButton::clicked, this, search);
    connect(aSearch, &QAction::triggered, this, search);
    connect(btnRefresh, &QPushButton::clicked, this, refresh);
    auto cashDesk = [this] { Guarded(QStringLiteral("Грешка при отваряне на касата"), [this] { OpenCashDesk(); }); };
    connect(btnCashDesk, &QPushButton::clicked, this, cashDesk);
    connect(aCashDesk, &QAction::triggered, this, cashDesk);
    connect(aTakeKinds, &QAction::triggered, this,
            [this] { Guarded(QStringLiteral("Грешка при редакция на видовете вземания"), [this] { EditTakeKinds(); }); });
    // QAction raises triggered for the user's click but not for setChecked, so the slot can move
    // the tick without calling itself again.
    connect(aTakesConnected, &QAction::triggered, this, [this](bool on) {
        Guarded(QStringLiteral("Грешка при запис на настройка"), [this, on] { SetTakesConnected(on); });
    });
    // QComboBox raises activated only for a choice by the user, so filling the list above causes
    // no query.
    connect(cbKindFilter, &QComboBox::activated, this, refresh);
    connect(aExit, &QAction::triggered, this, &QWidget::close);
    // A document stored in any form shows in the registry at once.
    connect(&tbx::DocStoredNotifier(), &tbx::TDocStoredNotifier::DocumentStored, this, refresh);
    tbx::ApplyKeyConventions(this);
}

// Runs the document search with no plugs, so the kind is the only condition, no extra columns
// appear, and at most the newest 2000 rows are listed. The search-hit table is emptied by this as
// well.
void THostMainWindow::RefreshRegistry()
{
    THostCriteria c;
    c.PlugId = cbKindFilter->currentData().toInt();
    TSearchResult r = RunDocumentSearch(db_, {}, c);
    FillHostTable(grdDocuments, *r.Rows, r.Captions);
    lblCount->setText(r.CountText(QStringLiteral("Документи")));
}

void FitToScreen(QWidget* window)
{
    // A plug's form comes with the size its author chose; on a small screen
    // (a 1366x768 laptop) it must still show its buttons, so it never opens
    // larger than the screen's free area less room for the window frame.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    // With 1366x768 free the room is 1350x720, so a 1400x700 form becomes 1350x700. A form smaller
    // than its minimum hint grows to the hint, which is itself cut to the room so that it cannot
    // push the window off the screen.
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room));
    if (fitted != window->size())
        window->resize(fitted);
}

// Expects a plug that is acquired and prepared, and takes over the duty to release it: at once
// when there is no form, otherwise when the form hides.
void THostMainWindow::showPlugForm(tbx::tPlugBase* plug)
{
    QWidget* form = plug->InputForm;
    if (!form) {
        plugins_.Release(plug);
        throw tbx::EProgramError(QStringLiteral("Плъгинът не предлага форма"));
    }
    // Entry and filter are set before the form is shown, so even an early hide finds its plug.
    // Showing the same form again is harmless: the entry is overwritten, and Qt keeps a filter
    // object installed once.
    shownForms_[form] = plug;
    form->installEventFilter(this);
    FitToScreen(form);
    form->show();
    form->raise();
    form->activateWindow();
}

void THostMainWindow::NewDocument(const QString& regName)
{
    tbx::tPlugBase* plug = plugins_.Acquire(regName);
    if (!plug) return;   // the plug-in said why, or refused silently
    plug->SetFormBeforeShow(0, 0);
    showPlugForm(plug);
}

QWidget* THostMainWindow::OpenRegister(const QString& regName)
{
    tbx::tPlugBase* plug = plugins_.Acquire(regName);
    if (!plug) return nullptr;
    // Preparation comes before showing, so the form appears with its content already set.
    plug->SetFormBeforeShow(0, 0);
    showPlugForm(plug);
    return plug->InputForm;
}

// Gives null when no loaded plug handles the kind or Acquire yields none; raises when the plug
// fails to prepare the document or has no sheet. Until the window is made, each failing step after
// Acquire releases the plug itself.
TDocumentWindow* THostMainWindow::OpenDocument(int docId, int plugId)
{
    const TPlugKind* kind = plugins_.FindKindByPlugId(plugId);
    if (!kind) {
        tbx::MessageDlg(QStringLiteral("Няма зареден плъгин за документи от този вид (%1).").arg(plugId),
                        tbx::mtWarning, tbx::mbOK, 0);
        return nullptr;
    }
    tbx::tPlugBase* plug = plugins_.Acquire(kind->RegName);
    if (!plug) return nullptr;
    try {
        plug->SetDTSBeforeShow(docId, 0);
    } catch (...) {
        // Without this the plug would stay marked as busy; the exception then goes on to the
        // caller's guard.
        plugins_.Release(plug);
        throw;
    }
    if (!plug->DisplayTS) {
        plugins_.Release(plug);
        throw tbx::EProgramError(QStringLiteral("Плъгинът не предлага лист за показване на документ"));
    }
    QString number, date, about;
    // Guarded apart from the rest because these values only feed the title and header. If the
    // query fails or finds no row, the texts stay empty and the document still opens.
    Guarded(QString(), [&] {
        auto ds = db_.GetDS(QString(), QStringLiteral("select doc_idtxt, doc_dtzav, doc_about from documents where doc_id = %1").arg(docId));
        if (ds->IsEmpty()) return;
        number = ds->Fields(0).AsString();
        if (!ds->Fields(1).IsNull()) date = tbx::FormatDateTime(QStringLiteral("dd.mm.yyyy"), ds->Fields(1).AsDateTime());
        about = ds->Fields(2).AsString();
    });
    // Date and subject are added only when present: "Писмо № 15" alone, or "Писмо № 15 – Наем"
    // when there is a subject but no date.
    QString header = kind->Caption + QStringLiteral(" № ") + number;
    if (!date.isEmpty()) header += QStringLiteral(" от ") + date;
    if (!about.isEmpty()) header += QStringLiteral(" – ") + about;
    // From here the window holds the plug and returns it through its GiveBack, so this class must
    // not release it too.
    auto* w = new TDocumentWindow(plugins_, hqe_, plug, docId, kind->Caption + QStringLiteral(" № ") + number, header, this);
    docWindows_.emplace_back(w);
    w->show();
    return w;
}

// Keeps a single search window: while one exists it is brought to the front with its criteria and
// hits untouched.
TSearchWindow* THostMainWindow::OpenSearch()
{
    if (search_) {
        search_->raise();
        search_->activateWindow();
        return search_;
    }
    search_ = new TSearchWindow(db_, plugins_, this);
    // The search window opens documents through this callback, so they are tracked in docWindows_
    // and closed by CloseAll like those opened from the registry.
    search_->OnOpenDocument = [this](int docId, int plugId) { OpenDocument(docId, plugId); };
    search_->show();
    return search_;
}

TCashDeskWindow* THostMainWindow::OpenCashDesk()
{
    if (cashDesk_) {
        cashDesk_->raise();
        cashDesk_->activateWindow();
        return cashDesk_;
    }
    cashDesk_ = new TCashDeskWindow(hqe_, this);
    // Fitted before it is shown, so it does not appear oversized and then jump.
    FitToScreen(cashDesk_);
    cashDesk_->show();
    return cashDesk_;
}

void THostMainWindow::EditTakeKinds()
{
    // The qualifier is needed: inside the class the plain name means this method, which hides the
    // free function. An open cash desk is reloaded only when the editor returns true.
    if (tbxhost::EditTakeKinds(hqe_, this) && cashDesk_) cashDesk_->Refresh();
}

// Qt has already flipped the tick when this runs, so on is the wanted state and !on the stored
// one. If storing throws, the last line is never reached and the tick keeps showing the old
// setting.
void THostMainWindow::SetTakesConnected(bool on)
{
    // The tick shows the stored setting until the new one is stored.
    aTakesConnected->setChecked(!on);
    if (hqe_.GetUserClass() != 1) {
        tbx::MessageDlg(QStringLiteral("Настройката се променя само от администратор."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    tbx::TCashDesk::SetProductsConnected(db_, on);
    aTakesConnected->setChecked(on);
}

// The ids are read back from the table's hidden columns, 0 for the document and 6 for its plug id,
// so the order of the fixed columns in the search's select list must not change. A row of -1 means
// nothing is chosen.
void THostMainWindow::openSelectedDocument()
{
    const int row = grdDocuments->currentRow();
    if (row < 0) return;
    OpenDocument(grdDocuments->item(row, 0)->text().toInt(), grdDocuments->item(row, 6)->text().toInt());
}

// Watches the shown plug forms and releases a plug once its form is hidden. The event is passed on
// in every case, so the form handles its own hiding as usual.
bool THostMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A spontaneous hide comes from the window system, for example on minimising; the user is
    // still working with the form then, and its plug must stay taken.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        auto it = shownForms_.find(static_cast<QWidget*>(watched));
        // The watched object is used as a widget only after it was found in the map. A form docked
        // inside another widget is no window, and its hiding releases nothing.
        if (it != shownForms_.end() && static_cast<QWidget*>(watched)->isWindow()) {
            // The filter goes first, so later hides of this form are not seen until showPlugForm
            // installs it again. The plug is read from the entry before the entry is erased.
            watched->removeEventFilter(this);
            plugins_.Release(it->second);
            shownForms_.erase(it);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closes documents, search, cash desk and forms without asking. May be called again: the lists are
// empty after the first run.
void THostMainWindow::CloseAll()
{
    for (auto& w : docWindows_)
        if (w) w->close();
    docWindows_.clear();
    if (search_) search_->close();
    if (cashDesk_) cashDesk_->close();
    // Works on a copy because closing a form makes eventFilter erase its entry from shownForms_,
    // which would break a loop over the map itself.
    auto forms = shownForms_;
    // Whoever closes them all has asked already, or cannot be refused.
    for (auto& [form, plug] : forms) {
        // Forms that are no TDocForm give null here and are simply closed.
        if (auto* doc = qobject_cast<tbx::TDocForm*>(form)) doc->DiscardInput();
        form->close();
    }
    // Removes entries that are left when a form raised no Hide event on closing, such as one
    // already hidden.
    shownForms_.clear();
}

// Asks first and closes afterwards: one refusal ignores the event while all windows are still
// open, so the user returns to an unchanged shell.
void THostMainWindow::closeEvent(QCloseEvent* e)
{
    // The user leaving the shell is asked, form by form, before typed input is lost.
    for (auto& [form, plug] : shownForms_)
        if (auto* doc = qobject_cast<tbx::TDocForm*>(form); doc && doc->isVisible() && !doc->ConfirmClose()) {
            e->ignore();
            return;
        }
    // Reached only when no visible form refused, so discarding the input is now allowed.
    CloseAll();
    e->accept();
}

} // namespace tbxhost
