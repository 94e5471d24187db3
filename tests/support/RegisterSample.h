#pragma once
// What the tests of the forms on the tourist-object register share (the
// register holder and the protocol holder): a database with an employee and
// the host context, a temporary folder, the sample register (one object with
// its address and every reference list, two holders with the later
// correspondent linked first, an object with neither, and a stored protocol
// with its copy of the object and holder), the register's settings, small fake
// register programs, and the object chooser answered as a clerk answers it.

#include "host/context/HQExpBase.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <memory>

namespace tbxtest {

class RegisterSampleTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        temp_ = std::make_unique<TTempFolder>();
        userId = Int("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id");
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), userId);
    }
    void TearDown() override
    {
        hqe.reset();
        temp_.reset();
        DbTest::TearDown();
    }

    void Exec(const QString& sql) { Db().ExecSql(sql); }
    int Int(const QString& sql) { return Scalar(sql).toInt(); }
    QString Temp() const { return temp_->Path(); }

    // Object 501 with its address 701 and every reference list, object 502
    // with nothing, the holders of 501 (the later correspondent linked first)
    // and protocol 9002 (document "КП-7", plug 13) drawn up on 501.
    void InsertRegisterObjects()
    {
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880001, 17000001, 1, 'Хотел'), (880002, 17000003, 3, '3 звезди'), "
             "(880003, 13000005, 7, 'Действащ'), (880010, 1, 1, 'бул.')");
        Exec("insert into zone_nom (zn_id, zn_txt) values (641, 'Център')");
        Exec("insert into municipality (mun_id, mun_txt) values (601, 'Столична')");
        Exec("insert into city (city_id, city_txt, city_munid) values (611, 'София', 601)");
        Exec("insert into rajons (rj_id, rj_text, rj_munid) values (621, 'Средец', 601)");
        Exec("insert into neighborhoods (nbh_id, nbh_txt, nbh_cityid) values (631, 'Центъра', 611)");
        Exec("insert into streets (strt_id, strt_txt, strt_type) values (651, 'Витоша', 880010)");
        Exec("insert into addresses (adr_id, adr_mun, adr_city, adr_rajon, adr_zone, adr_nbh, adr_street, adr_number, "
             "adr_entr, adr_floor, adr_apart, adr_postcode) values (701, 601, 611, 621, 641, 631, 651, '12', 'А', '3', '7', '1000')");
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_city, vnobj_address, vnobj_phone, vnobj_mol, vnobj_type, "
             "vnobj_statnum, vnobj_udnum, vnobj_categ, vnobj_gsm, vnobj_zone, vnobj_email, vnobj_currstatut, vnobj_vardaid, "
             "vnobj_addressid) values "
             "(501, 'Хотел \"Родина\" & Ко', 'София', 'бул. Витоша 12', '02 981 11 11', 'Мария Иванова', 880001, 'СТ-17', "
             "'0457', 880002, '0888 123 456', 641, 'rodina@example.bg', 880003, 3301, 701)");
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type) values (502, 'Къща за гости Бор', 880001)");
        const QString older = Scalar("insert into coresp (cor_name, cor_egn) values ('Стар Собственик ООД', '111222333') "
                                     "returning cor_id");
        const QString later = Scalar(
            "insert into coresp (cor_name, cor_egn, cor_city, cor_addr, cor_molname, cor_email, cor_phone, cor_mobphone) "
            "values ('Родина Турс ЕООД', '204567890', 'София', 'ул. Шипка 5', 'Петър Петров', 'office@rodina.bg', "
            "'02 111 222', '0899 000 111') returning cor_id");
        Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) values (501, " + later + ")");
        Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) values (501, " + older + ")");
    }
    void InsertSampleProtocol()
    {
        Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_about, doc_plugid) values "
             "(9002, 'КП-7', '2024-04-10 11:00:00', 'Проверка на място', 13)");
        Exec("insert into totessaro (tts_id, tts_protdate, tts_objid, tts_addressid, tts_objname, tts_objcity, "
             "tts_objaddress, tts_objphone, tts_objupravitel, tts_objtype, tts_objcategory, tts_objmobphone, "
             "tts_objrajon, tts_objemail, tts_statut, tts_objvardaid, tts_username, tts_usereik, tts_usercity, "
             "tts_useraddress, tts_userupravitel, tts_useremail, tts_userphone, tts_usermobphone, tts_deadline, "
             "tts_capacity_outdoor, tts_capacity_indoor) values "
             "(9002, '2024-04-10 10:15:00', 501, 701, 'Хотел Родина (при проверката)', 'София', 'бул. Витоша 12', "
             "'02 981 11 11', 'Мария Иванова', 880001, 880002, '0888 123 456', 641, 'rodina@example.bg', 880003, "
             "3301, 'Родина Турс ЕООД', '204567890', 'София', 'ул. Шипка 5', 'Петър Петров', 'office@rodina.bg', "
             "'02 111 222', '0899 000 111', '2024-05-10', 40, 80)");
    }

    // A fake register program (tests/support/FakeProgram.h).
    QString FakeProgram(const QString& name, const QString& body) { return programs_.Write(name, body); }
    QStringList ProgramCall(const QString& program) { return TFakePrograms::Call(program); }
    // The register program's path in the register's settings.
    void SetProgram(const QString& path) { SetSetting(1, path); }
    // Value n of the register's settings (1 the program, 2 the certificate counter).
    void SetSetting(int n, const QString& text)
    {
        tbx::TParams prm;
        prm.Add("p", tbx::ftString, text);
        Db().ExecSql(QString("insert into hsettings (hsid, hs_num, hs_text) values (17000000, %1, :p) "
                             "on conflict (hsid, hs_num) do update set hs_text = excluded.hs_text").arg(n),
                     &prm);
    }

    // The object chooser, answered as the clerk answers it: every object
    // listed, the row of objId chosen with "Избери". Its controls are found by
    // name, so that the chooser of whichever plug-in the shell loaded answers
    // too; a title given is checked.
    static void ChooseObject(tbx::TScriptedDialogs& dlg, int objId, const QString& title = QString())
    {
        dlg.Modal(
            [objId, title](QWidget& chooser) {
                if (!title.isEmpty())
                    EXPECT_EQ(chooser.windowTitle(), title);
                chooser.findChild<QPushButton*>("btnSearch")->click();
                auto* grid = chooser.findChild<tbx::TDataGrid*>("grdResult");
                tbx::TDataSet* rows = grid->DataSet();
                EXPECT_NE(rows, nullptr);
                for (int r = 0; rows && r < rows->RecordCount(); ++r)
                    if (rows->ValueAt(r, rows->FieldIndex("vnobj_id")).toInt() == objId)
                        grid->SetCurrentDataRow(r);
                chooser.findChild<QPushButton*>("btnChoose")->click();
                return int(tbx::mrNone);
            },
            "frmObjReport");
    }

    // As the clerk types into an edit or a memo.
    static void Type(QLineEdit* e, const QString& text) { TypeInto(e, text); }
    static void Type(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        m->setPlainText(text);
    }
    // The queued work of a shown form (its choice of the object, a posted close).
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    int userId = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe;

private:
    std::unique_ptr<TTempFolder> temp_;
    TFakePrograms programs_;
};

} // namespace tbxtest
