/*
 * Turns the rows of a dataset into state slots sorted by slot number and answers which slots may
 * follow a given one. Results are indexes into that sorted list, so they hold only until the next
 * fillstates or Clear. A slot leads on by naming a group, and groupSlots gathers the members of
 * that group.
 */
#include "StatParser.h"

#include <algorithm>

namespace tbx {

tstatparser::tstatparser() = default;
tstatparser::~tstatparser() = default;

namespace {

int IntField(TDataSet& ds, const char* name)
{
    // A column the reader does not supply counts as 0 rather than as an error.
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

} // namespace

void tstatparser::fillstates(TDataSet& ds)
{
    slots_.clear();
    // The state and the slot number are what the rules stand on: a dataset
    // without them is no slot list at all.
    ds.FieldByName(QStringLiteral("pndst_id"));
    ds.FieldByName(QStringLiteral("pndstgr_stnum"));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TStateSlot s;
        s.GroupNum = IntField(ds, "pndstgr_groupnum");
        s.SlotId = IntField(ds, "pndstgr_id");
        s.StateId = IntField(ds, "pndst_id");
        s.NextGroup = IntField(ds, "pndstgr_nextstgrp");
        s.SlotNum = IntField(ds, "pndstgr_stnum");
        if (TField* f = ds.FindField(QStringLiteral("pndst_txt")))
            s.Text = f->AsString();
        s.Color = IntField(ds, "pndst_color");
        s.Icon = IntField(ds, "pndst_icon");
        s.Action = IntField(ds, "pndstgr_actionid");
        s.ServiceStep = IntField(ds, "pndstgr_spuid");
        slots_.push_back(s);
    }
    // The rest of the class relies on this order: the front slot is the start state and FindState
    // gives the lowest slot number. Slots 201, 101, 102 become 101, 102, 201, and rows with equal
    // numbers keep the dataset's order.
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const TStateSlot& a, const TStateSlot& b) { return a.SlotNum < b.SlotNum; });
}

void tstatparser::Clear() { slots_.clear(); }

int tstatparser::StartState() const { return slots_.empty() ? 0 : slots_.front().StateId; }

int tstatparser::FindState(int stateId) const
{
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].StateId == stateId)
            return int(i);
    return -1;
}

std::vector<int> tstatparser::groupSlots(int groupNum) const
{
    std::vector<int> r;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].GroupNum == groupNum)
            r.push_back(int(i));
    return r;
}

std::vector<int> tstatparser::NextSlots(int slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= Count())
        return {};
    const int next = slots_[size_t(slotIndex)].NextGroup;
    // Covers -1 for not chosen, 0 from an empty or absent column, and the end mark 999999.
    if (next <= 0 || next == cStEndState)
        return {};
    return groupSlots(next);
}

std::vector<int> tstatparser::FirstSlots() const
{
    if (slots_.empty())
        return {};
    // The first group is the one the lowest slot belongs to, whatever its number.
    return groupSlots(slots_.front().GroupNum);
}

TIdItemList tstatparser::ItemsList() const
{
    TIdItemList items;
    items.reserve(slots_.size());
    for (const TStateSlot& s : slots_)
        items.push_back({s.StateId, s.Text});
    return items;
}

} // namespace tbx
