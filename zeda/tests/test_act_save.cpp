// Registering a new act (checks, late-entry rule, duplicate number, one
// transaction), saving an edit, the annulment and the wrong mark.
#include "zeda/tests/test_act_fixture.h"
#include "zeda/common/EntryRules.h"
#include "zeda/tests/test_dialog_watch.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "platform/ui/VerticalGrid.h"

#include "host/plugrt/DBPutGet.h"
#include "zeda/common/TimeUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace acttest;
using zeda::TfrmAct;

namespace {

// The tests judge a save twice: by what the form shows afterwards and by the rows read back
// through Scalar and Count. A form that claims success without storing anything, or the reverse,
// fails either way.
class ActSave : public ActFixture {
protected:
    // Mode 2 is the entry of a new act. A successful save moves the form to mode 1, the stored
    // act, so a test that expects a refusal checks that the mode is still 2.
    TfrmAct& NewActForm()
    {
        TfrmAct& f = NewForm();
        f.SetShowMode(2);
        return f;
    }
    // Who blinked last, and what it said.
    QString LastBlink() const
    {
        // back() on an empty container is undefined, so the empty case goes first. The empty
        // string it returns means that no field was refused, and DescriptionLengthCountsLineBreaks
        // compares against exactly that.
        if (dialogs->Blinks().empty())
            return QString();
        const auto& b = dialogs->Blinks().back();
        return b.Control + ": " + b.Text;
    }
    // Counts the whole table, so the expectations of zero hold only while the test's database
    // starts without acts.
    int ActCount() { return int(Count("actdoc")); }
    // Only kind 21, the acts, is counted. The rows OtherDoc inserts are of kind 3 and do not
    // disturb the result.
    int DocCount() { return int(Count("documents", "doc_plugid = 21")); }
    // A document of any kind registered with a number at a time.
    int OtherDoc(const QString& number, const QString& dtzav, int id = 0)
    {
        // The number is bound twice: $1 is the text as given, $2 its search form from ANum4Search.
        // The duplicate look-up ignores case, so a row without the search form would not stand for
        // a really registered document.
        tbx::TParams p;
        p.Add("n", tbx::ftString, number);
        p.Add("s", tbx::ftString, tbx::ANum4Search(number));
        // With id 0 the column is left out and the database gives the key. With 999000005 the
        // statement becomes "insert into documents(doc_id, doc_idtxt, ...) values (999000005, $1,
        // ...)". Both fragments carry their own comma, so they must be empty or filled together.
        const QString idCol = id ? QStringLiteral("doc_id, ") : QString();
        const QString idVal = id ? QString::number(id) + ", " : QString();
        // The three-argument arg() replaces %1 to %3 in one pass and leaves $1 and $2 for the
        // database. The time is pasted between quotes, so dtzav must be text that the database
        // reads as a timestamp.
        return Db().GetDS("q", QString("insert into documents(%1doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav) values "
                                       "(%2$1, $2, 3, '%3') returning doc_id").arg(idCol, idVal, dtzav),
                          &p)
            ->Fields(0).AsInteger();
    }
};

} // namespace

// ------------------------------------------------------------------ registration

