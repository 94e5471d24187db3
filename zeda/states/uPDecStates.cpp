/*
 * Builds and runs a dialog that edits states, algorithms and the tree of state groups and slots
 * kept for one use, either penal decrees or services. init must come first: it stores the database
 * and the use, then fills the state list, the algorithm box and, for a positive algorithm number,
 * the tree. A click or the start of a drag in the list makes a state current and copies it into
 * the edit fields, which the add and edit buttons write back. The handlers run inside
 * tbx::HandlerEdge, and the writes go through one transaction helper, after which the lists are
 * read again.
 */
#include "zeda/states/uPDecStates.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

namespace zeda {

// The position of a name is the colour index stored in PNDST_COLOR, and it pairs with the same
// position in ColorArr. Index 2, for example, is "Син". Reordering the names would relabel states
// already saved.
const std::array<QString, 10> ClrArr = {
    QStringLiteral("Черен"),  QStringLiteral("Червен"),   QStringLiteral("Син"),      QStringLiteral("Зелен"),
    QStringLiteral("Жълт"),   QStringLiteral("Сребърен"), QStringLiteral("Лилав"),    QStringLiteral("Маслинен"),
    QStringLiteral("Тъмно син"), QStringLiteral("Кафяв")};

// The order here is also the order of the captions in cbStateURI: the index of the chosen caption
// is used directly to look up the code, and the other way round in pickState.
const std::array<TStateStatusCode, 4>& StateStatusCodes()
{
    static const std::array<TStateStatusCode, 4> codes = {
        TStateStatusCode{QStringLiteral("SP-0001"), QStringLiteral("В процес на обработка")},
        TStateStatusCode{QStringLiteral("SP-0002"), QStringLiteral("Изпълнена")},
        TStateStatusCode{QStringLiteral("SP-0003"), QStringLiteral("Временно спряна")},
        TStateStatusCode{QStringLiteral("SP-0004"), QStringLiteral("Отказана")}};
    return codes;
}

const tbx::TIdItemList& StateActionList()
{
    static const tbx::TIdItemList actions = {
        {0, QStringLiteral("Без действие")},
        {1, QStringLiteral("НП - Получаване на известие и ген. на вземане")},
        {2, QStringLiteral("НП - Завеждане на дело")},
        {3, QStringLiteral("НП - Изпращане на писмо до АДВ")},
        {4, QStringLiteral("Услугата е изпълнена")},
        {5, QStringLiteral("Услугата е отказана")},
        {6, QStringLiteral("Услугата е некоректно заявена")},
        {7, QStringLiteral("НП - Получаване на известие")},
        {8, QStringLiteral("НП - Генериране на вземане")}};
    return actions;
}

namespace {

// Qt::UserRole on a list line holds the state's id, so the colour index takes the next role. A
// line without this role gives IndexColor an invalid value, which becomes -1 and draws black.
constexpr int kColorRole = Qt::UserRole + 1;

// A colour index as the drawing knows it: an index outside 0-9 draws black.
QColor IndexColor(const QVariant& index) { return tbx::StateColor(index.isValid() ? index.toInt() : -1); }

// The state list draws each line on white in its state's colour and never
// shows a selection: the picked state is what the edit fields below hold.
class TStateLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint is not called, so the selection, hover and focus marks of the style do not
    // appear either.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared by the lines of the view; without save and restore the pen and
        // font of one line would leak into the next.
        p->save();
        p->fillRect(option.rect, Qt::white);
        p->setPen(IndexColor(index.data(kColorRole)));
        p->setFont(option.font);
        p->drawText(option.rect.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        p->restore();
    }
};

// Runs the given drawing at once on a 16 by 16 pixmap, so the callbacks use coordinates from 0 to
// 16 and may capture locals.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(16, 16);
    // A new pixmap holds undefined pixels; the transparent fill gives the drawing a clear ground.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

QIcon PlusIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x80, 0x00));
        // Two bars, 4 by 12 and 12 by 4, cross at the point (8, 8), the middle of the pixmap.
        p.drawRect(6, 2, 4, 12);
        p.drawRect(2, 6, 12, 4);
    });
}

