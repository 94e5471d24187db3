// The per-type settings dialog of penal decrees, driven as an administrator
// drives it: a type, its registration parameters, receivable, template, appeal
// term and algorithm, saved and seen again; the state-algorithm editor opened
// from it; what a non-administrator, a cancel and a failed read leave stored.
#include "zeda/pundec/uPDTune.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/CashDesk.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestShots.h"
#include "tests/support/FormLook.h"
#include "tests/support/UserInput.h"
#include "zeda/common/StreamReader.h"
#include "zeda/states/uPDecStates.h"
#include "zeda/tests/test_ui_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <memory>

using namespace tbx;
using namespace zeda;

namespace {

using tbxtest::CutCaptions;

// What the decree form keeps of the registration-parameter texts and how it
// stores them: every type's text in one dblobs row, a line "<type id>;<text>"
// per type.
struct DecreeFormTexts {
    // Not owned. SetUp points it at the fixture's database before any test can call save.
    TDBBaseMan* db = nullptr;
    TIdTextList list;
    // Counts calls of save, not successes: it goes up before the first statement, so a save that
    // fails halfway still counts as one.
    int saves = 0;
    // Makes save fail at its worst moment, with the old row already deleted and the new one not
    // yet written.
    bool failAfterDelete = false;

    // Rewrites the whole row from the list given, so an entry missing from the list is lost from
    // the store. It opens no transaction itself: undoing the delete after a failed insert is left
    // to the caller, which RegistrationTextsAreReplacedWhole checks.
    void save(TIdTextList& l)
    {
        ++saves;
        db->ExecSql("delete from dblobs where dblob_id =3 and dblob_num=0");
        // The table does not exist, so the database refuses the statement and the insert of the
        // new row below is not reached.
        if (failAfterDelete)
            db->ExecSql("insert into no_such_table values (1)");
        QStringList lines;
        for (const auto& e : l)
            lines << QString::number(e.Id) + ";" + e.Text;
        // The joined text goes in as a parameter, so quotes in it cannot break the statement. Two
        // entries become "930010;...\r\n930030;...", with no line end after the last.
        TParams p;
        p.Add("p", ftString, lines.join("\r\n"));
        db->ExecSql("insert into dblobs (dblob_id,dblob_num,dblob_bin) values(3,0,convert_to($1, 'UTF8'))", &p);
    }
    // Looks the text up by type id, not by position in the list. A type with no entry gives an
    // empty string, the same as one stored with empty text.
    QString byId(int id) const
    {
        for (const auto& e : list)
            if (e.Id == id)
                return e.Text;
        return QString();
    }
};

// Plays the part of the decree form around the dialog: it owns the settings manager, the
// registration texts and the two callbacks, and scripts the dialogs that would otherwise wait for
// a user. Tests compare three places: what the dialog shows, what man holds in memory, and what a
// fresh read of the store returns.
class PDTune : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Whatever the scripted dialogs report as a failure becomes a failure of the running test,
        // instead of passing unnoticed.
        TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        dialogs = std::make_unique<TScriptedDialogs>();
        // The two users differ in res_class, 1 here and 2 for the clerk, and it is the clerk whom
        // the dialog must refuse.
        admin = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Петър Админов', 1) returning res_id").toInt();
        clerk = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Ива Деловодова', 2) returning res_id").toInt();
        // Inserted out of id order: the dialog lists them by id, as the decree form does.
        Db().ExecSql("insert into fclfvalues (fcval_id, fcval_cid, fcval_uid, fcval_text) values "
                     "(930030, 3000000, 0, 'Имуществена санкция'), (930010, 3000000, 0, 'Глоба'), "
                     "(930020, 3000000, 0, 'Лишаване от право'), (930040, 3000000, 7, 'Чужд вид')");
        // The fcval_key values 1 and 2 are the algorithm ids the tests later meet in AlgId and in
        // the combo's Get_ID.
        Db().ExecSql("insert into fclfvalues (fcval_cid, fcval_key, fcval_uid, fcval_text) values "
                     "(3000002, 1, 0, 'Стандартен ред'), (3000002, 2, 0, 'Съкратен ред')");
        regInd = Scalar("insert into regind_nom (ri_text, ri_prefix) values ('Наказателни постановления', 'НП') returning regind_id").toInt();
        // Connected for every test by default; ReceivableChooserNeedsTheProduct turns it off again
        // before it opens the dialog.
        TCashDesk::SetProductsConnected(Db(), true);
        takeKind = Scalar("insert into tk_kinds (tkk_name) values ('Глоби по наказателни постановления') returning tkk_id").toInt();
        tmpl = Scalar("insert into hq_templates (tpl_name, tpl_body) values ('Постановление', '<p>{doc_idtxt}</p>') returning tpl_id").toInt();
        texts.db = &Db();
        // Comes last because it needs the inserted user's id and reads the settings from the
        // prepared database.
        UseAs(admin);
    }
    void TearDown() override
    {
        // The form goes first: it was given bare pointers to man, hqe and the text list. The
        // database is closed down last, after everything that was built over it is gone.
        form.reset();
        man.reset();
        hqe.reset();
        dialogs.reset();
        DbTest::TearDown();
    }

    // The decree form's settings manager as its init makes it.
    void UseAs(int user)
    {
        // An open form still points at the old hqe and man, so it must be gone before they are
        // replaced.
        form.reset();
        hqe = std::make_unique<tHQExpBase>(Db(), user);
        man = std::make_unique<tPDAIMan>(&Db(), 3);
        // The argument is the number of types to hold, here the three listed ones.
        // ManagerIsSizedToTheListedTypes passes 2 to get a manager that is one short.
        man->ReadfromDB(3);
    }
    TfrmPDTune& Open()
    {
        // Replaces the form of an earlier call, so a reference returned before is dead after the
        // next Open or UseAs. The callbacks are set before Init, and the events are processed so
        // that the window is laid out when the test looks at it.
        form = std::make_unique<TfrmPDTune>();
        form->SaveDii = [this](TIdTextList& l) { texts.save(l); };
        form->GetdiiById = [this](int id) { return texts.byId(id); };
        form->Init(man.get(), hqe.get(), &texts.list);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    TfrmPDTune::TResult Execute(std::function<void(TfrmPDTune&)> act)
    {
        // The script is queued before the call because Execute below runs the dialog modally: act
        // has to work from inside it. The name "frmPDTune" ties the script to this window.
        dialogs->Modal(
            [act](QWidget& w) {
                auto* f = qobject_cast<TfrmPDTune*>(&w);
                EXPECT_NE(f, nullptr);
                if (f)
                    act(*f);
                return int(mrNone);
            },
            "frmPDTune");
        // The callbacks capture this and write to the fixture's texts, so a test can inspect what
        // was saved after the dialog has closed.
        return TfrmPDTune::Execute(man.get(), hqe.get(), &texts.list, [this](TIdTextList& l) { texts.save(l); },
                                   [this](int id) { return texts.byId(id); });
    }

    static void Choose(QComboBox* cb, int index)
    {
        cb->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to make the dialog react as to a real pick.
        emit cb->activated(index);
    }
    static void ChooseText(QComboBox* cb, const QString& text)
    {
        const int i = cb->findText(text);
        // The assertion leaves this helper, not the calling test: a text that is not found marks
        // the test failed, keeps the old choice and lets the test go on.
        ASSERT_GE(i, 0) << text.toStdString();
        Choose(cb, i);
    }

    // The settings as the store holds them now.
    tPDAddInfo StoredRecord(int pos)
    {
        // A new manager reads the store each time, so a change still held in man alone does not
        // show. The position is the type's place in id order: 0 is 930010, 1 is 930020, 2 is
        // 930030.
        tPDAIMan fresh(&Db(), 3);
        fresh.ReadfromDB(3);
        return fresh.Getaddinfo(pos);
    }
    QByteArray StoredBytes() { return tdbputget(&Db(), 3).dbgetvalstream(1).value_or(QByteArray("<none>")); }
    QString StoredTexts()
    {
        return Scalar("select convert_from(dblob_bin, 'UTF8') from dblobs where dblob_id = 3 and dblob_num = 0");
    }
    // Registration parameters chosen in the host's editor: the register index.
    void AnswerRegParams(int regind) { tbxtest::AnswerRegParams(*dialogs, regind); }
    QStringList Messages() const
    {
        // Keeps the plain messages in the order shown and leaves out choosers, inputs and modal
        // windows, which Calls records too.
        QStringList out;
        for (const auto& c : dialogs->Calls())
            if (c.Kind == TDialogKind::Message)
                out << c.Text;
        return out;
    }

    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<tHQExpBase> hqe;
    std::unique_ptr<tPDAIMan> man;
    std::unique_ptr<TfrmPDTune> form;
    DecreeFormTexts texts;
    // Ids given out by the database in SetUp. They differ between runs, so expected texts are
    // built from them instead of fixed numbers.
    int admin = 0, clerk = 0, regInd = 0, takeKind = 0, tmpl = 0;
};