TEST_F(ActSave, RegistersTheActWithEverything)
{
    // FillGoodAct gives a form that passes the checks; the lines after it fill optional fields, so
    // that their way into the columns is covered as well.
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    Choose(f.cbnObjectKind, 2);
    Type(f.edSecWitnWork, "Общината");
    Type(f.edCarNumber, "СА1234ВВ");
    f.mmDamages->setPlainText("Счупена витрина");
    // Date and time are two boxes but one column: 10 February 2026 and 18:40 are read back below
    // as "2026-02-10 18:40".
    f.dtpCommitDate->UserSetDate(tbx::EncodeDate(2026, 2, 10));
    f.dtpCommitTime->setTime(QTime(18, 40));
    f.AddDocs()->cxvgeServRajNum->SetValue("П-12");
    f.AddDocs()->cxVGePDReqNum->SetValue("Писмо-5");
    f.btnSave->click();
    ASSERT_TRUE(dialogs->Failures().isEmpty());
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();

    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    // the host document
    EXPECT_EQ(Scalar(QString("select doc_plugid from documents where doc_id=%1").arg(id)), "21");
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)), "АУ-12345");
    // Scalar gives a lone boolean as "True", while one joined by concat_ws inside the query
    // arrives as "t". The expected texts in this test differ for that reason.
    EXPECT_EQ(Scalar(QString("select doc_dtcor::date = current_date from documents where doc_id=%1").arg(id)), "True");
    EXPECT_EQ(Scalar(QString("select doc_req from documents where doc_id=%1").arg(id)).toInt(), userId);
    // the offender was typed: a new correspondent, linked to the document
    const int cor = Scalar(QString("select actd_percorid from actdoc where actd_id=%1").arg(id)).toInt();
    // toInt() turns an empty or missing result into 0, so this stops the test before the queries
    // below look for a correspondent that does not exist.
    ASSERT_GT(cor, 0);
    EXPECT_EQ(Scalar(QString("select cor_name || '|' || cor_city || '|' || cor_addr || '|' || cor_egn from coresp where cor_id=%1").arg(cor)),
              "Петър Димитров Иванов|София|ул. Шипка 5|8001011234");
    // Exactly one link: a second row in doccor would mean that the offender was attached twice to
    // the same document.
    EXPECT_EQ(Count("doccor", QString("dc_docid=%1 and dc_corid=%2").arg(id).arg(cor)), 1);
    // the act row
    const QString row = Scalar(QString(
        "select concat_ws('|', actd_type, actd_datetime::date = current_date, actd_creator, coalesce(actd_creatorid::text, 'null'), "
        "actd_creatorpos, actd_addressid > 0, actd_naredba, actd_wrong, actd_rajonid, actd_objkind, actd_corname, "
        "actd_firstwitnname, actd_firstwitnegn, actd_secwitnwork, actd_carnumber, actd_damages, "
        "to_char(actd_commitdate, 'YYYY-MM-DD HH24:MI'), actd_violationdescr, actd_servnum, actd_pdreqnum) from actdoc where actd_id=%1").arg(id));
    // The values stand in the order of the query: type, dated today, author and his id, position
    // 1, an address present, the ordinance, not wrong (0), district 2, object kind 2, then the
    // texts. concat_ws skips nulls without leaving a gap, so a missing value shifts the rest and
    // fails the comparison; the author's id is wrapped in coalesce to show up as "null" instead.
    EXPECT_EQ(row, QString("%1|t|Иван Петров|%2|1|t|%3|0|2|2|Петър Димитров Иванов|Стоян Стоянов|7001011111|Общината|СА1234ВВ|"
                           "Счупена витрина|2026-02-10 18:40|Търговия без разрешение на открито|П-12|Писмо-5")
                       .arg(typeNor).arg(userId).arg(ordRed));
    // the address of the violation carries the author's city district
    const int adr = Scalar(QString("select actd_addressid from actdoc where actd_id=%1").arg(id)).toInt();
    // The address holds 11 while the act row above holds 2 for its district: two different keys,
    // which must not be swapped.
    EXPECT_EQ(Scalar(QString("select adr_rajon from addresses where adr_id=%1").arg(adr)), "11");
    // the provisions
    EXPECT_EQ(Scalar(QString("select string_agg(da_naredba || ':' || da_chlen || '/' || da_tochka, ',') from docarticles where da_docid=%1").arg(id)),
              QString("%1:12/3").arg(ordRed));
    // the form shows the stored act
    EXPECT_EQ(f.ShowMode(), 1);
    EXPECT_EQ(f.pgc->tabText(f.pgc->indexOf(f.tsNewAct)), "Данни за АУАН");
    // isVisibleTo asks whether the button would show if the form did, so the answer does not
    // depend on the form being on the screen.
    EXPECT_TRUE(f.sbNewAct->isVisibleTo(&f));
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_TRUE(f.lbRegInfo->text().startsWith("Акт по наредба издаден на "));
    EXPECT_EQ(f.edActNumber->text(), "АУ-12345");
    // "Нов АУАН" starts the next act, without the papers of this one
    f.sbNewAct->click();
    // Back in mode 2 the fields must be empty: anything left from the stored act would be
    // registered again under the next number.
    EXPECT_EQ(f.ShowMode(), 2);
    EXPECT_FALSE(f.sbNewAct->isVisibleTo(&f));
    EXPECT_EQ(f.edActName->text(), "");
    EXPECT_TRUE(f.AddDocs()->cxvgeServRajNum->IsNull());
    EXPECT_FALSE(f.actWrong->isChecked());
}

// An offender picked from the host's correspondents must be linked, not copied into a new
// correspondent, and an author typed by hand is stored by name with no id.
TEST_F(ActSave, ChosenOffenderAndTypedAuthor)
{
    const int cor = NewCor("Фирма \"Бета\" ЕООД", "121212121");
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    // The answer is queued before the click, because the host's correspondent search is asked for
    // it while the click is being handled.
    HostOf(0).CorAnswers = {cor};
    f.sbFindCorName->click();
    // With no entry chosen in the list only the text remains, which is why the name is stored and
    // actd_creatorid stays null.
    f.cbnCreator->setidx(-1);
    f.cbnCreator->setEditText("Външен Проверяващ");
    // Taken after NewCor added its row and before the save, so the comparison below sees only what
    // the save itself adds.
    const int cors = int(Count("coresp"));
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count("coresp"), cors);   // no new correspondent
    EXPECT_EQ(Scalar(QString("select actd_percorid from actdoc where actd_id=%1").arg(id)).toInt(), cor);
    EXPECT_EQ(Scalar(QString("select actd_corname from actdoc where actd_id=%1").arg(id)), "Фирма \"Бета\" ЕООД");
    EXPECT_EQ(Scalar(QString("select actd_creator from actdoc where actd_id=%1").arg(id)), "Външен Проверяващ");
    EXPECT_EQ(Scalar(QString("select actd_creatorid is null from actdoc where actd_id=%1").arg(id)), "True");
}

// ------------------------------------------------------------------ checks

