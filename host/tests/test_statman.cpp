// The state component and its parser over the state slots of one algorithm:
// which states it offers next, what it shows, and how a change goes through
// the form's handler, which may refuse it.
#include "host/comps/StatMan.h"
#include "host/comps/StatParser.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/data/MemTable.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tbx;

namespace {

// Feeds the state component a small algorithm held in memory and checks which next states it
// offers, what it shows and how a change is accepted or refused. Trace turns SlotRow values into
// the dataset that the component and its parser read. The fixture installs handlers that record
// their calls and refuse or raise as two flags say. A click asks the change handler first, and the
// after handler hears of it once the state is taken. The parser is then tested alone, and a last
// test checks the names in the host's state log.
struct SlotRow {
    int group, slotNum, state;
    const char* text;
    // A group number, not a state. A number that no row uses as its group, such as -1, 999999 or 9
    // in kAlgorithm, means nothing is offered next.
    int next;
    int color;
    int action;   // -1: left empty
};

// The columns in the order of the penal decree's trace.
std::shared_ptr<TMemTable> Trace(const std::vector<SlotRow>& rows)
{
    auto t = std::make_shared<TMemTable>();
    t->AddField("pndstgr_groupnum", ftInteger);
    t->AddField("pndstgr_id", ftInteger);
    t->AddField("pndst_id", ftInteger);
    t->AddField("pndstgr_nextstgrp", ftInteger);
    t->AddField("pndstgr_stnum", ftInteger);
    t->AddField("pndst_txt", ftString, 200);
    t->AddField("pndst_color", ftInteger);
    t->AddField("pndst_icon", ftInteger);
    t->AddField("pndstgr_actionid", ftInteger);
    // The rows below do not fill this column, and the change handler's last number comes out as 0.
    t->AddField("pndstgr_spuid", ftInteger);
    t->Open();
    for (const SlotRow& r : rows) {
        t->Append();
        t->FieldByName("pndstgr_groupnum").SetAsInteger(r.group);
        // Slot id and slot number differ on purpose of telling them apart: slot 101 gets id 1101.
        t->FieldByName("pndstgr_id").SetAsInteger(1000 + r.slotNum);
        t->FieldByName("pndst_id").SetAsInteger(r.state);
        t->FieldByName("pndstgr_nextstgrp").SetAsInteger(r.next);
        t->FieldByName("pndstgr_stnum").SetAsInteger(r.slotNum);
        t->FieldByName("pndst_txt").SetAsString(QString::fromUtf8(r.text));
        t->FieldByName("pndst_color").SetAsInteger(r.color);
        t->FieldByName("pndst_icon").SetAsInteger(0);
        // With -1 the field is left null, which the component reports as action 0, not as -1.
        if (r.action >= 0)
            t->FieldByName("pndstgr_actionid").SetAsInteger(r.action);
        t->Post();
    }
    return t;
}

// Group 1 starts; group 2 offers three states; group 4's only state leads to
// a group the algorithm does not have; 202 and 401 are end states of sorts.
const std::vector<SlotRow> kAlgorithm = {
    {1, 101, 11, "Образувано", 2, 2, -1},
    {2, 201, 12, "Връчено", 3, 3, 7},
    {2, 202, 13, "Обжалвано", 4, 1, 2},
    {2, 203, 15, "Спряно", -1, 6, 0},
    {3, 301, 14, "Платено", 999999, 3, 8},
    {4, 401, 16, "Заведено дело", 9, 8, 3},
};

// The numbers stand in the order the handler receives them; the fixture fills them by position, so
// the order must stay.
struct ChangeCall {
    int oldState, newState, action, spare;
};

class StatMan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a single next state the button carries that state's text in place of %s, "Заведено
        // дело" for state 13. With several it shows the fixed caption and the combo lists the
        // states.
        sm.btncaptOne = "%s";
        sm.btncaptMul = "Установи";
        sm.btnHintMul = "Установява избраното състоянието на НП";
        sm.SetCaption("Текущо Състояние");
        sm.SetStateDS(Trace(kAlgorithm));
        sm.onStateChange = [this](tstatman* sender, int o, int n, int a, int s, bool& allow) {
            EXPECT_EQ(sender, &sm);
            // The call is recorded before the handler raises or refuses, so a change that fails is
            // still counted as one call.
            calls.push_back({o, n, a, s});
            if (throwIt)
                throw EDatabaseError("връзката прекъсна");
            allow = allowIt;
        };
        sm.onAfterSetState = [this](tstatman*, int a) { afters.push_back(a); };
    }

    tstatman sm;
    std::vector<ChangeCall> calls;
    std::vector<int> afters;
    // Both flags are read at each call, so a test can switch them between two clicks.
    bool allowIt = true;
    bool throwIt = false;
};

