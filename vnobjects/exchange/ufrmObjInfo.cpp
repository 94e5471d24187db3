#include "vnobjects/exchange/ufrmObjInfo.h"

#include "platform/data/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace vnobjects {

using namespace tbx::ui;

TObjInfoForm::TObjInfoForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ObjInfoForm"));
    setWindowTitle(QStringLiteral("Тобрикс Офис - получаване на данни от ПП Регистър"));
    TBX_NEW(mmObjInfo)->setReadOnly(true);
    mmObjInfo->setMinimumHeight(220);
    TBX_NEW(pnlStatut)->setAlignment(Qt::AlignCenter);
    pnlStatut->setMinimumHeight(32);
    pnlStatut->setFrameShape(QFrame::StyledPanel);
    QFont bold = pnlStatut->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    pnlStatut->setFont(bold);
    QPalette red = pnlStatut->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    pnlStatut->setPalette(red);
    TBX_NEW(grdObjData)->setMinimumHeight(70);
    grdObjData->setMaximumHeight(110);   // one row, the object as it stands
    Apply(this, Column({Group(TBX_NEW(grpInfo), QStringLiteral("Информация за обект, изпращана от ПП Регистър"),
                              Column({Item(mmObjInfo).Stretch(1), grdObjData})),
                        pnlStatut}));
    resize(640, 480);
}

TObjInfoForm::~TObjInfoForm() = default;

void TObjInfoForm::AddLine(const QString& line) { mmObjInfo->appendPlainText(line); }

void TObjInfoForm::SetStatut(const QString& text) { pnlStatut->setText(text); }

void TObjInfoForm::ShowObjData(tbx::TDataSet& row)
{
    auto copy = std::make_shared<tbx::TMemTable>();
    copy->LoadFromDataSet(row);
    for (int f = 0; f < row.FieldCount() && f < copy->FieldCount(); ++f) {
        copy->Fields(f).SetDisplayLabel(row.Fields(f).DisplayLabel());
        copy->Fields(f).SetVisible(row.Fields(f).Visible());
    }
    objData_ = copy;
    grdObjData->SetDataSet(std::static_pointer_cast<tbx::TDataSet>(copy));
}

} // namespace vnobjects