TEST_F(ActSave, CheckDataRefusals)
{
    // a type whose register index prefills a number of five characters
    Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (6, 'Актове с дълъг префикс', 'АУАН-')");
    // The prefix "АУАН-" is itself five characters, the shortest length that passes (see
    // FiveCharacterNumberPasses). Length alone would therefore let it through, and the check has
    // to recognise a number that is only the prefix.
    const int typeLong = NewValue(21000000, "Акт с дълъг префикс", "regind=6");
    const tbx::TDateTime tomorrow = tbx::Date() + 1;
    using Spoil = std::function<void(TfrmAct&)>;
    // spoil damages a form that would otherwise be accepted; control and text are joined as
    // "control: text" and compared with LastBlink.
    struct Case {
        const char* name;
        Spoil spoil;
        const char* control;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"four-character number", [](TfrmAct& f) { Type(f.edActNumber, "А-12"); }, "edActNumber", "Въведете номер на Акт!"},
        {"the type's prefix alone", [&](TfrmAct& f) { Choose(f.cbnActType, typeLong); }, "edActNumber", "Въведете номер на Акт!"},
        {"the type's prefix and blanks", [&](TfrmAct& f) {
             // Choosing the type fills in the prefix, so the typing must come second. The text is
             // seven characters long and begins with a small letter, yet it is refused: neither
             // the case nor trailing blanks turn the prefix into a number.
             Choose(f.cbnActType, typeLong);
             Type(f.edActNumber, "аУАН-  ");
         }, "edActNumber", "Въведете номер на Акт!"},
        {"no act date", [](TfrmAct& f) { f.dtpActDate->Clear(); }, "dtpActDate", "Не сте въвели дата на въвеждане на Акт"},
        {"act date typed after today", [&](TfrmAct& f) { f.dtpActDate->UserSetDate(tomorrow); },
         "dtpActDate", "Датата на Акт не може да бъде след днешната!"},
        {"act date set by code after today", [&](TfrmAct& f) { f.dtpActDate->SetDate(tomorrow + 30); },
         "dtpActDate", "Датата на Акт не може да бъде след днешната!"},
        {"commit date typed after today", [&](TfrmAct& f) { f.dtpCommitDate->UserSetDate(tomorrow); },
         "dtpCommitDate", "Датата на извършване не може да бъде след днешната!"},
        {"commit date set by code after today", [&](TfrmAct& f) { f.dtpCommitDate->SetDate(tomorrow + 400); },
         "dtpCommitDate", "Датата на извършване не може да бъде след днешната!"},
        {"act of an earlier month", [this](TfrmAct& f) {
             // Day 1 closes the previous month at once, since no day of a month is before it. The
             // test therefore gives the same result on whatever day it runs.
             tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "1");
             f.N1->setEnabled(true);
             // The number is queued before the trigger, because N1 asks for it while the action
             // runs.
             dialogs->Number(1);
             f.N1->trigger();
             f.dtpActDate->UserSetDate(tbx::EncodeDate(2025, 1, 15));
         }, "dtpActDate", "Не може да регистрирате Акт от миналия месец!"},
        {"short offender", [](TfrmAct& f) { Type(f.edActName, "  Иво  "); }, "edActName", "Изберете кореспондент !"},
        {"short description", [](TfrmAct& f) { f.mmViolDescr->setPlainText("1234567"); }, "mmViolDescr", "Въведете описание на нарушението"},
        {"seven characters and a line break", [](TfrmAct& f) { f.mmViolDescr->setPlainText("1234567\n"); },
         "mmViolDescr", "Въведете описание на нарушението"},
        {"no district", [](TfrmAct& f) { f.cbnActRajon->setidx(-1); }, "cbnActRajon", "Изберете район"},
        {"no ordinance", [](TfrmAct& f) { f.Articles()->cbnNaredba->setidx(-1); }, "cbnNaredba", "Изберете Наредба !"},
        {"no article", [](TfrmAct& f) { f.Articles()->dbhntgrdArticles->selectRow(0); f.Articles()->btnRemoveClick(); },
         "dbhntgrdArticles", "Изберете Наредба !"},
        // two fields wrong: the check that comes first names its field
        {"short number and no act date", [](TfrmAct& f) {
             // The date is spoilt first although the number is the one reported. In these
             // two-fault cases the later check's field is damaged first, so the answer shows the
             // order of the checks and not the order of the damage.
             f.dtpActDate->Clear();
             Type(f.edActNumber, "А-12");
         }, "edActNumber", "Въведете номер на Акт!"},
        {"commit date after today and a short offender", [&](TfrmAct& f) {
             Type(f.edActName, "Иво");
             f.dtpCommitDate->UserSetDate(tomorrow);
         }, "dtpCommitDate", "Датата на извършване не може да бъде след днешната!"},
        {"short offender and no district", [](TfrmAct& f) {
             // Together with its neighbours this fixes the sequence: number before act date,
             // commit date before offender, offender before district, description before
             // ordinance.
             f.cbnActRajon->setidx(-1);
             Type(f.edActName, "Иво");
         }, "edActName", "Изберете кореспондент !"},
        {"short description and no ordinance", [](TfrmAct& f) {
             f.Articles()->cbnNaredba->setidx(-1);
             f.mmViolDescr->setPlainText("кратко");
         }, "mmViolDescr", "Въведете описание на нарушението"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case, so damage done by one case cannot be what refuses the next.
        TfrmAct& f = NewActForm();
        FillGoodAct(f);
        f.pcActPages->setCurrentIndex(1);
        c.spoil(f);
        // Cleared after the spoiling, which may itself open a box (the earlier-month case does).
        // What is judged below comes from the press of the save button alone.
        dialogs->ClearRecords();
        f.btnSave->click();
        EXPECT_EQ(LastBlink(), QString("%1: %2").arg(c.control, c.text));
        EXPECT_EQ(dialogs->Blinks().back().Colour, 255);
        EXPECT_EQ(dialogs->Blinks().back().Count, 3);
        EXPECT_EQ(f.ShowMode(), 2);
        // Id 0 means that no act stands in the form; with both counts at zero, a refused save has
        // left no document behind either.
        EXPECT_EQ(f.CurrentActId(), 0);
        EXPECT_EQ(ActCount(), 0);
        EXPECT_EQ(DocCount(), 0);
        // The earlier-month case stores the late-entry day in the database, which outlives its
        // form. It is removed after every pass, so that no later case runs under that rule.
        tbx::tdbputget(&Db(), 21000000).dbdelvalue(2);
    }
}

