// Pictures of the act form as a clerk sees it: a new act being entered, a
// stored act shown, and the search box. Every caption must be whole: no label
// or button is narrower than its text needs.
#include "zeda/tests/test_act_fixture.h"
#include "tests/support/FormShot.h"
#include "tests/support/FormLook.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDir>
#include <QGroupBox>
#include <QScrollArea>

using namespace acttest;
using zeda::TfrmAct;

namespace {

using tbxtest::CutCaptions;

// The widget with its whole content laid out at its full height (the sheet
// scrolls in the program), grabbed and saved.
void Shoot(QWidget* w, const QString& name, QSize size) { tbxtest::ShootAndLook(w, name, size); }

class ActRender : public ActFixture {};

} // namespace

TEST_F(ActRender, NewActDisplayAndSearch)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f);
    // the page at its full height, so the picture holds every field
    QWidget* content = f.sbxAct->widget();
    Shoot(&f, "act-new", QSize(1100, 800));
    const int full = content->sizeHint().height();
    Shoot(&f, "act-new-full", QSize(1100, full + 120));
    EXPECT_EQ(CutCaptions(&f), QStringList());
    f.pcActPages->setCurrentIndex(1);
    Shoot(&f, "act-new-page2", QSize(1100, full + 120));
    EXPECT_EQ(CutCaptions(&f), QStringList());

    // the order of the first page, top to bottom
    f.pcActPages->setCurrentIndex(0);
    QApplication::processEvents();
    auto top = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    EXPECT_LT(top(f.grpRegData), top(f.pcActPages));
    EXPECT_LT(top(f.grpWitnes), top(f.grpFirmWitness));
    EXPECT_LT(top(f.grpFirmWitness), top(f.grpCheckData));
    EXPECT_LT(top(f.grpCheckData), top(f.grpAddress));
    EXPECT_LT(top(f.grpAddress), top(f.gbViolation));
    EXPECT_LT(top(f.gbAddress), top(f.pnActPerInfo));
    // the originals beside the page, the buttons below it
    EXPECT_GT(f.orgvAct->mapTo(&f, QPoint(0, 0)).x(), f.pcActPages->mapTo(&f, QPoint(0, 0)).x() + f.pcActPages->width() - 5);
    EXPECT_GT(top(f.pnlButton), top(f.sbxAct) + f.sbxAct->height() - 5);

    f.btnSave->click();
    ASSERT_GT(f.CurrentActId(), 0);
    Shoot(&f, "act-display", QSize(1100, full + 160));
    EXPECT_EQ(CutCaptions(&f), QStringList());
    EXPECT_LT(top(f.pnRegInfo), top(f.grpRegData));

    // the search box, docked as the host docks it
    f.preparesearchpan();
    QWidget searchWindow;
    auto* lay = new QVBoxLayout(&searchWindow);
    lay->addWidget(f.bgbActSearch);
    f.cbSIssDate->click();
    Shoot(&searchWindow, "act-search", QSize(620, f.bgbActSearch->sizeHint().height() + 20));
    EXPECT_EQ(CutCaptions(&searchWindow), QStringList());
    f.bgbActSearch->setParent(f.tsSearchAct);
}

// A clerk's laptop has a 1366x768 screen: the new-act window and its buttons
// must fit it (the act page scrolls inside).
TEST_F(ActRender, NewActFitsASmallScreen)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    const QSize min = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(min.width(), 1340) << min.width();
    EXPECT_LE(min.height(), 700) << min.height();
}

// The act date's calendar greys the days after today; an offender's long
// stored name stands in its box from the start.
TEST_F(ActRender, DateCalendarAndALongOffenderName)
{
    const QString name = QStringLiteral("Сдружение \"Обединени търговци на открито от централната градска част на София\""
                                        " и прилежащите квартали, регистрирано по Закона за юридическите лица");
    const int cor = NewCor(name, "175123456");
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f);
    HostOf(0).CorAnswers = {cor};
    f.sbFindCorName->click();
    Shoot(&f, "act-long-offender", QSize(1100, 800));
    EXPECT_EQ(f.edActName->text(), name);
    EXPECT_EQ(f.edActName->cursorPosition(), 0);   // the name is read from its start
    QWidget* dropDown = f.dtpActDate->calendarWidget()->window();
    dropDown->show();
    QApplication::processEvents();
    const QString path = tbxtest::ShotPath("act-date-calendar.png");
    ASSERT_TRUE(dropDown->grab().save(path)) << path.toStdString();
    EXPECT_EQ(f.dtpActDate->calendarWidget()->maximumDate(), QDate::currentDate());
    dropDown->hide();
}
