#pragma once
// Control-and-sanction records, plug id 22: the day's records on the input
// sheet and the report sheet. One show mode only.

#include "host/plugrt/DocForm.h"
#include "platform/data/MemTable.h"

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace tbx {
class TPageControl;
class TComboBoxNew;
class TDataGrid;
class TDateEdit;
class TIntEdit;
class TPlugRights;
class TParams;
class tdbputget;
}

namespace zeda {

class TfrmZEDAControl : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmZEDAControl(QWidget* parent = nullptr);
    ~TfrmZEDAControl() override;

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 1 is the only mode

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsInputInfo = nullptr;
    QWidget* tsReport = nullptr;

    // ---- the input sheet
    QGroupBox* gbInput = nullptr;
    tbx::TComboBoxNew* cbnRajon = nullptr;
    tbx::TComboBoxNew* cbnResolutor = nullptr;
    tbx::TDateEdit* dtpDate1 = nullptr;
    tbx::TComboBoxNew* cbnNaredba = nullptr;
    tbx::TComboBoxNew* cbnObjectKind = nullptr;
    tbx::TIntEdit* ieCount = nullptr;
    tbx::TIntEdit* ieSum = nullptr;
    QPushButton* sbSave = nullptr;
    QPushButton* sbEdit = nullptr;
    QPushButton* sbDelete = nullptr;
    QPushButton* sbClearData = nullptr;
    tbx::TDataGrid* cxgtblInfo = nullptr;

    // ---- the report sheet
    QGroupBox* GroupBox3 = nullptr;
    tbx::TComboBoxNew* srccbSubd = nullptr;
    tbx::TComboBoxNew* srccbRes = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    tbx::TDateEdit* dtpFrom = nullptr;
    tbx::TDateEdit* dtpTo = nullptr;
    tbx::TComboBoxNew* srccbMonth = nullptr;
    tbx::TComboBoxNew* srccbYear = nullptr;
    QCheckBox* chkUseDate = nullptr;
    QGroupBox* gbPivotFilter = nullptr;
    tbx::TComboBoxNew* cbFltDate = nullptr;
    tbx::TComboBoxNew* cbFltSubd = nullptr;
    tbx::TComboBoxNew* cbFltObjKind = nullptr;
    tbx::TDataGrid* cxDBPivotGrid1 = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnTune = nullptr;
    QPushButton* btnExecute = nullptr;
    QMenu* pmSetUp = nullptr;
    QAction* miFilterDests = nullptr;

    // Handlers, as the controls call them.
    void sbSaveClick();
    void sbEditClick(bool pressed);
    void sbDeleteClick();
    void sbClearDataClick();
    void cbnRajonChange();
    void cbnResolutorChange();
    void srccbSubdChange();
    void srccbMonthChange();
    void btnExecuteClick();
    void btnExportClick();
    void btnTuneClick();
    void miFilterDestsClick();

    // The check table before a save; false after it blinked the control.
    bool CheckData();
    void LoadDayRecords();
    void ClearInput();
    // The WHERE text of every branch of the report, its parameters into p.
    QString ReportCondition(tbx::TParams& p);
    // The report's SQL with the WHERE text in place of %cond.
    static QString ReportSql(const QString& where);
    // The cross-tab of the loaded rows under the three filters.
    void BuildPivot();
    bool Editing() const;

    tbx::TMemTable& InfoRows() { return *infoRows_; }
    tbx::TDataSet* ReportRows() const { return reportRows_.get(); }
    bool CanEdit() const { return canEdit_; }

private:
    void buildUi();
    void setEditState(bool editing);
    void fillFilters();
    void fillReportPersons(int district);

    std::unique_ptr<tbx::TPlugRights> fRights;
    std::unique_ptr<tbx::tdbputget> fSettings;
    // Shared with the grids that show them, so a grid never outlives its rows.
    std::shared_ptr<tbx::TMemTable> infoRows_;
    tbx::TDataSetPtr reportRows_;
    std::shared_ptr<tbx::TMemTable> pivotRows_;
    bool canEdit_ = false;
    bool loading_ = false;      // change reactions suspended
    int userId_ = 0;
    QString userName_;
};

} // namespace zeda
