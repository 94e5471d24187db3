// The constatation-document form as a clerk meets it: the new document's
// defaults, both modes, the author list, the display of stored documents, the
// type change, the prescription grid, classifier editing and the settings menu.
#include "zeda/tests/test_constation_fixture.h"

#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/DBPutGet.h"
#include "host/comps/TNewB.h"
#include "platform/ui/CheckListBox.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

using namespace cdtest;
using zeda::TfrmConstationDoc;

namespace {

class CdForm : public CdFixture {
protected:
    // Registers a document by filling a form and clicking "Запис", and returns its id. The number
    // comes from the count of forms, which NewCd has just raised: the first form of a test gets
    // КП-7000001, the next КП-7000002, so numbers within a test differ. The tweak runs after
    // FillGood and can therefore override its values. A refused save is reported but does not stop
    // the test, and the id returned is then not positive.
    int Registered(const std::function<void(TfrmConstationDoc&)>& tweak = {}, int user = 0)
    {
        TfrmConstationDoc& f = NewCd(user);
        FillGood(f, QString("КП-%1").arg(7000000 + int(cdforms.size())));
        if (tweak)
            tweak(f);
        f.btnSave->click();
        EXPECT_GT(f.CurrentDocId(), 0) << dialogs->Texts().join(" | ").toStdString();
        return f.CurrentDocId();
    }
    QStringList Offered(zeda::TfrmConstationDoc& f)
    {
        QStringList out;
        for (const auto& it : f.Articles()->cbnNaredba->IdItems())
            out << it.Text;
        return out;
    }
};

} // namespace

TEST_F(CdForm, ANewDocumentStartsBlankAtEightWithTheFirstTypeAndTheUserAsAuthor)
{
    TfrmConstationDoc& f = NewCd();
    f.show();
    EXPECT_FALSE(f.dtpProtDate->HasDate());
    EXPECT_EQ(f.dtpProtDate->DisplayFormat(), " ");
    EXPECT_EQ(f.dtpCheckTime->time(), QTime(8, 0, 0));
    EXPECT_EQ(f.cbnFPType->ItemIndex(), 0);
    EXPECT_EQ(f.cbnFPType->Get_ID(), typeKP);
    EXPECT_EQ(f.edPrNumber->text(), "КП-");
    EXPECT_EQ(f.cbnMadeBy->Get_ID(), userId);
    EXPECT_EQ(f.cbnCDSubd->Get_ID(), 2);
    EXPECT_EQ(f.cbnMakerPost->Get_ID(), 1);
    EXPECT_EQ(f.CurrentUserInfo().Rajon, 11);
    EXPECT_EQ(f.editorPrescrbUntermed->Value().toString(), "F");
    EXPECT_EQ(f.AddDocs()->cxvgeInvSent->Value().toString(), "F");
    EXPECT_EQ(f.pgc->tabText(f.pgc->indexOf(f.tsNewProt)), "Въвеждане на нов констативен протокол");
    // another author brings his own subdivision and position
    Choose(f.cbnMadeBy, authorId);
    EXPECT_EQ(f.cbnCDSubd->Get_ID(), 3);
    EXPECT_EQ(f.cbnMakerPost->Get_ID(), 2);
}

