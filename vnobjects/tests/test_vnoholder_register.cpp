// A new document of the tourist-object register as a clerk registers it: the
// host document of plug 17 with its vnodocs row and the object's holders as
// correspondents, the hand-over at once with its send log, the certificate
// counter of the applications for categorisation, two clerks at once, and a
// failure that leaves nothing behind.
#include "vnobjects/tests/vnoholder_fixture.h"

#include "vnobjects/exchange/toexchangexsd.h"
#include "tests/support/UserInput.h"

#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"

#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <thread>

using namespace vnobjects;
using namespace vnotest;

namespace {

// Registers documents through the holder form as a clerk does: Start opens it on an object, Pick
// chooses the type, and btnSave stores the document and hands it to the register program in the
// same press. The tests then compare the rows of documents, vnodocs, doccor, vnobjects and
// doctype_nom with what the form shows and with the exchange file the program received. The
// success message comes up inside the click, so its answer is queued before a save that should go
// through. Triggers and a second connection bring in the failures and the rival clerk.
const QString kSent = QStringLiteral("Данните са изпратени успешно към ПП Регистър");

class HolderRegister : public HolderTest {
protected:
    // Returns the correspondents of a document as one string, by dc_order and then dc_id, so the
    // order is tested along with the names. string_agg over no rows gives null, which coalesce
    // turns into an empty string.
    QString Holders(int docId)
    {
        return Scalar(QString("select coalesce(string_agg(c.cor_name, ',' order by d.dc_order, d.dc_id), '') from doccor d "
                              "join coresp c on c.cor_id = d.dc_corid where d.dc_docid = %1").arg(docId));
    }
    // The counter holds the next number to give out, not the last one given: at 57 it hands out 57
    // and moves to 58.
    int Counter() { return Int("select doct_currnumber from doctype_nom where doct_id = 31"); }
    QString Certificate(int objId = kObjId) { return Scalar(QString("select vnobj_udnum from vnobjects where vnobj_id = %1").arg(objId)); }
    // Asks through the fixture's database_, since the connection being watched is itself stuck in
    // the save at that moment.
    bool WaitsForALock(int pid) { return tbxtest::WaitsForALock(*database_, pid); }
};

} // namespace

TEST_F(HolderRegister, ADeclarationIsRegisteredLinkedToItsObjectAndHandedOverAtOnce)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    EXPECT_EQ(f.grpHeader->title(), "Регистриране на Документ");
    EXPECT_FALSE(f.btnSave->isEnabled()) << "no type chosen";
    Pick(f.cbnDocType, kDeclarationType);
    ASSERT_TRUE(f.btnSave->isEnabled());
    Type(f.mmAbout, "Справка декларация за април");
    Type(f.mmComment, "подадена на гише 3");
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();

    const int id = f.DocId();
    ASSERT_GT(id, 0);
    // Joins the columns with || so one comparison covers them all. A null in one of them would
    // make the whole result null and fail the check. The 0457 is the certificate number of the
    // object, copied into the document.
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || doc_about || '|' || doc_str1 || '|' || doc_cadnum "
                             "|| '|' || doc_req from documents where doc_id = %1").arg(id)),
              QString("17|ТО-1|Справка декларация за април|подадена на гише 3|0457|%1").arg(userId));
    EXPECT_EQ(Scalar(QString("select vnod_type || '|' || vnod_objid || '|' || vnod_sendvardares from vnodocs where vnod_id = %1").arg(id)),
              "880004|501|0");
    // the holders of the object are the document's correspondents, and nothing else
    EXPECT_EQ(Holders(id), "Родина Турс ЕООД,Стар Собственик ООД");
    // The escapes are resolved by C++, so the pattern holds a real line break and matches a log
    // that ends in result 0. The count is 1 because the sample document has no such log.
    EXPECT_EQ(Int(QString("select count(*) from vnodocs where vnod_sendvardahist like '%;0\r\n'")), 1);
    // the register program was given the new document's exchange file
    const QStringList call = ProgramCall(program);
    ASSERT_EQ(call.size(), 3);
    EXPECT_EQ(call[0], "1");
    TXMLDocExchange x = LoadDocExchange(call[1]);
    EXPECT_EQ(x.DocNumber(), "ТО-1");
    EXPECT_EQ(x.DocType(), 1);
    EXPECT_EQ(x.DocAbout(), "Справка декларация за април");
    EXPECT_EQ(x.object().ObjTobrixID(), kObjId);
    // The document has two correspondents, and the exchange file gives the first of them as its
    // holder.
    EXPECT_EQ(x.holder().HoldName(), "Родина Турс ЕООД");

    // the form shows the stored document and offers its card
    EXPECT_EQ(f.edDocNum->text(), "ТО-1");
    EXPECT_EQ(f.grpHeader->title(), "Документ № ТО-1");
    EXPECT_TRUE(f.btnDocument->isVisibleTo(&f));
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    EXPECT_EQ(f.DocTypeKey(), 1);
    // a second press registers nothing more
    f.btnSave->click();
    // The two rows are the sample document and the new one. The button is disabled after the save,
    // and Qt ignores click() on a disabled button.
    EXPECT_EQ(Count("vnodocs"), 2);
}

