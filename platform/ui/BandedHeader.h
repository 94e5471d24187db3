#pragma once
// A caption over several columns of a grid, and the header that paints it:
// two lines, each band's caption over the sections of its fields and the
// fields' own captions under it; a section in no band spans both lines.

#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tbx {

// One caption over several columns (by field name).
struct TColumnBand {
    QString Caption;
    QStringList Fields;
};

// A header of two lines: each band's caption over the sections of its fields,
// the fields' own captions under it; sections in no band span both lines.
class TBandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeader(QWidget* parent = nullptr);
    ~TBandedHeader() override;
    // Bands by section (logical column); an empty list is a one-line header.
    void SetBands(std::vector<std::pair<QString, std::vector<int>>> bands);
    QString BandOf(int section) const;
protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
private:
    std::vector<std::pair<QString, std::vector<int>>> bands_;
};

} // namespace tbx
