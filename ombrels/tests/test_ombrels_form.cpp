// Ombrels' procurement form as a clerk uses it through its plug: the
// registration of a new procurement with its checks and its lots, the display
// and the edit of a stored one, and a failure anywhere leaving nothing half
// written.
#include "ombrels/tests/ombrels_fixture.h"

#include "host/comps/ShowLock.h"
#include "host/plugrt/WctrExtender.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace ombrels;
using namespace omtest;

namespace {

// Adds nothing of its own: the database, the plug, the recorded dialogs and the user context come
// from the base fixture, and the empty class just gives these tests their suite name.
class Ombrels : public OmbrelsTest {};

} // namespace

// One form goes through its states in turn: empty input, registered and shown, then asked for a
// missing document. The reference taken at the start is used to the end, so the test also relies
// on the plug keeping the same form when it displays a stored document.
TEST_F(Ombrels, InputAndDisplay)
{
    TfrmOmbrels& f = NewForm();
    EXPECT_EQ(f.ShowMode(), smInput);
    EXPECT_EQ(f.pcHolder->ActivePage(), f.tsINShow);
    EXPECT_FALSE(f.pgcLots->SheetVisible(f.tsBuyerProfile));
    // Zero is the id of a procurement that has not been stored; the other tests use it to tell
    // that a save did not go through.
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.edtNumber->isEnabled());
    EXPECT_FALSE(f.dtpEndDate->isEnabled());
    EXPECT_EQ(f.cbnType->Get_ID(), kOpenType);   // the first type
    // Unlike the type, the state starts with nothing chosen, so a save without picking one has to
    // be stopped by the form's check.
    EXPECT_EQ(f.cbnState->Get_ID(), -1);

    const int id = Register();
    ASSERT_GT(id, 0);
    Stored(id);
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_EQ(f.DocId(), id);
    EXPECT_TRUE(f.pgcLots->SheetVisible(f.tsBuyerProfile));
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    EXPECT_EQ(f.mmoProcName->toPlainText(), "Ремонт на улици в район Център");
    EXPECT_TRUE(f.mmoProcName->isReadOnly());
    EXPECT_TRUE(f.edtAEGN->isReadOnly());
    EXPECT_FALSE(f.cbnType->isEnabled());
    // Just the prefix is pinned, because the rest of the number is given out at registration.
    EXPECT_TRUE(f.edtNumber->text().startsWith("ОП-")) << f.edtNumber->text().toStdString();
    EXPECT_TRUE(f.chkOfferEnd->isChecked());
    EXPECT_FALSE(f.chkDocEnd->isChecked());
    EXPECT_FALSE(f.chkOfferEnd->isEnabled());

    // A document that is not there says so and leaves the form empty.
    dlg.Answer(tbx::mrOk, "Не са намерени данните за обществена поръчка");
    Stored(8999);
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_EQ(f.mmoProcName->toPlainText(), "");
    EXPECT_EQ(dlg.Pending(), 0);
}

