/*
 * Borrows the search boxes of the plugs, docks them beside the host's own criteria and lists the
 * documents found. The constructor lays out the controls first and then docks the boxes, so that
 * tab i and plugs_[i] belong together. A search collects the criteria, picks the plugs to ask,
 * passes both to RunDocumentSearch and shows the result kept in result_; a chosen hit leaves
 * through OnOpenDocument. The boxes are only on loan: GiveBack returns them on closing or
 * destruction, so the THostPlugins object must outlive the window.
 */
#include "host/app/SearchWindow.h"

#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/app/HostTable.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugBase.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/PageControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tbxhost {

TSearchWindow::TSearchWindow(tbx::TDBBaseMan& db, THostPlugins& plugins, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), plugins_(plugins)
{
    buildUi();
    dockSearchPans();
}

TSearchWindow::~TSearchWindow()
{
    // Covers a window deleted without being closed. It runs before QWidget's destructor deletes
    // the child widgets, so a box still on loan is out of its page by then.
    GiveBack();
}

void TSearchWindow::buildUi()
{
    setObjectName(QStringLiteral("SearchWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Търсене на документи"));
    resize(1100, 760);
    auto* lay = new QVBoxLayout(this);

    grpHost = new QGroupBox(QStringLiteral("Общи критерии"), this);
    grpHost->setObjectName(QStringLiteral("grpHost"));
    auto* hl = new QHBoxLayout(grpHost);
    hl->addWidget(new QLabel(QStringLiteral("Номер:"), grpHost));
    edNumber = new QLineEdit(grpHost);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    edNumber->setMinimumWidth(140);
    hl->addWidget(edNumber);
    cbDateFrom = new QCheckBox(QStringLiteral("Регистриран от"), grpHost);
    cbDateFrom->setObjectName(QStringLiteral("cbDateFrom"));
    hl->addWidget(cbDateFrom);
    dtpFrom = new QDateEdit(QDate(QDate::currentDate().year(), 1, 1), grpHost);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpFrom->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpFrom->setCalendarPopup(true);
    hl->addWidget(dtpFrom);
    cbDateTo = new QCheckBox(QStringLiteral("до"), grpHost);
    cbDateTo->setObjectName(QStringLiteral("cbDateTo"));
    hl->addWidget(cbDateTo);
    dtpTo = new QDateEdit(QDate::currentDate(), grpHost);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    dtpTo->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpTo->setCalendarPopup(true);
    hl->addWidget(dtpTo);
    hl->addWidget(new QLabel(QStringLiteral("Вид:"), grpHost));
    cbKind = new QComboBox(grpHost);
    cbKind->setObjectName(QStringLiteral("cbKind"));
    cbKind->addItem(QStringLiteral("Всички видове"), 0);
    // The item data 0 means no restriction by kind, so only kinds with a positive plug id can be
    // offered beside it.
    for (const auto& k : plugins_.Kinds())
        if (!k.IsRegister && k.PlugId > 0) cbKind->addItem(k.Caption, k.PlugId);
    hl->addWidget(cbKind);
    hl->addStretch();
    lay->addWidget(grpHost);

    auto* split = new QSplitter(Qt::Vertical, this);
    pcPlugs = new tbx::TPageControl(split);   // every kind's tab readable
    pcPlugs->setObjectName(QStringLiteral("pcPlugs"));
    auto* bottom = new QWidget(split);
    auto* bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("Търсене"), bottom);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setDefault(true);
    btnClear = new QPushButton(QStringLiteral("Изчистване"), bottom);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnOpen = new QPushButton(QStringLiteral("Отвори документа"), bottom);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnOpen);
    bl->addLayout(buttons);
    lblTitle = new QLabel(bottom);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    bl->addWidget(lblTitle);
    grdHits = NewHostTable(bottom, QStringLiteral("grdHits"));
    bl->addWidget(grdHits);
    // Adding the two panes explicitly fixes their order, on which the stretch factors below
    // depend: index 0 is the tabs, index 1 the buttons and hits.
    split->addWidget(pcPlugs);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split);

    connect(btnSearch, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Грешка при търсене"), [this] { btnSearchClick(); }); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { Guarded(QString(), [this] { btnClearClick(); }); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded(QString(), [this] { openCurrent(); }); });
    connect(grdHits, &QTableWidget::activated, this,
            [this] { Guarded(QString(), [this] { openCurrent(); }); });
}