TEST_F(ActSave, DescriptionLengthCountsLineBreaks)
{
    // The limit lies at ten when every line counts two for its break. "12345678" gives 8+2=10 and
    // passes; "1234\n56" gives 4+2+2+2=10 and passes; "1234567\n" is one line, 7+2=9, and fails.
    // "123456\n\n" is two lines, 6+2+0+2=10, and passes. Four bare breaks give 8 and fail, six
    // give 12 and pass.
    struct Case {
        const char* text;
        bool passes;
    };
    // each line the text has counts with a break of two characters; a break
    // at the very end opens no line of its own
    const Case cases[] = {{"12345678", true}, {"1234\n56", true}, {"1234567\n", false}, {"123456\n\n", true},
                          {"\n\n\n\n", false}, {"\n\n\n\n\n\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TfrmAct& f = NewActForm();
        // Acts that passed stay registered, so each pass needs a number of its own; with a
        // repeated one the duplicate check would stop a text that is long enough.
        FillGoodAct(f, QString("АУ-10%1").arg(forms.size()));
        f.mmViolDescr->setPlainText(QString::fromUtf8(c.text));
        dialogs->ClearRecords();
        f.btnSave->click();
        EXPECT_EQ(f.CurrentActId() > 0, c.passes);
        // A pass must leave no blink at all, and a failure must name the description, so a refusal
        // for some other reason is not mistaken for the expected one.
        EXPECT_EQ(LastBlink(), c.passes ? QString() : QString("mmViolDescr: Въведете описание на нарушението"));
    }
}

TEST_F(ActSave, TheTypesPrefixAndANumberPass)
{
    Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (6, 'Актове с дълъг префикс', 'АУАН-')");
    const int typeLong = NewValue(21000000, "Акт с дълъг префикс", "regind=6");
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    Choose(f.cbnActType, typeLong);
    // Without this prefill the rest would prove nothing about prefixes, so the test stops here if
    // the type did not supply one.
    ASSERT_EQ(f.edActNumber->text(), "АУАН-");
    // One character after the prefix is enough: "АУАН-7" is accepted where "АУАН-" alone is
    // refused in CheckDataRefusals.
    Type(f.edActNumber, "АУАН-7");
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)), "АУАН-7");
}

TEST_F(ActSave, ALongOffenderNameIsKeptWhole)
{
    // longer than the 99 characters a clerk may type into the name box
    QString name = QStringLiteral("Сдружение \"Обединени търговци на открито от централната градска част на София\"");
    name += QStringLiteral(" и прилежащите квартали, регистрирано по Закона за юридическите лица с нестопанска цел");
    // Guards the test data: a name shortened to 99 characters or fewer would pass everywhere
    // without touching the limit.
    ASSERT_GT(name.size(), 150);
    const int cor = NewCor(name, "175123456");
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    HostOf(0).CorAnswers = {cor};
    // The name arrives from the chosen correspondent, not from the keyboard, so the box must take
    // it beyond its typing limit.
    f.sbFindCorName->click();
    EXPECT_EQ(f.edActName->text(), name);
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select dc_name from doccor where dc_docid=%1 and dc_corid=%2").arg(id).arg(cor)), name);
    EXPECT_EQ(Scalar(QString("select actd_corname from actdoc where actd_id=%1").arg(id)), name);
    // the stored act shows it whole, and an edit keeps it
    EXPECT_EQ(f.edActName->text(), name);
    // Only the second witness is changed. The untouched name is still in the box when the edit is
    // saved and must not come back cut.
    f.btnEdit->click();
    Type(f.edSecWitnName, "Второ Лице");
    f.btnSave->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(Scalar(QString("select actd_corname from actdoc where actd_id=%1").arg(id)), name);
    // the next act: a name the clerk types keeps the box's limit
    f.sbNewAct->click();
    // The limit has to be in force again after a long name was shown: only the first 99 characters
    // of the typed text stay.
    Type(f.edActName, name);
    EXPECT_EQ(f.edActName->text(), name.left(99));
}

TEST_F(ActSave, FiveCharacterNumberPasses)
{
    // The lower bound of the length check: "А-123" has five characters and passes, "А-12" in
    // CheckDataRefusals has four and does not.
    TfrmAct& f = NewActForm();
    FillGoodAct(f, "А-123");
    f.btnSave->click();
    EXPECT_GT(f.CurrentActId(), 0);
}