QIcon PencilIcon()
{
    return DrawnIcon([](QPainter& p) {
        QPainterPath body;
        body.moveTo(3, 13);
        body.lineTo(4, 9);
        body.lineTo(11, 2);
        body.lineTo(14, 5);
        body.lineTo(7, 12);
        body.closeSubpath();
        p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
        p.setBrush(QColor(0xF0, 0xB0, 0x30));
        p.drawPath(body);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawEllipse(QPointF(3.5, 12.5), 1.2, 1.2);
    });
}

QIcon SwatchIcon(const QColor& c)
{
    return DrawnIcon([c](QPainter& p) {
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.setBrush(c);
        p.drawRect(2, 3, 12, 10);
    });
}

} // namespace

// ------------------------------------------------------------------ the two views

TStatesTree::TStatesTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // A drop is resolved to the item under the cursor, not to a place between two items, so an
    // insertion line would mislead.
    setDropIndicatorShown(false);
    // slot labels are long: the tree scrolls sideways rather than cutting them
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // The tree's single column is also its last one. Left stretching, it would follow the width of
    // the view and override the widths set by widen and FitColumn.
    header()->setStretchLastSection(false);
    setTextElideMode(Qt::ElideNone);
    setUniformRowHeights(true);
    // A changed label and a newly inserted row both may need more room, so both signals lead to
    // widen.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { widen(item); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        for (int r = first; r <= last; ++r)
            widen(itemFromIndex(model()->index(r, 0, parent)));
    });
}
TStatesTree::~TStatesTree() = default;

// Estimates the pixels a label needs: one indentation per level, counting the top level as one,
// then the icon, 16 pixels of slack and the text. With an indentation of 20, an icon of 16 and a
// text of 200, an item two levels below the top needs 20 * 3 + 16 + 16 + 200 = 292.
int TStatesTree::labelWidth(const QTreeWidgetItem* item) const
{
    int depth = 1;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++depth;
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    return indentation() * depth + icon + 16 + fontMetrics().horizontalAdvance(item->text(0));
}

// Only ever grows the column, so a shortened label leaves the width as it is. While Loading is set
// nothing is measured, which keeps a bulk fill cheap; FitColumn then sizes the column in one pass.
void TStatesTree::widen(const QTreeWidgetItem* item)
{
    if (!item || Loading)
        return;
    const int w = labelWidth(item);
    if (w > header()->sectionSize(0))
        header()->resizeSection(0, w);
}

