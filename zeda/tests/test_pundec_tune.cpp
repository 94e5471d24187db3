// The per-type settings dialog reached from the penal-decree form: an
// administrator presses "Настройки", sets a type's registration parameters and
// algorithm, and the form works with them at once; a clerk has no button; a
// database without any algorithm sends the administrator to the dialog.
#include "zeda/tests/test_pundec_fixture.h"

#include "zeda/pundec/uPDTune.h"
#include "tests/support/UserInput.h"
#include "zeda/states/uPDecStates.h"

#include <QAction>
#include <QComboBox>
#include <stdexcept>

using namespace pdtest;
using zeda::TfrmPDTune;
using zeda::TfrmPunDec;

namespace {

// Used both to match the scripted answer and to compare the recorded text, so it must equal the
// form's message to the letter.
const QString cNoAlgorithm = "Неинициализиран алгоритъм за състоянията на наказателните постановления";

class PunDecTune : public PDFixture {
protected:
    // Chooses an entry as a user would. setCurrentIndex alone does not emit activated, so a slot
    // bound to that signal would miss the change. A failed ASSERT leaves only this helper, and the
    // test goes on.
    static void ChooseText(QComboBox* cb, const QString& text)
    {
        const int i = cb->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    // The settings dialog, answered by the script; `seen` tells whether it opened.
    void AnswerTune(std::function<void(TfrmPDTune&)> act, bool* seen = nullptr)
    {
        // Only queues the script; it runs when a dialog named frmPDTune opens, so the call must
        // come before the click or the form creation that opens it. Whatever act and seen refer to
        // must live until then.
        dialogs->Modal(
            [act, seen](QWidget& w) {
                auto* d = qobject_cast<TfrmPDTune*>(&w);
                EXPECT_NE(d, nullptr);
                if (seen)
                    *seen = true;
                if (d)
                    act(*d);
                return int(tbx::mrNone);
            },
            "frmPDTune");
    }
    // Counts the recorded modal dialogs of one name since the records were last cleared; the name
    // is kept in InitialText.
    int ModalsNamed(const QString& name) const
    {
        int n = 0;
        for (const auto& c : dialogs->Calls())
            n += c.Kind == tbx::TDialogKind::Modal && c.InitialText == name;
        return n;
    }
    // Reads through a manager of its own, so the result is what the database holds and not what
    // the open form remembers. The argument is the type's place in the list, counted from 0, not
    // its id.
    zeda::tPDAddInfo StoredSettings(int position)
    {
        zeda::tPDAIMan m(&Db(), 3);
        m.ReadfromDB(3);
        return m.Getaddinfo(position);
    }
};

} // namespace

TEST_F(PunDecTune, AdministratorSetsATypesParametersAndAlgorithmAndTheFormUsesThem)
{
    SeedAlgorithm();
    // The next SeedAlgorithm overwrites sOpened, so each algorithm's first state is copied right
    // after its call. Were the two equal, the later checks could not tell which algorithm the form
    // uses.
    const int firstOfStandard = sOpened;
    SeedAlgorithm(0, 0, 2, "Съкратен ред");
    const int firstOfShort = sOpened;
    ASSERT_NE(firstOfShort, firstOfStandard);

    TfrmPunDec& f = NewForm();
    ASSERT_TRUE(f.sbTune->isVisibleTo(&f));
    EXPECT_EQ(f.sbTune->text(), "Настройки");
    // the type has no registration parameters yet: nothing can be typed
    Choose(f.cbnPDType, typeBare);
    EXPECT_FALSE(f.gbPun->isEnabled());
    EXPECT_FALSE(f.bgbAct->isEnabled());

    bool lockedWhileOpen = false;
    AnswerTune([&](TfrmPDTune& d) {
        lockedWhileOpen = !f.sbTune->isEnabled();
        // the dialog lists the types as the form does, in the same order
        QStringList types;
        for (const auto& i : d.cbnPDType->IdItems())
            types << i.Text;
        QStringList formTypes;
        for (const auto& i : f.cbnPDType->IdItems())
            formTypes << i.Text;
        EXPECT_EQ(types, formTypes);
        ChooseText(d.cbnPDType, "НП без параметри");
        // The answers are queued before the click, since sbRegParams asks for them while click()
        // is still running. The 7 comes back below as regind=7.
        tbxtest::AnswerRegParams(*dialogs, 7);
        d.sbRegParams->click();
        ChooseText(d.cbAlgs, "Съкратен ред");
        d.btnSave->click();
        d.BitBtn1->click();
    });
    // Returns only after the script above has run, which is why the script may capture local
    // variables by reference and the checks can follow at once.
    f.sbTune->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(ModalsNamed("frmPDTune"), 1);
    EXPECT_TRUE(lockedWhileOpen) << "the button is disabled while its dialog is open";
    EXPECT_TRUE(f.sbTune->isEnabled());

    // stored: the type's text among the others, the algorithm at the type's position
    const QString stored = Row("select convert_from(dblob_bin, 'UTF8') from dblobs where dblob_id = 3 and dblob_num = 0");
    EXPECT_TRUE(stored.contains(QString("%1;regind=7").arg(typeBare))) << stored.toStdString();
    // The dialog changed typeBare alone, so finding typeFine here shows that saving one type kept
    // the entry of another in the shared text.
    EXPECT_TRUE(stored.contains(QString("%1;regind=7").arg(typeFine))) << stored.toStdString();
    // Position 2 gives AlgId 2 because the short algorithm was seeded under that id; the two
    // numbers agree only by chance.
    EXPECT_EQ(StoredSettings(2).AlgId, 2) << "typeBare is the third type by id";
    EXPECT_EQ(StoredSettings(0).AlgId, 1) << "the other types keep the first algorithm";
    QString text;
    // Asks the form itself, which gives the parameters without the type id that stands before them
    // in the stored text.
    f.getdiibyid(typeBare, text);
    EXPECT_TRUE(text.startsWith("regind=7")) << text.toStdString();

    // the form took them up for the type it shows
    EXPECT_TRUE(f.gbPun->isEnabled());
    EXPECT_TRUE(f.bgbAct->isEnabled());
    // No type was chosen again after the dialog closed, so these settings can only have come from
    // the form's own reloading.
    EXPECT_EQ(f.TypeSettings().AlgId, 2);
    const tbx::TIdItemList items = f.PDState->getItemsList();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().Id, firstOfShort);

