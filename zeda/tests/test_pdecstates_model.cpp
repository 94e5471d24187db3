// The state-algorithm tables: what the schema holds and refuses, the penal
// decree's trace of an algorithm, and the host's state component and parser
// fed from the real rows of both uses.
#include "zeda/tests/test_pdecstates_fixture.h"

#include "host/comps/StatMan.h"
#include "host/comps/StatParser.h"
#include "zeda/states/PDStateTrace.h"

#include <QLabel>
#include <QPushButton>

using namespace pdstest;

namespace {

// Adds nothing to the shared fixture; a class of its own only gives these tests their own suite
// name.
class StatesModel : public StatesFixture {};

TEST_F(StatesModel, TheReservedStatesStandUnderTheComponentsIdsInNoUse)
{
    tbx::tstatman sm;
    // The literal pins the text stored in the row, and the same row is later compared with the
    // component's own text, so changing either one alone fails here.
    EXPECT_EQ(Scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(sm.getManChngId())),
              "Ръчна промяна на състоянието");
    EXPECT_EQ(Scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(sm.getAnulId())), "Анулирано");
    EXPECT_EQ(Scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(sm.getManChngId())),
              tbx::tstatman::ManChngStateText());
    EXPECT_EQ(Scalar(QString("select pndst_txt from pndstates where pndst_id = %1").arg(sm.getAnulId())),
              tbx::tstatman::AnulStateText());
    // Uses 1 and 2 are the decrees' and the services'. Exactly two rows may stand outside them,
    // which are the two reserved states.
    EXPECT_EQ(Count("pndstates", "pndst_use not in (1, 2)"), 2);
    // new states never take their ids
    const int id = NewState(1, "Ново", 0);
    EXPECT_GT(id, sm.getAnulId());
    // and no slot can hold them
    NewAlgorithm(1, 1, "А");
    NewGroup(1, 1, 1, "Г");
    // Group 1 exists and slot 101 lies in its hundred, so the reserved state id is the one thing
    // left for the database to refuse.
    EXPECT_THROW(NewSlot(1, 1, 1, 101, sm.getAnulId(), -1), tbx::EDatabaseError);
}

TEST_F(StatesModel, TheTraceGivesOnlyTheStateSlotsOfTheDecreesAlgorithmInSlotOrder)
{
    SeedDecreeAlgorithm();
    // a slot entered after the others comes back in slot order
    NewSlot(1, 1, 1, 102, sPaid, 2);
    auto ds = zeda::OpenPDStateTrace(Db(), 1);
    QStringList rows;
    // Each row becomes one string: slot number, group, text, next group, colour, then action and
    // step. For instance "201 2 Връчено 3 3 a7 s0" is slot 201 of group 2, leading to group 3, in
    // colour 3, with action 7 and no step. The columns are read by position, which is why their
    // order is checked below as well.
    for (ds->First(); !ds->Eof(); ds->Next())
        rows << QString("%1 %2 %3 %4 %5 a%6 s%7")
                    .arg(ds->Fields(4).AsInteger())
                    .arg(ds->Fields(0).AsInteger())
                    .arg(ds->Fields(5).AsString())
                    .arg(ds->Fields(3).AsInteger())
                    .arg(ds->Fields(6).AsInteger())
                    .arg(ds->Fields(8).AsInteger())
                    .arg(ds->Fields(9).AsInteger());
    EXPECT_EQ(rows, QStringList({QString("101 1 Образувано 2 2 a0 s%1").arg(step), "102 1 Платено 2 8 a0 s0",
                                 "201 2 Връчено 3 3 a7 s0", "202 2 Обжалвано 999999 1 a2 s0", "301 3 Платено -1 8 a8 s0"}));
    // the ten columns in the order the state component is told
    QStringList names;
    // Lower-cased so that the check depends on the order and spelling of the names, not on the
    // case the database reports.
    for (int c = 0; c < ds->FieldCount(); ++c)
        names << ds->FieldDef(c).Name.toLower();
    EXPECT_EQ(names, QStringList({"pndstgr_groupnum", "pndstgr_id", "pndst_id", "pndstgr_nextstgrp", "pndstgr_stnum", "pndst_txt",
                                  "pndst_color", "pndst_icon", "pndstgr_actionid", "pndstgr_spuid"}));
    ds->First();
    EXPECT_TRUE(ds->Fields(8).IsNull()) << "the first slot's action was never chosen";
    EXPECT_EQ(ds->Fields(8).AsInteger(), 0);

    // the other algorithm and the services' algorithm of the same number stay apart
    auto other = zeda::OpenPDStateTrace(Db(), 2);
    // Fatal, because the next line reads the first row.
    ASSERT_EQ(other->RecordCount(), 1);
    EXPECT_EQ(other->Fields(2).AsInteger(), sPaid);
    EXPECT_EQ(zeda::OpenPDStateTrace(Db(), 3)->RecordCount(), 0) << "an algorithm without groups has no slots";
}

