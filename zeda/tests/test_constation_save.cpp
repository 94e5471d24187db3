// The constatation document's registration, edit save, annulment and wrong
// mark, driven as a clerk drives the form, checked against the stored rows.
#include "zeda/tests/test_constation_fixture.h"
#include "zeda/common/EntryRules.h"

#include "host/hqbase/TbxCommon.h"

#include <QCoreApplication>
#include <QFocusEvent>

using namespace cdtest;
using zeda::TfrmConstationDoc;

namespace {

// Adds nothing to CdFixture and only gives these tests their own suite name. The tests share one
// pattern: make a form with NewCd, fill it with FillGood, script the dialog answers, press the
// real buttons, then read the stored rows back with Scalar and Count.
class CdSave : public CdFixture {};

} // namespace

// Follows one registration through the tables it writes: documents, constationdocs, doccor with
// coresp, docarticles and addresses. The constationdocs row has no key of its own: cntd_id equals
// doc_id, which is why the id from CurrentDocId() serves the queries on both.
TEST_F(CdSave, RegistrationStoresTheDocumentItsRowAddressArticlesAndCorrespondents)
{
    TfrmConstationDoc& f = NewCd();
    f.show();
    FillGood(f);
    // Set through the extra-data grid and not by FillGood, so П-7 can reach cntd_invnumber only if
    // registration also stores the grid's values. It is looked for in the long row comparison
    // below.
    f.AddDocs()->cxvgeInvNumber->SetValue("П-7");
    f.btnSave->click();
    ASSERT_TRUE(dialogs->Failures().isEmpty()) << dialogs->Failures().join(" | ").toStdString();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const int id = f.CurrentDocId();
    // Zero means that no document is registered, so the test stops here; with id 0 the queries
    // below would just find no row and bury the cause.
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt from documents where doc_id=%1").arg(id)), "20|КП-0000123");
    // the document's date with the check time, in the row and in the host document
    EXPECT_EQ(Scalar(QString("select to_char(cntd_datetime, 'HH24:MI:SS') || '|' || (cntd_datetime::date = current_date) || '|' || "
                             "(select doc_dtcor = cntd_datetime from documents where doc_id = cntd_id) from constationdocs where cntd_id=%1").arg(id)),
              "08:00:00|true|true");
    // concat_ws leaves out null columns, so a column stored as null would shorten the text and
    // fail the comparison. All 23 selected columns must therefore hold a value, and the expected
    // text must keep the order of the select list.
    EXPECT_EQ(Scalar(QString("select concat_ws('|', cntd_type, cntd_wrong, cntd_creator, cntd_creatotpos, cntd_subdevid, cntd_checkobj, "
                             "cntd_checkobjeik, cntd_carnumber, cntd_comment, cntd_witn1name, cntd_witn1egn, cntd_firmwitn1name, "
                             "cntd_firmwitn1egn, cntd_firmwitn2name, cntd_naredba, cntd_checkreason, cntd_checkconstation, "
                             "cntd_prescibtion, cntd_status, cntd_objkind, cntd_invnumber, cntd_invsend, cntd_prescribtionunterm) "
                             "from constationdocs where cntd_id=%1").arg(id)),
              QString("%1|0|%2|1|2|Търговска къща ЕООД|123456789|СА1234ВВ|Проверка по сигнал|Стоян Стоянов|7001011111|"
                      "Георги Управителев|6505051234|Мария Продавачева|%3|%4|Търговия без разрешение на открито|"
                      "Да се премахне сергията|%5|1|П-7|F|F")
                  .arg(typeKP).arg(userId).arg(ordRed).arg(reasonSignal).arg(statusOpen));
    // three new correspondents of Sofia, the checked object first; it is the row's object
    EXPECT_EQ(Scalar(QString("select string_agg(c.cor_name || '/' || c.cor_city || '/' || coalesce(c.cor_egn, ''), ';' order by dc.dc_order, dc.dc_id) "
                             "from doccor dc join coresp c on c.cor_id = dc.dc_corid where dc.dc_docid=%1").arg(id)),
              "Търговска къща ЕООД/София/123456789;Георги Управителев/София/6505051234;Мария Продавачева/София/");
    // arg() fills the lowest marker left, so id goes to %1 and the correspondent to %2 although %2
    // stands first in the text. The cast to text makes PostgreSQL answer with the word true
    // instead of t.
    EXPECT_EQ(Scalar(QString("select (cntd_checkobjid = %2)::text from constationdocs where cntd_id=%1").arg(id).arg(f.CheckObjCorId())), "true");
    EXPECT_GT(f.CheckObjCorId(), 0);
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(id)), 1);
    // The inner join counts 1 only if the row points to an address that exists; a null or dangling
    // cntd_objaddressid would give 0.
    EXPECT_EQ(Scalar(QString("select count(*) from constationdocs join addresses on adr_id = cntd_objaddressid where cntd_id=%1").arg(id)), "1");
    // the form offers the card and the next document
    EXPECT_TRUE(f.btnShowCD->isVisible());
    EXPECT_TRUE(f.btnNewCDoc->isVisible());
    EXPECT_FALSE(f.btnSave->isVisible());
    // Starting the next document has to reset both the id and the input. If the id stayed, the
    // form would still stand on the document just registered.
    f.btnNewCDoc->click();
    EXPECT_TRUE(f.btnSave->isVisible());
    EXPECT_EQ(f.CurrentDocId(), 0);
    EXPECT_EQ(f.edtCheckObject->text(), "");
}

