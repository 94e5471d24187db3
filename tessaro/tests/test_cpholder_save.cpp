// The protocol form as a clerk uses it for a new protocol and a stored one:
// the checks before registering, the registration with a new holder in one
// transaction and the hand-over after it, a protocol without holder, a
// failed row write that leaves nothing behind, a stored protocol showing its
// copy of the object and handed over on every save, a renamed holder
// entered anew, and the holder search by Ctrl+Enter.
#include "tessaro/tests/cp_fixture.h"

#include "host/comps/TComboBoxNew.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/PageControl.h"

#include <QGroupBox>
#include <QKeyEvent>

using namespace tessaro;
using namespace cptest;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CPSave : public CPTest {};

} // namespace

// The length is measured on the trimmed number: "12345 " has six characters but counts as five and
// is refused, while " 123456" has seven and passes. The last case breaks all three rules and must
// blink the type alone, which shows that the type comes first and that the checks stop at the
// first failure.
TEST_F(CPSave, TheChecksStopTheSaveInTheirOrder)
{
    struct Case {
        const char* number;
        bool type, author;
        const char* blink;   // "" the checks pass
        const char* control;
    };
    const Case cases[] = {
        {"12345", true, true, "Въведете номер на протокола с дължина 6 символа", "edNumber"},
        {"1234567", true, true, "Въведете номер на протокола с дължина 6 символа", "edNumber"},
        {"12345 ", true, true, "Въведете номер на протокола с дължина 6 символа", "edNumber"},
        {" 123456", true, true, "", ""},
        {"123456", false, true, "Изберете вид протокол!", "cbnType"},
        {"123456", true, false, "Изберете автор на протокола", "cbnAuthor"},
        {"12", false, false, "Изберете вид протокол!", "cbnType"},
    };
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kObjId);
    ASSERT_EQ(f.ObjectId(), cptest::kObjId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Drops the blinks of the previous case, so the count of one below belongs to this case.
        dlg.ClearRecords();
        // An index of -1 leaves the combo without a choice.
        f.cbnType->setidx(c.type ? kProtType : -1);
        f.cbnAuthor->setidx(c.author ? userId : -1);
        // Starts each case on another page, so finding tsPersons current afterwards proves that
        // the failed check brought the clerk to the page with the control.
        f.pcData->SetActivePage(f.tsNonconf);
        f.edNumber->setText(c.number);
        const bool passed = f.CheckData();
        // Works in both directions: a case with an empty blink text must pass, and a case with a
        // text must fail.
        EXPECT_EQ(passed, QString(c.blink).isEmpty());
        if (passed) {
            EXPECT_TRUE(dlg.Blinks().empty());
            continue;
        }
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Text, c.blink);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
        EXPECT_EQ(f.pcData->currentWidget(), f.tsPersons);
    }
    // Without an object: the object panel.
    f.cbnType->setidx(kProtType);
    // The last case left type and author unset and the number too short. All three are made valid
    // again, so the missing object is the one thing left to complain about.
    f.cbnAuthor->setidx(userId);
    f.edNumber->setText("123456");
    f.SetObject(0);
    dlg.ClearRecords();
    EXPECT_FALSE(f.CheckData());
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Text, "Изберете обект");
    EXPECT_EQ(dlg.Blinks()[0].Control, "grpObject");
    // The one row is the fixture's stored protocol; the checks, passed or failed, have written no
    // document.
    EXPECT_EQ(Count("documents", "doc_plugid = 13"), 1);
}

