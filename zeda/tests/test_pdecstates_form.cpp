// The state-algorithm editor driven as an administrator drives it: the
// algorithms, the states, the tree of groups and slots, every kind of drop,
// the pop-up menu and the Delete key, and what each leaves in the tables.
#include "zeda/tests/test_pdecstates_fixture.h"

#include "zeda/states/PDStateTrace.h"

#include <QAction>
#include <QDropEvent>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

using namespace pdstest;
using zedatest::KeyClick;

namespace {

// Runs the state-algorithm editor on a small seeded set of algorithms and checks what each action
// leaves in three places: the tree, the records behind its nodes and the database rows. A test
// seeds, opens the form, queues the dialog answers and then acts through widgets or the form's
// drop methods. Where nothing may change, Dump() is compared before and after. Nodes are looked up
// again after each action, because a reload of the tree may replace them. The fixture also fails a
// test in which a box opens while a transaction is open.
class StatesEditor : public StatesFixture {
protected:
    // Gives one slot as state|next group|action|step. A null action prints as -99, since 0 is a
    // real action, and a null step as 0. Slot 301 of the seed reads as the id of "Платено"
    // followed by |-1|8|0. A slot that does not exist gives an empty string. Algorithm and use are
    // both needed because the same slot numbers recur in other algorithms.
    QString SlotRow(int alg, int slotNum, int use = 1)
    {
        return Scalar(QString("select concat_ws('|', pndstgr_stid, pndstgr_nextstgrp, coalesce(pndstgr_actionid, -99), "
                              "coalesce(pndstgr_spuid, 0)) from pndstgroups where pndstgr_algid = %1 and pndstgr_use = %2 and "
                              "pndstgr_stnum = %3").arg(alg).arg(use).arg(slotNum));
    }
};

// A slot line shows the state, its slot number, where it leads and its action. The stored next
// group 2 shows as that group's name, 999999 as "Крайно състояние" and -1 as "Следваща група". A
// service step hangs below its slot as a child line. Several tests use positions in this list: 2
// is "Образувано", 5 "Връчено", 6 "Обжалвано".
const QStringList kSeededTree = {
    "Стандартен ред",
    "  Начало [100]",
    "    Образувано [101] [Връчване] [Действие : Без действие]",
    "      Стъпка № 3 задача № 12",
    "  Връчване [200]",
    "    Връчено [201] [Плащане] [Действие : НП - Получаване на известие]",
    "    Обжалвано [202] [Крайно състояние] [Действие : НП - Завеждане на дело]",
    "  Плащане [300]",
    "    Платено [301] [Следваща група] [Действие : НП - Генериране на вземане]",
};

// ------------------------------------------------------------------ opening

TEST_F(StatesEditor, OpensWithTheAlgorithmOfTheDecreeType)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    EXPECT_EQ(f.windowTitle(), "Състояния на наказателни постановления");
    EXPECT_TRUE(Db().ReraiseExceptions);
    EXPECT_EQ(f.CurrentAlgorithm(), 1);
    EXPECT_EQ(f.cbAlgs->Get_ID(), 1);
    EXPECT_EQ(f.cbAlgs->Text(), "Стандартен ред");
    EXPECT_EQ(f.cbAlgs->Count(), 2) << "the decrees' algorithms only";
    EXPECT_EQ(TreeTexts(), kSeededTree);
    EXPECT_TRUE(Node("Връчване [200]")->isExpanded());
    // The map goes from group number to name. The tree needs it to turn the next group stored in a
    // slot into a caption.
    EXPECT_EQ(f.GroupNames(), (std::map<int, QString>{{1, "Начало"}, {2, "Връчване"}, {3, "Плащане"}}));
    // the use's states in the order of their ids; the reserved two are never listed
    EXPECT_EQ(ListTexts(), QStringList({"Образувано", "Връчено", "Обжалвано", "Платено", "Неизползвано"}));
    // Each list line carries the state's id in UserRole, so a pick is tied to the id and not to
    // the name, which need not be unique.
    EXPECT_EQ(f.lstStates->item(2)->data(Qt::UserRole).toInt(), sAppealed);
    EXPECT_EQ(f.CurrentState(), 0);
    EXPECT_EQ(f.cbColor->count(), 10);
    EXPECT_EQ(f.cbColor->itemText(8), "Тъмно син");
    EXPECT_EQ(f.cbColor->currentIndex(), 0);
    EXPECT_EQ(f.cbStateURI->count(), 4);
    EXPECT_EQ(f.cbStateURI->itemText(2), "Временно спряна");
    // The position in this list is the action's number as stored in a slot: the 8 of slot 301 is
    // the ninth and last entry.
    ASSERT_EQ(f.StateActions().size(), 9u);
    EXPECT_EQ(f.StateActions()[3].Text, "НП - Изпращане на писмо до АДВ");
    // slot records as the tree holds them
    const zeda::TPunDecState* r = zeda::TfrmPDecStates::RecordOf(Node("Обжалвано"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GroupNum, 2);
    EXPECT_EQ(r->StateId, sAppealed);
    EXPECT_EQ(r->NextGroup, 999999);
    EXPECT_EQ(r->SlotNum, 202);
    EXPECT_FALSE(r->GroupFl);
    EXPECT_EQ(r->ColorIdx, 1);
    EXPECT_EQ(r->Action, 2);
    const zeda::TPunDecState* g = zeda::TfrmPDecStates::RecordOf(Node("Начало"));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GroupFl);
    // A group has a pndstates row of its own, and its record carries that row's id. Its slot
    // number is the header slot, group number times 100, so 100 for group 1.
    EXPECT_EQ(g->StateId, g1);
    EXPECT_EQ(g->SlotNum, 100);
    // The root and the step lines have no slot of their own, hence no record. Code that handles a
    // node has to test for null before it reads one.
    EXPECT_EQ(zeda::TfrmPDecStates::RecordOf(f.tvStateGroups->topLevelItem(0)), nullptr);
    EXPECT_EQ(zeda::TfrmPDecStates::RecordOf(Node("Стъпка")), nullptr);
    // The record keeps the id of the service_path row and not the step number 3 that the tree
    // shows.
    EXPECT_EQ(zeda::TfrmPDecStates::RecordOf(Node("Образувано"))->ServiceStep, step);
}