void TStatesTree::FitColumn()
{
    // Shaping the text of hundreds of labels costs more than the whole load:
    // the labels longest in characters (with their indent) are measured, which
    // holds the widest of labels in one font and one script.
    std::vector<std::pair<int, const QTreeWidgetItem*>> byLength;
    // Each level of depth counts as four characters. A label of 20 characters at depth 2 scores 28
    // and is ranked before one of 25 characters at the top, which scores 25.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        byLength.emplace_back(int(item->text(0).size()) + 4 * depth, item);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
    constexpr size_t kMeasured = 32;
    // A tree with fewer than 32 items is measured whole, and an empty one gives 0, which leaves
    // the sort and the loop with nothing to do.
    const size_t n = std::min(kMeasured, byLength.size());
    std::partial_sort(byLength.begin(), byLength.begin() + qsizetype(n), byLength.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    // Starting from the view's width makes the column fill the view even when the labels are
    // short. Unlike widen, this pass can also make the column narrower.
    int widest = viewport()->width();
    for (size_t i = 0; i < n; ++i)
        widest = std::max(widest, labelWidth(byLength[i].second));
    header()->resizeSection(0, widest);
}

// Tests the kind of the source, not which widget it is: the state list passes as a QListView and
// the tree itself as a QTreeView. A drag from another application has a null source, and both
// casts then fail.
bool TStatesTree::AcceptsSource(QObject* source)
{
    return qobject_cast<QListView*>(source) || qobject_cast<QTreeView*>(source);
}

// Qt sends move and drop events only after the entry was accepted, so entry applies the same test
// as movement.
void TStatesTree::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void TStatesTree::dragMoveEvent(QDragMoveEvent* e)
{
    if (!AcceptsSource(e->source())) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void TStatesTree::dropEvent(QDropEvent* e)
{
    // A copy, never a move: the dragging view must not remove its line.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The base dropEvent is not called, so Qt inserts nothing by itself and the change to the tree
    // is left to OnDrop. The target is null when the drop lands on empty space.
    if (OnDrop)
        OnDrop(e->source(), itemAt(e->position().toPoint()));
}

// The selected node has white text while the tree has the focus and black
// otherwise; the other nodes keep the colour their item carries.
void TStatesTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option arrives const and is copied, so the palette changes reach this row's drawing and
    // not the widget's own palette.
    QStyleOptionViewItem opt = option;
    if (hasFocus()) {
        opt.palette.setColor(QPalette::HighlightedText, Qt::white);
    } else {
        opt.palette.setColor(QPalette::Highlight, QColor(0xD8, 0xD8, 0xD8));
        opt.palette.setColor(QPalette::HighlightedText, Qt::black);
    }
    QTreeWidget::drawRow(painter, opt, index);
}

void TStatesTree::keyPressEvent(QKeyEvent* e)
{
    // Delete is taken only without modifiers and with a handler set. Other keys go on to the tree,
    // including Delete on the numeric keypad, which carries the keypad modifier.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && OnDeleteKey) {
        OnDeleteKey();
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

TStatesList::TStatesList(QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}
TStatesList::~TStatesList() = default;

void TStatesList::startDrag(Qt::DropActions)
{
    // The row is reported before the base call, because that call runs the whole drag and returns
    // after the drop. The dragged state is therefore already current when the tree's OnDrop runs.
    if (OnDragStart && currentRow() >= 0)
        OnDragStart(currentRow());
    // Offering the copy action alone keeps the line in the list; after a move the base class would
    // remove it.
    QListWidget::startDrag(Qt::CopyAction);
}

// ------------------------------------------------------------------ the form

TfrmPDecStates::TfrmPDecStates(QWidget* parent) : QDialog(parent)
{
    // buildUi creates the menu actions that connectHandlers connects, so the order of the two
    // calls matters.
    buildUi();
    connectHandlers();
}

TfrmPDecStates::~TfrmPDecStates() = default;

void TfrmPDecStates::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPDecStates"));
    setWindowTitle(QStringLiteral("Състояния на"));
    resize(1040, 640);

    Named(btnAddAlg, "btnAddAlg");
    btnAddAlg->setIcon(PlusIcon());
    btnAddAlg->setToolTip(QStringLiteral("Добави нов алгоритъм"));
    Named(pnTop, "pnTop");
    Apply(pnTop, Row({Label(QStringLiteral("Алгоритми")), Item(TBX_NEW(cbAlgs)).Stretch(1), Item(btnAddAlg)}));
    pnTop->layout()->setContentsMargins(0, 0, 0, 0);

    // the tree of groups and slots
    Named(tvStateGroups, "tvStateGroups");
    // With this policy the tree sends customContextMenuRequested, which connectHandlers relies on
    // to open the menu.
    tvStateGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    Named(pmStateGrps, "pmStateGrps");
    // Giving the parent without the flag would turn the menu into an embedded child widget;
    // Qt::Popup keeps it a popup window.
    pmStateGrps->setParent(this, Qt::Popup);
    miSetEnd = pmStateGrps->addAction(QStringLiteral("Крайно състояние"));
    miSetEnd->setObjectName(QStringLiteral("miSetEnd"));
    miDel = pmStateGrps->addAction(QStringLiteral("Изтрии"));
    miDel->setObjectName(QStringLiteral("miDel"));
    miAction = pmStateGrps->addAction(QStringLiteral("Избор на изпълнявано действие"));
    miAction->setObjectName(QStringLiteral("miAction"));
    Named(btnNewGrp, "btnNewGrp");
    btnNewGrp->setText(QStringLiteral("Нова група"));
    Named(gbStateGroups, "gbStateGroups");
    Apply(gbStateGroups, Column({Item(tvStateGroups).Stretch(1), Row({Item(btnNewGrp), Stretch()})}));
    gbStateGroups->setTitle(QStringLiteral("Групи състояния"));

    // the states
    Named(lstStates, "lstStates");
    lstStates->setItemDelegate(new TStateLineDelegate(lstStates));
    Named(btnAdd, "btnAdd");
    btnAdd->setIcon(PlusIcon());
    btnAdd->setToolTip(QStringLiteral("Добави ново състояние"));
    Named(btEdit, "btEdit");
    btEdit->setIcon(PencilIcon());
    btEdit->setToolTip(QStringLiteral("Редакция на тек. състояние"));
    Named(cbColor, "cbColor");
    // Swatches are added in index order, so the box's current index can be written to PNDST_COLOR
    // as it stands.
    for (size_t i = 0; i < ClrArr.size(); ++i)
        cbColor->addItem(SwatchIcon(ColorArr[i]), ClrArr[i]);
    Named(cbStateURI, "cbStateURI");
    for (const auto& s : StateStatusCodes())
        cbStateURI->addItem(s.Caption);
    // no caption until a state's code names one
    cbStateURI->setCurrentIndex(-1);
    Named(pnStateEdit, "pnStateEdit");
    Apply(pnStateEdit,
          Column({Row({Label(QStringLiteral("Състояние")), Item(TBX_NEW(edStateTXT)).Stretch(1),
                       Label(QStringLiteral("Цвят")), Item(cbColor), Item(btnAdd), Item(btEdit)}),
                  Row({Label(QStringLiteral("URI")), Item(TBX_NEW(edStateURI)).Stretch(1), Label(QStringLiteral("<<<")),
                       Item(cbStateURI)})}));
    pnStateEdit->layout()->setContentsMargins(0, 0, 0, 0);
    Named(gbStates, "gbStates");
    Apply(gbStates, Column({Item(lstStates).Stretch(1), Item(pnStateEdit)}));
    gbStates->setTitle(QStringLiteral("Състояния"));
    gbStates->setMinimumWidth(470);

    Named(splStates, "splStates");
    splStates->addWidget(gbStateGroups);
    splStates->addWidget(gbStates);
    splStates->setChildrenCollapsible(false);
    splStates->setStretchFactor(0, 3);
    splStates->setStretchFactor(1, 2);
    // The two sizes add up to the initial dialog width of 1040; later resizing shares the extra
    // space 3 to 2.
    splStates->setSizes({600, 440});
    Apply(this, Column({Item(pnTop), Item(splStates).Stretch(1)}));

    // before an algorithm is loaded the tree stands with its root alone
    auto* root = new QTreeWidgetItem(tvStateGroups, {QStringLiteral("Групи състояния")});
    root->setIcon(0, nodeIcon(QStyle::SP_DirHomeIcon));
}

void TfrmPDecStates::connectHandlers()
{
    // Every handler runs inside the one edge: what it raises is shown as it is.
    auto edge = [this](std::function<void()> work) {
        return [work = std::move(work)] { tbx::HandlerEdge(QString(), work); };
    };
    connect(btnAdd, &QToolButton::clicked, this, edge([this] { btnAddClick(); }));
    connect(btEdit, &QToolButton::clicked, this, edge([this] { btEditClick(); }));
    connect(btnNewGrp, &QPushButton::clicked, this, edge([this] { btnNewGrpClick(); }));
    connect(btnAddAlg, &QToolButton::clicked, this, edge([this] { btnAddAlgClick(); }));
    connect(cbAlgs, &tbx::TComboBoxNew::UserChanged, this, edge([this] { cbAlgsChange(); }));
    connect(lstStates, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        tbx::HandlerEdge(QString(), [&] { lstStatesClick(lstStates->row(item)); });
    });
    lstStates->OnDragStart = [this](int row) { tbx::HandlerEdge(QString(), [&] { lstStatesClick(row); }); };
    // activated is sent for a choice by the user and not when code sets the index, so showing a
    // picked state does not write its code back into the edit field.
    connect(cbStateURI, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { tbx::HandlerEdge(QString(), [&] { cbStateURIChange(index); }); });
    tvStateGroups->OnDrop = [this](QObject* source, QTreeWidgetItem* target) {
        tbx::HandlerEdge(QString(), [&] { tvStateGroupsDragDrop(source, target); });
    };
    tvStateGroups->OnDeleteKey = edge([this] { miDelClick(); });
    connect(tvStateGroups, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { tbx::HandlerEdge(QString(), [&] { tvStateGroupsContextPopup(pos); }); });
    connect(miSetEnd, &QAction::triggered, this, edge([this] { miSetEndClick(); }));
    connect(miDel, &QAction::triggered, this, edge([this] { miDelClick(); }));
    connect(miAction, &QAction::triggered, this, edge([this] { miActionClick(); }));
}