TEST_F(ActSave, WrongActSkipsTheLaterChecks)
{
    // FillGoodAct is left out on purpose: only the type, the number and the act date are given.
    // Offender, description, district and provisions are missing, and an act marked wrong must be
    // saved all the same.
    TfrmAct& f = NewActForm();
    Choose(f.cbnActType, typeNor);
    Type(f.edActNumber, "АУ-99999");
    f.dtpActDate->UserSetDate(tbx::Date());
    f.cbnActRajon->setidx(-1);
    OtherDoc("АУ-99999", tbx::FormatDateTime("yyyy-mm-dd hh:nn", tbx::Now()));   // a duplicate is not looked for
    // Queued before the click, because the question opens while the click is handled.
    dialogs->Answer(tbx::mrYes, "сгрешен/непълен");
    f.actWrong->click();
    EXPECT_TRUE(f.actWrong->isChecked());
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Blinks().empty());
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select actd_wrong from actdoc where actd_id=%1").arg(id)), "1");
    // No offender was given, so the stored reference is 0 and not a new, empty correspondent.
    EXPECT_EQ(Scalar(QString("select actd_percorid from actdoc where actd_id=%1").arg(id)), "0");
    EXPECT_TRUE(f.lblWrong->isVisibleTo(&f));
    // An act stored as wrong is final: it offers neither editing nor annulment, as the question
    // before the mark announced.
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.sbReject->isVisibleTo(&f));
}

TEST_F(ActSave, WrongMarkAsksAndColours)
{
    TfrmAct& f = NewActForm();
    // Answering no must take the tick off again, although the click had already set it.
    dialogs->Answer(tbx::mrNo, "АУАН ще бъде записан като сгрешен/непълен, без възможност за редакция.\r\nЖелаете ли да го запишете като сгрешен/непълен?");
    f.actWrong->click();
    EXPECT_FALSE(f.actWrong->isChecked());
    dialogs->Answer(tbx::mrYes);
    f.actWrong->click();
    EXPECT_TRUE(f.actWrong->isChecked());
    EXPECT_EQ(f.actWrong->palette().color(QPalette::Window), QColor(255, 0, 0));
    f.actWrong->click();   // unticking asks nothing
    EXPECT_FALSE(f.actWrong->isChecked());
    EXPECT_NE(f.actWrong->palette().color(QPalette::Window), QColor(255, 0, 0));
    // One question for the refused tick and one for the accepted tick; a third would mean that
    // unticking asked too.
    EXPECT_EQ(dialogs->Calls().size(), 2u);
}

// ------------------------------------------------------------------ late-entry rule

struct LateCase {
    const char* name;
    // The day of the month from which acts of the previous month are refused; -1 means that no
    // such rule is set.
    int lateDay;
    // 1 is the head office, which the rule does not bind; the other cases use 2.
    int subdiv;
    // The act's own date, followed by the server's date, each as year, month and day for
    // EncodeDate.
    int actY, actM, actD;
    int srvY, srvM, srvD;
    bool allowed;
};

// No form or database is needed: LateEntryAllows decides from its four arguments alone, so the
// dates can be fixed and do not move with the calendar.
class ActLateEntry : public ::testing::TestWithParam<LateCase> {};

TEST_P(ActLateEntry, Rule)
{
    const LateCase c = GetParam();
    EXPECT_EQ(zeda::LateEntryAllows(tbx::EncodeDate(c.actY, c.actM, c.actD), tbx::EncodeDate(c.srvY, c.srvM, c.srvD),
                                       c.lateDay, c.subdiv),
              c.allowed)
        << c.name;
}

// With day 5, an act of 27 February is accepted on 4 March and refused on 5 March, so the day
// itself already closes the month. The December cases show that the previous month is found across
// the turn of the year, and the last one that the year is compared too: March 2025 is not "this
// month" in March 2026.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActLateEntry,
    ::testing::Values(LateCase{"no rule", -1, 2, 2026, 1, 10, 2026, 3, 20, true},
                      LateCase{"before the day", 5, 2, 2026, 2, 27, 2026, 3, 4, true},
                      LateCase{"on the day", 5, 2, 2026, 2, 27, 2026, 3, 5, false},
                      LateCase{"after the day", 5, 2, 2026, 2, 27, 2026, 3, 20, false},
                      LateCase{"this month", 5, 2, 2026, 3, 1, 2026, 3, 20, true},
                      LateCase{"head office", 5, 1, 2025, 6, 1, 2026, 3, 20, true},
                      LateCase{"December in January, before the day", 5, 2, 2025, 12, 30, 2026, 1, 3, true},
                      LateCase{"December in January, after the day", 5, 2, 2025, 12, 30, 2026, 1, 10, false},
                      LateCase{"same month of last year", 5, 2, 2025, 3, 10, 2026, 3, 20, false}),
    [](const ::testing::TestParamInfo<LateCase>& i) {
        // GoogleTest allows only letters, digits and underscores in these names, so "before the
        // day" becomes "before_the_day". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string s = i.param.name;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(ActSave, LateEntryUsesTheServerDate)
{
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "32");   // every day of a month is before it
    TfrmAct& f = NewActForm();
    // addMonths moves to the last valid day when the target month is shorter (31 March gives the
    // end of February), so the result falls in the previous month on every day of the year.
    f.dtpActDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate().addMonths(-1)));
    EXPECT_TRUE(f.CheckDate());
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "1");   // no day is before it
    // A second form is made after the setting has changed, so the result does not depend on when a
    // form reads it.
    TfrmAct& g = NewActForm();
    g.dtpActDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate().addMonths(-1)));
    EXPECT_FALSE(g.CheckDate());
    // closing the drop-down warns at once and keeps the choice
    dialogs->Answer(tbx::mrOk, "Не може да регистрирате Акт от миналия месец!");
    // The signal is sent by hand in place of a clerk closing the calendar; the queued answer is
    // for the warning this must open.
    emit g.dtpActDate->CloseUp();
    EXPECT_TRUE(g.dtpActDate->HasDate());
}