// Holds one form in each mode against the same table of controls. lblWrong and lblAnul are false
// in both columns because the stored document is neither marked wrong nor annulled.
TEST_F(CdForm, BothModesShowTheirOwnControls)
{
    const int id = Registered();
    struct Row {
        const char* name;
        std::function<QWidget*(TfrmConstationDoc&)> w;
        bool inNew, inShow;
    };
    const std::vector<Row> rows = {
        {"btnSave", [](TfrmConstationDoc& f) { return f.btnSave; }, true, false},
        {"btnNewCDoc", [](TfrmConstationDoc& f) { return f.btnNewCDoc; }, false, false},
        {"btnShowCD", [](TfrmConstationDoc& f) { return f.btnShowCD; }, false, false},
        {"btnEdit", [](TfrmConstationDoc& f) { return f.btnEdit; }, false, true},
        {"sbReject", [](TfrmConstationDoc& f) { return f.sbReject; }, false, true},
        {"btnAct", [](TfrmConstationDoc& f) { return f.btnAct; }, false, true},
        {"cbWrong", [](TfrmConstationDoc& f) { return f.cbWrong; }, true, false},
        {"lblWrong", [](TfrmConstationDoc& f) { return f.lblWrong; }, false, false},
        {"lbRegInfo", [](TfrmConstationDoc& f) { return f.lbRegInfo; }, false, true},
        {"lblAnul", [](TfrmConstationDoc& f) { return f.lblAnul; }, false, false},
        {"orgvCDoc", [](TfrmConstationDoc& f) { return (QWidget*)f.orgvCDoc; }, true, false},
        {"btnCancel", [](TfrmConstationDoc& f) { return f.btnCancel; }, true, false},
    };
    TfrmConstationDoc& n = NewCd();
    // isVisible() is false for a child of a window that is not shown, so both forms are shown
    // before the table is checked.
    n.show();
    TfrmConstationDoc& s = NewCd(0, 1);
    s.ShowPlug(id);
    s.show();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.w(n)->isVisible(), r.inNew);
        EXPECT_EQ(r.w(s)->isVisible(), r.inShow);
    }
    EXPECT_TRUE(n.edPrNumber->isEnabled());
    EXPECT_FALSE(s.edPrNumber->isEnabled());
    EXPECT_EQ(s.pgc->tabText(s.pgc->indexOf(s.tsNewProt)), "Данни Констативен протокол");
    EXPECT_FALSE(n.pgc->isTabVisible(n.pgc->indexOf(n.tsSearchProt)));
}

// The filter applies only when the user's own department, 3, is among its numbers. "3,,x" still
// counts, as the empty and the unreadable part are passed over; "35" does not, which shows that
// whole numbers are compared and not the digit 3 within a text; "7;drop" has no 3 in it.
TEST_F(CdForm, TheAuthorListFollowsTheDepartmentFilter)
{
    struct Case {
        const char* filter;
        bool filtered;
    };
    for (const Case& c : std::vector<Case>{{"3,7", true}, {"", false}, {"3,,x", true}, {"35", false}, {"7;drop", false}}) {
        SCOPED_TRACE(c.filter);
        // Leaves a single row for this setting in every round; the form is made afterwards so that
        // it opens with the new filter.
        Exec("delete from hsettings where hsid = 20000000 and hs_num = 1");
        Exec(QString("insert into hsettings(hsid, hs_num, hs_text) values (20000000, 1, '%1')").arg(c.filter));
        TfrmConstationDoc& f = NewCd();
        QStringList names;
        for (const auto& it : f.cbnMadeBy->IdItems())
            names << it.Text;
        // the user is of department 3; department 35 is another one
        EXPECT_EQ(names.contains("Петър Архивов"), !c.filtered);
        EXPECT_TRUE(names.contains("Иван Петров"));
        EXPECT_FALSE(names.contains("Напуснал Служител"));
    }
}