// Each case takes a freshly filled form, spoils it and calls CheckBeforeInsert directly, so
// nothing is stored. The return value and the blink must agree: true with no blink, false with the
// blink of the check that failed.
TEST_F(CdSave, ChecksBeforeRegistrationRunInOrder)
{
    struct Case {
        const char* name;
        std::function<void(TfrmConstationDoc&)> spoil;
        // Holds the control's name and the message, as LastBlink() joins them. An empty text means
        // that the input must pass.
        QString blink;
    };
    // The number needs eight characters, blanks included, and something after the prefix. КП-1234
    // has seven and is refused; КП- followed by five blanks has eight but nothing beyond the
    // prefix, so it is refused too; "КП- 12 3" has exactly eight and passes.
    const std::vector<Case> cases = {
        {"no type", [](TfrmConstationDoc& f) { f.cbnFPType->setidx(-1); }, "cbnFPType: Не сте въвели вид на Констативен протокол"},
        {"seven characters", [](TfrmConstationDoc& f) { f.edPrNumber->setText("КП-1234"); },
         "edPrNumber: Въвели сте празен или недостатъчно дълъг номер на Констативен протокол"},
        {"blanks only", [](TfrmConstationDoc& f) { f.edPrNumber->setText("          "); },
         "edPrNumber: Въвели сте празен или недостатъчно дълъг номер на Констативен протокол"},
        {"only the prefix, padded", [](TfrmConstationDoc& f) { f.edPrNumber->setText("КП-     "); },
         "edPrNumber: Въвели сте празен или недостатъчно дълъг номер на Констативен протокол"},
        {"no date", [](TfrmConstationDoc& f) { f.dtpProtDate->Clear(); },
         "dtpProtDate: Не сте въвели дата на въвеждане на Констативен протокол"},
        {"no author", [](TfrmConstationDoc& f) { f.cbnMadeBy->setidx(-1); }, "cbnMadeBy: Не сте въвели данни в полето Изготвен от"},
        {"no subdivision", [](TfrmConstationDoc& f) { f.cbnCDSubd->setidx(-1); },
         "cbnCDSubd: Не сте въвели район, за който се отнася Констативен протокол"},
        {"no ordinance", [](TfrmConstationDoc& f) { f.Articles()->cbnNaredba->setidx(-1); }, "cbnNaredba: Не сте въвели Наредба"},
        // the first failing check speaks: the number before the author
        {"order", [](TfrmConstationDoc& f) { f.cbnMadeBy->setidx(-1); f.edPrNumber->setText("КП-1"); },
         "edPrNumber: Въвели сте празен или недостатъчно дълъг номер на Констативен протокол"},
        {"eight characters with blanks pass", [](TfrmConstationDoc& f) { f.edPrNumber->setText("КП- 12 3"); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmConstationDoc& f = NewCd();
        FillGood(f);
        c.spoil(f);
        // Filling and spoiling run before this, so the records are emptied here and LastBlink()
        // can report only what the check itself raised.
        dialogs->ClearRecords();
        EXPECT_EQ(f.CheckBeforeInsert(), c.blink.isEmpty());
        EXPECT_EQ(LastBlink(), c.blink);
        // back() may not be called on an empty list, so the colour and count are read only where a
        // blink is expected.
        if (!c.blink.isEmpty()) {
            EXPECT_EQ(dialogs->Blinks().back().Colour, 255);
            EXPECT_EQ(dialogs->Blinks().back().Count, 3);
        }
    }
}

// The author, subdivision and ordinance cleared here are each refused by CheckBeforeInsert in the
// test above. With the wrong mark set the same input is registered, and each list without a choice
// is stored as null.
TEST_F(CdSave, AWrongDocumentSkipsTheLaterChecksAndStoresNullsForEmptyLists)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    f.cbnMadeBy->setidx(-1);
    f.cbnMakerPost->setidx(-1);
    f.cbnCDSubd->setidx(-1);
    f.Articles()->ClearData();
    f.Articles()->cbnNaredba->setidx(-1);
    // Answers are queued before the click because the dialog opens inside it. The click toggles
    // the box by itself, so after No the form has to take the mark back; only Yes leaves it set.
    dialogs->Answer(tbx::mrNo, "сгрешен/непълен");
    f.cbWrong->click();
    EXPECT_FALSE(f.cbWrong->isChecked());
    dialogs->Answer(tbx::mrYes, "сгрешен/непълен");
    f.cbWrong->click();
    ASSERT_TRUE(f.cbWrong->isChecked());
    EXPECT_EQ(f.cbWrong->palette().color(QPalette::Window), QColor(255, 0, 0));
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0) << dialogs->Texts().join(" | ").toStdString();
    // Without the coalesce calls concat_ws would drop the nulls and return just 1. Written out as
    // null, each of the four columns shows that the -1 of an empty list was not stored as an id.
    EXPECT_EQ(Scalar(QString("select concat_ws('|', cntd_wrong, coalesce(cntd_creator::text, 'null'), coalesce(cntd_creatotpos::text, 'null'), "
                             "coalesce(cntd_subdevid::text, 'null'), coalesce(cntd_naredba::text, 'null')) from constationdocs where cntd_id=%1").arg(id)),
              "1|null|null|null|null");
}

