// Pelvane's projects form as its plug drives it: the input of a new project
// and its registration, the checks, a failure on the way, the display of a
// stored project with its close label, stages, consultant and team, the edit
// save, and the picture of each state.
#include "pelvane/tests/prholder_fixture.h"

#include "host/comps/HostDialogs.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace pelvane;
using namespace prtest;

namespace {

using PRHolder = ProjectTest;

// Gives the colour as "#rrggbb", so a test can compare it with QColor::name() and a failure prints
// something readable.
QString textColour(QWidget* w) { return w->palette().color(QPalette::WindowText).name(); }

} // namespace

// Takes one form from a new project to a stored one and back, without showing it. The plug keeps
// the same form throughout, so f stays valid and whatever the stored project left behind would be
// seen.
TEST_F(PRHolder, InputAndDisplay)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = *plug->Form();
    plug->SetFormBeforeShow(0, 0);
    EXPECT_EQ(f.ShowMode(), smInput);
    EXPECT_EQ(f.grpProject->title(), "Регистриране на проект");
    EXPECT_FALSE(f.pcHolder->SheetVisible(f.tsSearch));

    plug->SetDTSBeforeShow(kStoredId, 0);
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_EQ(f.edPrjNumber->text(), "ПР-9");
    EXPECT_EQ(f.grpProject->title(), "Проект № ПР-9");
    // The tab writes "№ПР-9" without a space, while the group's title above has one.
    EXPECT_EQ(f.pcHolder->tabText(f.pcHolder->indexOf(f.tsINShow)), "Проект №ПР-9");
    EXPECT_EQ(f.DocId(), kStoredId);

    plug->SetFormBeforeShow(0, 0);
    EXPECT_EQ(f.pcHolder->tabText(f.pcHolder->indexOf(f.tsINShow)), "Нов Проект");
    EXPECT_EQ(f.edPrjNumber->text(), "");
    // An id of 0 means that the form holds no stored project.
    EXPECT_EQ(f.DocId(), 0);
}

TEST_F(PRHolder, ANewProjectStartsClearedWithTheClerkAsLeaderAndAnEndInSixtyDays)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);   // a stored one first: nothing of it stays
    TfrmPRHolder& f = StartNew(*plug);
    // -1 is what the combo gives when nothing is chosen.
    EXPECT_EQ(f.cbnPrjType->Get_ID(), -1);
    EXPECT_EQ(f.edPrjName->text(), "");
    EXPECT_EQ(f.mmPrjAbout->toPlainText(), "");
    EXPECT_EQ(f.cbnLeader->Get_ID(), userId);
    EXPECT_EQ(f.dtpEnd->QDateValue(), QDate::currentDate().addDays(60));
    for (tbx::TDateEdit* d : {f.dtpStart, f.dtpApplay, f.dtpHandingDate, f.dtpSignatureDate})
        EXPECT_TRUE(d->IsEmpty()) << d->objectName().toStdString();
    // The single blank as a format makes an empty date look empty; a stored date has "dd.MM.yyyy"
    // instead, as the test of the stored project checks.
    EXPECT_EQ(f.dtpSignatureDate->DisplayFormat(), " ");
    EXPECT_EQ(f.edConsultant->text(), "");
    EXPECT_EQ(f.lbTeam->count(), 0);
    EXPECT_FALSE(f.lblClose->isVisible());
    EXPECT_FALSE(f.btnEdit->isVisible());
    EXPECT_FALSE(f.btnDocument->isVisible());
    EXPECT_FALSE(f.btnTeam->isVisible());
    EXPECT_TRUE(f.sbLeader->isVisible());
    EXPECT_TRUE(f.sbConsultant->isVisible());
    EXPECT_TRUE(f.sbRegParams->isVisible()) << "the working employee is of class 1";
    EXPECT_FALSE(f.pcHolder->tabBar()->isVisible());
    // "Запис" waits for a type with registration parameters
    EXPECT_FALSE(f.btnSave->isEnabled());
    // The fixture gives this type no registration parameters (fcval_dii is null), while kType has
    // "regind=" and the index id. The button has to follow each change of type.
    Pick(f.cbnPrjType, kBareType);
    EXPECT_FALSE(f.btnSave->isEnabled());
    Pick(f.cbnPrjType, kType);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(f.RegParams(), QString("regind=%1").arg(regind));
}

