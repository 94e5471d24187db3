// The host context's dialogs over the host's tables, driven through the
// scripted dialog service as a user would drive them.
#include "host/comps/HostDialogs.h"
#include "host/hqbase/TbxCommon.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace tbx;

namespace {

// Looks a widget up by object name and type. A miss records a failure but does not stop the test,
// and the result is then null.
template <class T>
T* Child(QWidget& form, const char* name)
{
    T* w = form.findChild<T*>(QString::fromUtf8(name));
    if (!w) ADD_FAILURE() << "no " << name << " in " << form.objectName().toStdString();
    return w;
}

// A missing button is reported by Child and the click is skipped.
void Click(QWidget& form, const char* name)
{
    if (auto* b = Child<QPushButton>(form, name)) b->click();
}

// Gives each test the database of DbTest, one employee and a host context that acts as that
// employee. Tests rely on the name Петър Колев when they check lists, logs and composed text.
class HostDialogs : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        // Has to run first, since the insert and the context below work on the database it
        // prepares.
        DbTest::SetUp();
        // Turns a mismatch reported by the dialog script into a test failure, with the script's
        // own text.
        TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        userId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Петър Колев', 1) returning res_id").toInt();
        hqe = std::make_unique<tHQExpBase>(Db(), userId);
    }
    // Inserts a correspondent and returns its id. The values are placed between quotes in the
    // statement, so they must not hold an apostrophe; the wildcard test below binds parameters for
    // such names. The three-value arg call fills the places in one pass, so a "%1" inside a name
    // is not replaced again.
    int Cor(const QString& name, const QString& egn, const QString& city = "София")
    {
        return Scalar(QString("insert into coresp (cor_name, cor_egn, cor_city) values ('%1', '%2', '%3') returning cor_id")
                          .arg(name, egn, city))
            .toInt();
    }
    int userId = 0;
    std::unique_ptr<tHQExpBase> hqe;
};

} // namespace

TEST_F(HostDialogs, GetCorespFindsByKindAndAsksWhenSeveralMatch)
{
    const int a = Cor("Иван Петров Иванов", "7501010000");
    const int b = Cor("Иван Стоянов", "8002020000");
    Cor("Мария Петрова", "9003030000");
    TScriptedDialogs dlg;
    // Rows count from 0, so 1 is the second match, Иван Стоянов.
    dlg.ChooseRow(1, "няколко кореспондента");
    EXPECT_EQ(hqe->GetCoresp("иван", 0), b);           // two match: the chooser, second row
    EXPECT_EQ(dlg.Last().RowCount, 2);
    EXPECT_EQ(hqe->GetCoresp("8002020000", 1), b);     // one match: no chooser
    // Kind 3 takes the id itself as text, while kind 1 above takes the identification number and
    // kind 0 a part of the name in either case.
    EXPECT_EQ(hqe->GetCoresp(QString::number(a), 3), a);
    dlg.Cancel();
    EXPECT_LT(hqe->GetCoresp("Иван", 0), 1);           // chooser cancelled
    // A search without a match shows a message, which needs a queued answer. Read as part of a
    // condition, the typed text would be true for every row; compared as plain text it matches
    // nobody.
    dlg.Answer(mrOk, "Няма кореспондент");
    EXPECT_LT(hqe->GetCoresp("x' or '1'='1", 0), 1);   // typed text is data
    // Nothing left in the queue means that each expected dialog did open.
    EXPECT_EQ(dlg.Pending(), 0);
}