// Registration first inserts the row and then updates it with the form's columns, which is why a
// trigger on update can break a first save. The failure must undo the whole registration,
// including correspondents and the address, and leave the form ready for another press.
TEST_F(CdSave, AFailureOfTheBoundColumnsLeavesNothingAndTheNextPressWorks)
{
    // Refuses only the exact comment СРИВ, so the trigger can stay in place while the second
    // press, with another comment, goes through.
    Exec("create function cd_refuse() returns trigger language plpgsql as $$ begin "
         "if new.cntd_comment = 'СРИВ' then raise exception 'отказан запис'; end if; return new; end $$");
    Exec("create trigger cd_refuse before update on constationdocs for each row execute function cd_refuse()");
    TfrmConstationDoc& f = NewCd();
    f.show();
    FillGood(f);
    // FillGood leaves a comment in the field. It is cleared so that the stored text is exactly
    // СРИВ; with anything else around it the trigger would let the row pass.
    f.edtCheckComment->clear();
    Type(f.edtCheckComment, "СРИВ");
    // Taken before the save and compared twice: the count must be the same after the failure and
    // three higher after the success, for the checked object and the two witnesses of the firm.
    const long long cors = Count("coresp");
    dialogs->Answer(tbx::mrOk, "Грешка при запис на допълнителни данни към Констативен протокол \r\n");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Last().Text.contains("отказан запис")) << dialogs->Last().Text.toStdString();
    EXPECT_EQ(f.CurrentDocId(), 0);
    EXPECT_EQ(CdCount(), 0);
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(Count("addresses"), 0);
    // the input stays as typed, the correspondents made inside are forgotten
    EXPECT_EQ(f.edtCheckObject->text(), "Търговска къща ЕООД");
    // The correspondents were created inside the transaction that was rolled back. Had the form
    // kept their ids, the next save would refer to rows that no longer exist, so both must be back
    // to 0 and be created again.
    EXPECT_EQ(f.CheckObjCorId(), 0);
    EXPECT_EQ(f.FirmWitn1CorId(), 0);
    EXPECT_TRUE(f.btnSave->isVisible());
    // Only the comment is changed before the second press. The other fields must still hold their
    // input, which the stored checked object confirms.
    f.edtCheckComment->clear();
    Type(f.edtCheckComment, "Проверка");
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0) << dialogs->Texts().join(" | ").toStdString();
    EXPECT_EQ(CdCount(), 1);
    EXPECT_EQ(Count("coresp"), cors + 3);
    EXPECT_EQ(Scalar(QString("select cntd_comment || '|' || cntd_checkobj from constationdocs where cntd_id=%1").arg(id)),
              "Проверка|Търговска къща ЕООД");
}

