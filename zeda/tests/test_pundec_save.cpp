// Validation and registration of a penal decree on the real database: the
// checks in their order, the host document and the decree's row, the first
// state, a failed write that leaves nothing behind, the hand-typed number and
// the registration parameters of the types.
#include "zeda/tests/test_pundec_fixture.h"

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

class PunDecSave : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm();
    }
    // Makes the chosen write on the decree's table fail inside the database, so the form meets a
    // real server error. The text lands in a quoted plpgsql format string: it must hold no
    // apostrophe and no percent sign. Call Heal before the next Fail, because a plain create
    // refuses a function that already exists.
    void Fail(const char* when, const QString& text)
    {
        Exec(QString("create function pd_fail() returns trigger language plpgsql as $$ begin raise exception '%1'; end $$").arg(text));
        Exec(QString("create trigger pd_fail before %1 on punitivedecree for each row execute function pd_fail()").arg(when));
    }
    void Heal()
    {
        // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still
        // depends on.
        Exec("drop trigger pd_fail on punitivedecree");
        Exec("drop function pd_fail()");
    }
};

} // namespace

TEST_F(PunDecSave, ChecksRunInOrderAndBlinkTheirControl)
{
    // A case starts from a form that passes and spoils it, so the expected message can come only
    // from what Spoil changed.
    struct Case {
        const char* Name;
        std::function<void(TfrmPunDec&)> Spoil;
        QString Control, Text;   // "" = passes
    };
    // Several cases sit on a limit. A basis of four characters, "чл.5", is refused and one of
    // five, "чл. 5", passes. A fine of 0.004 is above zero and is still refused like 0, while
    // 12.50 passes. A blank first witness is accepted when the second one is named.
    const Case cases[] = {
        {"no type", [](TfrmPunDec& f) { f.cbnPDType->setidx(-1); }, "cbnPDType", "Изберете тип на наказателното постановление !"},
        {"no parameters", [this](TfrmPunDec& f) { Choose(f.cbnPDType, typeBare); }, "cbnPDType", "Липсват данни за регистрация !"},
        {"no author", [](TfrmPunDec& f) { f.cbnAutor->setidx(-1); }, "cbnAutor", "Изберете съставител на НП !"},
        {"typed author", [](TfrmPunDec& f) { f.cbnAutor->setidx(-1); f.cbnAutor->setEditText("Някой"); }, "cbnAutor", "Изберете съставител на НП !"},
        {"no order", [](TfrmPunDec& f) { Type(f.edOrder, "  "); }, "edOrder", "Въведете номер на заповедта с която се издава НП"},
        {"no act number", [](TfrmPunDec& f) { Type(f.edActNum, ""); }, "edActNum", "Въведете номер на Акт"},
        {"act person of one letter", [](TfrmPunDec& f) { f.SetActCorId(0); f.setPerCorId(0); Type(f.edAName, "П"); }, "edAName",
         "Изберете срещу кого е съставен акта!"},
        {"decree person of one letter", [](TfrmPunDec& f) { f.setPerCorId(0); Type(f.edDName, "П"); }, "edDName",
         "Изберете срещу кого е съставено Наказателното постановление!"},
        {"no witness", [](TfrmPunDec& f) { TypeCombo(f.cbnWitn1Name, " "); }, "cbnWitn1Name", "Въведете поне един свидетел!"},
        {"second witness only", [](TfrmPunDec& f) { TypeCombo(f.cbnWitn1Name, ""); Type(f.edWitn2Name, "Иван Иванов"); }, "", ""},
        {"basis of four", [](TfrmPunDec& f) { f.mmReasons->setPlainText("чл.5"); }, "mmReasons", "Въведете основание за налагане на наказание!"},
        {"basis of five", [](TfrmPunDec& f) { f.mmReasons->setPlainText("чл. 5"); }, "", ""},
        {"fine 0", [](TfrmPunDec& f) { Type(f.edPrice, "0"); }, "edPrice", "Въведете стойност на глобата"},
        {"fine 0.0", [](TfrmPunDec& f) { Type(f.edPrice, "0.0"); }, "edPrice", "Въведете стойност на глобата"},
        {"fine abc", [](TfrmPunDec& f) { f.edPrice->setText("abc"); }, "edPrice", "Въведете стойност на глобата"},
        {"fine 0.004", [](TfrmPunDec& f) { Type(f.edPrice, "0.004"); }, "edPrice", "Въведете стойност на глобата"},
        {"fine 12.50", [](TfrmPunDec& f) { Type(f.edPrice, "12.50"); }, "", ""},
        {"no organisation", [](TfrmPunDec& f) { f.cbnAWWP->setidx(-1); }, "", ""},
        // two faults: the first in the order wins
        {"order and fine", [](TfrmPunDec& f) { Type(f.edOrder, ""); Type(f.edPrice, "0"); }, "edOrder",
         "Въведете номер на заповедта с която се издава НП"},
    };
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm();
        FillGood(f);
        c.Spoil(f);
        // Cleared after the filling and the spoiling, so the blinks counted below come from
        // CheckPD alone.
        dialogs->ClearRecords();
        const bool ok = f.CheckPD();
        if (c.Control.isEmpty()) {
            EXPECT_TRUE(ok) << c.Name;
            EXPECT_TRUE(dialogs->Blinks().empty()) << c.Name;
            continue;
        }
        EXPECT_FALSE(ok) << c.Name;
        // Exactly one blink shows that the checks stop at the first fault. It is an ASSERT because
        // the lines below read element 0, which an empty list does not have.
        ASSERT_EQ(dialogs->Blinks().size(), 1u) << c.Name;
        EXPECT_EQ(dialogs->Blinks()[0].Control, c.Control) << c.Name;
        EXPECT_EQ(dialogs->Blinks()[0].Text, c.Text) << c.Name;
        EXPECT_EQ(dialogs->Blinks()[0].Colour, 255);
        EXPECT_EQ(dialogs->Blinks()[0].Count, 3);
    }
    // the author and the organisation take listed items only: no typed text stores id -1
    TfrmPunDec& f = NewForm();
    EXPECT_FALSE(f.cbnAutor->isEditable());
    EXPECT_FALSE(f.cbnAWWP->isEditable());
    EXPECT_TRUE(f.cbnActWriter->isEditable());
}