// Prepares a plain document and four that differ from it in one respect, then shows each in a form
// of its own. The annulment and the act go in by SQL, while the wrong mark is set on the form,
// through the tweak of Registered.
TEST_F(CdForm, StoredDocumentsShowTheirMarksTheActAndTheEditRight)
{
    const int plain = Registered();
    const int annulled = Registered();
    Exec(QString("update constationdocs set cntd_anul = 't', cntd_anulreason = 'грешка' where cntd_id = %1").arg(annulled));
    const int wrong = Registered([](TfrmConstationDoc& f) {
        f.cbWrong->setChecked(true);
    });
    const int withAct = Registered();
    // The act is a bare row of documents with plug 21; the button caption is made of its number
    // and date: АУ-77 and 2026-03-04 give "№ АУ-77/04.03.2026".
    Exec(QString("insert into documents(doc_id, doc_idtxt, doc_dtzav, doc_plugid) values (880001, 'АУ-77', '2026-03-04', 21)"));
    Exec(QString("update constationdocs set cntd_actid = 880001 where cntd_id = %1").arg(withAct));
    const int byOther = Registered({}, authorId);
    struct Case {
        const char* name;
        int id;
        bool anul, wrongMark, edit, act;
        QString actText;
    };
    const std::vector<Case> cases = {
        {"plain", plain, false, false, true, true, "Акт : Не е регистриран"},
        {"annulled", annulled, true, false, false, false, "Акт : Не е регистриран"},
        {"wrong", wrong, false, true, false, false, "Акт : Не е регистриран"},
        {"with an act", withAct, false, false, true, true, "Акт : № АУ-77/04.03.2026 "},
        // with no rights row for the plug everyone may edit
        {"another's", byOther, false, false, true, true, "Акт : Не е регистриран"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmConstationDoc& v = NewCd(0, 1);
        v.ShowPlug(c.id);
        v.show();
        EXPECT_EQ(v.lblAnul->isVisible(), c.anul);
        EXPECT_EQ(v.lblWrong->isVisible(), c.wrongMark);
        EXPECT_EQ(v.btnEdit->isVisible(), c.edit);
        EXPECT_EQ(v.sbReject->isVisible(), c.edit);
        EXPECT_EQ(v.btnAct->isVisible(), c.act);
        EXPECT_EQ(v.btnAct->text().remove(QLatin1Char('&')), c.actText);
        // The expected colour is derived from the expected text: green when it holds a № and so an
        // act, red when no act is registered.
        EXPECT_EQ(v.btnAct->palette().color(QPalette::ButtonText), c.actText.contains("№") ? QColor(0, 128, 0) : QColor(255, 0, 0));
        EXPECT_TRUE(v.lbRegInfo->text().startsWith(QString("Протокол за проверка № КП-")));
        EXPECT_TRUE(v.lbRegInfo->text().contains(" изготвен от ")) << v.lbRegInfo->text().toStdString();
        EXPECT_EQ(v.edtCheckObject->text(), "Търговска къща ЕООД");
        EXPECT_EQ(v.edPrNumber->text(), Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(c.id)));
    }
    // the edit right: the plug's right, or the author himself
    Exec("insert into plugrights(pr_plugid, pr_resid, pr_class, pr_canedit, pr_canreg) values (20, 0, 2, 'F', 'T')");
    // With a rights row that denies editing, the same document gives two answers: its author still
    // sees the edit button, another clerk does not.
    struct Right {
        const char* name;
        int user;
        bool edit;
    };
    for (const Right& r : std::vector<Right>{{"the author", authorId, true}, {"another clerk", archivistId, false}}) {
        SCOPED_TRACE(r.name);
        TfrmConstationDoc& v = NewCd(r.user, 1);
        v.ShowPlug(byOther);
        v.show();
        EXPECT_EQ(v.btnEdit->isVisible(), r.edit);
    }
}

TEST_F(CdForm, ShowingAStoredDocumentTakesNoNewDocumentSteps)
{
    const int id = Registered();
    // the host's shared document object holds another document's parameters
    TfrmConstationDoc& v = NewCd(0, 1);
    tbx::tHQDocbase* doc = HostOf(hosts.size() - 1).GetHQDoc();
    // Documents of typeKP use register index 5, so a 4 left over from here would show up in the
    // comparison after ShowPlug.
    doc->SetFromDii("regind=4");
    v.ShowPlug(id);
    EXPECT_EQ(doc->RegIndId, Scalar(QString("select doc_regind from documents where doc_id=%1").arg(id)).toInt());
    EXPECT_EQ(v.edPrNumber->text(), Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)));
    // "Запис" serves an edit even when the form entered a type without parameters before
    TfrmConstationDoc& u = NewCd();
    Choose(u.cbnFPType, typeBare);
    ASSERT_FALSE(u.btnSave->isEnabled());
    u.SetShowMode(1);
    u.ShowPlug(id);
    // setChecked() does not emit clicked(), so the handler is called by hand once the button is
    // down.
    u.btnEdit->setChecked(true);
    u.btnEditClick();
    EXPECT_TRUE(u.btnSave->isEnabled());
    // a stored ordinance the type no longer offers still shows, and an edit keeps it
    zeda::tCDAIMan lists(&Db(), 20000001);
    // The list is read, changed in memory and written back; entry 0 belongs to the type at
    // position 0, typeKP. It now offers only ordTrade, while the stored document has ordRed.
    lists.ReadfromDB(2, 0);
    lists.setaddinfo(0, zeda::tCDAddInfo{QString::number(ordTrade)});
    lists.SavetoDB(0);
    TfrmConstationDoc& w = NewCd(0, 1);
    w.ShowPlug(id);
    w.show();
    EXPECT_EQ(w.Articles()->cbnNaredba->Get_ID(), ordRed);
    w.btnEdit->click();
    Type(w.edtCheckComment, " още");
    w.btnSave->click();
    EXPECT_FALSE(w.InEdit()) << dialogs->Texts().join(" | ").toStdString();
    EXPECT_EQ(Scalar(QString("select cntd_naredba from constationdocs where cntd_id=%1").arg(id)).toInt(), ordRed);
}