// Runs the work in one transaction on fDB, which must be set. An exception from the work skips
// Commit and ends in HandlerEdge, whose result is returned; callers take true to mean committed.
// With withText the original exception goes on together with the message, otherwise the message
// replaces its text.
bool TfrmPDecStates::writeInOne(const QString& message, bool withText, const std::function<void()>& work)
{
    return tbx::HandlerEdge(withText ? message : QString(), [&] {
        try {
            tbx::TTransactionGuard tr(*fDB);
            work();
            tr.Commit();
        } catch (const std::exception&) {
            if (withText)
                throw;
            // this operation's message names what failed and no more
            throw tbx::Exception(message);
        }
    });
}

// For a single statement without parameters; writes that carry typed text use writeInOne and bind
// it.
bool TfrmPDecStates::execInOne(const QString& message, bool withText, const QString& sql)
{
    return writeInOne(message, withText, [&] { fDB->ExecSql(sql); });
}

// Accepting, rejecting and closing a QDialog all arrive here, so the tree is cleared on each of
// these ways out, before the dialog ends.
void TfrmPDecStates::done(int result)
{
    ClearStatesTree();
    QDialog::done(result);
}

// Returns the tree to its own group box after another parent has held it, and does nothing when it
// is already there. The cast relies on buildUi having given the box a vertical box layout.
void TfrmPDecStates::BackTree()
{
    if (tvStateGroups->parentWidget() == gbStateGroups)
        return;
    auto* lay = static_cast<QVBoxLayout*>(gbStateGroups->layout());
    tvStateGroups->setParent(gbStateGroups);
    // Position 0 and stretch 1 restore the place above the button row that buildUi gave the tree.
    lay->insertWidget(0, tvStateGroups, 1);
    // Changing the parent hides a widget, so it has to be shown again.
    tvStateGroups->show();
}

