#pragma once
// Register of receipt books: the movements of books and money, and the
// register's reports. Not a document kind.

#include "host/plugrt/DocForm.h"
#include "platform/data/MemTable.h"

#include <memory>

class QAction;
class QMenu;
class QLabel;
class QTabWidget;

namespace tbx {
class TPageControl;
class TcxVerticalGrid;
class TcxEditorRow;
class TcxCategoryRow;
class TDataGrid;
class TParams;
}

namespace zeda {

class TVoucherForm : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TVoucherForm(QWidget* parent = nullptr);
    ~TVoucherForm() override;

    void Init(tbx::tHQExpBase* HQE);

    tbx::TPageControl* cxPageControl = nullptr;
    QWidget* cxVoucherPage = nullptr;
    QWidget* cxReportPage = nullptr;

    // ---- the entry page: one vertical grid
    tbx::TcxVerticalGrid* cxVGVoucher = nullptr;
    tbx::TcxEditorRow* vgInit = nullptr;
    tbx::TcxCategoryRow* catOutcome = nullptr;
    tbx::TcxEditorRow* vgOutDate = nullptr;
    tbx::TcxEditorRow* vgOutKind = nullptr;
    tbx::TcxEditorRow* vgOutYear = nullptr;
    tbx::TcxEditorRow* vgOutPerson = nullptr;
    tbx::TcxEditorRow* vgOutSubdev = nullptr;
    tbx::TcxEditorRow* vgOutSubdevPerson = nullptr;
    tbx::TcxEditorRow* vgOutNumbers = nullptr;
    tbx::TcxEditorRow* vgOutFrom = nullptr;
    tbx::TcxEditorRow* vgOutTo = nullptr;
    tbx::TcxEditorRow* vgOutCount = nullptr;
    tbx::TcxEditorRow* vgOutPrice = nullptr;
    tbx::TcxEditorRow* vgOutTotal = nullptr;
    tbx::TcxEditorRow* vgOutSave = nullptr;
    tbx::TcxCategoryRow* catIncome = nullptr;
    tbx::TcxEditorRow* vgInDate = nullptr;
    tbx::TcxEditorRow* vgInPerson = nullptr;
    tbx::TcxEditorRow* vgInSubdev = nullptr;
    tbx::TcxEditorRow* vgInSubdevPerson = nullptr;
    tbx::TcxEditorRow* vgInDocDate = nullptr;
    tbx::TcxEditorRow* vgInDocNum = nullptr;
    tbx::TcxEditorRow* vgInPrice = nullptr;
    tbx::TcxEditorRow* vgInSave = nullptr;

    // ---- the reports page
    tbx::TcxVerticalGrid* cxVGCriteria = nullptr;
    tbx::TcxEditorRow* vgRepType = nullptr;
    tbx::TcxEditorRow* vgRepSubdev = nullptr;
    tbx::TcxEditorRow* vgRepDates = nullptr;
    tbx::TcxEditorRow* vgRepFrom = nullptr;
    tbx::TcxEditorRow* vgRepTo = nullptr;
    tbx::TcxEditorRow* vgRepRun = nullptr;
    QTabWidget* cxReportPages = nullptr;
    QWidget* tsYear = nullptr;
    QWidget* tsInterval = nullptr;
    QWidget* tsMonth = nullptr;
    tbx::TDataGrid* cxGridYear = nullptr;
    tbx::TDataGrid* cxGridYearDetail = nullptr;
    QLabel* lblSector = nullptr;
    QLabel* lblStartSaldo = nullptr;
    QLabel* lblCurrent = nullptr;
    tbx::TDataGrid* cxGridInterval = nullptr;
    tbx::TDataGrid* cxGridMonth = nullptr;
    QAction* miExport = nullptr;
    QMenu* pmExport = nullptr;   // "Запис" from the keyboard (Shift+F10)

    // The grid of the year page entered last: 1 the sectors, 2 the employees, 0 none yet.
    int LastYearGrid() const { return lastYearGrid_; }

    // Handlers, as the controls call them.
    void vgOutSaveClick();
    void vgInSaveClick();
    void vgRepRunClick();
    void miExportClick();
    void EditValueChanged(tbx::TcxEditorRow* row);
    void cxGridIntervalFocusedRowChanged(int dataRow, bool groupRow);

    void ResetOutcome();
    void ResetIncome();
    // The condition block of the three reports, its parameters into p.
    QString ReportCondition(tbx::TParams& p) const;
    void IntervalReport();
    void YearReport();
    void MonthReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void fillSubdevPersons(tbx::TcxEditorRow* target, long long sector, const QString& qname);
    void numbersEdited(bool fromEdited);
    void recomputeTotal();
    void setInitMode(bool on);
    bool warnAt(tbx::TcxEditorRow* row, const QString& text);
    bool checkOutcome();
    bool checkIncome();
    long long idOf(tbx::TcxEditorRow* row) const;   // -1 none
    long long moneyOf(tbx::TcxEditorRow* row) const;   // stotinki, 0 empty

    std::unique_ptr<tbx::TMemTable> kinds_;
    // Shared with the grids that show them, so a grid never outlives its rows.
    std::shared_ptr<tbx::TMemTable> yearRows_, yearDetailRows_, monthRows_;
    tbx::TDataSetPtr intervalRows_;   // the query's own handle
    int lastYearGrid_ = 0;
};

} // namespace zeda
