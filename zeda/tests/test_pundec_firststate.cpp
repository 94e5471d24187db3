// What a new decree needs before anything is stored: its type's own state
// algorithm, and a hand-typed number that no other clerk stored since the
// clerk was asked about it.
#include "zeda/tests/test_dialog_watch.h"
#include "zeda/tests/test_pundec_fixture.h"

#include <thread>

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

class PunDecFirstState : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm();
    }
    int Decrees() { return Int("select count(*) from punitivedecree"); }
};

} // namespace

TEST_F(PunDecFirstState, ATypeWithoutAReadableAlgorithmRegistersNothing)
{
    struct Case {
        const char* Name;
        int FirstAlg;            // the type chosen first (0: none chosen before)
        bool Unreadable;         // the trace cannot be read
        QString Message;         // "" = registered
    };
    const Case cases[] = {
        {"algorithm 0", 0, false, "Типът „НП с глоба“ няма алгоритъм на състоянията"},
        {"from a type with one to a type with 0", 1, false, "Типът „НП с глоба“ няма алгоритъм на състоянията"},
        {"cannot be read", 0, true, "Алгоритъмът на състоянията на типа „НП с глоба“ не може да бъде прочетен"},
        {"its own algorithm", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        zeda::tPDAddInfo fine;
        fine.AlgId = c.Message.contains("няма") ? 0 : 1;
        StoreSettings(0, fine);
        zeda::tPDAddInfo linked;
        linked.AlgId = 1;
        StoreSettings(1, linked);
        if (c.Unreadable)
            Exec("alter table pndstates rename column pndst_color to pndst_colour");
        TfrmPunDec& f = NewForm();
        if (c.FirstAlg)
            Choose(f.cbnPDType, typeLinked);
        FillGood(f);
        const int before = Decrees();
        const int docs = Int("select count(*) from documents");
        if (!c.Message.isEmpty())
            dialogs->Answer(tbx::mrOk, c.Message);
        f.sbSave->click();
        if (c.Unreadable)
            Exec("alter table pndstates rename column pndst_colour to pndst_color");
        EXPECT_EQ(dialogs->Pending(), 0);
        if (c.Message.isEmpty()) {
            ASSERT_GT(f.CurrentId(), 0);
            EXPECT_EQ(Int(QString("select count(*) from statelog where stl_docid = %1 and stl_state = %2").arg(f.CurrentId()).arg(sOpened)), 1);
            continue;
        }
        EXPECT_EQ(f.CurrentId(), 0);
        EXPECT_EQ(Decrees(), before);
        EXPECT_EQ(Int("select count(*) from documents"), docs) << "nothing stored";
        EXPECT_EQ(f.fShowMode, zeda::smInput);
    }
}

// Two clerks on their own connections type the same number: the second to
// register, who agreed to the documents he was shown before the first
// stored hers, is refused with the list as it stands and asked anew.
TEST_F(PunDecFirstState, ATypedNumberTakenSinceTheQuestionIsAskedAnew)
{
    Exec("insert into documents(doc_idtxt, doc_numsrc, doc_txttype, doc_dtzav, doc_plugid) values ('77', '77', 'Акт', '2026-01-05', 21)");
    std::unique_ptr<tbx::TDBBaseMan> other = database_->Connect();
    tbxtest::TTransactionWatch watch({&Db(), other.get()});
    PDHost otherHost(*other, userId);
    TfrmPunDec second;
    second.init(&otherHost);
    second.setShowMode(zeda::smInput);
    second.setparentId(0);

    TfrmPunDec& f = NewForm();
    auto fill = [&](TfrmPunDec& form) {
        FillGood(form);
        form.sbOldNumber->click();
        Type(form.edPDNum, "77");
        Type(form.edPDDate, "3.2.2026");
    };
    fill(f);
    fill(second);
    const QString confirm = "Сигурни ли сте, че искате да въведете НП с РЪЧНО ЗАДАДЕН  № 77";
    // While the first clerk reads the list, the second registers the number.
    dialogs->Answer(tbx::mrYes, confirm);
    dialogs->Answer(tbx::mrYes, confirm).Answer(tbx::mrYes, "Има следните документи");
    dialogs->Answer(tbx::mrYes, "Има следните документи");
    watch.Before("Има следните документи", [&] { second.sbSave->click(); });
    dialogs->Answer(tbx::mrOk, "Междувременно е регистриран документ със същия номер");
    f.sbSave->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    ASSERT_GT(second.CurrentId(), 0);
    EXPECT_EQ(f.CurrentId(), 0);
    EXPECT_TRUE(dialogs->Last().Text.contains("НП") && dialogs->Last().Text.contains("№ 77"));
    EXPECT_EQ(Int("select count(*) from documents where doc_numsrc = '77' and doc_plugid = 3"), 1);

    // asked anew, with both documents listed, and stored
    dialogs->Answer(tbx::mrYes, confirm);
    dialogs->Answer(tbx::mrYes, "Има следните документи");
    f.sbSave->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    ASSERT_GT(f.CurrentId(), 0);
    EXPECT_EQ(Int("select count(*) from documents where doc_numsrc = '77' and doc_plugid = 3"), 2);
    EXPECT_TRUE(watch.OpenedInTransaction.empty());
}

// Another clerk registers the same typed number at the same moment: his
// registration holds the number's lock when this clerk's save runs, so the
// look-up inside this registration waits for his commit, sees his decree and
// refuses; nothing of this decree is stored, and the next press asks anew.
TEST_F(PunDecFirstState, ATypedNumberRegisteredAtTheSameMomentWaitsForTheLockAndIsAskedAnew)
{
    TfrmPunDec& f = NewForm();
    FillGood(f);
    f.sbOldNumber->click();
    Type(f.edPDNum, "77");
    Type(f.edPDDate, "3.2.2026");

    auto other = database_->Connect();
    tbx::tHQDocbase otherDoc(*other);
    other->starttransaction();
    ASSERT_TRUE(otherDoc.TypedNumberHolders("77").empty());
    otherDoc.ClearParams();
    otherDoc.setPlugId(3);
    otherDoc.SetFromDii("regind=7");
    otherDoc.setIdTXT("77");
    otherDoc.setfUse4Imp(true);
    const int otherId = otherDoc.insertDoc(true);
    ASSERT_GT(otherId, 0);
    bool waited = false;
    std::thread commitLater([&] {
        waited = tbxtest::WaitsForALock(*database_, Db().BackendPid());
        other->commit();
    });
    const int docs = Int("select count(*) from documents");
    dialogs->Answer(tbx::mrYes, "Сигурни ли сте, че искате да въведете НП с РЪЧНО ЗАДАДЕН  № 77");
    dialogs->Answer(tbx::mrOk, "Междувременно е регистриран документ със същия номер");
    f.sbSave->click();
    commitLater.join();
    EXPECT_TRUE(waited) << "the registration waited for the other clerk's number";
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(f.CurrentId(), 0);
    EXPECT_EQ(Int("select count(*) from documents"), docs + 1) << "only the other clerk's decree";

    dialogs->Answer(tbx::mrYes, "Сигурни ли сте, че искате да въведете НП с РЪЧНО ЗАДАДЕН  № 77");
    dialogs->Answer(tbx::mrYes, "Има следните документи заведени с избраният номер");
    f.sbSave->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    ASSERT_GT(f.CurrentId(), 0);
    EXPECT_EQ(Int("select count(*) from documents where doc_numsrc = '77'"), 2);
}