// ------------------------------------------------------------------ init

void TfrmPDecStates::init(tbx::TDBBaseMan* db, int algorithm, int use)
{
    if (!db)
        throw tbx::EProgramError(QStringLiteral("Редакторът на състояния няма база данни"));
    // Any value but 2 counts as 1, so a use of 0 or 7 opens the penal decrees. RefreshStates
    // filters by fUse, so it has to be set before the loading below.
    fUse = use == 2 ? 2 : 1;
    fDB = db;
    setWindowTitle(QStringLiteral("Състояния на") +
                   (fUse == 1 ? QStringLiteral(" наказателни постановления") : QStringLiteral(" услуги")));
    // writeInOne learns of a failed statement through an exception, so the database has to pass
    // its errors on.
    fDB->ReraiseExceptions = true;
    fGrpNames.clear();
    rxmdPDStates.ClearFields();
    RefreshStates();
    cbColor->setCurrentIndex(0);
    // This fills the box and selects the previous fAlg; the requested algorithm can be selected
    // only afterwards.
    GetStateAlgs();
    FillStateActions();
    cbAlgs->setidx(algorithm);
    fAlg = algorithm;
    if (algorithm > 0)
        LoadStatesTree(algorithm);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // The frame's rectangle is centred, title bar included, and move takes the frame's corner,
        // so the two agree.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void TfrmPDecStates::GetStateAlgs()
{
    auto ds = fDB->GetDS(QStringLiteral("wq"),
                         tbx::FormatSql(QStringLiteral("Select FCVAL_TEXT,FCVAL_KEY from FCLFVALUES where FCVAL_CID = %d "
                                                       "order by FCVAL_KEY"),
                                        {AlgorithmClass()}));
    if (ds->IsEmpty())
        return;
    // 1 and 0 are column positions in the select above, the key and then the text; changing the
    // order of the select means changing them too.
    cbAlgs->Init(*ds, 1, 0);
    // the algorithm shown stays chosen, without the user's change running
    cbAlgs->setidx(fAlg);
}

// Returns the number of the new algorithm, or 0 when the user cancels, the trimmed name is empty
// or the write fails. Without ask the default name is used and no dialog asks for one.
int TfrmPDecStates::AddStateAlg(bool ask)
{
    QString name = QStringLiteral("По подразбиране");
    if (ask) {
        name.clear();
        if (!tbx::InputQueryBG(QStringLiteral("Въведете име на алгоритъм"), QStringLiteral("Име"), name))
            return 0;
        name = tbx::Trim(name);
        if (name.isEmpty()) {
            tbx::MessageDlg(QStringLiteral("Алгоритъмът трябва да има име"), tbx::mtWarning, tbx::mbOK, 0);
            return 0;
        }
    }
    // made is filled before Commit, so it may hold a key although the commit then fails. number
    // takes it over only after success.
    int number = 0, made = 0;
    const QString maxSql = tbx::FormatSql(QStringLiteral("Select max(FCVAL_KEY) from FCLFVALUES where FCVAL_CID = %d"),
                                          {AlgorithmClass()});
    const bool committed = writeInOne(QStringLiteral("Грешка при добавяне на алгоритъм"), true, [&] {
        // The next key is one above the highest in this class: with keys 1, 2 and 5 it is 6, so
        // gaps are not filled.
        const int next = fDB->GetDS(QStringLiteral("wq"), maxSql)->Fields(0).AsInteger() + 1;
        tbx::TParams p;
        // The typed name travels as a parameter, so quotes in it cannot break the statement; the
        // integers are formatted into the text.
        const QString text = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("FCVAL_TEXT"), tbx::ftString, name);
        fDB->ExecSql(tbx::FormatSql(QStringLiteral("insert into FCLFVALUES (FCVAL_CID,FCVAL_KEY,FCVAL_UID,FCVAL_TEXT) "
                                                   "values (%d,%d,%d,%s)"),
                                    {AlgorithmClass(), next, 0, text}),
                     &p);
        made = fDB->GetDS(QStringLiteral("wq"), maxSql)->Fields(0).AsInteger();
    });
    // Only a committed algorithm has a number.
    if (committed)
        number = made;
    return number;
}

