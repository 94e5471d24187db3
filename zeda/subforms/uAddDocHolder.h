#pragma once
// The follow-up documents grid: an embedded vertical grid of the papers that
// follow a document (invitation, letter to the city district for service,
// objection, explanation, letter asking for a penal decree, the penal decree).
// It has no table of its own: the owner binds each row, by name, to a column of
// its own table, so the papers live in the owner's row.
//
// The owner creates it with no owner over the database manager, binds the table
// (initdbpart) and the rows (initfield), moves the grid onto its page (getVG)
// and frees the sub-form in its destructor (which hands the grid back first).

#include "platform/data/DataSet.h"
#include "platform/ui/PageControl.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace tbx {
class TDBBaseMan;
class TParams;
class TcxVerticalGrid;
class TcxCategoryRow;
class TcxEditorRow;
class TcxVGMan;
}

namespace zeda {

class TfrmAddDocHolder : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAddDocHolder(tbx::TDBBaseMan* dbMan);
    ~TfrmAddDocHolder() override;

    // Binds the grid to the owner's table and key column.
    void initdbpart(const QString& table, const QString& keyColumn);
    // Binds the row of that name (cxvgeInvNumber, ...) to a column of the owner's
    // table; type is the field type (1 text, 3 integer, 11 date-time).
    void initfield(const QString& rowName, const QString& column, tbx::TFieldType type);

    // Moves the grid onto the owner's control (into its layout when it has one), and back.
    void getVG(QWidget* parent);
    void backVG();

    // Fills the bound rows from the owner's current row, then the captions.
    void loaddata(tbx::TDataSet& ds);
    // Writes the bound columns of the owner's row with that id.
    void updatedata(int id);
    void Clear();

    void SetInEdit(bool b);
    bool InEdit() const { return inEdit_; }

    void fillcaptions();
    void ColapseAll();

    // The condition over the bound columns of the filled rows (the binder's,
    // with its match mode), its typed parameters added to params.
    QString GetSearchConditions(tbx::TParams& params, int mode);
    tbx::TcxVGMan* VGMan() const { return vgMan_.get(); }

    // The collapsed caption of a category: its plain caption, then " : " and
    // "Липсва информация" or "№ " + number [+ " / " + date].
    static QString CollapsedCaption(const QString& caption, const QString& number, const QString& date);

    // Components, named as the form names them.
    tbx::TcxVerticalGrid* cxVGAddDocs = nullptr;
    tbx::TcxCategoryRow* cxVGCRInvitation = nullptr;
    tbx::TcxEditorRow* cxvgeInvNumber = nullptr;
    tbx::TcxEditorRow* cxvgeInvDate = nullptr;
    tbx::TcxEditorRow* cxvgeInvSent = nullptr;
    tbx::TcxCategoryRow* cxVGCRServeDoc = nullptr;
    tbx::TcxEditorRow* cxvgeServRajNum = nullptr;
    tbx::TcxEditorRow* cxvgeServRajData = nullptr;
    tbx::TcxEditorRow* cxvgeServRajon = nullptr;
    tbx::TcxCategoryRow* cxVGCRObjection = nullptr;
    tbx::TcxEditorRow* cxvgeObjNum = nullptr;
    tbx::TcxEditorRow* cxvgeObjData = nullptr;
    tbx::TcxEditorRow* cxvgeObjCor = nullptr;
    tbx::TcxCategoryRow* cxVGCRExplanation = nullptr;
    tbx::TcxEditorRow* cxvgeExplNum = nullptr;
    tbx::TcxEditorRow* cxvgeExplData = nullptr;
    tbx::TcxEditorRow* cxvgeExplCor = nullptr;
    tbx::TcxCategoryRow* cxVGCRPDReq = nullptr;
    tbx::TcxEditorRow* cxVGePDReqNum = nullptr;
    tbx::TcxEditorRow* cxVGePDReqDate = nullptr;
    tbx::TcxEditorRow* cxVGePDReqRajonId = nullptr;
    tbx::TcxCategoryRow* cxVGCRPunDec = nullptr;
    tbx::TcxEditorRow* cxvgePDNum = nullptr;
    tbx::TcxEditorRow* cxvgePDDate = nullptr;
    tbx::TcxEditorRow* cxvgePDRajonId = nullptr;

    // Handler: the user collapsed or expanded a category.
    void cxVGAddDocsCategoryToggled(tbx::TcxCategoryRow* cat);

private:
    void buildUi();
    void fillcaption(tbx::TcxCategoryRow* cat);

    tbx::TDBBaseMan* dbMan_ = nullptr;
    std::unique_ptr<tbx::TcxVGMan> vgMan_;
    bool inEdit_ = false;
    QPointer<QWidget> vgGuard_;
    tbx::TWidgetPlace vgHome_;   // where the grid stands on this form
};

} // namespace zeda
