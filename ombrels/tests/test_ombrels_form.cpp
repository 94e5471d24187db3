// Ombrels' procurement form as its plug drives it: the input and the display
// of a stored procurement, the buyer-profile page shown only for a stored one,
// and its picture.
#include "ombrels/procurement/uOmbrels.h"
#include "ombrels/uOmbrBP.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/PageControl.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestShots.h"

#include <QLabel>

using namespace ombrels;

namespace {

class Ombrels : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 2) returning res_id").toInt();
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), user);
        Db().ExecSql("insert into documents (doc_id, doc_idtxt, doc_plugid) values (8101, 'ОП-3/2024', 14)");
        plug.create(hqe.get());
    }
    std::unique_ptr<tbx::tHQExpBase> hqe;
    tHQPlug plug;
};

} // namespace

TEST_F(Ombrels, InputAndDisplay)
{
    TfrmOmbrels& f = *plug.Form();
    plug.SetFormBeforeShow(0, 0);
    EXPECT_EQ(f.ShowMode(), smInput);
    EXPECT_EQ(f.pcHolder->ActivePage(), f.tsINShow);
    EXPECT_FALSE(f.pgcLots->SheetVisible(f.tsBuyerProfile));
    EXPECT_EQ(f.DocId(), 0);

    plug.SetDTSBeforeShow(8101, 0);
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_EQ(f.lblNumber->text(), "ОП-3/2024");
    EXPECT_EQ(f.DocId(), 8101);
    EXPECT_TRUE(f.pgcLots->SheetVisible(f.tsBuyerProfile));

    // A document that is not there leaves the form empty.
    plug.SetDTSBeforeShow(8999, 0);
    EXPECT_EQ(f.lblNumber->text(), "");
    EXPECT_EQ(f.DocId(), 0);
}

TEST_F(Ombrels, Picture)
{
    plug.SetDTSBeforeShow(8101, 0);
    QWidget* w = plug.InputForm;
    w->show();
    const QString path = tbxtest::ShotPath("ombrels-stored.png");
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
}