TEST_F(PRHolder, ATypeGivenItsRegistrationParametersCanBeRegistered)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    Pick(f.cbnPrjType, kBareType);
    EXPECT_FALSE(f.btnSave->isEnabled());
    // The answer is queued before the click, because the click returns only when the dialog is
    // done. Pending() at 0 then proves that the dialog really came up.
    tbxtest::AnswerRegParams(dlg, regind);
    f.sbRegParams->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TRUE(f.btnSave->isEnabled());
    // The parameters are kept with the type itself, not with the project, so the next project of
    // this type has them too.
    EXPECT_EQ(Scalar(QString("select fcval_dii from fclfvalues where fcval_id = %1").arg(kBareType)), f.RegParams());
    Type(f.edPrjName, "Проучване на мнението");
    Type(f.mmPrjAbout, "Анкета сред гражданите");
    f.btnSave->click();
    ASSERT_GT(f.DocId(), 0);
    // The stored "ПР-9" was put straight into the table and did not move the index's counter, so
    // the first registered number is 1.
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(f.DocId())), "ПР-1");
}

TEST_F(PRHolder, TheStagesOfferedFollowTheType)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    EXPECT_EQ(f.cbnEtaps->Count(), 0);
    EXPECT_FALSE(f.cbnEtaps->isEnabled());
    Pick(f.cbnPrjType, kType);
    // The stages belong to a type through fcval_master: three point to kType and one to kBareType.
    ASSERT_EQ(f.cbnEtaps->Count(), 3);
    EXPECT_EQ(f.cbnEtaps->IdAt(0), kEtap1);
    EXPECT_EQ(f.cbnEtaps->IdAt(2), kEtap3);
    // The tick is there to be lost: once the type changes, a stage of the old type must not be
    // saved with the new one.
    tbxtest::Tick(f.cbnEtaps, kEtap2);
    Pick(f.cbnPrjType, kBareType);
    ASSERT_EQ(f.cbnEtaps->Count(), 1);
    EXPECT_EQ(f.cbnEtaps->IdAt(0), kBareEtap);
    EXPECT_EQ(f.cbnEtaps->GetCheckedIds(), "");
}

TEST_F(PRHolder, ALongDescriptionIsTheSubjectCutAndKeptWholeAndTheClerkLeadsAProjectWithoutLeader)
{
    // What the registration gave the document, before the binder's statements ran.
    Exec("create table t_inserted (about_len integer, exec integer)");
    // The trigger runs on insert only, so it records the document as first registered. The full
    // description, which is written later by an update, does not reach t_inserted.
    Exec("create function t_keep() returns trigger language plpgsql as $$ begin "
         "insert into t_inserted values (length(new.doc_about), new.doc_exec); return new; end $$");
    Exec("create trigger t_keep after insert on documents for each row execute function t_keep()");
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    // Quotes, a semicolon and a comment sign have to come through as plain text; the comparisons
    // below demand the very same 3000 characters.
    QString about = "Описание с \"кавички\" и 'апострофи'; drop table pelvane; -- ";
    // Pads with digits taken from the current length, one at a time, so a lost or shifted piece
    // shows in the comparison.
    while (about.size() < 3000)
        about += QString::number(about.size() % 10);
    about = about.left(3000);
    FillNew(f, "Площадки 'Лозенец'", about);
    f.cbnLeader->setidx(-1);   // no leader chosen
    Type(f.edProgram, "Региони в растеж");
    Type(f.edExecutor, "Строй АД");
    Type(f.edWantedPrice, "2500.75");
    Pick(f.cbnFinance, kFinance);
    tbxtest::Tick(f.cbnEtaps, kEtap1);
    tbxtest::Tick(f.cbnEtaps, kEtap3);
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    const int id = f.DocId();
    ASSERT_GT(id, 0);
    // The registration got the first 2040 characters and the clerk as executor, although the
    // leader was emptied; the next check finds all 3000 in the document.
    EXPECT_EQ(Scalar("select about_len || '|' || exec from t_inserted"), QString("2040|%1").arg(userId));
    EXPECT_EQ(Scalar(QString("select doc_about from documents where doc_id=%1").arg(id)), about);
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || doc_exec || '|' || doc_dtend::date "
                             "from documents where doc_id=%1").arg(id)),
              QString("15|ПР-1|%1|%2").arg(userId).arg(QDate::currentDate().addDays(60).toString("yyyy-MM-dd")));
    // Joining with || gives null as soon as one part is null, so only columns that were filled in
    // are listed here. Those left empty have a check of their own below.
    EXPECT_EQ(Scalar(QString("select plv_type || '|' || plv_name || '|' || plv_inpuser || '|' || plv_program || '|' || "
                             "plv_executor || '|' || plv_wantedprice || '|' || plv_finance || '|' || plv_etaps "
                             "from pelvane where plv_id=%1").arg(id)),
              QString("%1|Площадки 'Лозенец'|%2|Региони в растеж|Строй АД|2500.75|%3|%4,%5")
                  .arg(kType).arg(userId).arg(kFinance).arg(kEtap1).arg(kEtap3));
    // The time is compared on the server's clock, with a window of five minutes, because the exact
    // moment of the save is not known.
    EXPECT_EQ(Scalar(QString("select plv_inpdate between localtimestamp - interval '5 minutes' and localtimestamp "
                             "from pelvane where plv_id=%1").arg(id)),
              "True");
    // Empty pickers and an unchosen consultant have to arrive as null, not as a zero or a made-up
    // date.
    EXPECT_EQ(Scalar(QString("select plv_dtstart is null and plv_consultant is null from pelvane where plv_id=%1").arg(id)), "True");
    // correspondent 1 under its stored name
    EXPECT_EQ(Scalar(QString("select dc_corid || '|' || dc_name from doccor where dc_docid=%1").arg(id)), "1|Столична община");
    // the form shows the project now
    EXPECT_EQ(f.ShowMode(), smShow);
    EXPECT_EQ(f.grpProject->title(), "Проект № ПР-1");
    EXPECT_EQ(f.mmPrjAbout->toPlainText(), about);
    EXPECT_EQ(f.cbnLeader->Get_ID(), userId);
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnDocument->isVisible());
    EXPECT_TRUE(f.btnEdit->isVisible());
    EXPECT_EQ(f.lblClose->text(), "Проектът не е приключен");
    // What was typed counts as saved once the form has turned to showing the project.
    EXPECT_FALSE(f.HasUnsavedInput());
}