TEST_F(PDTune, AdministratorSetsEveryValueSavesAndSeesThemOnReopen)
{
    Db().ExecSql("update plugins set pl_uallow = '5,7' where pl_id = 3");
    const TfrmPDTune::TResult r = Execute([&](TfrmPDTune& f) {
        EXPECT_EQ(f.windowTitle(), "НП-Настройки");
        EXPECT_FALSE(f.grbNPSets->isEnabled());
        QStringList types;
        for (const auto& i : f.cbnPDType->IdItems())
            types << i.Text;
        EXPECT_EQ(types, QStringList({"Глоба", "Лишаване от право", "Имуществена санкция"}));

        ChooseText(f.cbnPDType, "Лишаване от право");
        EXPECT_TRUE(f.grbNPSets->isEnabled());
        EXPECT_EQ(f.grbNPSets->title(), "Лишаване от право");
        EXPECT_EQ(f.cbAlgs->Get_ID(), 1);

        // Each answer is queued before its click, since the click does not return until the dialog
        // it opens has been answered.
        AnswerRegParams(regInd);
        f.sbRegParams->click();
        dialogs->ChooseId(takeKind, "Вид вземане");
        f.sbTKSelect->click();
        dialogs->ChooseId(tmpl, "Шаблон");
        f.sbTemplSelect->click();
        dialogs->Input("14", "Срок");
        f.sbAppealTerm->click();
        ChooseText(f.cbAlgs, "Съкратен ред");
        f.btnSave->click();
        f.BitBtn1->click();
    });
    EXPECT_EQ(r.UAllow, "5,7");
    EXPECT_TRUE(dialogs->Failures().isEmpty());

    // what was asked
    const auto& calls = dialogs->Calls();
    // Five calls: the settings dialog itself is calls[0], then registration parameters,
    // receivable, template and term. The save button adds none, so the term question is calls[4].
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].Caption, "Параметри за регистрация на Лишаване от право");
    EXPECT_EQ(calls[4].Caption, "Въведете срок за обжалване в дни");
    EXPECT_EQ(calls[4].Text, "Срок");
    EXPECT_EQ(calls[4].InitialText, "7") << "a term of 0 is offered as 7";

    // the texts, with the type id before each
    EXPECT_EQ(StoredTexts(), QString("930020;regind=%1;service=0;linked=0").arg(regInd));
    ASSERT_EQ(texts.list.size(), 1u);
    EXPECT_EQ(texts.list[0].Id, 930020);

    // the records: only the chosen type's changed
    const tPDAddInfo rec = StoredRecord(1);
    // Position 1 is 930020, the second type by id, although it was inserted third.
    EXPECT_EQ(rec.TakeId, takeKind);
    EXPECT_EQ(rec.TakeName, "Глоби по наказателни постановления");
    EXPECT_EQ(rec.TemplateId, tmpl);
    EXPECT_EQ(rec.AppealTerm, 14);
    EXPECT_EQ(rec.AlgId, 2);
    // The neighbours still equal a default record, which shows that the save wrote them without
    // mixing in values of the chosen type.
    EXPECT_EQ(StoredRecord(0), tPDAddInfo());
    EXPECT_EQ(StoredRecord(2), tPDAddInfo());
    EXPECT_EQ(man->Getaddinfo(1), rec) << "the decree form sees the records the dialog changed";

    // reopened as the decree form reopens it, over a manager read from the store
    dialogs->ClearRecords();
    man = std::make_unique<tPDAIMan>(&Db(), 3);
    ASSERT_TRUE(man->ReadfromDB(3));
    Execute([&](TfrmPDTune& f) {
        ChooseText(f.cbnPDType, "Лишаване от право");
        EXPECT_EQ(f.cbAlgs->Text(), "Съкратен ред");
        EXPECT_EQ(f.lbTypeInfo->text(), QString("Вземане: Глоби по наказателни постановления\nШаблон: № %1\n"
                                                "Срок за обжалване: 14 дни").arg(tmpl));
        dialogs->Cancel("Срок");
        f.sbAppealTerm->click();
        AnswerRegParams(regInd);
        f.sbRegParams->click();
        ChooseText(f.cbnPDType, "Глоба");
        // This type was never set, so it shows the defaults: algorithm 1, and a term of 7 days
        // although its record holds 0.
        EXPECT_EQ(f.cbAlgs->Text(), "Стандартен ред");
        EXPECT_EQ(f.lbTypeInfo->text(), "Вземане: няма\nШаблон: няма\nСрок за обжалване: 7 дни");
    });
    // The dialog itself, the cancelled term and the registration editor, in that order, so the
    // term question is now at index 1.
    ASSERT_EQ(dialogs->Calls().size(), 3u);
    EXPECT_EQ(dialogs->Calls()[1].InitialText, "14");
    EXPECT_EQ(texts.saves, 1) << "an unchanged text answers empty and stores nothing";
}

