#pragma once
// The state-algorithm editor of one use (1 penal decrees, 2 services): the
// algorithms, the states with their name, colour and status code, and each
// algorithm's groups and state slots as a tree, with every slot's next group,
// end state, action and service step.
//
// The form's code is split by concern: uPDecStates.cpp (layout, init, the
// algorithms and the state list, drawing) and uPDecStates_tree.cpp (the tree,
// its writing operations and the drops).

#include "host/comps/StatMan.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DialogService.h"

#include <QDialog>
#include <QIcon>
#include <QStyle>
#include <QListWidget>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace tbx {
class TDBBaseMan;
class TComboBoxNew;
} // namespace tbx

namespace zeda {

// Colour indexes of the states: the names the colour combo shows and the
// colours they stand for (the host's state component draws with the same).
extern const std::array<QString, 10> ClrArr;
inline const std::array<QColor, 10>& ColorArr = tbx::StateColors();

// Status codes of a state towards a service, with the captions the editor
// shows for them, in code order.
struct TStateStatusCode {
    QString Code;
    QString Caption;
};
const std::array<TStateStatusCode, 4>& StateStatusCodes();

// The actions a slot may run when a document enters its state: value 0-8
// with its caption, in the order the editor offers them.
const tbx::TIdItemList& StateActionList();

// What a group or slot node of the tree stands for.
struct TPunDecState {
    int GroupNum = 0;      // the group's own number; for a slot, its group's
    int StateId = 0;       // pndst_id of the group's row or of the slot's state
    int NextGroup = 0;     // groups 0; slots -1, 999999 or a group number
    int SlotNum = 0;
    bool GroupFl = false;
    QString Name;
    int ColorIdx = 0;      // slots only
    int Action = 0;        // slots only
    int ServiceStep = 0;
};

using TGetSPUid = std::function<int()>;

// The tree of groups and slots. Every drop goes to the form's drop routine;
// Qt's own moving of items never runs, and a drag never removes its source.
class TStatesTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TStatesTree(QWidget* parent = nullptr);
    ~TStatesTree() override;
    std::function<void(QObject* source, QTreeWidgetItem* target)> OnDrop;
    std::function<void()> OnDeleteKey;
    // A drag that starts in a list box or a tree view may end here.
    static bool AcceptsSource(QObject* source);
    // The column as wide as the widest label (it scrolls sideways rather than
    // cutting one), measured anew over every node.
    void FitColumn();
    // While a whole algorithm is loaded the labels are measured once, after it.
    bool Loading = false;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Labels are measured by their text alone as they are added or changed:
    // the column only grows, and FitColumn after a load sets it anew.
    int labelWidth(const QTreeWidgetItem* item) const;
    void widen(const QTreeWidgetItem* item);
};

// The state list: a drag picks the line it starts on.
class TStatesList : public QListWidget {
    Q_OBJECT
public:
    explicit TStatesList(QWidget* parent = nullptr);
    ~TStatesList() override;
    std::function<void(int row)> OnDragStart;

protected:
    void startDrag(Qt::DropActions actions) override;
};

