/*
 * Runs the TOTune form against a test database: the values stored under one key are loaded,
 * changed and saved, then changed again and cancelled. The store is read back after each round.
 */
#include "host/context/HQExpBase.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/TOTune.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tbx;
using tbxtest::DbTest;

using TOTuneTest = DbTest;

TEST_F(TOTuneTest, EditsValuesOneAndTwoOfTheKey)
{
    Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_class, res_login) values (5, 'Мария Петрова', 1, 'mpetrova')");
    tHQExpBase hqe(Db(), 5);
    tdbputget(&Db(), 17000001).dbputvalues(1, "11,12");
    // This row under a neighbouring key is read again after the save, which shows whether saving
    // touched a key other than the one given to InitFrm.
    tdbputget(&Db(), 17000000).dbputvalues(1, "друг ключ");
    TfrmTOTune frm;
    frm.InitFrm(&hqe, 17000001, "ID на статути за категоризирани обекти", "ID на статути за НЕкатегоризирани обекти");
    EXPECT_EQ(frm.edValue1->text(), "11,12");
    // Value 2 was never stored for this key, and the form is expected to show that as an empty
    // text.
    EXPECT_EQ(frm.edValue2->text(), "");
    EXPECT_EQ(frm.lblValue2->text(), "ID на статути за НЕкатегоризирани обекти");
    frm.show();
    frm.grab().save(tbxtest::ShotPath("totune.png"));
    tbxtest::ExpectLooksRight(&frm);
    TScriptedDialogs dlg;
    dlg.Modal([](QWidget& w) {
        auto& f = static_cast<TfrmTOTune&>(w);
        f.edValue1->setText("11,12,13");
        f.edValue2->setText("14");
        f.btnSave->click();
        // The script itself answers mrNone, so the mrOk expected from ShowModal has to come from
        // the click on btnSave.
        return mrNone;
    });
    EXPECT_EQ(ShowModal(&frm), mrOk);
    tdbputget store(&Db(), 17000001);
    EXPECT_EQ(store.dbgetvalues(1), "11,12,13");
    EXPECT_EQ(store.dbgetvalues(2), "14");
    EXPECT_EQ(tdbputget(&Db(), 17000000).dbgetvalues(1), "друг ключ");
    // cancelling stores nothing
    dlg.Modal([](QWidget& w) {
        auto& f = static_cast<TfrmTOTune&>(w);
        f.edValue1->setText("изтрито");
        f.btnCancel->click();
        return mrNone;
    });
    EXPECT_EQ(ShowModal(&frm), mrCancel);
    EXPECT_EQ(store.dbgetvalues(1), "11,12,13");
}
