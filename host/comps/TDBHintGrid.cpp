/*
 * Adds hints to the column captions of a data grid. Texts are kept under lower-cased field names,
 * so lookup ignores case; the event filter turns the mouse position over the header into a column,
 * then a field, then its hint.
 */
#include "TDBHintGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

namespace tbx {

TDBHintGrid::TDBHintGrid(QWidget* parent) : TDataGrid(parent)
{
    // The header is a scroll area, so its tooltip events arrive at the viewport, not at the header
    // itself.
    horizontalHeader()->viewport()->installEventFilter(this);
}

TDBHintGrid::~TDBHintGrid() = default;

void TDBHintGrid::SetColumnHint(const QString& fieldName, const QString& hint)
{
    hints_.insert(fieldName.toLower(), hint);
}

QString TDBHintGrid::ColumnHint(const QString& fieldName) const
{
    return hints_.value(fieldName.toLower());
}

QString TDBHintGrid::CellHint(int viewRow, int column) const
{
    return model()->index(viewRow, column).data(Qt::ToolTipRole).toString();
}

bool TDBHintGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == horizontalHeader()->viewport() && e->type() == QEvent::ToolTip && DataSet()) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int col = horizontalHeader()->logicalIndexAt(he->pos());
        const int f = Model()->FieldOfColumn(col);
        // Without a field or a hint the event goes on to the base grid.
        if (f >= 0) {
            const QString hint = ColumnHint(DataSet()->FieldDef(f).Name);
            if (!hint.isEmpty()) {
                QToolTip::showText(he->globalPos(), hint, this);
                return true;
            }
        }
    }
    return TDataGrid::eventFilter(watched, e);
}

} // namespace tbx
