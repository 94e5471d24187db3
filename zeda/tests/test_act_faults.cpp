// The act's save when other clerks and the server get in its way: a second
// clerk registering the same number at the same moment, and the connection
// lost in the middle of the registration.
#include "zeda/tests/test_act_fixture.h"

#include <QRegularExpression>
#include <thread>

using namespace acttest;
using zeda::TfrmAct;

namespace {

class ActFaults : public ActFixture {
protected:
    bool WaitsForALock(int pid) { return tbxtest::WaitsForALock(*database_, pid); }
    // What the clerk typed is all still there.
    static void ExpectInputKept(TfrmAct& f, const QString& number)
    {
        EXPECT_EQ(f.ShowMode(), 2);
        EXPECT_EQ(f.CurrentActId(), 0);
        EXPECT_EQ(f.edActNumber->text(), number);
        EXPECT_EQ(f.edActName->text(), "Петър Димитров Иванов");
        EXPECT_EQ(f.edActEGN->text(), "8001011234");
        EXPECT_EQ(f.mmViolDescr->toPlainText(), "Търговия без разрешение на открито");
        EXPECT_EQ(f.Articles()->ArticleCount(), 1);
    }
};

} // namespace

TEST_F(ActFaults, OfTwoClerksSavingOneNumberAtOnceTheSecondIsToldTheFirstHasIt)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f, "АУ-12345");
    const long long cors = Count("coresp"), adrs = Count("addresses");

    // Another clerk registers the same number at the same moment: his
    // registration is not committed yet when this clerk's checks run ...
    auto other = database_->Connect();
    tbx::tHQDocbase otherDoc(*other);
    other->starttransaction();
    ASSERT_TRUE(otherDoc.TypedNumberHolders("АУ-12345", tbx::YearOf(tbx::Date())).empty());
    otherDoc.ClearParams();
    otherDoc.setPlugId(21);
    otherDoc.SetFromDii("regind=4");
    otherDoc.setIdTXT("АУ-12345");
    const int otherId = otherDoc.insertDoc(true);
    // ... and he commits while this clerk's save waits for the number.
    bool waited = false;
    std::thread commitLater([&] {
        waited = WaitsForALock(Db().BackendPid());
        other->commit();
    });
    dialogs->Answer(tbx::mrOk, "Вече има регистриран акт със същият номер !\r");
    f.btnSave->click();
    commitLater.join();
    EXPECT_TRUE(waited);

    const QString dtzav = Scalar(QString("select to_char(doc_dtzav, 'DD.MM.YYYY HH24:MI:SS') from documents where doc_id=%1").arg(otherId));
    EXPECT_EQ(dialogs->Last().Text, "Вече има регистриран акт със същият номер !\rАУ-12345/" + dtzav);
    EXPECT_EQ(f.pcActPages->currentIndex(), 0);
    ExpectInputKept(f, "АУ-12345");
    // nothing of this act is stored: no document, row, correspondent or address
    EXPECT_EQ(Scalar("select string_agg(doc_id::text, ',') from documents"), QString::number(otherId));
    EXPECT_EQ(Count("actdoc"), 0);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(Count("addresses"), adrs);

    // with a number of its own the act goes through
    Type(f.edActNumber, "АУ-12346");
    f.btnSave->click();
    EXPECT_GT(f.CurrentActId(), 0);
    EXPECT_EQ(Count("actdoc"), 1);
}

TEST_F(ActFaults, AConnectionLostInTheMiddleOfTheSaveKeepsWhatTheClerkTyped)
{
    // The server ends the session while the act's row goes in.
    Exec("create function end_session() returns trigger language plpgsql as $$ "
         "begin perform pg_terminate_backend(pg_backend_pid()); return new; end $$");
    Exec("create trigger actdoc_end before insert on actdoc for each row execute function end_session()");
    const long long cors = Count("coresp"), adrs = Count("addresses");
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f);
    dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :\rНяма връзка с базата данни.");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Last().Text.contains("нищо от него не е съхранено")) << dialogs->Last().Text.toStdString();
    ExpectInputKept(f, "АУ-12345");

    // The next operation connects again: none of the registration is there.
    EXPECT_EQ(Count("documents"), 0);
    EXPECT_EQ(Count("actdoc"), 0);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(Count("addresses"), adrs);

    // Once the server lets it, the same press stores the act as typed.
    Exec("drop trigger actdoc_end on actdoc");
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)), "АУ-12345");
    EXPECT_EQ(Count("coresp"), cors + 1);
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(id)), 1);
}