// One click on save has to fill the document, its protocol row, the object's last protocol number,
// a new correspondent and that correspondent's links to the object and to the document. Each is
// read back from its own table.
TEST_F(CPSave, ANewProtocolWithANewHolderIsRegisteredInOneGoAndHandedOver)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kBareObjId);
    EXPECT_EQ(f.edObjName->text(), "Къща за гости Бор");
    // The object has no holder yet, which is the precondition for the typed fields below to become
    // a new correspondent.
    EXPECT_EQ(f.HolderId(), 0);
    FillProtocol(f, userId, "КП0042");
    Type(f.edCorName, "Бор Хоспиталити ООД");
    Type(f.edCorEIK, "175123456");
    Type(f.edCorCity, "София");
    Type(f.edCorAddr, "ул. Шипка 5");
    Type(f.mmNonconf, "Липсва ценоразпис");
    tbxtest::Tick(f.cbnReqDocs, 2);
    // Taken before the save, so that the check afterwards can demand exactly one more
    // correspondent, whatever the fixture holds.
    const int cors = int(Count("coresp"));
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0) << dlg.Texts().join(" | ").toStdString();

    const int id = Int("select doc_id from documents where doc_plugid = 13 and doc_id <> 9002");
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.DocId(), id);
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(id)), "КП0042");
    // QString::arg fills the lowest numbered marker first. The id goes into %1 here, and %2 stays
    // open for the column name that each check below puts in.
    const QString row = QString("select %2 from totessaro where tts_id = %1").arg(id);
    EXPECT_EQ(Scalar(row.arg("tts_type")).toInt(), kProtType);
    EXPECT_EQ(Scalar(row.arg("tts_objid")).toInt(), cptest::kBareObjId);
    EXPECT_EQ(Scalar(row.arg("tts_objname")), "Къща за гости Бор");
    EXPECT_EQ(Scalar(row.arg("tts_username")), "Бор Хоспиталити ООД");
    EXPECT_EQ(Scalar(row.arg("tts_usereik")), "175123456");
    EXPECT_EQ(Scalar(row.arg("tts_nonconformities")), "Липсва ценоразпис");
    EXPECT_EQ(Scalar(row.arg("tts_docs")), "2");
    EXPECT_EQ(Scalar(row.arg("tts_author_id")).toInt(), userId);
    EXPECT_EQ(Scalar(row.arg("tts_sendvardares")), "0");
    // Registering also writes the protocol's number and date back to the object, here row 502.
    EXPECT_EQ(Scalar("select vnobj_categdoc from vnobjects where vnobj_id = 502"), "КП0042");
    EXPECT_FALSE(Scalar("select vnobj_categdocdate from vnobjects where vnobj_id = 502").isEmpty());
    EXPECT_EQ(Count("coresp"), cors + 1);
    // The typed EIK is stored in cor_egn. The id found by it must then turn up in the object's
    // link, in the document's link and in the form's HolderId.
    const int cor = Int("select cor_id from coresp where cor_egn = '175123456'");
    EXPECT_EQ(Count("vnocorsrelation", QString("vnocr_vnoid = 502 and vnocr_corid = %1").arg(cor)), 1);
    EXPECT_EQ(Count("doccor", QString("dc_docid = %1 and dc_corid = %2").arg(id).arg(cor)), 1);
    EXPECT_EQ(f.HolderId(), cor);
    // The register program was given the protocol's exchange file.
    EXPECT_EQ(ProgramCall(program).size(), 3);
    // isVisibleTo asks whether the button would show if the form did, so the answer does not
    // depend on the form being on the screen.
    EXPECT_TRUE(f.btnDocument->isVisibleTo(&f));
    // A successful save ends the editing, so a second click cannot register the same protocol
    // again.
    EXPECT_FALSE(f.btnSave->isEnabled());
}