TEST_F(HostDialogs, GetCorespTakesWildcardsAndQuotesAsTheyAreTyped)
{
    // Parameters are bound in the order they are added, so $2 is the card text and $3 the cleared
    // name, although the column list names the cleared name first.
    auto cor = [&](const QString& name, const QString& card) {
        TParams p;
        p.Add("n", ftString, name);
        p.Add("c", ftString, card);
        p.Add("k", ftString, AClearStr(name));
        return Db().GetDS("", "insert into coresp (cor_name, cor_clearname, cor_paspdata) values ($1, $3, $2) returning cor_id", &p)
            ->Fields(0).AsInteger();
    };
    const int percent = cor("Магазин 100% Българско", "МВР 100%");
    const int under = cor("ЕТ Иван_Петров", "МВР 5_5");
    const int slash = cor("Склад Юг\\Север", "МВР 7\\8");
    const int quote = cor("О'Нийл ООД", "МВР 9'9");
    // Near misses for the rows above. If "_" stood for any character, "5_5" would also find 515;
    // if "\" were an escape, "7\8" would find 78; if "%" matched any run, "0% Б" would find "1000
    // Българско". Each would turn a single match into several or pick the wrong row.
    cor("Иван Петров", "МВР 515");
    cor("Склад ЮгСевер", "МВР 78");
    cor("Магазин 1000 Българско", "МВР 1000");
    struct Case {
        const char* key;
        // 0 searches the name, 2 the card text in cor_paspdata.
        int kind;
        int want;   // 0: nobody matches
    };
    // The doubled and combined keys in the last row occur literally in no name, so they must find
    // nobody, even though as patterns "%%" and "__" would match every name here.
    const Case cases[] = {
        {"%", 0, percent},          {"0% Б", 0, percent},       {"_", 0, under},   {"н_П", 0, under},
        {"\\", 0, slash},           {"Юг\\С", 0, slash},        {"'", 0, quote},   {"О'Нийл", 0, quote},
        {"%", 2, percent},          {"5_5", 2, under},          {"\\", 2, slash},  {"'", 2, quote},
        {"%%", 0, 0},               {"__", 0, 0},               {"\\%", 0, 0},    {"' or ''='", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " kind " + std::to_string(c.kind));
        TScriptedDialogs dlg;
        // Just the cases without a match open a dialog. The others have exactly one match and must
        // return it without asking.
        if (!c.want)
            dlg.Answer(mrOk, "Няма кореспондент");
        const int got = hqe->GetCoresp(QString::fromUtf8(c.key), c.kind);
        // Folds zero and negative results into 0, as a value below 1 means that nobody was found.
        EXPECT_EQ(got > 0 ? got : 0, c.want);
        EXPECT_EQ(dlg.Pending(), 0);
    }
}

TEST_F(HostDialogs, SelectUserAndUserList)
{
    const int other = Scalar("insert into resolutors_nom (res_txt) values ('Анна Димова') returning res_id").toInt();
    // State 'F' keeps this employee out of the choice lists.
    Db().ExecSql("insert into resolutors_nom (res_txt, res_state) values ('Напуснал', 'F')");
    TScriptedDialogs dlg;
    dlg.ChooseId(other);
    EXPECT_EQ(hqe->SelectUser(), other);
    EXPECT_EQ(dlg.Last().Items, (QStringList{"Анна Димова", "Петър Колев"}));   // active employees only
    dlg.Cancel();
    EXPECT_LE(hqe->SelectUser(), 0);
    QString list = "keep";
    // Ticked in the order userId, other, but the result follows the list, where Анна Димова comes
    // before Петър Колев.
    dlg.CheckIds({userId, other});
    EXPECT_TRUE(hqe->GetUserList("0", "Служители за известяване", list));
    EXPECT_EQ(list, QString("%1,%2").arg(other).arg(userId));   // in list order
    EXPECT_EQ(dlg.Last().Caption, "Служители за известяване");
    dlg.Cancel();
    // A marker value: cancelling must return false and leave the caller's list as it was.
    list = "keep";
    EXPECT_FALSE(hqe->GetUserList("", "x", list));
    EXPECT_EQ(list, "keep");
}

TEST_F(HostDialogs, GetDestlistGivesTheTickedDepartments)
{
    const int d1 = Scalar("insert into destination_nom (dest_txt) values ('Контрол') returning dest_id").toInt();
    const int d2 = Scalar("insert into destination_nom (dest_txt) values ('Администрация') returning dest_id").toInt();
    TScriptedDialogs dlg;
    QString list;
    // Администрация sorts before Контрол, so d2 leads the result although d1 is ticked first.
    dlg.CheckIds({d1, d2});
    EXPECT_TRUE(hqe->GetDestlist({{d1, "Контрол"}}, "Изберете отдели", list));
    EXPECT_EQ(list, QString("%1,%2").arg(d2).arg(d1));   // ordered by name
    // Confirming with nothing ticked is a valid answer, true with an empty list, unlike a cancel.
    dlg.CheckIds({});
    EXPECT_TRUE(hqe->GetDestlist({{d1, "Контрол"}}, "Изберете отдели", list));
    EXPECT_EQ(list, "");
}

