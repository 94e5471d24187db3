// Pictures of the fine-ticket form as a clerk sees it, for both plugs: a new
// ticket being entered, a stored one shown, and the search box docked as the
// host docks it. Each picture is asked what a person would find wrong.
#include "zeda/tests/test_fish_fixture.h"

#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"


using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

void Shoot(QWidget* w, const QString& name, QSize size)
{
    w->resize(size);
    w->show();
    QApplication::processEvents();
    const QString path = tbxtest::ShotPath(name + ".png");
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(w);
}

class FishRender : public FishFixture {};

} // namespace

TEST_F(FishRender, NewTicketDisplayAndSearchOfBothPlugs)
{
    for (int plug : {25, 26}) {
        SCOPED_TRACE(plug);
        const QString tag = QString::number(plug);
        TfrmFishDoc& f = NewFish(plug);
        f.SetShowMode(2);
        FillGood(f, plug == 26 ? "ОД-0000055" : "ФШ-0000055");
        const int full = f.sbxFDoc->widget()->sizeHint().height();
        Shoot(&f, "fish-new-" + tag, QSize(1000, 760));
        Shoot(&f, "fish-new-full-" + tag, QSize(1000, full + 200));
        // the order the sheet shows, top to bottom
        auto top = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
        EXPECT_LT(top(f.bgbRegData), top(f.bgbAddress));
        EXPECT_LT(top(f.bgbAddress), top(f.gbDescr));
        EXPECT_LT(top(f.gbDescr), top(f.pnlArticles));
        EXPECT_LT(top(f.pnlArticles), top(f.pnlArticles2));
        EXPECT_LT(top(f.cbnFDType), top(f.cbnMadeBy));
        EXPECT_EQ(f.gbMPS->isVisible(), plug == 26);
        if (plug == 26)
            EXPECT_LT(top(f.cbWrong), top(f.gbMPS));
        EXPECT_GT(top(f.pnlBott), top(f.sbxFDoc) + f.sbxFDoc->height() - 5);

        f.btnSave->click();
        ASSERT_GT(f.CurrentDocId(), 0);
        Shoot(&f, "fish-saved-" + tag, QSize(1000, 760));
        TfrmFishDoc& v = NewFish(plug);
        v.SetShowMode(1);
        v.ShowPlug(f.CurrentDocId());
        Shoot(&v, "fish-display-" + tag, QSize(1000, full + 120));

        v.PrepareSearchPan();
        QWidget searchWindow;
        auto* lay = new QVBoxLayout(&searchWindow);
        lay->addWidget(v.gbSearch);
        v.srccbCreatedDate->click();
        searchWindow.show();
        QApplication::processEvents();
        Shoot(&searchWindow, "fish-search-" + tag, QSize(700, v.gbSearch->sizeHint().height() + 20));
        v.gbSearch->setParent(v.tsSrcFDoc);
    }
}

// A clerk's laptop has a 1366x768 screen: the ticket window and its buttons fit.
TEST_F(FishRender, NewTicketFitsASmallScreen)
{
    TfrmFishDoc& f = NewFish(26);
    f.SetShowMode(2);
    const QSize min = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(min.width(), 1340) << min.width();
    EXPECT_LE(min.height(), 700) << min.height();
}
