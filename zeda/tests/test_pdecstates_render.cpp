// Pictures of the state-algorithm editor with a seeded algorithm: the tree
// with its icons and slot colours, the coloured state list, the edit panel.
// Captions must be whole and the colours those of the states.
#include "zeda/tests/test_pdecstates_fixture.h"

#include "tests/support/TestShots.h"
#include "tests/support/FormLook.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

using namespace pdstest;

namespace {

using tbxtest::CutCaptions;

// Whether any pixel of the rectangle of the picture has the colour, give or
// take what smoothing the glyphs' edges leaves of it.
bool HasColour(const QImage& img, const QRect& r, const QColor& c, int tolerance = 0)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance)
                return true;
        }
    return false;
}

class StatesRender : public StatesFixture {};

TEST_F(StatesRender, SeededAlgorithm)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    PickState("Обжалвано");
    f.tvStateGroups->setCurrentItem(Node("Връчено"));
    f.tvStateGroups->setFocus();
    QApplication::processEvents();
    const QImage img = f.grab().toImage();
    ASSERT_TRUE(img.save(tbxtest::ShotPath("pdecstates.png")));
    EXPECT_EQ(CutCaptions(&f), QStringList());

    // the tree left, the states right, the algorithms above both
    auto left = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).x(); };
    auto top = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    EXPECT_LT(left(f.gbStateGroups), left(f.gbStates));
    EXPECT_LT(top(f.cbAlgs), top(f.gbStateGroups));
    EXPECT_LT(top(f.lstStates), top(f.edStateTXT));
    EXPECT_LT(top(f.edStateTXT), top(f.edStateURI));
    EXPECT_GE(f.gbStates->width(), 470);

    // every group and slot node has its level's icon
    for (const char* node : {"Начало", "Връчване", "Образувано", "Платено"})
        EXPECT_FALSE(Node(node)->icon(0).isNull()) << node;
    EXPECT_NE(Node("Начало")->icon(0).cacheKey(), Node("Платено")->icon(0).cacheKey());
    EXPECT_FALSE(f.btnAdd->icon().isNull());
    EXPECT_FALSE(f.btEdit->icon().isNull());
    EXPECT_FALSE(f.btnAddAlg->icon().isNull());

    // the slots and the list lines in their states' colours
    // the text of a node, right of its icon
    auto inTree = [&](const char* node) {
        const QRect r = f.tvStateGroups->visualItemRect(Node(node)).adjusted(28, 0, 0, 0) &
                        f.tvStateGroups->viewport()->rect();
        return QRect(f.tvStateGroups->viewport()->mapTo(&f, r.topLeft()), r.size());
    };
    EXPECT_TRUE(HasColour(img, inTree("Обжалвано"), QColor(0xFF, 0, 0)));
    EXPECT_TRUE(HasColour(img, inTree("Платено"), QColor(0, 0, 0x80)));
    EXPECT_TRUE(HasColour(img, inTree("Образувано"), QColor(0, 0, 0xFF)));
    EXPECT_FALSE(HasColour(img, inTree("Връчване"), QColor(0, 0x80, 0))) << "groups are black";
    auto inList = [&](int row) {
        const QRect r = f.lstStates->visualItemRect(f.lstStates->item(row));
        return QRect(f.lstStates->viewport()->mapTo(&f, r.topLeft()), r.size());
    };
    EXPECT_TRUE(HasColour(img, inList(1), QColor(0, 0x80, 0)));
    EXPECT_TRUE(HasColour(img, inList(4), QColor(0x80, 0, 0)));
    // the picked line is drawn on white like the others
    EXPECT_EQ(img.pixelColor(inList(2).topLeft() + QPoint(1, 1)), QColor(Qt::white));
    // the selected node has white text while the tree has the focus
    EXPECT_TRUE(HasColour(img, inTree("Връчено"), QColor(Qt::white), 24));

    // the selected node turns black when the focus leaves the tree
    f.edStateTXT->setFocus();
    QApplication::processEvents();
    const QImage unfocused = f.grab().toImage();
    ASSERT_TRUE(unfocused.save(tbxtest::ShotPath("pdecstates-unfocused.png")));
    EXPECT_TRUE(HasColour(unfocused, inTree("Връчено"), QColor(Qt::black), 24));
    EXPECT_FALSE(HasColour(unfocused, inTree("Връчено"), QColor(Qt::white), 24));

    f.pmStateGrps->popup(f.mapToGlobal(QPoint(100, 100)));
    QApplication::processEvents();
    ASSERT_TRUE(f.pmStateGrps->grab().save(tbxtest::ShotPath("pdecstates-menu.png")));
    f.pmStateGrps->hide();
}

TEST_F(StatesRender, SmallestWindowKeepsEveryCaption)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const QSize min = f.minimumSizeHint();
    EXPECT_LE(min.width(), 1000);
    f.resize(min.expandedTo(QSize(800, 480)));
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pdecstates-small.png")));
    tbxtest::ExpectLooksRight(&f);
    EXPECT_EQ(CutCaptions(&f), QStringList());
}

} // namespace