    // a decree of that type is registered with them and starts in the algorithm's first state
    FillGood(f, typeBare);
    f.sbSave->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    const int id = f.CurrentId();
    ASSERT_GT(id, 0) << dialogs->Texts().join(" | ").toStdString();
    EXPECT_EQ(Row(QString("select doc_idtxt from documents where doc_id = %1").arg(id)), "НП-1");
    EXPECT_EQ(Row(QString("select pdec_type from punitivedecree where pdec_id = %1").arg(id)), QString::number(typeBare));
    // The row with stl_num and stl_cnt both 0 is the current state. No move was made, so
    // registration itself must have written it.
    EXPECT_EQ(Int(QString("select stl_state from statelog where stl_docid = %1 and stl_type = 1003 and stl_num = 0 and stl_cnt = 0")
                      .arg(id)),
              firstOfShort);
}

TEST_F(PunDecTune, OnlyClassOneSeesAndReachesTheSettings)
{
    SeedAlgorithm();
    struct Case {
        const char* Who;
        int User;
        bool Opens;
    } cases[] = {{"class 1", userId, true}, {"class 2", clerkId, false}};
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm(c.User);
        EXPECT_EQ(f.sbTune->isVisibleTo(&f), c.Opens) << c.Who;
        // Without this the second user would inherit the dialog counted for the first, and the
        // expected 0 would read 1.
        dialogs->ClearRecords();
        bool seen = false;
        // A script is queued only for the user who should get the dialog; one left unused would
        // show up in Pending().
        if (c.Opens)
            AnswerTune([](TfrmPDTune& d) { d.BitBtn1->click(); }, &seen);
        // the handler asks again, whoever reaches it
        f.sbTuneClick();
        EXPECT_EQ(seen, c.Opens) << c.Who;
        EXPECT_EQ(ModalsNamed("frmPDTune"), c.Opens ? 1 : 0) << c.Who;
        // Counts dialogs of every kind, so for class 2 the 0 also means that the refusal comes
        // without a message.
        EXPECT_EQ(int(dialogs->Calls().size()), c.Opens ? 1 : 0) << c.Who << ": " << dialogs->Texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs->Pending(), 0) << c.Who;
    }
}

