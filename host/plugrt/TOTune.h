#pragma once
// The host's dialog that edits values 1 and 2 of a settings key (a program
// path, a list of ids, ...) in the settings store.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tbx {

class tHQExpBase;
class TDBBaseMan;

class TfrmTOTune : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTOTune(QWidget* parent = nullptr);
    ~TfrmTOTune() override;

    // Reads values 1 and 2 of the key into the two fields, captioned as given.
    void InitFrm(tHQExpBase* hqe, int key, const QString& caption1, const QString& caption2);
    void InitFrm(TDBBaseMan* db, int key, const QString& caption1, const QString& caption2);
    int Key() const { return key_; }

    QLabel* lblValue1 = nullptr;
    QLabel* lblValue2 = nullptr;
    QLineEdit* edValue1 = nullptr;
    QLineEdit* edValue2 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    // Stores both values; true when stored (a failure is shown to the user).
    bool btnSaveClick();

private:
    void buildUi();
    TDBBaseMan* db_ = nullptr;
    int key_ = 0;
};

} // namespace tbx
