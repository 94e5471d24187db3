#pragma once
// The three-state match button of the searches: a click moves it on through
// begins with (state 0, the initial one), contains (1) and equals (2). Its
// state is the match mode handed to the condition builders.

#include <QToolButton>

namespace tbx {

class TNewB : public QToolButton {
    Q_OBJECT
public:
    explicit TNewB(QWidget* parent = nullptr);
    ~TNewB() override;

    int State() const { return state_; }
    // Set by code: no StateChanged.
    void SetState(int state);
    // The state's text for the readable criteria of a search ("Започващ",
    // "Съдържащ", "Равен").
    QString Gets3text() const { return StateText(state_); }
    static QString StateText(int state);

signals:
    // The user moved the button on.
    void StateChanged(int state);

private:
    void show_();
    int state_ = 0;
};

} // namespace tbx
