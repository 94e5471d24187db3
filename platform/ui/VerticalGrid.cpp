/*
 * Builds a property grid from a two-column tree whose second column holds a live editor widget for
 * each row, while the value itself sits in the row object as a QVariant. Control runs two ways.
 * Code calls SetValue, which normalises the value for the row's kind and pushes it to the widget
 * with the edit handlers held off. The user's input arrives through the signals wired in
 * buildEditor, which store the value through userEdited and raise EditValueChanged. The event
 * filter ties both to the keyboard: it finds the row from a widget property, tracks the focused
 * row and handles Enter, Tab, Esc and Delete. The showing_ flag and the remembered entry value are
 * the state these paths share.
 */
#include "platform/ui/VerticalGrid.h"

#include <cmath>

#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/TypeAhead.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QLabel>
#include <cmath>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tbx {

// ------------------------------------------------------------ list properties

TcxComboBoxNewProperties::TcxComboBoxNewProperties(QObject* parent) : QAbstractListModel(parent) {}
TcxComboBoxNewProperties::~TcxComboBoxNewProperties() = default;

// Gathers the whole dataset into a local vector first and hands it over in one go, so attached
// views see a single model reset instead of one change per record.
void TcxComboBoxNewProperties::LoadItemsFromDataSet(TDataSet& ds, int idColumn, int textColumn)
{
    QVector<TcxListItem> items;
    const int n = ds.RecordCount();
    items.reserve(n);
    for (int r = 0; r < n; ++r) {
        TcxListItem it;
        // A null id is stored as 0, so such an item is found by IndexOfId(0).
        it.Id = ds.IsNullAt(r, idColumn) ? 0 : ds.ValueAt(r, idColumn).toLongLong();
        it.Text = ds.StringAt(r, textColumn);
        items.push_back(std::move(it));
    }
    SetItems(std::move(items));
}

// Replaces the items and rebuilds the id lookup inside one model reset. Model indexes taken before
// the call are invalid afterwards.
void TcxComboBoxNewProperties::SetItems(QVector<TcxListItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    index_.clear();
    index_.reserve(items_.size());
    // Walks backwards because QHash::insert replaces an existing key. With ids 7, 8, 7 the passes
    // store 7→2, 8→1 and then 7→0, so looking up 7 gives position 0.
    for (int i = int(items_.size()) - 1; i >= 0; --i)
        index_.insert(items_[i].Id, i);   // the first item of an id wins
    // The index must be complete by now: this emits modelReset, and a list row answers it with
    // showValue, which looks its id up in index_.
    endResetModel();
}

int TcxComboBoxNewProperties::IndexOfId(long long id) const
{
    return index_.value(id, -1);
}

QString TcxComboBoxNewProperties::TextOfId(long long id) const
{
    const int i = IndexOfId(id);
    return i < 0 ? QString() : items_[i].Text;
}

int TcxComboBoxNewProperties::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so an item reports no children of its own.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TcxComboBoxNewProperties::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(items_.size()))
        return {};
    const TcxListItem& it = items_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return it.Text;
    // The id travels under UserRole, beside the text that the display and edit roles return.
    if (role == Qt::UserRole)
        return it.Id;
    return {};
}

// ------------------------------------------------------------ amounts

QString StotinkiText(long long stotinki)
{
    // The sign is split off because integer division would lose it: -5 / 100 is 0. Working on 5
    // gives "-", "0" and "05", hence "-0.05".
    const long long a = stotinki < 0 ? -stotinki : stotinki;
    return QStringLiteral("%1%2.%3").arg(stotinki < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Leaves stotinki untouched when it returns false, so the caller's starting value survives a
// failed parse.
bool ParseStotinki(const QString& text, long long& stotinki)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.0e15 / 100)
        return false;
    // Rounds rather than truncates: 0.29 * 100 comes out just under 29 in binary floating point,
    // and a plain cast would give 28.
    stotinki = std::llround(v * 100);
    return true;
}

// ------------------------------------------------------------ rows

namespace {
// Only the letter T, in either case and with surrounding blanks allowed, counts as true. Null, "1"
// and a bool QVariant (whose text is "true") all give false.
bool isTrue(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The caption can show in three places: the tree item of an ordinary row, the label beside a
// sub-editor, or the face of a button. A button's tree cell stays blank so that the caption isn't
// shown twice.
void TcxEditorRow::SetCaption(const QString& c)
{
    caption_ = c;
    if (item_ && kind_ != ekButton)
        item_->setText(0, c);
    if (auto* l = qobject_cast<QLabel*>(subLabel_.data()))
        l->setText(c);
    if (auto* b = qobject_cast<QPushButton*>(editor_.data()))
        b->setText(c);
}

void TcxEditorRow::SetSpinRange(int minimum, int maximum)
{
    spinMin_ = minimum;
    spinMax_ = maximum;
    if (auto* sb = qobject_cast<QSpinBox*>(editor_.data())) {
        // setRange pulls the current number into the new range and would emit valueChanged for it;
        // unblocked, that would pass through userEdited as if the user had typed it.
        QSignalBlocker b(sb);
        sb->setRange(minimum, maximum);
    }
}

void TcxEditorRow::SetDigitsOnly(bool on)
{
    // The line edit does not own its validator through setValidator, so it is made the validator's
    // parent to free it. A money row's editor is a QLineEdit too, and this call would replace its
    // amount validator.
    if (auto* le = qobject_cast<QLineEdit*>(editor_.data()))
        le->setValidator(on ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), le) : nullptr);
}