// Walks through the three sources of the ordinance list, from weakest to strongest: the ordinances
// linked to no type, those linked to the chosen type, and the type's own stored list. After a
// change in the database the test goes to typeBare and back, so that choosing typeKP is a real
// change and fills the list anew.
TEST_F(CdForm, TheTypeGivesParametersPrefixAndOrdinances)
{
    TfrmConstationDoc& f = NewCd();
    f.show();
    // no parameters: red, and "Запис" disabled
    Choose(f.cbnFPType, typeBare);
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_EQ(f.cbnFPType->palette().color(QPalette::Text), QColor(255, 0, 0));
    Choose(f.cbnFPType, typeKP);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(f.edPrNumber->text(), "КП-");
    EXPECT_EQ(f.cbnFPType->palette().color(QPalette::Text), f.palette().color(QPalette::Text));
    // no list of its own and no linked ordinance: the unlinked ones
    EXPECT_EQ(Offered(f), QStringList({"Наредба за обществения ред", "Наредба за търговията"}));
    // ordinances linked to the type
    const int linked = NewLinked(108, "Наредба за рекламата", typeKP);
    Choose(f.cbnFPType, typeBare);
    Choose(f.cbnFPType, typeKP);
    EXPECT_EQ(Offered(f), QStringList({"Наредба за рекламата"}));
    // the type's own list, read as integers
    zeda::tCDAIMan lists(&Db(), 20000001);
    lists.ReadfromDB(2, 0);
    // Only the parts that are integers count: ordTrade and linked stay, "x) or (1=1" is dropped,
    // and the order of the list is kept.
    lists.setaddinfo(0, zeda::tCDAddInfo{QString("%1,%2,x) or (1=1").arg(ordTrade).arg(linked)});
    lists.SavetoDB(0);
    Choose(f.cbnFPType, typeBare);
    Choose(f.cbnFPType, typeKP);
    EXPECT_EQ(Offered(f), QStringList({"Наредба за търговията", "Наредба за рекламата"}));
    // a type added at the end keeps the positions of the others
    const int late = NewValue(20000000, "А-протокол", "regind=5");
    TfrmConstationDoc& g = NewCd();
    EXPECT_EQ(g.cbnFPType->IdAt(0), typeKP);
    EXPECT_EQ(g.cbnFPType->IdAt(2), late);
    Choose(g.cbnFPType, typeKP);
    EXPECT_EQ(Offered(g), QStringList({"Наредба за търговията", "Наредба за рекламата"}));
}

// An edit by the clerk is played as SetValue followed by the EditValueChanged signal, so that the
// rule runs on the new value. The term and the "Безсрочно" box exclude each other, and clearing
// the term from code must not set off the rule that unticks the box.
TEST_F(CdForm, ThePrescriptionGridRules)
{
    TfrmConstationDoc& f = NewCd();
    f.show();
    f.editorPrescrbTerm->SetValue(tbx::EncodeDate(2026, 5, 1).Value);
    // the clerk ticks "Безсрочно": the term goes, the box stays ticked
    f.editorPrescrbUntermed->SetValue("T");
    emit f.vgCheckData->EditValueChanged(f.editorPrescrbUntermed);
    EXPECT_TRUE(f.editorPrescrbTerm->IsNull());
    EXPECT_EQ(f.editorPrescrbUntermed->Value().toString(), "T");
    // the clerk's own term unticks it
    f.editorPrescrbTerm->SetValue(tbx::EncodeDate(2026, 6, 1).Value);
    emit f.vgCheckData->EditValueChanged(f.editorPrescrbTerm);
    EXPECT_EQ(f.editorPrescrbUntermed->Value().toString(), "F");
    // an ordinance brings its kinds of problem
    Choose(f.Articles()->cbnNaredba, ordTrade);
    ASSERT_EQ(f.editorProblemType->Properties()->Count(), 1);
    EXPECT_EQ(f.editorProblemType->Properties()->TextOfId(problemTrade), "Без разрешително");
    // the list rows show the text of the stored id, nothing for an unknown one
    f.editorStatus->SetValue(statusOpen);
    EXPECT_EQ(f.editorStatus->DisplayText(), "Отворен");
    f.editorStatus->SetValue(987654);
    EXPECT_EQ(f.editorStatus->DisplayText(), "");
}