TEST_F(StatesEditor, WithoutADecreeTypeNoGroupCanBeAdded)
{
    SeedDecreeAlgorithm();
    const QString before = Dump();
    // Algorithm 0 means that none is given. The tree still gets a root with a general caption, but
    // no algorithm is selected in the combo box.
    auto& f = OpenForm(0);
    EXPECT_EQ(f.cbAlgs->Get_ID(), -1);
    EXPECT_EQ(TreeTexts(), QStringList({"Групи състояния"}));
    // The click must stop before it asks for a name. A group saved without an algorithm would land
    // under number 0, where no algorithm could show it; the count below checks for that.
    f.btnNewGrp->click();
    ASSERT_EQ(dialogs->Blinks().size(), 1u);
    EXPECT_EQ(dialogs->Blinks()[0].Control, "cbAlgs");
    EXPECT_EQ(dialogs->Blinks()[0].Text, "Изберете алгоритъм");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(TreeTexts(), QStringList({"Групи състояния"}));
    EXPECT_EQ(Count("pndstgroups", "pndstgr_algid = 0"), 0);
}

TEST_F(StatesEditor, AnAlgorithmThatDoesNotExistLeavesTheTreeEmpty)
{
    SeedDecreeAlgorithm();
    // Queued before OpenForm, because the box appears while the form is being opened. Unlike
    // number 0, an unknown number leaves the tree without even a root.
    dialogs->Answer(tbx::mrOk, "Не е намерен посоченият алгоритъм");
    auto& f = OpenForm(7);
    EXPECT_EQ(dialogs->Last().Text, "Не е намерен посоченият алгоритъм");
    EXPECT_EQ(f.tvStateGroups->topLevelItemCount(), 0);
    EXPECT_EQ(f.cbAlgs->Get_ID(), -1);
    f.btnNewGrp->click();
    EXPECT_EQ(dialogs->Blinks().size(), 1u) << "no algorithm is chosen";
}

TEST_F(StatesEditor, ServesTheServicesToo)
{
    SeedDecreeAlgorithm();
    // Use 2 has an algorithm 1 as well, with a slot 101 like the decrees. Captions, states and
    // slots must all be picked by use, or the two sets would mix.
    auto& f = OpenForm(1, 2);
    EXPECT_EQ(f.windowTitle(), "Състояния на услуги");
    EXPECT_EQ(f.cbAlgs->Count(), 1);
    EXPECT_EQ(f.cbAlgs->Text(), "Услуга по регистрация");
    EXPECT_EQ(ListTexts(), QStringList({"Приета услуга"}));
    EXPECT_EQ(TreeTexts(), QStringList({"Услуга по регистрация", "  Приемане [100]",
                                        "    Приета услуга [101] [Крайно състояние] [Действие : Услугата е изпълнена]"}));
}

TEST_F(StatesEditor, ChoosingAnotherAlgorithmLoadsItsTree)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // Choose also emits activated(), since QComboBox does not send that signal when the index is
    // set by code. IndexOfId is needed because a position in the box is not an algorithm number.
    Choose(f.cbAlgs, f.cbAlgs->IndexOfId(2));
    EXPECT_EQ(f.CurrentAlgorithm(), 2);
    EXPECT_EQ(TreeTexts(), QStringList({"Съкратен ред", "  Друго начало [100]",
                                        "    Платено [101] [Крайно състояние] [Действие : Без действие]"}));
    // The names are replaced and not merged. Groups 2 and 3 left over from the first algorithm
    // would give captions to routes that lead nowhere here.
    EXPECT_EQ(f.GroupNames(), (std::map<int, QString>{{1, "Друго начало"}}));
}

// A slot whose group's header is gone cannot stand anywhere and is left out.
TEST_F(StatesEditor, ASlotWithoutItsGroupIsLeftOut)
{
    SeedDecreeAlgorithm();
    Exec("delete from pndstgroups where pndstgr_stnum = 300 and pndstgr_algid = 1 and pndstgr_use = 1");
    OpenForm(1);
    // The first seven lines end with "Обжалвано". The header [300] was deleted, and slot 301,
    // still in the table, has no node to hang under, so both lines go.
    QStringList expected = kSeededTree.mid(0, 7);
    // and the slot that leads there names no group it could show
    expected[5] = "    Връчено [201] [] [Действие : НП - Получаване на известие]";
    EXPECT_EQ(TreeTexts(), expected);
}

// ------------------------------------------------------------------ states

TEST_F(StatesEditor, PickingAStateFillsTheEditFields)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // The pick is made with real mouse events on the list, so what fills the fields is the same
    // path that a user's click takes.
    PickState("Връчено");
    EXPECT_EQ(f.CurrentState(), sServed);
    EXPECT_EQ(f.edStateTXT->text(), "Връчено");
    EXPECT_EQ(f.cbColor->currentIndex(), 3);
    EXPECT_EQ(f.edStateURI->text(), "sp-0002");
    EXPECT_EQ(f.cbStateURI->currentIndex(), 1) << "letter case is ignored";
    // a code typed by hand leaves the status caption where it was
    PickState("Обжалвано");
    EXPECT_EQ(f.edStateURI->text(), "ръчен код");
    EXPECT_EQ(f.cbStateURI->currentIndex(), 1);
    EXPECT_EQ(f.cbColor->currentIndex(), 1);
    // choosing a caption writes its code
    Choose(f.cbStateURI, 3);
    // Each caption stands for one code: position 1 for SP-0002, 2 for SP-0003, 3 for SP-0004. The
    // edit field holds what gets saved, so the choice has to write its code there.
    EXPECT_EQ(f.edStateURI->text(), "SP-0004");
}

