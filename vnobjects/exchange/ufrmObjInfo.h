#pragma once
// The information form of an import: what the register program sends about
// the object and its holder, the object as it stands in the register and the
// new status it is given. The caller makes it, hands it to the exchange class
// (TOImpExp::SetInfoForm) and shows it; the import fills it.

#include "vnobjects/VNOExport.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace tbx {
class TDataGrid;
class TDataSet;
class TMemTable;
} // namespace tbx

namespace vnobjects {

class VNO_EXPORT TObjInfoForm : public QWidget {
public:
    explicit TObjInfoForm(QWidget* parent = nullptr);
    ~TObjInfoForm() override;

    // One line at the end of the memo.
    void AddLine(const QString& line);
    // The status panel's text.
    void SetStatut(const QString& text);
    // The object's row as the register holds it ("wqObjdATA").
    void ShowObjData(tbx::TDataSet& row);

    QGroupBox* grpInfo = nullptr;
    QPlainTextEdit* mmObjInfo = nullptr;
    QLabel* pnlStatut = nullptr;
    tbx::TDataGrid* grdObjData = nullptr;

private:
    std::shared_ptr<tbx::TMemTable> objData_;
};

} // namespace vnobjects
