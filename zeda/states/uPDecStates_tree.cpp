// The tree of an algorithm's groups and slotRows: loading it, the operations
// that write it, and the drops on it.
#include "zeda/states/uPDecStates.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"

#include <QMenu>
#include <QStyle>
#include <QTreeView>

namespace zeda {

namespace {

// Group n owns the slot numbers n*100+1 to n*100+99, and n*100 is its header row. Group 2, for
// instance, has header 200 and slots 201 to 299, so a larger limit would run into group 3's header
// 300.
constexpr int kStatePerGroup = 99;

// A group or slot node owns its record; the tree frees both together.
class TStateNode : public QTreeWidgetItem {
public:
    TStateNode(QTreeWidgetItem* parent, const TPunDecState& rec) : QTreeWidgetItem(parent), Rec(rec) {}
    // Held by value, so a pointer taken from RecordOf lives only as long as the node. A reload of
    // the tree deletes every node and with them the records.
    TPunDecState Rec;
};

// The number shown is the header's slot number, not the group number: group 3 reads "name [300]".
QString GroupLabel(const QString& name, int slotNum) { return tbx::Format(QStringLiteral("%s [%d]"), {name, slotNum}); }

} // namespace

// The node's class tells the kinds apart: the root and step lines are plain items, so the cast
// gives null for them. A null node is fine too, which lets callers pass currentItem() or a failed
// search unchecked.
TPunDecState* TfrmPDecStates::RecordOf(QTreeWidgetItem* node)
{
    auto* n = dynamic_cast<TStateNode*>(node);
    return n ? &n->Rec : nullptr;
}

// Counts the parents: -1 for no node, 0 for the root, 1 for a group, 2 for a slot and 3 for the
// step line under a slot. The drop routines choose by these numbers.
int TfrmPDecStates::LevelOf(const QTreeWidgetItem* node)
{
    if (!node)
        return -1;
    int level = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Builds "name [slot] [next] action". Slot 201 leading to group 3 shows group 3's name in the
// third part. The name comes from fGrpNames, so the groups must be known before any slot is
// labelled; an unknown number leaves the brackets empty.
QString TfrmPDecStates::SlotLabel(const TPunDecState& rec) const
{
    QString next;
    // The two special values are tested before the lookup because they are not group numbers and
    // have no entry in fGrpNames.
    if (rec.NextGroup == tbx::cStEndState)
        next = QStringLiteral("Крайно състояние");
    else if (rec.NextGroup == tbx::cStNextNotChosen)
        next = QStringLiteral("Следваща група");
    else if (auto it = fGrpNames.find(rec.NextGroup); it != fGrpNames.end())
        next = it->second;
    QString action;
    // The record holds only the action's id; its caption is looked up here. An id that is negative
    // or not in fActions adds nothing to the label.
    for (const auto& a : fActions)
        if (rec.Action >= 0 && a.Id == rec.Action)
            action = QStringLiteral("[Действие : ") + a.Text + QStringLiteral("]");
    return tbx::Format(QStringLiteral("%s [%d] [%s] %s"), {rec.Name, rec.SlotNum, next, action});
}

// A slot's label and colour from its record.
void TfrmPDecStates::showSlot(QTreeWidgetItem* node)
{
    // Label and colour are derived from the record alone, so an operation changes the record first
    // and then calls this. Nodes without a record are left as they are.
    const TPunDecState* rec = RecordOf(node);
    if (!rec)
        return;
    node->setText(0, SlotLabel(*rec));
    node->setForeground(0, tbx::StateColor(rec->ColorIdx));
}

void TfrmPDecStates::setStepLine(QTreeWidgetItem* node, const QString& text)
{
    // The old line goes first, so a slot never shows two steps, and an empty text simply clears
    // it. takeChild hands the item over to the caller, hence the delete.
    while (node->childCount() > 0)
        delete node->takeChild(0);
    if (text.isEmpty())
        return;
    auto* line = new QTreeWidgetItem(node, {text});
    line->setIcon(0, nodeIcon(QStyle::SP_ArrowRight));
}

// Kept on the style, which lives as long as the application: every editor
// opened shares the four icons.
QIcon TfrmPDecStates::nodeIcon(QStyle::StandardPixmap kind) const
{
    // One property name per icon kind, so the kinds do not overwrite each other on the shared
    // style. A property that was never set reads as an invalid QVariant, which is how the first
    // request is recognised.
    const QByteArray name = "tbxStatesIcon" + QByteArray::number(int(kind));
    QVariant icon = style()->property(name.constData());
    if (!icon.isValid()) {
        icon = QVariant::fromValue(style()->standardIcon(kind));
        style()->setProperty(name.constData(), icon);
    }
    return icon.value<QIcon>();
}

QString TfrmPDecStates::stepText(int serviceStep)
{
    // Zero or less means no step is set, and no query is spent on it. This matters while loading,
    // where the text is asked for once per slot.
    if (serviceStep <= 0)
        return QString();
    auto ds = fDB->GetDS(QStringLiteral("wq"),
                         tbx::FormatSql(QStringLiteral("Select SP_STEP_NUM, SP_DEST_NUM  from SERVICE_PATH where SP_UID = %d"),
                                        {serviceStep}));
    // A step number with no row in SERVICE_PATH gives an empty text, so the slot gets no step line
    // although its record keeps the number.
    if (ds->IsEmpty())
        return QString();
    return tbx::Format(QStringLiteral("Стъпка № %d задача № %d"), {ds->Fields(0).AsInteger(), ds->Fields(1).AsInteger()});
}

// ------------------------------------------------------------------ loading

void TfrmPDecStates::ClearStatesTree()
{
    // Nodes and names go together: a name left over from the previous algorithm would turn up in
    // the labels of slots that lead to the same group number. All record pointers taken earlier
    // are invalid after this.
    tvStateGroups->clear();
    fGrpNames.clear();
}

void TfrmPDecStates::LoadStatesTree(int algorithm)
{
    ClearStatesTree();
    tvStateGroups->Loading = true;
    // A guard rather than code at the end, because the function can also leave early or by an
    // exception. Loading must not stay set then, and the column still has to be measured.
    struct LoadEnd {
        TStatesTree* tree;
        ~LoadEnd()
        {
            tree->Loading = false;
            tree->FitColumn();
        }
    } loadEnd{tvStateGroups};
    auto alg = fDB->GetDS(QStringLiteral("wq"),
                          tbx::FormatSql(QStringLiteral("Select FCVAL_TEXT from FCLFVALUES where FCVAL_CID = %d and FCVAL_KEY = %d"),
                                         {AlgorithmClass(), algorithm}));
    // The tree stays empty here, without even a root. FindGrpNode and AddNewStateGrp therefore
    // have to cope with a missing top item.
    if (alg->IsEmpty()) {
        tbx::ShowMessage(QStringLiteral("Не е намерен посоченият алгоритъм"));
        return;
    }
    auto* root = new QTreeWidgetItem(tvStateGroups, {alg->Fields(0).AsString()});
    root->setIcon(0, nodeIcon(QStyle::SP_DirHomeIcon));

    // Groups are read before slots because a slot needs its parent node and may lead to any group,
    // including one further down. The conditions on g in the where clause drop states without a
    // group row, despite the left join.
    auto groups = fDB->GetDS(QStringLiteral("wq"),
                             tbx::FormatSql(QStringLiteral(" Select s.*,g.* from PNDSTATES s  left join PNDSTGROUPS g on s.PNDST_ID = "
                                                           "g.PNDSTGR_STID  where s.PNDST_GRPFL = 1 and g.PNDSTGR_ALGID = %d and "
                                                           "s.PNDST_USE = %d and g.PNDSTGR_USE = %d order by s.PNDST_ID"),
                                            {algorithm, fUse, fUse}));
    for (groups->First(); !groups->Eof(); groups->Next()) {
        TPunDecState rec;
        rec.GroupNum = groups->FieldByName(QStringLiteral("pndstgr_groupnum")).AsInteger();
        rec.StateId = groups->FieldByName(QStringLiteral("pndst_id")).AsInteger();
        rec.NextGroup = 0;
        // Read from the row, not computed from the group number: later updates find the header's
        // row by this value.
        rec.SlotNum = groups->FieldByName(QStringLiteral("pndstgr_stnum")).AsInteger();
        rec.GroupFl = true;
        rec.Name = groups->FieldByName(QStringLiteral("pndst_txt")).AsString();
        rec.ServiceStep = groups->FieldByName(QStringLiteral("pndstgr_spuid")).AsInteger();
        auto* node = new TStateNode(root, rec);
        node->setText(0, GroupLabel(rec.Name, rec.SlotNum));
        node->setIcon(0, nodeIcon(QStyle::SP_DirIcon));
        fGrpNames[rec.GroupNum] = rec.Name;
    }

    // Ordering by slot number keeps the slots of one group together (201, 202, then 301), which
    // the reuse of the last found group below relies on for speed.
    auto slotRows = fDB->GetDS(QStringLiteral("wqStates"),
                            tbx::FormatSql(QStringLiteral(" Select g.*,s.* from PNDSTGROUPS g  left join PNDSTATES s on g.PNDSTGR_STID = "
                                                          "s.PNDST_ID  where s.PNDST_GRPFL = 0 and g.PNDSTGR_ALGID = %d and "
                                                          "g.PNDSTGR_USE = %d and s.PNDST_USE = %d  order by g.PNDSTGR_STNUM "),
                                           {algorithm, fUse, fUse}));
    QTreeWidgetItem* grp = nullptr;
    for (slotRows->First(); !slotRows->Eof(); slotRows->Next()) {
        const int groupNum = slotRows->FieldByName(QStringLiteral("pndstgr_groupnum")).AsInteger();
        // The group found for the previous row is kept and searched anew only when the number
        // changes. On the first row, and after a group that was not found, grp is null and the
        // search always runs.
        const TPunDecState* grpRec = RecordOf(grp);
        if (!grpRec || grpRec->GroupNum != groupNum)
            grp = FindGrpNode(groupNum);
        // a slot whose group is gone has nowhere to stand: it is left out
        if (!grp)
            continue;
        const int step = slotRows->FieldByName(QStringLiteral("pndstgr_spuid")).AsInteger();
        QTreeWidgetItem* node = AttachStateNode(
            slotRows->FieldByName(QStringLiteral("pndst_id")).AsInteger(), slotRows->FieldByName(QStringLiteral("pndstgr_stnum")).AsInteger(),
            slotRows->FieldByName(QStringLiteral("pndst_txt")).AsString(), stepText(step),
            slotRows->FieldByName(QStringLiteral("pndstgr_nextstgrp")).AsInteger(), grp,
            slotRows->FieldByName(QStringLiteral("pndst_color")).AsInteger(),
            slotRows->FieldByName(QStringLiteral("pndstgr_actionid")).AsInteger());
        // AttachStateNode takes the step's text but not its number, so the number is stored
        // afterwards. The result cannot be null here since grp is a group node with a record, and
        // the label does not show the step, so no redraw is needed.
        RecordOf(node)->ServiceStep = step;
    }
    tvStateGroups->expandAll();
}

// Looks only at the direct children of the first top-level item. The loop does not stop at a
// match: with a repeated group number the last node wins, just as the last name wins in fGrpNames.
QTreeWidgetItem* TfrmPDecStates::FindGrpNode(int groupNum) const
{
    QTreeWidgetItem* root = tvStateGroups->topLevelItem(0);
    if (!root)
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (const TPunDecState* rec = RecordOf(root->child(i)); rec && rec->GroupFl && rec->GroupNum == groupNum)
            found = root->child(i);
    return found;
}

// Changes the tree only and writes nothing to the database; callers store the row first or have
// just read it. The group number is taken from the parent's record, so a parent without one gives
// nullptr and no node.
QTreeWidgetItem* TfrmPDecStates::AttachStateNode(int stateId, int slotNum, const QString& name, const QString& stepText,
                                                 int nextGroup, QTreeWidgetItem* grpNode, int colorIdx, int action)
{
    const TPunDecState* grp = RecordOf(grpNode);
    if (!grp)
        return nullptr;
    TPunDecState rec;
    rec.GroupNum = grp->GroupNum;
    rec.StateId = stateId;
    rec.NextGroup = nextGroup;
    rec.SlotNum = slotNum;
    rec.GroupFl = false;
    rec.Name = name;
    rec.ColorIdx = colorIdx;
    rec.Action = action;
    auto* node = new TStateNode(grpNode, rec);
    node->setIcon(0, nodeIcon(QStyle::SP_FileIcon));
    showSlot(node);
    setStepLine(node, stepText);
    return node;
}

// ------------------------------------------------------------------ groups and slotRows

bool TfrmPDecStates::AddNewStateGrp(int algorithm)
{
    // Groups of algorithm 0 would belong to no decree type.
    if (algorithm <= 0 || cbAlgs->Get_ID() <= 0) {
        tbx::BlinkControl(cbAlgs, QStringLiteral("Изберете алгоритъм"));
        return false;
    }
    QTreeWidgetItem* root = tvStateGroups->topLevelItem(0);
    // The new number is the highest in use for this algorithm and use, plus one: with groups 1 and
    // 4 the next is 5, header slot 500. With no groups max() is NULL, and the first group becomes
    // 1 because that reads as 0.
    const int n = fDB->GetDS(QStringLiteral("wq"),
                             tbx::FormatSql(QStringLiteral("Select max(PNDSTGR_GROUPNUM ) from  PNDSTGROUPS where PNDSTGR_ALGID = "
                                                           "%d and PNDSTGR_USE=%d"),
                                            {algorithm, fUse}))
                      ->Fields(0)
                      .AsInteger() +
                  1;
    QString name = QStringLiteral("Група ") + QString::number(n);
    // name carries the suggestion in and the user's text out. Cancelling returns before anything
    // has been written.
    if (!tbx::InputQueryBG(QStringLiteral("Въведете име на група"), QStringLiteral("Име"), name))
        return false;
    int id = 0;
    // A group is two rows: a PNDSTATES row flagged as group, which holds the name, and a
    // PNDSTGROUPS row, which holds the numbers. Loading joins them, so one without the other would
    // never show; hence one transaction. id is set inside because the node needs it later.
    if (!writeInOne(QStringLiteral("Грешка при добавяне на група"), false, [&] {
            id = int(fDB->SequenceNextVal(QStringLiteral("GEN_PNDSTATES_ID")));
            tbx::TParams p;
            // The name is free text from the user, so it is bound as a parameter; only the
            // returned placeholder goes into the statement. p has to be passed to ExecSql along
            // with it.
            const QString nameP = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("PNDST_TXT"), tbx::ftString, name);
            fDB->ExecSql(tbx::FormatSql(QStringLiteral("Insert into PNDSTATES (PNDST_ID, PNDST_TXT,PNDST_GRPFL,PNDST_USE) values "
                                                       "(%d,%s,1,%d)"),
                                        {id, nameP, fUse}),
                         &p);
            fDB->ExecSql(tbx::FormatSql(QStringLiteral("Insert into PNDSTGROUPS (PNDSTGR_STID, PNDSTGR_GROUPNUM, "
                                                       "PNDSTGR_STNUM,PNDSTGR_ALGID,PNDSTGR_USE) values (%d,%d,%d,%d,%d)"),
                                        {id, n, n * 100, algorithm, fUse}));
        }))
        return false;
    // Without a root there is no place for the node, but the rows are stored and the operation has
    // succeeded.
    if (!root)
        return true;
    // The same values a reload would read back, so the new group can be shown without one.
    TPunDecState rec;
    rec.GroupNum = n;
    rec.StateId = id;
    rec.NextGroup = 0;
    rec.SlotNum = n * 100;
    rec.GroupFl = true;
    rec.Name = name;
    auto* node = new TStateNode(root, rec);
    node->setText(0, GroupLabel(name, n * 100));
    node->setIcon(0, nodeIcon(QStyle::SP_DirIcon));
    // Must follow the insert at once, or a slot led to this group would show empty brackets.
    fGrpNames[n] = name;
    tvStateGroups->expandAll();
    return true;
}

// Gives the state a new slot at the end of the group. The slot is known by its number within
// algorithm and use, not by its state, so one state may stand in several slots.
bool TfrmPDecStates::AttachStateToGrp(int stateId, const QString& name, QTreeWidgetItem* grpNode, int colorIdx)
{
    const TPunDecState* grp = RecordOf(grpNode);
    if (!grp || !grp->GroupFl)
        return false;
    const int n = grp->GroupNum;
    auto last = fDB->GetDS(QStringLiteral("wq"),
                           tbx::FormatSql(QStringLiteral("select max(PNDSTGR_STNUM) from PNDSTGROUPS where PNDSTGR_GROUPNUM = %d and "
                                                         "PNDSTGR_ALGID = %d and PNDSTGR_USE=%d"),
                                          {n, fAlg, fUse}));
    // The header row carries the group number as well, so max() counts it: group 2 with only its
    // header gives 200 and the first slot is 201. After 204 comes 205, and after 299 comes 300,
    // which is refused below.
    const int k = last->IsEmpty() || last->Fields(0).IsNull() ? n * 100 + 1 : last->Fields(0).AsInteger() + 1;
    // slot (n+1)*100 is the next group's header
    if (k > n * 100 + kStatePerGroup) {
        tbx::MessageDlg(tbx::Format(QStringLiteral("Групата \"%s\" вече съдържа %d състояния. Повече не могат да бъдат добавени."),
                                    {grp->Name, kStatePerGroup}),
                        tbx::mtWarning, tbx::mbOK, 0);
        return false;
    }
    // The -1 stored as next group is the "not yet chosen" value that the node below gets as
    // cStNextNotChosen; the two must stay equal, or the label would change on reload.
    if (!execInOne(QStringLiteral("Грешка при добавяне на състояние "), true,
                   tbx::FormatSql(QStringLiteral("insert into PNDSTGROUPS (PNDSTGR_GROUPNUM,PNDSTGR_STID,PNDSTGR_STNUM,"
                                                 "PNDSTGR_NEXTSTGRP,PNDSTGR_ALGID,PNDSTGR_USE) values (%d,%d,%d,-1,%d,%d)"),
                                  {n, stateId, k, fAlg, fUse})))
        return false;
    AttachStateNode(stateId, k, name, QString(), tbx::cStNextNotChosen, grpNode, colorIdx, 0);
    tvStateGroups->expandAll();
    return true;
}

bool TfrmPDecStates::SetEndState(QTreeWidgetItem* node)
{
    TPunDecState* rec = RecordOf(node);
    // Only slots have a next group, so a group is refused, as are the root, a step line and no
    // selection.
    if (!rec || rec->GroupFl)
        return false;
    if (!execInOne(QStringLiteral("Грешка при промяна на следваща група състояния"), false,
                   tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_NEXTSTGRP = 999999 where PNDSTGR_STNUM = %d "
                                                 "and PNDSTGR_ALGID = %d and PNDSTGR_USE=%d "),
                                  {rec->SlotNum, fAlg, fUse})))
        return false;
    // The record follows only after the write has succeeded, so on a failure the tree keeps
    // showing what is stored. The value must match the 999999 written above.
    rec->NextGroup = tbx::cStEndState;
    showSlot(node);
    return true;
}