// ------------------------------------------------------------------ duplicate number

TEST_F(ActSave, DuplicateNumber)
{
    const QString now = tbx::FormatDateTime("yyyy-mm-dd hh:nn", tbx::Now());
    const int year = tbx::YearOf(tbx::Date());
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool duplicate;
    };
    // A number is taken if a document of any kind bears it in the same calendar year. The row at
    // 23:59:30 on 31 December shows that the year's last day counts to its end. Rows with the very
    // high ids are left out of the look-up, and the last case shows that such a row does not hide
    // an ordinary one with the same number.
    const std::vector<Case> cases = {
        {"another kind this year", [&] { OtherDoc("АУ-12345", now); }, true},
        {"last year", [&] { OtherDoc("АУ-12345", QString("%1-06-01 10:00").arg(year - 1)); }, false},
        {"the evening of 31 December", [&] { OtherDoc("АУ-12345", QString("%1-12-31 23:59:30").arg(year)); }, true},
        {"a high id only", [&] { OtherDoc("АУ-12345", now, 999000005); }, false},
        {"behind a high id", [&] {
             OtherDoc("АУ-12345", now, 999000007);
             OtherDoc("АУ-12345", now);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case would count as duplicates in the next. The tables that refer
        // to a document are emptied before documents itself.
        Exec("delete from doccor");
        Exec("delete from docarticles");
        Exec("delete from actdoc");
        Exec("delete from documents");
        c.prepare();
        TfrmAct& f = NewActForm();
        FillGoodAct(f, "ау-12345");   // the search key ignores case
        // The box is expected only for a duplicate, so an answer is queued only then.
        if (c.duplicate)
            dialogs->Answer(tbx::mrOk, "Вече има регистриран акт със същият номер !\r");
        f.btnSave->click();
        EXPECT_EQ(f.CurrentActId() > 0, !c.duplicate);
        if (c.duplicate)
            EXPECT_TRUE(dialogs->Last().Text.contains(QRegularExpression("АУ-12345/\\d\\d\\.\\d\\d\\.\\d{4} "))) << dialogs->Last().Text.toStdString();
    }
}

// ------------------------------------------------------------------ one transaction

TEST_F(ActSave, FailedInsertLeavesNothingAndTheSecondPressWorks)
{
    // The trigger lets the save begin and refuses only the act row. Whatever the same save wrote
    // before it, such as the document, the correspondent or the address, must vanish with it.
    Exec("create function act_fail() returns trigger language plpgsql as $$ begin raise exception 'актът не се приема'; end $$");
    Exec("create trigger act_fail before insert on actdoc for each row execute function act_fail()");
    // The fixture may already hold correspondents and addresses, so these two tables are compared
    // with their earlier counts and not with zero.
    const long long cors = Count("coresp"), adrs = Count("addresses");
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :\r");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Last().Text.contains("актът не се приема"));
    EXPECT_EQ(dialogs->Last().MsgType, tbx::mtError) << "a failure is an error, not an information";
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(ActCount(), 0);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(Count("addresses"), adrs);
    EXPECT_EQ(Count("docarticles"), 0);
    // A transaction left open would keep its locks and swallow the second press into a failed
    // block.
    EXPECT_FALSE(Db().InTransaction());
    // the form keeps what was typed
    EXPECT_EQ(f.ShowMode(), 2);
    EXPECT_EQ(f.CurrentActId(), 0);
    // The offender's new correspondent was rolled back, so the form must forget its id; a kept id
    // would make the second press link the act to a row that does not exist.
    EXPECT_EQ(f.CorId(), 0);
    EXPECT_EQ(f.edActName->text(), "Петър Димитров Иванов");
    EXPECT_EQ(f.edActNumber->text(), "АУ-12345");
    EXPECT_EQ(f.Articles()->ArticleCount(), 1);
    // the second press, once the cause is gone, registers the act
    Exec("drop trigger act_fail on actdoc");
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(DocCount(), 1);
    EXPECT_EQ(ActCount(), 1);
    // One more than at the start: the failed press left none behind, and the second created the
    // offender once.
    EXPECT_EQ(Count("coresp"), cors + 1);
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(id)), 1);
    EXPECT_EQ(Scalar(QString("select actd_firstwitnname from actdoc where actd_id=%1").arg(id)), "Стоян Стоянов");
}

TEST_F(ActSave, FailedArticlesRollBackTheRegistration)
{
    // The provisions are part of the same transaction: when they are refused, the document and the
    // act row must go as well.
    Exec("create function art_fail() returns trigger language plpgsql as $$ begin raise exception 'точките не се приемат'; end $$");
    Exec("create trigger art_fail before insert on docarticles for each row execute function art_fail()");
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    dialogs->Answer(tbx::mrOk, "точките не се приемат");
    f.btnSave->click();
    EXPECT_EQ(DocCount(), 0);
    EXPECT_EQ(ActCount(), 0);
    EXPECT_EQ(f.ShowMode(), 2);
}