// The same protocol is saved twice without a holder, once refused and once confirmed. The refusal
// has to come before the first write, the confirmation has to register the document without any
// holder link.
TEST_F(CPSave, WithoutAHolderTheClerkIsAskedBeforeAnythingIsWritten)
{
    for (const int answer : {int(tbx::mrNo), int(tbx::mrYes)}) {
        SCOPED_TRACE(answer);
        // Each answer gets a plug and a form of its own, so nothing typed or shown in the refused
        // round reaches the confirmed one.
        auto plug = MakePlug();
        TfrmCPHolder& f = Start(*plug, cptest::kBareObjId);
        FillProtocol(f, userId, answer == tbx::mrYes ? "КП0100" : "КП0101");
        // Compared after a refusal, to prove that the question is asked before the transaction has
        // left anything in the database.
        const long long before = Written();
        dlg.Answer(answer, "Желаете ли да регистрирате Констативен протокол без данни за ползвател/собственик?");
        // The hand-over message follows a registration alone. Queued for the No round as well, it
        // would never be used and Pending() would stay at 1.
        if (answer == tbx::mrYes)
            dlg.Answer(tbx::mrOk, kSent);
        f.btnSave->click();
        EXPECT_EQ(dlg.Pending(), 0);
        bool blinked = false;
        // Looks through all the blinks, since the holder panel's need not be the only one.
        for (const auto& b : dlg.Blinks())
            blinked = blinked || (b.Text == "Не сте въвели данни за ползвател" && b.Control == "grpHolder");
        EXPECT_TRUE(blinked);
        if (answer == tbx::mrNo) {
            EXPECT_EQ(Written(), before);
            EXPECT_EQ(f.DocId(), 0);
            EXPECT_TRUE(f.btnSave->isEnabled());
            continue;
        }
        ASSERT_GT(f.DocId(), 0);
        // Confirming does not make up an empty correspondent link: neither the document nor object
        // 502 has one.
        EXPECT_EQ(Count("doccor", QString("dc_docid = %1").arg(f.DocId())), 0);
        EXPECT_EQ(Count("vnocorsrelation", "vnocr_vnoid = 502"), 0);
    }
}

// The failure is placed at the update of the protocol row, inside the registration, so the
// document, the holder and the links have to be rolled back with it. The form must forget the new
// ids but keep what was typed.
TEST_F(CPSave, AFailedRowWriteLeavesNoDocumentNoHolderAndNoLink)
{
    // The function has to exist before the trigger that names it. Its exception text is what the
    // error message is recognised by below.
    Exec("create function tts_fail() returns trigger language plpgsql as $$ begin raise exception 'отказан ред'; end $$");
    Exec("create trigger tts_fail before update on totessaro for each row execute function tts_fail()");
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kBareObjId);
    FillProtocol(f, userId, "КП0200");
    Type(f.edCorName, "Бор Хоспиталити ООД");
    Type(f.edCorEIK, "175123456");
    Type(f.edCorCity, "София");
    Type(f.edCorAddr, "ул. Шипка 5");
    const long long before = Written();
    dlg.Answer(tbx::mrOk, "отказан ред");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    // Equal values mean that the rollback took back the rows written before the failing one too.
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(Scalar("select coalesce(vnobj_categdoc, '') from vnobjects where vnobj_id = 502"), "");
    // Ids kept here would point at rows that were rolled back, and the next save would take the
    // protocol and the holder for stored ones.
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_EQ(f.HolderId(), 0);
    // The typed data stays in the fields and save stays enabled, so the clerk can try again
    // without entering everything anew.
    EXPECT_EQ(f.edCorName->text(), "Бор Хоспиталити ООД");
    EXPECT_EQ(f.edNumber->text(), "КП0200");
    EXPECT_TRUE(f.btnSave->isEnabled());
    // The hand-over waits for the commit; after a rollback the register program is not called at
    // all.
    EXPECT_TRUE(ProgramCall(program).isEmpty());
}

