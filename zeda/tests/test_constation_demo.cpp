// A database made by db-init --demo with nothing set beforehand: the
// demonstration administrator registers a constatation document, and the
// stored demonstration documents show.
#include "zeda/constation/uConstationDoc.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/TestDb.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/tests/test_ui_keys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tbx;

// The test runs the whole chain: the db-init script fills a new database, a connection as
// tobrix_admin finds its user id, one form saves a document and a second one shows stored ones.
// ASSERT is used where later steps need the result, EXPECT where they can go on.
TEST(CdDemo, TheDemonstrationAdministratorRegistersAConstatationDocument)
{
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    // waitForFinished() gives up after 120000 ms, so a script that hangs fails here; the exit code
    // means something only once the process has ended.
    ASSERT_TRUE(init.waitForFinished(120000)) << init.errorString().toStdString();
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    QString conn = database.ConnInfo();
    // Takes the user out of the connection string so that the role added next is the only one:
    // "dbname=a user=b port=5" becomes "dbname=a port=5".
    conn.replace(QRegularExpression(" user=\\S+"), "");
    TDBBaseMan admin(conn + " user=tobrix_admin");
    const int uid = tHQExpBase::FindUserByRole(admin);
    ASSERT_GT(uid, 0);
    tHQExpBase hqe(admin, uid);
    TScriptedDialogs dialogs;

    zeda::TfrmConstationDoc f;
    f.Init(&hqe);
    f.SetShowMode(2);
    f.show();
    ASSERT_GE(f.cbnFPType->Count(), 2);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_GE(f.Articles()->cbnNaredba->Count(), 1);
    EXPECT_GE(f.editorCheckReason->Properties()->Count(), 3);
    EXPECT_EQ(f.edPrNumber->text(), "КД-");
    f.edPrNumber->clear();
    zedatest::TypeInto(f.edPrNumber, "КД-0000777");
    f.dtpProtDate->UserSetDate(Date());
    zedatest::TypeInto(f.edtCheckObject, "Павилион Витоша");
    f.Articles()->cbnNaredba->setidx(f.Articles()->cbnNaredba->IdAt(0));
    // A subdivision is picked by hand only when the author brought none, which shows as a negative
    // id.
    if (f.cbnCDSubd->Get_ID() < 0)
        f.cbnCDSubd->setidx(f.cbnCDSubd->IdAt(0));
    f.btnSave->click();
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Texts().join(" | ").toStdString();
    const int id = f.CurrentDocId();
    // When the save is refused, the failure prints the last blink, control and text; the empty
    // check comes first because back() on an empty list is undefined.
    ASSERT_GT(id, 0) << (dialogs.Blinks().empty() ? std::string() : (dialogs.Blinks().back().Control + ": " + dialogs.Blinks().back().Text).toStdString());
    EXPECT_EQ(admin.GetDS("", QString("select doc_plugid from documents where doc_id=%1").arg(id))->Fields(0).AsInteger(), 20);

    // the two stored documents: one in force, one annulled
    zeda::TfrmConstationDoc v;
    v.Init(&hqe);
    v.SetShowMode(1);
    v.ShowPlug(9401);
    v.show();
    EXPECT_EQ(v.edtCheckObject->text(), "ЕТ \"Слънце - Иван Иванов\"");
    EXPECT_FALSE(v.lblAnul->isVisible());
    EXPECT_TRUE(v.lbRegInfo->text().startsWith("Констативен протокол за проверка № КД-0000101/"));
    v.ShowPlug(9402);
    EXPECT_TRUE(v.lblAnul->isVisible());
}