TEST_F(StatesModel, TheComponentRunsTheSeededAlgorithm)
{
    SeedDecreeAlgorithm();
    tbx::tstatman sm;
    sm.SetStateDS(zeda::OpenPDStateTrace(Db(), 1));
    const tbx::TIdItemList items = sm.getItemsList();
    // The four seeded slots 101, 201, 202 and 301 each carry a different state. Slot 102 belongs
    // to the trace test and is not there.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items.front().Id, sOpened) << "the start state first";
    std::vector<std::pair<int, int>> changes;
    // Records the new state and its action for each change. The list compared at the end therefore
    // proves the order of the changes as well as their number.
    sm.onStateChange = [&](tbx::tstatman*, int, int n, int a, int, bool&) { changes.push_back({n, a}); };
    ASSERT_TRUE(sm.PerformCurrentAction(items.front().Id));
    EXPECT_EQ(sm.lbState->text(), "Образувано");
    // Slot 101 leads to group 2, so the choices are the states of its slots 201 and 202, in slot
    // order.
    EXPECT_EQ(sm.NextStates(), std::vector<int>({sServed, sAppealed}));
    // Index 0 is the first of those two choices, the served state. The click then performs it.
    sm.cbNext->SetItemIndex(0);
    sm.btnNext->click();
    EXPECT_EQ(sm.statusId(), sServed);
    EXPECT_EQ(sm.NextStates(), std::vector<int>({sPaid}));
    // No item is picked first: group 3 offers a single state, and the button has to take it as it
    // stands.
    sm.btnNext->click();
    EXPECT_EQ(sm.statusId(), sPaid);
    EXPECT_TRUE(sm.NextStates().empty()) << "where Платено leads is not chosen yet";
    // The start state's action is NULL in the table and arrives here as 0. The start itself counts
    // as a change.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{sOpened, 0}, {sServed, 7}, {sPaid, 8}}));
}

// The services' reader: the same rows of use 2, the step fourth.
TEST_F(StatesModel, TheServicesStartStateIsTheirOwn)
{
    SeedDecreeAlgorithm();
    // The step stands before the next group here, while the decree's trace has it last, so the two
    // queries cannot be swapped between their readers. The condition on pndst_grpfl drops any slot
    // whose state is missing, in spite of the left join.
    auto ds = Db().GetDS("wq", "select g.pndstgr_groupnum, g.pndstgr_id, s.pndst_id, g.pndstgr_spuid, g.pndstgr_nextstgrp, "
                               "g.pndstgr_stnum, s.pndst_txt, s.pndst_color, s.pndst_icon, g.pndstgr_actionid from PNDSTGROUPS g "
                               "left join PNDSTATES s on g.pndstgr_stid = s.pndst_id where s.pndst_grpfl = 0 and "
                               "g.pndstgr_algid = 1 and g.pndstgr_use = 2 order by g.pndstgr_stnum");
    tbx::tstatparser p;
    p.fillstates(*ds);
    EXPECT_EQ(p.StartState(), sService);
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p.Slot(0).Action, 4);
}