// The object is renamed in the register before the protocol is opened, so the two sources of the
// name differ and the form shows which of them it reads.
TEST_F(CPSave, AStoredProtocolShowsItsCopyAndEverySaveIsHandedOver)
{
    Exec("update vnobjects set vnobj_name = 'Хотел Родина след ремонта' where vnobj_id = 501");
    auto plug = MakePlug();
    // The first argument is the id of the stored protocol, so the form opens on existing data
    // instead of a new document.
    plug->SetDTSBeforeShow(cptest::kProtId, 0);
    TfrmCPHolder& f = *plug->Form();
    EXPECT_EQ(f.edObjName->text(), "Хотел Родина (при проверката)");
    EXPECT_EQ(f.edCorName->text(), "Родина Турс ЕООД");
    EXPECT_EQ(f.grpHeader->title(), "Документ № КП-7");
    EXPECT_FALSE(f.cbnType->isEnabled());
    EXPECT_TRUE(f.chkDeadline->isChecked());
    // isHidden looks at the widget's own flag and ignores whether its parents are shown. Each date
    // field follows its check box: the deadline is ticked and shown, the certificate date is
    // neither.
    EXPECT_FALSE(f.dtpDeadline->isHidden());
    EXPECT_FALSE(f.chkCertDate->isChecked());
    EXPECT_TRUE(f.dtpCertDate->isHidden());
    EXPECT_FALSE(f.btnSave->isEnabled());
    // Each successful save leaves edit mode, so the second round has to press btnEdit again; the
    // title changes to the editing text and back each time.
    for (const char* text : {"първа промяна", "втора промяна"}) {
        f.btnEdit->click();
        EXPECT_EQ(f.grpHeader->title(), "Редактиране данни за констативен протокол № КП-7");
        Type(f.mmNonconf, text);
        dlg.Answer(tbx::mrOk, kSent);
        f.btnSave->click();
        EXPECT_EQ(dlg.Pending(), 0);
        EXPECT_EQ(Scalar("select tts_nonconformities from totessaro where tts_id = 9002"), text);
        EXPECT_EQ(f.grpHeader->title(), "Документ № КП-7");
    }
    const QString hist = Scalar("select tts_sendvardahist from totessaro where tts_id = 9002");
    // Two saves give two entries, so the second hand-over is appended to the history and does not
    // replace the first.
    EXPECT_EQ(hist.split("\r\n", Qt::SkipEmptyParts).size(), 2) << hist.toStdString();
    // The protocol keeps what was found; the register's object is not touched.
    EXPECT_EQ(Scalar("select tts_objname from totessaro where tts_id = 9002"), "Хотел Родина (при проверката)");
    EXPECT_EQ(Scalar("select vnobj_name from vnobjects where vnobj_id = 501"), "Хотел Родина след ремонта");
}

// For a stored protocol the failed write must leave the form in edit mode with save enabled, and
// the hand-over must not start.
TEST_F(CPSave, AFailedUpdateOfAStoredProtocolStaysInEditAndHandsNothingOver)
{
    Exec("create function tts_fail() returns trigger language plpgsql as $$ begin raise exception 'отказан ред'; end $$");
    Exec("create trigger tts_fail before update on totessaro for each row execute function tts_fail()");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(cptest::kProtId, 0);
    TfrmCPHolder& f = *plug->Form();
    f.btnEdit->click();
    Type(f.mmNonconf, "нещо ново");
    // The error is the one message expected. Pending() at 0 afterwards proves that it was shown.
    dlg.Answer(tbx::mrOk, "отказан ред");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TRUE(f.InEdit());
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_TRUE(ProgramCall(program).isEmpty());
    // coalesce makes a null history and an empty one read the same; either means that no hand-over
    // was recorded.
    EXPECT_EQ(Scalar("select coalesce(tts_sendvardahist, '') from totessaro where tts_id = 9002"), "");
}

