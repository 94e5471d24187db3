#pragma once
// The settings of the procurement register: the procurement types, the
// registration parameters of each, and the document types of the buyer
// profile. Settings every workstation follows: for user class 1.

#include <QDialog>
#include <functional>

class QGroupBox;
class QPushButton;
class QToolButton;

namespace tbx {
class TComboBoxNew;
class TPlugNoms;
} // namespace tbx

namespace ombrels {

class TfrmOmbrelTune : public QDialog {
public:
    explicit TfrmOmbrelTune(QWidget* parent = nullptr);
    ~TfrmOmbrelTune() override;
    void Init(tbx::TPlugNoms* noms);

    QGroupBox* grpType = nullptr;
    tbx::TComboBoxNew* cbnType = nullptr;
    QToolButton* btnEditTypes = nullptr;
    QPushButton* btnRegParams = nullptr;
    QPushButton* btnBPTypes = nullptr;
    QPushButton* btnClose = nullptr;

    void btnEditTypesClick();
    void btnRegParamsClick();
    void btnBPTypesClick();

private:
    void loadTypes();
    // An exception while the dialog runs is shown as its text.
    void run(const std::function<void()>& step);
    tbx::TPlugNoms* fNoms = nullptr;
};

} // namespace ombrels