// Opens no transaction and leaves the node's record alone. The caller supplies the transaction and
// refreshes the tree, as miActionClick does.
void TfrmPDecStates::SetStateAction(int action, int slotNum, int algorithm)
{
    fDB->ExecSql(tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_ACTIONID = %d where PNDSTGR_STNUM = %d and "
                                               "PNDSTGR_ALGID = %d and PNDSTGR_USE = %d"),
                                {action, slotNum, algorithm, fUse}));
}

// Deleting a slot removes only its PNDSTGROUPS row, and the state stays in the list. Deleting a
// group removes its header, all its slots and its own name row.
bool TfrmPDecStates::DelStateFromTree(QTreeWidgetItem* node)
{
    const TPunDecState* rec = RecordOf(node);
    if (!rec)
        return false;
    bool ok = false;
    if (rec->GroupFl) {
        const int n = rec->GroupNum;
        const int stateId = rec->StateId;
        // Counts the slots that lead to this group, its own slots included. The question is asked
        // only when there are some, and any answer but Yes leaves everything unchanged.
        const int leading = fDB->GetDS(QStringLiteral("wq"),
                                       tbx::FormatSql(QStringLiteral("Select count(*) from PNDSTGROUPS where PNDSTGR_NEXTSTGRP = %d "
                                                                     "and PNDSTGR_ALGID = %d and PNDSTGR_USE=%d"),
                                                      {n, fAlg, fUse}))
                                ->Fields(0)
                                .AsInteger();
        if (leading > 0 &&
            tbx::MessageDlg(QStringLiteral("Съществуват състояния, чиито следващо състояние ще бъде изтрито. Продължение? "),
                            tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo) != tbx::mrYes)
            return false;
        ok = writeInOne(QStringLiteral("Грешка при изтриване на група състояния "), true, [&] {
            // The slotRows that led to the group lead nowhere now: a later group
            // that takes the same number must not inherit them.
            fDB->ExecSql(tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_NEXTSTGRP = -1 where PNDSTGR_NEXTSTGRP = %d "
                                                       "and PNDSTGR_ALGID = %d and PNDSTGR_USE=%d"),
                                        {n, fAlg, fUse}));
            // Header and slots share the group number, so this one statement removes them all.
            fDB->ExecSql(tbx::FormatSql(QStringLiteral("Delete from PNDSTGROUPS where PNDSTGR_GROUPNUM = %d and PNDSTGR_ALGID = %d "
                                                       "and PNDSTGR_USE=%d"),
                                        {n, fAlg, fUse}));
            // Only the group's own row goes. The states that stood in its slots are rows of their
            // own and may be used elsewhere.
            fDB->ExecSql(tbx::FormatSql(QStringLiteral("delete from PNDSTATES where PNDST_ID = %d"), {stateId}));
        });
    } else {
        const int slotNum = rec->SlotNum;
        ok = execInOne(QStringLiteral("Грешка при изтриване на състояние "), true,
                       tbx::FormatSql(QStringLiteral("delete from PNDSTGROUPS where PNDSTGR_STNUM = %d and PNDSTGR_ALGID = %d and "
                                                     "PNDSTGR_USE=%d"),
                                      {slotNum, fAlg, fUse}));
    }
    // Runs after a failure too, so the tree shows what the database holds. Slots that led to a
    // deleted group now read as not chosen. The reload frees node and rec: neither may be touched
    // after this line, nor by the caller.
    LoadStatesTree(fAlg);
    return ok;
}