TEST_F(HolderRegister, AHandTypedNumberAndDateAreTheDocumentsOwn)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    EXPECT_TRUE(f.edDocNum->isReadOnly());
    EXPECT_FALSE(f.dtpRegDate->isEnabled());
    // a click into the number presses the hand-number button
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press at once, so the state can be checked on the next line. The
    // field is still read-only at this point, and the click on it is what switches to typing by
    // hand.
    QApplication::sendEvent(f.edDocNum, &press);
    EXPECT_TRUE(f.sbManualNum->isChecked());
    EXPECT_FALSE(f.edDocNum->isReadOnly());
    EXPECT_TRUE(f.dtpRegDate->isEnabled());
    Type(f.edDocNum, "ТО-77/2023");
    // The date and the time are added into one value, and both parts must survive into doc_dtzav.
    f.dtpRegDate->UserSetDate(tbx::EncodeDate(2023, 11, 20) + tbx::EncodeTime(10, 15, 0));
    Pick(f.cbnDocType, kDeclarationType);
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Scalar(QString("select doc_idtxt || '|' || to_char(doc_dtzav, 'DD.MM.YYYY HH24:MI') from documents where doc_id = %1")
                         .arg(f.DocId())),
              "ТО-77/2023|20.11.2023 10:15");
    EXPECT_EQ(f.edDocNum->text(), "ТО-77/2023");
    EXPECT_FALSE(f.sbManualNum->isVisibleTo(&f)) << "the stored number is not typed again";
    // the next registration is numbered by the host again
    f.hide();
    // Reuses the same plug and form, so this also shows that the hand-typed mode does not carry
    // over. The host gives "ТО-1", which means the typed number used up none of its own.
    Start(*plug);
    Pick(f.cbnDocType, kDeclarationType);
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    EXPECT_EQ(f.edDocNum->text(), "ТО-1");
}