TEST_F(StatesEditor, AddsAStateWithItsColourAndStatusCode)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // The blanks around the name must not be stored; the row is compared with the trimmed text
    // below.
    Type(f.edStateTXT, "  Спряно производство ");
    Choose(f.cbColor, 6);
    Choose(f.cbStateURI, 2);
    f.btnAdd->click();
    EXPECT_EQ(Scalar("select concat_ws('|', pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use, pndst_uri) from pndstates "
                     "where pndst_txt like 'Спряно%'"),
              "Спряно производство|6|0|0|1|SP-0003");
    // The list is ordered by id, so a new state stands last.
    EXPECT_EQ(ListTexts().last(), "Спряно производство");
    // UserRole + 1 holds the colour's index, next to the id in UserRole.
    EXPECT_EQ(f.lstStates->item(f.lstStates->count() - 1)->data(Qt::UserRole + 1).toInt(), 6);
    EXPECT_EQ(f.CurrentState(), 0) << "the list was refreshed: nothing is picked";
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(StatesEditor, ANameOfTheSameUseInAnotherLetterCaseAsksFirst)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const long long before = Count("pndstates");
    // Mixed case on purpose: it has to be recognised as the seeded "Обжалвано", while the text
    // itself differs.
    Type(f.edStateTXT, "обжалВАНО");
    dialogs->Answer(tbx::mrNo, "Съществува състояние със същото име");
    f.btnAdd->click();
    EXPECT_EQ(dialogs->Last().Text, "Съществува състояние със същото име. Желаете ли да добавите?");
    EXPECT_EQ(dialogs->Last().Buttons, tbx::mbYesNo);
    EXPECT_EQ(Count("pndstates"), before);
    dialogs->Answer(tbx::mrYes);
    // Clicked again without typing: after "No" the field must still hold the name. "Yes" then adds
    // a second state of that name, since equal names are allowed once confirmed.
    f.btnAdd->click();
    EXPECT_EQ(Count("pndstates", "upper(pndst_txt) = 'ОБЖАЛВАНО' and pndst_use = 1"), 2);
    // a name that only the other use holds asks nothing
    dialogs->ClearRecords();
    // The services hold this name already, the decrees do not. The check for a double must stay
    // within one use, and afterwards the name exists once in each.
    Type(f.edStateTXT, "Приета услуга");
    f.btnAdd->click();
    EXPECT_TRUE(dialogs->Calls().empty());
    EXPECT_EQ(Count("pndstates", "pndst_txt = 'Приета услуга'"), 2);
}

TEST_F(StatesEditor, AnEmptyNameIsRefused)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const QString before = Dump();
    Type(f.edStateTXT, "   ");
    f.btnAdd->click();
    // A state is picked first, so the empty name is the one thing left to refuse. Without a pick
    // the editor would have a reason to point at the list instead.
    PickState("Платено");
    Type(f.edStateTXT, "");
    f.btEdit->click();
    ASSERT_EQ(dialogs->Blinks().size(), 2u);
    EXPECT_EQ(dialogs->Blinks()[0].Control, "edStateTXT");
    EXPECT_EQ(dialogs->Blinks()[0].Text, "Въведете име на състоянието");
    EXPECT_EQ(dialogs->Blinks()[1].Control, "edStateTXT");
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, ChangesThePickedStateEverywhereItStands)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // "Платено" stands in slot 301 of algorithm 1 and in slot 101 of algorithm 2. Both slots refer
    // to the same pndstates row, so one update changes both trees.
    PickState("Платено");
    Type(f.edStateTXT, "Платено доброволно");
    Choose(f.cbColor, 7);
    Choose(f.cbStateURI, 1);
    f.btEdit->click();
    EXPECT_EQ(Scalar(QString("select concat_ws('|', pndst_txt, pndst_color, pndst_uri) from pndstates where pndst_id = %1").arg(sPaid)),
              "Платено доброволно|7|SP-0002");
    EXPECT_EQ(ListTexts()[3], "Платено доброволно");
    EXPECT_EQ(TreeTexts().last(), "    Платено доброволно [301] [Следваща група] [Действие : НП - Генериране на вземане]");
    // The node is painted by the colour index saved with the state: index 7 gives this olive tone.
    EXPECT_EQ(Node("Платено доброволно")->foreground(0).color(), QColor(0x80, 0x80, 0x00));
    // the same state in algorithm 2 took the name too
    Choose(f.cbAlgs, f.cbAlgs->IndexOfId(2));
    EXPECT_EQ(TreeTexts().last(), "    Платено доброволно [101] [Крайно състояние] [Действие : Без действие]");
}

// After a refresh of the list no state is current, so "Редакция" cannot give
// the typed text to the first state of the list.
TEST_F(StatesEditor, AfterARefreshEditChangesNoState)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    PickState("Връчено");
    Type(f.edStateTXT, "Нов вид");
    // Although a state is picked, this button makes a new one and leaves "Връчено" as it was. The
    // reload of the list that follows drops the pick.
    f.btnAdd->click();
    ASSERT_EQ(f.CurrentState(), 0);
    // Taken after the add, so the comparison covers just the edit that has to be refused.
    const QString before = Dump();
    Type(f.edStateTXT, "Нещо друго");
    f.btEdit->click();
    ASSERT_EQ(dialogs->Blinks().size(), 1u);
    EXPECT_EQ(dialogs->Blinks()[0].Control, "lstStates");
    EXPECT_EQ(dialogs->Blinks()[0].Text, "Изберете състояние от списъка");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(sOpened)), "Образувано");
}