TEST_F(PunDecSave, ANewDecreeIsRegisteredWithItsRowItsPersonsAndItsFirstState)
{
    // The template number 12 set here is the one expected in the host's template request at the
    // end of the registration.
    StoreSettings(1, zeda::tPDAddInfo{.TemplateId = 12, .TakeId = 0, .TakeName = "none", .Flag = true, .AppealTerm = 7, .AlgId = 1});
    const int act = Int("insert into documents(doc_idtxt, doc_dtzav, doc_plugid) values ('АУ-00042', '2026-02-01', 21) returning doc_id");
    TfrmPunDec& f = NewForm();
    f.setparentId(act);
    FillGood(f, typeLinked);
    // FillGood alone gives the act and the decree the same person. This changes only the decree's
    // person, so the row must hold corPetar for the act and corGeorgi for the decree, and two
    // correspondents must be entered.
    f.setPerCorId(corGeorgi);
    // One character over the limit: the stored subject keeps the first 650 and ends in "...". The
    // second decree below uses exactly 650 and must be stored uncut.
    const QString about(651, QChar(u'н'));
    f.mmAbout->setPlainText(about);
    f.mmComment->setPlainText("първа бележка");
    f.sbSave->click();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const int id = f.CurrentId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.fShowMode, zeda::smShow);
    EXPECT_TRUE(f.sbRegisterNew->isVisibleTo(&f));
    EXPECT_EQ(Row(QString("select doc_plugid || '|' || doc_price || '|' || doc_idtxt || '|' || doc_parent from documents where doc_id = %1").arg(id)),
              QString("3|150|НП-1|%1").arg(act));
    EXPECT_EQ(Row(QString("select doc_about from documents where doc_id = %1").arg(id)),
              "НП - Допуснати нарушения : " + about.left(650) + "...");
    // In SQL, joining with || gives null as soon as one part is null, so this comparison also
    // proves that every column listed is filled. Columns that may be null need their own "is null"
    // query, as below.
    EXPECT_EQ(Row(QString("select pdec_autorid || '|' || pdec_datemake::date || '|' || pdec_type || '|' || pdec_order || '|' || pdec_actnumber "
                          "|| '|' || pdec_actwriter || '|' || pdec_awwork || '|' || pdec_actperid || '|' || pdec_personid || '|' || "
                          "pdec_firstwitnname || '|' || pdec_firstwitnegn || '|' || pdec_reason || '|' || pdec_comment || '|' || "
                          "pdec_invitedate::date from punitivedecree where pdec_id = %1").arg(id)),
              QString("%1|%2|%3|Заповед РД-09-12/2026|АУ-00042|Мария Георгиева|%4|%5|%6|Стоян Стоянов|7001011111|чл. 53 от ЗАНН|първа бележка|%7")
                  .arg(authorId).arg(QDate::currentDate().toString(Qt::ISODate)).arg(typeLinked).arg(orgMun).arg(corPetar).arg(corGeorgi)
                  .arg(QDate::currentDate().addDays(30).toString(Qt::ISODate)));
    // what the form left empty stays NULL
    EXPECT_EQ(Row(QString("select (pdec_secwitnname is null) || '|' || (pdec_secwitnegn is null) || '|' || (pdec_faildescr is null) "
                          "|| '|' || (pdec_dtreceived is null) from punitivedecree where pdec_id = %1").arg(id)),
              "true|true|true|true");
    // two persons: two correspondents, the act's first
    EXPECT_EQ(Row(QString("select string_agg(dc_corid::text, ',' order by dc_id) from doccor where dc_docid = %1").arg(id)),
              QString("%1,%2").arg(corPetar).arg(corGeorgi));
    // the first state of the algorithm is the current one
    EXPECT_EQ(Row(QString("select string_agg(stl_state || ':' || stl_num || ':' || stl_cnt || ':' || stl_user, ',') from statelog "
                          "where stl_docid = %1 and stl_type = 1003").arg(id)),
              QString("%1:0:0:%2").arg(sOpened).arg(userId));
    EXPECT_EQ(f.lbState->text(), "Образувано");
    // One registration must ask for one template, and the size is asserted before element 0 is
    // read.
    ASSERT_EQ(HostOf(f).Templates.size(), 1u);
    EXPECT_EQ(HostOf(f).Templates[0], std::make_tuple(id, 0, 12));

    // "Въвеждане" starts the next decree in the same window
    f.sbRegisterNew->click();
    EXPECT_EQ(f.fShowMode, zeda::smInput);
    // The id has to return to 0 with the input mode; the later check that the new id is greater
    // than the first then proves that a second decree was written and not the first one again.
    EXPECT_EQ(f.CurrentId(), 0);
    EXPECT_EQ(f.edOrder->text(), "");
    FillGood(f);
    f.mmAbout->setPlainText(QString(650, QChar(u'н')));
    f.sbSave->click();
    ASSERT_GT(f.CurrentId(), id);
    // The prefix has 27 characters, so the expected length is 677. Three dots added by mistake
    // would make it 680.
    EXPECT_EQ(Row(QString("select length(doc_about) from documents where doc_id = %1").arg(f.CurrentId())),
              QString::number(QString("НП - Допуснати нарушения : ").size() + 650));
    // the same person twice: one correspondent
    EXPECT_EQ(Int(QString("select count(*) from doccor where dc_docid = %1").arg(f.CurrentId())), 1);
}