// One status with all that the component should show for it. An empty next list goes with an empty
// button text, and combo is true just where several states are offered.
struct OfferCase {
    const char* name;
    int status;
    const char* label;
    std::vector<int> next;
    const char* button;   // "" no button
    bool combo;
    int action;
};

// Makes googletest print the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class StatManOffers : public StatMan, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(StatManOffers, ShowsTheStateAndOffersItsNextGroup)
{
    const OfferCase& c = GetParam();
    sm.SetstatusId(c.status);
    EXPECT_EQ(sm.statusId(), c.status);
    EXPECT_EQ(sm.lbState->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(sm.NextStates(), c.next);
    EXPECT_EQ(sm.StateAction(), c.action);
    // The component is not shown in this test, so isVisible would be false for all its children.
    // isVisibleTo asks whether the button would appear once its parent does.
    EXPECT_EQ(sm.btnNext->isVisibleTo(&sm), QString::fromUtf8(c.button) != "");
    if (QString::fromUtf8(c.button) != "")
        EXPECT_EQ(sm.btnNext->text(), QString::fromUtf8(c.button));
    EXPECT_EQ(sm.cbNext->isVisibleTo(&sm), c.combo);
    if (c.combo) {
        QStringList texts;
        for (const auto& i : sm.cbNext->IdItems()) texts << i.Text;
        // The three texts can be fixed here because state 11 is the one case that offers a choice.
        EXPECT_EQ(texts, QStringList({"Връчено", "Обжалвано", "Спряно"}));
        EXPECT_EQ(sm.btnNext->toolTip(), "Установява избраното състоянието на НП");
    }
    EXPECT_TRUE(calls.empty()) << "showing a state asks the form nothing";
}

// No state, zero and the unknown 77 all lead to the first group. The states 14, 15 and 16 offer
// nothing for three different reasons: the end number 999999, -1, and a group 9 that does not
// exist. Action 0 belongs to a state whose slot has none, as for 11, while -1 means that no slot
// was found. The two reserved states differ: annulled offers nothing, the manual marker offers the
// start again.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatManOffers,
    ::testing::Values(
        OfferCase{"NoStateYet", -1, "-----------", {11}, "Образувано", false, -1},
        OfferCase{"StateZero", 0, "-----------", {11}, "Образувано", false, -1},
        OfferCase{"StartStateOffersItsGroup", 11, "Образувано", {12, 13, 15}, "Установи", true, 0},
        OfferCase{"MiddleStateOneNext", 13, "Обжалвано", {16}, "Заведено дело", false, 2},
        OfferCase{"EndState", 14, "Платено", {}, "", false, 8},
        OfferCase{"NextGroupNotChosen", 15, "Спряно", {}, "", false, 0},
        OfferCase{"DanglingNextGroup", 16, "Заведено дело", {}, "", false, 3},
        OfferCase{"UnknownStateStartsAgain", 77, "-----------", {11}, "Образувано", false, -1},
        OfferCase{"Annulled", tstatman::cAnulStateId, "Анулирано", {}, "", false, -1},
        OfferCase{"ManualMarker", tstatman::cManChngStateId, "Ръчна промяна на състоянието", {11}, "Образувано", false,
                  -1}),
    [](const ::testing::TestParamInfo<OfferCase>& i) { return std::string(i.param.name); });

