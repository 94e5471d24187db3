#pragma once
// The state slots of one state algorithm as its readers hand them over (the
// penal decree's trace, the services' start), and the rules of which states
// may follow which. The state component draws over these rules; the host's
// services use them without a widget.

#include "platform/data/DataSet.h"
#include "platform/ui/DialogService.h"

#include <QString>
#include <vector>

namespace tbx {

// Next-group values of a slot that name no group.
constexpr int cStNextNotChosen = -1;
constexpr int cStEndState = 999999;

// One state slot: a state standing in a group of an algorithm.
struct TStateSlot {
    int GroupNum = 0;      // the group the slot belongs to
    int SlotId = 0;        // pndstgr_id
    int StateId = 0;       // the state in the slot
    int NextGroup = 0;     // the group whose states may follow; -1 not chosen, 999999 end
    int SlotNum = 0;       // n*100+k
    QString Text;          // the state's name
    int Color = 0;         // colour index 0-9
    int Icon = 0;
    int Action = 0;        // an empty action reads 0, no action
    int ServiceStep = 0;   // step of the service path, 0 none
};

class tstatparser {
public:
    tstatparser();
    ~tstatparser();

    // Reads every row of the dataset: the state slots of one algorithm. The
    // columns are found by name (pndstgr_groupnum, pndstgr_id, pndst_id,
    // pndstgr_nextstgrp, pndstgr_stnum, pndst_txt, pndst_color, pndst_icon,
    // pndstgr_actionid, pndstgr_spuid), so either reader's column order will
    // do. The slots are kept in slot order.
    void fillstates(TDataSet& ds);
    void Clear();

    const std::vector<TStateSlot>& States() const { return slots_; }
    int Count() const { return int(slots_.size()); }
    const TStateSlot& Slot(int index) const { return slots_.at(size_t(index)); }

    // The state a document starts in: the state of the first slot; 0 when the
    // algorithm has no state.
    int StartState() const;
    // The first slot holding the state; -1 when none does.
    int FindState(int stateId) const;
    // The slots whose states may follow the slot: the state slots of its next
    // group. None for an end state, for a next group not chosen, and for a
    // group the algorithm does not have.
    std::vector<int> NextSlots(int slotIndex) const;
    // The slots of the first group, offered while a document has no state yet
    // (or one the algorithm does not know).
    std::vector<int> FirstSlots() const;
    // One item per slot: the state's id and name, the start state first.
    TIdItemList ItemsList() const;

private:
    std::vector<int> groupSlots(int groupNum) const;
    std::vector<TStateSlot> slots_;
};

} // namespace tbx