TEST_F(PunDecSave, AFailedWriteLeavesNothingAndTheSecondPressWorks)
{
    // The first round stops the insert of the decree's row. The second lets the insert through and
    // stops a later update of that row, so the rollback must also take back what was already
    // written.
    for (const char* when : {"insert", "update"}) {
        TfrmPunDec& f = NewForm();
        // the decree of the first round is an older decree of the same person
        if (QString(when) == "update")
            dialogs->Answer(tbx::mrOk, "Срещу Петър Иванов има следните издадени наказателни постановления");
        FillGood(f);
        // The counts are taken before the trigger is set and compared with those after the failed
        // press. They are read afresh in each round because the first round leaves a stored decree
        // behind.
        const int docs = Int("select count(*) from documents");
        const int rows = Int("select count(*) from punitivedecree");
        const int states = Int("select count(*) from statelog");
        Fail(when, "отказан запис");
        // each step in its own words
        dialogs->Answer(tbx::mrOk, QString(when) == "insert" ? "Грешка при запис на наказателно постановление :\r" : "Грешка при запис на НП : \r");
        f.sbSave->click();
        // Nothing pending means that every prepared message was really shown, in the second round
        // the warning about the older decree as well as the error.
        EXPECT_EQ(dialogs->Pending(), 0) << when;
        EXPECT_TRUE(dialogs->Last().Text.contains("отказан запис")) << when;
        EXPECT_EQ(Int("select count(*) from documents"), docs) << when;
        EXPECT_EQ(Int("select count(*) from punitivedecree"), rows) << when;
        EXPECT_EQ(Int("select count(*) from statelog"), states) << when;
        // After the failure the form must still be in input mode with its text in place, because
        // the second press saves the same entries without filling them again.
        EXPECT_EQ(f.fShowMode, zeda::smInput);
        EXPECT_EQ(f.CurrentId(), 0);
        EXPECT_EQ(f.edOrder->text(), "Заповед РД-09-12/2026");
        Heal();
        f.sbSave->click();
        ASSERT_GT(f.CurrentId(), 0) << when;
        // the number the failed press took was given back
        EXPECT_EQ(Row(QString("select doc_idtxt from documents where doc_id = %1").arg(f.CurrentId())),
                  QString("НП-%1").arg(QString(when) == "insert" ? 1 : 2));
        // A single state row shows that the failed press left none and that the second press
        // entered the first state only once.
        EXPECT_EQ(Int(QString("select count(*) from statelog where stl_docid = %1").arg(f.CurrentId())), 1);
    }
}