// State 13 has colour number 1 and state 16 has 8 in kAlgorithm. Without a state, and for the
// numbers -1 and 10 outside the colour list, the result is black.
TEST_F(StatMan, LabelTakesTheColourOfTheState)
{
    sm.SetstatusId(13);
    EXPECT_EQ(sm.lbState->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    sm.SetstatusId(16);
    EXPECT_EQ(sm.lbState->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    sm.SetstatusId(0);
    EXPECT_EQ(sm.lbState->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(StateColor(10), QColor(Qt::black));
    EXPECT_EQ(StateColor(-1), QColor(Qt::black));
    EXPECT_EQ(StateColor(4), QColor(0xFF, 0xFF, 0x00));
}

TEST_F(StatMan, TheOneButtonSetsTheNextStateThroughTheForm)
{
    sm.SetstatusId(13);
    sm.btnNext->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].oldState, 13);
    EXPECT_EQ(calls[0].newState, 16);
    // The action is that of the slot being entered, 3 for state 16, and not the 2 of the state
    // being left.
    EXPECT_EQ(calls[0].action, 3);
    EXPECT_EQ(calls[0].spare, 0);
    EXPECT_EQ(sm.statusId(), 16);
    EXPECT_EQ(sm.lbState->text(), "Заведено дело");
    EXPECT_EQ(sm.StateAction(), 3);
    EXPECT_EQ(afters, std::vector<int>({3}));
    EXPECT_FALSE(sm.btnNext->isVisibleTo(&sm)) << "the new state leads to no group";
}

TEST_F(StatMan, TheChoiceOfSeveralSetsTheChosenOne)
{
    sm.SetstatusId(11);
    // Index 1 is the second of the offered states 12, 13 and 15, so state 13 is chosen.
    sm.cbNext->SetItemIndex(1);
    sm.btnNext->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].oldState, 11);
    EXPECT_EQ(calls[0].newState, 13);
    EXPECT_EQ(calls[0].action, 2);
    EXPECT_EQ(sm.statusId(), 13);
    EXPECT_EQ(afters, std::vector<int>({2}));
    EXPECT_EQ(sm.NextStates(), std::vector<int>({16}));
}

TEST_F(StatMan, AStateWithoutActionReadsNoAction)
{
    sm.SetstatusId(-1);
    sm.btnNext->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].newState, 11);
    // The slot of state 11 has a null action, which reaches both handlers as 0.
    EXPECT_EQ(calls[0].action, 0);
    EXPECT_EQ(afters, std::vector<int>({0}));
}

// A refusal, and a handler that raises, both leave everything as it was.
TEST_F(StatMan, ARefusedChangeLeavesEverythingAsItWas)
{
    for (bool raise : {false, true}) {
        calls.clear();
        afters.clear();
        // Set anew in each round so that the raising round starts from the same state as the
        // refusing one.
        sm.SetstatusId(11);
        sm.cbNext->SetItemIndex(2);
        allowIt = false;
        throwIt = raise;
        TScriptedDialogs dlg;
        // Only the raising round opens a message. Its answer is queued before the click, because
        // the message is shown during it.
        if (raise)
            dlg.Answer(mrOk, "връзката прекъсна");
        sm.btnNext->click();
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(sm.statusId(), 11);
        EXPECT_EQ(sm.lbState->text(), "Образувано");
        // 0 is the action of state 11, whose slot has none; the refused state 15 also has 0, so
        // the status and the label above are what tell them apart.
        EXPECT_EQ(sm.StateAction(), 0);
        EXPECT_EQ(sm.NextStates(), std::vector<int>({12, 13, 15}));
        EXPECT_TRUE(sm.cbNext->isVisibleTo(&sm));
        EXPECT_TRUE(afters.empty());
        if (raise)
            EXPECT_EQ(dlg.Last().Text, "Грешка при промяна на състоянието :\rвръзката прекъсна");
    }
}