// Brings v to the form its kind keeps, stores it and refreshes the widget. EditValueChanged is not
// raised here; a caller acting for the user has to go through userEdited as well.
void TcxEditorRow::SetValue(const QVariant& v)
{
    if (v.isValid() && !v.isNull()) {
        switch (kind_) {
        case ekText:
        case ekMemo: {
            QString s = v.toString();
            if (maxLength_ > 0 && s.size() > maxLength_)
                s.truncate(maxLength_);
            value_ = s;
            break;
        }
        // These kinds are kept as a long long. Text that holds no number converts to 0, not to
        // null.
        case ekList:
        case ekSpin:
        case ekMoney:
            value_ = v.toLongLong();
            break;
        // These kinds carry no value of their own, so whatever is passed in is stored as null.
        case ekButton:
        case ekMulti:
            value_ = QVariant();
            break;
        case ekDate:
            // A date given as a date, not as its day number, is taken as one.
            if (v.typeId() == QMetaType::QDate)
                value_ = TDateTime::FromQDate(v.toDate()).Value;
            else if (v.typeId() == QMetaType::QDateTime)
                value_ = TDateTime::FromQDateTime(v.toDateTime()).Value;
            else
                value_ = v.toDouble();
            break;
        // A value given as something other than T becomes 'F'. Null never gets this far, which is
        // what leaves the third state of ekCheck3 intact.
        case ekCheck:
        case ekCheck3:
            value_ = QString(isTrue(v) ? QStringLiteral("T") : QStringLiteral("F"));
            break;
        case ekDateRange: {
            const QVariantList l = v.toList();
            // Takes one end of the list; a missing or null entry gives null, and the time of day
            // is dropped. {45000.75} therefore becomes {45000, null}.
            auto date = [&](int i) {
                const QVariant d = i < l.size() ? l[i] : QVariant();
                return d.isValid() && !d.isNull() ? QVariant(std::floor(d.toDouble())) : QVariant();
            };
            const QVariant from = date(0), to = date(1);
            // Two empty ends collapse to one null, so IsNull() also works for ranges. Otherwise
            // the list has exactly two entries, which RangeFrom and RangeTo rely on.
            value_ = from.isNull() && to.isNull() ? QVariant() : QVariant(QVariantList{from, to});
            break;
        }
        }
    } else {
        value_ = QVariant();
    }
    showValue();
}

// Formats from value_, not from the widget. A list id that matches no item gives empty text
// although the row is not null.
QString TcxEditorRow::DisplayText() const
{
    if (IsNull())
        return QString();
    switch (kind_) {
    case ekList:
        return props_ ? props_->TextOfId(value_.toLongLong()) : QString();
    case ekDate:
        return FormatDateTime(DateFormat, TDateTime(value_.toDouble()));
    case ekMoney:
        return StotinkiText(value_.toLongLong());
    // An open end leaves its side of the dash blank, so a range with just a start reads as the
    // date followed by " - ".
    case ekDateRange: {
        auto text = [&](const QVariant& d) { return d.isNull() ? QString() : FormatDateTime(DateFormat, TDateTime(d.toDouble())); };
        return text(RangeFrom()) + QStringLiteral(" - ") + text(RangeTo());
    }
    default:
        return value_.toString();
    }
}

QVariant TcxEditorRow::RangeFrom() const
{
    const QVariantList l = value_.toList();
    // The size test covers the null row too, because toList() on a null value gives an empty list.
    return kind_ == ekDateRange && l.size() == 2 ? l[0] : QVariant();
}

QVariant TcxEditorRow::RangeTo() const
{
    const QVariantList l = value_.toList();
    return kind_ == ekDateRange && l.size() == 2 ? l[1] : QVariant();
}

// A line edit enforces the limit itself, and 32767 is QLineEdit's own default. A memo has no such
// setting, so its typing is cut in userEdited.
void TcxEditorRow::SetMaxLength(int n)
{
    maxLength_ = n;
    if (auto* le = qobject_cast<QLineEdit*>(editor_.data()))
        le->setMaxLength(n > 0 ? n : 32767);
    // Sends the present value through SetValue again so that it is cut to the new limit at once.
    if (!IsNull() && (kind_ == ekText || kind_ == ekMemo))
        SetValue(value_);
}