void TfrmPDecStates::FillStateActions() { fActions = StateActionList(); }

// ------------------------------------------------------------------ the states

// The memory table of the use's states and the list drawn from it, in the
// order of their ids.
void TfrmPDecStates::RefreshStates()
{
    rxmdPDStates.LoadFromDataSet(*fDB->GetDS(
        QStringLiteral("wqStat"),
        tbx::FormatSql(QStringLiteral("Select * from PNDSTATES where PNDST_GRPFL = 0 and PNDST_USE=%d order by PNDST_ID"),
                       {fUse})));
    lstStates->clear();
    for (rxmdPDStates.First(); !rxmdPDStates.Eof(); rxmdPDStates.Next()) {
        auto* item = new QListWidgetItem(rxmdPDStates.FieldByName(QStringLiteral("pndst_txt")).AsString(), lstStates);
        // The id is kept on the line because clicks and drags report a row, while pickState
        // searches by id.
        item->setData(Qt::UserRole, rxmdPDStates.FieldByName(QStringLiteral("pndst_id")).AsInteger());
        const tbx::TField& colour = rxmdPDStates.FieldByName(QStringLiteral("pndst_color"));
        if (!colour.IsNull())
            item->setData(kColorRole, colour.AsInteger());
    }
    // No state is current until the user picks one: the edit fields may still
    // hold what was typed, and must never be taken for another state's.
    fCurState = 0;
}

void TfrmPDecStates::lstStatesClick(int row)
{
    QListWidgetItem* item = lstStates->item(row);
    if (!item)
        return;
    pickState(item->data(Qt::UserRole).toInt());
}

// Locate moves the table's cursor to the state, and the field reads below depend on that position.
// An unknown id changes neither the current state nor the edit fields.
void TfrmPDecStates::pickState(int stateId)
{
    if (!rxmdPDStates.Locate(QStringLiteral("pndst_id"), stateId))
        return;
    fCurState = stateId;
    edStateTXT->setText(rxmdPDStates.FieldByName(QStringLiteral("pndst_txt")).AsString());
    const int colour = rxmdPDStates.FieldByName(QStringLiteral("pndst_color")).AsInteger();
    // A stored index the box does not have selects the first colour: with ten entries, both 12 and
    // -1 give 0.
    cbColor->setCurrentIndex(colour >= 0 && colour < cbColor->count() ? colour : 0);
    const QString code = rxmdPDStates.FieldByName(QStringLiteral("pndst_uri")).AsString();
    edStateURI->setText(code);
    const auto& codes = StateStatusCodes();
    for (size_t i = 0; i < codes.size(); ++i) {
        if (tbx::SameText(code, codes[i].Code)) {
            const QSignalBlocker block(cbStateURI);
            cbStateURI->setCurrentIndex(int(i));
        }
    }
}

// The box only helps with typing: the code lands in edStateURI, and that field is what gets saved.
// An index of -1, no choice, changes nothing.
void TfrmPDecStates::cbStateURIChange(int index)
{
    if (index >= 0 && index < int(StateStatusCodes().size()))
        edStateURI->setText(StateStatusCodes()[size_t(index)].Code);
}

