/*
 * Shows the state a document stands in and offers the states that may follow it, one button for a
 * single choice or a combo beside the button for several. SetStateDS loads the slots and
 * SetstatusId picks the current one; showState then derives text, colour and the next slots, and
 * Refresh rebuilds the controls from them. A button press runs through btnNextClick and ChooseNext
 * to changeTo, which PerformCurrentAction enters directly. The members slot_ and next_ hold
 * indexes into the parser's slots, so they are good only until the slots are loaded again.
 */
#include "StatMan.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "platform/rtl/SysUtils.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tbx {

const std::array<QColor, 10>& StateColors()
{
    static const std::array<QColor, 10> colors = {
        QColor(0x00, 0x00, 0x00), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0x00),
        QColor(0xFF, 0xFF, 0x00), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x00, 0x80), QColor(0x80, 0x80, 0x00),
        QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00)};
    return colors;
}

QColor StateColor(int index)
{
    // An index from the data may lie outside the table: 1 gives red, while -1 and 10 both give
    // black.
    if (index < 0 || index >= int(StateColors().size()))
        return QColor(Qt::black);
    return StateColors()[size_t(index)];
}

tstatman::tstatman(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("tstatman"));
    lbCaption = new QLabel(QStringLiteral("Състояние"), this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    pan_ = new QWidget(this);
    pan_->setObjectName(QStringLiteral("panState"));
    lbState = new QLabel(QString::fromLatin1(cNoStateText), pan_);
    lbState->setObjectName(QStringLiteral("lbState"));
    QFont f = lbState->font();
    f.setBold(true);
    lbState->setFont(f);
    cbNext = new TComboBoxNew(pan_);
    cbNext->setObjectName(QStringLiteral("cbNext"));
    btnNext = new QPushButton(pan_);
    btnNext->setObjectName(QStringLiteral("btnNext"));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cbNext, 1);
    row->addWidget(btnNext);
    // one button alone keeps its own width rather than filling the row
    row->addStretch(0);
    btnNext->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* col = new QVBoxLayout(pan_);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(lbState);
    col->addLayout(row);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(lbCaption, 0, Qt::AlignTop);
    lay->addWidget(pan_, 1);

    // The component catches what the form's handler raises: a press never
    // leaves an exception in the event loop, and the state stays as it was.
    connect(btnNext, &QPushButton::clicked, this, [this] {
        try {
            btnNextClick();
        } catch (const std::exception& e) {
            MessageDlg(QStringLiteral("Грешка при промяна на състоянието :\r") + ExceptionText(e), mtError, mbOK, 0);
        }
    });
    // No slots are loaded yet, so next_ is empty and this first layout hides both the combo and
    // the button.
    Refresh();
}

tstatman::~tstatman() = default;

void tstatman::SetCaption(const QString& caption) { lbCaption->setText(caption); }
QString tstatman::Caption() const { return lbCaption->text(); }

void tstatman::SetStateDS(TDataSet* ds)
{
    if (ds)
        parser_.fillstates(*ds);
    else
        parser_.Clear();
    // The old slot indexes mean nothing against the new slots, so the same state id is looked up
    // afresh and the display rebuilt.
    SetstatusId(status_);
}

void tstatman::SetstatusId(int state)
{
    status_ = state;
    // A state that stands in several slots resolves to the first of them here; only changeTo can
    // keep a later one.
    slot_ = state > 0 ? parser_.FindState(state) : -1;
    stateAction_ = slot_ >= 0 ? parser_.Slot(slot_).Action : -1;
    showState();
}

void tstatman::showState()
{
    QString text = QString::fromLatin1(cNoStateText);
    QColor colour(Qt::black);
    if (slot_ >= 0) {
        text = parser_.Slot(slot_).Text;
        colour = StateColor(parser_.Slot(slot_).Color);
    } else if (status_ == cAnulStateId) {
        text = AnulStateText();
        colour = StateColor(1);
    } else if (status_ == cManChngStateId) {
        text = ManChngStateText();
    }
    lbState->setText(text);
    QPalette p = lbState->palette();
    p.setColor(QPalette::WindowText, colour);
    lbState->setPalette(p);

    // An annulled document goes nowhere; one without a state, or with a state
    // the algorithm does not hold, starts again at the first group.
    if (status_ == cAnulStateId)
        next_.clear();
    else if (slot_ >= 0)
        next_ = parser_.NextSlots(slot_);
    else
        next_ = parser_.FirstSlots();
    // Refresh reads next_, so it must come after the choice above.
    Refresh();
}