TEST_F(PRHolder, AChosenLeaderAndAHandTypedNumberGoToTheDocument)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    FillNew(f);
    // Queues the answer for the selection dialog that the next click opens.
    dlg.ChooseId(georgi);
    f.sbLeader->click();
    EXPECT_EQ(f.cbnLeader->Get_ID(), georgi);
    dlg.ClearRecords();
    f.sbHandNumber->click();
    // The blanks around the number are there to be trimmed; the document gets "ПР-77".
    Type(f.edPrjNumber, "  ПР-77  ");
    f.dtpRegDate->UserSetDate(tbx::EncodeDate(2026, 5, 4));
    // the consultant chosen by a part of its name
    Type(f.edConsultant, "Консулт");
    f.sbConsultant->click();
    // "Консулт" fits one correspondent of the fixture, number 61. The edit then shows name and
    // city together, while the id is kept apart and goes to plv_consultant.
    EXPECT_EQ(f.edConsultant->text(), "Консулт ООД от Пловдив");
    EXPECT_EQ(f.ConsultantId(), kConsultant);
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    const int id = f.DocId();
    ASSERT_GT(id, 0);
    // The typed number takes the place of the index's next one, and the chosen leader and date go
    // to the document itself.
    EXPECT_EQ(Scalar(QString("select doc_idtxt || '|' || doc_exec || '|' || doc_dtzav::date from documents where doc_id=%1").arg(id)),
              QString("ПР-77|%1|2026-05-04").arg(georgi));
    EXPECT_EQ(Scalar(QString("select plv_consultant from pelvane where plv_id=%1").arg(id)), QString::number(kConsultant));
    EXPECT_EQ(f.edConsultant->text(), "Консулт ООД от Пловдив");
}