// Follows one save into every table it writes: the document, its correspondent link, the
// procurement row and the lots.
TEST_F(Ombrels, RegistrationStoresTheDocumentItsRowAndItsLots)
{
    TfrmOmbrels& f = NewForm();
    FillNew(f);
    // Typed with a decimal comma and a trailing zero; the row below must hold the number 25.5, so
    // the text is converted and not stored as typed.
    tbxtest::TypeInto(f.edDocumentationPrice, "25,50");
    // An empty winner has to reach the row as null, not as an empty string, and must not produce a
    // winner id.
    tbxtest::TypeInto(f.edtWinner, "");
    // Two lots, the second without a number.
    f.cgLots->btnInsert->click();
    tbxtest::TypeInto(f.cgLots->cards[0].edNum, "1");
    Type(f.cgLots->cards[0].mmDesc, "Бул. Витоша");
    // The second insert leaves the first lot in cards[0] and opens the new one in cards[1], so the
    // two descriptions go to different lots.
    f.cgLots->btnInsert->click();
    Type(f.cgLots->cards[1].mmDesc, "Ул. Граф Игнатиев");
    f.btnSave->click();
    const int id = f.DocId();
    ASSERT_GT(id, 0) << dlg.Texts().join(" | ").toStdString();

    EXPECT_EQ(Scalar(QString("select doc_plugid || ':' || doc_about from documents where doc_id=%1").arg(id)),
              "14:Ремонт на улици в район Център");
    // One link is expected, the correspondent that comes with the registration; with no winner
    // there is nothing to add to it.
    EXPECT_EQ(Scalar(QString("select string_agg(dc_corid::text, ',') from doccor where dc_docid=%1").arg(id)), "1");
    // All the conditions sit in one count, so a result of 1 means that a single row meets every
    // one of them. A zero does not tell which column differs.
    EXPECT_EQ(Count("ombrels", QString("om_id=%1 and om_type=%2 and om_state=%3 and om_dtofferend is not null "
                                       "and om_docterm is null and om_docprice=25.5 and om_lawreason like 'чл. 18%' "
                                       "and om_winner is null and om_winnerid is null")
                                   .arg(id).arg(kOpenType).arg(kStateOpen)),
              1);
    // A lot left without a number is stored with number 0, which is why the second lot typed comes
    // first in the ordered list.
    EXPECT_EQ(Scalar(QString("select string_agg(oml_num || '=' || oml_desc, ';' order by oml_num) from omlots where oml_id=%1").arg(id)),
              "0=Ул. Граф Игнатиев;1=Бул. Витоша");
    // The new procurement is shown, with "Нова ОП" to start the next one.
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_TRUE(f.btnNewOM->isVisibleTo(&f));
    EXPECT_EQ(f.edtNumber->text(), Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)));
    // Starting the next one must drop everything of the last: the id, the name and also the lots
    // held in memory, or they would be saved again under the new document.
    f.btnNewOM->click();
    EXPECT_EQ(f.ShowMode(), smInput);
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_EQ(f.mmoProcName->toPlainText(), "");
    EXPECT_EQ(f.Lots().RecordCount(), 0);
}