// ------------------------------------------------------------------ edit

TEST_F(ActSave, EditSave)
{
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    // Created before the edit starts, so it can be handed over as the host's answer when the
    // offender is changed.
    const int other = NewCor("Нов Нарушител", "999");
    f.btnEdit->click();
    Type(f.edSecWitnName, "Второ Лице");
    f.mmEvidence->setPlainText("Снимки");
    HostOf(0).CorAnswers = {other};
    f.sbFindCorName->click();
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    EXPECT_FALSE(f.InEdit());
    // Joining with || gives null as soon as one part is null, so this also proves that none of the
    // five columns is empty. The author's id is still the original one: the edit has not touched
    // it.
    EXPECT_EQ(Scalar(QString("select actd_secwitnname || '|' || actd_evidence || '|' || actd_percorid || '|' || actd_corname || '|' || actd_creatorid from actdoc where actd_id=%1").arg(id)),
              QString("Второ Лице|Снимки|%1|Нов Нарушител|%2").arg(other).arg(userId));
    EXPECT_EQ(f.edSecWitnName->text(), "Второ Лице");
    EXPECT_EQ(f.edActName->text(), "Нов Нарушител");
}

TEST_F(ActSave, EditSaveFailingAfterTheBoundColumnsWritesThemOnTheSecondPress)
{
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    // the last statement of the save fails: the bound columns were written before it
    Exec("create function act_nocor() returns trigger language plpgsql as $$ begin "
         "if new.actd_percorid is distinct from old.actd_percorid then raise exception 'без нарушител'; end if; "
         "return new; end $$");
    // Only an update that changes the offender fails. The earlier update with the text fields goes
    // through first, which is the state this test needs.
    Exec("create trigger act_nocor before update on actdoc for each row execute function act_nocor()");
    f.btnEdit->click();
    Type(f.edSecWitnName, "Второ Лице");
    HostOf(0).CorAnswers = {NewCor("Друг", "1")};
    f.sbFindCorName->click();
    dialogs->Answer(tbx::mrOk, "без нарушител");
    f.btnSave->click();
    EXPECT_TRUE(f.InEdit());
    // The text had already been written when the offender failed, and the rollback must take it
    // back. coalesce makes null and empty text compare alike.
    EXPECT_EQ(Scalar(QString("select coalesce(actd_secwitnname, '') from actdoc where actd_id=%1").arg(id)), "");
    Exec("drop trigger act_nocor on actdoc");
    // The form must write the text fields again: if it took them as saved after the first press,
    // the rollback would have lost "Второ Лице" for good.
    f.btnSave->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(Scalar(QString("select actd_secwitnname from actdoc where actd_id=%1").arg(id)), "Второ Лице");
}

TEST_F(ActSave, FailedEditSaveStaysInEdit)
{
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    Exec("create function act_noupd() returns trigger language plpgsql as $$ begin raise exception 'заключен'; end $$");
    // Unlike the trigger in the test before, this one refuses every update of the act, so the save
    // fails at its first change to that row.
    Exec("create trigger act_noupd before update on actdoc for each row execute function act_noupd()");
    f.btnEdit->click();
    Type(f.edSecWitnName, "Второ Лице");
    dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :\r");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Last().Text.contains("заключен"));
    EXPECT_TRUE(f.InEdit());
    EXPECT_EQ(f.edSecWitnName->text(), "Второ Лице");
    EXPECT_EQ(Scalar(QString("select coalesce(actd_secwitnname, '') from actdoc where actd_id=%1").arg(id)), "");
    Exec("drop trigger act_noupd on actdoc");
    f.btnSave->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_EQ(Scalar(QString("select actd_secwitnname from actdoc where actd_id=%1").arg(id)), "Второ Лице");
}

// ------------------------------------------------------------------ annulment