TEST_F(StatMan, PerformCurrentActionPutsADocumentIntoTheStartState)
{
    // The list has one entry for each slot, in slot order, so entry 0 is the start state.
    const TIdItemList items = sm.getItemsList();
    ASSERT_EQ(items.size(), kAlgorithm.size());
    EXPECT_EQ(items[0].Id, 11);
    EXPECT_EQ(items[0].Text, "Образувано");
    EXPECT_EQ(items[5].Id, 16);
    EXPECT_TRUE(sm.PerformCurrentAction(items[0].Id));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].oldState, -1);
    EXPECT_EQ(calls[0].newState, 11);
    EXPECT_EQ(sm.statusId(), 11);
    EXPECT_EQ(afters, std::vector<int>({0}));

    // a refusal from the form leaves the document without a state
    sm.SetstatusId(-1);
    allowIt = false;
    // The refusal comes back as false, with no state set.
    EXPECT_FALSE(sm.PerformCurrentAction(11));
    EXPECT_EQ(sm.statusId(), -1);
    EXPECT_EQ(sm.lbState->text(), "-----------");

    // what the form's handler raises reaches the caller of the call
    throwIt = true;
    // Called from code, the exception passes on to the caller, whereas a click on the button turns
    // it into a message. The state stays unset either way.
    EXPECT_THROW(sm.PerformCurrentAction(11), EDatabaseError);
    EXPECT_EQ(sm.statusId(), -1);
}

TEST_F(StatMan, WithoutAHandlerEveryChangeIsTaken)
{
    sm.onStateChange = nullptr;
    sm.SetstatusId(12);
    sm.btnNext->click();
    // With no handler to ask, state 12 moves on to group 3, whose slot holds state 14 with action
    // 8, and the after handler is still told.
    EXPECT_EQ(sm.statusId(), 14);
    EXPECT_EQ(afters, std::vector<int>({8}));
}

TEST_F(StatMan, TheSameStateInTwoGroupsLeadsOnFromTheSlotChosen)
{
    // state 12 stands in group 1 (leading to 2) and in group 2 (leading to 3)
    sm.SetStateDS(Trace({{1, 101, 12, "Връчено", 2, 3, 1}, {2, 201, 12, "Връчено", 3, 3, 7}, {3, 301, 14, "Платено", 999999, 3, 8}}));
    // By id alone the component cannot tell the two slots apart and takes the first, which leads
    // to group 2 and so offers state 12 again.
    sm.SetstatusId(12);
    EXPECT_EQ(sm.StateAction(), 1) << "the first slot holding the state";
    EXPECT_EQ(sm.NextStates(), std::vector<int>({12}));
    sm.btnNext->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].action, 7);
    // The click has to remember the slot chosen, not just its state. Looking state 12 up by id
    // again would return to the first slot with action 1 and offer 12 without end.
    EXPECT_EQ(sm.StateAction(), 7);
    EXPECT_EQ(sm.NextStates(), std::vector<int>({14}));
}

TEST_F(StatMan, ReadOnlyHidesTheNextStatesButKeepsThePopUpMenu)
{
    QMenu menu;
    menu.addAction("Промени на състоянието");
    sm.PopupMenu = &menu;
    sm.SetstatusId(11);
    sm.SetReadOnly(true);
    EXPECT_TRUE(sm.ReadOnly());
    EXPECT_FALSE(sm.btnNext->isVisibleTo(&sm));
    EXPECT_FALSE(sm.cbNext->isVisibleTo(&sm));
    EXPECT_EQ(sm.lbState->text(), "Образувано");
    // The component must be on screen here, because the context menu really opens at a position on
    // it.
    sm.show();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), sm.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&sm, &e);
    // The menu is still open after sendEvent has returned, so it must be opened without waiting
    // for a choice; a blocking call would hang the test.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    sm.SetReadOnly(false);
    // Both controls come back without the status being set again.
    EXPECT_TRUE(sm.btnNext->isVisibleTo(&sm));
    EXPECT_TRUE(sm.cbNext->isVisibleTo(&sm));
}