TEST_F(PDTune, NonAdministratorChangesNothing)
{
    UseAs(clerk);
    const QByteArray before = StoredBytes();
    auto& f = Open();
    ChooseText(f.cbnPDType, "Глоба");
    EXPECT_FALSE(f.grbNPSets->isEnabled());
    EXPECT_FALSE(f.GroupBox1->isEnabled());
    EXPECT_FALSE(f.sbAlgEdit->isEnabled());

    // the handlers refuse too, whoever reaches them
    f.cbAlgs->setidx(2);
    // The handlers are called directly because click() does nothing on a disabled button. The text
    // beside each one names it in a failure report.
    const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
        {"регистрация", [&] { f.sbRegParamsClick(); }},  {"вземане", [&] { f.sbTKSelectClick(); }},
        {"шаблон", [&] { f.sbTemplSelectClick(); }},     {"срок", [&] { f.sbAppealTermClick(); }},
        {"запис", [&] { f.btnSaveClick(); }},            {"алгоритъм", [&] { f.cbAlgsChange(); }},
        {"последователност", [&] { f.sbAlgEditClick(); }},
    };
    // Exactly one call and no answer left pending means the handler showed the refusal and stopped
    // there, without opening its own chooser or editor.
    for (const auto& [what, run] : handlers) {
        dialogs->ClearRecords();
        dialogs->Answer(mrOk, "само от администратор");
        run();
        EXPECT_EQ(dialogs->Calls().size(), 1u) << what;
        EXPECT_EQ(dialogs->Pending(), 0) << what;
    }
    // The combo was moved before the handlers ran, so a cbAlgsChange that got through would show
    // up here as a changed record.
    EXPECT_EQ(man->Getaddinfo(0).AlgId, 1);
    EXPECT_EQ(StoredBytes(), before);
    EXPECT_EQ(texts.saves, 0);
}