// Here the insert of the constationdocs row fails, one step earlier than in the test above. The
// document and its articles must not be left without their row, so both counts are expected to be
// 0.
TEST_F(CdSave, AFailedInsertOfTheRowRollsTheRegistrationBack)
{
    // The function needs no return statement, since it raises on each call. That is also why its
    // trigger has to be dropped before the second press can succeed.
    Exec("create function cd_noinsert() returns trigger language plpgsql as $$ begin raise exception 'няма място'; end $$");
    Exec("create trigger cd_noinsert before insert on constationdocs for each row execute function cd_noinsert()");
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :\r");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Last().Text.contains("няма място"));
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(Count("docarticles"), 0);
    Exec("drop trigger cd_noinsert on constationdocs");
    // Nothing is filled in again, so this press succeeds only if the form kept its input and went
    // back to the state before registration.
    f.btnSave->click();
    EXPECT_GT(f.CurrentDocId(), 0);
    EXPECT_EQ(CdCount(), 1);
}

// Checks the rule twice: first as the plain function with fixed dates, which doesn't depend on the
// day the test runs, then through the form with the setting read from the database.
TEST_F(CdSave, LateEntryFollowsTheActsRule)
{
    struct Case {
        const char* name;
        QDate doc, server;
        int day, subdiv;
        bool allowed;
    };
    // With day 10 a document of 28 February is refused on 12 March and accepted on 9 March. The
    // December rows cross a year, where month 12 comes before month 1, so comparing month numbers
    // alone would go wrong. Subdivision 1 is exempt, and -1 stands for no day set.
    const std::vector<Case> cases = {
        {"last month after the day", QDate(2026, 2, 28), QDate(2026, 3, 12), 10, 2, false},
        {"this month", QDate(2026, 3, 1), QDate(2026, 3, 12), 10, 2, true},
        {"last month before the day", QDate(2026, 2, 28), QDate(2026, 3, 9), 10, 2, true},
        {"December in January after the day", QDate(2025, 12, 20), QDate(2026, 1, 12), 10, 2, false},
        {"December in January before the day", QDate(2025, 12, 20), QDate(2026, 1, 5), 10, 2, true},
        {"head office", QDate(2026, 2, 28), QDate(2026, 3, 12), 10, 1, true},
        {"no day set", QDate(2026, 2, 28), QDate(2026, 3, 12), -1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zeda::LateEntryAllows(tbx::TDateTime::FromQDate(c.doc), tbx::TDateTime::FromQDate(c.server), c.day, c.subdiv),
                  c.allowed);
    }
    // the form applies it with the stored day against the server's date
    Exec("insert into hsettings(hsid, hs_num, hs_text) values (20000000, 2, '1')");
    // The form is made after the setting is inserted, and LateDay() confirms that it has picked up
    // the 1. FillGood chooses subdivision 2, so the exemption of the head office does not apply
    // here.
    TfrmConstationDoc& f = NewCd();
    EXPECT_EQ(f.LateDay(), 1);
    FillGood(f);
    // addMonths stops at the end of a shorter month, so 31 March gives the last day of February.
    // The date therefore falls in the previous month whatever day the test runs.
    f.dtpProtDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate().addMonths(-1)));
    EXPECT_FALSE(f.CheckBeforeInsert());
    EXPECT_EQ(LastBlink(), "dtpProtDate: Не може да регистрирате КП от миналия месец!");
}

