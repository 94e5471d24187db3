// The demonstration data as the shell starts with it: the administrator
// registers a protocol on a demonstration object with nothing set beforehand,
// the two stored protocols are shown, and the search finds them.
#include "tessaro/protocol/ucpholder.h"
#include "tessaro/uTessaroBP.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace tessaro;

// A plain TEST without a fixture, since the data comes from the db-init script and not from
// inserts.
TEST(CPDemo, TheAdministratorRegistersAProtocolOnTheDemonstrationData)
{
    tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    // Made before the connection, the context and the plug, so it is destroyed after them.
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    // Allows the script two minutes; a script that hangs or cannot start fails here.
    ASSERT_TRUE(init.waitForFinished(120000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    QString conn = database.ConnInfo();
    // Swaps the user in the connection string: " user=x dbname=d" becomes " dbname=d", and the
    // administrator is added at the end on the next line.
    conn.replace(QRegularExpression(" user=\\S+"), "");
    tbx::TDBBaseMan db(conn + " user=tobrix_admin");
    const int admin = tbx::tHQExpBase::FindUserByRole(db);
    ASSERT_GT(admin, 0);
    tbx::tHQExpBase hqe(db, admin);
    // Gives the first field of the first row as text, which is why counts are compared with
    // strings such as "2".
    auto scalar = [&](const QString& sql) { return db.GetDS(QString(), sql)->Fields(0).AsString(); };
    // The starting count: with the protocol registered below it makes the 3 expected of the
    // search.
    ASSERT_EQ(scalar("select count(*) from totessaro"), "2");

    tbx::TScriptedDialogs dlg;
    // No register program is set in the demonstration data.
    dlg.Answer(tbx::mrOk, "Не е намерено приложение за комуникаия с ПП Регистър");
    tHQPlug plug;
    plug.create(&hqe);
    // Queued before the form is shown; it picks the row of object 9202 by its id and not by its
    // position.
    dlg.Modal(
        [](QWidget& chooser) {
            chooser.findChild<QPushButton*>("btnSearch")->click();
            auto* grid = chooser.findChild<tbx::TDataGrid*>("grdResult");
            tbx::TDataSet* rows = grid->DataSet();
            for (int r = 0; rows && r < rows->RecordCount(); ++r)
                if (rows->ValueAt(r, rows->FieldIndex("vnobj_id")).toInt() == 9202)
                    grid->SetCurrentDataRow(r);
            chooser.findChild<QPushButton*>("btnChoose")->click();
            return int(tbx::mrNone);
        },
        "frmObjReport");
    plug.SetFormBeforeShow(0, 0);
    TfrmCPHolder& f = *plug.Form();
    f.show();
    // Lets the chooser open from the event loop and fill the form.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(f.ObjectId(), 9202);
    // The holder was not typed in: it came with the chosen object.
    EXPECT_EQ(f.edCorName->text(), "Бор Хоспиталити ООД");
    EXPECT_TRUE(f.btnSave->isEnabled()) << "the demonstration type has its registration parameters";
    tbxtest::Pick(f.cbnAuthor, 4);
    // Clicked without a test of its state, as this form is new and numbering by hand is still off.
    f.sbManualNum->click();
    tbxtest::TypeInto(f.edNumber, "КП0003");
    dlg.Answer(tbx::mrOk);   // the hand-over tells there is no register program
    f.btnSave->click();
    // DocId is above 0 once the save has stored the document; the query below needs it.
    ASSERT_GT(f.DocId(), 0);
    // In SQL, || with a null gives null, so one empty column would fail the whole comparison.
    EXPECT_EQ(scalar(QString("select doc_idtxt || '|' || tts_objname || '|' || tts_username from documents "
                             "join totessaro on tts_id = doc_id where doc_id = %1")
                         .arg(f.DocId())),
              "КП0003|Къща за гости \"Бор\"|Бор Хоспиталити ООД");

    // The stored protocols show their copy; the search finds them by their author.
    const int stored = scalar("select tts_id from totessaro where tts_objid = 9201").toInt();
    // The same form now turns from the new protocol to a stored one, so its fields must be
    // replaced.
    plug.SetDTSBeforeShow(stored, 0);
    EXPECT_EQ(f.grpHeader->title(), "Документ № КП0001");
    EXPECT_EQ(f.edObjName->text(), "Хотел \"Родина\"");
    EXPECT_EQ(f.mmNonconf->toPlainText(), "Липсва ценоразпис на видно място");
    // The result table is emptied and its flag lowered together, so that the count below comes
    // from this search alone.
    db.ExecSql("delete from " + db.USHTable());
    db._USHUsed = false;
    plug.SetSPanBeforeShow();
    // The two ticked authors together cover the two stored protocols and the new one, which was
    // registered with author 4.
    tbxtest::Tick(f.cbnSrcAuthor, 4);
    tbxtest::Tick(f.cbnSrcAuthor, 5);
    QString fields, from, ttl;
    // The finds are checked in the result table; the three strings are passed because the call
    // needs them and are not read here.
    plug.GetAddCond(fields, from, ttl);
    EXPECT_EQ(scalar("select count(*) from " + db.USHTable()), "3");
    // Ends what SetSPanBeforeShow began.
    plug.BackSPan();
    EXPECT_EQ(dlg.Pending(), 0);
}