// ------------------------------------------------------------------ algorithms

TEST_F(StatesEditor, ANewAlgorithmTakesTheNextNumberAndLeavesTheShownOneChosen)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    dialogs->Input("Бърз ред", "Име");
    f.btnAddAlg->click();
    EXPECT_EQ(dialogs->Last().Caption, "Въведете име на алгоритъм");
    EXPECT_EQ(dialogs->Last().InitialText, "");
    // The new number is one more than the highest in the decrees' class: 1 and 2 are taken, so 3.
    // The services count on their own in class 102.
    EXPECT_EQ(Scalar("select concat_ws('|', fcval_key, fcval_uid, fcval_text) from fclfvalues where fcval_cid = 3000002 and "
                     "fcval_key = 3"),
              "3|0|Бърз ред");
    EXPECT_EQ(f.cbAlgs->Count(), 3);
    EXPECT_EQ(f.cbAlgs->Get_ID(), 1) << "the algorithm shown stays chosen";
    EXPECT_EQ(f.CurrentAlgorithm(), 1);
    EXPECT_EQ(TreeTexts(), kSeededTree);
    // and a delete now reloads the algorithm shown
    MenuOn(Node("Обжалвано"), f.miDel);
    EXPECT_EQ(TreeTexts().size(), kSeededTree.size() - 1);
    // The one call is the question for the name. Had refilling the combo box lost the chosen
    // algorithm, the reload after the delete would have added a "not found" box.
    EXPECT_EQ(dialogs->Calls().size(), 1u) << "no 'not found'";

    // cancelled, or with no name: nothing
    const QString before = Dump();
    dialogs->Cancel("Име");
    f.btnAddAlg->click();
    // A name of blanks is handled unlike a cancel: the user is told, and still nothing is stored.
    dialogs->Input("  ", "Име");
    dialogs->Answer(tbx::mrOk, "Алгоритъмът трябва да има име");
    f.btnAddAlg->click();
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, TheFirstAlgorithmOfAClassIsNumberOne)
{
    // Nothing is seeded here, so the class has no highest number to go on from and counting must
    // start at 1.
    auto& f = OpenForm(0, 2);
    dialogs->Input("Първа услуга");
    f.btnAddAlg->click();
    EXPECT_EQ(Scalar("select fcval_key from fclfvalues where fcval_cid = 102"), "1");
    EXPECT_EQ(f.cbAlgs->Count(), 1);
    EXPECT_EQ(f.cbAlgs->Get_ID(), -1) << "nothing was chosen before";
}

// ------------------------------------------------------------------ groups and slots

TEST_F(StatesEditor, ANewGroupTakesTheNextNumberAndItsHeader)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    dialogs->Input("Съд", "Име");
    f.btnNewGrp->click();
    EXPECT_EQ(dialogs->Last().Caption, "Въведете име на група");
    // The suggested name already carries the number the group will get: groups 1 to 3 exist, so 4.
    EXPECT_EQ(dialogs->Last().InitialText, "Група 4");
    const int id = IntOf("select pndst_id from pndstates where pndst_txt = 'Съд'");
    EXPECT_EQ(Scalar(QString("select concat_ws('|', pndst_grpfl, pndst_use, coalesce(pndst_color, -1)) from pndstates where pndst_id = %1").arg(id)),
              "1|1|-1");
    // The group's place in the algorithm is its header slot, 4 * 100 = 400. A header leads
    // nowhere, so its next group stays null, printed as -99; a state slot not yet routed holds -1.
    EXPECT_EQ(Scalar("select concat_ws('|', pndstgr_stid, pndstgr_groupnum, coalesce(pndstgr_nextstgrp, -99)) from pndstgroups where "
                     "pndstgr_stnum = 400 and pndstgr_algid = 1 and pndstgr_use = 1"),
              QString("%1|4|-99").arg(id));
    EXPECT_EQ(TreeTexts().last(), "  Съд [400]");
    EXPECT_EQ(f.GroupNames().at(4), "Съд");
    const zeda::TPunDecState* r = zeda::TfrmPDecStates::RecordOf(Node("Съд"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->StateId, id);
    EXPECT_EQ(r->GroupNum, 4);
    EXPECT_TRUE(r->GroupFl);
    // the first group of an algorithm without groups is number 1
    NewAlgorithm(1, 5, "Празен");
    // The algorithm was inserted past the editor, so the combo box has to be filled again before
    // it can be chosen.
    f.GetStateAlgs();
    Choose(f.cbAlgs, f.cbAlgs->IndexOfId(5));
    dialogs->Input("Единствена");
    f.btnNewGrp->click();
    EXPECT_EQ(dialogs->Last().InitialText, "Група 1");
    EXPECT_EQ(TreeTexts(), QStringList({"Празен", "  Единствена [100]"}));
    // cancelled: nothing
    const QString before = Dump();
    dialogs->Cancel();
    f.btnNewGrp->click();
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, DroppingAStateOnAGroupAttachesIt)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    PickState("Неизползвано");
    // The drop is sorted by its source and its target: the state list onto a group node adds a
    // slot, while the same list onto a slot replaces the state there.
    f.tvStateGroupsDragDrop(f.lstStates, Node("Плащане"));
    // The number follows the group's highest slot, 301, so 302. A fresh slot has -1 as its next
    // group and neither action nor step.
    EXPECT_EQ(SlotRow(1, 302), QString("%1|-1|-99|0").arg(sSpare));
    EXPECT_EQ(TreeTexts().last(), "    Неизползвано [302] [Следваща група] [Действие : Без действие]");
    EXPECT_EQ(Node("Неизползвано")->foreground(0).color(), QColor(0x80, 0, 0));
    // the same state again, and into an empty group
    f.DropStateOnGroup(Node("Плащане"));
    EXPECT_EQ(SlotRow(1, 303), QString("%1|-1|-99|0").arg(sSpare));
    dialogs->Input("Празна");
    f.btnNewGrp->click();
    f.DropStateOnGroup(Node("Празна"));
    // In a group without states the first slot is the header's number plus one: 400 gives 401.
    EXPECT_EQ(SlotRow(1, 401), QString("%1|-1|-99|0").arg(sSpare));
    EXPECT_EQ(TreeTexts().last(), "    Неизползвано [401] [Следваща група] [Действие : Без действие]");
    // Four seeded state slots (101, 201, 202, 301) and the three added ones (302, 303, 401) make
    // seven. Group headers are not counted.
    EXPECT_EQ(zeda::OpenPDStateTrace(Db(), 1)->RecordCount(), 7);
}