// Opens no transaction of its own; btnAddClick calls it inside writeInOne. The state is stamped
// with the current use, so it appears under that use, and in the list only when grpFl is 0.
void TfrmPDecStates::AddNewState(const QString& name, int colorIdx, int icon, int grpFl, const QString& uri)
{
    tbx::TParams p;
    const QString nameP = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDST_TXT"), tbx::ftString, name);
    const QString uriP = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDST_URI"), tbx::ftString, uri);
    fDB->ExecSql(tbx::FormatSql(QStringLiteral("Insert into PNDSTATES (PNDST_TXT,PNDST_COLOR,PNDST_ICON,PNDST_GRPFL,PNDST_USE, "
                                               "PNDST_URI) values (%s,%d,%d,%d,%d,%s)"),
                                {nameP, colorIdx, icon, grpFl, fUse, uriP}),
                 &p);
}

void TfrmPDecStates::btnAddClick()
{
    const QString name = tbx::Trim(edStateTXT->text());
    if (name.isEmpty()) {
        tbx::BlinkControl(edStateTXT, QStringLiteral("Въведете име на състоянието"));
        return;
    }
    tbx::TParams p;
    // Both names upper-cased by the server, under one collation: its rules
    // and Qt's need not agree.
    const QString typed = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDSTXT"), tbx::ftString, name);
    auto same = fDB->GetDS(QStringLiteral("wq"),
                           tbx::FormatSql(QStringLiteral("Select * from PNDSTATES where PNDST_GRPFL = 0 and UPPER(PNDST_TXT COLLATE \"default\") = "
                                                         "UPPER(%s)  and PNDST_USE = %d "),
                                          {typed, fUse}),
                           &p);
    // The question is asked only when a state of the same name exists in this use; a yes lets the
    // duplicate in.
    if (!same->IsEmpty() &&
        tbx::MessageDlg(QStringLiteral("Съществува състояние със същото име. Желаете ли да добавите?"), tbx::mtConfirmation,
                        tbx::mbYesNo, 0) != tbx::mrYes)
        return;
    if (writeInOne(QStringLiteral("Грешка при добавяне на състояние "), true,
                   [&] { AddNewState(name, cbColor->currentIndex(), 0, 0, edStateURI->text()); }))
        RefreshStates();
}

void TfrmPDecStates::btEditClick()
{
    // RefreshStates resets fCurState, so after an edit a state has to be picked again before the
    // next one.
    if (fCurState <= 0) {
        tbx::BlinkControl(lstStates, QStringLiteral("Изберете състояние от списъка"));
        return;
    }
    const QString name = tbx::Trim(edStateTXT->text());
    if (name.isEmpty()) {
        tbx::BlinkControl(edStateTXT, QStringLiteral("Въведете име на състоянието"));
        return;
    }
    const bool ok = writeInOne(QStringLiteral("Грешка при промяна на състояние "), true, [&] {
        tbx::TParams p;
        const QString nameP = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDST_TXT"), tbx::ftString, name);
        const QString uriP = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDST_URI"), tbx::ftString, edStateURI->text());
        fDB->ExecSql(tbx::FormatSql(QStringLiteral("Update PNDSTATES set PNDST_TXT = %s, PNDST_COLOR = %d, PNDST_URI = %s "
                                                   "where PNDST_ID = %d"),
                                    {nameP, cbColor->currentIndex(), uriP, fCurState}),
                     &p);
    });
    // The list is read again after a failed write too, so it shows what the database holds.
    RefreshStates();
    // the slots of the state show its new name and colour at once
    if (ok && tvStateGroups->topLevelItemCount() > 0 && fAlg > 0)
        LoadStatesTree(fAlg);
}

// ------------------------------------------------------------------ the algorithms

void TfrmPDecStates::btnAddAlgClick()
{
    // A cancelled or failed addition returns 0 and leaves the box alone. After success the new
    // algorithm is listed, while the one shown stays chosen.
    if (AddStateAlg(true) > 0)
        GetStateAlgs();
}

void TfrmPDecStates::cbAlgsChange()
{
    fAlg = cbAlgs->Get_ID();
    LoadStatesTree(fAlg);
}

void TfrmPDecStates::btnNewGrpClick() { AddNewStateGrp(fAlg); }

} // namespace zeda
