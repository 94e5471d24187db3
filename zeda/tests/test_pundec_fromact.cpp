// A penal decree drawn up from a stored act: the act form offers the button
// to those who may register decrees, opens its own decree form prefilled from
// the act and linked to it, and reuses that form for the next decree.
#include "zeda/tests/test_pundec_search_fixture.h"

#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include "platform/ui/PageControl.h"

using namespace pdtest;
using zeda::TfrmAct;
using zeda::TfrmPunDec;

namespace {

void Shot(QWidget* w, const QString& name)
{
    const QString path = tbxtest::ShotPath(name + ".png");
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    tbxtest::ExpectLooksRight(w);
}

class PDFromAct : public PunDecFixture {
protected:
    void SetUp() override
    {
        PunDecFixture::SetUp();
        Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (5, 'Наказателни постановления', 'НП-')");
        // the decree type's registration parameters: its register, linked to a parent
        tbx::TParams p;
        p.Add("b", tbx::ftBlob, QString("%1;regind=5;linked=1").arg(typeOrder).toUtf8());
        Db().ExecSql("insert into dblobs(dblob_id, dblob_num, dblob_bin) values (3, 0, $1)", &p);
    }
    // A stored act, shown as the act form shows it.
    TfrmAct& ShownAct(const QString& number = "АУ-12345")
    {
        TfrmAct& f = NewForm();
        f.SetShowMode(2);
        FillGoodAct(f, number);
        f.btnSave->click();
        EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
        EXPECT_GT(f.CurrentActId(), 0);
        EXPECT_EQ(f.ShowMode(), 1);
        return f;
    }
    // What the clerk adds to the prefilled decree before saving it.
    void CompleteAndSave(TfrmPunDec& pd)
    {
        Choose(pd.cbnPDType, typeOrder);
        Type(pd.edOrder, "З-77/2026");
        pd.mmReasons->setPlainText("чл. 53 от ЗАНН");
        Type(pd.edPrice, "150");
        pd.sbSave->click();
    }
};

} // namespace

TEST_F(PDFromAct, TheDecreeIsPrefilledLinkedAndStored)
{
    TfrmAct& act = ShownAct();
    const int actId = act.CurrentActId();
    const int corId = act.CorId();
    ASSERT_GT(corId, 0);
    act.show();
    ASSERT_TRUE(act.btnCreatePunDec->isVisible());
    EXPECT_EQ(act.btnCreatePunDec->text().remove(QChar('&')), "Cъздай Наказателно постановление");
    EXPECT_EQ(act.PunDecForm(), nullptr);

    int decree = 0;
    dialogs->Modal([&](QWidget& w) {
        auto& pd = static_cast<TfrmPunDec&>(w);
        EXPECT_EQ(pd.ShowMode(), zeda::smInput);
        EXPECT_EQ(pd.edActNum->text(), "АУ-12345");
        EXPECT_EQ(pd.dtpActDate->QDateValue(), QDate::currentDate());
        EXPECT_EQ(pd.mmAbout->toPlainText(), "Търговия без разрешение на открито");
        EXPECT_EQ(pd.cbnActWriter->Get_ID(), userId);
        EXPECT_EQ(pd.cbnWitn1Name->currentText(), "Стоян Стоянов");
        EXPECT_EQ(pd.edWitn1EGN->text(), "7001011111");
        EXPECT_EQ(pd.edWitn2Name->text(), "");
        EXPECT_EQ(pd.edAWPost->text(), act.cbnMakerPost->Text());
        EXPECT_FALSE(pd.edAWPost->text().isEmpty());
        // both persons are the act's offender, chosen and locked
        EXPECT_EQ(pd.ActCorId(), corId);
        EXPECT_EQ(pd.PerCorId(), corId);
        EXPECT_EQ(pd.edAName->text(), "Петър Димитров Иванов");
        EXPECT_EQ(pd.edDName->text(), "Петър Димитров Иванов");
        EXPECT_TRUE(pd.edDName->isReadOnly());
        // linked to the act
        EXPECT_EQ(pd.ParentId(), actId);
        EXPECT_FALSE(pd.cbLinkedTo->isHidden());
        EXPECT_TRUE(pd.cbLinkedTo->isChecked());
        EXPECT_EQ(pd.cbLinkedTo->text(), "към АУ-12345");
        CompleteAndSave(pd);
        decree = pd.CurrentId();
        EXPECT_EQ(pd.ShowMode(), zeda::smShow);
        return tbx::mrOk;
    }, "frmPunDec");
    act.btnCreatePunDec->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    ASSERT_GT(decree, 0);
    ASSERT_NE(act.PunDecForm(), nullptr);

    // stored: the decree's document follows the act, the act's person on both sides
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_parent from documents where doc_id = %1").arg(decree)),
              QString("3|%1").arg(actId));
    EXPECT_EQ(Scalar(QString("select pdec_actnumber || '|' || pdec_actperid || '|' || pdec_personid || '|' || pdec_firstwitnname "
                             "|| '|' || pdec_violdescr || '|' || (pdec_actdate::date = current_date) from punitivedecree where pdec_id = %1")
                         .arg(decree)),
              QString("АУ-12345|%1|%1|Стоян Стоянов|Търговия без разрешение на открито|true").arg(corId));
    // the act is shown as it was, and the decree form shows the stored decree
    EXPECT_EQ(act.CurrentActId(), actId);
    EXPECT_EQ(act.ShowMode(), 1);
    EXPECT_TRUE(act.btnCreatePunDec->isVisible());
    EXPECT_EQ(act.PunDecForm()->CurrentId(), decree);
    EXPECT_EQ(act.PunDecForm()->edActNum->text(), "АУ-12345");
    // and the host's search finds it among the decrees of the act's number
    tbx::tPlugBase* plug = SearchPlug();
    Type(FormOf(plug).edSActNum, "АУ-12345");
    EXPECT_EQ(Ids(Search({plug})), QList<int>({decree}));
}