TEST_F(PunDecSave, AHandTypedNumberIsConfirmedAndDuplicatesListed)
{
    // The number 77 is already held by a document of another kind, an act, so the search for
    // duplicates has to look beyond the decrees.
    Exec("insert into documents(doc_idtxt, doc_numsrc, doc_txttype, doc_dtzav, doc_plugid) values ('77', '77', 'Акт', '2026-01-05', 21)");
    struct Case {
        std::vector<int> Answers;
        bool Registered;
    } cases[] = {{{tbx::mrNo}, false}, {{tbx::mrYes, tbx::mrNo}, false}, {{tbx::mrYes, tbx::mrYes}, true}};
    // The three rounds refuse the first question, refuse the second, and accept both. The accepted
    // one must stay last: it stores a decree numbered 77, which would otherwise join the act in
    // the list that the second question is expected to show.
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm();
        FillGood(f);
        f.sbOldNumber->click();
        Type(f.edPDNum, "77");
        // The date is typed as day, month, year without leading zeros and must be stored as
        // 2026-02-03, not as the second of March.
        Type(f.edPDDate, "3.2.2026");
        dialogs->Answer(c.Answers[0], "Сигурни ли сте, че искате да въведете НП с РЪЧНО ЗАДАДЕН  № 77");
        if (c.Answers.size() > 1)
            dialogs->Answer(c.Answers[1], "Има следните документи заведени с избраният номер :\r\n                 Акт № 77 от 05.01.2026\r\nДа се продължи ли с въвеждането?");
        dialogs->ClearRecords();
        f.sbSave->click();
        EXPECT_EQ(dialogs->Pending(), 0);
        if (!c.Registered) {
            EXPECT_EQ(f.CurrentId(), 0);
            // Either refusal ends the same way: one blink, the manual switch released and the
            // number field locked again.
            ASSERT_EQ(dialogs->Blinks().size(), 1u);
            EXPECT_EQ(dialogs->Blinks()[0].Text, "Отказ от регистрация");
            EXPECT_FALSE(f.sbOldNumber->isChecked());
            EXPECT_TRUE(f.edPDNum->isReadOnly());
            continue;
        }
        ASSERT_GT(f.CurrentId(), 0);
        EXPECT_EQ(Row(QString("select doc_idtxt || '|' || doc_dtzav::date from documents where doc_id = %1").arg(f.CurrentId())), "77|2026-02-03");
    }
    // the switch of the document object is off again: the next decree is numbered by the host
    TfrmPunDec& g = NewForm();
    // The accepted round stored a decree against the same person, so this one brings up the
    // warning about older decrees.
    dialogs->Answer(tbx::mrOk, "Срещу Петър Иванов има следните издадени наказателни постановления");
    FillGood(g);
    g.sbSave->click();
    // The number is НП-1 although a decree is already stored: the one numbered by hand took
    // nothing from the host's counter.
    EXPECT_EQ(Row(QString("select doc_idtxt from documents where doc_id = %1").arg(g.CurrentId())), "НП-1");
}

