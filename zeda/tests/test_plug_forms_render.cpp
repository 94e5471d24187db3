// Pictures of the forms the eight plugs publish, as the host shows them when
// a new document is entered: every sheet's caption is shown whole.
#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

namespace {

class PlugFormsRender : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The decree form warns when no state algorithm is defined.
        Db().ExecSql("insert into fclfvalues (fcval_cid, fcval_key, fcval_text) values (3000002, 1, 'Основен ред')");
        const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id").toInt();
        // a state algorithm of decrees, without which the decree form warns at its init
        Db().ExecSql("insert into fclfvalues(fcval_cid, fcval_key, fcval_uid, fcval_text) values (3000002, 1, 0, 'Стандартен ред')");
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), user);
        InitDLL(hqe.get());
    }
    void TearDown() override
    {
        StopDLL();
        hqe.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<tbx::tHQExpBase> hqe;
};

} // namespace

TEST_F(PlugFormsRender, EverySheetCaptionIsWhole)
{
    tbx::TScriptedDialogs dlg;
    for (const char* name : {"ZEDAConstDoc", "ZEDAControl", "PUNITIVEDECREE", "ZEDABlanks", "ZEDAVoucher", "ZEDAFishDoc",
                             "ZEDAFishMoveDoc"}) {
        SCOPED_TRACE(name);
        tbx::tPlugBase* p = CreatePlugin(name, "");
        ASSERT_NE(p, nullptr);
        p->SetFormBeforeShow(0, 0);
        QWidget* form = p->InputForm;
        form->show();
        QApplication::processEvents();
        for (QTabWidget* pages : form->findChildren<QTabWidget*>()) {
            QTabBar* bar = pages->tabBar();
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i))
                    continue;
                const int need = bar->fontMetrics().horizontalAdvance(pages->tabText(i));
                EXPECT_GE(bar->tabRect(i).width(), need) << pages->tabText(i).toStdString();
            }
        }
        ASSERT_TRUE(form->grab().save(tbxtest::ShotPath(QString("plug_%1.png").arg(name))));
        tbxtest::ExpectLooksRight(form);
        form->hide();
    }
}
