#pragma once
// The address editor: an embedded sub-form over one row of the host table
// `addresses`, or a set of address criteria for a search. Its owner creates it
// with no owner, calls init with the database manager and moves either the
// whole panel (pnlAddress: grid, two check boxes, button bar) or the grid alone
// (vgAddress) onto a control of its own; before freeing the editor it takes the
// panel back (ReturnAddressPanel).
//
// The same source (zeda/ufrmAddress*.cpp) is compiled into ZEDA and into
// VNObjects, so it uses nothing but host/ and platform/. VNObjects defines
// TFRMADDRESS_EXPORT to publish the class to Tessaro.

#include "zeda/subforms/ufrmAddress_lists.h"
#include "platform/ui/PageControl.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#ifndef TFRMADDRESS_EXPORT
#define TFRMADDRESS_EXPORT
#endif

class QCheckBox;
class QPushButton;

namespace tbx {
class TDBBaseMan;
class TParams;
class TDataSet;
class TcxVerticalGrid;
class TcxVGMan;
class TcxEditorRow;
} // namespace tbx

enum TAddressShowMode { asmSearch = 0, asmOther = 1 };

class TFRMADDRESS_EXPORT TfrmAddress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAddress(QWidget* parent = nullptr);
    ~TfrmAddress() override;

    // Takes the database manager, binds the grid to `addresses`, loads the
    // eight reference lists and leaves the editor in mode asmOther.
    void init(tbx::TDBBaseMan* dbMan);

    int DefaultMunicipality() const { return defaultMunicipality_; }
    void SetDefaultMunicipality(int id);
    bool CanChangeDefaultMunicipality() const { return canChangeDefaultMunicipality_; }
    void SetCanChangeDefaultMunicipalty(bool b);
    TAddressShowMode ShowMode() const { return showMode_; }
    void SetShowMode(TAddressShowMode mode);
    void SetShowMode(int mode) { SetShowMode(mode == asmSearch ? asmSearch : asmOther); }
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool b);
    bool ShowAddressChecks() const { return showAddressChecks_; }
    void SetShowAddressChecks(bool b);
    bool InEdit() const { return inEdit_; }
    void SetInEdit(bool b);
    bool InInsert() const { return inInsert_; }
    void SetInInsert(bool b);
    int Rajon() const;
    void SetRajon(int id);

    // The id becomes the current address and its row is shown.
    void LoadAddress(int id);
    // Stores the shown address as a new row; its id becomes the current address.
    int SaveAddress();
    // Writes the changed rows of the current address (the argument is not used).
    // With no current address (none loaded or saved) the shown address is saved
    // as a new one and becomes current. Gives the current address id.
    int UpdateAddress(int id = 0);
    void ClearAddress();
    // The condition over `addresses` of the filled rows, its values added to params.
    QString GetSeachCondition(tbx::TParams& params);
    // " р-н ", " кв. ", the street and " № " with the number, trimmed.
    QString GetAddrString();
    // Captions of the address columns as display labels of dataSet's fields.
    void PrepareDS(tbx::TDataSet& dataSet);

    // The address last loaded or saved (0 = none).
    int CurrentAddressId() const { return currentId_; }

    // Places the whole panel, or the grid alone, onto a control of the owner
    // (appended to its layout, or filling it when it has none), and takes them back.
    void DockAddressPanel(QWidget* target);
    void DockAddressGrid(QWidget* target);
    void ReturnAddressPanel();

    // Components, named as the form names them.
    QFrame* pnlAddress = nullptr;
    tbx::TcxVerticalGrid* vgAddress = nullptr;
    QCheckBox* chkFilterStreets = nullptr;
    QCheckBox* chkAutoFill = nullptr;
    QFrame* pnlbuttons = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    tbx::TcxEditorRow* editorDistr = nullptr;
    tbx::TcxEditorRow* editorMun = nullptr;
    tbx::TcxEditorRow* editorCity = nullptr;
    tbx::TcxEditorRow* editorRajon = nullptr;
    tbx::TcxEditorRow* editorZone = nullptr;
    tbx::TcxEditorRow* editorNeighboor = nullptr;
    tbx::TcxEditorRow* editorStreet = nullptr;
    tbx::TcxEditorRow* editorStreet4Search = nullptr;
    tbx::TcxEditorRow* editorNumber = nullptr;
    tbx::TcxEditorRow* editorBlock = nullptr;
    tbx::TcxEditorRow* editorEntrance = nullptr;
    tbx::TcxEditorRow* editorFloor = nullptr;
    tbx::TcxEditorRow* editorApartment = nullptr;
    tbx::TcxEditorRow* editorPostCode = nullptr;
    tbx::TcxEditorRow* editorComment = nullptr;

    // The editor's own copies of the reference lists (read by tests and owners).
    const adrlists::TAddressLists& Lists() const { return lists_; }

    // The value cells' colours: the background of empty and of filled rows,
    // and the text of filled rows.
    static const QColor& EmptyCellColor();
    static const QColor& FilledCellColor();
    static const QColor& FilledTextColor();

public slots:
    void btnClearClick();
    void btnEditClick();
    void btnSaveClick();
    void btnCancelClick();

private:
    void buildUi();
    void bindRows();

    // The grid's rows as the rules see them.
    int rowValue(tbx::TcxEditorRow* row) const;          // 0 = none
    void setRowValue(tbx::TcxEditorRow* row, int id);    // id <= 0 empties the row
    QString rowText(tbx::TcxEditorRow* row) const;       // a text row, or a list row's shown text
    void setItems(tbx::TcxEditorRow* row, const adrlists::TItems& items);
    void focusRow(tbx::TcxEditorRow* row);
    void setRowVisible(tbx::TcxEditorRow* row, bool visible);

    // The cascade when the user leaves a row.
    void vgAddressLeaveRow(tbx::TcxEditorRow* row);
    void leaveDistrict();
    void leaveMunicipality();
    void leaveCity();
    void leaveRajon();
    void leaveStreet();
    void municipalityChanged();   // the city-district rule
    void applyDefaultMunicipality();
    void refilterAll();           // every list as the shown values want it
    void syncStreetNameId();      // adr_strtnameid follows the chosen street
    void editorCityKeyCtrlEnter(); // a new settlement
    void updateEnabled();
    void guarded(const std::function<void()>& handler);

    tbx::TDBBaseMan* db_ = nullptr;
    adrlists::TAddressLists lists_;
    std::unique_ptr<tbx::TcxVGMan> vgMan_;
    int defaultMunicipality_ = 0;
    bool canChangeDefaultMunicipality_ = false;
    bool filterStreets_ = true;
    bool autoFill_ = true;
    bool inEdit_ = false;
    bool inInsert_ = false;
    bool showButtons_ = true;
    bool showAddressChecks_ = true;
    int currentId_ = 0;
    int lastMunicipality_ = 0;
    TAddressShowMode showMode_ = asmOther;
    std::vector<std::pair<QString, QString>> captions_;   // column, caption
    QPointer<QFrame> panelGuard_;               // the panel and the grid, wherever they are docked
    QPointer<tbx::TcxVerticalGrid> gridGuard_;
    tbx::TWidgetPlace panelHome_, gridHome_;    // where they stand on this form
};