// The holder's name is changed and the clerk confirms that a new owner is meant. The old
// correspondent must keep its name, and the save must add a second one.
TEST_F(CPSave, ARenamedHolderAnsweredYesIsEnteredAsANewCorrespondent)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kObjId);
    // Remembered, because the form drops this id once the new owner is confirmed, and the old row
    // is checked by it at the end.
    const int first = f.HolderId();
    ASSERT_GT(first, 0);
    EXPECT_EQ(f.edCorName->text(), "Родина Турс ЕООД");
    FillProtocol(f, userId, "КП0300");
    f.btnCorEdit->setFocus();
    dlg.Answer(tbx::mrYes, "Желаете ли да продължите с редактирането на данните");
    f.btnCorEdit->click();
    Type(f.edCorName, "Родина Турс 2 ЕООД");
    // The question comes when the focus leaves the holder's fields, so the answer has to be queued
    // before the focus moves to the author.
    dlg.Answer(tbx::mrYes, "Нов собственик ли искате да въведете?");
    f.cbnAuthor->setFocus();
    // Lets events posted by the change of focus run before the form is looked at.
    QApplication::processEvents();
    // Zero marks the holder as not yet stored, which makes the save insert a correspondent. The
    // other fields, such as the EIK, are kept.
    EXPECT_EQ(f.HolderId(), 0);
    EXPECT_EQ(f.edCorName->text(), "Родина Турс 2 ЕООД");
    EXPECT_EQ(f.edCorEIK->text(), "204567890");
    const int cors = int(Count("coresp"));
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0) << dlg.Texts().join(" | ").toStdString();
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Count("coresp"), cors + 1);
    EXPECT_EQ(Scalar(QString("select cor_name from coresp where cor_id = %1").arg(first)), "Родина Турс ЕООД");
    // Looked up by name, because the old and the new correspondent now share the EIK 204567890.
    const int added = Int("select cor_id from coresp where cor_name = 'Родина Турс 2 ЕООД'");
    // Object 501 ends up with a single holder link, so entering a new holder does not leave two of
    // them side by side.
    EXPECT_EQ(Count("vnocorsrelation", "vnocr_vnoid = 501"), 1);
    EXPECT_EQ(Count("doccor", QString("dc_docid = %1 and dc_corid = %2").arg(f.DocId()).arg(added)), 1);
}

// The same key is sent twice. With nothing typed the search ends in a blink and opens no chooser;
// with part of a name it opens the chooser, and the chosen row fills the panel.
TEST_F(CPSave, CtrlEnterOnAnEmptyHolderPanelFindsNobody)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kBareObjId);
    dlg.ClearRecords();
    f.edCorCity->setFocus();
    // Sent straight to the field as an event, so the result does not depend on which window the
    // system holds active.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(f.edCorCity, &key);
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Text, "Няма открити кореспонденти!");
    EXPECT_TRUE(dlg.Calls().empty());
    // A typed name finds the correspondent; chosen, it becomes the holder.
    Type(f.edCorName, "Родина");
    // The row is queued before the key, as the chooser opens while sendEvent is still running.
    dlg.ChooseRow(0);
    QApplication::sendEvent(f.edCorName, &key);
    EXPECT_EQ(dlg.Pending(), 0);
    ASSERT_FALSE(dlg.Calls().empty());
    EXPECT_EQ(dlg.Calls().back().Caption, "Изберете Кореспондент");
    // Typing "Родина" was enough to find "Родина Турс ЕООД", so the search takes a part of the
    // name.
    EXPECT_EQ(f.HolderId(), Int("select cor_id from coresp where cor_name = 'Родина Турс ЕООД'"));
    EXPECT_EQ(f.edCorEIK->text(), "204567890");
}

// The same form is built for two users, one inserted with res_class 2 and the fixture's own, and
// the button must show for the second alone.
TEST_F(CPSave, AClerkSeesNoRegistrationParametersButton)
{
    const int clerk = Int("insert into resolutors_nom (res_txt, res_class) values ('Петя Колева', 2) returning res_id");
    // Declared before the plug that works over it, so it is destroyed after the plug.
    tbx::tHQExpBase context(Db(), clerk);
    auto plug = MakePlug(&context);
    plug->SetFormBeforeShow(0, 0);
    EXPECT_FALSE(plug->Form()->sbRegParams->isVisibleTo(plug->Form()));
    auto admin = MakePlug();
    admin->SetFormBeforeShow(0, 0);
    EXPECT_TRUE(admin->Form()->sbRegParams->isVisibleTo(admin->Form()));
}

// The typed text has eight characters with its spaces, and six once trimmed, which is the length
// the check asks for. The trimmed form must reach the database, the field and the title alike.
TEST_F(CPSave, TheNumberTypedByHandGoesInTrimmed)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    FillProtocol(f, userId, " КП0077 ");
    dlg.Answer(tbx::mrOk, kSent);
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    ASSERT_GT(f.DocId(), 0);
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(f.DocId())), "КП0077");
    EXPECT_EQ(f.edNumber->text(), "КП0077");
    EXPECT_EQ(f.grpHeader->title(), "Документ № КП0077");
}