// The host records each request for the classifier editor in FclfCalls and runs the FclfEdit hook
// in its place, so the test can add a row as an administrator would in the editor.
TEST_F(CdForm, CtrlEnterEditsClassifiersForAdministratorsOnly)
{
    Exec(QString("update resolutors_nom set res_class = 1 where res_id = %1").arg(userId));
    TfrmConstationDoc& f = NewCd();
    f.show();
    ActHost& h = HostOf(hosts.size() - 1);
    f.Articles()->cbnNaredba->setidx(-1);
    f.vgCheckData->SetFocusedRow(f.editorProblemType);
    dialogs->Answer(tbx::mrOk, "Първо изберете наредба");
    f.vgCheckDataCtrlEnter();
    EXPECT_TRUE(h.FclfCalls.empty());
    Choose(f.Articles()->cbnNaredba, ordRed);
    h.FclfEdit = [&] { NewLinked(20000003, "Шум", ordRed); };
    f.vgCheckDataCtrlEnter();
    ASSERT_EQ(h.FclfCalls.size(), 1u);
    EXPECT_EQ(h.FclfCalls[0].first, 20000003);
    EXPECT_EQ(f.editorProblemType->Properties()->Count(), 2);
    EXPECT_TRUE(f.cbnFPType->toolTip().contains("Ctrl+Enter"));
    // Ctrl+Enter on the ordinance list refills it as the type gives it
    h.FclfEdit = [&] { NewValue(108, "Наредба за шума", QString()); };
    f.cbnNaredbaKeyDown(f.Articles()->cbnNaredba);
    EXPECT_EQ(h.FclfCalls.back().first, 108);
    EXPECT_EQ(Offered(f).size(), 3);
    // a clerk: no editor, no key in the hints
    TfrmConstationDoc& c = NewCd(authorId);
    ActHost& hc = HostOf(hosts.size() - 1);
    Choose(c.Articles()->cbnNaredba, ordRed);
    c.vgCheckData->SetFocusedRow(c.editorProblemType);
    c.vgCheckDataCtrlEnter();
    // The handlers are called directly, so the refusal has to come from them and not from a hidden
    // button or a key that is not passed on.
    c.cbnNaredbaKeyDown(c.Articles()->cbnNaredba);
    c.cbnFPTypeCtrlEnter();
    EXPECT_TRUE(hc.FclfCalls.empty());
    EXPECT_FALSE(c.cbnFPType->toolTip().contains("Ctrl+Enter"));
    // This form is not shown, so isVisible() would be false for any button; isVisibleTo() tells
    // whether the button itself is hidden.
    EXPECT_FALSE(c.btnTune->isVisibleTo(&c));
}

// Runs the menu items with scripted answers and reads the settings back from hsettings, where hsid
// 20000000 holds the departments under number 1 and the late day under number 2. A refused or
// cancelled entry has to leave the former value in place.
TEST_F(CdForm, TheSettingsMenu)
{
    Exec(QString("update resolutors_nom set res_class = 1 where res_id = %1").arg(userId));
    TfrmConstationDoc& f = NewCd();
    f.show();
    ActHost& h = HostOf(hosts.size() - 1);
    // the late day: 0 and 32 refused, 15 stored
    for (int bad : {0, 32}) {
        dialogs->Number(bad, "Крайна дата").Answer(tbx::mrOk, "Въведената стойност не е коректна!");
        f.miLate->trigger();
        EXPECT_EQ(f.LateDay(), -1);
    }
    dialogs->Number(15, "Крайна дата");
    f.miLate->trigger();
    EXPECT_EQ(f.LateDay(), 15);
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 20000000 and hs_num = 2"), "15");
    // the departments: chosen, cancelled, all removed (No, then Yes)
    h.DestAnswer = "3,7";
    f.miFilterDests->trigger();
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 20000000 and hs_num = 1"), "3,7");
    h.DestOk = false;
    h.DestAnswer = "5";
    f.miFilterDests->trigger();
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 20000000 and hs_num = 1"), "3,7");
    h.DestOk = true;
    // An empty choice removes the filter altogether, so the form asks first; No keeps 3,7, and Yes
    // stores the empty text.
    h.DestAnswer = "";
    dialogs->Answer(tbx::mrNo, "Ще бъдат премахнати всички избрани отдели");
    f.miFilterDests->trigger();
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 20000000 and hs_num = 1"), "3,7");
    EXPECT_EQ(h.DestItems.size(), 2u);
    dialogs->Answer(tbx::mrYes, "Ще бъдат премахнати всички избрани отдели");
    f.miFilterDests->trigger();
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 20000000 and hs_num = 1"), "");
    // the ordinances of the type
    dialogs->CheckIds({ordTrade}, "Наредби");
    f.miNaredbi->trigger();
    EXPECT_EQ(Offered(f), QStringList({"Наредба за търговията"}));
    // "Настройки" opens its menu at the button
    f.btnTune->setFocus();
    // The timer is set before the click because an open menu can hold the click in an event loop
    // of its own; the timer then fires inside that loop and closes the menu.
    QTimer::singleShot(0, [&] { f.pmSetUp->close(); });
    f.btnTune->click();
    // Fails when a queued answer was not used, that is, when an expected dialog did not open.
    EXPECT_EQ(dialogs->Pending(), 0);
}