// CheckCPExists looks for the number among this year's documents. The rows come straight from SQL
// with chosen dates and ids, because the form could not produce last year's date or the high ids.
TEST_F(CdSave, ADuplicateNumberOnlyWarns)
{
    // The two-argument arg() fills %1 and %2 together, then id takes %3 and the date %4. The date
    // is pasted as SQL, so the caller passes either now() or a literal with its own quotes.
    auto other = [&](const QString& number, const QString& dtzav, int id) {
        Exec(QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_dtzav, doc_plugid) values (%3, '%1', '%2', %4, 21)")
                 .arg(number, tbx::ANum4Search(number)).arg(id).arg(dtzav));
    };
    // The cases fix the limits of the search. Last June is outside it, while 23:30 on 31 December
    // is inside, so the end of the year must cover the whole last day. Ids such as 999000001 are
    // passed over, and КП-5550005 has both kinds of id, so meeting a skipped row must not end the
    // search.
    const int year = QDate::currentDate().year();
    other("КП-5550001", "now()", 900001);
    other("КП-5550002", QString("'%1-06-01'").arg(year - 1), 900002);
    other("КП-5550003", QString("'%1-12-31 23:30'").arg(year), 900003);
    other("КП-5550004", "now()", 999000001);
    other("КП-5550005", "now()", 999000002);
    other("КП-5550005", "now()", 900005);
    TfrmConstationDoc& f = NewCd();
    EXPECT_TRUE(f.CheckCPExists("КП-5550001"));
    EXPECT_FALSE(f.CheckCPExists("КП-5550002"));
    EXPECT_TRUE(f.CheckCPExists("КП-5550003"));
    EXPECT_FALSE(f.CheckCPExists("КП-5550004"));
    EXPECT_TRUE(f.CheckCPExists("КП-5550005"));
    // КП-55 begins several stored numbers but equals none of them, so a beginning alone is no
    // duplicate.
    EXPECT_FALSE(f.CheckCPExists("КП-55"));
    // leaving the field warns, and the document is still registered
    FillGood(f, "КП-5550001");
    f.show();
    dialogs->Answer(tbx::mrOk, "Съществува Констативен протокол с този номер");
    // The event is sent straight to the field, so the test doesn't depend on the window system
    // moving the focus. sendEvent returns only after the handler has run, and Pending() at 0 then
    // proves that the warning came up and was answered.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(f.edPrNumber, &out);
    EXPECT_EQ(dialogs->Pending(), 0);
    f.btnSave->click();
    EXPECT_GT(f.CurrentDocId(), 0);
}

// Goes through four states of one edit: a save that succeeds, one that the database refuses, one
// that the checks refuse, and an edit given up. Only the first may change the stored row, and the
// two refusals must leave the form in edit with the clerk's input.
TEST_F(CdSave, EditSaveWritesTheChangesAndAFailureKeepsThem)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    // A second form opens the stored document, so what it shows comes from the database and not
    // from what was typed into the first form.
    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(id);
    v.show();
    ASSERT_TRUE(v.btnEdit->isVisible());
    v.btnEdit->click();
    ASSERT_TRUE(v.InEdit());
    v.edtCheckComment->clear();
    Type(v.edtCheckComment, "Повторна проверка");
    // Registration stored F here, as the first test shows, so the T read back below can only come
    // from this edit.
    v.editorPrescrbUntermed->SetValue("T");
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit());
    EXPECT_EQ(Scalar(QString("select cntd_comment || '|' || cntd_prescribtionunterm from constationdocs where cntd_id=%1").arg(id)),
              "Повторна проверка|T");

    // Created after the good edit, to refuse only the comment СРИВ. The row must then still hold
    // the text of the earlier save while the field keeps the refused one.
    Exec("create function cd_refuse() returns trigger language plpgsql as $$ begin "
         "if new.cntd_comment = 'СРИВ' then raise exception 'отказан запис'; end if; return new; end $$");
    Exec("create trigger cd_refuse before update on constationdocs for each row execute function cd_refuse()");
    v.btnEdit->click();
    v.edtCheckComment->clear();
    Type(v.edtCheckComment, "СРИВ");
    dialogs->Answer(tbx::mrOk, "отказан запис");
    v.btnSave->click();
    EXPECT_TRUE(v.InEdit());
    EXPECT_EQ(v.edtCheckComment->text(), "СРИВ");
    EXPECT_EQ(Scalar(QString("select cntd_comment from constationdocs where cntd_id=%1").arg(id)), "Повторна проверка");
    // a cleared author is refused
    v.edtCheckComment->clear();
    Type(v.edtCheckComment, "Трета проверка");
    v.cbnMadeBy->setidx(-1);
    v.btnSave->click();
    EXPECT_EQ(LastBlink(), "cbnMadeBy: Не сте въвели данни в полето Изготвен от");
    EXPECT_TRUE(v.InEdit());
    // "Редакция" released shows the stored document again
    v.btnEdit->click();
    // "Трета проверка" was never stored. Seeing "Повторна проверка" again shows that leaving the
    // edit reloads the row and doesn't just lock the fields over the rejected input.
    EXPECT_FALSE(v.InEdit());
    EXPECT_EQ(v.edtCheckComment->text(), "Повторна проверка");
}