// Each case fills a form that would pass and then spoils one control, so the one recorded blink
// can come from that control alone.
TEST_F(Ombrels, ChecksStopAtTheFirstFailure)
{
    struct Case {
        const char* name;
        std::function<void(TfrmOmbrels&)> spoil;
        QString control, text;
    };
    // The blank name is three spaces, so the check has to look past whitespace. The price is set
    // with setText, which like a paste brings no key presses, so filtering the keys would not
    // catch it and the save itself must check the number.
    const std::vector<Case> cases = {
        {"no type", [](TfrmOmbrels& f) { f.cbnType->setidx(-1); }, "cbnType", "Изберете тип на обществена поръчка"},
        {"blank name", [](TfrmOmbrels& f) { Type(f.mmoProcName, "   "); }, "mmoProcName", "Въведете име на процедура"},
        {"pasted price", [](TfrmOmbrels& f) { f.edDocumentationPrice->setText("12 лв."); }, "edDocumentationPrice",
         "Въведете цена на документацията като число"},
        {"no state", [](TfrmOmbrels& f) { f.cbnState->setidx(-1); }, "cbnState", "Изберете състояние на обществената поръчка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all the cases; without clearing it the blinks of the earlier
        // ones would be counted again.
        dlg.ClearRecords();
        TfrmOmbrels& f = NewForm();
        FillNew(f);
        c.spoil(f);
        f.btnSave->click();
        // Exactly one blink shows that the checks end at the first failure. It is an ASSERT
        // because the next lines index the first element.
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        EXPECT_EQ(dlg.Blinks()[0].Text, c.text);
        EXPECT_EQ(f.pgcLots->ActivePage(), f.tsOMInfo);
        EXPECT_EQ(f.DocId(), 0);
        // Counts the whole table, which works because no case before it has stored a document.
        EXPECT_EQ(Count("documents"), 0);
    }
}

// Each expected question is the text asked for and a flag, 1 for a lookup by EGN and 0 for one by
// name. With both fields filled the EGN is asked for, once, and the name is not tried as well.
TEST_F(Ombrels, WinnerIsLookedUpOnceByEgnElseByName)
{
    struct Case {
        const char* name;
        QString winner, egn;
        std::vector<std::pair<QString, int>> asked;
    };
    const std::vector<Case> cases = {
        {"both", "Строй Инвест", "203040506", {{"203040506", 1}}},
        {"name only", "Строй Инвест", "", {{"Строй Инвест", 0}}},
        {"neither", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hqe->Asked.clear();
        hqe->Answer = c.asked.empty() ? 0 : winner;
        TfrmOmbrels& f = NewForm();
        FillNew(f);
        tbxtest::TypeInto(f.edtWinner, c.winner);
        tbxtest::TypeInto(f.edtAEGN, c.egn);
        f.btnSave->click();
        ASSERT_GT(f.DocId(), 0);
        EXPECT_EQ(hqe->Asked, c.asked);
        // A missing winner id is null in the row; coalesce turns it into 0 so that all three cases
        // compare as numbers.
        const QString id = Scalar(QString("select coalesce(om_winnerid, 0) from ombrels where om_id=%1").arg(f.DocId()));
        EXPECT_EQ(id.toInt(), c.asked.empty() ? 0 : winner);
        // The dash marks a null. An empty string in the column would come back empty and fail
        // here, so the case without a winner also checks that null was written.
        EXPECT_EQ(Scalar(QString("select coalesce(om_winner, '-') from ombrels where om_id=%1").arg(f.DocId())),
                  c.winner.isEmpty() ? "-" : c.winner);
    }
}

// The chosen type passes the form's own checks but has no registration parameters, so the save
// stops at the registration step, with a message instead of a blink, and the form stays ready for
// another try.
TEST_F(Ombrels, TypeWithoutParametersRegistersNothing)
{
    TfrmOmbrels& f = NewForm();
    FillNew(f);
    tbxtest::Pick(f.cbnType, kBareType);
    dlg.Answer(tbx::mrOk, "Грешка при извличане на параметри за регистрация");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(f.DocId(), 0);
    EXPECT_EQ(Count("documents"), 0);
    EXPECT_EQ(f.ShowMode(), smInput);
}

// The server is made to refuse one step of the save at a time. Whatever was written before that
// step must be undone, while the form keeps its text and its lot so that the clerk can press save
// again.
TEST_F(Ombrels, FailingStepLeavesNoDocumentAndKeepsWhatWasTyped)
{
    struct Case {
        const char* name;
        const char* trigger;
        QString message;
    };
    // The two triggers hit different points. Registration writes the procurement's data with an
    // update, so the first fails there; the second lets the data through and fails at the lots,
    // when more has to be rolled back.
    const std::vector<Case> cases = {
        {"the data", "before update on ombrels", "Грешка при запис на данни за обществена поръчка \r"},
        {"the lots", "before insert on omlots", "Грешка при запис на данни\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Create or replace is needed because the loop comes here twice and the function stays
        // behind when its trigger is dropped.
        Db().ExecSql("create or replace function om_fail() returns trigger language plpgsql as $$ "
                     "begin raise exception 'отказ на сървъра'; end $$");
        Db().ExecSql(QString("create trigger om_fail %1 for each row execute function om_fail()").arg(c.trigger));
        TfrmOmbrels& f = NewForm();
        FillNew(f);
        f.cgLots->btnInsert->click();
        // Without at least one lot nothing would be inserted into omlots, and the trigger of the
        // second case would not fire.
        tbxtest::TypeInto(f.cgLots->cards[0].edNum, "1");
        dlg.Answer(tbx::mrOk, c.message);
        f.btnSave->click();
        EXPECT_EQ(dlg.Pending(), 0);
        ASSERT_FALSE(dlg.Calls().empty());
        // Only the beginning is compared, since the server's own error text follows it; the next
        // check looks for that text.
        EXPECT_TRUE(dlg.Last().Text.startsWith(c.message)) << dlg.Last().Text.toStdString();
        EXPECT_TRUE(dlg.Last().Text.contains("отказ на сървъра"));
        EXPECT_EQ(Count("documents"), 0);
        EXPECT_EQ(Count("ombrels"), 0);
        EXPECT_EQ(Count("omlots"), 0);
        EXPECT_EQ(f.DocId(), 0);
        EXPECT_EQ(f.ShowMode(), smInput);
        EXPECT_EQ(f.mmoProcName->toPlainText(), "Ремонт на улици в район Център");
        EXPECT_EQ(f.Lots().RecordCount(), 1);
        // The table is the last word of the trigger's description: section with -1 turns "before
        // insert on omlots" into "omlots".
        Db().ExecSql(QString("drop trigger om_fail on %1").arg(QString(c.trigger).section(' ', -1)));
        // Once the server takes it, the same press registers it.
        f.btnSave->click();
        EXPECT_GT(f.DocId(), 0);
        EXPECT_EQ(Count("documents"), 1);
        // The next pass again expects no documents, procurements or lots, so the rows that depend
        // on the document have to go with it.
        Db().ExecSql("delete from documents");
    }
}

// Two rounds over one document: the first is answered with No and must leave the database as it
// was, the second with Yes and must write the fields, the log and the lots together.
TEST_F(Ombrels, EditAsksWritesAndLogs)
{
    const int id = Register();
    ASSERT_GT(id, 0);
    TfrmOmbrels& f = Stored(id);
    EXPECT_TRUE(f.edtLawReason->isReadOnly() || !f.edtLawReason->isEnabled());
    f.btnEdit->click();
    ASSERT_TRUE(f.InEdit());
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    EXPECT_TRUE(f.chkDocEnd->isEnabled());
    tbxtest::TypeInto(f.edtComment, "с подобект");
    f.btnSave->setFocus();
    // The form has not been shown, so leaving the field is reported to the extender by hand. The
    // changed fields listed in the question are built on such reports.
    f.Extender()->ControlExit(f.edtComment);

    // No: nothing is written, not even the lots.
    Db().ExecSql(QString("insert into omlots (oml_id, oml_num, oml_desc) values (%1, 5, 'стара')").arg(id));
    dlg.Answer(tbx::mrNo, "Ще бъдат редактирани следните полета :\rКоментар\rСигурни ли сте ?");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(Scalar(QString("select coalesce(om_comment, '-') from ombrels where om_id=%1").arg(id)), "-");
    EXPECT_EQ(Count("omlots", QString("oml_id=%1").arg(id)), 1);
    EXPECT_EQ(Count("hq_oplog"), 0);

    // Yes: the change, its log entry; the winner typed by hand; the deadline unticked.
    Stored(id);
    f.btnEdit->click();
    tbxtest::TypeInto(f.edtComment, "с подобект");
    tbxtest::TypeInto(f.edtWinner, "Пътища АД");
    f.chkOfferEnd->click();   // the deadline goes
    f.btnSave->setFocus();
    // The two text fields are reported by hand. The unticked deadline is not in the list, yet it
    // has to appear among the changed fields too.
    for (QWidget* w : {static_cast<QWidget*>(f.edtComment), static_cast<QWidget*>(f.edtWinner)})
        f.Extender()->ControlExit(w);
    dlg.Answer(tbx::mrYes, "Сигурни ли сте ?");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    // The fields are listed in a fixed order and not as they were edited: the winner was typed
    // before the deadline was unticked but comes after it.
    EXPECT_EQ(dlg.Last().Text, "Ще бъдат редактирани следните полета :\rКоментар;Краен срок за оферти;Спечелил\rСигурни ли сте ?");
    EXPECT_FALSE(f.InEdit());
    EXPECT_FALSE(f.btnEdit->isChecked());
    EXPECT_EQ(Count("ombrels", QString("om_id=%1 and om_comment='с подобект' and om_winner='Пътища АД' "
                                       "and om_winnerid is null and om_dtofferend is null").arg(id)),
              1);
    // One log row per changed field, with the new value as text. A deadline taken away has no
    // value to show and is logged as a single space.
    EXPECT_EQ(Scalar(QString("select string_agg(ol_ctrlid || '=' || ol_text, ';' order by ol_ctrlid) from hq_oplog where ol_docid=%1").arg(id)),
              "14000002=с подобект;14000003= ;14000005=Пътища АД");
    // The lots were written with it: the stored lot came into the form when it was shown.
    EXPECT_EQ(Count("omlots", QString("oml_id=%1").arg(id)), 1);
    // A winner without an id writes no correspondent link.
    EXPECT_EQ(Count("doccor", QString("dc_docid=%1").arg(id)), 1);
}

// The edit button is a toggle: the first press starts editing, the second gives it up. Giving up
// reads the stored data back and asks nothing, so the typed comment disappears without a question.
TEST_F(Ombrels, ReleasingEditShowsTheStoredData)
{
    const int id = Register();
    TfrmOmbrels& f = Stored(id);
    f.btnEdit->click();
    tbxtest::TypeInto(f.edtComment, "не е записано");
    f.btnEdit->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_EQ(f.edtComment->text(), "");
    EXPECT_TRUE(dlg.Calls().empty());
    EXPECT_EQ(Count("ombrels", QString("om_id=%1 and om_comment is null").arg(id)), 1);
}

// The id found through the button is kept beside the name, which is what separates this save from
// a winner typed by hand: the row gets om_winnerid and the document gets a second correspondent.
TEST_F(Ombrels, WinnerChosenWithTheButtonIsLinked)
{
    const int id = Register();
    TfrmOmbrels& f = Stored(id);
    f.btnEdit->click();
    hqe->Answer = other;
    tbxtest::TypeInto(f.edtAEGN, "101010101");
    f.btnSetWinner->click();
    // The last question is compared, not the whole list, because the registration earlier in the
    // test may have asked too. The flag 1 says it was asked by EGN.
    EXPECT_EQ(hqe->Asked.back(), std::make_pair(QString("101010101"), 1));
    EXPECT_EQ(f.edtWinner->text(), "Пътища АД");
    EXPECT_EQ(f.WinnerId(), other);
    dlg.Answer(tbx::mrYes, "Спечелил");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(Scalar(QString("select om_winner || ':' || om_winnerid from ombrels where om_id=%1").arg(id)),
              QString("Пътища АД:%1").arg(other));
    // The winner is added beside the correspondent from the registration and does not take its
    // place.
    EXPECT_EQ(Scalar(QString("select string_agg(dc_corid::text, ',' order by dc_corid) from doccor where dc_docid=%1").arg(id)),
              QString("1,%1").arg(other));
    // Shown again, the winner's id and EGN come back.
    Stored(id);
    EXPECT_EQ(f.WinnerId(), other);
    // The row stores the winner's id and name, and the EGN shown here is found again from the id.
    EXPECT_EQ(f.edtAEGN->text(), "101010101");
}

// Saving replaces the stored lots as a set, so a failure on one of them must bring back the rows
// that were there before, and the form must stay in editing for the correction.
TEST_F(Ombrels, LotsAreReplacedAndAFailingLotKeepsTheOldOnes)
{
    const int id = Register();
    Db().ExecSql(QString("insert into omlots (oml_id, oml_num, oml_desc) values (%1, 1, 'първа'), (%1, 2, 'втора')").arg(id));
    // Displayed after the insert, so that the form loads both lots; loaded earlier, it would hold
    // none and the save would remove them.
    TfrmOmbrels& f = Stored(id);
    ASSERT_EQ(f.Lots().RecordCount(), 2);
    EXPECT_EQ(f.cgLots->cards[1].mmDesc->toPlainText(), "втора");
    EXPECT_TRUE(f.cgLots->cards[0].edNum->isReadOnly());
    f.btnEdit->click();
    Type(f.cgLots->cards[1].mmDesc, "грешка");
    // Refuses a lot by its text, so the unchanged first lot passes and the changed second one
    // fails. Returning new matters: a before-row trigger that returns null would make the server
    // skip the row silently.
    Db().ExecSql("create function om_fail() returns trigger language plpgsql as $$ "
                 "begin if new.oml_desc = 'грешка' then raise exception 'отказ на сървъра'; end if; return new; end $$");
    Db().ExecSql("create trigger om_fail before insert on omlots for each row execute function om_fail()");
    dlg.Answer(tbx::mrOk, "Грешка при запис на данни\r");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(Scalar(QString("select string_agg(oml_desc, ',' order by oml_num) from omlots where oml_id=%1").arg(id)), "първа,втора");
    EXPECT_TRUE(f.InEdit());
    // Mended, the save replaces them.
    Type(f.cgLots->cards[1].mmDesc, "втора, нова");
    // Takes the focus off the description without pressing the button, so that no lot is deleted.
    f.cgLots->btnDelete->setFocus();
    f.btnSave->click();
    EXPECT_EQ(Scalar(QString("select string_agg(oml_num || oml_desc, ',' order by oml_num) from omlots where oml_id=%1").arg(id)),
              "1първа,2втора, нова");
}

// A name typed into a lot is looked up after a pause. In between the cards can move on to other
// lots, so the result must not land in whichever lot a card shows by then.
TEST_F(Ombrels, LotWinnerByTimerGoesToTheLotTypedIn)
{
    TfrmOmbrels& f = NewForm();
    f.cgLots->btnInsert->click();
    f.cgLots->btnInsert->click();
    f.cgLots->btnInsert->click();
    ASSERT_EQ(f.Lots().RecordCount(), 3);
    // With three lots, the first card now stands on lot 1 and the second on lot 2.
    f.cgLots->btnFirst->click();
    hqe->Answer = winner;
    tbxtest::TypeInto(f.cgLots->cards[0].edWinner, "Строй");
    EXPECT_TRUE(f.cgLots->tmrWinner->isActive());
    EXPECT_EQ(f.cgLots->tmrWinner->interval(), 1500);
    // Moving to other lots stops the wait.
    f.cgLots->btnNext->click();
    EXPECT_FALSE(f.cgLots->tmrWinner->isActive());
    EXPECT_TRUE(hqe->Asked.empty());
    // Typed again and waited for, it posts into the lot it was typed in.
    tbxtest::TypeInto(f.cgLots->cards[1].edWinner, "Строй");
    // Fires the timer's signal at once instead of waiting 1.5 seconds. The direct connection makes
    // the handler finish before the call returns, so the question can be checked on the next line.
    QMetaObject::invokeMethod(f.cgLots->tmrWinner, "timeout", Qt::DirectConnection);
    ASSERT_EQ(hqe->Asked.size(), 1u);
    EXPECT_EQ(hqe->Asked[0], std::make_pair(QString("Строй"), 0));
    // Record numbers start at 1, so this is the third lot, the one cards[1] was showing when the
    // name was typed.
    f.Lots().SetRecNo(3);
    EXPECT_EQ(f.Lots().FieldByName("oml_winner").AsInteger(), winner);
    EXPECT_EQ(f.Lots().FieldByName("oml_winnername").AsString(), "Строй Инвест ООД");
    EXPECT_EQ(f.cgLots->cards[1].edWinner->text(), "Строй Инвест ООД");
    // A lot with a description and no number is posted with a reminder
    // when the focus leaves its card.
    f.show();
    f.activateWindow();
    // Widgets get focus events only in an active window, so the form is shown and activated first;
    // without it, leaving the card would go unnoticed.
    QApplication::setActiveWindow(&f);
    Settle();
    f.pgcLots->SetActivePage(f.tsLots);
    Type(f.cgLots->cards[0].mmDesc, "описание");
    // Moves the focus between two fields of the same card first, which must not count as leaving
    // it.
    f.cgLots->cards[0].edWinner->setFocus();
    Settle();
    EXPECT_EQ(dlg.Pending(), 0 + 0);
    dlg.Answer(tbx::mrOk, "Въведете № позоция");
    // Now the focus goes outside the card. Its lot has a description but no number, so the queued
    // reminder is used up here.
    f.btnSave->setFocus();
    Settle();
    EXPECT_EQ(dlg.Pending(), 0);
}

TEST_F(Ombrels, SettingsAreForTheAdministrator)
{
    TfrmOmbrels& f = NewForm();
    EXPECT_TRUE(f.btnTune->isEnabled());
    bool shown = false;
    // The handler is registered before the click, because the click returns only after the dialog
    // has closed. The name limits it to the settings dialog, and the flag set inside proves that
    // it ran.
    dlg.Modal(
        [&](QWidget& tune) {
            shown = true;
            EXPECT_EQ(tune.windowTitle(), "Настройки - Обществени поръчки");
            return int(tbx::mrOk);
        },
        "frmOmbrelTune");
    f.btnTune->click();
    EXPECT_TRUE(shown);

    // Inside it: the types' editor, the registration parameters only for a chosen type.
    dlg.Modal(
        [&](QWidget& tune) {
            auto* regParams = tune.findChild<QPushButton*>("btnRegParams");
            auto* types = tune.findChild<tbx::TComboBoxNew*>("cbnType");
            // ASSERT cannot be used in a lambda that returns a value, so the pointers are checked
            // with EXPECT and the handler then leaves by itself, closing the dialog before a null
            // pointer is used.
            EXPECT_NE(regParams, nullptr);
            EXPECT_NE(types, nullptr);
            if (!regParams || !types)
                return int(tbx::mrCancel);
            types->setidx(-1);
            regParams->click();
            EXPECT_FALSE(dlg.Blinks().empty());
            if (!dlg.Blinks().empty())
                EXPECT_EQ(dlg.Blinks().back().Text, "Изберете тип на обществена поръчка!");
            // Registered from inside the first handler, since the editor opens on top of the
            // settings dialog while that one is still running.
            dlg.Modal([](QWidget& editor) {
                EXPECT_EQ(editor.windowTitle(), "Типове док. в Профил на купувача");
                return int(tbx::mrOk);
            });
            tune.findChild<QPushButton*>("btnBPTypes")->click();
            return int(tbx::mrOk);
        },
        "frmOmbrelTune");
    f.btnTune->click();
    EXPECT_EQ(dlg.Pending(), 0);

    // Ctrl+Enter on the type opens the types' editor for the administrator.
    dlg.Modal([](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Тип Обществена поръчка");
        return int(tbx::mrOk);
    });
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    // sendEvent delivers the key at once and does not take ownership, so an event on the stack is
    // enough.
    QApplication::sendEvent(f.cbnType, &ctrlEnter);
    EXPECT_EQ(dlg.Pending(), 0);

    const int clerk = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Колев', 2) returning res_id").toInt();
    TChooserHQE ctx(Db(), clerk);
    {
        // A second plug with the clerk's context on the same database; the block closes it before
        // the context goes.
        tHQPlug p2;
        p2.create(&ctx);
        p2.SetFormBeforeShow(0, 0);
        EXPECT_FALSE(p2.Form()->btnTune->isEnabled());
    }
}

// The three sheets of a stored procurement, the data sheet of a new one, the
// search box and the settings dialog, each as a clerk sees it.
TEST_F(Ombrels, Picture)
{
    const int id = Register("Ремонт и реконструкция на улична мрежа в район Център, етап II");
    ASSERT_GT(id, 0);
    // The fields are filled directly in the database, so the pictures have long, realistic texts
    // without going through the edit form.
    Db().ExecSql(QString("update ombrels set om_procres='Сключен договор', om_winner='Строй Инвест ООД', om_winnerid=%1, "
                         "om_url='https://app.eop.bg/today/1234', om_savnum='1203/2024', om_zapnum='РД-09-44', "
                         "om_contract='ДГ-17/2024', om_docprice=25.5, om_docterm='2024-05-01 17:00' where om_id=%2")
                     .arg(winner).arg(id));
    Db().ExecSql(QString("insert into omlots (oml_id, oml_num, oml_desc, oml_winner, oml_winnername, oml_result) values "
                         "(%1, 1, 'Бул. Витоша, от пл. Македония до бул. Патриарх Евтимий', %2, 'Строй Инвест ООД', 'Договор'), "
                         "(%1, 2, 'Ул. Граф Игнатиев', null, null, 'В оценка'), (%1, 3, 'Ул. Солунска', null, null, null)")
                     .arg(id).arg(winner));
    Db().ExecSql(QString("insert into buyerprofile (bp_omid, bp_number, bp_typeid, bp_datepost, bp_price, bp_comment) values "
                         "(%1, 'Обявление 7/2024', %2, '2024-04-02', 1250.5, 'в Държавен вестник'), "
                         "(%1, 'ДГ-17/2024', %3, '2024-06-11', 480000, 'подписан')")
                     .arg(id).arg(kBPNotice).arg(kBPContract));

    TfrmOmbrels& f = Stored(id);
    QWidget* w = plug->InputForm;
    ASSERT_NE(w, nullptr);
    w->show();
    // Lets the pending layout and paint events run; measured or grabbed earlier, the window could
    // still have its old geometry.
    Settle();
    struct Sheet {
        QWidget* page;
        const char* file;
    };
    for (const Sheet& s : {Sheet{f.tsOMInfo, "ombrels-stored.png"}, Sheet{f.tsLots, "ombrels-lots.png"},
                           Sheet{f.tsBuyerProfile, "ombrels-buyerprofile.png"}}) {
        SCOPED_TRACE(s.file);
        f.pgcLots->SetActivePage(s.page);
        Settle();
        EXPECT_EQ(f.pgcLots->ActivePage(), s.page);
        tbxtest::ExpectLooksRight(w);
        const QString path = tbxtest::ShotPath(s.file);
        ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    }
    // What the sheets show.
    EXPECT_TRUE(tbx::IsShowLocked(f.dtpEndDate));
    EXPECT_TRUE(tbx::IsShowLocked(f.dtpDocumentationEndDate));
    EXPECT_TRUE(tbx::IsShowLocked(f.mmoProcName));
    EXPECT_EQ(f.edtWinner->text(), "Строй Инвест ООД");
    // The update above wrote the winner's id and name and no EGN, so this value comes through the
    // id.
    EXPECT_EQ(f.edtAEGN->text(), "203040506");
    EXPECT_TRUE(f.chkDocEnd->isChecked());
    EXPECT_EQ(f.cgLots->cards[0].edWinner->text(), "Строй Инвест ООД");
    EXPECT_EQ(f.cgLots->cards[1].mmDesc->toPlainText(), "Ул. Граф Игнатиев");
    // Three lots are more than the cards can show at once, so there must be a way forward.
    EXPECT_TRUE(f.cgLots->btnNext->isEnabled());
    EXPECT_EQ(f.cxgtblBuyerProfile->model()->rowCount(), 2);

    // A new one.
    NewForm();
    w->show();
    Settle();
    tbxtest::ExpectLooksRight(w);
    ASSERT_TRUE(w->grab().save(tbxtest::ShotPath("ombrels-new.png")));

    // The search box as the host docks it.
    plug->SetSPanBeforeShow();
    QWidget* box = f.bgbSearch;
    QWidget host;
    auto* lay = new QVBoxLayout(&host);
    // The box now belongs to a window that lives on the stack. A parent deletes its children, so
    // the box has to be handed back to the form before the test ends, which the last line of this
    // part does.
    box->setParent(&host);
    lay->addWidget(box);
    host.resize(760, 300);
    host.show();
    Settle();
    tbxtest::ExpectLooksRight(&host);
    ASSERT_TRUE(host.grab().save(tbxtest::ShotPath("ombrels-search.png")));
    f.GiveSearchBoxBack();

    // The settings dialog.
    dlg.Modal(
        [&](QWidget& tune) {
            tbxtest::ExpectLooksRight(&tune);
            // The picture is taken inside the handler because the dialog is open only while it
            // runs.
            EXPECT_TRUE(tune.grab().save(tbxtest::ShotPath("ombrels-settings.png")));
            return int(tbx::mrOk);
        },
        "frmOmbrelTune");
    f.btnTune->click();
    EXPECT_EQ(dlg.Pending(), 0);
}
