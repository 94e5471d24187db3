/*
 * Keeps a tick and an optional id on each list item, and emits ClickCheck only for changes its own
 * setters did not make. AddItem and SetChecked raise byCode_ around their work, because
 * itemChanged fires for code as well as for clicks; the bulk setters go through SetChecked and
 * stay silent too. With more than one column, the grid is worked out again on each resize.
 */
#include "CheckListBox.h"

#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace tbx {

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!byCode_)
            emit ClickCheck(row(it));
    });
}

TCheckListBox::~TCheckListBox() = default;

int TCheckListBox::AddItem(const QString& text, int id, bool checked)
{
    byCode_ = true;
    auto* it = new QListWidgetItem(text, this);   // owned by the list
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // A negative id is not stored, so ItemId falls back to the position.
    if (id >= 0)
        it->setData(Qt::UserRole, id);
    byCode_ = false;
    return count() - 1;
}

bool TCheckListBox::Checked(int i) const
{
    const QListWidgetItem* it = item(i);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int i, bool on)
{
    if (QListWidgetItem* it = item(i)) {
        byCode_ = true;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        byCode_ = false;
    }
}

void TCheckListBox::SetAllChecked(bool on)
{
    for (int i = 0; i < count(); ++i)
        SetChecked(i, on);
}

void TCheckListBox::InvertChecked()
{
    for (int i = 0; i < count(); ++i)
        SetChecked(i, !Checked(i));
}

int TCheckListBox::ItemId(int i) const
{
    const QListWidgetItem* it = item(i);
    if (!it)
        return -1;
    const QVariant v = it->data(Qt::UserRole);
    // Without a stored id, the item at row 2 gives 2.
    return v.isValid() ? v.toInt() : i;
}

QString TCheckListBox::ItemText(int i) const
{
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

void TCheckListBox::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    arrange();
}

void TCheckListBox::arrange()
{
    if (columns_ <= 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setGridSize(QSize());
        return;
    }
    // Left to right in rows of `columns_` items.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Room for a scroll bar, so a long list keeps its columns.
    const int room = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    // With a room of 400 and 3 columns a cell is 133 wide; a cell never goes under 60, so a narrow
    // list fits fewer items in a row.
    const int w = std::max(60, room / columns_);
    setGridSize(QSize(w, fontMetrics().height() + 6));
}

void TCheckListBox::ShowEveryItem()
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(ItemText(i)));
    // Adds back the scroll bar and the 8 that arrange() takes off, plus the frame, which leaves
    // widest + 40 for each column.
    setMinimumWidth(columns_ * (widest + 40) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8 + 2 * frameWidth());
    // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows, and an empty list still gets one.
    const int rows = std::max(1, (count() + columns_ - 1) / columns_);
    setFixedHeight(rows * (fontMetrics().height() + 6) + 2 * frameWidth() + 6);
}

void TCheckListBox::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    if (columns_ > 1)
        arrange();
}

} // namespace tbx
