/*
 * Seeds a database for a test in SetUp and drives the plug through the steps by which the shell
 * opens it. Ids returned by one insert go into the next statements, so the order in SetUp matters:
 * the user precedes the context, and the register index precedes the protocol type that names it.
 * Start then opens the form in a set order, with the chooser's answer queued before the show that
 * brings the chooser up. A test acts on the form and compares database rows, or Written() before
 * and after.
 */
#pragma once
// What the tests of the protocol form share: a database with an employee and
// the host context, a small register (an object with its address and two
// holders, the later one linked first; an object with neither; a stored
// protocol with its copy of the object and holder), a protocol type whose
// registration parameters number "КП-n", a second employee, a fake register
// program that answers 0, and the plug made as the host makes it, opened for
// a new protocol on a chosen object.

#include "tessaro/protocol/ucpholder.h"
#include "tessaro/uTessaroBP.h"

#include "host/context/HQExpBase.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestDb.h"

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace cptest {

// The SQL strings below repeat these ids as plain digits (501, 502, 9002, 881301), so a changed
// constant needs the same change there.
constexpr int kObjId = 501;        // the object with everything
constexpr int kBareObjId = 502;    // an object with no holder and no address
constexpr int kProtId = 9002;      // a protocol drawn up on kObjId
constexpr int kProtType = 881301;   // "Констативен протокол", plug 13 list 0
constexpr int kStatusClosed = 881305;
const QString kSent = QStringLiteral("Данните са изпратени успешно към ПП Регистър");

// Base class for tests that need a full register. The context and the plug work on the database
// opened by DbTest, which sets the order of building up and tearing down.
class CPTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        // Comes first because the statements below run on Db().
        DbTest::SetUp();
        // ADD_FAILURE marks the running test as failed but lets it go on, so an unscripted dialog
        // is reported together with the checks that follow.
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        temp_ = std::make_unique<tbxtest::TTempFolder>();
        // "returning" lets one statement both insert the row and give back its new key.
        userId = Int("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id");
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), userId);
        InsertRegister();
        regind = Int("insert into regind_nom (ri_text, ri_prefix) values ('Протоколи', 'КП-') returning regind_id");
        // The key of the index just inserted is written into the type's parameter text: a regind
        // of 5 gives 'regind=5'. QString::arg fills the lowest marker left, so the three values
        // must stay in the order type, index, status.
        Exec(QString("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
                     "(%1, 13000000, 1, 'Констативен протокол', 'regind=%2'), "
                     "(%3, 13000005, 2, 'Затворен', null)")
                 .arg(kProtType)
                 .arg(regind)
                 .arg(kStatusClosed));
        // InsertRegister leaves the type and author of protocol 9002 unset; the author's key is
        // known only at run time, so both are filled in here.
        Exec("update totessaro set tts_type = 881301, tts_author_id = " + QString::number(userId) + " where tts_id = 9002");
        witness = Int("insert into resolutors_nom (res_txt, res_class) values ('Мария Стоянова', 2) returning res_id");
        // The path must be in the settings before a test makes its plug, because create opens a
        // message when it finds no program.
        program = FakeProgram("varda.sh", "exit 0");
        SetProgram(program);
    }
    void TearDown() override
    {
        // The context was built on Db(), so it goes before the base class takes the database down.
        hqe.reset();
        temp_.reset();
        DbTest::TearDown();
    }
    void Exec(const QString& sql) { Db().ExecSql(sql); }
    // The object, its address with every reference list, its holders and the stored protocol.
    void InsertRegister()
    {
        // From here rows go in from the referred to the referring: value lists, places, the
        // address, objects, holders, links, then the protocol. For example, address 701 names
        // street 651, which names street type 880010 ('бул.').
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
        // The name holds quotes and an ampersand, which XML has to escape, and the number '0457'
        // keeps its leading zero only as text.
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_city, vnobj_address, vnobj_phone, vnobj_mol, vnobj_type, "
             "vnobj_statnum, vnobj_udnum, vnobj_categ, vnobj_gsm, vnobj_zone, vnobj_email, vnobj_currstatut, vnobj_vardaid, "
             "vnobj_addressid) values "
             "(501, 'Хотел \"Родина\" & Ко', 'София', 'бул. Витоша 12', '02 981 11 11', 'Мария Иванова', 880001, 'СТ-17', "
             "'0457', 880002, '0888 123 456', 641, 'rodina@example.bg', 880003, 3301, 701)");
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type) values (502, 'Къща за гости Бор', 880001)");
        // This holder is inserted first but linked second, so a lookup that goes by holder id
        // gives a different answer from one that goes by the order of links.
        const QString older = Scalar("insert into coresp (cor_name, cor_egn) values ('Стар Собственик ООД', '111222333') "
                                     "returning cor_id");
        const QString later = Scalar(
            "insert into coresp (cor_name, cor_egn, cor_city, cor_addr, cor_molname, cor_email, cor_phone, cor_mobphone) "
            "values ('Родина Турс ЕООД', '204567890', 'София', 'ул. Шипка 5', 'Петър Петров', 'office@rodina.bg', "
            "'02 111 222', '0899 000 111') returning cor_id");
        // Keep these two inserts in this order: the tests expect the holder linked first to be the
        // one the form takes.
        Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) values (501, " + later + ")");
        Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) values (501, " + older + ")");
        // A protocol is two rows under one id: doc_id here equals tts_id in the next insert.
        Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_about, doc_plugid) values "
             "(9002, 'КП-7', '2024-04-10 11:00:00', 'Проверка на място', 13)");
        // The copied name differs on purpose of comparison from that of object 501, so a check on
        // it shows whether a value came from the protocol's copy or from the object as it is now.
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
    QString FakeProgram(const QString& name, const QString& body) { return programs_.Write(name, body); }
    QStringList ProgramCall(const QString& path) { return tbxtest::TFakePrograms::Call(path); }
    // The register program's path in VNObjects' settings.
    void SetProgram(const QString& path)
    {
        tbx::TParams prm;
        prm.Add("p", tbx::ftString, path);
        // SetUp has already stored a path, so a test that calls this again replaces it instead of
        // breaking the unique key on hsid and hs_num.
        Db().ExecSql("insert into hsettings (hsid, hs_num, hs_text) values (17000000, 1, :p) "
                     "on conflict (hsid, hs_num) do update set hs_text = excluded.hs_text",
                     &prm);
    }
    // The plug gets a bare pointer to the context. Keep the returned plug local to the test body,
    // so that it is gone before TearDown resets hqe.
    std::unique_ptr<tessaro::tHQPlug> MakePlug(tbx::tHQExpBase* context = nullptr)
    {
        auto plug = std::make_unique<tessaro::tHQPlug>();
        plug->create(context ? context : hqe.get());
        return plug;
    }
    // The object chooser answered with "Избери" on the row of objId.
    void ChooseObject(int objId)
    {
        // This only queues the script; it runs later, when frmObjReport opens. That is why objId
        // is captured by value and why the call must come before the show.
        dlg.Modal(
            [objId](QWidget& chooser) {
                // The search fills the grid, so it has to be clicked before the data set is read.
                chooser.findChild<QPushButton*>("btnSearch")->click();
                auto* grid = chooser.findChild<tbx::TDataGrid*>("grdResult");
                tbx::TDataSet* rows = grid->DataSet();
                EXPECT_NE(rows, nullptr);
                // EXPECT_NE does not stop the script, so the loop tests rows for null itself.
                for (int r = 0; rows && r < rows->RecordCount(); ++r)
                    if (rows->ValueAt(r, rows->FieldIndex("vnobj_id")).toInt() == objId)
                        grid->SetCurrentDataRow(r);
                chooser.findChild<QPushButton*>("btnChoose")->click();
                // The click on btnChoose gives the chooser's answer, so the script adds no result
                // of its own.
                return int(tbx::mrNone);
            },
            "frmObjReport");
    }
    // A new protocol's form as the shell opens it, on objId.
    tessaro::TfrmCPHolder& Start(tessaro::tHQPlug& plug, int objId)
    {
        // Prepares the form for a new document before it is used. The returned reference is to the
        // plug's form, so use it while the plug lives.
        plug.SetFormBeforeShow(0, 0);
        tessaro::TfrmCPHolder& f = *plug.Form();
        ChooseObject(objId);
        f.show();
        // The chooser does not open inside show() but from the event loop, so without this the
        // form would come back with no object.
        Settle();
        return f;
    }
    // What a clerk fills in before "Запис": the author and a number typed by hand.
    static void FillProtocol(tessaro::TfrmCPHolder& f, int author, const QString& number)
    {
        tbxtest::Pick(f.cbnAuthor, author);
        // The button is a toggle: clicking it when it is already down would switch manual
        // numbering off again.
        if (!f.sbManualNum->isChecked())
            f.sbManualNum->click();
        tbxtest::TypeInto(f.edNumber, number);
    }
    static void Type(QLineEdit* e, const QString& text) { tbxtest::TypeInto(e, text); }
    static void Type(QPlainTextEdit* m, const QString& text)
    {
        m->setFocus();
        // Replaces the whole text in one step, without key presses.
        m->setPlainText(text);
    }
    static void Settle()
    {
        // Several rounds, so that work queued while one round runs, such as what follows a closed
        // dialog, is done in a later one.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    int Int(const QString& sql) { return Scalar(sql).toInt(); }
    // Compared before and after an action to show that no rows were added. The rows inserted above
    // add 1 + 1 + 2 + 2 + 0 + 1 = 7 to it. An update does not change the sum.
    long long Written()
    {
        return Count("documents") + Count("totessaro") + Count("coresp") + Count("vnocorsrelation") + Count("doccor")
               + Count("addresses");
    }

    int userId = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe;
    QString program;
    int regind = 0;
    int witness = 0;

private:
    std::unique_ptr<tbxtest::TTempFolder> temp_;
    tbxtest::TFakePrograms programs_;

protected:
    // Answers are queued here before the action that opens the dialog; Pending() of 0 afterwards
    // shows that they were used up.
    tbx::TScriptedDialogs dlg;
};

} // namespace cptest