TEST_F(PDTune, StateEditorOpensWithTheTypesAlgorithm)
{
    tPDAddInfo second;
    second.AlgId = 2;
    // Changed in memory only; the dialog works on this same manager, so nothing has to be saved
    // for it to see algorithm 2.
    man->setaddinfo(2, second);
    auto& f = Open();
    EXPECT_TRUE(f.sbAlgEdit->isEnabled()) << "open with no type chosen";

    int seenAlg = -1, seenUse = -1;
    auto editor = [&](int answerName) {
        // answerName is captured by value because the script runs later, when the call of editor
        // that made it has already returned. The variables of the test outlive both and are
        // captured by reference.
        return [&, answerName](QWidget& w) {
            auto* e = qobject_cast<TfrmPDecStates*>(&w);
            EXPECT_NE(e, nullptr);
            if (!e)
                return int(mrCancel);
            seenAlg = e->CurrentAlgorithm();
            seenUse = e->Use();
            if (answerName) {
                dialogs->Input("Ускорен ред", "Име");
                e->btnAddAlg->click();
            }
            // Cancel is returned even after an algorithm was added, so the check below also shows
            // that the combo is refreshed whatever the editor answers.
            return int(mrCancel);
        };
    };
    dialogs->Modal(editor(0), "frmPDecStates");
    f.sbAlgEdit->click();
    EXPECT_EQ(seenAlg, 0) << "no type chosen: algorithm 0";
    EXPECT_EQ(seenUse, 1);

    ChooseText(f.cbnPDType, "Имуществена санкция");
    dialogs->Modal(editor(1), "frmPDecStates");
    f.sbAlgEdit->click();
    EXPECT_EQ(seenAlg, 2);
    EXPECT_TRUE(dialogs->Failures().isEmpty());
    // what the editor added can be chosen at once; the type keeps its algorithm
    EXPECT_GE(f.cbAlgs->findText("Ускорен ред"), 0);
    EXPECT_EQ(f.cbAlgs->Get_ID(), 2);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
}