TEST_F(HostDialogs, ClassifierEditorAddsRenamesAndDeactivates)
{
    // Values of classifier 0 under number 21 are stored with fcval_cid 21000000, which the count
    // at the end relies on.
    TPlugNoms noms(hqe.get(), 21);
    const int keep = noms.InsertNewValue(0, "Административен");
    const int old = noms.InsertNewValue(0, "Стар вид");
    TScriptedDialogs dlg;
    // This runs inside EditFCLFValues, after the replies below have been queued.
    dlg.Modal([&](QWidget& form) {
        auto* list = Child<QListWidget>(form, "lstValues");
        EXPECT_EQ(list->count(), 2);
        Click(form, "btnAdd");              // asks for the text (queued below)
        // The second text differs in case and by a trailing space, and still counts as the same
        // value.
        Click(form, "btnAdd");              // the same text again: refused
        // Row 0 is "Административен", the first by name, so the rename falls on the value kept in
        // keep.
        list->setCurrentRow(0);
        Click(form, "btnRename");
        // Found by text, so the step does not depend on where the added value was placed.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "Стар вид") list->setCurrentRow(i);
        Click(form, "btnDeactivate");
        // Two at the start, one added, one refused, one deactivated: 2 + 1 - 1 = 2.
        EXPECT_EQ(list->count(), 2);
        form.grab().save(tbxtest::ShotPath("fclf-editor.png"));
        tbxtest::ExpectLooksRight(&form);
        Click(form, "btnClose");
        return mrNone;
    }, "HostFCLFEditor");
    // The replies stand in the order of the clicks: text for the first add, text for the second,
    // its refusal, the new name, then the question before deactivating. Changing the clicks means
    // changing this order too.
    dlg.Input("Нов вид", "Текст на стойността");
    dlg.Input("нов вид ", "Текст на стойността");
    dlg.Answer(mrOk, "вече съществува");
    dlg.Input("Административен АУАН", "Нов текст");
    dlg.Answer(mrYes, "Стар вид");
    auto values = noms.EditFCLFValues(0, "Видове АУАН");
    EXPECT_EQ(dlg.Calls().at(0).Caption, "Видове АУАН");
    QStringList texts;
    // The returned set holds the values still active, with the text in field 1.
    for (values->First(); !values->Eof(); values->Next()) texts << values->Fields(1).AsString();
    EXPECT_EQ(texts, (QStringList{"Административен АУАН", "Нов вид"}));
    EXPECT_EQ(Scalar(QString("select fcval_text from fclfvalues where fcval_id = %1").arg(keep)), "Административен АУАН");
    // The deactivated value keeps its row, so documents that name it still read it.
    EXPECT_EQ(Scalar(QString("select fcval_uid from fclfvalues where fcval_id = %1").arg(old)), "-1");
    // The kept, the deactivated and the added value; the refused one left no row.
    EXPECT_EQ(Count("fclfvalues", "fcval_cid = 21000000"), 3);
}

TEST_F(HostDialogs, LinkedClassifierEditorKeepsToItsMaster)
{
    TPlugNoms noms(hqe.get(), 15);
    // The last argument is the master value. Both stages belong to classifier 3, but under masters
    // 7 and 8, so the editor opened for 7 shows one of them.
    noms.InsertNewValue(3, "Етап А", 0, 7);
    noms.InsertNewValue(3, "Етап Б", 0, 8);
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& form) {
        EXPECT_EQ(Child<QListWidget>(form, "lstValues")->count(), 1);
        Click(form, "btnAdd");
        // No button closes this form, so the handler's own result does.
        return mrOk;
    });
    dlg.Input("Етап В");
    auto values = noms.EditLinkedFCLFValues(3, 7, "Етапи");
    // Етап А and the new Етап В; Етап Б belongs to master 8 and stays out.
    EXPECT_EQ(values->RecordCount(), 2);
    EXPECT_EQ(Scalar("select fcval_master from fclfvalues where fcval_text = 'Етап В'"), "7");
}

