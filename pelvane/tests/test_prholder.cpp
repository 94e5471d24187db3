// Pelvane's projects form as its plug drives it: the input of a new project,
// the display of a stored one with its number in the sheet's caption, and its
// picture.
#include "pelvane/projects/PRholder.h"
#include "pelvane/uPelvanBP.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/PageControl.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestShots.h"

#include <QGroupBox>
#include <QLabel>

using namespace pelvane;

namespace {

class PRHolder : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the statements below already run against the test
        // database.
        DbTest::SetUp();
        const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 2) returning res_id").toInt();
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), user);
        Db().ExecSql("insert into documents (doc_id, doc_idtxt, doc_plugid) values (8201, 'ПР-9', 15)");
        plug.create(hqe.get());
    }
    // Declared before plug so that it is destroyed after it: plug holds the raw pointer passed to
    // create().
    std::unique_ptr<tbx::tHQExpBase> hqe;
    tHQPlug plug;
};

} // namespace

TEST_F(PRHolder, InputAndDisplay)
{
    TfrmPRHolder& f = *plug.Form();
    plug.SetFormBeforeShow(0, 0);
    EXPECT_EQ(f.ShowMode(), smInput);
    EXPECT_EQ(f.grpProject->title(), "Регистриране на проект");
    EXPECT_FALSE(f.pcHolder->SheetVisible(f.tsSearch));

    // f was bound once at the top, so these checks read the same form after it has been switched
    // from input to the display of document 8201.
    plug.SetDTSBeforeShow(8201, 0);
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_EQ(f.lblNumber->text(), "ПР-9");
    EXPECT_EQ(f.grpProject->title(), "Проект № ПР-9");
    EXPECT_EQ(f.pcHolder->tabText(f.pcHolder->indexOf(f.tsINShow)), "Проект №ПР-9");
    EXPECT_EQ(f.DocId(), 8201);

    // Going back to input has to undo what the display left behind, both the sheet's caption and
    // the number label.
    plug.SetFormBeforeShow(0, 0);
    EXPECT_EQ(f.pcHolder->tabText(f.pcHolder->indexOf(f.tsINShow)), "Нов Проект");
    EXPECT_EQ(f.lblNumber->text(), "");
}

TEST_F(PRHolder, Picture)
{
    plug.SetDTSBeforeShow(8201, 0);
    QWidget* w = plug.InputForm;
    w->show();
    // A picture that can't be saved fails the test and prints the path it tried.
    const QString path = tbxtest::ShotPath("prholder-stored.png");
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
}