TEST_F(PDTune, SwitchingTypesKeepsEachTypesValues)
{
    auto& f = Open();
    ChooseText(f.cbnPDType, "Глоба");
    ChooseText(f.cbAlgs, "Съкратен ред");
    // Saving the term writes the whole manager, which is how the algorithm picked just before
    // reaches the store without a press of btnSave.
    dialogs->Input("5", "Срок");
    f.sbAppealTerm->click();

    ChooseText(f.cbnPDType, "Имуществена санкция");
    EXPECT_EQ(f.grbNPSets->title(), "Имуществена санкция");
    EXPECT_EQ(f.cbAlgs->Get_ID(), 1);
    dialogs->ChooseId(takeKind, "Вид вземане");
    f.sbTKSelect->click();

    ChooseText(f.cbnPDType, "Глоба");
    EXPECT_EQ(f.cbAlgs->Get_ID(), 2);
    EXPECT_EQ(f.lbTypeInfo->text(), "Вземане: няма\nШаблон: няма\nСрок за обжалване: 5 дни");
    ChooseText(f.cbnPDType, "Имуществена санкция");
    EXPECT_TRUE(f.lbTypeInfo->text().startsWith("Вземане: Глоби по наказателни постановления"));

    // the term's save stored the algorithm chosen before it
    EXPECT_EQ(StoredRecord(0).AlgId, 2);
    EXPECT_EQ(StoredRecord(0).AppealTerm, 5);
    EXPECT_EQ(StoredRecord(2).TakeId, takeKind);
    EXPECT_EQ(StoredRecord(2).AlgId, 1);
    // The type that was never chosen keeps a default record through both saves.
    EXPECT_EQ(StoredRecord(1), tPDAddInfo());
}

TEST_F(PDTune, CancelStoresNothingAndTheFormSeesTheStore)
{
    const QByteArray before = StoredBytes();
    Execute([&](TfrmPDTune& f) {
        ChooseText(f.cbnPDType, "Лишаване от право");
        ChooseText(f.cbAlgs, "Съкратен ред");
        EXPECT_EQ(man->Getaddinfo(1).AlgId, 2) << "in memory while the dialog is open";
        dialogs->Cancel("Срок");
        f.sbAppealTerm->click();
        // The script answers for the host's registration editor without touching it, so the cancel
        // must not reach texts.save.
        dialogs->Modal([](QWidget&) { return int(mrCancel); }, "HostRegParamsEditor");
        f.sbRegParams->click();
        f.BitBtn1->click();
    });
    EXPECT_EQ(StoredBytes(), before);
    EXPECT_EQ(texts.saves, 0);
    EXPECT_TRUE(texts.list.empty());
    // Nothing was ever stored in this test, so reading back gives the default algorithm 1 in place
    // of the 2 seen while the dialog was open.
    EXPECT_EQ(man->Getaddinfo(1).AlgId, 1) << "an algorithm nobody saved is read back from the store";
    EXPECT_EQ(man->GetItemcount(), 3);
}

TEST_F(PDTune, RemovingReceivableAndTemplateAsksAndNoKeepsEverything)
{
    tPDAddInfo rec;
    rec.TakeId = takeKind;
    rec.TakeName = "Глоби по наказателни постановления";
    rec.TemplateId = tmpl;
    man->setaddinfo(0, rec);
    ASSERT_TRUE(man->SavetoDB());
    auto& f = Open();
    ChooseText(f.cbnPDType, "Глоба");
    ChooseText(f.cbAlgs, "Съкратен ред");   // not saved: shows whether a press saved

    // Two answers are queued for one press: the chooser is cancelled, and because the type has a
    // receivable, the question about removing it follows.
    dialogs->Cancel("Вид вземане").Answer(mrNo, "Да се премахне ли текущото вземане?");
    f.sbTKSelect->click();
    dialogs->Cancel("Шаблон").Answer(mrNo, "Да се премахне ли текущият шаблон");
    f.sbTemplSelect->click();
    EXPECT_EQ(man->Getaddinfo(0).TakeId, takeKind);
    EXPECT_EQ(man->Getaddinfo(0).TemplateId, tmpl);
    // The unsaved algorithm works as a probe: a save of any kind would have carried the 2 into the
    // store, where 1 is still found.
    EXPECT_EQ(StoredRecord(0).AlgId, 1) << "No neither changes nor saves";

    dialogs->Cancel("Шаблон").Answer(mrYes, "Да се премахне ли текущият шаблон");
    f.sbTemplSelect->click();
    EXPECT_EQ(StoredRecord(0).TemplateId, 0);
    EXPECT_EQ(StoredRecord(0).TakeId, takeKind);
    EXPECT_EQ(StoredRecord(0).AlgId, 2) << "the removal saved every record";

    dialogs->Cancel("Вид вземане").Answer(mrYes, "Да се премахне ли текущото вземане?");
    f.sbTKSelect->click();
    EXPECT_EQ(StoredRecord(0).TakeId, 0);
    EXPECT_EQ(StoredRecord(0).TakeName, "");

    // no receivable any more: a cancelled chooser asks nothing, and saves
    ChooseText(f.cbAlgs, "Стандартен ред");
    // One answer is queued this time. With TakeId 0 there is nothing to remove, so a question here
    // would have no answer waiting for it.
    dialogs->Cancel("Вид вземане");
    f.sbTKSelect->click();
    EXPECT_EQ(StoredRecord(0).AlgId, 1);
    EXPECT_EQ(dialogs->Pending(), 0);
}