TEST_F(StatesEditor, SlotNumbersKeepTheirGapsAndGoOnFromTheHighest)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    PickState("Неизползвано");
    f.DropStateOnGroup(Node("Плащане"));
    f.DropStateOnGroup(Node("Плащане"));
    ASSERT_EQ(IntOf("select max(pndstgr_stnum) from pndstgroups where pndstgr_groupnum = 3 and pndstgr_algid = 1"), 303);
    // The slot number is part of the search text because two slots now show this state, and Node
    // returns the first match.
    f.tvStateGroups->setCurrentItem(Node("Неизползвано [302]"));
    KeyClick(f.tvStateGroups, Qt::Key_Delete);
    EXPECT_EQ(SlotRow(1, 302), "");
    PickState("Връчено");
    f.DropStateOnGroup(Node("Плащане"));
    // With 301 and 303 left the highest is 303, so the new slot is 304. Filling the gap would give
    // 302 a new meaning, and a place kept elsewhere by that number would then point to another
    // state.
    EXPECT_EQ(SlotRow(1, 304), QString("%1|-1|-99|0").arg(sServed));
    EXPECT_EQ(SlotRow(1, 302), "") << "the gap stays";
    // deleting the highest gives its number back
    MenuOn(Node("Връчено [304]"), f.miDel);
    f.DropStateOnGroup(Node("Плащане"));
    EXPECT_EQ(SlotRow(1, 304), QString("%1|-1|-99|0").arg(sServed));
}

TEST_F(StatesEditor, AHundredthStateIsRefused)
{
    SeedDecreeAlgorithm();
    // Together with the seeded 301 this fills 301 to 399, which is 99 slots. The next number would
    // be 400, the header slot of group 4, so the limit keeps one group from running into the next.
    for (int k = 2; k <= 99; ++k)
        NewSlot(1, 1, 3, 300 + k, sSpare, -1);
    auto& f = OpenForm(1);
    const QString before = Dump();
    const QStringList tree = TreeTexts();
    PickState("Връчено");
    dialogs->Answer(tbx::mrOk, "99 състояния");
    EXPECT_FALSE(f.DropStateOnGroup(Node("Плащане")));
    EXPECT_EQ(dialogs->Last().Text, "Групата \"Плащане\" вече съдържа 99 състояния. Повече не могат да бъдат добавени.");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(TreeTexts(), tree);
    // The refusal must also end any transaction it began; an open one would swallow the work that
    // follows on this connection.
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(StatesEditor, DroppingAStateOnASlotPutsItThere)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const QString otherAlg = SlotRow(2, 101);
    const QString services = SlotRow(1, 101, 2);
    PickState("Неизползвано");
    f.tvStateGroupsDragDrop(f.lstStates, Node("Образувано"));
    // Only the state changes: the slot still leads to group 2, has no action and keeps its service
    // step.
    EXPECT_EQ(SlotRow(1, 101), QString("%1|2|-99|%2").arg(sSpare).arg(step));
    EXPECT_EQ(SlotRow(2, 101), otherAlg) << "the same slot of another algorithm";
    EXPECT_EQ(SlotRow(1, 101, 2), services) << "the same slot of the services";
    EXPECT_EQ(TreeTexts()[2], "    Неизползвано [101] [Връчване] [Действие : Без действие]");
    // The record behind the node has to follow the table, since later drops and menu items work
    // from it.
    const zeda::TPunDecState* r = zeda::TfrmPDecStates::RecordOf(Node("Неизползвано"));
    EXPECT_EQ(r->StateId, sSpare);
    EXPECT_EQ(r->ColorIdx, 9);
    EXPECT_EQ(Node("Неизползвано")->foreground(0).color(), QColor(0x80, 0, 0));
}