TEST_F(HolderRegister, TheCertificateCounterNumbersOnlyApplicationsForCategorisation)
{
    // A case pairs the counter setting with a document type and gives the state expected
    // afterwards. A number is taken when the setting names a counter and the type is an
    // application for categorisation. In the other rows the document is still registered, but the
    // certificate and the counter stay as they were.
    struct Case {
        const char* name;
        const char* counterSetting;
        int type;
        const char* certificate;   // the object's after the registration
        int counter;               // the counter's after it
    };
    const Case cases[] = {
        {"the counter gives its number and moves on by one", "31", kCategorisationType, "57", 58},
        {"no counter set", "", kCategorisationType, "0457", 57},
        {"a counter of 0", "0", kCategorisationType, "0457", 57},
        {"a counter that is no number", "брояч", kCategorisationType, "0457", 57},
        {"a declaration takes no number", "31", kDeclarationType, "0457", 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves certificate 57 and counter 58 behind. Without this reset the next
        // one would not find the 0457 and 57 it expects.
        Exec("update vnobjects set vnobj_udnum = '0457' where vnobj_id = 501");
        Exec("update doctype_nom set doct_currnumber = 57");
        SetSetting(2, QString::fromUtf8(c.counterSetting));
        // Made anew in each pass, after the setting has been written, so the form works with the
        // setting of this case.
        auto plug = MakePlug();
        TfrmVNOHolder& f = Start(*plug);
        Pick(f.cbnDocType, c.type);
        dlg.Answer(tbx::mrOk, kSent);
        f.btnSave->click();
        ASSERT_GT(f.DocId(), 0);
        // With the counter at 57 the first case gives certificate "57" and leaves 58. Certificates
        // are compared as text, so the leading zero of "0457" counts.
        EXPECT_EQ(Certificate(), c.certificate);
        EXPECT_EQ(Counter(), c.counter);
        // the document keeps the certificate number the object has now
        EXPECT_EQ(Scalar(QString("select doc_cadnum from documents where doc_id = %1").arg(f.DocId())), c.certificate);
        const QStringList call = ProgramCall(program);
        ASSERT_EQ(call.size(), 3);
        EXPECT_EQ(LoadDocExchange(call[1]).DocType(), c.type == kCategorisationType ? 2 : 1);
    }
}

TEST_F(HolderRegister, TwoClerksRegisteringAtOnceNeverShareACertificateNumber)
{
    // Another clerk, on a connection of his own, registers an application for
    // categorisation and has not committed yet ...
    auto otherDb = database_->Connect();
    tbx::tHQExpBase otherContext(*otherDb, userId);
    auto otherPlug = MakePlug(&otherContext);
    // The bare object has no holder and could not be registered without one. The link is added
    // before the other clerk's transaction begins, so it is no part of it.
    Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) select 502, cor_id from coresp where cor_name = 'Стар Собственик ООД'");
    TfrmVNOHolder& other = Start(*otherPlug, kBareObjId);
    Pick(other.cbnDocType, kCategorisationType);
    // Opened by the test around the save, so that the registration stays uncommitted and keeps its
    // locks. The InTransaction check below confirms that the save did not end it.
    otherDb->starttransaction();
    dlg.Answer(tbx::mrOk, kSent);
    other.btnSave->click();
    ASSERT_GT(other.DocId(), 0);
    EXPECT_TRUE(otherDb->InTransaction());

    // ... while this clerk registers one too: his registration waits for the
    // other's number and then takes the next one.
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    Pick(f.cbnDocType, kCategorisationType);
    bool waited = false;
    // The click further down blocks until the other clerk commits, so the commit has to come from
    // a second thread. It first looks for this clerk's backend waiting on a lock, which proves
    // that the two registrations really met.
    std::thread commitLater([&] {
        waited = WaitsForALock(Db().BackendPid());
        otherDb->commit();
    });
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    commitLater.join();
    // Read after join(), when the thread can no longer be writing it.
    EXPECT_TRUE(waited);
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Certificate(kBareObjId), "57");
    EXPECT_EQ(Certificate(kObjId), "58");
    EXPECT_EQ(Scalar(QString("select string_agg(doc_cadnum, ',' order by doc_id) from documents where doc_id in (%1, %2)")
                         .arg(other.DocId()).arg(f.DocId())),
              "57,58");
    // Starting from 57, the two registrations took 57 and 58, so the counter stands at 59.
    EXPECT_EQ(Counter(), 59);
}