// Each case spoils one input and leaves the others good, so the message can come only from the
// check in question. The last case spoils nothing and has to register.
TEST_F(PRHolder, TheChecksStopTheRegistrationInTheirOrder)
{
    struct Case {
        const char* what;
        int type;
        bool handNumber;
        QString name, about;
        const char* control;
        const char* message;
    };
    // Lengths count after trimming: " Мост " has six characters but only four letters and is
    // refused, while "Мосты" with five is accepted. An empty control name marks the case that has
    // to pass.
    const Case cases[] = {
        {"no type", -1, false, "Площадки", "Обновяване", "cbnPrjType", "Изберете тип проект"},
        {"a blank typed number", kType, true, "Площадки", "Обновяване", "edPrjNumber", "Въведете номер на проект"},
        {"a name of 4 characters", kType, false, " Мост ", "Обновяване", "edPrjName", "Въведете име на проект"},
        {"a description of 4 characters", kType, false, "Мостове", "Ремо", "mmPrjAbout", "Въведете кратко описание на проект"},
        {"5 characters each", kType, false, "Мосты", "Ремонт", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A plug of its own for each case, so nothing typed in one reaches the next.
        auto plug = MakePlug();
        TfrmPRHolder& f = StartNew(*plug);
        if (c.type > 0)
            Pick(f.cbnPrjType, c.type);
        if (c.handNumber) {
            f.sbHandNumber->click();
            Type(f.edPrjNumber, "   ");
        }
        Type(f.edPrjName, c.name);
        Type(f.mmPrjAbout, c.about);
        const long long before = Count("documents");
        // dlg serves all the cases; without this the blinks of an earlier case would be counted
        // again.
        dlg.ClearRecords();
        // without a type "Запис" is not offered; the check holds all the same
        EXPECT_EQ(f.btnSave->isEnabled(), c.type > 0);
        // A click on a disabled button does nothing in Qt, so the handler is called directly when
        // the button is off.
        if (f.btnSave->isEnabled())
            f.btnSave->click();
        else
            f.btnSaveClick();
        if (QString(c.control).isEmpty()) {
            EXPECT_TRUE(dlg.Blinks().empty());
            EXPECT_EQ(Count("documents"), before + 1);
            continue;
        }
        // Exactly one blink: the first failed check ends the registration. ASSERT is used because
        // the next lines read element 0.
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        EXPECT_EQ(dlg.Blinks()[0].Text, c.message);
        EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
        EXPECT_EQ(dlg.Blinks()[0].Count, 3);
        EXPECT_EQ(Count("documents"), before);
        EXPECT_EQ(f.ShowMode(), smInput);
    }
}

// Each case fails at another step, and each time all three tables have to keep their counts, so
// the whole registration must go back as one.
TEST_F(PRHolder, AFailureOnTheWayLeavesNoDocumentNoRowAndKeepsWhatWasTyped)
{
    struct Case {
        const char* what;
        QString table, condition;   // a trigger that refuses, "" none
        QString price;
    };
    // The third case refuses only an UPDATE of documents, so the document has already been
    // inserted when the failure comes. The price "12.5.3" fails on the project's own values, with
    // no trigger at all.
    const Case cases[] = {
        {"the project row", "pelvane", "true", QString()},
        {"a bound column", QString(), QString(), "12.5.3"},
        {"an own statement of the document", "documents", "TG_OP = 'UPDATE'", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.table.isEmpty()) {
            Exec("create function t_fail() returns trigger language plpgsql as $$ begin if " + c.condition
                 + " then raise exception 'записът е отказан'; end if; return new; end $$");
            Exec("create trigger t_fail before insert or update on " + c.table + " for each row execute function t_fail()");
        }
        // Made only after the trigger is in place, with a fresh form for each case.
        auto plug = MakePlug();
        TfrmPRHolder& f = StartNew(*plug);
        FillNew(f, "Площадки Лозенец", "Обновяване на площадките");
        // Set directly and not typed, since the keyboard filter is not what this case is about.
        if (!c.price.isEmpty())
            f.edWantedPrice->setText(c.price);
        const long long docs = Count("documents"), rows = Count("pelvane"), cors = Count("doccor");
        dlg.Answer(tbx::mrOk, "Грешка при запис на проект");
        f.btnSave->click();
        EXPECT_EQ(dlg.Pending(), 0);
        EXPECT_EQ(Count("documents"), docs);
        EXPECT_EQ(Count("pelvane"), rows);
        EXPECT_EQ(Count("doccor"), cors);
        // The form must not keep the id of a document that was taken back.
        EXPECT_EQ(f.DocId(), 0);
        EXPECT_EQ(f.ShowMode(), smInput);
        EXPECT_EQ(f.edPrjName->text(), "Площадки Лозенец");
        EXPECT_EQ(f.mmPrjAbout->toPlainText(), "Обновяване на площадките");
        EXPECT_EQ(f.cbnPrjType->Get_ID(), kType);
        EXPECT_TRUE(f.btnSave->isEnabled());
        if (!c.table.isEmpty()) {
            // The trigger goes first because it depends on the function. Both have to go, or the
            // next case could not create them under the same names.
            Exec("drop trigger t_fail on " + c.table);
            Exec("drop function t_fail()");
        }
    }
}

TEST_F(PRHolder, WithoutCorrespondentOneNothingIsRegisteredAndTheClerkIsTold)
{
    Exec("delete from coresp where cor_id = 1");
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    FillNew(f);
    // The message has to come up during the click; Pending() below shows that it was used.
    dlg.Answer(tbx::mrOk, "Няма кореспондент с номер 1");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    // The one document left is the stored project of the fixture.
    EXPECT_EQ(Count("documents", "doc_plugid = 15"), 1);
    EXPECT_EQ(f.ShowMode(), smInput);
}

TEST_F(PRHolder, AStoredProjectShowsEverythingWithItsTeamConsultantAndOpenCloseLabel)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    Settle();
    EXPECT_EQ(f.cbnPrjType->Get_ID(), kType);
    EXPECT_FALSE(f.cbnPrjType->isEnabled()) << "the type of a stored project stays";
    EXPECT_EQ(f.edPrjName->text(), "Детски площадки");
    EXPECT_EQ(f.mmPrjAbout->toPlainText(), "Обновяване на площадки");
    EXPECT_EQ(f.cbnLeader->Get_ID(), maria);
    // The end date, like the description and the leader, comes from the document's row; the other
    // dates come from the project's.
    EXPECT_EQ(f.dtpEnd->QDateValue(), QDate(2026, 12, 31));
    EXPECT_EQ(f.dtpStart->QDateValue(), QDate(2026, 3, 1));
    EXPECT_EQ(f.dtpSignatureDate->DisplayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(f.cbnFinance->Get_ID(), kFinance);
    EXPECT_EQ(f.cbnStatus->Get_ID(), kStatus);
    EXPECT_EQ(f.edProgram->text(), "Региони в растеж");
    EXPECT_EQ(f.edWantedPrice->text(), "1200.50");
    EXPECT_EQ(f.edApprovedPrice->text(), "1100.25");
    EXPECT_EQ(f.edHandingNbr->text(), "ВХ-5");
    EXPECT_EQ(f.cbnEtaps->Count(), 3);
    // All three stages of the type are offered, but only the two stored in plv_etaps,
    // "150031,150033", are ticked.
    EXPECT_EQ(f.cbnEtaps->GetCheckedIds(), QString("%1,%2").arg(kEtap1).arg(kEtap3));
    EXPECT_EQ(f.edConsultant->text(), "Консулт ООД от Пловдив");
    EXPECT_EQ(f.ConsultantId(), kConsultant);
    // The fixture stores the team as " georgi,maria" with a leading blank, which has to be read
    // past; the list keeps the stored order.
    ASSERT_EQ(f.lbTeam->count(), 2);
    EXPECT_EQ(f.lbTeam->item(0)->text(), "Георги Илиев");
    EXPECT_EQ(f.lbTeam->item(1)->text(), "Мария Колева");
    EXPECT_EQ(f.lblClose->text(), "Проектът не е приключен");
    EXPECT_EQ(textColour(f.lblClose), QColor(255, 0, 0).name());
    EXPECT_FALSE(f.lblClose->font().bold());
    EXPECT_TRUE(f.btnEdit->isVisible());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_FALSE(f.btnTeam->isVisible());
    EXPECT_FALSE(f.sbLeader->isVisible());
    EXPECT_FALSE(f.sbConsultant->isVisible());
    EXPECT_FALSE(f.sbHandNumber->isVisible());
    EXPECT_FALSE(f.dtpEnd->isEnabled());
    EXPECT_TRUE(f.edPrjName->isReadOnly());
    // Filling the form from the database must not count as input by the clerk.
    EXPECT_FALSE(f.HasUnsavedInput());
}

TEST_F(PRHolder, AClosedProjectReadsClosedAndOffersNoEdit)
{
    Exec("update documents set doc_dtclose = '2026-06-15 12:00:00' where doc_id = 8201");
    // a team list that is no clean id list shows only the ids in it
    Exec("update pelvane set plv_empl = ' 0,x1); drop table pelvane;--, " + QString::number(petya) + "' where plv_id = 8201");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    EXPECT_EQ(f.lblClose->text(), "Приключен на 15.06.2026");
    EXPECT_EQ(textColour(f.lblClose), QColor(0, 0x80, 0).name());
    EXPECT_TRUE(f.lblClose->font().bold());
    // Closing depends on doc_dtclose alone here; the project's status is the same as in the open
    // case.
    EXPECT_TRUE(f.IsClosed());
    EXPECT_FALSE(f.btnEdit->isVisible());
    ASSERT_EQ(f.lbTeam->count(), 1);
    EXPECT_EQ(f.lbTeam->item(0)->text(), "Петя Стоянова");
    // Reading the list must leave the project table in place and its one row untouched.
    EXPECT_EQ(Count("pelvane"), 1);
}

TEST_F(PRHolder, TheEditSavesWhatChangedAndLeavesTheEdit)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    f.btnEdit->click();
    ASSERT_TRUE(f.InEdit());
    EXPECT_EQ(f.grpProject->title(), "Редактиране данни на Проект № ПР-9");
    EXPECT_EQ(textColour(f.grpProject), QColor(255, 0, 0).name());
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_FALSE(f.btnEdit->isVisible());
    EXPECT_TRUE(f.btnTeam->isVisible());
    EXPECT_TRUE(f.sbLeader->isVisible());
    EXPECT_TRUE(f.sbConsultant->isVisible());
    EXPECT_TRUE(f.dtpEnd->isEnabled());
    EXPECT_TRUE(f.dtpHandingDate->isEnabled());
    EXPECT_FALSE(f.edPrjName->isReadOnly());
    EXPECT_FALSE(f.cbnPrjType->isEnabled());
    // Changes the row behind the form's back, after it was loaded. The save must write only the
    // fields the clerk changed, or the old program would overwrite this one.
    Exec("update pelvane set plv_program = 'променена от друг' where plv_id = 8201");
    Type(f.edExecutor, "Нов Изпълнител ЕООД");
    f.dtpEnd->setFocus();
    // Enters the date as the clerk would; the save has to take it as a change.
    f.dtpEnd->UserSetDate(tbx::EncodeDate(2027, 3, 31));
    f.btnSave->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    EXPECT_EQ(Scalar("select plv_executor || '|' || plv_program || '|' || plv_name from pelvane where plv_id = 8201"),
              "Нов Изпълнител ЕООД|променена от друг|Детски площадки");
    // The end date changes in the document while the description, which was not touched, stays as
    // stored.
    EXPECT_EQ(Scalar("select doc_dtend::date || '|' || doc_about from documents where doc_id = 8201"),
              "2027-03-31|Обновяване на площадки");
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(f.grpProject->title(), "Проект № ПР-9");
    EXPECT_EQ(textColour(f.grpProject), QColor(0, 0, 0).name());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_TRUE(f.btnEdit->isVisible());
    // btnEdit is a toggle, so it must come back up as well as reappear.
    EXPECT_FALSE(f.btnEdit->isChecked());
    EXPECT_FALSE(f.dtpEnd->isEnabled());
}