TEST_F(StatesEditor, DroppingAGroupOnASlotMakesItTheNextGroup)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // What is dragged inside the tree is its current item, so the group is selected before the
    // drop.
    f.tvStateGroups->setCurrentItem(Node("Начало"));
    f.tvStateGroupsDragDrop(f.tvStateGroups, Node("Платено"));
    EXPECT_EQ(SlotRow(1, 301), QString("%1|1|8|0").arg(sPaid));
    EXPECT_EQ(TreeTexts().last(), "    Платено [301] [Начало] [Действие : НП - Генериране на вземане]");
    EXPECT_EQ(zeda::TfrmPDecStates::RecordOf(Node("Платено"))->NextGroup, 1);
    // a slot may name its own group
    f.tvStateGroups->setCurrentItem(Node("Плащане"));
    // A route back into the same group is allowed, so the slot in group 3 may store 3.
    f.DropGroupOnSlot(Node("Плащане"), Node("Платено"));
    EXPECT_EQ(SlotRow(1, 301), QString("%1|3|8|0").arg(sPaid));
    // only the tree's selection, only a group, only on a slot
    const QString before = Dump();
    // Three drops that must be ignored: a slot dragged onto a slot, a group dragged onto a group,
    // and a call that names "Връчване" while "Начало" is the selected node.
    f.tvStateGroups->setCurrentItem(Node("Връчено"));
    f.tvStateGroupsDragDrop(f.tvStateGroups, Node("Платено"));
    f.tvStateGroups->setCurrentItem(Node("Начало"));
    f.tvStateGroupsDragDrop(f.tvStateGroups, Node("Плащане"));
    EXPECT_FALSE(f.DropGroupOnSlot(Node("Връчване"), Node("Платено")));
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, DroppingAServiceStepSetsTheSlotsStep)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const int other = NewServiceStep(5, 40);
    // The editor does not know the services' tree. It asks this callback for the id of the dragged
    // step at the moment of the drop.
    f.OnGetSPUid = [other] { return other; };
    QTreeView stv;
    // The source is recognised by this object name; the same kind of widget under another name is
    // ignored at the end of the test, even with a callback set.
    stv.setObjectName("STV");
    f.tvStateGroupsDragDrop(&stv, Node("Връчено"));
    EXPECT_EQ(SlotRow(1, 201), QString("%1|3|7|%2").arg(sServed).arg(other));
    EXPECT_EQ(Node("Връчено")->childCount(), 1);
    EXPECT_EQ(Node("Връчено")->child(0)->text(0), "Стъпка № 5 задача № 40");
    // on a group the step goes into its header slot
    f.DropStepOnNode(Node("Връчване"));
    // Slot 200 is the header of group 2. The step is stored there, but no line below the slots has
    // to change.
    EXPECT_EQ(Scalar("select pndstgr_spuid from pndstgroups where pndstgr_stnum = 200 and pndstgr_algid = 1 and pndstgr_use = 1"),
              QString::number(other));
    // without a callback the step is cleared
    f.OnGetSPUid = nullptr;
    f.DropStepOnNode(Node("Образувано"));
    EXPECT_EQ(SlotRow(1, 101), QString("%1|2|-99|0").arg(sOpened));
    EXPECT_EQ(Node("Образувано")->childCount(), 0);
    // a tree view of another name carries no step
    QTreeView otherTree;
    otherTree.setObjectName("tvOther");
    f.OnGetSPUid = [other] { return other; };
    const QString before = Dump();
    f.tvStateGroupsDragDrop(&otherTree, Node("Платено"));
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, DropsThatFitNoCaseChangeNothing)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const QString before = Dump();
    const QStringList tree = TreeTexts();
    // nothing picked in the list yet
    f.tvStateGroupsDragDrop(f.lstStates, Node("Плащане"));
    f.tvStateGroupsDragDrop(f.lstStates, Node("Платено"));
    // From here on a state is picked, so the next drops can fail just because of their target or
    // their source.
    PickState("Връчено");
    // on the root, on no node, on a step line, from something that is no view
    f.tvStateGroupsDragDrop(f.lstStates, f.tvStateGroups->topLevelItem(0));
    f.tvStateGroupsDragDrop(f.lstStates, nullptr);
    f.tvStateGroupsDragDrop(f.lstStates, Node("Стъпка"));
    f.tvStateGroupsDragDrop(f.edStateTXT, Node("Плащане"));
    f.tvStateGroupsDragDrop(nullptr, Node("Плащане"));
    // a drop event from outside the program carries no source
    QMimeData mime;
    mime.setText("Връчено");
    const QPoint at = f.tvStateGroups->visualItemRect(Node("Плащане")).center();
    // Built by hand, the event has no source widget, as with a drag from another program. Its text
    // equals a state's name, so the test would also catch a drop that went by the text. It is sent
    // to the viewport, where item views receive their drops.
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.tvStateGroups->viewport(), &drop);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_TRUE(dialogs->Calls().empty());
    // the list line stays where it was: a drag copies, it never moves
    EXPECT_EQ(ListTexts().size(), 5);
}

// When the list has no state at all a drop from it does nothing.
TEST_F(StatesEditor, ADropFromAnEmptyListIsIgnored)
{
    NewAlgorithm(1, 1, "Нов ред");
    // The group has a pndstates row too, yet the list stays empty: rows marked as groups are not
    // offered as states.
    NewGroup(1, 1, 1, "Начало");
    auto& f = OpenForm(1);
    ASSERT_EQ(f.lstStates->count(), 0);
    const QString before = Dump();
    EXPECT_FALSE(f.DropStateOnGroup(Node("Начало")));
    f.tvStateGroupsDragDrop(f.lstStates, Node("Начало"));
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, EndStateFromThePopUpMenu)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    MenuOn(Node("Връчено"), f.miSetEnd);
    // 999999 is stored as the next group and stands for the end. The action 7 is not touched.
    EXPECT_EQ(SlotRow(1, 201), QString("%1|999999|7|0").arg(sServed));
    EXPECT_EQ(Node("Връчено")->text(0), "Връчено [201] [Крайно състояние] [Действие : НП - Получаване на известие]");
    EXPECT_EQ(zeda::TfrmPDecStates::RecordOf(Node("Връчено"))->NextGroup, 999999);
    // on a group, or on the root, nothing
    const QString before = Dump();
    MenuOn(Node("Връчване"), f.miSetEnd);
    MenuOn(f.tvStateGroups->topLevelItem(0), f.miSetEnd);
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, ChoosingAnActionReloadsTheTree)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // The id is the action's number, the value written to the slot, and not a line counted from 1.
    dialogs->ChooseId(3, "Действие");
    MenuOn(Node("Образувано"), f.miAction);
    EXPECT_EQ(dialogs->Last().Caption, "Изберете действие");
    EXPECT_EQ(dialogs->Last().Items.size(), 9);
    EXPECT_EQ(dialogs->Last().Items[8], "НП - Генериране на вземане");
    EXPECT_EQ(SlotRow(1, 101), QString("%1|2|3|%2").arg(sOpened).arg(step));
    EXPECT_EQ(TreeTexts()[2], "    Образувано [101] [Връчване] [Действие : НП - Изпращане на писмо до АДВ]");
    // on a group the value goes to its header slot
    dialogs->ChooseId(1);
    // A group takes an action as well. It goes to the header slot 300 and not to the slots below
    // it.
    MenuOn(Node("Плащане"), f.miAction);
    EXPECT_EQ(Scalar("select pndstgr_actionid from pndstgroups where pndstgr_stnum = 300 and pndstgr_algid = 1 and pndstgr_use = 1"), "1");
    // cancelled, or on the root: nothing
    const QString before = Dump();
    // The one queued cancel is for the slot's chooser; the root has no slot that could take an
    // action.
    dialogs->Cancel();
    MenuOn(Node("Връчено"), f.miAction);
    MenuOn(f.tvStateGroups->topLevelItem(0), f.miAction);
    EXPECT_EQ(Dump(), before);
}