// Reached only by keys the focused control did not accept. A plain QWidget has no default button
// handling such as QDialog has, so Enter is turned into a click here. The hits grid lies outside
// both criteria areas and keeps its own Enter.
void TSearchWindow::keyPressEvent(QKeyEvent* e)
{
    // Enter in a criterion (the host's or a plug's) runs the search; a control
    // that takes Enter itself (a memo, a list) keeps it.
    QWidget* f = focusWidget();
    // The Enter of the numeric keypad carries KeypadModifier, so that flag is masked out; Shift,
    // Ctrl or Alt with Enter does not search.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain && f
        && (grpHost->isAncestorOf(f) || pcPlugs->isAncestorOf(f))) {
        btnSearch->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TSearchWindow::dockSearchPans()
{
    // A kind that fails to load, has no box or fails to prepare gets no tab and no entry in
    // plugs_. With three kinds of which the second has no box, the third becomes tab 1 and
    // plugs_[1]. From Acquire on, each way out of the loop body either releases the plug or keeps
    // it for GiveBack.
    for (const auto& kind : plugins_.Kinds()) {
        if (kind.IsRegister) continue;
        tbx::tPlugBase* plug = nullptr;
        Guarded(QStringLiteral("Грешка при зареждане на \"%1\"").arg(kind.Caption),
                [&] { plug = plugins_.Acquire(kind.RegName); });
        if (!plug) continue;
        if (!plug->SearchPan) {
            plugins_.Release(plug);
            continue;
        }
        if (!Guarded(QStringLiteral("Грешка при подготовка на търсенето"), [&] { plug->SetSPanBeforeShow(); })) {
            plugins_.Release(plug);
            continue;
        }
        auto* area = new QScrollArea(pcPlugs);
        area->setObjectName(QStringLiteral("page_") + kind.RegName);
        area->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* pl = new QVBoxLayout(page);
        tbx::Lend(plug->SearchPan, page);
        pl->addStretch();
        area->setWidget(page);
        pcPlugs->addTab(area, kind.Caption);
        // These three lists grow together with the tabs; searchedPlugs and GiveBack rely on equal
        // indexes.
        plugs_.push_back(plug);
        pans_.emplace_back(plug->SearchPan);
        areas_.push_back(area);
    }
    // Runs after the docking, when the plugs' controls are already in the window.
    tbx::ApplyKeyConventions(this);
}

void TSearchWindow::btnSearchClick()
{
    THostCriteria c;
    c.Number = edNumber->text();
    // An unticked date leaves its criterion at the default of THostCriteria, whatever the date box
    // shows.
    if (cbDateFrom->isChecked()) c.DateFrom = tbx::TDateTime::FromQDate(dtpFrom->date());
    if (cbDateTo->isChecked()) c.DateTo = tbx::TDateTime::FromQDate(dtpTo->date());
    c.PlugId = cbKind->currentData().toInt();
    // If the search throws, result_ is not assigned and the grid keeps the previous hits.
    result_ = RunDocumentSearch(db_, searchedPlugs(c.PlugId), c);
    showHits();
}

// A plug's box narrows the hits to its own kind (an empty decree box still
// keeps decrees only), so one search asks the box of the kind chosen in
// "Вид", or, for every kind, the box on the page the clerk has open.
std::vector<tbx::tPlugBase*> TSearchWindow::searchedPlugs(int plugId) const
{
    std::vector<tbx::tPlugBase*> chosen;
    if (plugId > 0) {
        // A kind without a docked box gives an empty list here; the search then still gets the
        // kind through the criteria's PlugId.
        for (tbx::tPlugBase* plug : plugs_)
            if (plug->id == plugId) chosen.push_back(plug);
        return chosen;
    }
    const int page = pcPlugs->currentIndex();
    // The index is -1 when there are no tabs. After GiveBack the tabs are still there but plugs_
    // is empty, so page 0 fails the size test.
    if (page >= 0 && page < int(plugs_.size())) chosen.push_back(plugs_[size_t(page)]);
    return chosen;
}

void TSearchWindow::showHits()
{
    // Needs a result_ filled by a search, since Rows is dereferenced.
    FillHostTable(grdHits, *result_.Rows, result_.Captions);
    const QString head = result_.CountText(QStringLiteral("Намерени документи"));
    lblTitle->setText(result_.Title.isEmpty() ? head : head + QStringLiteral("; критерии: ") + result_.Title);
}

void TSearchWindow::btnClearClick()
{
    edNumber->clear();
    cbDateFrom->setChecked(false);
    cbDateTo->setChecked(false);
    cbKind->setCurrentIndex(0);
    // Clears the boxes on the hidden tabs too. The dates are only unticked, keeping their values,
    // and the hits already listed stay.
    for (tbx::tPlugBase* plug : plugs_) plug->clearcond();
}

void TSearchWindow::openCurrent()
{
    const int row = grdHits->currentRow();
    if (row < 0 || !OnOpenDocument) return;
    // Column 0 must hold the document id and column 6 the plug id, so the extra columns of the
    // plugs may not come before them.
    const int docId = grdHits->item(row, 0)->text().toInt();
    const int plugId = grdHits->item(row, 6)->text().toInt();
    OnOpenDocument(docId, plugId);
}

void TSearchWindow::GiveBack()
{
    // Closing runs this first and the destructor again; the flag keeps a plug from being released
    // twice.
    if (givenBack_) return;
    givenBack_ = true;
    for (size_t i = 0; i < plugs_.size(); ++i) {
        QWidget* pan = pans_[i];
        tbx::tPlugBase* plug = plugs_[i];
        // Guarded one plug at a time, so that a failure in one does not keep the others from being
        // returned.
        Guarded(QStringLiteral("Грешка при връщане на търсенето"), [&] { plug->BackSPan(); });
        // BackSPan comes first and may already have dealt with the box: the QPointer is null if
        // the box was destroyed, and IsLent tells whether it is still docked. The plug is released
        // only after this.
        if (pan && tbx::IsLent(pan)) tbx::TakeBack(pan);
        plugins_.Release(plug);
    }
    plugs_.clear();
}

void TSearchWindow::closeEvent(QCloseEvent* e)
{
    // Returns the boxes at the moment of closing, ahead of the deletion that WA_DeleteOnClose
    // brings.
    GiveBack();
    e->accept();
}

} // namespace tbxhost
