// The demonstration database as "scripts/db-init --demo" makes it: the
// administrator registers a project with nothing set beforehand, the stored
// projects show with their stages, consultant and team, and the search finds
// them.
#include "pelvane/projects/PRholder.h"
#include "pelvane/uPelvanBP.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace pelvane;

TEST(PRDemo, TheAdministratorRegistersAProjectAndFindsTheStoredOnes)
{
    tbxtest::TestDatabase database;
    QProcess init;
    // The script runs as a separate process and gets this test's database as its last argument.
    // Without TOBRIX_SOURCE_DIR the path shrinks to "/scripts/db-init", and a process that cannot
    // start makes waitForFinished return false.
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    ASSERT_TRUE(init.waitForFinished(120000));
    // Standard error is read only after a nonzero exit code, so messages from a successful run do
    // not fail the test.
    const QString failure = init.exitCode() == 0 ? QString() : QString::fromUtf8(init.readAllStandardError());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    auto db = database.Connect();
    const int admin = tbx::tHQExpBase::FindUserByRole(*db) > 0 ? tbx::tHQExpBase::FindUserByRole(*db) : 1;
    tbx::tHQExpBase hqe(*db, admin);
    ASSERT_EQ(hqe.GetUserClass(), 1);
    tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    tbx::TScriptedDialogs dlg;
    // Gives the first field as text, or an empty string when the query returns no rows.
    auto scalar = [&](const QString& sql) {
        auto ds = db->GetDS(QString(), sql);
        return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    };

    tHQPlug plug;
    plug.create(&hqe);
    TfrmPRHolder& f = *plug.Form();
    plug.SetFormBeforeShow(0, 0);
    f.show();
    ASSERT_GE(f.cbnPrjType->Count(), 2);
    // The type is taken by position; its id is kept because the search at the end ticks the same
    // type.
    const int type = f.cbnPrjType->IdAt(0);
    tbxtest::Pick(f.cbnPrjType, type);
    EXPECT_GE(f.cbnEtaps->Count(), 1) << "the type has its stages";
    ASSERT_TRUE(f.btnSave->isEnabled()) << "the type has its registration parameters";
    tbxtest::TypeInto(f.edPrjName, "Ремонт на читалище");
    f.mmPrjAbout->setFocus();
    f.mmPrjAbout->setPlainText("Ремонт на покрива и фасадата на читалището");
    tbxtest::Pick(f.cbnFinance, f.cbnFinance->IdAt(0));
    tbxtest::Pick(f.cbnStatus, f.cbnStatus->IdAt(0));
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(f.DocId())), "ПР-3");
    EXPECT_EQ(scalar(QString("select dc_name from doccor where dc_docid = %1").arg(f.DocId())), "Столична община");

    // a stored one
    const int stored = scalar("select doc_id from documents where doc_idtxt = 'ПР-1' and doc_plugid = 15").toInt();
    // With no ПР-1 stored, the empty text converts to 0 and the test stops here instead of loading
    // document 0.
    ASSERT_GT(stored, 0);
    plug.SetDTSBeforeShow(stored, 0);
    EXPECT_EQ(f.edPrjName->text(), "Детски площадки Средец");
    EXPECT_EQ(f.edConsultant->text(), "Консулт Проекти ООД от София");
    EXPECT_EQ(f.cbnEtaps->CheckedIdList().size(), 3u);
    // A wrong count has to end the test, since item(0) of an empty list is null and the next line
    // dereferences it.
    ASSERT_EQ(f.lbTeam->count(), 2);
    EXPECT_EQ(f.lbTeam->item(0)->text(), "Петър Иванов Колев");

    // the search finds every project of the type
    db->ExecSql("delete from " + db->USHTable());
    // The flag is cleared together with the rows. Left true, it would make the search narrow the
    // emptied table instead of filling it.
    db->_USHUsed = false;
    plug.SetSPanBeforeShow();
    tbxtest::Tick(f.cbnSrcType, type);
    QString fields, from, ttl;
    EXPECT_TRUE(plug.GetAddCond(fields, from, ttl));
    // The count is taken after the registration above, so a project saved with this type belongs
    // to it too.
    EXPECT_EQ(scalar("select count(*) from " + db->USHTable()), "2");
}