TEST_F(StatMan, ANewAlgorithmShowsTheStateAgainAndNoneClearsIt)
{
    sm.SetstatusId(13);
    sm.SetStateDS(Trace({{1, 101, 13, "Обжалвано", -1, 1, 2}}));
    // The status stays 13 while the algorithm changes: the component looks it up again by itself
    // and finds a slot with no next group and action 2.
    EXPECT_EQ(sm.NextStates(), std::vector<int>());
    EXPECT_EQ(sm.StateAction(), 2);
    sm.SetStateDS(nullptr);
    EXPECT_EQ(sm.getItemsList().size(), 0u);
    EXPECT_EQ(sm.lbState->text(), "-----------");
    // With no dataset there is no slot to read, so the action falls back to -1.
    EXPECT_EQ(sm.StateAction(), -1);
    EXPECT_FALSE(sm.btnNext->isVisibleTo(&sm)) << "no algorithm, nothing to offer";
}

TEST_F(StatMan, Picture)
{
    // A narrow setting on purpose of the checks below: the button must still grow to the width its
    // text needs.
    sm.btnWidth = 60;
    sm.SetstatusId(11);
    sm.resize(420, sm.sizeHint().height());
    sm.show();
    // Layout and painting have to be finished before the picture is taken and the widths are read.
    QApplication::processEvents();
    EXPECT_TRUE(sm.grab().save(tbxtest::ShotPath("statman-several.png")));
    tbxtest::ExpectLooksRight(&sm);
    EXPECT_GE(sm.btnNext->width(), sm.btnNext->minimumSizeHint().width());
    sm.SetstatusId(13);
    QApplication::processEvents();
    EXPECT_TRUE(sm.grab().save(tbxtest::ShotPath("statman-one.png")));
    tbxtest::ExpectLooksRight(&sm);
    EXPECT_GE(sm.btnNext->width(), sm.btnNext->fontMetrics().horizontalAdvance("Заведено дело"));
    EXPECT_GE(sm.lbCaption->width(), sm.lbCaption->fontMetrics().horizontalAdvance("Текущо Състояние"));
}

// ------------------------------------------------------------ the parser

