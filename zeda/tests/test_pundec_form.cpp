// The penal-decree form in its two modes: the defaults of a new decree, the
// choice of a type, the display of a stored decree with its rules, and the
// rights to change states.
#include "zeda/tests/test_pundec_fixture.h"

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

// Adds to the shared fixture a seeded state algorithm and a decree written straight into the
// tables, so the display tests do not depend on the form's own saving. Each test builds its form
// with NewForm after its data and settings are in place.
class PunDecForm : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        // The algorithm is seeded after the base set-up, and so before any form is built. The test
        // that needs a form without one deletes the classifier's rows again in its own body.
        SeedAlgorithm();
    }
    // A stored decree with its host document; extra is the rest of the row's SET list.
    int SeedDecree(const QString& extra = QString(), const QString& closed = QString("null"))
    {
        // The document row goes in first because its returned id becomes pdec_id. The closing date
        // is pasted into the SQL as it stands, so a caller passes null or a literal with its own
        // quotes, such as '2026-05-06 09:00'.
        const int id = Int(QString("insert into documents(doc_idtxt, doc_dtzav, doc_price, doc_plugid, doc_dtclose) values ('НП-17', "
                                   "'2026-03-04 10:00', 150, 3, %1) returning doc_id").arg(closed));
        // The person of the act (corPetar) and the person of the decree (corGeorgi) differ on
        // purpose: a form that mixed up the two columns would show the wrong name in edAName or
        // edDName.
        Exec(QString("insert into punitivedecree(pdec_id, pdec_autorid, pdec_datemake, pdec_type, pdec_order, pdec_actnumber, pdec_actdate, "
                     "pdec_actwriter, pdec_awpost, pdec_awwork, pdec_actperid, pdec_personid, pdec_firstwitnname, pdec_firstwitnegn, "
                     "pdec_violdescr, pdec_violation, pdec_reason, pdec_invitedate, pdec_comment, pdec_faildescr, pdec_paysum, pdec_payinfo) "
                     "values (%1, %2, '2026-03-01', %3, 'РД-1', 'АУ-5', '2026-02-20', 'Мария Георгиева', 'инспектор', %4, %5, %6, "
                     "'Стоян Стоянов', '7001011111', 'Търговия на открито', 'чл. 12', 'чл. 53 от ЗАНН', '2026-04-03', 'бележка', "
                     "'отсъства', 40, 'Квитанция 1 - 40.00\n')")
                 .arg(id).arg(authorId).arg(typeFine).arg(orgMun).arg(corPetar).arg(corGeorgi));
        // A second statement lets extra fill columns the insert leaves out and also overwrite ones
        // it has set. One test replaces typeFine this way with pdec_type = 999999.
        if (!extra.isEmpty())
            Exec(QString("update punitivedecree set %1 where pdec_id = %2").arg(extra).arg(id));
        return id;
    }
};

} // namespace

