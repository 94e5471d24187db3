// Pictures of the penal-decree form as a clerk sees it: a new decree being
// entered and a stored decree shown. Every caption must be whole, line by line.
#include "zeda/tests/test_pundec_fixture.h"
#include "tests/support/TestShots.h"
#include "tests/support/FormLook.h"

#include <QAbstractButton>
#include <QScrollArea>

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

using tbxtest::CutCaptions;

// Visible widgets of one parent that overlap one another.
QStringList Overlaps(QWidget* root)
{
    QStringList out;
    for (QWidget* parent : root->findChildren<QWidget*>()) {
        // Only a parent with a layout is searched, and one hidden inside the root is skipped with
        // its children, since nothing of it reaches the picture.
        if (!parent->isVisibleTo(root) || !parent->layout())
            continue;
        std::vector<QWidget*> kids;
        // A child that is a window of its own has its geometry in screen coordinates, which can't
        // be compared with that of its siblings.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(root) && !w->isWindow())
                kids.push_back(w);
        // j starts after i, so a pair is reported once. Rectangles that only touch pass: a widget
        // 10 wide at x 0 covers 0 to 9, and a neighbour at x 10 does not intersect it.
        for (size_t i = 0; i < kids.size(); ++i)
            for (size_t j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    out << kids[i]->objectName() + " / " + kids[j]->objectName();
    }
    return out;
}

class PunDecRender : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm();
    }
    // The whole sheet, however long, in one picture.
    void Shot(TfrmPunDec& f, const QString& name)
    {
        f.resize(825, 625);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(CutCaptions(&f).isEmpty()) << name.toStdString() << ": " << CutCaptions(&f).join(" | ").toStdString();
        EXPECT_TRUE(Overlaps(&f).isEmpty()) << name.toStdString() << ": " << Overlaps(&f).join(" | ").toStdString();
        QWidget* content = f.sbxPunDec->widget();
        const int full = content->sizeHint().height();
        // The window grows by what the viewport lacks. With a content hint of 900 and a viewport
        // of 560 it gains 340 and the 4 of slack; content that already fits adds only the 4, never
        // a negative amount.
        f.resize(825, f.height() + std::max(0, full - f.sbxPunDec->viewport()->height()) + 4);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(tbxtest::ShotPath(name + ".png")));
        tbxtest::ExpectLooksRight(&f);
    }
};

} // namespace

TEST_F(PunDecRender, NewDecreeAndStoredDecree)
{
    TfrmPunDec& f = NewForm();
    const int act = Int("insert into documents(doc_idtxt, doc_dtzav, doc_plugid) values ('АУ-00042', '2026-02-01', 21) returning doc_id");
    f.setparentId(act);
    FillGood(f, typeLinked);
    f.setPerCorId(corGeorgi);
    Shot(f, "pundec-new");
    // the order of the fields as the clerk reads them, top to bottom
    auto y = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    // Positions are measured from the form's top edge, so fields with different parents compare
    // directly. The comparison is strict: two fields level with each other fail.
    EXPECT_LT(y(f.cbnPDType), y(f.cbnAutor));
    EXPECT_LT(y(f.cbnAutor), y(f.edOrder));
    EXPECT_LT(y(f.edOrder), y(f.edActNum));
    EXPECT_LT(y(f.edActNum), y(f.cbnActWriter));
    EXPECT_LT(y(f.cbnActWriter), y(f.edAName));
    EXPECT_LT(y(f.edAName), y(f.edACity));
    EXPECT_LT(y(f.edACity), y(f.cbnWitn1Name));
    EXPECT_LT(y(f.edWitn2Name), y(f.mmAbout));
    EXPECT_LT(y(f.mmAbout), y(f.mmViolation));
    EXPECT_LT(y(f.mmViolation), y(f.mmReasons));
    EXPECT_LT(y(f.mmReasons), y(f.edDName));
    EXPECT_LT(y(f.edDCity), y(f.edPrice));
    EXPECT_LT(y(f.edPrice), y(f.edMissReason));
    EXPECT_LT(y(f.edMissReason), y(f.mmComment));

    f.sbSave->click();
    ASSERT_GT(f.CurrentId(), 0) << dialogs->Texts().join(" | ").toStdString();
    Shot(f, "pundec-stored");
    // The state and the panel below it are compared only here, once the decree is stored.
    EXPECT_LT(y(f.mmComment), y(f.PDState));
    EXPECT_LT(y(f.PDState), y(f.pnAddInfo));
}