TEST_F(PunDecTune, WithoutAnyAlgorithmInitWarnsAndOpensTheSettingsForClassOne)
{
    struct Case {
        const char* Who;
        int User;
        bool Opens;
        bool AddsAlgorithm;   // in the state-algorithm editor opened from the dialog
        bool ReadOnly;        // the state control once init is done
    } cases[] = {
        {"class 1, leaves", userId, true, false, true},
        {"class 1, adds an algorithm", userId, true, true, false},
        {"class 2", clerkId, false, false, true},
    };
    for (const Case& c : cases) {
        // Repeated for each case, because the second one adds an algorithm and the third must
        // again start with none.
        Exec("delete from fclfvalues where fcval_cid = 3000002");
        dialogs->ClearRecords();
        // All answers are queued before NewForm, since the warning and the settings dialog appear
        // while the form is being initialised.
        dialogs->Answer(tbx::mrOk, cNoAlgorithm);
        bool seen = false;
        if (c.Opens)
            AnswerTune(
                [&](TfrmPDTune& d) {
                    EXPECT_EQ(d.cbAlgs->count(), 0) << c.Who;
                    if (c.AddsAlgorithm) {
                        // A dialog within a dialog: this script is queued while the outer one
                        // runs, and sbAlgEdit then opens the editor that uses it up. The name for
                        // the new algorithm is in turn queued before btnAddAlg asks for it.
                        dialogs->Modal(
                            [&](QWidget& w) {
                                auto* e = qobject_cast<zeda::TfrmPDecStates*>(&w);
                                EXPECT_NE(e, nullptr);
                                if (e) {
                                    dialogs->Input("Основен ред", "Име");
                                    e->btnAddAlg->click();
                                }
                                // The editor ends with mrCancel and the algorithm still counts:
                                // the add button has stored it already, as the row count at the
                                // end of the case confirms.
                                return int(tbx::mrCancel);
                            },
                            "frmPDecStates");
                        d.sbAlgEdit->click();
                        // The list was empty when the dialog opened, so the new name shows that it
                        // is refilled once the editor closes.
                        EXPECT_GE(d.cbAlgs->findText("Основен ред"), 0) << c.Who;
                    }
                    d.BitBtn1->click();
                },
                &seen);
        TfrmPunDec& f = NewForm(c.User);
        EXPECT_EQ(dialogs->Pending(), 0) << c.Who;
        ASSERT_GE(dialogs->Calls().size(), 1u) << c.Who;
        EXPECT_EQ(dialogs->Calls()[0].Text, cNoAlgorithm) << c.Who << ": the warning comes first";
        EXPECT_EQ(dialogs->Calls()[0].MsgType, tbx::mtWarning) << c.Who;
        EXPECT_EQ(seen, c.Opens) << c.Who;
        EXPECT_EQ(ModalsNamed("frmPDTune"), c.Opens ? 1 : 0) << c.Who;
        // Adding an algorithm during init is enough to free the state control; leaving without
        // one, or being refused the dialog, keeps it read-only.
        EXPECT_EQ(f.PDState->ReadOnly(), c.ReadOnly) << c.Who;
        EXPECT_EQ(f.miChangeState->isEnabled(), !c.ReadOnly) << c.Who;
        EXPECT_EQ(f.sbTune->isVisibleTo(&f), c.Opens) << c.Who;
        EXPECT_TRUE(f.sbTune->isEnabled()) << c.Who;
        EXPECT_EQ(Int("select count(*) from fclfvalues where fcval_cid = 3000002"), c.AddsAlgorithm ? 1 : 0) << c.Who;
    }
}

TEST_F(PunDecTune, AfterTheDialogTheRightsAreThoseItRead)
{
    SeedAlgorithm();
    TfrmPunDec& f = NewForm();
    ASSERT_FALSE(f.PDState->ReadOnly()) << "an empty list lets everybody change states";
    // another workstation narrows the rights while the form is open
    Exec("update plugins set pl_uallow = '99' where pl_id = 3");
    // The script changes nothing and just leaves, so the new rights below come from opening and
    // closing the dialog, not from saving in it.
    AnswerTune([](TfrmPDTune& d) { d.BitBtn1->click(); });
    f.sbTune->click();
    EXPECT_EQ(f.UAllow(), "99");
    EXPECT_TRUE(f.PDState->ReadOnly());
    EXPECT_FALSE(f.miChangeState->isEnabled());

    // The list is comma-separated, and the user's id in second place is enough to give the right
    // back.
    Exec(QString("update plugins set pl_uallow = '99,%1' where pl_id = 3").arg(userId));
    AnswerTune([](TfrmPDTune& d) { d.BitBtn1->click(); });
    f.sbTune->click();
    EXPECT_FALSE(f.PDState->ReadOnly());
    EXPECT_TRUE(f.miChangeState->isEnabled());
    EXPECT_EQ(dialogs->Pending(), 0);
}

TEST_F(PunDecTune, AFailingDialogIsShownAndGivesTheButtonBack)
{
    SeedAlgorithm();
    TfrmPunDec& f = NewForm();
    Choose(f.cbnPDType, typeFine);
    // The exception leaves the script while the dialog is open and has to be caught by the
    // button's handler, which shows its text as a message. That message needs its own answer,
    // queued next.
    AnswerTune([](TfrmPDTune&) { throw std::runtime_error("връзката с базата е прекъсната"); });
    dialogs->Answer(tbx::mrOk, "връзката с базата е прекъсната");
    f.sbTune->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_TRUE(f.sbTune->isEnabled());
    // the form goes on as before
    EXPECT_TRUE(f.gbPun->isEnabled());
    // The failure must not disturb the type chosen before it.
    EXPECT_EQ(f.cbnPDType->Get_ID(), typeFine);
    // An enabled button alone would not prove recovery, so the dialog is opened once more and left
    // normally.
    AnswerTune([](TfrmPDTune& d) { d.BitBtn1->click(); });
    f.sbTune->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    // The failed opening is recorded as well, hence 2 and not 1.
    EXPECT_EQ(ModalsNamed("frmPDTune"), 2);
}