TEST_F(StatesEditor, DeletingASlotAsksNothingAndKeepsTheState)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    f.tvStateGroups->setCurrentItem(Node("Обжалвано"));
    f.tvStateGroups->setFocus();
    KeyClick(f.tvStateGroups, Qt::Key_Delete);
    EXPECT_TRUE(dialogs->Calls().empty());
    EXPECT_EQ(SlotRow(1, 202), "");
    // Deleting a slot takes the state out of this place only. Its pndstates row stays, because
    // other slots and algorithms may use it.
    EXPECT_EQ(Count("pndstates", QString("pndst_id = %1").arg(sAppealed)), 1);
    EXPECT_EQ(ListTexts().size(), 5);
    QStringList expected = kSeededTree;
    expected.removeAt(6);
    EXPECT_EQ(TreeTexts(), expected);
    // the root cannot be deleted
    const QString before = Dump();
    // Neither the root nor a step line has a record, so the menu item finds nothing to delete. A
    // step is cleared by a drop and not by this item.
    MenuOn(f.tvStateGroups->topLevelItem(0), f.miDel);
    MenuOn(Node("Стъпка"), f.miDel);
    EXPECT_EQ(Dump(), before);
}

// Slots that led to a deleted group are open again, so the next group made
// with the same number does not silently inherit them.
TEST_F(StatesEditor, DeletingAGroupReopensTheSlotsThatLedToIt)
{
    SeedDecreeAlgorithm();
    NewSlot(1, 1, 2, 203, sSpare, 3, 0);   // a second slot that leads to group 3
    NewSlot(1, 2, 1, 102, sSpare, 3, 0);   // another algorithm's group 3 is another group
    auto& f = OpenForm(1);
    dialogs->Answer(tbx::mrNo, "Продължение");
    const QString before = Dump();
    MenuOn(Node("Плащане"), f.miDel);
    EXPECT_EQ(dialogs->Last().Text, "Съществуват състояния, чиито следващо състояние ще бъде изтрито. Продължение? ");
    EXPECT_EQ(Dump(), before);

    dialogs->Answer(tbx::mrYes);
    MenuOn(Node("Плащане"), f.miDel);
    // One call is the "No" above, the other this "Yes". A question asked per slot would make more
    // than two.
    EXPECT_EQ(dialogs->Calls().size(), 2u) << "one question for both slots";
    // The header 300 and the slot 301 below it go together; a slot left behind would have no node
    // in the tree.
    EXPECT_EQ(Count("pndstgroups", "pndstgr_groupnum = 3 and pndstgr_algid = 1 and pndstgr_use = 1"), 0);
    // The group's own pndstates row goes with it, unlike the rows of the states it held.
    EXPECT_EQ(Count("pndstates", QString("pndst_id = %1").arg(g3)), 0);
    // The route changes from 3 to -1, the value of a slot whose next group is not chosen yet,
    // while state and action 7 stay.
    EXPECT_EQ(SlotRow(1, 201), QString("%1|-1|7|0").arg(sServed));
    EXPECT_EQ(SlotRow(1, 203), QString("%1|-1|0|0").arg(sSpare));
    EXPECT_EQ(SlotRow(2, 102), QString("%1|3|0|0").arg(sSpare));
    EXPECT_EQ(Count("pndstates", QString("pndst_id = %1").arg(sPaid)), 1) << "states are never deleted";
    EXPECT_EQ(Node("Връчено")->text(0), "Връчено [201] [Следваща група] [Действие : НП - Получаване на известие]");

    dialogs->Input("Ново плащане");
    // Groups 1 and 2 are left, so the new one is number 3 again. This is the case in which a route
    // left at 3 would lead into the wrong group.
    f.btnNewGrp->click();
    EXPECT_EQ(Scalar("select pndstgr_stnum from pndstgroups where pndstgr_stid = (select pndst_id from pndstates where "
                     "pndst_txt = 'Ново плащане')"),
              "300")
        << "the highest number comes back";
    EXPECT_EQ(SlotRow(1, 201), QString("%1|-1|7|0").arg(sServed)) << "no route nobody chose";
    EXPECT_EQ(SlotRow(1, 203), QString("%1|-1|0|0").arg(sSpare));
}