TEST_F(PunDecSave, RegistrationParametersAreReadAndStoredPerType)
{
    // The text mixes both kinds of line end, a blank line and a line whose id is no number. The
    // blank line is dropped and "xx" is kept with id 0, which makes three items.
    StoreDii(QString("%1;regind=7;series=А;Б\n\nxx;текст\r\n%2;regind=7").arg(typeFine).arg(typeLinked));
    TfrmPunDec& f = NewForm();
    ASSERT_EQ(f.DiiList().size(), 3u);
    QString text;
    f.getdiibyid(typeFine, text);
    // Only the first semicolon separates the id from the parameters; later ones belong to the
    // text, as in "series=А;Б".
    EXPECT_EQ(text, "regind=7;series=А;Б");
    EXPECT_EQ(f.DiiList()[1].Id, 0);
    f.getdiibyid(typeBare, text);
    // The variable still held the text of the previous type, so a type without an entry must empty
    // it and not leave it alone.
    EXPECT_EQ(text, "");
    zeda::TDiiList list{{typeBare, "regind=7"}};
    f.savedii(list, 0);
    zeda::TDiiList back;
    f.readdii(back, 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Id, typeBare);
    // a failed store keeps what was stored
    Exec("create function dblob_fail() returns trigger language plpgsql as $$ begin raise exception 'нет'; end $$");
    Exec("create trigger dblob_fail before insert on dblobs for each row execute function dblob_fail()");
    EXPECT_THROW(f.savedii(zeda::TDiiList{{typeFine, "regind=7"}}, 0), std::exception);
    // The list passed in already holds one item and must hold one afterwards: reading replaces its
    // content and does not append.
    f.readdii(back, 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Id, typeBare);
}

// The next decree typed in the same window after one drawn up from an act
// keeps the link to that act; the box says so, ticked and red, and the clerk
// who unticks it registers the decree on its own.
TEST_F(PunDecSave, TheNextDecreeInTheWindowShowsTheLinkItKeeps)
{
    const int act = Int("insert into documents(doc_idtxt, doc_dtzav, doc_plugid) values ('АУ-00042', '2026-02-01', 21) returning doc_id");
    TfrmPunDec& f = NewForm();
    f.setparentId(act);
    FillGood(f, typeLinked);
    f.sbSave->click();
    // Kept in a variable because CurrentId goes back to 0 when the next decree is started.
    const int first = f.CurrentId();
    ASSERT_GT(first, 0);
    f.sbRegisterNew->click();
    EXPECT_TRUE(f.cbLinkedTo->isVisibleTo(&f));
    EXPECT_TRUE(f.cbLinkedTo->isEnabled());
    // The caption carries the act's own number, although setparentId was called only for the first
    // decree.
    EXPECT_EQ(f.cbLinkedTo->text(), "към АУ-00042");
    dialogs->Answer(tbx::mrOk, "Срещу Петър Иванов");
    FillGood(f, typeLinked);
    // Checked after FillGood, as the tick must survive the filling. It also gives the click below
    // its meaning, since a click on an empty box would set the link.
    EXPECT_TRUE(f.cbLinkedTo->isChecked());
    f.cbLinkedTo->click();
    EXPECT_FALSE(f.cbLinkedTo->isChecked());
    f.sbSave->click();
    ASSERT_GT(f.CurrentId(), first);
    EXPECT_EQ(Row(QString("select (doc_parent is null)::text from documents where doc_id = %1").arg(f.CurrentId())), "true");
    // Unticking concerns the new decree only; the first one must still point to the act.
    EXPECT_EQ(Row(QString("select doc_parent from documents where doc_id = %1").arg(first)), QString::number(act));
}