TEST_F(PRHolder, AFailedEditSaveIsShownAndTheFormStaysInEdit)
{
    // The function only raises, so every update of a document is refused, while the project's own
    // row could still be written.
    Exec("create function t_fail() returns trigger language plpgsql as $$ begin "
         "raise exception 'записът е отказан'; end $$");
    Exec("create trigger t_fail before update on documents for each row execute function t_fail()");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    f.btnEdit->click();
    Type(f.edExecutor, "Нов Изпълнител ЕООД");
    // A change to the document is needed besides the one to the project, or the trigger would have
    // nothing to refuse.
    Type(f.mmPrjAbout, "Ново описание на проекта");
    dlg.Answer(tbx::mrOk, "записът е отказан");
    f.btnSave->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TRUE(f.InEdit());
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(Scalar("select plv_executor from pelvane where plv_id = 8201"), "Строй АД") << "the row went back with the document";
    EXPECT_EQ(f.edExecutor->text(), "Нов Изпълнител ЕООД");
    // once the server takes it, the same press writes both
    Exec("drop trigger t_fail on documents");
    // Works only if the failed save left both changes marked as unsaved; otherwise this press
    // would write nothing.
    f.btnSave->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(Scalar("select plv_executor from pelvane where plv_id = 8201"), "Нов Изпълнител ЕООД");
    EXPECT_EQ(Scalar("select doc_about from documents where doc_id = 8201"), "Ново описание на проекта");
}