TEST_F(PDTune, AppealTermAnswers)
{
    // One press of the term button: stored is the term before it, want the term in memory after
    // it, and saves tells whether the store must have changed.
    struct Case {
        int stored;
        QString answer;
        int want;
        bool saves;
    };
    const std::vector<Case> cases = {
        {0, "7", 7, true},    // 0 offered as 7; accepting it stores 7
        {0, "", 7, true},     // a deleted term is 7
        {10, "", 7, true},
        {7, "", 7, false},    // unchanged: nothing saved
        {7, "30", 30, true},
        {12, "12", 12, false},
        {12, "99999999999", 12, false},   // refused with a message
    };
    for (const Case& c : cases) {
        const QString what = QString("stored %1, answer '%2'").arg(c.stored).arg(c.answer);
        tPDAddInfo rec;
        rec.AppealTerm = c.stored;
        // Each case starts from a new manager, so neither the term nor the algorithm of the case
        // before carries over.
        man = std::make_unique<tPDAIMan>(&Db(), 3);
        man->setaddinfo(0, rec);
        ASSERT_TRUE(man->SavetoDB());
        auto& f = Open();
        ChooseText(f.cbnPDType, "Глоба");
        ChooseText(f.cbAlgs, "Съкратен ред");
        // Clears the record of earlier calls, so that the term question is the one at index 0
        // below.
        dialogs->ClearRecords();
        dialogs->Input(c.answer, "Срок");
        // True for the 11-digit answer alone, which does not fit a 32-bit int; the other answers
        // have at most two characters. That case needs a second answer, for the message that
        // refuses it.
        if (c.answer.size() > 9)
            dialogs->Answer(mrOk, "Невалиден срок за обжалване");
        f.sbAppealTerm->click();
        EXPECT_EQ(dialogs->Calls().at(0).InitialText, QString::number(c.stored == 0 ? 7 : c.stored)) << what.toStdString();
        // With stored 10 and an empty answer, the store must hold 7. With stored 12 and the
        // overlong answer it must still hold 12.
        EXPECT_EQ(StoredRecord(0).AppealTerm, c.saves ? c.want : c.stored) << what.toStdString();
        // Algorithm 2 was picked but not saved before the press, so finding it in the store proves
        // a save and finding 1 proves there was none.
        EXPECT_EQ(StoredRecord(0).AlgId, c.saves ? 2 : 1) << what.toStdString();
        EXPECT_EQ(man->Getaddinfo(0).AppealTerm, c.want) << what.toStdString();
    }

    // the input takes digits only
    for (const auto& [typed, kept] : std::vector<std::pair<QChar, bool>>{{'5', true}, {'a', false}, {'-', false}, {' ', false}}) {
        // TermFilter takes the character by reference and turns a refused one into a null
        // character, so it gets a copy that it may change.
        QChar k = typed;
        TfrmPDTune::TermFilter(k);
        EXPECT_EQ(!k.isNull(), kept) << QString(typed).toStdString();
    }
}

