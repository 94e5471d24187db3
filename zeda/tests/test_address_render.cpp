// The editor as a person sees it: embedded in a small owner form, rendered
// offscreen to pictures under /tmp.
#include "zeda/tests/address_editor_fixture.h"
#include "tests/support/TestShots.h"

#include "platform/ui/VerticalGrid.h"

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QPixmap>

using namespace adrtest;

namespace {

// Adds pictures to the editor fixture. Some checks read colours from the picture itself, so they
// cover what is painted and not just what is set.
class AddressRenderTest : public AddressEditorTest {
protected:
    QImage grab(const QString& name)
    {
        owner->adjustSize();
        owner->resize(520, 600);
        // Lets the pending layout and paint events of the new size run before the picture is
        // taken; otherwise rows could be measured at their old places.
        QApplication::processEvents();
        const QPixmap pix = owner->grab();
        pix.save(tbxtest::ShotPath(QStringLiteral("address-") + name + QStringLiteral(".png")));
        return pix.toImage();
    }
    // The colour in the middle of a row's value cell, a little in from its left edge.
    QColor cellColour(const QImage& img, tbx::TcxEditorRow* row)
    {
        QWidget* ed = row->Editor();
        // The point lies 6 pixels short of the right edge at half height. It is mapped to the
        // owner because the picture shows the whole owner form, not the editor.
        const QPoint p = ed->mapTo(owner.get(), QPoint(ed->width() - 6, ed->height() / 2));
        return img.pixelColor(p);
    }
};

TEST_F(AddressRenderTest, InputEditorMarksEmptyAndFilledRowsReadably)
{
    frm->SetInInsert(true);
    frm->SetDefaultMunicipality(munSofia);
    ChooseAndLeave(*frm, frm->editorStreet, strMalinov);
    TypeText(*frm, frm->editorNumber, QStringLiteral("12"));
    const QImage img = grab(QStringLiteral("input"));
    ASSERT_FALSE(img.isNull());
    const QColor empty = cellColour(img, frm->editorBlock);
    const QColor filled = cellColour(img, frm->editorNumber);
    EXPECT_EQ(empty, TfrmAddress::EmptyCellColor());
    EXPECT_EQ(filled, TfrmAddress::FilledCellColor());
    // The text row is checked by the Text role and the list row by ButtonText, as the two kinds of
    // editor draw their value with different palette roles.
    EXPECT_EQ(frm->editorNumber->Editor()->palette().color(QPalette::Text), TfrmAddress::FilledTextColor());
    EXPECT_EQ(frm->editorStreet->Editor()->palette().color(QPalette::ButtonText), TfrmAddress::FilledTextColor());
    EXPECT_EQ(frm->editorBlock->Editor()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(frm->editorStreet->Editor()->toolTip(),
              QStringLiteral("Александър Малинов, бул. | р-н Младост |кв. Младост 1 | гр./с. София"));
    // Text must stay readable on both: a light background.
    EXPECT_GT(empty.lightness(), 200);
    EXPECT_GT(filled.lightness(), 200);
}

TEST_F(AddressRenderTest, SearchEditorAndDisplayOnly)
{
    frm->SetShowMode(asmSearch);
    frm->SetInEdit(true);
    // This row takes the id of a street name, which may stand for several streets, not the id of
    // one street.
    ChooseAndLeave(*frm, frm->editorStreet4Search, nameCherni);
    const QImage search = grab(QStringLiteral("search"));
    EXPECT_FALSE(search.isNull());
    frm->SetShowMode(asmOther);
    frm->SetInEdit(false);
    frm->SetDefaultMunicipality(munSofia);
    const QImage shown = grab(QStringLiteral("display"));
    EXPECT_FALSE(shown.isNull());
}

TEST_F(AddressRenderTest, GridAloneInAnOwnersBox)
{
    frm->ReturnAddressPanel();
    // Just the grid goes into the group box. The buttons are left behind with the editor, while
    // the rules of the rows, such as showing the city district for Пловдив, must go on working
    // there.
    frm->DockAddressGrid(grpAddress);
    frm->SetInInsert(true);
    frm->SetDefaultMunicipality(munPlovdiv);
    const QImage img = grab(QStringLiteral("grid-alone"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(frm->vgAddress->window(), owner.get());
    EXPECT_FALSE(frm->btnSave->isVisibleTo(owner.get())) << "the button bar stays with the editor";
    EXPECT_TRUE(frm->editorRajon->Visible());
}

} // namespace
