#pragma once
// Reports over the tourist objects of the register, and the chooser from which
// the register's holder form and the protocol form take the object of a new
// document. The criteria are an embedded object form in its search mode: its
// object and holder panels are docked into the two criteria sheets while the
// report lives.

#include "vnobjects/VNOExport.h"

#include "host/grid/GridColumns.h"
#include "host/hqbase/Params.h"
#include "platform/ui/PageControl.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;

namespace tbx {
class tHQExpBase;
class TDBBaseMan;
class TDataGrid;
class TCheckListBox;
class TMemTable;
} // namespace tbx

namespace vnobjects {

class TfrmVNObject;

enum TSprawkiShowMode { smSprawka = 0, smChooseObject = 1 };

// Settings key of the report: value 1 the status ids of categorised objects,
// value 2 those of uncategorised ones.
constexpr int kObjReportSettingsKey = 17000001;

// A comma-separated list of status ids as a setting holds it. Every part must
// be a whole number; the parts that are not are kept apart, so that a damaged
// setting is refused as a whole instead of reaching the statement.
struct TStatusIdList {
    std::vector<int> Ids;
    QStringList Bad;
    bool IsEmpty() const { return Ids.empty() && Bad.isEmpty(); }
};
TStatusIdList ParseStatusIdList(const QString& text);

// The statement of the report over the objects that pass `where` (empty: every
// object), with the columns of each object's last protocol when asked.
QString ObjReportSql(const QString& where, bool withLastProtocol);

// The report's column list (field, caption), in the order the clerk sees it.
struct TReportColumn {
    const char* Field;
    const char* Caption;
};
const std::vector<TReportColumn>& ObjReportColumns();
// Captions of the last protocol's columns.
const std::vector<TReportColumn>& LastProtocolColumns();

class VNO_EXPORT TfrmObjReport : public QWidget {
    Q_OBJECT
public:
    explicit TfrmObjReport(QWidget* parent = nullptr);
    ~TfrmObjReport() override;

    // Takes the database manager and the host context, reads the settings,
    // creates the criteria form and docks its panels, fills the column list.
    void Init(tbx::tHQExpBase* HQE);

    int ShowMode() const { return fShowMode; }
    void SetShowMode(int mode);
    // The object chosen with "Избери"; 0 none.
    int GetSelectedObjId() const { return fSelectedObjId; }

    // Lists the objects. With no condition the filled criteria decide; a
    // condition given is used as it is, its values bound from params.
    void MakeSprawka(const QString& condition = QString(), const tbx::TParams& params = tbx::TParams());

    TfrmVNObject* CriteriaForm() const { return fCriteria.get(); }
    TfrmVNObject* ViewerForm() const { return fViewer.get(); }

    // header
    QWidget* pnlHeader = nullptr;
    QLabel* lblHeader = nullptr;
    QPushButton* btnToReports = nullptr;
    // criteria and columns above the result
    QSplitter* splMain = nullptr;
    QWidget* pnlCriteria = nullptr;
    tbx::TPageControl* pgcCriteria = nullptr;
    QWidget* tsObject = nullptr;
    QWidget* tsHolder = nullptr;
    QWidget* tsFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    // ready-made reports (report mode)
    QWidget* pnlMiddle = nullptr;
    QPushButton* btnCategorized = nullptr;
    QPushButton* btnUncategorized = nullptr;
    QPushButton* btnTune = nullptr;
    QPushButton* btnSpecial = nullptr;
    QMenu* pmSpecial = nullptr;
    QAction* miNoStatus = nullptr;
    QCheckBox* chkLastProt = nullptr;
    // result
    QWidget* pnlResult = nullptr;
    QGroupBox* grpResult = nullptr;
    tbx::TDataGrid* grdResult = nullptr;
    // report mode
    QWidget* pnlBottom = nullptr;
    QPushButton* btnMakeReport = nullptr;
    QPushButton* btnSave = nullptr;
    QCheckBox* chkExcel = nullptr;
    QCheckBox* chkHTML = nullptr;
    // chooser mode
    QWidget* pnlChooser = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnChoose = nullptr;
    QPushButton* btnCancelNew = nullptr;
    QPushButton* btnClearCriteria = nullptr;

    // handlers
    void btnToReportsClick();
    void btnCategorizedClick();
    void btnUncategorizedClick();
    void btnTuneClick();
    void btnSpecialClick();
    void miNoStatusClick();
    void btnMakeReportClick();
    void btnSaveClick();
    void grdResultDblClick(int dataRow);
    void btnSearchClick();
    void btnChooseClick();
    void btnCancelNewClick();
    void btnClearCriteriaClick();

private:
    void buildUi();
    void readSettings();
    void dockCriteria();
    void undockCriteria();
    QString criteriaCondition(tbx::TParams& params);
    void readyMadeReport(const TStatusIdList& ids, const QString& notSetText, const QString& settingName);
    tbx::TDataSetPtr shownRows(tbx::TDataSetPtr result, bool lastProtocol);
    void exportTo(const QString& ext);
    int focusedObjId() const;

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    int fShowMode = smSprawka;
    int fSelectedObjId = 0;
    TStatusIdList fCategorized;
    TStatusIdList fUncategorized;
    tbx::TGridColumns fColumns;
    std::unique_ptr<TfrmVNObject> fCriteria;
    std::unique_ptr<TfrmVNObject> fViewer;
    // where the criteria form's panels stand at home
    QWidget* fObjPanel = nullptr;
    QWidget* fCorPanel = nullptr;
    tbx::TWidgetPlace fObjPlace;
    tbx::TWidgetPlace fCorPlace;
};

// The report form Tessaro creates and shows through its link to VNObjects.
extern VNO_EXPORT TfrmObjReport* frmObjReport;

} // namespace vnobjects