void TcxEditorRow::SetMemoLines(int n)
{
    memoLines_ = n;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor_.data())) {
        // The fixed height also becomes the widget's maximumHeight, which the next line reads back
        // for the tree item. With a line spacing of 16, three lines give 16 * 3 + 10 = 58 pixels.
        pe->setFixedHeight(pe->fontMetrics().lineSpacing() * n + 10);
        item_->setSizeHint(1, QSize(pe->sizeHint().width(), pe->maximumHeight()));
    }
}

// An ordinary row is hidden through its tree item. A sub-editor has no item, so its widget and
// label are hidden inside the owner's cell. tabRows reads visible_ to skip the row.
void TcxEditorRow::SetVisible(bool v)
{
    visible_ = v;
    if (item_)
        item_->setHidden(!v);
    if (owner_) {
        if (editor_) editor_->setVisible(v);
        if (subLabel_) subLabel_->setVisible(v);
    }
}

// Editors with a read-only mode use it. The others (combo boxes, buttons and the boxes around
// check boxes or date ranges) are disabled as a whole, which disables the widgets inside them too.
void TcxEditorRow::SetReadOnly(bool r)
{
    readOnly_ = r;
    if (!editor_)
        return;
    if (auto* le = qobject_cast<QLineEdit*>(editor_.data())) le->setReadOnly(r);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(editor_.data())) pe->setReadOnly(r);
    else if (auto* de = qobject_cast<TDateEdit*>(editor_.data())) de->setReadOnly(r);
    else if (auto* sb = qobject_cast<QSpinBox*>(editor_.data())) {
        sb->setReadOnly(r);
        sb->setButtonSymbols(r ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    }
    else editor_->setEnabled(!r);
}

void TcxEditorRow::SetHint(const QString& h)
{
    if (item_) {
        item_->setToolTip(0, h);
        item_->setToolTip(1, h);
    }
    if (owner_ && editor_)
        editor_->setToolTip(h);
}

// Copies value_ into the widget without letting it look like an edit. Called after each SetValue,
// once when the editor is built, and again when a list row's items are replaced.
void TcxEditorRow::showValue()
{
    if (!editor_)
        return;
    // The two guards cover different widgets. The blocker silences editor_ itself, while a
    // composite row's signals come from child widgets that it does not reach, so handlers that
    // also fire for changes by code test showing_.
    showing_ = true;
    QSignalBlocker block(editor_.data());
    switch (kind_) {
    case ekText:
        if (auto* le = qobject_cast<QLineEdit*>(editor_.data())) {
            le->setText(IsNull() ? QString() : value_.toString());
            // Setting text leaves the cursor at the end, which would scroll a long text so that
            // its start is out of view.
            le->setCursorPosition(0);
        }
        break;
    case ekMemo:
        if (auto* pe = qobject_cast<QPlainTextEdit*>(editor_.data()))
            pe->setPlainText(IsNull() ? QString() : value_.toString());
        break;
    case ekList:
        // An id without an item clears the selection but stays in value_, so the right item
        // appears once a list containing that id is loaded.
        if (auto* cb = qobject_cast<QComboBox*>(editor_.data()))
            cb->setCurrentIndex(IsNull() || !props_ ? -1 : props_->IndexOfId(value_.toLongLong()));
        break;
    case ekDate:
        if (auto* de = qobject_cast<TDateEdit*>(editor_.data())) {
            if (IsNull())
                de->Clear();
            else
                de->SetDate(TDateTime(value_.toDouble()));
        }
        break;
    case ekCheck:
        // A null value looks the same as 'F' here; ekCheck3 is the kind that shows the difference.
        if (auto* ch = editor_->findChild<QCheckBox*>())
            ch->setChecked(isTrue(value_));
        break;
    case ekSpin:
        if (auto* sb = qobject_cast<QSpinBox*>(editor_.data())) {
            if (IsNull())
                sb->clear();
            else
                sb->setValue(int(value_.toLongLong()));
        }
        break;
    case ekMoney:
        if (auto* le = qobject_cast<QLineEdit*>(editor_.data())) {
            le->setText(IsNull() ? QString() : StotinkiText(value_.toLongLong()));
            le->setCursorPosition(0);
        }
        break;
    case ekButton:
    case ekMulti:
        break;
    case ekCheck3:
        if (auto* ch = editor_->findChild<QCheckBox*>()) {
            const QSignalBlocker b(ch);
            ch->setCheckState(IsNull() ? Qt::PartiallyChecked : isTrue(value_) ? Qt::Checked : Qt::Unchecked);
        }
        break;
    case ekDateRange: {
        // findChildren returns the edits in the order they were created in the box, from before
        // to, which is what matches them with ends[0] and ends[1].
        const QList<TDateEdit*> eds = editor_->findChildren<TDateEdit*>();
        const QVariant ends[2] = {RangeFrom(), RangeTo()};
        for (int i = 0; i < eds.size() && i < 2; ++i) {
            const QSignalBlocker b(eds[i]);
            if (ends[i].isNull())
                eds[i]->Clear();
            else
                eds[i]->SetDate(TDateTime(ends[i].toDouble()));
        }
        break;
    }
    }
    showing_ = false;
    // The owner's brush may depend on the value, so the cell is coloured again after each change.
    if (grid_)
        grid_->paintRow(this);
}

