/*
 * Builds a window that serves both as a report over the objects and as a chooser of one of them,
 * and answers the chooser's buttons. Init has to run before any search: it takes the database
 * manager, reads the status lists and creates an object form whose two panels are moved into the
 * criteria tabs. A search in either mode goes through MakeSprawka, which fills the grid, and the
 * chooser then takes the id from the grid's current row. SetShowMode switches between the two uses
 * by showing and hiding panels, and the rows stay. The destructor returns the borrowed panels to
 * their form.
 */
#include "vnobjects/report/frmSprawki.h"

#include "vnobjects/object/frmuVNObject.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace vnobjects {

TfrmObjReport* frmObjReport = nullptr;

TfrmObjReport::TfrmObjReport(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

// The body runs before the members are destroyed, so fCriteria still exists here and can take its
// panels back. On a form that never went through Init the panel pointers are null and nothing is
// moved.
TfrmObjReport::~TfrmObjReport()
{
    // The criteria form's panels go home before the forms are freed.
    undockCriteria();
    // The global is cleared only when it points to this instance; destroying another report form
    // leaves it as it is.
    if (frmObjReport == this)
        frmObjReport = nullptr;
}

// Creates the widgets first and gives them texts and handlers afterwards, since the member
// pointers are null until the layout calls have run. The two object tabs stay empty here;
// dockCriteria fills them.
void TfrmObjReport::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmObjReport"));

    Apply(TBX_NEW(pnlHeader), Row({TBX_NEW(lblHeader), Stretch(), TBX_NEW(btnToReports)}));
    Apply(TBX_NEW(pnlMiddle), Row({
        TBX_NEW(btnCategorized), TBX_NEW(btnUncategorized), TBX_NEW(btnTune), TBX_NEW(btnSpecial), Spacing(16),
        TBX_NEW(chkLastProt), Stretch(),
    }));
    Apply(TBX_NEW(pnlBottom), Row({
        TBX_NEW(btnMakeReport), Spacing(24), TBX_NEW(btnSave), TBX_NEW(chkExcel), TBX_NEW(chkHTML), Stretch(),
    }));
    Apply(TBX_NEW(pnlChooser), Row({
        TBX_NEW(btnSearch), TBX_NEW(btnChoose), TBX_NEW(btnCancelNew), Stretch(), TBX_NEW(btnClearCriteria),
    }));
    // The criteria and the result share the height as the clerk drags it.
    Apply(TBX_NEW(pnlCriteria), Column({
        Pages(TBX_NEW(pgcCriteria), {
            Page(TBX_NEW(tsObject), QStringLiteral("Ограничения по данни обект"), Column({})),
            Page(TBX_NEW(tsHolder), QStringLiteral("Ограничения по данни собственици"), Column({})),
            Page(TBX_NEW(tsFields), QStringLiteral("Полета, които да се включат в справката"),
                 Column({Item(TBX_NEW(clbFields)).Stretch(1)})),
        }),
    }));
    // pnlMiddle is placed inside the result panel, so it has to be built before this call.
    Apply(TBX_NEW(pnlResult), Column({
        pnlMiddle,
        Group(TBX_NEW(grpResult), QStringLiteral("Резултат"), Column({Item(TBX_NEW(grdResult)).Stretch(1)}))
            .Stretch(1),
    }));
    splMain = new QSplitter(Qt::Vertical);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->addWidget(pnlCriteria);
    splMain->addWidget(pnlResult);
    // Index 1 is the result panel: when the window grows, the extra height goes to the rows and
    // not to the criteria.
    splMain->setStretchFactor(1, 1);
    // Neither part can be dragged down to nothing, so the criteria and the result both stay
    // reachable.
    splMain->setChildrenCollapsible(false);
    for (QWidget* w : {pnlCriteria, pnlResult})
        w->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(this, Column({
        pnlHeader,
        Item(splMain).Stretch(1),
        pnlBottom,
        pnlChooser,
    }));

    QFont bold = lblHeader->font();
    bold.setBold(true);
    // The header is 15 percent larger than the inherited font, for example 11.5 points where the
    // form uses 10.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    lblHeader->setFont(bold);
    btnToReports->setText(QStringLiteral("Към Справки обекти"));
    btnCategorized->setText(QStringLiteral("Справка категоризирани обекти"));
    btnUncategorized->setText(QStringLiteral("Справка НЕкатегоризирани обеккти"));
    btnTune->setText(QStringLiteral("Настройки"));
    btnSpecial->setText(QStringLiteral("Спец. справка"));
    pmSpecial = new QMenu(this);
    pmSpecial->setObjectName(QStringLiteral("pmSpecial"));
    miNoStatus = pmSpecial->addAction(QStringLiteral("Обекти без статут"));
    miNoStatus->setObjectName(QStringLiteral("miNoStatus"));
    chkLastProt->setText(QStringLiteral("Включи данни от последен КП за обекта"));
    btnMakeReport->setText(QStringLiteral("Създай справка"));
    btnSave->setText(QStringLiteral("Запис"));
    chkExcel->setText(QStringLiteral("Към Ексел"));
    chkExcel->setChecked(true);
    chkHTML->setText(QStringLiteral("Към HTML"));
    btnSearch->setText(QStringLiteral("Търси"));
    btnChoose->setText(QStringLiteral("Избери"));
    btnCancelNew->setText(QStringLiteral("Отказ - Във. нов обект"));
    btnClearCriteria->setText(QStringLiteral("Изчисти критерии"));
    clbFields->SetColumns(3);
    // Thousands of objects: the columns fit by the longest texts.
    grdResult->SetQuickColumnFit(true);
    resize(1200, 820);

    connect(btnToReports, &QPushButton::clicked, this, [this] { btnToReportsClick(); });
    connect(btnCategorized, &QPushButton::clicked, this, [this] { btnCategorizedClick(); });
    connect(btnUncategorized, &QPushButton::clicked, this, [this] { btnUncategorizedClick(); });
    connect(btnTune, &QPushButton::clicked, this, [this] { btnTuneClick(); });
    connect(btnSpecial, &QPushButton::clicked, this, [this] { btnSpecialClick(); });
    connect(miNoStatus, &QAction::triggered, this, [this] { miNoStatusClick(); });
    connect(btnMakeReport, &QPushButton::clicked, this, [this] { btnMakeReportClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    // The signal carries the row that was chosen, and the handler looks the object up by that row.
    connect(grdResult, &tbx::TDataGrid::RowChosen, this, [this](int row) { grdResultDblClick(row); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnChoose, &QPushButton::clicked, this, [this] { btnChooseClick(); });
    connect(btnCancelNew, &QPushButton::clicked, this, [this] { btnCancelNewClick(); });
    connect(btnClearCriteria, &QPushButton::clicked, this, [this] { btnClearCriteriaClick(); });
}

// Call it once the host context exists, as HQE is used without a null test. The order matters: the
// database manager is needed by readSettings, and the criteria form must be there before its
// panels are docked and before SetShowMode passes a mode on to it.
void TfrmObjReport::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
    readSettings();

    fCriteria = std::make_unique<TfrmVNObject>();
    fCriteria->InitForm(HQE);
    dockCriteria();
    // Enter in a criterion runs the search, as in every search window.
    for (QWidget* panel : {static_cast<QWidget*>(fCriteria->grpObj), static_cast<QWidget*>(fCriteria->bgbCorDetail)})
        for (QLineEdit* edit : panel->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(edit->parentWidget()))
                connect(edit, &QLineEdit::returnPressed, this, [this] { btnMakeReportClick(); });
    // Several types, statuses and zones may be asked for at once.
    for (tbx::TComboBoxNew* cmb : {fCriteria->cmbObjType, fCriteria->cmbStatus, fCriteria->cmbZone})
        cmb->SetCheckBoxes(true);
    fCriteria->SetInEdit(false);
    fCriteria->SetShowAddressChecks(false);
    fCriteria->SetShowAddressButtons(true);
    fCriteria->SetShowMode(0);
    fCriteria->SetShowClearButtons(true);

    // The same field names are used later by shownRows, through fColumns, to set up the columns of
    // each result.
    for (const TReportColumn& c : ObjReportColumns())
        fColumns.AddFieldDescription(QString::fromUtf8(c.Field), QString::fromUtf8(c.Caption));
    fColumns.FillCheckListBox(clbFields);
    clbFields->SetColumns(3);
    pgcCriteria->setCurrentIndex(0);
    // The lists that reach every workstation's reports are an administrator's.
    btnTune->setVisible(HQE->GetUserClass() == 1);
    // Runs last because fCriteria now exists: the call replaces the mode 0 given to it above with
    // mode 3, and brings the panels of this form in line with report mode.
    SetShowMode(smSprawka);
}

// Replaces both lists from the store. Init calls it, and so does btnTuneClick after an accepted
// change, so the ready-made reports use the new ids without the form being reopened.
void TfrmObjReport::readSettings()
{
    tbx::tdbputget store(fDBMan, kObjReportSettingsKey);
    fCategorized = ParseStatusIdList(store.dbgetvalues(1));
    fUncategorized = ParseStatusIdList(store.dbgetvalues(2));
}

void TfrmObjReport::dockCriteria()
{
    fObjPanel = fCriteria->grpObj;
    fCorPanel = fCriteria->bgbCorDetail;
    // The places are noted before the panels move; taken afterwards, they would describe the tabs
    // and undockCriteria could not send the panels home.
    fObjPlace = tbx::PlaceOf(fObjPanel);
    fCorPlace = tbx::PlaceOf(fCorPanel);
    tbx::PlaceOnto(fObjPanel, tsObject);
    tbx::PlaceOnto(fCorPanel, tsHolder);
}

// Clearing the pointers at the end makes a second call do nothing.
void TfrmObjReport::undockCriteria()
{
    if (fObjPanel)
        tbx::PutBack(fObjPanel, fObjPlace);
    if (fCorPanel)
        tbx::PutBack(fCorPanel, fCorPlace);
    fObjPanel = nullptr;
    fCorPanel = nullptr;
}

void TfrmObjReport::SetShowMode(int mode)
{
    // A value other than smChooseObject counts as report mode, so a mode of 7 is stored as
    // smSprawka.
    fShowMode = mode == smChooseObject ? smChooseObject : smSprawka;
    // Before Init there is no criteria form, and only this form's own panels are switched.
    if (fCriteria)
        fCriteria->SetShowMode(3);
    const bool report = fShowMode == smSprawka;
    pnlBottom->setVisible(report);
    pnlMiddle->setVisible(report);
    pnlChooser->setVisible(!report);
    setWindowTitle(report ? QStringLiteral("Справка туристически обекти")
                          : QStringLiteral("Тъсене и избор на туристически обект"));
    lblHeader->setText(report ? QStringLiteral("Изготване на справка за регистрирани обекти")
                              : QStringLiteral("Търсене на туристически обекти"));
}

// ------------------------------------------------------------ chooser

int TfrmObjReport::focusedObjId() const
{
    // Gives 0 when the grid has no data set or no current row, which btnChooseClick treats as
    // nothing chosen. The id comes from the vnobj_id column that the report statement selects with
    // obj.*.
    tbx::TDataSet* ds = grdResult->DataSet();
    const int row = grdResult->CurrentDataRow();
    if (!ds || row < 0)
        return 0;
    return ds->ValueAt(row, ds->FieldIndex(QStringLiteral("vnobj_id"))).toInt();
}

void TfrmObjReport::btnSearchClick()
{
    // The chooser searches along the same path as the report, and errors are handled by the edge
    // inside that handler.
    btnMakeReportClick();
}

void TfrmObjReport::btnChooseClick()
{
    tbx::HandlerEdge(QString(), [&] {
        const int id = focusedObjId();
        if (id <= 0) {
            tbx::ShowMessage(QStringLiteral("Не сте избрали обект"));
            return;
        }
        // The id is stored before the modal result is set, so a caller that sees mrYes can read it
        // from GetSelectedObjId. Without a chosen row neither is touched.
        fSelectedObjId = id;
        tbx::SetModalResult(this, tbx::mrYes);
    });
}

// The caller tells this apart from a choice by mrNo, and the id is reset to 0 so that an earlier
// choice is not taken for a new one.
void TfrmObjReport::btnCancelNewClick()
{
    fSelectedObjId = 0;
    tbx::SetModalResult(this, tbx::mrNo);
}

void TfrmObjReport::btnClearCriteriaClick()
{
    tbx::HandlerEdge(QString(), [&] { fCriteria->ClearForm(); });
}

// Turns an open chooser into the report in place; the rows already found stay in the grid.
void TfrmObjReport::btnToReportsClick()
{
    tbx::HandlerEdge(QString(), [&] { SetShowMode(smSprawka); });
}

} // namespace vnobjects
