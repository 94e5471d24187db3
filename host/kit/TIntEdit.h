#pragma once
// The whole-number edit: takes digits (and a leading minus), gives 0 when empty.

#include <QLineEdit>

namespace tbx {

class TIntEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TIntEdit(QWidget* parent = nullptr);
    ~TIntEdit() override;
    // The number typed; 0 when the edit is empty or holds no number.
    int GetIntValue() const;
    void SetIntValue(int value);
    void SetRange(int minimum, int maximum);
};

} // namespace tbx