// The refusal hits the vnodocs row, one part of the registration. The host document, the
// correspondents, the counter and the certificate must all be as they were before the press.
TEST_F(HolderRegister, AFailureLeavesNoDocumentAndNoUsedNumberAndSaysWhy)
{
    Exec("create function refuse_vnodoc() returns trigger language plpgsql as $$ "
         "begin raise exception 'документите на регистъра са заключени'; end $$");
    Exec("create trigger vnodocs_refuse before insert on vnodocs for each row execute function refuse_vnodoc()");
    const long long documents = Count("documents"), links = Count("doccor");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    Pick(f.cbnDocType, kCategorisationType);
    Type(f.mmAbout, "Заявление за категоризация");
    // Remembers how many dialogs there have been, so the check after the click demands exactly one
    // more, however many came before.
    const size_t asked = dlg.Calls().size();
    dlg.Answer(tbx::mrOk, "Грешка при запис на документ :\r");
    f.btnSave->click();
    ASSERT_EQ(dlg.Calls().size(), asked + 1);
    EXPECT_TRUE(dlg.Last().Text.contains("документите на регистъра са заключени")) << dlg.Last().Text.toStdString();
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_EQ(Count("documents"), documents);
    EXPECT_EQ(Count("doccor"), links);
    // The counter is a plain table column, so a rollback brings its number back, which a
    // PostgreSQL sequence would not do. The retry below therefore still gets 57.
    EXPECT_EQ(Counter(), 57);
    EXPECT_EQ(Certificate(), "0457");
    EXPECT_TRUE(ProgramCall(program).isEmpty()) << "nothing is handed over";
    // the form keeps what the clerk typed, and the same press goes through once the server lets it
    EXPECT_EQ(f.grpHeader->title(), "Регистриране на Документ");
    EXPECT_EQ(f.mmAbout->toPlainText(), "Заявление за категоризация");
    EXPECT_TRUE(f.btnSave->isEnabled());
    Exec("drop trigger vnodocs_refuse on vnodocs");
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Certificate(), "57");
    EXPECT_EQ(Counter(), 58);
    EXPECT_EQ(f.edDocNum->text(), "ТО-1") << "the failed registration used up no number of the register either";
}

// A setting of 0 or one that is no number means that there is no counter, and the document is
// registered without it. The 77 here is a proper number with no row behind it, and that stops the
// whole registration.
TEST_F(HolderRegister, ACounterThatIsNotThereRegistersNothing)
{
    SetSetting(2, "77");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    Pick(f.cbnDocType, kCategorisationType);
    dlg.Answer(tbx::mrOk, "Не е намерен броячът за нови категоризации (Id 77 в Doctype_nom). Документът не е регистриран.");
    f.btnSave->click();
    EXPECT_EQ(f.DocId(), 0);
    // The one row is the sample document.
    EXPECT_EQ(Count("vnodocs"), 1);
    EXPECT_EQ(Certificate(), "0457");
}

TEST_F(HolderRegister, NothingIsSavedWithoutAnObjectOrWithoutItsHolder)
{
    // objId also decides which control should blink: the object panel for 0, the holder panel for
    // an object that exists but has no holder.
    struct Case { const char* name; int objId; const char* blink; };
    const Case cases[] = {
        {"no object", 0, "Не е избран обект"},
        {"an object without holder", kBareObjId, "Обектът няма собственик/ползвател. Добавете собственик/ползвател"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.ClearRecords();
        auto plug = MakePlug();
        TfrmVNOHolder& f = Start(*plug, c.objId, c.objId == kBareObjId);
        Pick(f.cbnDocType, kDeclarationType);
        f.btnSave->click();
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.objId ? "bgbCorDetail" : "sbxObject");
        EXPECT_EQ(dlg.Blinks()[0].Text, c.blink);
        EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
        EXPECT_EQ(f.DocId(), 0);
        // Counts the host documents of plug 17, so a document left behind without its vnodocs row
        // would be noticed too.
        EXPECT_EQ(Count("documents", "doc_plugid = 17"), 1);
    }
}