// Ticked members are added to the team: those already in it get no second task, and those not
// ticked are not removed.
TEST_F(PRHolder, NewTeamMembersGetAnInformationTaskAndTheTeamIsStored)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    f.btnEdit->click();
    // a present member and two new ones
    dlg.CheckIds({georgi, petya, userId}, "Служители");
    f.btnTeam->click();
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    EXPECT_EQ(dlg.Calls().at(0).Caption, "Изберете служители които ще участват в проекта");
    // The new ids go after the old ones, the clerk before Петя although they were ticked the other
    // way round. The leading blank of the stored form is kept.
    EXPECT_EQ(Scalar("select plv_empl from pelvane where plv_id = 8201"),
              QString(" %1,%2,%3,%4").arg(georgi).arg(maria).arg(userId).arg(petya));
    // Three were ticked but Георги was already in the team, so two tasks are made.
    EXPECT_EQ(Count("hq_tasks"), 2);
    EXPECT_EQ(Scalar(QString("select string_agg(tsk_resid::text, ',' order by tsk_id) from hq_tasks where tsk_docid = %1 "
                             "and tsk_text = 'Включени сте в екип разработващ проект : Детски площадки' and tsk_info = 'T'")
                         .arg(kStoredId)),
              QString("%1,%2").arg(userId).arg(petya));
    // Both tasks are due in 30 days, reckoned on the server's clock; bool_and is true only if it
    // holds for both.
    EXPECT_EQ(Scalar("select bool_and(tsk_term::date = (localtimestamp + interval '30 days')::date) from hq_tasks"), "True");
    ASSERT_EQ(f.lbTeam->count(), 4);
    EXPECT_EQ(f.lbTeam->item(2)->text(), "Иван Петров");
    EXPECT_EQ(f.lbTeam->item(3)->text(), "Петя Стоянова");
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "lbTeam");
    EXPECT_EQ(dlg.Blinks()[0].Text, "Генерирани са информационни задачи към :Иван Петров;Петя Стоянова");
    EXPECT_EQ(dlg.Blinks()[0].Colour, 0x00FF00);

    // only present members: no task, nothing stored anew
    dlg.ClearRecords();
    dlg.CheckIds({maria, petya});
    f.btnTeam->click();
    EXPECT_EQ(Count("hq_tasks"), 2);
    EXPECT_TRUE(dlg.Blinks().empty());
    // Only two were ticked this time, yet all four stay.
    EXPECT_EQ(f.lbTeam->count(), 4);
}