// With no type chosen, Get_ID gives -1 and both groups stay closed. The choice of a type is what
// opens them, which the next test covers.
TEST_F(PunDecForm, NewDecreeStartsWithItsDefaults)
{
    TfrmPunDec& f = NewForm();
    EXPECT_EQ(f.fShowMode, zeda::smInput);
    EXPECT_EQ(f.edPDNum->text(), "");
    EXPECT_EQ(f.edPDDate->text(), tbx::DateToStr(tbx::Date()));
    EXPECT_TRUE(f.edPDNum->isReadOnly());
    EXPECT_TRUE(f.edPDDate->isReadOnly());
    EXPECT_FALSE(f.sbOldNumber->isChecked());
    EXPECT_EQ(f.cbnAutor->Get_ID(), userId);
    EXPECT_EQ(f.edPrice->text(), "0.0");
    // The invitation date is preset to 30 days from today, so the expected value is worked out
    // from the current date and not written as a constant.
    EXPECT_EQ(f.dtpInviteDate->QDateValue(), QDate::currentDate().addDays(30));
    EXPECT_EQ(f.cbnPDType->Get_ID(), -1);
    EXPECT_FALSE(f.bgbAct->isEnabled());
    EXPECT_FALSE(f.gbPun->isEnabled());
    EXPECT_TRUE(f.sbSave->isVisibleTo(&f));
    EXPECT_FALSE(f.sbRegisterNew->isVisibleTo(&f));
    EXPECT_FALSE(f.bgbAdddata->isVisibleTo(&f));
    EXPECT_FALSE(f.bgbAct->IsMinimized());
    EXPECT_FALSE(f.cbLinkedTo->isVisibleTo(&f));
    EXPECT_FALSE(f.edPaySum->isVisibleTo(&f));
    // the types come in the classifier's id order, the employees of state 'T'
    ASSERT_EQ(f.cbnPDType->Count(), 3);
    EXPECT_EQ(f.cbnPDType->IdAt(0), typeFine);
    EXPECT_EQ(f.cbnPDType->IdAt(2), typeBare);
    EXPECT_EQ(f.cbnActWriter->Count(), f.cbnAutor->Count());
    EXPECT_EQ(f.cbnWitn1Name->Count(), f.cbnAutor->Count());
    // the number and date open with "№"
    f.sbOldNumber->click();
    EXPECT_FALSE(f.edPDNum->isReadOnly());
    EXPECT_FALSE(f.edPDDate->isReadOnly());
    f.sbOldNumber->click();
    EXPECT_TRUE(f.edPDNum->isReadOnly());
}

TEST_F(PunDecForm, TheTypeOpensTheGroupsAndShowsItsReceivable)
{
    // The settings are stored by the type's place in the list, not by its id. Place 0 is typeFine
    // and place 2 typeBare, so place 1 reaches typeLinked, the one type here that then names a
    // receivable.
    StoreSettings(1, zeda::tPDAddInfo{.TemplateId = 0, .TakeId = 9, .TakeName = "Глоби НП", .Flag = true, .AppealTerm = 7, .AlgId = 1});
    TfrmPunDec& f = NewForm();
    struct Case {
        int Type;
        bool Open;
        bool Take;
    } cases[] = {{typeFine, true, false}, {typeLinked, true, true}, {typeBare, false, false}};
    // The same form goes through all three types, so a group opened by one choice must close again
    // for typeBare, and the receivable's label must appear after a type that had none.
    for (const Case& c : cases) {
        Choose(f.cbnPDType, c.Type);
        EXPECT_EQ(f.bgbAct->isEnabled(), c.Open) << c.Type;
        EXPECT_EQ(f.gbPun->isEnabled(), c.Open) << c.Type;
        if (c.Open)
            EXPECT_EQ(f.lbTake->isVisibleTo(&f), c.Take) << c.Type;
    }
    Choose(f.cbnPDType, typeLinked);
    EXPECT_EQ(f.TypeSettings().TakeId, 9) << f.PDAIMan()->GetItemcount() << " " << f.cbnPDType->ItemIndex() << " " << f.PDAIMan()->Loaded();
    EXPECT_EQ(f.lbTake->text(), "Глоби НП");
    // the algorithm of the type is in the state component
    EXPECT_EQ(f.PDState->Parser().Count(), 4);
}