TEST_F(CdForm, EveryPanelGoesHomeBeforeItsSubFormIsFreed)
{
    const int id = Registered();
    for (int round = 0; round < 2; ++round) {
        // Made outside NewCd so that the test decides when the form is destroyed; the second round
        // repeats all the steps after the first form is gone.
        auto f = std::make_unique<TfrmConstationDoc>();
        f->Init(&Host());
        f->SetShowMode(2);
        f->SetShowMode(1);
        f->ShowPlug(id);
        f->PrepareSearchPan();
        f->sbNaredbaTreeClick();
        ASSERT_NE(f->SrcArticles(), nullptr);
        EXPECT_TRUE(f->srcgrbArticles->isVisibleTo(f.get()) || !f->isVisible());
        // QPointer becomes null by itself when the widget is deleted, so it can be asked after
        // reset() whether the grid went with the form.
        QPointer<QWidget> grid = f->Address()->vgAddress;
        f.reset();
        EXPECT_TRUE(grid.isNull());
    }
}

// The host answers from CorAnswers and logs each request in CorCalls, with Kind 0 for a search by
// name and 1 for one by identifier. An answer of 0 or -1 means that nothing was chosen: the id
// stays 0 and the text is left alone.
TEST_F(CdForm, ChoosersFillThePartiesAndAChooserThatGivesNoneLeavesWhatWasTyped)
{
    const int cor = NewCor("Сладкарница Роза ООД", "130130130");
    TfrmConstationDoc& f = NewCd();
    f.show();
    ActHost& h = HostOf(hosts.size() - 1);
    // nothing typed: no chooser at all
    f.btnCheckObject->click();
    EXPECT_TRUE(h.CorCalls.empty());
    // the chooser gives none: the id stays 0, the fields as typed
    Type(f.edtCheckObject, "Роза");
    h.CorAnswers = {0};
    f.btnCheckObject->click();
    ASSERT_EQ(h.CorCalls.size(), 1u);
    EXPECT_EQ(h.CorCalls[0].Kind, 0);
    EXPECT_EQ(f.CheckObjCorId(), 0);
    EXPECT_EQ(f.edtCheckObject->text(), "Роза");
    // by the identifier first
    Type(f.edtCheckObjEIK, "130");
    h.CorAnswers = {cor};
    f.btnCheckObject->click();
    // Both fields are filled now, and the identifier wins over the name. The key is the part
    // typed, 130; the chosen row then replaces both fields with its full name and number.
    EXPECT_EQ(h.CorCalls.back().Kind, 1);
    EXPECT_EQ(h.CorCalls.back().Key, "130");
    EXPECT_EQ(f.CheckObjCorId(), cor);
    EXPECT_EQ(f.edtCheckObject->text(), "Сладкарница Роза ООД");
    EXPECT_EQ(f.edtCheckObjEIK->text(), "130130130");
    // a person present
    Type(f.edtFirmWitn1Name, "Сладк");
    h.CorAnswers = {-1};
    f.btnChooseFirmWit1->click();
    EXPECT_EQ(f.FirmWitn1CorId(), 0);
    EXPECT_EQ(f.edtFirmWitn1Name->text(), "Сладк");
    h.CorAnswers = {cor};
    f.btnChooseFirmWit2->click();   // nothing typed in line 2
    EXPECT_EQ(f.FirmWitn2CorId(), 0);
    h.CorAnswers = {cor};
    f.btnChooseFirmWit1->click();
    EXPECT_EQ(f.FirmWitn1CorId(), cor);
    EXPECT_EQ(f.edtfirmWitn1EGN->text(), "130130130");
    // a witness from the employees: name, card number and position
    dialogs->ChooseId(authorId, "Служител");
    f.btnChooseWitn2->click();
    EXPECT_EQ(f.edtWitn2Name->text(), "Мария Георгиева");
    EXPECT_EQ(f.edtWitn2EGN->text(), "ИК-2002");
    EXPECT_EQ(f.edtWitn2Post->text(), "Старши инспектор");
    // the employee picker sets the author
    h.UserAnswers = {archivistId};
    f.btnGetMadeBy->click();
    EXPECT_EQ(f.cbnMadeBy->Get_ID(), archivistId);
}

