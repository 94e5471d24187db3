/*
 * A combo box whose items are id and text pairs, with optional check boxes or free text, made to
 * stay quick with very long lists. TIdListModel holds the items and their ticks; TComboBoxNew
 * fills it, moves the choice without signals through setCurrentSilently, and reports a choice
 * through choiceChanged and then the Changed and UserChanged signals. A choice made by the user
 * raises both, Set_ID raises only Changed, and setidx and SetItemIndex raise neither. TComboBoxDB
 * also moves its dataset to the record of the chosen row, which needs the list and the dataset in
 * the same order.
 */
#include "TComboBoxNew.h"

#include "host/comps/Dialogs.h"
#include "host/comps/SharedStyle.h"
#include "platform/ui/TypeAhead.h"
#include "platform/ui/WheelGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace tbx {

// ------------------------------------------------------------------ model
TIdListModel::TIdListModel(QObject* parent) : QAbstractListModel(parent) {}
TIdListModel::~TIdListModel() = default;

void TIdListModel::SetItems(TIdItemList items)
{
    beginResetModel();
    items_ = std::move(items);
    // The ticks run parallel to the items, so both must change inside the same reset. Old ticks
    // are dropped, while the checkable setting stays.
    checks_.assign(items_.size(), 0);
    endResetModel();
}

void TIdListModel::Append(int id, const QString& text)
{
    const int row = int(items_.size());
    // Inserting a row instead of resetting the model lets the combo keep its current choice while
    // items are added.
    beginInsertRows(QModelIndex(), row, row);
    items_.push_back({id, text});
    checks_.push_back(0);
    endInsertRows();
}

void TIdListModel::SetCheckable(bool on)
{
    beginResetModel();
    checkable_ = on;
    // Switching the check boxes on or off starts with nothing ticked.
    checks_.assign(items_.size(), 0);
    endResetModel();
}

void TIdListModel::SetChecked(int row, bool on)
{
    // Row -1 is ignored, so the result of a failed IndexOfId may be passed in directly. An
    // unchanged tick sends no dataChanged.
    if (row < 0 || row >= int(checks_.size()) || bool(checks_[size_t(row)]) == on)
        return;
    checks_[size_t(row)] = on;
    const QModelIndex ix = index(row);
    emit dataChanged(ix, ix, {Qt::CheckStateRole});
}

void TIdListModel::SetAllChecked(bool on)
{
    if (checks_.empty())
        return;
    std::fill(checks_.begin(), checks_.end(), char(on));
    emit dataChanged(index(0), index(int(checks_.size()) - 1), {Qt::CheckStateRole});
}

int TIdListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an item has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TIdListModel::data(const QModelIndex& ix, int role) const
{
    if (!ix.isValid() || ix.row() >= int(items_.size()))
        return {};
    const TIdItem& it = items_[size_t(ix.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return it.Text;
    case Qt::UserRole:
        // The id travels with the item, which lets the completer's pop-up find it again from a
        // filtered row.
        return it.Id;
    case Qt::CheckStateRole:
        if (checkable_)
            return checks_[size_t(ix.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TIdListModel::setData(const QModelIndex& ix, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkable_ || !ix.isValid())
        return false;
    SetChecked(ix.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TIdListModel::flags(const QModelIndex& ix) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(ix);
    if (checkable_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// ------------------------------------------------------------------ combo
namespace {
// The popup measures the width of its column; measuring a sample of the items
// rather than every one keeps opening a list of 30,000 items quick.
class TIdListView : public QListView {
public:
    using QListView::QListView;
    int sizeHintForColumn(int column) const override
    {
        const QAbstractItemModel* m = model();
        if (!m)
            return 0;
        const int rows = m->rowCount();
        int w = 0;
        const QFontMetrics fm(font());
        // Only the first 400 rows are measured, so a longer text further down does not widen the
        // list.
        for (int r = 0; r < std::min(rows, 400); ++r)
            w = std::max(w, fm.horizontalAdvance(m->index(r, column).data().toString()));
        // Room for margins: a widest text of 200 with an M of 12 gives 200 + 24 + 8 = 232.
        return w + 2 * fm.horizontalAdvance(QLatin1Char('M')) + 8;
    }
};

// In the style's own pop-up manner a combo measures the text of every item
// before it opens (a tenth of a second for 30,000 items); as a drop-down list
// below the box, the way the clerks know it, it does not.
class TDropDownStyle : public QProxyStyle {
public:
    // Built from the style's name, the proxy gets a base style of its own; given the application's
    // style object, it would take ownership of it.
    TDropDownStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override
    {
        // Zero asks for the list below the box instead of one laid over it.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
};

QStyle* dropDownStyle() { return SharedStyle<TDropDownStyle>(); }
} // namespace

TComboBoxNew::TComboBoxNew(QWidget* parent) : QComboBox(parent), model_(new TIdListModel(this))
{
    // A view of uniform rows and a size that does not measure every item keep
    // filling and opening fast with tens of thousands of items.
    setStyle(dropDownStyle());
    InstallWheelGuard();
    auto* lv = new TIdListView(this);
    lv->setUniformItemSizes(true);
    setView(lv);
    setModel(model_);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(20);
    setCurrentSilently(-1);
    // Mouse events arrive at the viewport and key events at the view, so both are watched. This
    // must follow setView, which replaces the view; a filter installed later also runs first, so
    // ours sees a click before the combo's own handling closes the list.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // With check boxes a found item is ticked, as a click on it would.
    InstallTypeAhead(this, [this](int row) {
        if (CheckBoxes()) {
            userToggled(row);
            return;
        }
        setCurrentIndex(row);
        // Setting the index does not emit activated, so it is emitted here to reach the handler
        // below and report the find as a user's choice.
        emit activated(row);
    });
    // QComboBox emits activated even when the same item is picked again, so Changed does not prove
    // that the choice differs. With check boxes userToggled does the reporting, and a second
    // report from here is held back.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (CheckBoxes())
            return;
        choiceChanged();
        emit Changed();
        emit UserChanged();
    });
}

TComboBoxNew::~TComboBoxNew() = default;

void TComboBoxNew::setCurrentSilently(int index)
{
    const QSignalBlocker block(this);
    setCurrentIndex(index);
    // When the index is already -1, setting it again changes nothing, and free text typed earlier
    // would remain in the field. Clearing it does not emit textEdited, so the free-text handler is
    // not run.
    if (lineEdit() && index < 0)
        lineEdit()->clear();
    update();
}

void TComboBoxNew::Init(TDataSet& ds, int idColumn, int textColumn)
{
    TIdItemList items;
    const int n = ds.RecordCount();
    items.reserve(size_t(n));
    // One item per record in record order, so list row 0 is the first record; TComboBoxDB counts
    // on this.
    for (int r = 0; r < n; ++r)
        items.push_back({int(ds.ValueAt(r, idColumn).toLongLong()), ds.StringAt(r, textColumn)});
    model_->SetItems(std::move(items));
    setCurrentSilently(-1);
}

void TComboBoxNew::Init(TDataSet& ds, const QString& idField, const QString& textField)
{
    Init(ds, ds.FieldByName(idField).Index(), ds.FieldByName(textField).Index());
}

void TComboBoxNew::Init(const TDataSetPtr& ds, int idColumn, int textColumn)
{
    // A null dataset empties the list instead of leaving the old items.
    if (ds)
        Init(*ds, idColumn, textColumn);
    else
        ClearItems();
}

void TComboBoxNew::SetItems(const TIdItemList& items)
{
    const bool checkable = CheckBoxes();
    model_->SetItems(items);
    if (checkable)
        model_->SetCheckable(true);
    setCurrentSilently(-1);
}

void TComboBoxNew::AddItem(int id, const QString& text)
{
    model_->Append(id, text);
    // QComboBox selects the first item added to an empty list by itself; this undoes it. Later
    // additions leave the current choice alone.
    if (model_->Items().size() == 1)
        setCurrentSilently(-1);
}

void TComboBoxNew::ClearItems()
{
    model_->SetItems({});
    setCurrentSilently(-1);
}

int TComboBoxNew::IdAt(int index) const
{
    const auto& items = model_->Items();
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].Id : -1;
}

int TComboBoxNew::IndexOfId(int id) const
{
    const auto& items = model_->Items();
    // With duplicate ids the first item wins, and the search is linear in the length of the list.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Id == id)
            return int(i);
    return -1;
}

int TComboBoxNew::Get_ID() const
{
    if (CheckBoxes()) {
        const auto& items = model_->Items();
        // With several ticks this gives the first in list order, not the one ticked last;
        // CheckedIdList gives them all.
        for (size_t i = 0; i < items.size(); ++i)
            if (model_->Checked(int(i)))
                return items[i].Id;
        return -1;
    }
    const int i = currentIndex();
    if (i < 0)
        return -1;
    // With free text the typed text must still be the item's.
    if (lineEdit() && lineEdit()->text() != model_->Items()[size_t(i)].Text)
        return -1;
    return IdAt(i);
}

void TComboBoxNew::setidx(int id)
{
    if (CheckBoxes()) {
        // With check boxes the id becomes the only tick. An unknown id leaves nothing ticked.
        model_->SetAllChecked(false);
        model_->SetChecked(IndexOfId(id), true);
        update();
        return;
    }
    // A negative id means no choice, and an id not in the list ends the same way.
    setCurrentSilently(id < 0 ? -1 : IndexOfId(id));
}

void TComboBoxNew::Set_ID(int id)
{
    setidx(id);
    choiceChanged();
    // UserChanged is left out, so a form can tell a value set by code from one the user chose.
    emit Changed();
}

void TComboBoxNew::SetItemIndex(int index)
{
    // An index out of range clears the choice rather than keeping the old one.
    setCurrentSilently(index >= 0 && index < Count() ? index : -1);
}

QString TComboBoxNew::Text() const
{
    if (CheckBoxes())
        return GetCheckedItems();
    if (lineEdit())
        return lineEdit()->text();
    return currentIndex() >= 0 ? model_->Items()[size_t(currentIndex())].Text : QString();
}

void TComboBoxNew::SetCheckBoxes(bool on)
{
    if (on == CheckBoxes())
        return;
    // Free text goes off first, because paintEvent draws the ticked texts only in a box that is
    // not editable.
    if (on)
        SetAllowFreeText(false);
    model_->SetCheckable(on);
    // In check mode the ticks are the value, so no row stays current.
    setCurrentSilently(-1);
}

void TComboBoxNew::SetCheckedItem(int index, bool checked)
{
    model_->SetChecked(index, checked);
    update();
}

void TComboBoxNew::SetAllChecked(bool checked)
{
    model_->SetAllChecked(checked);
    update();
}

std::vector<int> TComboBoxNew::CheckedIdList() const
{
    std::vector<int> out;
    const auto& items = model_->Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (model_->Checked(int(i)))
            out.push_back(items[i].Id);
    return out;
}

QString TComboBoxNew::GetCheckedIds() const { return IdsToCommaText(CheckedIdList()); }

QString TComboBoxNew::GetCheckedItems() const
{
    QStringList parts;
    const auto& items = model_->Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (model_->Checked(int(i)))
            parts << items[i].Text;
    return parts.join(QStringLiteral(", "));
}

QString TComboBoxNew::GetCheckedItemsQ() const
{
    QStringList parts;
    const auto& items = model_->Items();
    // Unlike GetCheckedItems, each text passes through QuotedStr and the separator has no space.
    for (size_t i = 0; i < items.size(); ++i)
        if (model_->Checked(int(i)))
            parts << QuotedStr(items[i].Text);
    return parts.join(',');
}

void TComboBoxNew::SetCheckedItemsbyids(const QString& ids)
{
    const std::vector<int> want = CommaTextToIds(ids);
    const auto& items = model_->Items();
    // Replaces the whole set of ticks: with items 3, 5 and 8 and the wanted ids 5 and 9, only 5
    // ends up ticked, and 9 is ignored.
    for (size_t i = 0; i < items.size(); ++i)
        model_->SetChecked(int(i), std::find(want.begin(), want.end(), items[i].Id) != want.end());
    update();
}

void TComboBoxNew::SetAllowFreeText(bool on)
{
    if (on == isEditable())
        return;
    // Remembered because switching the edit field on or off can disturb the choice; it is put back
    // at the end without signals.
    const int keep = currentIndex();
    setEditable(on);
    if (on) {
        // Otherwise Enter on a typed text would add it to the list as a new item.
        setInsertPolicy(QComboBox::NoInsert);
        auto* c = new QCompleter(model_, this);
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setFilterMode(Qt::MatchContains);
        c->setCompletionMode(QCompleter::PopupCompletion);
        setCompleter(c);
        // A typed text that is an item chooses it; another text is free text.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            const auto& items = model_->Items();
            int found = -1;
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].Text.compare(t, Qt::CaseInsensitive) == 0) {
                    found = int(i);
                    break;
                }
            {
                // The index change must not signal by itself, since the handler reports the edit
                // once below.
                const QSignalBlocker block(this);
                setCurrentIndex(found);
                // Setting index -1 empties the field, so what the user typed is put back. As
                // setText does not emit textEdited, this handler does not run again.
                if (found < 0)
                    lineEdit()->setText(t);
            }
            choiceChanged();
            emit Changed();
            emit UserChanged();
        });
        connect(c, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& ix) {
            // The pop-up holds filtered rows, so its row 0 may be row 7 of the list; the item is
            // found by its id instead.
            const int row = ix.data(Qt::UserRole).isValid() ? IndexOfId(ix.data(Qt::UserRole).toInt()) : -1;
            if (row >= 0) {
                setCurrentSilently(row);
                choiceChanged();
                emit Changed();
                emit UserChanged();
            }
        });
    }
    setCurrentSilently(keep);
}

