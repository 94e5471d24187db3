// The constatation-document form with the keyboard alone: a new document
// opened through the plug starts on its type, Tab walks the groups down in
// the order they show and skips the collapsed address, and "Настройки" opens
// its menu from the keyboard.
#include "zeda/tests/test_constation_fixture.h"

#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"

#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace cdtest;
using zeda::TfrmConstationDoc;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

class CdKeys : public CdFixture {
protected:
    void SetUp() override
    {
        CdFixture::SetUp();
        InitDLL(&Host());
    }
    void TearDown() override
    {
        StopDLL();
        CdFixture::TearDown();
    }
    // The group of the form a widget sits in, as an index in the order shown.
    static int GroupIndex(TfrmConstationDoc& f, QWidget* w)
    {
        const QList<QWidget*> groups = {f.grpRegData, f.grpAddress, f.grpFirmWitness, f.grpWitnes, f.pnlArticles,
                                        f.grpbPerscribtions, f.grpVazrajenie, f.pnlBottom};
        for (QWidget* p = w; p; p = p->parentWidget())
            if (const int i = int(groups.indexOf(p)); i >= 0)
                return i;
        return -1;
    }
    // Tab from the first stop until the focus leaves the groups of the sheet
    // or comes back; the groups passed, in order.
    static QList<int> GroupsOnTheWay(TfrmConstationDoc& f)
    {
        QList<int> out;
        QWidget* start = focused();
        for (int i = 0; i < 300; ++i) {
            const int g = GroupIndex(f, focused());
            if (out.isEmpty() || out.last() != g)
                out << g;
            QTest::keyClick(focused(), Qt::Key_Tab);
            if (focused() == start)
                break;
        }
        return out;
    }
};

} // namespace

TEST_F(CdKeys, ANewDocumentStartsOnItsTypeAndTabWalksTheGroupsDown)
{
    auto* plug = dynamic_cast<zeda::tZEDAFindProtPlug*>(CreatePlugin("ZEDAConstDoc", "Ver_1.1"));
    ASSERT_NE(plug, nullptr);
    plug->SetFormBeforeShow(0, 0);
    auto* f = qobject_cast<TfrmConstationDoc*>(plug->InputForm);
    f->resize(1100, 800);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QApplication::processEvents();
    EXPECT_EQ(focused(), f->cbnFPType) << (focused() ? focused()->objectName().toStdString() : "<none>");
    const QList<int> groups = GroupsOnTheWay(*f);
    // every group once, top to bottom (the originals beside the sheet have no group)
    QList<int> seen;
    for (int g : groups)
        if (g >= 0)
            seen << g;
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CdKeys, TabSkipsTheCollapsedAddressOfAStoredDocument)
{
    TfrmConstationDoc& n = NewCd();
    FillGood(n);
    n.btnSave->click();
    ASSERT_GT(n.CurrentDocId(), 0);
    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(n.CurrentDocId());
    v.btnEdit->click();
    v.resize(1100, 800);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ASSERT_TRUE(v.grpAddress->IsMinimized());
    v.cbnMadeBy->setFocus();
    const QList<int> groups = GroupsOnTheWay(v);
    EXPECT_FALSE(groups.contains(1));
    EXPECT_TRUE(groups.contains(2));
}

TEST_F(CdKeys, SettingsOpenTheirMenuAtTheButtonWithEnter)
{
    Exec(QString("update resolutors_nom set res_class = 1 where res_id = %1").arg(userId));
    TfrmConstationDoc& f = NewCd();
    f.resize(1100, 800);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.btnTune->isVisible());
    f.btnTune->setFocus();
    QRect at;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = f.pmSetUp->isVisible();
        at = f.pmSetUp->geometry();
        f.pmSetUp->close();
    });
    QTest::keyClick(f.btnTune, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    // at the button: under it, or above it where the screen ends
    const QRect button(f.btnTune->mapToGlobal(QPoint(0, 0)), f.btnTune->size());
    EXPECT_EQ(at.left(), button.left());
    EXPECT_TRUE(std::abs(at.top() - button.bottom() - 1) <= 4 || std::abs(at.bottom() + 1 - button.top()) <= 4)
        << at.top() << ".." << at.bottom() << " vs " << button.top() << ".." << button.bottom();
}