// The row is read into every part of the form, then the locks of display mode are checked. The
// names, the personal number and the identity card are not in the decree's row: they come through
// the ids of the two persons.
TEST_F(PunDecForm, StoredDecreeIsShownWithEveryField)
{
    const int id = SeedDecree("pdec_dtreceived = '2026-03-10', pdec_adtdocidtxt = 'ПН-3', pdec_adtdate = '2026-03-12', "
                              "pdec_court = 'Районен съд', pdec_cdelo = '77', pdec_cprice = 150");
    // The state shown comes from this log row, so it has to be there before ShowPD runs. Without
    // it the checks on statusId and on the label would have no sServed to find.
    Exec(QString("insert into statelog(stl_docid, stl_type, stl_user, stl_state) values (%1, 1003, %2, %3)").arg(id).arg(userId).arg(sServed));
    TfrmPunDec& f = NewForm();
    f.setShowMode(zeda::smShow);
    f.ShowPD(id);
    EXPECT_EQ(f.CurrentId(), id);
    EXPECT_EQ(f.edPDNum->text(), "НП-17");
    EXPECT_EQ(f.edPDDate->text(), "04.03.2026");
    EXPECT_EQ(f.cbnAutor->Get_ID(), authorId);
    EXPECT_EQ(f.dtpDateMake->QDateValue(), QDate(2026, 3, 1));
    EXPECT_EQ(f.cbnPDType->Get_ID(), typeFine);
    EXPECT_EQ(f.edOrder->text(), "РД-1");
    EXPECT_EQ(f.edActNum->text(), "АУ-5");
    EXPECT_EQ(f.dtpActDate->QDateValue(), QDate(2026, 2, 20));
    EXPECT_EQ(f.cbnActWriter->currentText(), "Мария Георгиева");
    EXPECT_EQ(f.cbnAWWP->Get_ID(), orgMun);
    EXPECT_EQ(f.edAName->text(), "Петър Иванов");
    EXPECT_EQ(f.edAEGN->text(), "8001011234");
    EXPECT_EQ(f.edALK->text(), "645123456");
    EXPECT_EQ(f.edDName->text(), "Георги Стоянов");
    EXPECT_EQ(f.edDCity->text(), "София");
    EXPECT_EQ(f.cbnWitn1Name->currentText(), "Стоян Стоянов");
    EXPECT_EQ(f.mmReasons->toPlainText(), "чл. 53 от ЗАНН");
    EXPECT_EQ(f.edPrice->text(), tbx::FloatToStr(150));
    EXPECT_EQ(f.dtpInviteDate->QDateValue(), QDate(2026, 4, 3));
    EXPECT_EQ(f.edMissReason->text(), "отсъства");
    EXPECT_EQ(f.mmComment->toPlainText(), "бележка");
    EXPECT_EQ(f.edPaySum->text(), "40.00");
    EXPECT_EQ(f.edInv->text(), "Квитанция 1 - 40.00\n");
    EXPECT_FALSE(f.lbCloseDate->isVisibleTo(&f));
    // The court box is ticked because the extra columns hold a court, a case number and a price.
    // The plain row from SeedDecree has none of them.
    EXPECT_TRUE(f.cbCourtData->isChecked());
    EXPECT_EQ(f.edCourtName->text(), "Районен съд");
    // Number and date come from two columns, pdec_adtdocidtxt and pdec_adtdate, and are joined
    // with a slash.
    EXPECT_EQ(f.lbADTakes->text(), "ПН-3/12.03.2026");
    EXPECT_EQ(f.LbPokanaDate->text(), "10.03.2026");
    EXPECT_EQ(f.LbPokanaDate->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(f.PDState->statusId(), sServed);
    EXPECT_EQ(f.lbState->text(), "Връчено");
    // display locks the fields, the witnesses too; the person buttons are off
    EXPECT_TRUE(f.edOrder->isReadOnly());
    EXPECT_FALSE(f.cbnPDType->isEnabled());
    EXPECT_TRUE(f.edWitn1EGN->isReadOnly());
    EXPECT_FALSE(f.tbbClearActCor->isEnabled());
    EXPECT_FALSE(f.tbbClearPerCor->isEnabled());
    EXPECT_FALSE(f.sbSave->isVisibleTo(&f));
    EXPECT_TRUE(f.bgbAdddata->isVisibleTo(&f));
    EXPECT_TRUE(f.bgbAct->IsMinimized());
    EXPECT_TRUE(f.edPaySum->isVisibleTo(&f));
    // no receivable generated: no receivable buttons
    EXPECT_FALSE(f.pnTKActions->isVisibleTo(&f));
}

TEST_F(PunDecForm, ClosedDecreeAndTheReceivablePanel)
{
    // The decree is both closed and marked with a generated receivable. Its receipt and sending
    // columns stay null, which is why the placeholder texts are expected below.
    const int id = SeedDecree("pdec_tkgendate = '2026-03-05'", "'2026-05-06 09:00'");
    struct Case {
        bool Takes;
        bool Panel;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm();
        // The host's answer is set before the decree is shown. The panel needs both the generation
        // date in the row and TakesOk from the host: the same row gives no panel in the first pass
        // and a panel in the second.
        HostOf(f).TakesOk = c.Takes;
        f.setShowMode(zeda::smShow);
        f.ShowPD(id);
        EXPECT_EQ(f.lbCloseDate->text(), "Приключено на 06.05.2026");
        EXPECT_TRUE(f.lbCloseDate->isVisibleTo(&f));
        EXPECT_FALSE(f.cbCourtData->isEnabled());
        EXPECT_EQ(f.LbPokanaDate->text(), "Не е получена");
        EXPECT_EQ(f.LbPokanaDate->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(f.lbADTakes->text(), "Не е изпращано");
        EXPECT_EQ(f.pnTKActions->isVisibleTo(&f), c.Panel);
        // a closed decree is not annulled again
        EXPECT_FALSE(f.tbbAnul->isEnabled());
        EXPECT_FALSE(f.tbbPayInfo->isVisibleTo(&f));
    }
}

TEST_F(PunDecForm, ATypeNoLongerListedReadsTheDefaultSettings)
{
    // The settings are put at place 0 to catch a wrong fallback. If a type missing from the list
    // (index -1) were read as the first one, TakeId would come out as 9 and not 0.
    StoreSettings(0, zeda::tPDAddInfo{.TemplateId = 5, .TakeId = 9, .TakeName = "Глоби НП", .Flag = true, .AppealTerm = 7, .AlgId = 1});
    const int id = SeedDecree(QString("pdec_type = %1").arg(999999));
    TfrmPunDec& f = NewForm();
    f.setShowMode(zeda::smShow);
    f.ShowPD(id);
    EXPECT_EQ(f.cbnPDType->Get_ID(), -1);
    const zeda::tPDAddInfo s = f.TypeSettings();
    EXPECT_EQ(s.TakeId, 0);
    EXPECT_EQ(s.TemplateId, 0);
    EXPECT_FALSE(f.lbTake->isVisibleTo(&f));
}

// An empty list lets everyone change states; otherwise the user's id must stand in it as a whole
// number. For user 1 the second case is "12,11", which holds the digit 1 three times but not the
// id 1, so the states are locked.
TEST_F(PunDecForm, RightsToChangeStatesCompareWholeIds)
{
    const QString me = QString::number(userId);
    struct Case {
        QString UAllow;
        bool ReadOnly;
    } cases[] = {{"", false}, {me + "2," + me + "1", true}, {me, false}, {"99, " + me, false}};
    for (const Case& c : cases) {
        Exec("update plugins set pl_uallow = '" + c.UAllow + "' where pl_id = 3");
        // A new form is built for each case, after the update, so that the rights are read from
        // the changed plugin row.
        TfrmPunDec& f = NewForm();
        EXPECT_EQ(f.PDState->ReadOnly(), c.ReadOnly) << c.UAllow.toStdString();
        EXPECT_EQ(f.miChangeState->isEnabled(), !c.ReadOnly) << c.UAllow.toStdString();
    }
    EXPECT_TRUE(TfrmPunDec::UserMayChangeStates("", 1));
    EXPECT_FALSE(TfrmPunDec::UserMayChangeStates("12,21", 1));
    EXPECT_TRUE(TfrmPunDec::UserMayChangeStates("1", 1));
    // A semicolon parts the ids as well as a comma does, and the comma may be followed by a space,
    // as the "99, " case above shows.
    EXPECT_TRUE(TfrmPunDec::UserMayChangeStates("12;1", 1));
}

TEST_F(PunDecForm, WithoutAnAlgorithmEveryUserIsWarnedAndStatesAreLocked)
{
    Exec("delete from fclfvalues where fcval_cid = 3000002");
    // The answer is scripted before the form is built because the warning comes up while it is
    // being built. Pending() at 0 afterwards proves that the warning was really shown.
    dialogs->Answer(tbx::mrOk, "Неинициализиран алгоритъм за състоянията на наказателните постановления");
    TfrmPunDec& f = NewForm(clerkId);
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_TRUE(f.PDState->ReadOnly());
    EXPECT_FALSE(f.miChangeState->isEnabled());
    // the settings are not handed to a clerk
    EXPECT_FALSE(f.sbTune->isVisibleTo(&f));
}

TEST_F(PunDecForm, CtrlEnterOpensTheClassifierEditorsForClassOneOnly)
{
    // User is a switch here, not an id: a negative value opens the form for clerkId, while 0 is
    // passed on to NewForm as it is.
    struct Case {
        int User;
        size_t Calls;
    } cases[] = {{0, 2}, {-1, 0}};
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm(c.User < 0 ? clerkId : 0);
        Choose(f.cbnPDType, typeFine);
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(f.cbnPDType, &k);
        // The type is chosen again between the two keys, so the check on typeFine at the end tells
        // what the second key leaves behind, whatever the first one did to the choice.
        Choose(f.cbnPDType, typeFine);
        QKeyEvent k2(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(f.cbnAWWP, &k2);
        // This has to be an ASSERT: the calls are read by index just below, and a shorter list
        // would be read past its end.
        ASSERT_EQ(HostOf(f).FclfCalls.size(), c.Calls);
        if (c.Calls) {
            EXPECT_EQ(HostOf(f).FclfCalls[0], std::make_pair(3000000, QString("Видове наказателни постановления")));
            EXPECT_EQ(HostOf(f).FclfCalls[1], std::make_pair(3000001, QString("Организации Актосъставители")));
            EXPECT_EQ(f.cbnPDType->Get_ID(), typeFine);
            EXPECT_EQ(f.PDAIMan()->GetItemcount(), 3);
        }
    }
}

// The quick-text key and the search and classifier keys are named in the
// fields' hints, after the hint a field has of its own.
TEST_F(PunDecForm, TheHintsNameTheKeysTheFieldsOffer)
{
    TfrmPunDec& f = NewForm();
    const QString quick = "Ctrl+Shift+Enter – бързи текстове";
    EXPECT_EQ(f.mmViolation->toolTip(), quick);
    EXPECT_EQ(f.edOrder->toolTip(), "Номер и дата на заповед за издаване нак. постановление\n" + quick);
    EXPECT_EQ(f.cbnActWriter->toolTip(), "Служител съставил Акт\n" + quick);
    EXPECT_EQ(f.mmCComm->toolTip(), "Бележки/коментар свързани с завеждането на съдебно дело\n" + quick);
    EXPECT_EQ(f.edSAWriter->toolTip(), "Име на служител съставил акта\n" + quick);
    EXPECT_EQ(f.edAEGN->toolTip(), "Ctrl+Enter – търсене на кореспондент");
    EXPECT_EQ(f.cbnPDType->toolTip(), "Ctrl+Enter – редакция на видовете постановления");
    EXPECT_EQ(f.cbnAWWP->toolTip(), "Ctrl+Enter – редакция на организациите");
    // the debtor's name keeps the hint its debts give it alone
    EXPECT_EQ(f.edAName->toolTip(), "");

    // For this employee the classifier's hint is gone, since a key that does nothing for the user
    // is not announced. The quick-text hint stays, as it does not depend on the same right.
    TfrmPunDec& clerk = NewForm(NewEmployee("Мария Служителева", 2));
    EXPECT_EQ(clerk.cbnPDType->toolTip(), "");
    EXPECT_EQ(clerk.mmViolation->toolTip(), quick);
}