// The one path for a user's tick, by mouse, space bar or type-ahead, so the three report alike.
// The tick is set before the signals, and a handler reads the new set.
void TComboBoxNew::userToggled(int row)
{
    model_->SetChecked(row, !model_->Checked(row));
    update();
    choiceChanged();
    emit Changed();
    emit UserChanged();
}

bool TComboBoxNew::eventFilter(QObject* watched, QEvent* e)
{
    if (CheckBoxes()) {
        if (watched == view()->viewport() && e->type() == QEvent::MouseButtonRelease) {
            const QModelIndex ix = view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (ix.isValid())
                userToggled(ix.row());
            return true;   // keeps the popup open while ticking
        }
        if (watched == view() && e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Space ticks the highlighted row and stops here, so the combo does not take it as a
            // choice that closes the list.
            if (ke->key() == Qt::Key_Space && view()->currentIndex().isValid()) {
                userToggled(view()->currentIndex().row());
                return true;
            }
        }
    }
    return QComboBox::eventFilter(watched, e);
}

void TComboBoxNew::showPopup()
{
    // The base call comes first, as it creates, places and sizes the pop-up that is widened below.
    QComboBox::showPopup();
    // The list is at least as wide as its (sampled) texts, not only as the box.
    QWidget* popup = view()->window();
    const int want = view()->sizeHintForColumn(0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    // If the view's window is the form itself there is no separate pop-up, and resizing would
    // change the form. A pop-up already wide enough is left alone.
    if (popup && popup != window() && popup->width() < want)
        popup->resize(want, popup->height());
}

void TComboBoxNew::hidePopup()
{
    QComboBox::hidePopup();
    // A row made current while ticking is dropped on closing, as it is not part of the value.
    if (CheckBoxes())
        setCurrentSilently(-1);
}

void TComboBoxNew::paintEvent(QPaintEvent* e)
{
    if (!CheckBoxes() || isEditable()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // No row is current in check mode, so the style would draw an empty box; the ticked texts are
    // put in its place.
    opt.currentText = GetCheckedItems();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// --------------------------------------------------------------- data combo
TComboBoxDB::TComboBoxDB(QWidget* parent) : TComboBoxNew(parent) {}
TComboBoxDB::~TComboBoxDB() = default;

void TComboBoxDB::Init(TDataSet& ds, int idColumn, int textColumn)
{
    // A dataset passed by reference is not held, so the caller must keep it alive while the combo
    // uses it. The held pointer is kept only if it already points to the same dataset.
    if (ds_.get() != &ds)
        ds_.reset();
    raw_ = &ds;
    idColumn_ = idColumn;
    TComboBoxNew::Init(ds, idColumn, textColumn);
}

void TComboBoxDB::Init(const TDataSetPtr& ds, int idColumn, int textColumn)
{
    ds_ = ds;
    raw_ = ds.get();
    idColumn_ = idColumn;
    if (ds)
        TComboBoxNew::Init(*ds, idColumn, textColumn);
    else
        ClearItems();
}

void TComboBoxDB::choiceChanged()
{
    TDataSet* ds = DataSet();
    const int row = ItemIndex();
    // Rows count from 0 and records from 1, so row 0 goes to record 1. The row is checked against
    // the present count, as the dataset may have fewer records than the list has items.
    if (ds && row >= 0 && row < ds->RecordCount())
        ds->SetRecNo(row + 1);
}

} // namespace tbx