// ------------------------------------------------------------------ drops

void TfrmPDecStates::tvStateGroupsDragDrop(QObject* source, QTreeWidgetItem* target)
{
    // Groups and slots are the only targets. The root (0), a step line (3) and empty space (-1)
    // are ignored.
    const int level = LevelOf(target);
    if (level != 1 && level != 2)
        return;
    // The list only shows that a state is being dropped; which one comes from fCurState, so the
    // state must be picked before the drop arrives.
    if (qobject_cast<QListView*>(source)) {
        if (level == 1)
            DropStateOnGroup(target);
        else
            DropStateOnSlot(target);
        return;
    }
    // Has to come before the QTreeView test, since the tree is itself a QTreeView. A group dropped
    // on another group also gets this far and is refused in DropGroupOnSlot.
    if (source == tvStateGroups) {
        DropGroupOnSlot(tvStateGroups->currentItem(), target);
        return;
    }
    auto* view = qobject_cast<QTreeView*>(source);
    if (view && view->objectName() == QLatin1String("STV"))
        DropStepOnNode(target);
}

bool TfrmPDecStates::DropStateOnGroup(QTreeWidgetItem* grpNode)
{
    // only a state the user picked can be attached
    if (fCurState <= 0 || LevelOf(grpNode) != 1 || !rxmdPDStates.Locate(QStringLiteral("pndst_id"), fCurState))
        return false;
    // Reads the row that Locate has just moved to in the condition above, so nothing may move the
    // table in between.
    return AttachStateToGrp(fCurState, rxmdPDStates.FieldByName(QStringLiteral("pndst_txt")).AsString(), grpNode,
                            rxmdPDStates.FieldByName(QStringLiteral("pndst_color")).AsInteger());
}

