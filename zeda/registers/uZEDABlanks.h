#pragma once
// Register of numbered blank forms: hand-out and return, and the register's
// report. Not a document kind.

#include "host/plugrt/DocForm.h"
#include "platform/data/MemTable.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tbx {
class TPageControl;
class TComboBoxNew;
class TDataGrid;
class TDateEdit;
class TIntEdit;
}

namespace zeda {

// The printed number of a blank: the prefix, then the number with at least
// `length` digits, zero-padded on the left; a longer number is never cut.
QString BlankNumberText(const QString& prefix, int length, long long number);

class TfrmZEDABlanks : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmZEDABlanks(QWidget* parent = nullptr);
    ~TfrmZEDABlanks() override;

    void Init(tbx::tHQExpBase* HQE);

    // What a check found against a hand-out or a return: the message and/or the
    // rows shown under a caption. Empty when the check passed.
    struct TRefusal {
        QString Message;
        QString Caption;
        std::shared_ptr<tbx::TMemTable> Rows;
        bool Refused() const { return !Message.isEmpty() || Rows; }
    };

    bool CheckGivenBlankInfo();
    // Numbers of the range handed out before (per district for a kind that says so).
    TRefusal CheckAlreadyGiven(int kind, int year, int first, int last, int district);
    // Hands out the range: the check again and the batch, under the kind's lock.
    bool SaveGivenBlanks();
    bool CheckReturnBlankInfo();
    TRefusal CheckReturnBlanks();
    bool SaveReturnInfo();
    void ClearFields();
    void CreateReport();
    void ShowRefusal(const TRefusal& r);

    tbx::TPageControl* pc = nullptr;
    QWidget* tsGiven = nullptr;
    QWidget* tsReport = nullptr;

    QGroupBox* gbGiven = nullptr;
    tbx::TComboBoxNew* cbnGivenType = nullptr;
    tbx::TIntEdit* ieGivenYear = nullptr;
    tbx::TDateEdit* dtpGivenDate = nullptr;
    tbx::TComboBoxNew* cbnGivenByPerson = nullptr;
    tbx::TComboBoxNew* cbnGivenSubDev = nullptr;
    tbx::TComboBoxNew* cbnGivenToPerson = nullptr;
    QLineEdit* edGivenPrefix = nullptr;
    QCheckBox* chbGivenPrefix = nullptr;
    tbx::TIntEdit* inGivenFromNumber = nullptr;
    tbx::TIntEdit* inGivenToNumber = nullptr;
    QPushButton* SpeedButton1 = nullptr;

    QGroupBox* gbReturn = nullptr;
    tbx::TComboBoxNew* cbnBlankType = nullptr;
    tbx::TIntEdit* ieYear = nullptr;
    tbx::TDateEdit* dtpReturnDate = nullptr;
    tbx::TComboBoxNew* cbnReturnedToPerson = nullptr;
    tbx::TComboBoxNew* cbnSubDev = nullptr;
    tbx::TComboBoxNew* cbnReturnByPerson = nullptr;
    QLineEdit* edtPref = nullptr;
    QCheckBox* chbChangePrefix = nullptr;
    tbx::TIntEdit* inFromNumber = nullptr;
    tbx::TIntEdit* inToNumber = nullptr;
    QPushButton* btnSaveGiven = nullptr;

    QGroupBox* gbLimits = nullptr;
    tbx::TComboBoxNew* srccbSubd = nullptr;
    tbx::TComboBoxNew* srccbRes = nullptr;
    tbx::TComboBoxNew* srccbBlankType = nullptr;
    QGroupBox* gbTime = nullptr;
    tbx::TDateEdit* dtpFrom = nullptr;
    tbx::TDateEdit* dtpTo = nullptr;
    QCheckBox* chkUseDate = nullptr;
    QCheckBox* cbUnreturned = nullptr;
    QPushButton* btnReport = nullptr;
    QPushButton* btnSave = nullptr;
    tbx::TDataGrid* cxGridReport = nullptr;

    tbx::TMemTable& rxmdBlankTypes() { return *rxmdBlankTypes_; }
    tbx::TDataSet& dxMemBlanksReport() { return *dxMemBlanksReport_; }
    int GivenNumLength() const { return givenNumLength_; }
    int ReturnNumLength() const { return returnNumLength_; }

    // Handlers, as the controls call them.
    void SpeedButton1Click();
    void btnSaveGivenClick();
    void btnReportClick();
    void btnSaveClick();
    void cbnGivenTypeChange();
    void cbnBlankTypeChange();
    void cbnGivenToPersonChange();
    void cbnReturnByPersonChange();
    void cbnGivenSubDevChange();
    void cbnSubDevChange();

private:
    void buildUi();
    void loadPersons(tbx::TComboBoxNew* target, int district);
    // The kind's row in the memory copy (false when it has none).
    bool locateKind(int kind);
    QString givenPrefix() const;
    QString returnPrefix() const;
    bool checkedPerDistrict(int kind);
    QString rangeCondition(int kind, int year, int first, int last, int district);

    std::unique_ptr<tbx::TMemTable> rxmdBlankTypes_;
    // The report's rows: the query's own shared handle, kept after the name is freed.
    tbx::TDataSetPtr dxMemBlanksReport_;
    int givenNumLength_ = 0;
    int returnNumLength_ = 0;
    bool reloadPersons_ = false;
};

// The last blanks form a plug made; cleared when that form goes.
extern TfrmZEDABlanks* frmZEDABlanks;

} // namespace zeda