TEST_F(PDTune, ButtonsOfATypeWithoutTypeOnlyHint)
{
    auto& f = Open();
    for (QPushButton* b : {f.sbRegParams, f.sbTKSelect, f.sbTemplSelect, f.sbAppealTerm}) {
        dialogs->ClearRecords();
        const size_t blinks = dialogs->Blinks().size();
        // reached while the group is disabled, as a key or a script would
        emit b->clicked(false);
        // Compared with the count taken before the press, so blinks left from the previous button
        // do not matter.
        ASSERT_EQ(dialogs->Blinks().size(), blinks + 1) << b->objectName().toStdString();
        EXPECT_EQ(dialogs->Blinks().back().Control, "cbnPDType");
        EXPECT_EQ(dialogs->Blinks().back().Text, "Изберете тип наказателно постановление !");
        EXPECT_EQ(dialogs->Blinks().back().Colour, 255);
        EXPECT_TRUE(dialogs->Calls().empty()) << b->objectName().toStdString();
    }
    EXPECT_EQ(texts.saves, 0);
    EXPECT_EQ(StoredBytes(), QByteArray("<none>"));
}

TEST_F(PDTune, ReceivableChooserNeedsTheProduct)
{
    TCashDesk::SetProductsConnected(Db(), false);
    auto& f = Open();
    ChooseText(f.cbnPDType, "Глоба");
    EXPECT_FALSE(f.sbTKSelect->isEnabled());
    EXPECT_TRUE(f.sbTemplSelect->isEnabled());
    dialogs->Answer(mrOk, "не е достъпен");
    // Called directly because the button is disabled; the handler has to refuse with a message by
    // itself.
    f.sbTKSelectClick();
    EXPECT_EQ(StoredBytes(), QByteArray("<none>"));
}

TEST_F(PDTune, UnreadableStoreIsNeverOverwritten)
{
    // written by a newer program: this one cannot tell what it holds
    StreamWriter w;
    // The stored value begins with two 32-bit numbers, the version and the record count. One above
    // PDAIVer is a version this program does not know.
    w.Int32(PDAIVer + 1);
    w.Int32(0);
    tdbputget(&Db(), 3).dbputvalstream(1, w.Data());
    const QByteArray before = StoredBytes();
    man = std::make_unique<tPDAIMan>(&Db(), 3);
    man->ReadfromDB(3);
    auto& f = Open();
    ChooseText(f.cbnPDType, "Глоба");
    dialogs->Answer(mrOk, "Настройките не са записани");
    f.btnSave->click();
    // The term button saves by itself, so it is a second way to the store and must be refused just
    // like btnSave. The first answer is for the input, the second for the message.
    dialogs->Input("20", "Срок").Answer(mrOk, "Настройките не са записани");
    f.sbAppealTerm->click();
    EXPECT_EQ(StoredBytes(), before);
    EXPECT_TRUE(dialogs->Failures().isEmpty());
    EXPECT_TRUE(Messages().at(0).startsWith("Грешка  ")) << Messages().at(0).toStdString();
}

TEST_F(PDTune, RegistrationTextsAreReplacedWhole)
{
    const int older = Scalar("insert into regind_nom (ri_text, ri_prefix) values ('Стари постановления', 'СП') returning regind_id").toInt();
    const QString olderText = QString("930010;regind=%1;service=0;linked=0").arg(older);
    texts.list = {{930010, QString("regind=%1;service=0;linked=0").arg(older)}};
    texts.save(texts.list);
    // Storing the starting text went through the same counter, so it is reset to count the
    // dialog's saves alone.
    texts.saves = 0;
    const QString before = StoredTexts();
    auto& f = Open();
    ChooseText(f.cbnPDType, "Имуществена санкция");

    texts.failAfterDelete = true;
    AnswerRegParams(regInd);
    // The message is recognised by the table's name, which the database error carries.
    dialogs->Answer(mrOk, "no_such_table");
    f.sbRegParams->click();
    EXPECT_EQ(texts.saves, 1);
    EXPECT_EQ(StoredTexts(), before) << "the delete went back with the failed insert";
    // The entry for the newly chosen type must not stay in the list after the failure, or the next
    // successful save would store it.
    ASSERT_EQ(texts.list.size(), 1u) << "the form's list is as stored";
    EXPECT_FALSE(Db().InTransaction());

    texts.failAfterDelete = false;
    AnswerRegParams(regInd);
    f.sbRegParams->click();
    // After the retry the older line is still first and the new type's line follows it, joined by
    // \r\n.
    EXPECT_EQ(StoredTexts(), olderText + QString("\r\n930030;regind=%1;service=0;linked=0").arg(regInd));

    // the type's own text is what the editor starts from, and replaced in place
    ChooseText(f.cbnPDType, "Глоба");
    dialogs->Modal(
        [&](QWidget& w) {
            auto* cb = w.findChild<QComboBox*>("cbnRegInd");
            // The editor must open on the index stored for this type; -1 marks the combo as not
            // found, so the check fails instead of crashing.
            EXPECT_EQ(cb ? cb->currentData().toInt() : -1, older);
            if (cb)
                cb->setCurrentIndex(cb->findData(regInd));
            return int(mrOk);
        },
        "HostRegParamsEditor");
    f.sbRegParams->click();
    // Both types now have the new index and the order of the lines is unchanged: the text of
    // 930010 was replaced in its place, not removed and added at the end.
    EXPECT_EQ(StoredTexts(), QString("930010;regind=%1;service=0;linked=0\r\n930030;regind=%1;service=0;linked=0").arg(regInd));
}