// The save button follows the type: it goes off for a type without parameters and comes back for
// one that has them. Giving the bare type its parameters enables the button at once, without
// picking the type again.
TEST_F(HolderRegister, ATypeWithoutRegistrationParametersCannotBeRegistered)
{
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    Pick(f.cbnDocType, kBareType);
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.sbRegParams->isEnabled());
    Pick(f.cbnDocType, kDeclarationType);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(f.RegParams().left(7), "regind=");
    // the administrator gives the type its parameters: it can be registered
    Pick(f.cbnDocType, kBareType);
    // Queued before the click, because the parameters window opens inside it.
    tbxtest::AnswerRegParams(dlg, regind);
    f.sbRegParams->click();
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_TRUE(Scalar("select fcval_dii from fclfvalues where fcval_id = 880005").startsWith(QString("regind=%1").arg(regind)));
    // a clerk sees no parameters button, and a bare type stays unsaveable
    Exec("update fclfvalues set fcval_dii = null where fcval_id = 880005");
    const int clerk = Int("insert into resolutors_nom (res_txt, res_class) values ('Служител', 2) returning res_id");
    tbx::tHQExpBase clerkContext(Db(), clerk);
    auto clerkPlug = MakePlug(&clerkContext);
    TfrmVNOHolder& g = Start(*clerkPlug);
    EXPECT_FALSE(g.sbRegParams->isVisibleTo(&g));
    Pick(g.cbnDocType, kBareType);
    EXPECT_FALSE(g.btnSave->isEnabled());
}

TEST_F(HolderRegister, ASendResultThatCannotBeLoggedLeavesTheDocumentStoredAndSaysSo)
{
    // The send log refuses every write, the registration itself does not.
    Exec("create function vno_no_sendlog() returns trigger language plpgsql as $$ begin "
         "if new.vnod_sendvardahist is distinct from old.vnod_sendvardahist then "
         "raise exception 'дневникът е недостъпен'; end if; return new; end $$");
    // The trigger fires on updates, so the insert of the registration passes. The function
    // compares with "is distinct from", which also sees a change from null to the first log line,
    // where a plain <> would give null and let it through.
    Exec("create trigger vno_no_sendlog before update on vnodocs for each row execute function vno_no_sendlog()");
    auto plug = MakePlug();
    TfrmVNOHolder& f = Start(*plug);
    Pick(f.cbnDocType, kDeclarationType);
    Type(f.mmAbout, "Справка декларация за май");
    // This message takes the place of the success message. It has to say that the document is
    // stored, since the registration stands even though its send result was not logged.
    dlg.Answer(tbx::mrOk, "Документът е записан, но резултатът от изпращането към ПП Регистър не може да бъде записан");
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    // Reporting a failed registration here would lead the clerk to register the same document
    // twice.
    EXPECT_FALSE(dlg.Texts().join("|").contains("Грешка при запис на документ"));
    EXPECT_EQ(dlg.Calls().back().MsgType, tbx::mtError);
    EXPECT_TRUE(dlg.Texts().back().contains("дневникът е недостъпен"));
    // The document is stored with its rows and the form goes on as after a save.
    const int id = f.DocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_about from documents where doc_id = %1").arg(id)), "Справка декларация за май");
    EXPECT_EQ(Scalar(QString("select vnod_objid from vnodocs where vnod_id = %1").arg(id)), "501");
    EXPECT_EQ(Holders(id), "Родина Турс ЕООД,Стар Собственик ООД");
    EXPECT_EQ(f.edDocNum->text(), "ТО-1");
    EXPECT_EQ(f.grpHeader->title(), "Документ № ТО-1");
    EXPECT_TRUE(f.btnDocument->isVisibleTo(&f));
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    // A second press registers nothing more.
    f.btnSave->click();
    // The sample document and the new one, as after a save whose result could be logged.
    EXPECT_EQ(Count("vnodocs"), 2);
}