// Only the state in the slot is exchanged. Slot number, next group, action and service step stay,
// in the row as in the record.
bool TfrmPDecStates::DropStateOnSlot(QTreeWidgetItem* slotNode)
{
    TPunDecState* rec = RecordOf(slotNode);
    if (fCurState <= 0 || !rec || rec->GroupFl || !rxmdPDStates.Locate(QStringLiteral("pndst_id"), fCurState))
        return false;
    // Taken once, so that the row and the record get the same id.
    const int stateId = fCurState;
    if (!execInOne(QString(), true,
                   tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_STID = %d where PNDSTGR_STNUM = %d and "
                                                 "PNDSTGR_ALGID = %d and PNDSTGR_USE = %d"),
                                  {stateId, rec->SlotNum, fAlg, fUse})))
        return false;
    rec->StateId = stateId;
    rec->Name = rxmdPDStates.FieldByName(QStringLiteral("pndst_txt")).AsString();
    rec->ColorIdx = rxmdPDStates.FieldByName(QStringLiteral("pndst_color")).AsInteger();
    showSlot(slotNode);
    tvStateGroups->expandAll();
    return true;
}

bool TfrmPDecStates::DropGroupOnSlot(QTreeWidgetItem* grpNode, QTreeWidgetItem* slotNode)
{
    const TPunDecState* grp = RecordOf(grpNode);
    TPunDecState* slot = RecordOf(slotNode);
    // the group dragged is the tree's selection
    if (!grp || !grp->GroupFl || grpNode != tvStateGroups->currentItem() || !slot || slot->GroupFl)
        return false;
    // Dragging group 3 onto slot 201 stores 3 in the row of slot 201, and its label then shows the
    // name of group 3. A dragged slot never gets here, because its record is not flagged as a
    // group.
    const int next = grp->GroupNum;
    if (!execInOne(QString(), true,
                   tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_NEXTSTGRP = %d where PNDSTGR_STNUM = %d and "
                                                 "PNDSTGR_ALGID = %d and PNDSTGR_USE = %d"),
                                  {next, slot->SlotNum, fAlg, fUse})))
        return false;
    slot->NextGroup = next;
    showSlot(slotNode);
    tvStateGroups->expandAll();
    return true;
}