TEST_F(PDTune, ManagerIsSizedToTheListedTypes)
{
    man = std::make_unique<tPDAIMan>(&Db(), 3);
    man->ReadfromDB(2);   // a type added since the decree form read its settings
    auto& f = Open();
    // The manager was read for two types and three are listed, so opening the dialog has to
    // enlarge it; otherwise the third type would have no record at position 2.
    EXPECT_EQ(man->GetItemcount(), 3);
    ChooseText(f.cbnPDType, "Имуществена санкция");
    EXPECT_EQ(f.cbAlgs->Get_ID(), 1);
    f.btnSave->click();
    const QByteArray stored = StoredBytes();
    // Reads just the header, version and then count, to see the number of records really written
    // and not what the manager reports.
    StreamReader r(stored);
    qint32 version = 0, n = 0;
    ASSERT_TRUE(r.Int32(version) && r.Int32(n));
    EXPECT_EQ(n, 3);
}

TEST_F(PDTune, RendersNarrowAndTallWithEveryCaptionWhole)
{
    tPDAddInfo rec;
    rec.TakeId = takeKind;
    rec.TakeName = "Глоби по наказателни постановления";
    rec.AppealTerm = 14;
    // Position 1 is the type chosen further down. The record stays in memory, which is enough for
    // the dialog to show it.
    man->setaddinfo(1, rec);
    auto& f = Open();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pdtune-notype.png")));
    tbxtest::ExpectLooksRight(&f);
    EXPECT_EQ(CutCaptions(&f), QStringList());
    ChooseText(f.cbnPDType, "Лишаване от право");
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pdtune.png")));
    tbxtest::ExpectLooksRight(&f);
    EXPECT_EQ(CutCaptions(&f), QStringList());
    EXPECT_GT(f.height(), f.width());
    EXPECT_EQ(f.focusWidget(), f.cbnPDType);

    // Measured from the form's own corner, because widgets inside different group boxes have
    // positions that cannot be compared directly.
    auto top = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)).y(); };
    const std::vector<QWidget*> order = {f.cbnPDType,    f.cbAlgs,     f.sbRegParams, f.sbTKSelect,    f.sbTemplSelect,
                                         f.sbAppealTerm, f.btnSave,    f.sbAlgEdit,   f.sbSynhTake,    f.cbWithoutInfo,
                                         f.BitBtn1};
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(top(order[i - 1]), top(order[i])) << order[i]->objectName().toStdString();
    // an administrator with the receivables is offered the refill of every decree's payments
    EXPECT_TRUE(f.sbSynhTake->isVisible());
    EXPECT_TRUE(f.cbWithoutInfo->isVisible());

    // the smallest window still shows every caption whole
    f.resize(f.minimumSizeHint());
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pdtune-small.png")));
    tbxtest::ExpectLooksRight(&f);
    EXPECT_EQ(CutCaptions(&f), QStringList());

    // a long receivable name is shown cut, whole in the hint, and the dialog stays narrow
    const QString longName = QString("Глоби по наказателни постановления за нарушения на обществения ред в районите");
    rec.TakeName = longName;
    // Set before the type is chosen, since choosing it is what fills the label from the record.
    man->setaddinfo(0, rec);
    ChooseText(f.cbnPDType, "Глоба");
    EXPECT_EQ(f.lbTypeInfo->toolTip(), longName);
    // The label keeps 37 characters and adds three dots: here the cut falls right after "за". The
    // usual 34-character name used in the other tests fits and is shown whole.
    EXPECT_TRUE(f.lbTypeInfo->text().startsWith("Вземане: " + longName.left(37) + "...\n"));
    f.resize(f.minimumSizeHint());
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pdtune-longname.png")));
    tbxtest::ExpectLooksRight(&f);
    EXPECT_EQ(CutCaptions(&f), QStringList());
    EXPECT_GT(f.height(), f.width());
}

} // namespace