// What the constraints refuse, as the rules of the tables have it.
struct RefusalCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* sql;   // %S a state of use 1, %G the header's group row
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StatesRefusals : public StatesFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StatesRefusals, RefusesWhatBreaksTheRules)
{
    // A valid algorithm with one group and one slot, which gives the statements something to
    // collide with, update or delete.
    NewAlgorithm(1, 1, "А");
    const int st = NewState(1, "Състояние", 0);
    const int grp = NewGroup(1, 1, 1, "Група 1");
    NewSlot(1, 1, 1, 101, st, -1);
    // The two tables are counted together, so a row added to or removed from either by a refused
    // statement shows up.
    const long long before = Count("pndstgroups") + Count("pndstates");
    const QString sql = QString::fromUtf8(GetParam().sql).replace("%S", QString::number(st)).replace("%G", QString::number(grp));
    EXPECT_THROW(Exec(sql), tbx::EDatabaseError) << sql.toStdString();
    EXPECT_EQ(Count("pndstgroups") + Count("pndstates"), before);
}

// Group 1 owns the slots 101 to 199. That makes 200 too high for group 1 and 150 too low for group
// 2, while 101 is already taken by the test's own slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatesRefusals,
    ::testing::Values(
        RefusalCase{"SlotTakenTwice", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, "
                                      "pndstgr_algid, pndstgr_use) values (%S, 1, 101, -1, 1, 1)"},
        RefusalCase{"SlotOfTheNextGroupsHundred", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, "
                                                  "pndstgr_nextstgrp, pndstgr_algid, pndstgr_use) values (%S, 1, 200, -1, 1, 1)"},
        RefusalCase{"SlotBelowItsGroup", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, "
                                         "pndstgr_nextstgrp, pndstgr_algid, pndstgr_use) values (%S, 2, 150, -1, 1, 1)"},
        RefusalCase{"StateOfTheOtherUse", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, "
                                          "pndstgr_nextstgrp, pndstgr_algid, pndstgr_use) values (%S, 1, 102, -1, 1, 2)"},
        RefusalCase{"AlgorithmZero", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, "
                                     "pndstgr_algid, pndstgr_use) values (%S, 1, 102, -1, 0, 1)"},
        RefusalCase{"NoSuchState", "insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, "
                                   "pndstgr_algid, pndstgr_use) values (987654, 1, 102, -1, 1, 1)"},
        RefusalCase{"NextGroupZero", "update pndstgroups set pndstgr_nextstgrp = 0 where pndstgr_stnum = 101"},
        RefusalCase{"NextGroupNegative", "update pndstgroups set pndstgr_nextstgrp = -5 where pndstgr_stnum = 101"},
        RefusalCase{"ColourOutsideTheTable", "insert into pndstates(pndst_txt, pndst_color, pndst_grpfl, pndst_use) values ('x', 10, 0, 1)"},
        RefusalCase{"UseThree", "insert into pndstates(pndst_txt, pndst_color, pndst_grpfl, pndst_use) values ('x', 0, 0, 3)"},
        RefusalCase{"GroupFlagTwo", "insert into pndstates(pndst_txt, pndst_color, pndst_grpfl, pndst_use) values ('x', 0, 2, 1)"},
        RefusalCase{"GroupRowDeletedUnderItsHeader", "delete from pndstates where pndst_id = %G"}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(StatesModel, WhatTheRulesAllow)
{
    NewAlgorithm(1, 1, "А");
    const int st = NewState(1, "Състояние", 0);
    NewGroup(1, 1, 1, "Група 1");
    // the same state twice in one group, a dangling next group, an end state,
    // and the last slot of the hundred
    NewSlot(1, 1, 1, 101, st, -1);
    // Group 7 does not exist: a next group is not checked against the groups there are, only
    // against zero and the refused negatives.
    NewSlot(1, 1, 1, 102, st, 7);
    NewSlot(1, 1, 1, 103, st, 999999);
    NewSlot(1, 1, 1, 199, st, 1);
    // the same slot number in the other use and another algorithm
    const int st2 = NewState(2, "Услуга", 0);
    NewGroup(2, 1, 1, "Група 1");
    NewSlot(2, 1, 1, 101, st2, -1);
    NewAlgorithm(1, 2, "Б");
    NewGroup(1, 2, 1, "Група 1");
    NewSlot(1, 2, 1, 101, st, -1);
    // One row each for use 1 algorithm 1, use 2 algorithm 1 and use 1 algorithm 2: a slot number
    // is unique only within its use and algorithm.
    EXPECT_EQ(Count("pndstgroups", "pndstgr_stnum = 101"), 3);
}

} // namespace