TEST_F(StatesEditor, DeletingAGroupNoSlotLeadsToAsksNothing)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    // Slot 101 in this group leads to group 2, but the question concerns routes that lead into the
    // deleted group, and nothing leads to group 1.
    MenuOn(Node("Начало"), f.miDel);
    EXPECT_TRUE(dialogs->Calls().empty()) << "no slot names group 1, whatever it holds";
    EXPECT_EQ(Count("pndstgroups", "pndstgr_groupnum = 1 and pndstgr_algid = 1 and pndstgr_use = 1"), 0);
    // The remaining groups keep their numbers: group 2 still has header 200, so routes stored as 2
    // or 3 stay valid.
    EXPECT_EQ(TreeTexts().mid(0, 2), QStringList({"Стандартен ред", "  Връчване [200]"}));
}

TEST_F(StatesEditor, ThePopUpMenuSelectsTheNodeUnderTheMouse)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    const QPoint at = f.tvStateGroups->visualItemRect(Node("Връчено")).center();
    // The menu items work on the tree's current item. The handler must select the node under the
    // mouse first, or a right click would act on whatever was selected before.
    f.tvStateGroupsContextPopup(at);
    EXPECT_EQ(f.tvStateGroups->currentItem(), Node("Връчено"));
    // The menu is still open after the handler has returned, so it does not block the test, which
    // has to hide it itself below.
    EXPECT_TRUE(f.pmStateGrps->isVisible());
    QStringList items;
    for (QAction* a : f.pmStateGrps->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"Крайно състояние", "Изтрии", "Избор на изпълнявано действие"}));
    f.pmStateGrps->hide();
}

TEST_F(StatesEditor, ClosingClearsTheTreeAndTheTreeGoesBackToItsBox)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    QWidget elsewhere;
    // Puts the tree under another window, as a host that borrows it would. A QWidget deletes its
    // children, so without BackTree the tree would be destroyed together with `elsewhere` at the
    // end of the test.
    f.tvStateGroups->setParent(&elsewhere);
    f.BackTree();
    EXPECT_EQ(f.tvStateGroups->parentWidget(), f.gbStateGroups);
    // The parent alone is not enough: the tree must also be back in the box's layout, in the first
    // place, to be sized with it.
    EXPECT_EQ(f.gbStateGroups->layout()->indexOf(f.tvStateGroups), 0);
    f.close();
    EXPECT_EQ(f.tvStateGroups->topLevelItemCount(), 0);
    EXPECT_TRUE(f.GroupNames().empty());
}

// The settings dialog shows the editor modally and frees it afterwards.
TEST_F(StatesEditor, ShownModallyThroughTheDialogService)
{
    SeedDecreeAlgorithm();
    int shownWith = 0;
    // The function runs inside ShowModal in place of a user and its return value becomes the
    // dialog's result. The cast relies on the form name given last, which ties the script to this
    // dialog.
    dialogs->Modal(
        [&](QWidget& w) {
            auto& ed = static_cast<zeda::TfrmPDecStates&>(w);
            shownWith = ed.CurrentAlgorithm();
            return tbx::mrOk;
        },
        "frmPDecStates");
    auto ed = std::make_unique<zeda::TfrmPDecStates>();
    ed->init(&Db(), 1, 1);
    // The form belongs to the unique_ptr here, so it has to outlive the modal call and is freed by
    // the caller.
    EXPECT_EQ(tbx::ShowModal(ed.get()), tbx::mrOk);
    EXPECT_EQ(shownWith, 1);
    EXPECT_EQ(dialogs->Last().Caption, "Състояния на наказателни постановления");
}

} // namespace

// On a database whose collation does not upper-case Cyrillic the server and
// Qt disagree: both names go through the server's upper(), so the same name
// typed again still asks first.
TEST_F(StatesEditor, TheSameNameAsksFirstWhereTheServerDoesNotUpperCaseCyrillic)
{
    SeedDecreeAlgorithm();
    // Under the "C" collation upper() leaves Cyrillic letters as they are. The server keeps
    // "Обжалвано" where Qt would make "ОБЖАЛВАНО", so a comparison of one with the other would
    // find no double and add the state without asking.
    Db().ExecSql("alter table pndstates alter column pndst_txt type text collate \"C\"");
    auto& f = OpenForm(1);
    const long long before = Count("pndstates");
    Type(f.edStateTXT, "Обжалвано");
    dialogs->Answer(tbx::mrNo, "Съществува състояние със същото име");
    f.btnAdd->click();
    // The answer was used, so the question did appear; the unchanged count alone would not tell
    // that from an add that failed.
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("pndstates"), before);
}

// A new algorithm whose commit fails has no number: the caller is given 0,
// never the number the rolled-back insert saw.
TEST_F(StatesEditor, ANewAlgorithmHasANumberOnlyOnceCommitted)
{
    SeedDecreeAlgorithm();
    auto& f = OpenForm(1);
    Exec("create function s_refuse() returns trigger language plpgsql as $$ begin raise exception 'класът е заключен'; end $$");
    // A deferred constraint trigger fires at commit. The insert itself succeeds and sees number 3,
    // and the failure comes just after that, at the point where a number taken too early would
    // already have been handed out.
    Exec("create constraint trigger s_refuse after insert on fclfvalues deferrable initially deferred for each row "
         "execute function s_refuse()");
    dialogs->Input("Бърз ред", "Име");
    dialogs->Answer(tbx::mrOk, "Грешка при добавяне на алгоритъм");
    EXPECT_EQ(f.AddStateAlg(true), 0);
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("fclfvalues", "fcval_cid = 3000002 and fcval_text = 'Бърз ред'"), 0);
    Exec("drop trigger s_refuse on fclfvalues");
    dialogs->Input("Бърз ред", "Име");
    // The failed attempt has used up nothing: the number is worked out from the rows that exist,
    // so the next try gets 3.
    EXPECT_EQ(f.AddStateAlg(true), 3);
}