TEST_F(ActSave, Annulment)
{
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    f.btnSave->click();
    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    const QString question = "Избраният Акт ще бъде анулиран (преписката ще бъде приключена). Да се продължи ли с операцията?";
    // The reason, the closing date of the document and the form's own flag belong together; after
    // each attempt that does not succeed, all three must be as before.
    auto unchanged = [&] {
        EXPECT_EQ(Scalar(QString("select actd_rejectreason is null from actdoc where actd_id=%1").arg(id)), "True");
        EXPECT_EQ(Scalar(QString("select doc_dtclose is null from documents where doc_id=%1").arg(id)), "True");
        EXPECT_FALSE(f.Rejected());
    };
    // No
    dialogs->Answer(tbx::mrNo, question);
    f.sbReject->click();
    unchanged();
    // the reason box cancelled
    dialogs->Answer(tbx::mrYes, question);
    // Answers are used in the order in which the boxes open: the confirmation first, then the
    // reason. A cancelled reason is treated as one that is too short.
    dialogs->Cancel("причина");
    f.sbReject->click();
    EXPECT_EQ(LastBlink(), "sbReject: Къса причина");
    unchanged();
    // four characters
    dialogs->Answer(tbx::mrYes);
    // Four letters, one below the limit; "грешк" further down has five and is accepted.
    dialogs->Input("грях", "причина");
    f.sbReject->click();
    EXPECT_EQ(dialogs->Calls().back().Caption, "причина за анулиране");
    unchanged();
    // a failure of the closing writes neither
    Exec("create function doc_noclose() returns trigger language plpgsql as $$ begin raise exception 'не се приключва'; end $$");
    // The reason goes to the act row and the closing to documents. Refusing the second must undo
    // the first, or the act would be annulled with its file still open.
    Exec("create trigger doc_noclose before update on documents for each row execute function doc_noclose()");
    dialogs->Answer(tbx::mrYes);
    dialogs->Input("повторен акт");
    // The third answer is for the error box, which opens after the confirmation and the reason.
    dialogs->Answer(tbx::mrOk, "не се приключва");
    f.sbReject->click();
    unchanged();
    Exec("drop trigger doc_noclose on documents");
    // five characters
    dialogs->Answer(tbx::mrYes);
    dialogs->Input("грешк");
    f.sbReject->click();
    EXPECT_EQ(Scalar(QString("select actd_rejectreason from actdoc where actd_id=%1").arg(id)), "грешк");
    EXPECT_EQ(Scalar(QString("select doc_dtclose is not null from documents where doc_id=%1").arg(id)), "True");
    EXPECT_TRUE(f.Rejected());
    EXPECT_EQ(f.lbAnul->text(), "Анулиран");
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.sbReject->isVisibleTo(&f));
    // shown again later
    TfrmAct& g = NewForm();
    // A second form has only the database to go by, so this proves that the annulment is read from
    // the stored act and not remembered by the form that made it.
    g.SetShowMode(1);
    g.showplug(id);
    EXPECT_EQ(g.lbAnul->text(), "Анулиран");
    EXPECT_EQ(g.lbAnul->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(g.btnEdit->isVisibleTo(&g));
    EXPECT_FALSE(g.sbReject->isVisibleTo(&g));
}

// ------------------------------------------------------------------ boxes after the commit

// Originals that cannot be stored leave the act registered; the box that
// says so opens once the registration committed, as an error, never while
// the save's transaction (and the number's lock) is held.
TEST_F(ActSave, TheOriginalsFailureIsToldAfterTheCommit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("оригинал.pdf");
    {
        // The inner block closes the file, so its content is on the disk before the form is given
        // the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 сканиран оригинал");
    }
    Exec("create function a_refuse() returns trigger language plpgsql as $$ begin raise exception 'оригиналите са заключени'; end $$");
    Exec("create trigger a_refuse before insert on docoriginals for each row execute function a_refuse()");
    // Notes the boxes that open while this connection is in a transaction; it must exist before
    // the save, and its list must be empty at the end.
    tbxtest::TTransactionWatch watch({&Db()});
    TfrmAct& f = NewActForm();
    FillGoodAct(f);
    ASSERT_TRUE(f.orgvAct->AddFile(path));
    dialogs->Answer(tbx::mrOk, "Оригиналите не са записани :\rERROR:  оригиналите са заключени");
    f.btnSave->click();
    // Nothing left in the queue means that the expected box really opened; without this, a failure
    // that was never reported would go unseen.
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(dialogs->Last().MsgType, tbx::mtError);
    EXPECT_GT(f.CurrentActId(), 0) << "the act stays registered";
    EXPECT_EQ(Count("docoriginals"), 0);
    EXPECT_TRUE(watch.OpenedInTransaction.empty());
}

// The question whose "Да" marks the act wrong starts on "Не".
TEST_F(ActSave, TheWrongMarkQuestionDefaultsToNo)
{
    TfrmAct& f = NewActForm();
    dialogs->Answer(tbx::mrNo, "сгрешен/непълен");
    f.actWrong->click();
    // A hasty press of Enter then leaves the act unmarked, which matters because an act stored as
    // wrong cannot be edited afterwards.
    EXPECT_EQ(dialogs->Last().DefaultButton, tbx::mbNo);
}

// Every typed text of the act takes at most what its column holds.
TEST_F(ActSave, TypedTextsTakeAtMostTheirColumnsLength)
{
    TfrmAct& f = NewActForm();
    // The limit in the box stops an overlong text while it is being typed, before the database can
    // refuse it and roll back the whole save. If one of these columns changes its length, the
    // number here has to follow.
    const std::pair<QLineEdit*, int> fields[] = {
        {f.edFirstWitnWork, 250}, {f.edSecWitnWork, 250}, {f.edActPerWork, 250}, {f.edActPerPost, 250},
        {f.edActRepresentiv, 250}, {f.edActCity, 100}, {f.edActAddr, 250},
    };
    for (const auto& [field, length] : fields)
        EXPECT_EQ(field->maxLength(), length) << field->objectName().toStdString();
    for (const char* row : {"cxvgeServRajNum", "cxvgeExplNum", "cxvgeObjNum", "cxvgePDNum", "cxVGePDReqNum"}) {
        tbx::TcxEditorRow* r = f.AddDocs()->cxVGAddDocs->RowByName(row);
        // The row is looked up by name, so a renamed row ends the test here before the pointer is
        // used.
        ASSERT_NE(r, nullptr) << row;
        EXPECT_EQ(r->MaxLength(), 100) << row;
    }
}
