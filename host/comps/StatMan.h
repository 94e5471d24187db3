#pragma once
// The state component: the current state of a document in its algorithm, and
// the controls that set one of the states that may follow. The form that
// holds it hands it the algorithm's state slots (SetStateDS) and the
// document's current state (SetstatusId); a change goes through the form's
// onStateChange, which may refuse it, and onAfterSetState follows an accepted
// one. The rules of which states follow which are those of tstatparser.

#include "host/comps/StatParser.h"

#include <QColor>
#include <QFrame>
#include <array>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace tbx {

class TComboBoxNew;

// The colours of the state colour indexes 0-9: black, red, blue, green,
// yellow, silver, purple, olive, navy, maroon.
const std::array<QColor, 10>& StateColors();
// The colour of an index; black outside 0-9.
QColor StateColor(int index);

class tstatman : public QFrame {
    Q_OBJECT
public:
    // The form's answer to a change: allow stays true to take the new state.
    using TStateChangeEvent =
        std::function<void(tstatman* sender, int oldState, int newState, int actionId, int spare, bool& allow)>;
    using TAfterSetStateEvent = std::function<void(tstatman* sender, int actionId)>;

    // The reserved states: rows of the state table with fixed ids that stand
    // in no algorithm. A manual change writes the first as a marker before the
    // chosen state; an annulled document ends in the second.
    static constexpr int cManChngStateId = 1;
    static constexpr int cAnulStateId = 2;
    static QString ManChngStateText() { return QStringLiteral("Ръчна промяна на състоянието"); }
    static QString AnulStateText() { return QStringLiteral("Анулирано"); }
    static constexpr const char* cNoStateText = "-----------";

    explicit tstatman(QWidget* parent = nullptr);
    ~tstatman() override;

    // The state slots of one algorithm in slot order (nullptr: none). The
    // current state is shown again against the new slots.
    void SetStateDS(TDataSet* ds);
    void SetStateDS(const TDataSetPtr& ds) { SetStateDS(ds.get()); }
    // Shows the state as the current one (0 or below: none) without asking
    // the form; StateAction becomes the action of the first slot holding it.
    void SetstatusId(int state);
    int statusId() const { return status_; }
    // One item per slot, the start state first: the state's id and name.
    TIdItemList getItemsList() const { return parser_.ItemsList(); }
    int getManChngId() const { return cManChngStateId; }
    int getAnulId() const { return cAnulStateId; }
    // Sets the state as a change of the form's own: onStateChange is asked
    // with the action of the first slot holding it, and only when it allows
    // does the state change and onAfterSetState follow. What the form's
    // handler raises goes to the caller. Gives whether the state was taken.
    bool PerformCurrentAction(int state);
    // Read-only hides the controls that set a next state; the pop-up menu stays.
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    // The action of the current state's slot; -1 when the state stands in no slot.
    int StateAction() const { return stateAction_; }

    void SetCaption(const QString& caption);
    QString Caption() const;

    // Settings read whenever the next-state controls are laid out again
    // (Refresh): the caption of the one button ("%s" is the state's name), the
    // caption and hint of the button beside the choice of several, the
    // buttons' least width, and the place of the panel with the state.
    QString btncaptOne = QStringLiteral("%s");
    QString btncaptMul = QStringLiteral("Установи");
    QString btnHintMul;
    int btnWidth = 60;
    int panLeft = 140;
    int panTop = 10;
    int panWidth = 240;
    void Refresh();

    // The states offered next, as slot indexes of Parser(), in slot order.
    const std::vector<int>& NextSlots() const { return next_; }
    std::vector<int> NextStates() const;
    const tstatparser& Parser() const { return parser_; }
    // Sets the next state offered at that position, as the user does with the
    // button. Gives whether the state was taken.
    bool ChooseNext(int position);

    QLabel* lbCaption = nullptr;
    QLabel* lbState = nullptr;
    TComboBoxNew* cbNext = nullptr;
    QPushButton* btnNext = nullptr;
    QMenu* PopupMenu = nullptr;
    TStateChangeEvent onStateChange;
    TAfterSetStateEvent onAfterSetState;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool changeTo(int slotIndex, int state);
    void showState();
    void btnNextClick();

    tstatparser parser_;
    std::vector<int> next_;
    int status_ = -1;
    int slot_ = -1;           // the slot the current state stands in, -1 none
    int stateAction_ = -1;
    bool readOnly_ = false;
    QWidget* pan_ = nullptr;
};

} // namespace tbx
