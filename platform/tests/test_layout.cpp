// The declarative layout helper: what it builds is parented, named and in the
// order it was written.
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tbx::ui;

namespace {
// The pointers start null and get their values while the tree in the constructor is built, so none
// of them may be used before that statement has finished.
struct SampleForm : QWidget {
    QGroupBox* grpReg = nullptr;
    QLineEdit* edActNumber = nullptr;
    QLineEdit* edActName = nullptr;
    QComboBox* cbnActType = nullptr;
    QTabWidget* pgc = nullptr;
    QWidget* ts1 = nullptr;
    QLineEdit* edNote = nullptr;
    QPushButton* btnSave = nullptr;

    SampleForm()
    {
        Apply(this, Column({
            Group(TBX_NEW(grpReg), "Регистрационни данни", Grid(2, {
                Field("Номер", TBX_NEW(edActNumber)),
                Field("Вид", TBX_NEW(cbnActType)),
                Field("Съставен с/у", TBX_NEW(edActName)),
            })),
            Pages(TBX_NEW(pgc), {
                Page(TBX_NEW(ts1), "Първа страница", Form({Field("Бележка", TBX_NEW(edNote))})),
                Page("Втора страница", Column({Label("празно"), Stretch()})),
            }),
            Row({Stretch(), TBX_NEW(btnSave)}),
        }));
        // Only after the tree is built does btnSave point at a button; one line earlier in the
        // constructor it could still be null.
        btnSave->setText("Запис");
    }
};
} // namespace

TEST(Layout, BuildsNamedParentedWidgetsInOrder)
{
    // SampleForm is a QWidget, so a QApplication must already exist when this runs.
    SampleForm f;
    EXPECT_EQ(f.edActNumber->objectName(), "edActNumber");
    EXPECT_EQ(f.findChild<QLineEdit*>("edActName"), f.edActName);
    EXPECT_EQ(f.grpReg->title(), "Регистрационни данни");
    EXPECT_TRUE(f.grpReg->isAncestorOf(f.edActNumber));
    EXPECT_TRUE(f.grpReg->isAncestorOf(f.cbnActType));
    ASSERT_EQ(f.pgc->count(), 2);
    EXPECT_EQ(f.pgc->tabText(0), "Първа страница");
    EXPECT_EQ(f.pgc->widget(0), f.ts1);
    EXPECT_TRUE(f.ts1->isAncestorOf(f.edNote));
    EXPECT_TRUE(f.isAncestorOf(f.btnSave));

    // Two pairs a line: "Номер" and "Вид" on the first line, "Съставен с/у" below.
    auto* g = qobject_cast<QGridLayout*>(f.grpReg->layout());
    ASSERT_NE(g, nullptr);
    int row, col, rs, cs;
    // A pair takes two grid columns, label then field. "Вид" is the second pair, so its field
    // lands in column 3 of row 0; the third pair wraps to row 1, where its field is back in column
    // 1.
    g->getItemPosition(g->indexOf(f.cbnActType), &row, &col, &rs, &cs);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 3);
    g->getItemPosition(g->indexOf(f.edActName), &row, &col, &rs, &cs);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // Labels point at their fields.
    QStringList buddies;
    for (QLabel* l : f.grpReg->findChildren<QLabel*>())
        if (l->buddy())
            buddies << l->text() + "=" + l->buddy()->objectName();
    // Sorting makes the comparison independent of the order in which findChildren returns the
    // labels.
    buddies.sort();
    EXPECT_EQ(buddies, QStringList({"Вид=cbnActType", "Номер=edActNumber", "Съставен с/у=edActName"}));

    // Laid out, the fields do not overlap.
    f.resize(600, 400);
    f.show();
    // Rendering the form makes pending layout work happen, so the geometries below are real ones.
    // Both rectangles are relative to the same group box, which makes them comparable.
    f.grab();
    EXPECT_FALSE(f.edActNumber->geometry().intersects(f.cbnActType->geometry()));
}