TEST_F(HostDialogs, RegistrationParametersEditor)
{
    Db().ExecSql("insert into regind_nom (regind_id, ri_text, ri_prefix) values (4, 'Актове', 'АУ-')");
    TPlugNoms noms(hqe.get(), 21);
    const int type = noms.InsertNewValue(0, "Вид с параметри");
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& form) {
        auto* ri = Child<QComboBox>(form, "cbnRegInd");
        // Picks the entry by its regind_id, carried as item data, so its position in the box does
        // not matter.
        ri->setCurrentIndex(ri->findData(4));
        Child<QCheckBox>(form, "chbLinked")->setChecked(true);
        form.grab().save(tbxtest::ShotPath("regparams.png"));
        tbxtest::ExpectLooksRight(&form);
        Click(form, "btnOK");
        return mrNone;
    }, "HostRegParamsEditor");
    EXPECT_TRUE(noms.EditRegParams(type, "Параметри за регистрация на Вид с параметри"));
    // regind comes from the combo box and linked from the check box; service was not touched and
    // is written as 0.
    EXPECT_EQ(noms.GetdiiById(type), "regind=4;service=0;linked=1");
    EXPECT_EQ(dlg.Calls().at(0).Caption, "Параметри за регистрация на Вид с параметри");

    // Confirmed without a change: "" and nothing written.
    dlg.Modal([&](QWidget& form) {
        Click(form, "btnOK");
        return mrNone;
    });
    // Starts as "x" to show that the call really sets it to empty. As the call also returns true,
    // a caller has to look at the text to tell an unchanged confirmation from a change.
    QString text = "x";
    EXPECT_TRUE(hqe->GetInputInfo("regind=4;service=0;linked=1", "П", text));
    EXPECT_EQ(text, "");
    dlg.Cancel();
    // A cancel returns false and the stored parameters stay as they were.
    EXPECT_FALSE(noms.EditRegParams(type, "П"));
    EXPECT_EQ(noms.GetdiiById(type), "regind=4;service=0;linked=1");
}

TEST_F(HostDialogs, TextDialogAndListChoice)
{
    TScriptedDialogs dlg;
    QString text = "стар текст";
    dlg.Modal([&](QWidget& form) {
        EXPECT_EQ(Child<QLabel>(form, "lblPrompt")->text(), "Причина");
        EXPECT_EQ(Child<QPlainTextEdit>(form, "mmText")->toPlainText(), "стар текст");
        Child<QPlainTextEdit>(form, "mmText")->setPlainText("нов\nтекст");
        Click(form, "btnOK");
        return mrNone;
    });
    // The text is passed by reference, both the initial content and the result. OK returns 1 with
    // the new text; the cancel further down returns 0 and must leave the text from this first
    // round.
    EXPECT_EQ(hqe->EditTextDlg("Анулиране", "Причина", text), 1);
    EXPECT_EQ(text, "нов\nтекст");
    dlg.Modal([&](QWidget& form) {
        Click(form, "btnCancel");
        return mrNone;
    });
    EXPECT_EQ(hqe->EditTextDlg("Анулиране", "Причина", text), 0);
    EXPECT_EQ(text, "нов\nтекст");

    int id = 0;
    QString chosen;
    dlg.ChooseId(12, "Изберете ново състояние");
    EXPECT_TRUE(hqe->getSLIdval({{11, "Образувано"}, {12, "Обжалвано"}}, "Състояние", "Изберете ново състояние", id, chosen));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(chosen, "Обжалвано");
    dlg.Cancel();
    EXPECT_FALSE(hqe->getSLIdval({{11, "Образувано"}}, "Състояние", "Изберете", id, chosen));
    // Still 12 from the earlier choice: a cancel does not touch the output values.
    EXPECT_EQ(id, 12);
}