bool TfrmPDecStates::DropStepOnNode(QTreeWidgetItem* node)
{
    TPunDecState* rec = RecordOf(node);
    if (!rec)
        return false;
    // With no callback set the step is 0. That is written like any other value and removes the
    // slot's step line, since stepText gives an empty text for it.
    const int step = OnGetSPUid ? OnGetSPUid() : 0;
    // One statement serves both kinds: a group's SlotNum is its header number, so group 2 updates
    // row 200 and a slot its own row.
    if (!execInOne(QString(), true,
                   tbx::FormatSql(QStringLiteral("Update PNDSTGROUPS set PNDSTGR_SPUID = %d where PNDSTGR_STNUM = %d and "
                                                 "PNDSTGR_ALGID = %d and PNDSTGR_USE = %d"),
                                  {step, rec->SlotNum, fAlg, fUse})))
        return false;
    rec->ServiceStep = step;
    // the step line shows under a slot at once, not only after a reload
    if (!rec->GroupFl)
        setStepLine(node, stepText(step));
    tvStateGroups->expandAll();
    return true;
}

// ------------------------------------------------------------------ the pop-up menu

void TfrmPDecStates::tvStateGroupsContextPopup(const QPoint& pos)
{
    // The menu's handlers work on the current item, so the item under the pointer is made current
    // first. Over empty space the selection stays as it was.
    if (QTreeWidgetItem* item = tvStateGroups->itemAt(pos))
        tvStateGroups->setCurrentItem(item);
    // popup returns at once and the chosen action runs later through its handler. The position is
    // relative to the viewport, as itemAt expects, so the viewport must also do the mapping.
    pmStateGrps->popup(tvStateGroups->viewport()->mapToGlobal(pos));
}

void TfrmPDecStates::miSetEndClick() { SetEndState(tvStateGroups->currentItem()); }

// A slot is deleted without a question; a group asks only when slots lead to it.
void TfrmPDecStates::miDelClick() { DelStateFromTree(tvStateGroups->currentItem()); }

void TfrmPDecStates::miActionClick()
{
    const TPunDecState* rec = RecordOf(tvStateGroups->currentItem());
    if (!rec)
        return;
    const int slotNum = rec->SlotNum;
    // Goes in as the current choice and comes back as the new one; cancelling leaves the row
    // untouched.
    int action = rec->Action;
    QString text;
    if (!tbx::InputNomBG(QStringLiteral("Изберете действие"), QStringLiteral("Действие"), fActions, action, text))
        return;
    writeInOne(QStringLiteral("Грешка при задаване на действие "), true, [&] { SetStateAction(action, slotNum, fAlg); });
    // SetStateAction does not update the record, so the tree is read anew. After a failed write
    // this shows the action still stored.
    LoadStatesTree(fAlg);
}

} // namespace zeda