// The task and the team list have to be stored together or not at all: when the task is refused,
// neither the table nor the form may show the new member.
TEST_F(PRHolder, ATeamWhoseTaskFailsIsNotStored)
{
    Exec("create function t_fail() returns trigger language plpgsql as $$ begin "
         "raise exception 'задачата е отказана'; end $$");
    Exec("create trigger t_fail before insert on hq_tasks for each row execute function t_fail()");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kStoredId, 0);
    TfrmPRHolder& f = *plug->Form();
    f.show();
    f.btnEdit->click();
    dlg.CheckIds({petya});
    dlg.Answer(tbx::mrOk, "задачата е отказана");
    f.btnTeam->click();
    EXPECT_EQ(dlg.Pending(), 0);
    // Exactly the value from the fixture, leading blank included.
    EXPECT_EQ(Scalar("select plv_empl from pelvane where plv_id = 8201"), QString(" %1,%2").arg(georgi).arg(maria));
    EXPECT_EQ(f.lbTeam->count(), 2);
    EXPECT_EQ(f.TeamIds().size(), 2u);
}

TEST_F(PRHolder, AnEmptyDateStaysEmptyUnderTheKeyboardAndAClickGivesToday)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    // In Qt a widget gets the keyboard focus only in an active window, so the focus moves below
    // would otherwise do nothing.
    f.activateWindow();
    // Tab passes through both dates
    f.dtpStart->setFocus(Qt::TabFocusReason);
    f.dtpApplay->setFocus(Qt::TabFocusReason);
    f.edPlace->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f.dtpStart->IsEmpty());
    EXPECT_TRUE(f.dtpApplay->IsEmpty());
    // The event is built by hand and sent straight to the widget, so the mouse pointer's real
    // place has no part in the result.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // where the click lands: the picker's own edit
    QWidget* inner = f.dtpStart->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    QApplication::sendEvent(inner, &press);
    EXPECT_EQ(f.dtpStart->QDateValue(), QDate::currentDate());
    // The date that the click fills in counts as the clerk's own choice, so it must not be taken
    // for an empty one.
    EXPECT_TRUE(f.dtpStart->UserChosen());
}