// Annulment asks twice, first for consent and then for a reason. The attempts stop at each point
// in turn, and only the last may touch the rows.
TEST_F(CdSave, AnnulmentNeedsAReasonAndClosesTheDocumentWithTheRow)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(id);
    v.show();
    ASSERT_TRUE(v.sbReject->isVisible());
    // No reason is scripted here, since a No has to end the matter before the second question.
    dialogs->Answer(tbx::mrNo, "ще бъде анулиран");
    v.sbReject->click();
    // Cancelling the reason is treated like one that is too short and gives the same blink,
    // although the consent was already given.
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Cancel("причина");
    v.sbReject->click();
    EXPECT_EQ(LastBlink(), "sbReject: Къса причина");
    // The four letters of дубл are still too short. The coalesce turns the untouched null into a
    // dash, so the check can tell a column left alone from one that was written.
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input("дубл", "причина");
    v.sbReject->click();
    EXPECT_EQ(Scalar(QString("select coalesce(cntd_anul, '-') from constationdocs where cntd_id=%1").arg(id)), "-");
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input("дублиран протокол", "причина");
    v.sbReject->click();
    EXPECT_EQ(Scalar(QString("select cntd_anul || '|' || cntd_anulreason from constationdocs where cntd_id=%1").arg(id)), "T|дублиран протокол");
    EXPECT_EQ(Scalar(QString("select (doc_dtclose is not null)::text from documents where doc_id=%1").arg(id)), "true");
    EXPECT_TRUE(v.lblAnul->isVisible());
    EXPECT_FALSE(v.btnEdit->isVisible());
    EXPECT_FALSE(v.sbReject->isVisible());
    EXPECT_FALSE(v.btnAct->isVisible());
    // the handler refuses an annulled document
    dialogs->ClearRecords();
    // The button is hidden by now, so the handler is called directly. With the records cleared
    // just before, an empty call list means that it returned before asking anything.
    v.sbRejectClick();
    EXPECT_TRUE(dialogs->Calls().empty());
}

// PostgreSQL refuses a text longer than its varchar column, which would surface only at the save,
// so the fields limit the typing themselves. An edit may be narrower than its column, as with 99
// for a name in 100, but never wider.
TEST_F(CdSave, TypedTextsTakeAtMostTheirColumnsLength)
{
    TfrmConstationDoc& f = NewCd();
    const std::pair<QLineEdit*, int> fields[] = {
        {f.edtFirmWitn1Name, 99}, {f.edtfirmWitn1EGN, 14}, {f.edtWitn2Name, 99}, {f.edtWitn2EGN, 14},
        {f.edtWitn1Post, 250}, {f.edtCheckObject, 250}, {f.edtCheckObjEIK, 20}, {f.edtCarNumber, 50}, {f.edPrNumber, 50},
    };
    for (const auto& [field, length] : fields)
        EXPECT_EQ(field->maxLength(), length) << field->objectName().toStdString();
    const std::pair<const char*, int> rows[] = {
        {"cxvgeExplNum", 100}, {"cxvgeExplCor", 250}, {"cxvgeObjNum", 100}, {"cxvgeObjCor", 250}, {"cxvgeInvNumber", 100}};
    for (const auto& [row, length] : rows) {
        // Rows are found by name, and a name that doesn't exist gives null. The assertion on the
        // next line stops the test before the pointer is used.
        tbx::TcxEditorRow* r = f.AddDocs()->cxVGAddDocs->RowByName(row);
        ASSERT_NE(r, nullptr) << row;
        EXPECT_EQ(r->MaxLength(), length) << row;
    }
    // every text column is at least as wide as its edit
    EXPECT_EQ(Scalar("select string_agg(column_name || ':' || character_maximum_length, ',' order by column_name) from information_schema.columns "
                     "where table_name = 'constationdocs' and column_name in ('cntd_witn1name', 'cntd_witn1egn', 'cntd_checkobj', "
                     "'cntd_checkobjeik', 'cntd_carnumber', 'cntd_invnumber', 'cntd_objectorname')"),
              "cntd_carnumber:50,cntd_checkobj:250,cntd_checkobjeik:20,cntd_invnumber:100,cntd_objectorname:250,cntd_witn1egn:20,cntd_witn1name:100");
}