// ------------------------------------------------------------ categories

void TcxCategoryRow::SetCaption(const QString& c)
{
    caption_ = c;
    if (item_)
        item_->setText(0, c);
}

bool TcxCategoryRow::Expanded() const
{
    return item_ && item_->isExpanded();
}

// Goes through the tree, whose expanded and collapsed signals raise CategoryToggled; handlers
// therefore run for a change made by code as well.
void TcxCategoryRow::SetExpanded(bool e)
{
    if (item_)
        item_->setExpanded(e);
}

bool TcxCategoryRow::Visible() const
{
    return item_ && !item_->isHidden();
}

void TcxCategoryRow::SetVisible(bool v)
{
    if (item_)
        item_->setHidden(!v);
}

// ------------------------------------------------------------ grid

TcxVerticalGrid::TcxVerticalGrid(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setIndentation(12);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    // The tree itself takes no keyboard focus, so focus inside the grid rests in the editors,
    // where the event filter sees it.
    tree_->setFocusPolicy(Qt::NoFocus);
    tree_->setAlternatingRowColors(false);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(0, 160);
    tree_->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d8d8d8; }"));
    lay->addWidget(tree_);
    // The tree reports its own item, so the category is found again by comparing item pointers.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) {
        for (auto& c : cats_)
            if (c->item_ == it)
                emit CategoryToggled(c.get());
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* it) {
        for (auto& c : cats_)
            if (c->item_ == it)
                emit CategoryToggled(c.get());
    });
}

TcxVerticalGrid::~TcxVerticalGrid() = default;

void TcxVerticalGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || !tree_)
        return;
    // The rows' style sheet stops a palette from reaching the rows: a palette
    // given to the grid (a locked look) is handed on by hand.
    tree_->setPalette(handedPalette());
    // Sub-editors are in rows_ too, so this reaches them without going through their owners.
    for (auto& r : rows_)
        handPalette(r->editor_);
}

QPalette TcxVerticalGrid::handedPalette() const
{
    // WA_SetPalette tells a palette set on the grid itself from an inherited one. In the latter
    // case a default QPalette is handed out, which returns the editors to their normal look.
    return testAttribute(Qt::WA_SetPalette) ? palette() : QPalette();
}

void TcxVerticalGrid::handPalette(QWidget* editor) const
{
    // An editor coloured by the owner's draw handler keeps its colours.
    if (!editor || (editor->testAttribute(Qt::WA_SetPalette) && !editor->property("tbxHandedPalette").toBool()))
        return;
    const QPalette p = handedPalette();
    editor->setPalette(p);
    // Marks the palette as coming from the grid. Without the mark, the next change would take the
    // editor for one coloured by the draw handler and leave the old colours on it.
    editor->setProperty("tbxHandedPalette", p.resolveMask() != 0);
}

TcxCategoryRow* TcxVerticalGrid::AddCategory(const QString& name, const QString& caption)
{
    // The row and category constructors are private to this class and its friends, so
    // std::make_unique could not call them.
    auto c = std::unique_ptr<TcxCategoryRow>(new TcxCategoryRow());
    c->name_ = name;
    c->caption_ = caption;
    c->grid_ = this;
    c->item_ = new QTreeWidgetItem(tree_);
    c->item_->setText(0, caption);
    c->item_->setFirstColumnSpanned(true);
    QFont f = tree_->font();
    f.setBold(true);
    c->item_->setFont(0, f);
    c->item_->setBackground(0, QColor(0xE4, 0xE9, 0xF2));
    // Expanding before the category enters cats_ keeps this silent: the itemExpanded handler finds
    // no match and CategoryToggled is not raised.
    c->item_->setExpanded(true);
    cats_.push_back(std::move(c));
    return cats_.back().get();
}

// Creates the row, its tree item and its editor. The returned pointer stays good while other rows
// are added, because rows_ holds unique_ptrs and just the pointers move when the vector grows.
TcxEditorRow* TcxVerticalGrid::AddEditorRow(const QString& name, const QString& caption, TcxEditorKind kind,
                                            TcxCategoryRow* category)
{
    auto r = std::unique_ptr<TcxEditorRow>(new TcxEditorRow());
    r->name_ = name;
    r->caption_ = caption;
    r->kind_ = kind;
    r->category_ = category;
    r->grid_ = this;
    // The item model has to exist before buildEditor, which attaches it to the combo box and
    // connects to its reset signal.
    if (kind == ekList)
        r->props_ = new TcxComboBoxNewProperties(this);
    r->item_ = category ? new QTreeWidgetItem(category->item_) : new QTreeWidgetItem(tree_);
    r->item_->setText(0, kind == ekButton ? QString() : caption);   // a button carries its caption
    if (category) {
        category->rows_.push_back(r.get());
        // Reopens a collapsed category when a row is added to it.
        category->item_->setExpanded(true);
    }
    rows_.push_back(std::move(r));
    TcxEditorRow* row = rows_.back().get();
    buildEditor(row);
    return row;
}