TEST_F(CdForm, TheCheckTimeGoesWithTheDateAndTheCalendarWarnsOfALateDate)
{
    // The first day of the month is the limit here, so the result depends as little as possible on
    // the day the test is run.
    Exec("insert into hsettings(hsid, hs_num, hs_text) values (20000000, 2, '1')");
    TfrmConstationDoc& f = NewCd();
    f.show();
    f.dtpProtDate->UserSetDate(tbx::Date());
    f.dtpCheckTime->setTime(QTime(9, 30));
    EXPECT_EQ(f.dtpProtDate->dateTime().time(), QTime(9, 30));
    EXPECT_EQ(f.dtpProtDate->QDateValue(), QDate::currentDate());
    // addMonths() cuts the day to the length of the target month, so 31 March gives the last day
    // of February and the date surely lies in the month before.
    f.dtpProtDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate().addMonths(-1)));
    dialogs->Answer(tbx::mrOk, "Не може да регистрирате КП от миналия месец!");
    // The calendar is not opened in the test, so its closing is signalled by hand; the warning
    // hangs on that signal.
    emit f.dtpProtDate->CloseUp();
    EXPECT_EQ(dialogs->Pending(), 0);
}

// Fills conditions of several kinds, clears, and checks two groups: the number, the types and the
// dates go back to their defaults, while the other conditions set here and the ticked entry of
// clbFields stay.
TEST_F(CdForm, ClearingTheSearchKeepsWhatTheClerkKeeps)
{
    TfrmConstationDoc& f = NewCd(0, 0);
    f.PrepareSearchPan();
    Type(f.srcCDNumber, "КП-1");
    Type(f.srcCarNumber, "СА");
    Type(f.srcWitnPost, "инсп");
    f.srccbbAnul->setChecked(true);
    f.srccbWrong->setChecked(true);
    f.srccbCreatedDate->setChecked(true);
    f.srccbnObjectKind->setidx(1);
    f.srccbNaredba->setidx(ordRed);
    f.srcCDType->SetCheckedItemsbyids(QString::number(typeKP));
    f.srcbtn3stObjName->SetState(2);
    f.clbFields->SetChecked(0, true);
    f.ClearConditions();
    EXPECT_EQ(f.srcCDNumber->text(), "");
    EXPECT_FALSE(f.srccbCreatedDate->isChecked());
    EXPECT_TRUE(f.srcCDType->CheckedIdList().empty());
    // The default period runs from 30 days ago up to today: on 31 March it starts on 1 March.
    EXPECT_EQ(f.srcCDDateMin->QDateValue(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(f.srcCDDateMax->QDateValue(), QDate::currentDate());
    EXPECT_EQ(f.srcCarNumber->text(), "СА");
    EXPECT_EQ(f.srcWitnPost->text(), "инсп");
    EXPECT_TRUE(f.srccbbAnul->isChecked());
    EXPECT_TRUE(f.srccbWrong->isChecked());
    EXPECT_EQ(f.srccbnObjectKind->Get_ID(), 1);
    EXPECT_EQ(f.srccbNaredba->Get_ID(), ordRed);
    EXPECT_EQ(f.srcbtn3stObjName->State(), 2);
    EXPECT_TRUE(f.clbFields->Checked(0));
}