TEST_F(PDFromAct, ASecondDecreeReusesTheWindowAndStartsEmpty)
{
    TfrmAct& act = ShownAct();
    act.show();
    dialogs->Modal([&](QWidget& w) {
        CompleteAndSave(static_cast<TfrmPunDec&>(w));
        return tbx::mrOk;
    });
    act.btnCreatePunDec->click();
    TfrmPunDec* first = act.PunDecForm();
    ASSERT_NE(first, nullptr);
    const int one = first->CurrentId();
    ASSERT_GT(one, 0);

    // the person has a decree now: the decree form says so as it takes the
    // person, once for each of its two persons
    dialogs->Answer(tbx::mrOk, "има следните издадени наказателни постановления");
    dialogs->Answer(tbx::mrOk, "има следните издадени наказателни постановления");
    dialogs->Modal([&](QWidget& w) {
        auto& pd = static_cast<TfrmPunDec&>(w);
        EXPECT_EQ(&pd, first);
        EXPECT_EQ(pd.ShowMode(), zeda::smInput);
        EXPECT_EQ(pd.CurrentId(), 0);
        EXPECT_EQ(pd.cbnPDType->Get_ID(), -1);
        EXPECT_EQ(pd.edOrder->text(), "");
        EXPECT_EQ(pd.edActNum->text(), "АУ-12345");
        return tbx::mrCancel;
    });
    act.btnCreatePunDec->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(act.PunDecForm(), first);
    EXPECT_EQ(Scalar("select count(*) from punitivedecree"), "1");
}

TEST_F(PDFromAct, TheButtonIsForAStoredActAndForThoseWhoMayRegisterDecrees)
{
    TfrmAct& fresh = NewForm();
    fresh.show();
    EXPECT_FALSE(fresh.btnCreatePunDec->isVisible());   // a new act
    TfrmAct& act = ShownAct();
    act.show();
    EXPECT_TRUE(act.btnCreatePunDec->isVisible());
    // a viewer of decrees
    Exec(QString("insert into plugrights(pr_plugid, pr_resid, pr_class, pr_canedit, pr_canreg) values (3, %1, 0, 'F', 'F')")
             .arg(userId));
    TfrmAct& viewer = NewForm();
    viewer.showplug(act.CurrentActId());
    viewer.SetShowMode(1);
    viewer.show();
    EXPECT_FALSE(viewer.btnCreatePunDec->isVisible());
}

TEST_F(PDFromAct, AnActWhoseAuthorWasTypedLeavesTheWriterUnchosen)
{
    TfrmAct& act = ShownAct();
    Exec(QString("update actdoc set actd_creatorid = null where actd_id = %1").arg(act.CurrentActId()));
    act.showplug(act.CurrentActId());
    act.show();
    dialogs->Modal([&](QWidget& w) {
        auto& pd = static_cast<TfrmPunDec&>(w);
        EXPECT_EQ(pd.cbnActWriter->Get_ID(), -1);
        EXPECT_EQ(pd.edActNum->text(), "АУ-12345");
        return tbx::mrCancel;
    });
    act.btnCreatePunDec->click();
    EXPECT_EQ(dialogs->Pending(), 0);
}

TEST_F(PDFromAct, PicturesOfTheActWithItsButtonAndOfTheSearchBox)
{
    TfrmAct& act = ShownAct();
    act.resize(1000, 760);
    act.show();
    Shot(&act, "pundec_act_with_decree_button");
    tbx::tPlugBase* plug = SearchPlug();
    TfrmPunDec& f = FormOf(plug);
    f.cbSIssDate->click();
    f.cbADates->click();
    f.cbPastState->click();
    f.cbSPDates->click();
    // docked as the host's search window docks it
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    tbx::Lend(f.bgbSearchPunDec, &page);
    layout->addStretch();
    page.resize(page.sizeHint());
    page.show();
    EXPECT_TRUE(f.dtpPSStop->isVisible());
    Shot(&page, "pundec_search_box");
    plug->BackSPan();
}