// multiRow must be an ekMulti row of this grid, since buildEditor places the new editor in that
// row's box layout. The sub-row gets no tree item and is not listed in the category's rows, but it
// is in rows_, so RowByName and ClearValues reach it.
TcxEditorRow* TcxVerticalGrid::AddSubEditorRow(TcxEditorRow* multiRow, const QString& name, const QString& caption,
                                               TcxEditorKind kind)
{
    auto r = std::unique_ptr<TcxEditorRow>(new TcxEditorRow());
    r->name_ = name;
    r->caption_ = caption;
    r->kind_ = kind;
    r->category_ = multiRow->category_;
    r->grid_ = this;
    r->owner_ = multiRow;
    if (kind == ekList)
        r->props_ = new TcxComboBoxNewProperties(this);
    multiRow->subRows_.push_back(r.get());
    rows_.push_back(std::move(r));
    TcxEditorRow* row = rows_.back().get();
    buildEditor(row);
    return row;
}

// Makes the widget for the row's kind, connects its user signals to userEdited, tags it with its
// row, and puts it in the tree cell or in the owner's box. The lambdas capture the row pointer, so
// the row must outlive its editor's signals.
void TcxVerticalGrid::buildEditor(TcxEditorRow* row)
{
    QWidget* ed = nullptr;
    switch (row->kind_) {
    case ekText: {
        auto* le = new QLineEdit();
        // textEdited fires for typing but not for setText, so no showing_ test is needed. Emptying
        // the field gives null, not an empty string.
        connect(le, &QLineEdit::textEdited, this, [this, row](const QString& s) {
            userEdited(row, s.isEmpty() ? QVariant() : QVariant(s));
        });
        ed = le;
        break;
    }
    case ekMemo: {
        auto* pe = new QPlainTextEdit();
        pe->setTabChangesFocus(true);
        const int lineH = pe->fontMetrics().lineSpacing();
        pe->setFixedHeight(lineH * row->memoLines_ + 10);
        connect(pe, &QPlainTextEdit::textChanged, this, [this, row, pe] {
            // textChanged also fires when code replaces the text, so changes made while the value
            // is being shown are skipped.
            if (!row->showing_) {
                const QString s = pe->toPlainText();
                userEdited(row, s.isEmpty() ? QVariant() : QVariant(s));
            }
        });
        ed = pe;
        break;
    }
    case ekList: {
        auto* cb = new QComboBox();
        cb->setModel(row->props_);
        // measuring 30,000 texts for the width would cost more than loading them
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(8);
        cb->setMaxVisibleItems(20);
        if (auto* lv = qobject_cast<QListView*>(cb->view()))
            lv->setUniformItemSizes(true);   // the popup of 30,000 items opens at once
        InstallTypeAhead(cb);
        // activated reports a choice by the user and not setCurrentIndex, which showValue calls.
        connect(cb, &QComboBox::activated, this, [this, row](int i) {
            const auto& items = row->props_->GetRealItems();
            userEdited(row, i >= 0 && i < items.size() ? QVariant(items[i].Id) : QVariant());
        });
        // Replacing the items makes the combo box lose its selection. Connected after setModel,
        // this runs after the combo's own reaction and selects the row's id again.
        connect(row->props_, &QAbstractItemModel::modelReset, this, [row] { row->showValue(); });
        ed = cb;
        break;
    }
    case ekDate: {
        auto* de = new TDateEdit();
        connect(de, &TDateEdit::UserChanged, this, [this, row, de] {
            if (!row->showing_)
                userEdited(row, de->HasDate() ? QVariant(de->Date().Value) : QVariant());
        });
        ed = de;
        break;
    }
    case ekCheck: {
        auto* box = new QWidget();
        auto* hl = new QHBoxLayout(box);
        hl->setContentsMargins(4, 0, 0, 0);
        auto* ch = new QCheckBox(box);
        hl->addWidget(ch);
        hl->addStretch();
        // SetFocusedRow and FocusNextRow call setFocus on editor_, which is this box; the proxy
        // passes the focus on to the check box.
        box->setFocusProxy(ch);
        connect(ch, &QCheckBox::clicked, this, [this, row](bool on) {
            userEdited(row, QString(on ? QStringLiteral("T") : QStringLiteral("F")));
        });
        // The filter installed on the box does not see events sent to its child, and focus and
        // keys go to the check box.
        ch->installEventFilter(this);
        ch->setProperty("tbxRowEditor", QVariant::fromValue<void*>(row));
        ed = box;
        break;
    }
    case ekSpin: {
        auto* sb = new QSpinBox();
        sb->setRange(row->spinMin_, row->spinMax_);
        sb->setAlignment(Qt::AlignRight);
        connect(sb, &QSpinBox::valueChanged, this, [this, row](int v) {
            if (!row->showing_)
                userEdited(row, QVariant(qlonglong(v)));
        });
        ed = sb;
        break;
    }
    case ekMoney: {
        auto* le = new QLineEdit();
        le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Allows half-typed amounts: "-" or "25," pass here. At most 12 digits before the
        // separator keeps the amount well inside ParseStotinki's limit.
        le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}([.,][0-9]{0,2})?")), le));
        connect(le, &QLineEdit::textEdited, this, [this, row](const QString& s) {
            long long st = 0;
            // Text that is not yet an amount, such as a lone "-", makes the row null until more is
            // typed.
            userEdited(row, ParseStotinki(s, st) ? QVariant(st) : QVariant());
        });
        connect(le, &QLineEdit::editingFinished, this, [row, le] {
            // what was typed is shown as the amount it stands for
            if (!row->IsNull() && le->text() != StotinkiText(row->value_.toLongLong())) {
                QSignalBlocker b(le);
                le->setText(StotinkiText(row->value_.toLongLong()));
            }
        });
        ed = le;
        break;
    }
    case ekButton: {
        auto* b = new QPushButton(row->caption_);
        connect(b, &QPushButton::clicked, this, [this, row] {
            // Focus moves first, so a ButtonClicked handler already finds this row in
            // FocusedRow().
            setFocusedInternal(row);
            emit ButtonClicked(row);
        });
        ed = b;
        break;
    }
    case ekMulti: {
        auto* box = new QWidget();
        auto* hl = new QHBoxLayout(box);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->setSpacing(6);
        ed = box;
        break;
    }
    case ekCheck3: {
        auto* box = new QWidget();
        auto* hl = new QHBoxLayout(box);
        hl->setContentsMargins(4, 0, 0, 0);
        auto* ch = new QCheckBox(box);
        ch->setTristate(true);
        hl->addWidget(ch);
        hl->addStretch();
        box->setFocusProxy(ch);
        // Clicks go round: not given, ticked, unticked.
        connect(ch, &QCheckBox::stateChanged, this, [this, row](int st) {
            if (row->showing_)
                return;
            userEdited(row, st == Qt::PartiallyChecked ? QVariant()
                                                       : QVariant(QString(st == Qt::Checked ? QStringLiteral("T") : QStringLiteral("F"))));
        });
        ch->installEventFilter(this);
        ch->setProperty("tbxRowEditor", QVariant::fromValue<void*>(row));
        ed = box;
        break;
    }
    case ekDateRange: {
        auto* box = new QWidget();
        auto* hl = new QHBoxLayout(box);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->setSpacing(4);
        auto* from = new TDateEdit(box);
        auto* to = new TDateEdit(box);
        from->setObjectName(QStringLiteral("rangeFrom"));
        to->setObjectName(QStringLiteral("rangeTo"));
        hl->addWidget(from, 1);
        hl->addWidget(new QLabel(QStringLiteral("Крайна дата"), box));
        hl->addWidget(to, 1);
        box->setFocusProxy(from);
        for (TDateEdit* d : {from, to}) {
            // A change in either date reads both, because the value is stored as one list. Setting
            // just the end date gives {null, date}.
            connect(d, &TDateEdit::UserChanged, this, [this, row, from, to] {
                if (row->showing_)
                    return;
                const QVariant a = from->HasDate() ? QVariant(from->Date().Value) : QVariant();
                const QVariant b = to->HasDate() ? QVariant(to->Date().Value) : QVariant();
                userEdited(row, a.isNull() && b.isNull() ? QVariant() : QVariant(QVariantList{a, b}));
            });
            d->installEventFilter(this);
            d->setProperty("tbxRowEditor", QVariant::fromValue<void*>(row));
        }
        ed = box;
        break;
    }
    }
    ed->setProperty("tbxRowEditor", QVariant::fromValue<void*>(row));
    ed->installEventFilter(this);
    row->editor_ = ed;
    handPalette(ed);
    // From here a sub-editor goes its own way, because it has no tree item to carry a widget or
    // size.
    if (TcxEditorRow* owner = row->owner_) {
        // a sub-editor: its caption, then the editor, after the ones before it
        auto* hl = static_cast<QHBoxLayout*>(owner->editor_->layout());
        auto* label = new QLabel(row->caption_);
        row->subLabel_ = label;
        hl->addWidget(label);
        hl->addWidget(ed, 1);
        // Measured again after each addition so that the row grows with its tallest editor, with
        // 22 pixels as the least height.
        owner->item_->setSizeHint(1, QSize(owner->editor_->sizeHint().width(), qMax(owner->editor_->sizeHint().height(), 22)));
        row->showValue();
        return;
    }
    tree_->setItemWidget(row->item_, 1, ed);
    // A memo's fixed height shows up as a finite maximumHeight and is used as it is; other editors
    // keep the default maximum and use their size hint. A hint of 20 is raised to 22 below.
    const int h = ed->maximumHeight() < QWIDGETSIZE_MAX ? ed->maximumHeight() : ed->sizeHint().height();
    row->item_->setSizeHint(1, QSize(ed->sizeHint().width(), qMax(h, 22)));
    if (row->kind_ == ekMemo)
        row->item_->setTextAlignment(0, Qt::AlignLeft | Qt::AlignTop);
    // Shows the initial null; a fresh spin box would otherwise display a number the row does not
    // have.
    row->showValue();
}