TEST_F(HostDialogs, ActionDialogRunsTheCheckBeforeTheSaveAndGivesThePanelBack)
{
    // The action dialog borrows a panel that lives hidden in another form's layout, so the test
    // builds such a home to see the panel returned to it.
    QWidget home;
    auto* lay = new QVBoxLayout(&home);
    auto* panel = new QWidget(&home);
    panel->setObjectName("pnProcData");
    lay->addWidget(panel);
    panel->hide();
    QStringList calls;
    // Captured by reference by both the handler and the check, so the handler can change the
    // check's answer between two clicks on OK.
    bool checkOk = false;
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& form) {
        EXPECT_TRUE(form.isAncestorOf(panel));
        Click(form, "btnOK");   // the check refuses: the dialog stays
        checkOk = true;
        Click(form, "btnOK");
        return mrNone;
    });
    const int r = hqe->ActionDLG(panel, "Въведете данни за заведено дело", 0,
                                 [&] { calls << "check"; return checkOk; },
                                 [&] { calls << "save"; return true; });
    EXPECT_EQ(r, 1);
    // First OK: check refuses, no save. Second OK: check passes, then save. A save before its
    // check, or after a refusal, would show up in this order.
    EXPECT_EQ(calls, (QStringList{"check", "check", "save"}));
    // The panel must be back under its own parent, since Qt destroys a widget's children with it
    // and a panel left in the dialog would go too.
    EXPECT_EQ(panel->parentWidget(), &home);
    EXPECT_TRUE(panel->isHidden());

    calls.clear();
    dlg.Modal([&](QWidget& form) {
        Click(form, "btnCancel");
        return mrNone;
    });
    EXPECT_NE(hqe->ActionDLG(panel, "x", 0, [&] { calls << "check"; return true; }, [&] { calls << "save"; return true; }), 1);
    // A cancel runs neither the check nor the save, yet the panel still has to go home.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(panel->parentWidget(), &home);
}

TEST_F(HostDialogs, StateLogAndDocumentCard)
{
    const int parent = Scalar("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('21-1', 21, '2026-05-01 09:00') returning doc_id").toInt();
    const int doc = Scalar(QString("insert into documents (doc_idtxt, doc_plugid, doc_dtzav, doc_dtcor, doc_about, doc_parent) "
                                   "values ('3-44', 3, '2026-05-04 10:30', '2026-05-03', 'Наказателно постановление по акт', %1) returning doc_id")
                               .arg(parent))
                        .toInt();
    const int cor = Cor("Фирма ЕООД", "123456789", "Варна");
    Db().ExecSql(QString("insert into doccor (dc_docid, dc_corid, dc_order) values (%1, %2, 0)").arg(doc).arg(cor));
    Db().ExecSql(QString("insert into statelog (stl_docid, stl_type, stl_user, stl_state) values (%1, 1003, %2, 11)").arg(doc).arg(userId));
    Db().ExecSql(QString("insert into statelog (stl_docid, stl_type, stl_user, stl_state) values (%1, 1003, %2, 12)").arg(doc).arg(userId));
    // A log row of another type: the state log asked for 1003 leaves it out, while the document
    // card counts it.
    Db().ExecSql(QString("insert into statelog (stl_docid, stl_type, stl_user, stl_state) values (%1, 3, %2, 1)").arg(doc).arg(userId));
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& form) {
        auto* g = Child<QTableWidget>(form, "grdStates");
        EXPECT_EQ(g->rowCount(), 2);   // only the decree's states
        QStringList states{g->item(0, 1)->text(), g->item(1, 1)->text()};
        // Sorted so that the check does not depend on which of the two rows comes first.
        states.sort();
        EXPECT_EQ(states, (QStringList{"Обжалвано", "Образувано"}));
        EXPECT_EQ(g->item(0, 2)->text(), "Петър Колев");
        return mrOk;
    });
    // The log stores state codes; the pairs passed here give the names shown for 11 and 12.
    hqe->ShowStateLog(doc, 0, 1003, {{11, "Образувано"}, {12, "Обжалвано"}});

    dlg.Modal([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Документ № 3-44");
        EXPECT_EQ(Child<QLabel>(form, "lblNumber")->text(), "3-44");
        // Registration shows date and time, while the document's own date below has no time part.
        EXPECT_EQ(Child<QLabel>(form, "lblRegDate")->text(), "04.05.2026 10:30");
        EXPECT_EQ(Child<QLabel>(form, "lblDocDate")->text(), "03.05.2026");
        EXPECT_EQ(Child<QLabel>(form, "lblKind")->text(), "Наказателни постановления");
        // Built from the parent's number and its registration time.
        EXPECT_EQ(Child<QLabel>(form, "lblParent")->text(), "21-1 от 01.05.2026 09:00");
        auto* cors = Child<QListWidget>(form, "lstCors");
        EXPECT_EQ(cors->count(), 1);
        // Name, identification number with its label, and city are joined by commas in one row.
        EXPECT_EQ(cors->item(0)->text(), "Фирма ЕООД, ЕГН/ЕИК 123456789, Варна");
        EXPECT_EQ(Child<QPlainTextEdit>(form, "mmAbout")->toPlainText(), "Наказателно постановление по акт");
        // All three log rows, as the card does not filter by type.
        EXPECT_EQ(Child<QTableWidget>(form, "grdStates")->rowCount(), 3);
        form.grab().save(tbxtest::ShotPath("document-card.png"));
        tbxtest::ExpectLooksRight(&form);
        return mrOk;
    }, "HostDocumentCard");
    hqe->ShowDocumentInfo(doc);
    // An id without a document raises an error instead of opening an empty card.
    EXPECT_THROW(hqe->ShowDocumentInfo(doc + 1000), EDatabaseError);
}

