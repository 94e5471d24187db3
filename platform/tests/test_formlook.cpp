// The checks every picture test asks of a rendered form, tried on small
// planted forms: each fault is named by its check, and a sound form passes all.
#include "tests/support/FormLook.h"

#include "platform/ui/FocusOrder.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tbxtest;

namespace {

// The parent owns the edit and deletes it. The object name is the text by which the checks report
// it, so each test gives its edits distinct names.
QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A sound form: a group of labelled fields over a button, in layouts.
std::unique_ptr<QWidget> soundForm()
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName("frmSound");
    auto* v = new QVBoxLayout(w.get());
    auto* g = new QGroupBox("Данни за нарушителя", w.get());
    g->setObjectName("grpData");
    auto* grid = new QGridLayout(g);
    grid->addWidget(new QLabel("Име:", g), 0, 0);
    grid->addWidget(edit(g, "edName"), 0, 1);
    grid->addWidget(new QLabel("ЕГН:", g), 1, 0);
    grid->addWidget(edit(g, "edEGN"), 1, 1);
    v->addWidget(g);
    auto* b = new QPushButton("Запис", w.get());
    b->setObjectName("btnSave");
    v->addWidget(b);
    // The tab order is arranged once all the fields and the button exist, so that the chain takes
    // in every one of them.
    tbx::ArrangeTabOrder(w.get());
    // Showing the form makes the layouts place the children. Before that their geometry says
    // nothing about how the form looks.
    w->show();
    return w;
}

} // namespace

TEST(FormLook, SoundFormPassesEveryCheck)
{
    auto w = soundForm();
    // Each check returns its findings as a list of texts, and an empty list means that it found
    // nothing.
    EXPECT_EQ(CutCaptions(w.get()), QStringList());
    EXPECT_EQ(OverlappingInputs(w.get()), QStringList());
    EXPECT_EQ(OutsideWindow(w.get()), QStringList());
    EXPECT_EQ(TabOrderOutOfPlace(w.get()), QStringList());
    ExpectLooksRight(w.get());
}

TEST(FormLook, CutLabelButtonGroupAndHeaderAreNamed)
{
    QWidget w;
    w.resize(600, 400);
    auto* l = new QLabel("Дата на извършване на нарушението:", &w);
    l->setObjectName("lblDate");
    // No layout manages this window, so the 40 pixels stay as set, far too few for the caption.
    // The button and the group below are squeezed in the same way.
    l->setGeometry(0, 0, 40, 20);
    auto* b = new QPushButton("Регистрационни параметри", &w);
    b->setObjectName("sbRegParams");
    b->setGeometry(0, 30, 50, 25);
    auto* g = new QGroupBox("Нарушено законодателство", &w);
    g->setObjectName("grpArticles");
    g->setGeometry(0, 60, 60, 40);
    auto* t = new QTableView(&w);
    t->setObjectName("grdDocs");
    QStandardItemModel m(1, 1);
    m.setHorizontalHeaderItem(0, new QStandardItem("Дата на регистрация"));
    t->setModel(&m);
    // A stretched last section would widen the single column to fill the 300-pixel table, and its
    // caption would no longer be cut at 30.
    t->horizontalHeader()->setStretchLastSection(false);
    t->setColumnWidth(0, 30);
    t->setGeometry(0, 110, 300, 100);
    w.show();
    const QStringList cut = CutCaptions(&w);
    EXPECT_TRUE(cut.contains("lblDate: Дата на извършване на нарушението:")) << cut.join("|").toStdString();
    EXPECT_TRUE(cut.contains("sbRegParams: Регистрационни параметри")) << cut.join("|").toStdString();
    EXPECT_TRUE(cut.contains("grpArticles: Нарушено законодателство")) << cut.join("|").toStdString();
    EXPECT_TRUE(cut.contains("grdDocs: Дата на регистрация")) << cut.join("|").toStdString();
    // Exactly four findings: no caption is named twice and nothing else on the window is reported.
    EXPECT_EQ(cut.size(), 4) << cut.join("|").toStdString();
}

TEST(FormLook, TabsWiderThanTheirStripAreCut)
{
    QTabWidget t;
    t.setObjectName("pgc");
    t.addTab(new QWidget, "Нов констативен документ");
    t.addTab(new QWidget, "Търсене на констативни документи");
    // At 120 pixels the strip cannot hold both captions, at 700 it can. The same widget is asked
    // twice, so the result has to follow its current size.
    t.resize(120, 100);
    t.show();
    EXPECT_FALSE(CutCaptions(&t).isEmpty());
    t.resize(700, 100);
    EXPECT_EQ(CutCaptions(&t), QStringList());
}

TEST(FormLook, OverlappingEditsAreNamedAsAPair)
{
    QWidget w;
    w.resize(400, 200);
    edit(&w, "edFirst")->setGeometry(10, 10, 150, 24);
    // The first edit covers x 10 to 159 and y 10 to 33, and this one starts at 100, 20, so they
    // share 60 by 14 pixels. The third lies well below both. The pair is expected once, not once
    // from each side.
    edit(&w, "edSecond")->setGeometry(100, 20, 150, 24);
    edit(&w, "edApart")->setGeometry(10, 100, 150, 24);
    w.show();
    EXPECT_EQ(OverlappingInputs(&w), QStringList({"edFirst / edSecond"}));
}

