// The demonstration set as the shell starts with it: its administrator
// registers a procurement with nothing set beforehand, and the stored ones
// show and are found.
#include "ombrels/procurement/uOmbrels.h"
#include "ombrels/uOmbrBP.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/data/MemTable.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace ombrels;

// The whole path runs against a database filled by the db-init script, so the test needs
// TOBRIX_SOURCE_DIR to point at the source tree; unset, the command path would start at /scripts.
TEST(OmbrelsDemo, AdministratorRegistersAndFinds)
{
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    // False comes back both when the script runs past two minutes and when it could not be
    // started, so the exit code is read after this check.
    ASSERT_TRUE(init.waitForFinished(120000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    QString conn = database.ConnInfo();
    // The connection string already names a user. That part is cut out so that the appended
    // tobrix_admin is the one user in it: "host=h user=u dbname=d" becomes "host=h dbname=d
    // user=tobrix_admin".
    conn.replace(QRegularExpression(" user=\\S+"), "");
    tbx::TDBBaseMan db(conn + " user=tobrix_admin");
    tbx::tHQExpBase hqe(db, tbx::tHQExpBase::FindUserByRole(db));
    tbx::TScriptedDialogs dlg;
    {
        // The inner block destroys the plug and its form before the dialogs, the context and the
        // connection they work with.
        tHQPlug plug;
        plug.create(&hqe);
        plug.SetFormBeforeShow(0, 0);
        TfrmOmbrels& f = *plug.Form();
        ASSERT_GE(f.cbnType->Count(), 1);
        ASSERT_GE(f.cbnState->Count(), 1);
        f.cbnType->SetItemIndex(0);
        f.mmoProcName->setFocus();
        f.mmoProcName->setPlainText("Зимно поддържане на пътната мрежа");
        f.cbnState->SetItemIndex(0);
        f.chkOfferEnd->click();
        f.btnSave->click();
        ASSERT_GT(f.DocId(), 0) << dlg.Texts().join(" | ").toStdString();
        EXPECT_EQ(f.edtNumber->text(), "ОП-3");
        EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();

        // A stored one of the set, with its lots and its buyer profile.
        const int stored = db.GetDS("", "select doc_id from documents where doc_idtxt='ОП-1'")->Fields(0).AsInteger();
        plug.SetDTSBeforeShow(stored, 0);
        EXPECT_EQ(f.mmoProcName->toPlainText(), "Ремонт на улична мрежа в район Център");
        EXPECT_EQ(f.Lots().RecordCount(), 2);
        EXPECT_EQ(f.BuyerProfile().RecordCount(), 3);
        EXPECT_TRUE(f.btnVisibleBP->isChecked());

        // Found by the search.
        plug.SetSPanBeforeShow();
        db.ExecSql("create temporary table if not exists " + db._USHName + " (did integer)");
        db.ExecSql("delete from " + db._USHName);
        // An unset flag tells the search that the table holds no earlier hits, so it fills the
        // table instead of narrowing it.
        db._USHUsed = false;
        tbxtest::TypeInto(f.edtSrcProc, "ремонт");
        QString fields, from, title;
        ASSERT_TRUE(plug.GetAddCond(fields, from, title));
        // Joining every hit into one string proves two things at once: the stored procurement is
        // found, and the one just registered, whose name lacks the word, is not.
        EXPECT_EQ(db.GetDS("", "select string_agg(did::text, ',') from " + db._USHName)->Fields(0).AsString(),
                  QString::number(stored));
    }
}
