// How the act form shows itself to a clerk: a stored act whose fields are all
// locked alike, a failed check that brings the field it names into sight, and
// the wheel that scrolls the form past its combos.
#include "zeda/tests/test_act_fixture.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include "host/comps/ShowLock.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/subforms/uAddDocHolder.h"

#include <QAbstractSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace acttest;
using zeda::TfrmAct;

namespace {

class ActView : public ActFixture {
protected:
    // A stored act, shown as the host shows it.
    TfrmAct& StoredAct()
    {
        TfrmAct& f = NewForm();
        f.SetShowMode(2);
        FillGoodAct(f);
        f.AddDocs()->cxvgeServRajNum->SetValue("П-12");
        f.btnSave->click();
        EXPECT_GT(f.CurrentActId(), 0);
        f.resize(1100, 800);
        f.show();
        QApplication::processEvents();
        return f;
    }
    // The fields the show mode locks: every bound control and the act's own.
    static std::vector<QWidget*> ModeLocked(TfrmAct& f)
    {
        std::vector<QWidget*> out;
        for (int i = 0; i < f.Wctr()->Count(); ++i)
            out.push_back(f.Wctr()->Getwcextender(i)->Control);
        for (QWidget* w : std::initializer_list<QWidget*>{f.edActName, f.edActEGN, f.edActCity, f.edActAddr, f.dtpCommitTime,
                                                          f.AddDocs()->cxVGAddDocs})
            out.push_back(w);
        return out;
    }
    // Open in a new act only, also while a stored act is edited.
    static std::vector<QWidget*> NewOnly(TfrmAct& f) { return {f.cbnActType, f.edActNumber, f.dtpActDate, f.rgSubectType}; }
    static QRect RectIn(const QWidget* w, const QWidget* in) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); }
};

TEST_F(ActView, InDisplayModeEveryLockedFieldLooksLockedAlike)
{
    TfrmAct& f = StoredAct();
    const QColor shade = tbx::LockedFieldColor(&f);
    const QColor text = f.palette().color(QPalette::Active, QPalette::Text);
    std::vector<QWidget*> all = ModeLocked(f);
    for (QWidget* w : NewOnly(f))
        all.push_back(w);
    for (QWidget* w : all) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(tbx::IsShowLocked(w));
        const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(w->palette().color(g, QPalette::Base), shade);
        EXPECT_EQ(w->palette().color(g, QPalette::Text), text) << "read-only combos keep their text readable";
    }
    // the rows of the follow-up grid too: their text as dark as in an open field
    {
        QWidget* ed = f.AddDocs()->cxvgeServRajNum->Editor();
        ASSERT_NE(ed, nullptr);
        EXPECT_FALSE(ed->isEnabled());
        EXPECT_EQ(ed->palette().color(QPalette::Disabled, QPalette::Text), text);
        EXPECT_EQ(ed->palette().color(QPalette::Disabled, QPalette::Base), shade);
    }
    // The picture: the registration data and both pages of a stored act.
    const int full = f.sbxAct->widget()->sizeHint().height();
    f.resize(1100, full + 160);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("act-display-locked.png")));
    tbxtest::ExpectLooksRight(&f);
    f.pcActPages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("act-display-locked-page2.png")));
    tbxtest::ExpectLooksRight(&f);
    f.pcActPages->setCurrentIndex(0);

    // Editing opens what the edit may change; type, number, date and subject type stay locked.
    f.btnEdit->click();
    ASSERT_TRUE(f.InEdit());
    for (QWidget* w : ModeLocked(f)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(tbx::IsShowLocked(w));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), f.palette().color(QPalette::Active, QPalette::Base));
    }
    for (QWidget* w : NewOnly(f))
        EXPECT_TRUE(tbx::IsShowLocked(w)) << w->objectName().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("act-edit.png")));
    tbxtest::ExpectLooksRight(&f);
    // Leaving the edit locks them again, alike.
    f.sbCancel->click();
    for (QWidget* w : ModeLocked(f))
        EXPECT_TRUE(tbx::IsShowLocked(w)) << w->objectName().toStdString();
    // A new act opens everything.
    f.sbNewAct->click();
    ASSERT_EQ(f.ShowMode(), 2);
    for (QWidget* w : all)
        EXPECT_FALSE(tbx::IsShowLocked(w)) << w->objectName().toStdString();
}

TEST_F(ActView, ASaveWithoutTheOrdinanceShowsTheOrdinanceAndItsHint)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f);
    f.Articles()->cbnNaredba->setidx(-1);
    f.resize(1100, 760);
    f.show();
    f.activateWindow();
    f.pcActPages->setCurrentIndex(1);   // the clerk was on the second page, at its top
    QApplication::processEvents();
    f.sbxAct->verticalScrollBar()->setValue(0);
    QWidget* naredba = f.Articles()->cbnNaredba;
    dialogs->SetShowBlinks(true);
    f.btnSave->click();
    QApplication::processEvents();

    EXPECT_EQ(f.CurrentActId(), 0) << "nothing saved";
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Widget.data(), naredba);
    EXPECT_EQ(dialogs->Blinks().back().Text, "Изберете Наредба !");
    EXPECT_EQ(f.pcActPages->currentWidget(), f.ts1);
    const QRect vp(f.sbxAct->viewport()->mapTo(&f, QPoint(0, 0)), f.sbxAct->viewport()->size());
    EXPECT_TRUE(vp.contains(RectIn(naredba, &f))) << "the ordinance is in sight";
    EXPECT_TRUE(naredba->hasFocus());
    QLabel* hint = nullptr;
    for (QLabel* l : f.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith("blinkhint_") && l->isVisible())
            hint = l;
    ASSERT_NE(hint, nullptr);
    const QRect h = hint->geometry();
    EXPECT_FALSE(h.intersects(RectIn(naredba, &f)));
    EXPECT_TRUE(h.adjusted(-6, -6, 6, 6).intersects(RectIn(naredba, &f))) << "the hint stands beside the ordinance";
    EXPECT_TRUE(vp.contains(h)) << "the hint is in sight too";
    // it covers none of the fields the clerk sees around it
    for (QWidget* w : f.tsNewAct->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w);
        if (!input || w == naredba || naredba->isAncestorOf(w) || !w->isVisible() || w->visibleRegion().isEmpty())
            continue;
        const QRect seen(w->mapTo(&f, w->visibleRegion().boundingRect().topLeft()), w->visibleRegion().boundingRect().size());
        EXPECT_FALSE(h.intersects(seen)) << "the hint covers " << w->objectName().toStdString();
    }
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("act-blink-naredba.png")));
    tbxtest::ExpectLooksRight(&f);
}

TEST_F(ActView, TheWheelOverTheRegionCombosScrollsTheForm)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    f.resize(1100, 600);
    f.show();
    QApplication::processEvents();
    f.edActNumber->setFocus();
    QScrollBar* bar = f.sbxAct->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (tbx::TComboBoxNew* cb : {f.cbnActRajon, f.cbnObjectKind, f.cbnMakerPost}) {
        SCOPED_TRACE(cb->objectName().toStdString());
        bar->setValue(0);
        const int before = cb->currentIndex();
        const QPointF at(cb->width() / 2.0, cb->height() / 2.0);
        QWheelEvent e(at, cb->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(cb, &e);
        EXPECT_EQ(cb->currentIndex(), before);
        EXPECT_GT(bar->value(), 0);
    }
}

} // namespace