TEST_F(PRHolder, CtrlEnterOnTheStagesEditsTheStagesOfTheTypeForClassOne)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    Pick(f.cbnPrjType, kType);
    // The function stands in for the person at the dialog: it checks the caption, adds a value and
    // returns the modal result. It has to be queued before the key is sent, because sendEvent
    // comes back only after the dialog has closed.
    dlg.Modal(
        [](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), "Етапи на проекти към Инвестиционен проект");
            EXPECT_GT(dynamic_cast<tbx::THostFCLFEditor&>(w).AddValue("Мониторинг"), 0);
            return int(tbx::mrOk);
        },
        "HostFCLFEditor");
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(f.cbnEtaps, &ctrlEnter);
    EXPECT_EQ(dlg.Pending(), 0);
    // The three stages of the fixture and the new one, without the type being chosen again.
    ASSERT_EQ(f.cbnEtaps->Count(), 4);
    EXPECT_GE(f.cbnEtaps->findText("Мониторинг"), 0);
    // The new stage is tied to the chosen type, so other types will not offer it.
    EXPECT_EQ(Scalar("select fcval_master from fclfvalues where fcval_text = 'Мониторинг'"), QString::number(kType));

    // the other three lists, each under its own caption
    const std::pair<QWidget*, QString> lists[] = {
        {f.cbnPrjType, "Видове проекти"}, {f.cbnFinance, "Видове Финансиране"}, {f.cbnStatus, "Статус на проекти"}};
    for (const auto& [combo, caption] : lists) {
        dlg.ClearRecords();
        // Cancel, since only the caption matters for these lists.
        dlg.Modal([](QWidget&) { return int(tbx::mrCancel); }, "HostFCLFEditor");
        QApplication::sendEvent(combo, &ctrlEnter);
        // ASSERT, because the next line reads the first call.
        ASSERT_EQ(dlg.Calls().size(), 1u) << combo->objectName().toStdString();
        EXPECT_EQ(dlg.Calls()[0].Caption, caption);
    }
    EXPECT_EQ(f.cbnPrjType->Get_ID(), kType) << "the chosen type stays after its list was edited";

    // the lists are class 1's; a clerk of class 2 gets no editor
    dlg.ClearRecords();
    Exec("update resolutors_nom set res_class = 2 where res_id = " + QString::number(maria));
    // Declared before plug2, so that it is destroyed after the plug that works with it.
    tbx::tHQExpBase clerk(Db(), maria);
    auto plug2 = MakePlug(&clerk);
    TfrmPRHolder& g = StartNew(*plug2);
    EXPECT_FALSE(g.sbRegParams->isVisible());
    for (QWidget* c : {static_cast<QWidget*>(g.cbnPrjType), static_cast<QWidget*>(g.cbnFinance),
                       static_cast<QWidget*>(g.cbnStatus), static_cast<QWidget*>(g.cbnEtaps)})
        QApplication::sendEvent(c, &ctrlEnter);
    // The records were cleared before this form was made, so an empty list means that none of the
    // four keys opened a dialog.
    EXPECT_TRUE(dlg.Calls().empty());
}

TEST_F(PRHolder, TheSumsTakeOnlyTheCharactersOfANumber)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    for (QLineEdit* sum : {f.edWantedPrice, f.edApprovedPrice}) {
        sum->setFocus();
        // The Cyrillic "а", the "x" and the blank are dropped and the comma becomes a point, so
        // the eight keys leave "12.50".
        for (const QString& key : {"1", "2", "а", "x", ",", "5", " ", "0"}) {
            // The key code is 0, so the filter has only the text of the event to go by.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
            QApplication::sendEvent(sum, &press);
        }
        EXPECT_EQ(sum->text(), "12.50") << sum->objectName().toStdString();
    }
}

// Takes one form through new, stored, edit and search and saves a picture of each, with a look
// check besides.
TEST_F(PRHolder, Picture)
{
    auto plug = MakePlug();
    TfrmPRHolder& f = StartNew(*plug);
    FillNew(f);
    f.resize(1120, 700);
    Settle();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("prholder-new.png")));
    tbxtest::ExpectLooksRight(&f);

    plug->SetDTSBeforeShow(kStoredId, 0);
    // Set again so that this picture has the same size as the first, whatever the change of
    // project did to the layout.
    f.resize(1120, 700);
    Settle();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("prholder-stored.png")));
    tbxtest::ExpectLooksRight(&f);

    f.btnEdit->click();
    Settle();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("prholder-edit.png")));
    tbxtest::ExpectLooksRight(&f);

    // The search sheet is hidden while a project is entered, as InputAndDisplay checks, so it is
    // made visible before it can be the active page.
    f.pcHolder->SetSheetVisible(f.tsSearch, true);
    f.pcHolder->SetActivePage(f.tsSearch);
    Settle();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("prholder-search.png")));
    // Checks the window that the search group really stands in, reached from the group itself.
    tbxtest::ExpectLooksRight(f.bgbSearch->window());
}