class TfrmPDecStates : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPDecStates(QWidget* parent = nullptr);
    ~TfrmPDecStates() override;

    // ---- the caller's interface
    // Prepares the form for the use, showing the algorithm (0: none chosen).
    void init(tbx::TDBBaseMan* db, int algorithm, int use);
    // Gives the service step a drop from the services' step tree ("STV") sets.
    TGetSPUid OnGetSPUid;
    // Puts the tree back into its group box after a caller showed it elsewhere.
    void BackTree();

    // ---- operations
    void LoadStatesTree(int algorithm);
    void ClearStatesTree();
    QTreeWidgetItem* FindGrpNode(int groupNum) const;
    QTreeWidgetItem* AttachStateNode(int stateId, int slotNum, const QString& name, const QString& stepText,
                                     int nextGroup, QTreeWidgetItem* grpNode, int colorIdx, int action);
    // The writing operations below run in one transaction each; a failure is
    // rolled back and shown, and they give false.
    bool AddNewStateGrp(int algorithm);
    bool AttachStateToGrp(int stateId, const QString& name, QTreeWidgetItem* grpNode, int colorIdx);
    bool DelStateFromTree(QTreeWidgetItem* node);
    bool SetEndState(QTreeWidgetItem* node);
    // Single statements, run inside the operations' transactions.
    void SetStateAction(int action, int slotNum, int algorithm);
    void AddNewState(const QString& name, int colorIdx, int icon, int grpFl, const QString& uri);
    void RefreshStates();
    void GetStateAlgs();
    // The new algorithm's number; 0 when cancelled or failed.
    int AddStateAlg(bool ask);
    void FillStateActions();

    // ---- drops: the tree's drop event hands its source and target to
    // tvStateGroupsDragDrop, which calls the routine of the drop's kind.
    void tvStateGroupsDragDrop(QObject* source, QTreeWidgetItem* target);
    // A line of the state list on a group: attaches the current state.
    bool DropStateOnGroup(QTreeWidgetItem* grpNode);
    // A line of the state list on a slot: the current state takes the slot.
    bool DropStateOnSlot(QTreeWidgetItem* slotNode);
    // A group of the tree on a slot: the slot's next group.
    bool DropGroupOnSlot(QTreeWidgetItem* grpNode, QTreeWidgetItem* slotNode);
    // A step of the services' step tree on a group or slot: its service step.
    bool DropStepOnNode(QTreeWidgetItem* node);

    // ---- handlers
    void btnAddClick();
    void btEditClick();
    void btnNewGrpClick();
    void btnAddAlgClick();
    void cbAlgsChange();
    void lstStatesClick(int row);
    void cbStateURIChange(int index);
    void tvStateGroupsContextPopup(const QPoint& pos);
    void miSetEndClick();
    void miDelClick();
    void miActionClick();

    // ---- what the form holds
    int Use() const { return fUse; }
    int CurrentAlgorithm() const { return fAlg; }
    // The picked state's id; 0 until the user picks one.
    int CurrentState() const { return fCurState; }
    const std::map<int, QString>& GroupNames() const { return fGrpNames; }
    const tbx::TIdItemList& StateActions() const { return fActions; }
    tbx::TMemTable& States() { return rxmdPDStates; }
    // The record of a group or slot node; nullptr for the root and step lines.
    static TPunDecState* RecordOf(QTreeWidgetItem* node);
    static int LevelOf(const QTreeWidgetItem* node);
    QString SlotLabel(const TPunDecState& rec) const;
    // The classifier class of the use's algorithms.
    int AlgorithmClass() const { return fUse == 2 ? 102 : 3000002; }

    // ---- components
    QWidget* pnTop = nullptr;
    tbx::TComboBoxNew* cbAlgs = nullptr;
    QToolButton* btnAddAlg = nullptr;
    QSplitter* splStates = nullptr;
    QGroupBox* gbStateGroups = nullptr;
    TStatesTree* tvStateGroups = nullptr;
    QPushButton* btnNewGrp = nullptr;
    QMenu* pmStateGrps = nullptr;
    QAction* miSetEnd = nullptr;
    QAction* miDel = nullptr;
    QAction* miAction = nullptr;
    QGroupBox* gbStates = nullptr;
    TStatesList* lstStates = nullptr;
    QWidget* pnStateEdit = nullptr;
    QLineEdit* edStateTXT = nullptr;
    QComboBox* cbColor = nullptr;
    QToolButton* btnAdd = nullptr;
    QToolButton* btEdit = nullptr;
    QLineEdit* edStateURI = nullptr;
    QComboBox* cbStateURI = nullptr;

public slots:
    void done(int result) override;

private:
    void buildUi();
    void connectHandlers();
    void pickState(int stateId);
    void showSlot(QTreeWidgetItem* node);
    void setStepLine(QTreeWidgetItem* node, const QString& stepText);
    QString stepText(int serviceStep);
    // The style's icon of a node kind, made once: every node of that kind
    // shares it (a tree of hundreds of slots makes no icon of its own).
    QIcon nodeIcon(QStyle::StandardPixmap kind) const;
    // Runs work in one transaction; a failure rolls it back and shows the
    // operation's message, followed by the failure's text when withText.
    bool writeInOne(const QString& message, bool withText, const std::function<void()>& work);
    // The same for one statement.
    bool execInOne(const QString& message, bool withText, const QString& sql);

    tbx::TDBBaseMan* fDB = nullptr;
    int fUse = 1;
    int fAlg = 0;
    int fCurState = 0;
    std::map<int, QString> fGrpNames;
    tbx::TIdItemList fActions;
    tbx::TMemTable rxmdPDStates;
};

} // namespace zeda