TEST_F(CdSave, AnEditOfAnOldDocumentChecksTheDateOnlyWhenTheDateChanged)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    // registered in time two months ago; the late day is the 1st
    const QDate old = QDate::currentDate().addMonths(-2);
    // The date is moved back in the database, which needs no form and so meets no date check. The
    // second form is opened only after this and the setting are in place.
    Exec(QString("update constationdocs set cntd_datetime = '%1 08:00' where cntd_id = %2").arg(old.toString(Qt::ISODate)).arg(id));
    Exec("insert into hsettings(hsid, hs_num, hs_text) values (20000000, 2, '1')");
    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(id);
    v.show();
    v.btnEdit->click();
    // another check time alone is no new date
    v.dtpCheckTime->setTime(QTime(10, 15));
    // Only the time and the comment change in this edit. The save must pass and keep the old date
    // with the new time, so the comparison that triggers the late check has to ignore the time of
    // day.
    Type(v.edtCheckComment, " и вечер");
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit()) << LastBlink().toStdString();
    EXPECT_EQ(Scalar(QString("select to_char(cntd_datetime, 'YYYY-MM-DD HH24:MI') from constationdocs where cntd_id=%1").arg(id)),
              old.toString(Qt::ISODate) + " 10:15");
    // a date moved into last month is refused
    v.btnEdit->click();
    v.dtpProtDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate().addMonths(-1)));
    // This time the date itself is new, so the late rule applies as in a registration: the save is
    // refused and the form stays in edit.
    v.btnSave->click();
    EXPECT_TRUE(v.InEdit());
    EXPECT_EQ(LastBlink(), "dtpProtDate: Не може да регистрирате КП от миналия месец!");
}

TEST_F(CdSave, AnEditThatChoosesAnotherObjectStoresItsCorrespondentAndAWrongDocumentIsNeverAnnulled)
{
    TfrmConstationDoc& f = NewCd();
    FillGood(f);
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    const int other = NewCor("Нов обект АД", "999888777");
    TfrmConstationDoc& v = NewCd(0, 1);
    v.ShowPlug(id);
    v.show();
    v.btnEdit->click();
    // The last host belongs to the form made last, which is v. The answer must be set before the
    // click, and another NewCd in between would make this index point to a different form.
    HostOf(hosts.size() - 1).CorAnswers = {other};
    v.btnCheckObject->click();
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit());
    // The id, the name and the number must change together. A save that updated only the texts
    // would leave cntd_checkobjid on the old correspondent.
    EXPECT_EQ(Scalar(QString("select cntd_checkobjid || '|' || cntd_checkobj || '|' || cntd_checkobjeik from constationdocs where cntd_id=%1").arg(id)),
              QString("%1|Нов обект АД|999888777").arg(other));

    TfrmConstationDoc& w = NewCd();
    FillGood(w, "КП-0000999");
    dialogs->Answer(tbx::mrYes, "сгрешен/непълен");
    w.cbWrong->click();
    w.btnSave->click();
    ASSERT_GT(w.CurrentDocId(), 0);
    TfrmConstationDoc& s = NewCd(0, 1);
    s.ShowPlug(w.CurrentDocId());
    dialogs->ClearRecords();
    // Both handlers are called directly, so the refusal is tested in the handlers themselves and
    // not in the state of their buttons. Neither may open a dialog, and cntd_anul must stay null.
    s.sbRejectClick();
    s.btnActClick();
    EXPECT_TRUE(dialogs->Calls().empty());
    EXPECT_EQ(Scalar(QString("select coalesce(cntd_anul, '-') from constationdocs where cntd_id=%1").arg(w.CurrentDocId())), "-");
}