// Ignores case and returns the first match in the order of adding, sub-editors included; null when
// there is none.
TcxEditorRow* TcxVerticalGrid::RowByName(const QString& name) const
{
    for (auto& r : rows_)
        if (r->name_.compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

TcxCategoryRow* TcxVerticalGrid::CategoryByName(const QString& name) const
{
    for (auto& c : cats_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

// Stores what the user entered without calling showValue, since rewriting the widget would disturb
// the cursor during typing. Handlers run last, when value, colour and focused row are up to date.
void TcxVerticalGrid::userEdited(TcxEditorRow* row, const QVariant& v)
{
    if (row->kind_ == ekMemo && row->maxLength_ > 0 && v.toString().size() > row->maxLength_) {
        // With a limit of 10, pasting up to 12 characters keeps the first 10. SetValue rewrites
        // the whole memo text, which loses the cursor position, so it is then moved to the end.
        row->SetValue(v.toString().left(row->maxLength_));   // a memo has no limit of its own
        if (auto* pe = qobject_cast<QPlainTextEdit*>(row->editor_.data()))
            pe->moveCursor(QTextCursor::End);
        setFocusedInternal(row);
        emit EditValueChanged(row);
        return;
    }
    row->value_ = v;
    paintRow(row);
    setFocusedInternal(row);
    emit EditValueChanged(row);
}

// The one place where focused_ changes. Repeated calls for the same row return early, so
// entryValue_ keeps the value from when the row was entered and FocusedRowChanged is not raised
// twice.
void TcxVerticalGrid::setFocusedInternal(TcxEditorRow* row)
{
    if (row == focused_)
        return;
    TcxEditorRow* prev = focused_;
    focused_ = row;
    entryValue_ = row ? row->value_ : QVariant();
    // A sub-editor has no item of its own, so its owner's row is scrolled into view.
    if (QTreeWidgetItem* it = row ? (row->owner_ ? row->owner_->item_ : row->item_) : nullptr)
        tree_->scrollToItem(it);
    emit FocusedRowChanged(prev, row);
}

bool TcxVerticalGrid::keyboardInside() const
{
    // The window's focusWidget is used rather than the application's, so the answer also holds
    // while the window is inactive.
    const QWidget* fw = window()->focusWidget();
    return fw && isAncestorOf(fw);
}

void TcxVerticalGrid::SetFocusedRow(TcxEditorRow* row)
{
    if (row && row->editor_ && row->visible_ && keyboardInside())
        row->editor_->setFocus(Qt::OtherFocusReason);
    // When setFocus has already produced a FocusIn, the event filter has done this and the call
    // returns at once. It matters when the keyboard is elsewhere or row is null.
    setFocusedInternal(row);
}

bool TcxVerticalGrid::FocusNextRow(bool forward)
{
    const std::vector<TcxEditorRow*> order = tabRows();
    if (order.empty())
        return false;
    // A focused row that is null, hidden or read-only is not in the list, so the move starts at
    // the first row, or at the last when going backwards. With A, B, C and C focused, forward
    // finds nothing and returns false.
    auto it = std::find(order.begin(), order.end(), focused_);
    TcxEditorRow* next = nullptr;
    if (it == order.end())
        next = forward ? order.front() : order.back();
    else if (forward && it + 1 != order.end())
        next = *(it + 1);
    else if (!forward && it != order.begin())
        next = *(it - 1);
    if (!next)
        return false;
    if (next->editor_)
        next->editor_->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    setFocusedInternal(next);
    return true;
}

std::vector<TcxEditorRow*> TcxVerticalGrid::tabRows() const
{
    // in screen order, skipping hidden rows and rows of collapsed or hidden categories
    std::vector<TcxEditorRow*> order;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree_->topLevelItem(i);
        auto visit = [&](QTreeWidgetItem* it) {
            for (auto& r : rows_) {
                if (r->item_ != it || !r->visible_)
                    continue;
                // The multi row itself is no stop; its editable sub-editors take its place in the
                // order they were added.
                if (r->kind_ == ekMulti) {
                    for (TcxEditorRow* sub : r->subRows_)
                        if (sub->visible_ && !sub->readOnly_)
                            order.push_back(sub);
                } else if (!r->readOnly_) {
                    order.push_back(r.get());
                }
            }
        };
        // Covers rows that stand outside a category. For a category's item no row matches, and its
        // rows follow as children.
        visit(top);
        if (!top->isHidden() && top->isExpanded())
            for (int k = 0; k < top->childCount(); ++k)
                visit(top->child(k));
    }
    return order;
}

// Works through SetValue, so the widgets are emptied without EditValueChanged.
void TcxVerticalGrid::ClearValues()
{
    for (auto& r : rows_)
        r->Clear();
}

void TcxVerticalGrid::SetRowHeaderWidth(int w)
{
    tree_->setColumnWidth(0, w);
}

int TcxVerticalGrid::RowHeaderWidth() const
{
    return tree_->columnWidth(0);
}

void TcxVerticalGrid::ExpandAll()
{
    for (auto& c : cats_)
        c->SetExpanded(true);
}

void TcxVerticalGrid::CollapseAll()
{
    for (auto& c : cats_)
        c->SetExpanded(false);
}

void TcxVerticalGrid::paintRow(TcxEditorRow* row)
{
    if (!OnDrawValue || !row->editor_)
        return;
    const QBrush b = OnDrawValue(*row);
    // A memo paints its text area on the viewport, so the colour has to go there.
    QWidget* target = row->editor_;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(target))
        target = pe->viewport();
    if (b.style() == Qt::NoBrush) {
        target->setPalette(QPalette());
        target->setAutoFillBackground(false);
        return;
    }
    QPalette p = target->palette();
    // Widgets draw their background from different roles: fields use Base, plain boxes Window and
    // buttons Button. Setting the three lets one brush suit the different editor kinds.
    p.setBrush(QPalette::Base, b);
    p.setBrush(QPalette::Window, b);
    p.setBrush(QPalette::Button, b);
    target->setPalette(p);
    target->setAutoFillBackground(true);
}

// Climbs from the widget to the nearest ancestor tagged with a row, so parts inside a composite
// editor resolve to their row. Stops at the grid and returns null when no tag is found.
TcxEditorRow* TcxVerticalGrid::rowOfEditor(QObject* o) const
{
    for (QObject* p = o; p; p = p->parent()) {
        const QVariant v = p->property("tbxRowEditor");
        if (v.isValid())
            return static_cast<TcxEditorRow*>(v.value<void*>());
        if (p == this)
            break;
    }
    return nullptr;
}

// Handles focus and keys for the editors. Returning true keeps a key from the widget; keys not
// claimed here go on to it as usual.
bool TcxVerticalGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (TcxEditorRow* row = rowOfEditor(watched))
            setFocusedInternal(row);
    } else if (event->type() == QEvent::KeyPress) {
        TcxEditorRow* row = rowOfEditor(watched);
        auto* ke = static_cast<QKeyEvent*>(event);
        if (row) {
            // a handler takes a key by accepting it
            ke->ignore();
            emit EditorKeyDown(row, ke);
            if (ke->isAccepted())
                return true;
            // No handler took the key, so the accepted state it had on arrival is restored before
            // the grid and the widget deal with it.
            ke->accept();
            const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            // The keypad's Enter carries KeypadModifier, which is masked out so that it works like
            // the main one. The key is used up even when the button is disabled.
            if (row->kind_ == ekButton && (enter || ke->key() == Qt::Key_Space) && !(ke->modifiers() & ~Qt::KeypadModifier)) {
                if (auto* b = qobject_cast<QPushButton*>(row->editor_.data()); b && b->isEnabled())
                    b->click();
                return true;
            }
            // Enter in a memo is left to the widget, which starts a new line; Tab still leaves the
            // memo.
            const bool memoEnter = enter && row->kind_ == ekMemo;
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            const bool tab = (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
                             && !(mods & (Qt::ControlModifier | Qt::AltModifier));
            if ((enter && !memoEnter && mods == Qt::NoModifier) || tab) {
                // With the popup open, the key belongs to the list, where it settles the choice.
                if (auto* cb = qobject_cast<QComboBox*>(watched); cb && cb->view()->isVisible())
                    return false;
                // Past the last row (before the first) the focus leaves the grid.
                const bool forward = !(ke->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
                if (!FocusNextRow(forward))
                    FocusOutOf(this, forward);
                return true;
            }
            // Esc is taken only when there is something to undo. Otherwise it passes on, so it can
            // still serve the surrounding window.
            if (ke->key() == Qt::Key_Escape && mods == Qt::NoModifier && !row->readOnly_ && row == focused_
                && row->value_ != entryValue_) {
                // Esc drops what was typed into the row since the user came to it.
                const QVariant back = entryValue_;
                row->SetValue(back);
                // SetValue has shown the old value silently; this second step raises
                // EditValueChanged, so handlers learn that the value went back.
                userEdited(row, row->value_);
                return true;
            }
            if (row->kind_ == ekDate && ke->key() == Qt::Key_Delete && ke->modifiers() == Qt::NoModifier
                && !row->readOnly_) {
                row->SetValue(QVariant());   // the user empties the date
                userEdited(row, QVariant());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tbx