TEST(StatParser, ReadsTheServicesColumnOrderAndGivesTheStartState)
{
    // the services' reader puts the step fourth
    auto t = std::make_shared<TMemTable>();
    // The names are the same as in Trace but the order differs, with pndstgr_spuid fourth. A
    // parser that read the columns by their position in Trace would fail here.
    for (const char* f : {"pndstgr_groupnum", "pndstgr_id", "pndst_id", "pndstgr_spuid", "pndstgr_nextstgrp",
                          "pndstgr_stnum", "pndst_txt", "pndst_color", "pndst_icon", "pndstgr_actionid"})
        t->AddField(f, QString(f) == "pndst_txt" ? ftString : ftInteger, 100);
    t->Open();
    // Icon, colour and action are left unset, so the action read below has to come out as 0.
    auto add = [&](int g, int num, int st, int spu, int next, const char* txt) {
        t->Append();
        t->FieldByName("pndstgr_groupnum").SetAsInteger(g);
        t->FieldByName("pndstgr_id").SetAsInteger(num + 5000);
        t->FieldByName("pndst_id").SetAsInteger(st);
        t->FieldByName("pndstgr_spuid").SetAsInteger(spu);
        t->FieldByName("pndstgr_nextstgrp").SetAsInteger(next);
        t->FieldByName("pndstgr_stnum").SetAsInteger(num);
        t->FieldByName("pndst_txt").SetAsString(QString::fromUtf8(txt));
        t->Post();
    };
    // handed over out of order: the slot number decides
    add(2, 201, 32, 0, 999999, "Изпълнена");
    add(1, 101, 31, 44, 2, "Приета");
    tstatparser p;
    p.fillstates(*t);
    ASSERT_EQ(p.Count(), 2);
    // State 31 was added second, but its slot number 101 comes before 201, so it is slot 0 and the
    // start.
    EXPECT_EQ(p.StartState(), 31);
    EXPECT_EQ(p.Slot(0).ServiceStep, 44);
    EXPECT_EQ(p.Slot(0).SlotId, 5101);
    EXPECT_EQ(p.Slot(0).Action, 0);
    // The result holds slot positions, not states: slot 0 leads to group 2, whose single slot is
    // at position 1. An end number and a position outside the list, such as 7, both give an empty
    // list.
    EXPECT_EQ(p.NextSlots(0), std::vector<int>({1}));
    EXPECT_EQ(p.NextSlots(1), std::vector<int>());
    EXPECT_EQ(p.NextSlots(7), std::vector<int>());
    // Gives the position of the slot holding the state, or -1 when no slot has it.
    EXPECT_EQ(p.FindState(32), 1);
    EXPECT_EQ(p.FindState(99), -1);
}

TEST(StatParser, NoRowsNoStartAndAWrongDatasetRaises)
{
    tstatparser p;
    auto empty = Trace({});
    p.fillstates(*empty);
    // The right columns without rows are accepted, and the start state is then 0.
    EXPECT_EQ(p.StartState(), 0);
    EXPECT_TRUE(p.FirstSlots().empty());
    EXPECT_TRUE(p.ItemsList().empty());

    TMemTable other;
    other.AddField("fcval_id", ftInteger);
    other.Open();
    // Missing columns raise even though this table has no rows either, so a wrong dataset is not
    // taken for an empty algorithm.
    EXPECT_THROW(p.fillstates(other), EDatabaseError);
}

// ------------------------------------------------------------ the state log

class StatManLog : public tbxtest::DbTest {};

// A manual change and an annulment write the component's reserved states;
// the host's state log names them although no algorithm lists them.
TEST_F(StatManLog, TheLogNamesTheReservedStates)
{
    const int user = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Петър Колев', 1) returning res_id").toInt();
    tHQExpBase hqe(Db(), user);
    tstatman sm;
    sm.SetStateDS(Trace(kAlgorithm));
    // Mixes two states of the algorithm with the two reserved ones. Document 77 and type 1003 must
    // be the same here and in the ShowStateLog call, or the log would not find the rows.
    for (int state : {11, sm.getManChngId(), 13, sm.getAnulId()})
        Db().ExecSql(QString("insert into statelog (stl_docid, stl_type, stl_user, stl_state) values (77, 1003, %1, %2)")
                         .arg(user)
                         .arg(state));
    TScriptedDialogs dlg;
    QStringList shown;
    dlg.Modal([&](QWidget& form) {
        auto* g = form.findChild<QTableWidget*>("grdStates");
        // Without a table of that name the loop does not run, so the test fails at the comparison
        // instead of crashing inside the dialog.
        for (int r = 0; g && r < g->rowCount(); ++r)
            shown << g->item(r, 1)->text();
        return mrOk;
    });
    // The names handed over come from the algorithm alone, so the two reserved texts expected
    // below must be added by the log itself.
    TIdTextList items;
    for (const TIdItem& i : sm.getItemsList())
        items.push_back({i.Id, i.Text});
    hqe.ShowStateLog(77, 0, 1003, items);
    // Sorted because the test is about the names and not about the order in which the log lists
    // its rows.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Анулирано", "Обжалвано", "Образувано", "Ръчна промяна на състоянието"}));
}

} // namespace
