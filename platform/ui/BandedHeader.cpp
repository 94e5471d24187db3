/*
 * Paints a table header in two lines when columns are grouped under bands. SetBands stores the
 * captions with their logical sections, sizeHint doubles the height while there are bands, and
 * paintSection draws a banded section as a slice of the band's caption above the normal section.
 */
#include "platform/ui/BandedHeader.h"

#include <QPainter>
#include <algorithm>
#include <climits>

namespace tbx {

TBandedHeader::TBandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header made by hand does not react to clicks by default, and sorting by a click on a
    // column needs it.
    setSectionsClickable(true);
    setHighlightSections(false);
}

TBandedHeader::~TBandedHeader() = default;

void TBandedHeader::SetBands(std::vector<std::pair<QString, std::vector<int>>> bands)
{
    bands_ = std::move(bands);
    // The height depends on whether there are bands, so the layout must ask for sizeHint again
    // before the repaint.
    updateGeometry();
    viewport()->update();
}

QString TBandedHeader::BandOf(int section) const
{
    for (const auto& b : bands_)
        if (std::find(b.second.begin(), b.second.end(), section) != b.second.end())
            return b.first;
    return QString();
}

QSize TBandedHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (!bands_.empty())
        s.setHeight(s.height() * 2);
    return s;
}

void TBandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const std::pair<QString, std::vector<int>>* band = nullptr;
    for (const auto& b : bands_)
        if (std::find(b.second.begin(), b.second.end(), logicalIndex) != b.second.end())
            band = &b;
    if (!band) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int half = rect.height() / 2;
    // the band's caption across all its shown sections, painted by each over its own part
    int left = INT_MAX, right = INT_MIN;
    // Sections at 100 and 180, 80 and 60 wide, give a caption from 100 to 240. Hidden sections are
    // left out so that they don't stretch it.
    for (int s : band->second) {
        if (isSectionHidden(s))
            continue;
        const int x = sectionViewportPosition(s);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(s));
    }
    const QRect top(left, rect.top(), right - left, half);
    painter->save();
    // The full caption is drawn for each section but clipped to that section's width, so the
    // slices join into one centred text.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    painter->fillRect(top, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawRect(top.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    QFont f = painter->font();
    f.setBold(true);
    painter->setFont(f);
    painter->drawText(top, Qt::AlignCenter, band->first);
    painter->restore();
    painter->save();
    // The lower part takes what is left after the halving: a height of 41 splits into 20 and 21,
    // with no gap.
    QHeaderView::paintSection(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), logicalIndex);
    painter->restore();
}

} // namespace tbx
