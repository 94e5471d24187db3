// Pictures of the constatation-document form as a clerk sees it: a new
// document being entered, a stored one shown, and the search box; each is
// checked for what a person would find wrong in it.
#include "zeda/tests/test_constation_fixture.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QScrollArea>

using namespace cdtest;
using zeda::TfrmConstationDoc;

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

class CdRender : public CdFixture {};

} // namespace

TEST_F(CdRender, NewDocumentDisplayAndSearch)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    Shoot(&f, "constation-new", QSize(1100, 800));
    const int full = f.sbxCDoc->widget()->sizeHint().height();
    Shoot(&f, "constation-new-full", QSize(1100, full + 120));
    // the groups from top to bottom
    auto top = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    EXPECT_LT(top(f.grpRegData), top(f.grpAddress));
    EXPECT_LT(top(f.grpAddress), top(f.grpFirmWitness));
    EXPECT_LT(top(f.grpFirmWitness), top(f.grpWitnes));
    EXPECT_LT(top(f.grpWitnes), top(f.pnlArticles));
    EXPECT_LT(top(f.pnlArticles), top(f.grpbPerscribtions));
    EXPECT_LT(top(f.grpbPerscribtions), top(f.grpVazrajenie));
    f.btnSave->click();
    ASSERT_GT(f.CurrentDocId(), 0) << dialogs->Texts().join(" | ").toStdString();

    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(f.CurrentDocId());
    Shoot(&v, "constation-stored", QSize(1100, full + 120));
    v.btnEdit->click();
    Shoot(&v, "constation-stored-edit", QSize(1100, 800));

    TfrmConstationDoc& s = NewCd(0, 0);
    s.PrepareSearchPan();
    QWidget box;
    new QVBoxLayout(&box);
    box.layout()->addWidget(s.grpSearch);
    Shoot(&box, "constation-search", QSize(700, 900));
    s.GiveSearchBoxBack();
}