TEST_F(HostDialogs, InsertdocRegistersAFollowUpDocument)
{
    const int parent = Scalar("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('3-7', 3, localtimestamp) returning doc_id").toInt();
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& form) {
        // The refusal leaves the dialog open, so the same handler can fill in the text and press
        // OK again.
        Click(form, "btnOK");   // no about: refused with a message
        Child<QLineEdit>(form, "edAbout")->setText("Писмо до НАП");
        Click(form, "btnOK");
        return mrNone;
    }, "HostFollowUpDialog");
    dlg.Answer(mrOk, "Въведете относно");
    int id = 0;
    QString number;
    // Stops the test on failure, because the checks below read the row by the returned id.
    ASSERT_TRUE(hqe->insertdoc(parent, 705, 0, id, number));
    EXPECT_GT(id, 0);
    EXPECT_FALSE(number.isEmpty());
    // Joins four columns so that one comparison covers kind, parent, text and number.
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_parent || '|' || doc_about || '|' || doc_idtxt from documents where doc_id = %1").arg(id)),
              QString("705|%1|Писмо до НАП|%2").arg(parent).arg(number));
    dlg.Cancel();
    EXPECT_FALSE(hqe->insertdoc(parent, 705, 0, id, number));
}

TEST_F(HostDialogs, TemplatesAreChosenAndComposedIntoAnHtmlFile)
{
    const int tpl = Scalar("insert into hq_templates (tpl_name, tpl_body) values ('Тест', "
                           "'<p>{doc_kind} № {doc_idtxt}: {doc_about} / {correspondents} / {user}</p>') returning tpl_id").toInt();
    // The text holds <, > and &, which must reach the HTML as characters and not as markup.
    const int doc = Scalar("insert into documents (doc_idtxt, doc_plugid, doc_dtzav, doc_about) values ('21-3', 21, localtimestamp, "
                           "'Нарушение <опасно> & друго') returning doc_id").toInt();
    TScriptedDialogs dlg;
    int chosen = 0;
    dlg.ChooseId(tpl);
    EXPECT_TRUE(hqe->SelectTemplate(chosen));
    EXPECT_EQ(chosen, tpl);
    dlg.Cancel();
    EXPECT_FALSE(hqe->SelectTemplate(chosen));
    // The cancelled choice leaves the earlier id in place.
    EXPECT_EQ(chosen, tpl);

    QString opened;
    // Replaces the opener so that no outside program starts, and records the path. The opener
    // outlives this test and the lambda refers to a local variable, so the previous one is put
    // back right after the call, before any ASSERT that could leave the test early.
    auto previous = SetFileOpener([&](const QString& path) { opened = path; return true; });
    EXPECT_TRUE(hqe->ComposeTemplate(doc, 0, tpl));
    SetFileOpener(previous);
    ASSERT_TRUE(opened.endsWith(".html"));
    EXPECT_TRUE(opened.startsWith(hqe->GetTempDir()));
    QFile f(opened);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Field values are escaped, while the template's own <p> tags are kept. The document has no
    // correspondents, so that place is empty and two spaces remain between the slashes.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "<p>АУАН № 21-3: Нарушение &lt;опасно&gt; &amp; друго /  / Петър Колев</p>");
    f.remove();
}

TEST_F(HostDialogs, InitOriginalViewBindsTheViewToTheHostStore)
{
    TOriginalsView view;
    EXPECT_EQ(view.DBManager(), nullptr);
    hqe->InitOriginalView(&view);
    // Compares addresses: the view works on the context's own database object, not on a second
    // connection.
    EXPECT_EQ(view.DBManager(), &Db());
    hqe->InitOriginalView(nullptr);   // a form without a view: nothing to bind
}