void tstatman::Refresh()
{
    // The cast relies on the constructor having given the frame a QHBoxLayout; another kind of
    // layout there would break it.
    auto* lay = static_cast<QHBoxLayout*>(layout());
    lay->setContentsMargins(0, panTop, 0, 0);
    // The caption fills the space left of the panel: with panLeft 140 and a spacing of 6 it is 134
    // wide, or wider if its text needs more.
    lbCaption->setFixedWidth(std::max(panLeft - lay->spacing(), lbCaption->minimumSizeHint().width()));
    pan_->setMinimumWidth(panWidth);

    cbNext->ClearItems();
    // The item's id is its position in next_, not the state's id, so btnNextClick can hand Get_ID
    // straight to ChooseNext.
    for (size_t i = 0; i < next_.size(); ++i)
        cbNext->AddItem(int(i), parser_.Slot(next_[i]).Text);
    const bool several = next_.size() > 1;
    if (several) {
        // Filling the combo leaves nothing chosen; without this a press on the button would do
        // nothing until the user picked an item.
        cbNext->SetItemIndex(0);
        btnNext->setText(btncaptMul);
        btnNext->setToolTip(btnHintMul);
    } else if (!next_.empty()) {
        // The caption pattern names the one next state where it says %s.
        QString caption = btncaptOne;
        // The replacement works on a copy, so btncaptOne keeps its %s for the next state.
        btnNext->setText(caption.replace(QStringLiteral("%s"), parser_.Slot(next_.front()).Text));
        btnNext->setToolTip(QString());
    }
    // The button is at least btnWidth wide and as wide as its caption needs.
    btnNext->setMinimumWidth(btnWidth);
    cbNext->setVisible(!readOnly_ && several);
    btnNext->setVisible(!readOnly_ && !next_.empty());
}

std::vector<int> tstatman::NextStates() const
{
    std::vector<int> r;
    for (int i : next_)
        r.push_back(parser_.Slot(i).StateId);
    return r;
}

void tstatman::SetReadOnly(bool on)
{
    readOnly_ = on;
    Refresh();
}

void tstatman::btnNextClick()
{
    if (readOnly_ || next_.empty())
        return;
    // The combo counts only when it is offered. With a single next state the position is 0, and a
    // combo with no choice gives -1, which ends the press.
    const int position = next_.size() > 1 ? cbNext->Get_ID() : 0;
    if (position < 0)
        return;
    ChooseNext(position);
}

bool tstatman::ChooseNext(int position)
{
    if (position < 0 || position >= int(next_.size()))
        return false;
    const int slot = next_[size_t(position)];
    return changeTo(slot, parser_.Slot(slot).StateId);
}

// A state that stands in no slot, such as the annulled one, is still put to the form, with slot -1
// and action -1.
bool tstatman::PerformCurrentAction(int state) { return changeTo(parser_.FindState(state), state); }

bool tstatman::changeTo(int slotIndex, int state)
{
    const int action = slotIndex >= 0 ? parser_.Slot(slotIndex).Action : -1;
    bool allow = true;
    // The handler is asked before any member changes, so it still sees the old state in the
    // component, and a refusal or an exception from it leaves everything as it was. Without a
    // handler the change is accepted.
    if (onStateChange)
        onStateChange(this, status_, state, action, 0, allow);
    if (!allow)
        return false;
    // The slot chosen, not merely the first holding the state: the same state
    // may stand in two groups, each leading on its own way.
    status_ = state;
    slot_ = slotIndex;
    stateAction_ = action;
    showState();
    // Called once the members and the controls show the new state, so the handler can read them.
    if (onAfterSetState)
        onAfterSetState(this, stateAction_);
    return true;
}

void tstatman::contextMenuEvent(QContextMenuEvent* e)
{
    if (PopupMenu) {
        PopupMenu->popup(e->globalPos());
        e->accept();
        return;
    }
    QFrame::contextMenuEvent(e);
}

} // namespace tbx