TEST(FormLook, AnEditOffTheWindowOrCutByItsGroupIsNamed)
{
    QWidget w;
    w.setObjectName("frmPlanted");
    w.resize(300, 200);
    // Runs from x 250 to 400 in a window 300 wide.
    edit(&w, "edOff")->setGeometry(250, 10, 150, 24);
    auto* g = new QGroupBox("Група", &w);
    g->setObjectName("grpSmall");
    g->setGeometry(0, 60, 200, 80);
    // Its place is relative to the group: 100 + 150 = 250 passes the group's width of 200, though
    // it would still fit the window's 300. Each finding therefore names the container that cuts
    // the edit, not always the window.
    edit(g, "edCut")->setGeometry(100, 30, 150, 24);
    edit(g, "edInside")->setGeometry(10, 30, 80, 24);
    w.show();
    EXPECT_EQ(OutsideWindow(&w), QStringList({"edOff: frmPlanted", "edCut: grpSmall"}));
}

TEST(FormLook, TheContentOfAScrollAreaIsTheWindowOfWhatItHolds)
{
    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    content->setObjectName("content");
    content->resize(400, 600);
    // Far below the 100 pixels in view but within the content's height of 600, so scrolling
    // reaches it and it is not a finding.
    edit(content, "edFarDown")->setGeometry(10, 500, 150, 24);
    // Ends at 450, past the content's width of 400, where no scrolling can bring it into view.
    edit(content, "edBeyond")->setGeometry(300, 10, 150, 24);
    area.setWidget(content);
    area.show();
    // Pending events run first, so that the scroll bars have settled before the check looks at
    // them.
    QApplication::processEvents();
    // The second finding concerns the area itself: content 400 wide in an area of 200 needs a
    // sideways scroll bar. Scrolling down is accepted.
    EXPECT_EQ(OutsideWindow(&area).join(" | "), "edBeyond: content | QScrollArea: sideways scroll bar");
}

TEST(FormLook, TabOrderAgainstTheLayoutIsNamed)
{
    // Down the left column, then up to the right one: as the form reads.
    QWidget sound;
    sound.resize(400, 200);
    edit(&sound, "edTop")->setGeometry(10, 10, 150, 24);
    edit(&sound, "edBottom")->setGeometry(10, 100, 150, 24);
    edit(&sound, "edRight")->setGeometry(200, 10, 150, 24);
    sound.show();
    // The step from edBottom up to edRight is no fault, because it moves on to the next column.
    EXPECT_EQ(TabOrderOutOfPlace(&sound), QStringList());

    // Up within the column: a chain set by hand, not by the kit (which
    // arranges every window it shows).
    QWidget up;
    up.resize(400, 200);
    auto* lower = edit(&up, "edLower");
    lower->setGeometry(10, 100, 150, 24);
    auto* upper = edit(&up, "edUpper");
    upper->setGeometry(10, 10, 150, 24);
    up.show();
    // This and setTabOrder come after show(), since the arranging done on showing could replace a
    // chain set earlier.
    up.setProperty("tbxTabRoot", false);
    QWidget::setTabOrder(lower, upper);
    // A finding names the faulty step, here from y 100 up to y 10 at the same x.
    EXPECT_EQ(TabOrderOutOfPlace(&up), QStringList({"edLower -> edUpper"}));

    // Leftwards within the row.
    QWidget left;
    left.resize(400, 100);
    auto* second = edit(&left, "edSecond");
    second->setGeometry(200, 10, 100, 24);
    auto* first = edit(&left, "edFirst");
    first->setGeometry(10, 10, 100, 24);
    left.show();
    left.setProperty("tbxTabRoot", false);
    QWidget::setTabOrder(second, first);
    EXPECT_EQ(TabOrderOutOfPlace(&left), QStringList({"edSecond -> edFirst"}));

    // The order the kit derives puts them right again.
    tbx::ArrangeTabOrder(&up);
    // The explicit call rearranges the window although tbxTabRoot was set to false on it.
    EXPECT_EQ(TabOrderOutOfPlace(&up), QStringList());
    tbx::ArrangeTabOrder(&left);
    EXPECT_EQ(TabOrderOutOfPlace(&left), QStringList());
}

TEST(FormLook, TheSmallestSizeIsCheckedToo)
{
    // Sound at its size, but its fixed-place edit is cut once the window
    // shrinks to the smallest size it allows.
    QWidget w;
    w.setObjectName("frmShrinks");
    w.setMinimumSize(120, 80);
    w.resize(400, 200);
    // Its right edge is at 310: inside the window's 400, but outside the smallest width of 120.
    edit(&w, "edFixed")->setGeometry(10, 10, 300, 24);
    w.show();
    EXPECT_EQ(OutsideWindow(&w), QStringList());
    EXPECT_EQ(SmallestSize(&w), QSize(120, 80));
    // The check judges the current size alone, so the window has to be shrunk before it is asked
    // again.
    w.resize(SmallestSize(&w));
    EXPECT_EQ(OutsideWindow(&w), QStringList({"edFixed: frmShrinks"}));
}
