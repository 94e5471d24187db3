/*
 * Asks the clerk for one payment and hands it back to the caller in three reference arguments.
 * getpayinfo creates the dialog, presets it through Prepare, shows it modally and copies the
 * fields out after a confirmation. Keys reach previewKey first, from the child widgets through
 * eventFilter and from the dialog itself through keyPressEvent, and there they turn into button
 * clicks. sbOKClick closes the dialog with mrOk after its checks pass, and the sum is parsed by
 * ReadSum both there and again in getpayinfo.
 */
#include "zeda/pundec/Ugetpayinfo.h"

#include "host/comps/Dialogs.h"
#include "host/common/Blink.h"
#include "host/common/KeyFilters.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Layout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <memory>

using namespace tbx;
using namespace tbx::ui;

namespace zeda {

TfrmPayInfo::TfrmPayInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPayInfo"));
    setWindowTitle(QStringLiteral("Информация за плащания на НП"));
    TBX_NEW(lbInfo);
    lbInfo->setWordWrap(true);
    lbInfo->setAutoFillBackground(true);
    {
        QPalette p = lbInfo->palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        lbInfo->setPalette(p);
    }
    lbInfo->setMargin(4);
    TBX_NEW(edSum);
    SetKeyFilter(edSum, kfRealNumber);
    TBX_NEW(edPayDoc);
    TBX_NEW(dtppaydate);
    TBX_NEW(sbCancel);
    sbCancel->setText(QStringLiteral("Отказ"));
    sbCancel->setAutoDefault(false);
    TBX_NEW(sbOK);
    sbOK->setText(QStringLiteral("OK"));
    sbOK->setAutoDefault(false);
    Apply(this, Column({Item(lbInfo),
                        Form({Field(QStringLiteral("Платена сума"), Item(edSum)),
                              Field(QStringLiteral("Платежен документ"), Item(edPayDoc)),
                              Field(QStringLiteral("от"), Row({Item(dtppaydate), Stretch()}))}),
                        Row({Stretch(), Item(sbCancel), Item(sbOK)})}));
    // The loop reaches the children that exist at this point. A widget added to the dialog later
    // would not pass its keys through previewKey, so Escape typed in it could close the dialog.
    for (QObject* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(sbOK, &QPushButton::clicked, this, [this] { sbOKClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { sbCancelClick(); });
    resize(420, 190);
    // The wrapped caption above the fields takes its lines at any width the
    // clerk leaves it; the fields below keep their whole height.
    setMinimumSize(360, 190);
}

void TfrmPayInfo::Prepare(const QString& caption, double sum, TDateTime earliest)
{
    lbInfo->setText(caption);
    edSum->setText(Format(QStringLiteral("%.2f"), {sum}));
    dtppaydate->SetMinDate(earliest);
    dtppaydate->SetDate(Now());
}

bool TfrmPayInfo::ReadSum(const QString& text, double& sum)
{
    double v = 0;
    // Text such as "nan" would slip past the test for a negative number, because comparisons with
    // NaN are false, so finiteness is tested as well. "12.50" gives 12.5 and "0" is accepted; on
    // "-1" or an empty text the caller's sum is left as it was.
    if (!TryStrToFloat(Trim(text), v) || !std::isfinite(v) || v < 0)
        return false;
    sum = v;
    return true;
}

void TfrmPayInfo::sbOKClick()
{
    // The checks in the order the clerk meets the fields.
    double sum = 0;
    if (Trim(edSum->text()).isEmpty()) {
        BlinkControl(edSum, QStringLiteral("Въведете платена сума!"));
        return;
    }
    if (Trim(edPayDoc->text()).isEmpty()) {
        BlinkControl(edPayDoc, QStringLiteral("Въведете № на платежен документ!"));
        return;
    }
    // The parsed value is dropped here; the call just decides whether the dialog may close. An
    // unreadable sum is reported after a missing document number, since the first check looks for
    // an empty field alone.
    if (!ReadSum(edSum->text(), sum)) {
        BlinkControl(edSum, QStringLiteral("Невалидна стойност за сума!"));
        return;
    }
    done(mrOk);
}

void TfrmPayInfo::sbCancelClick() { done(mrCancel); }

bool TfrmPayInfo::previewKey(QKeyEvent* e)
{
    // Enter confirms wherever the focus stands; Ctrl+Break cancels. Escape
    // does nothing, so that a payment half typed is not lost by a slip.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Going through click() keeps one path for key and mouse, with the checks of sbOKClick
        // included.
        sbOK->click();
        return true;
    case Qt::Key_Cancel:
        sbCancel->click();
        return true;
    case Qt::Key_Pause:
        if (!(e->modifiers() & Qt::ControlModifier))
            return false;
        sbCancel->click();
        return true;
    case Qt::Key_Escape:
        // Reporting the key as used keeps it from QDialog, which would reject the dialog on
        // Escape.
        return true;
    default:
        return false;
    }
}

void TfrmPayInfo::keyPressEvent(QKeyEvent* e)
{
    if (!previewKey(e))
        QDialog::keyPressEvent(e);
}

bool TfrmPayInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(watched, e);
}

bool getpayinfo(const QString& caption, double& sum, QString& payDoc, TDateTime& date)
{
    try {
        auto frmPayInfo = std::make_unique<TfrmPayInfo>();
        // The date argument works both ways: it comes in as the earliest day allowed and goes out
        // as the day of the payment.
        frmPayInfo->Prepare(caption, sum, date);
        if (ShowModal(frmPayInfo.get()) != mrOk)
            return false;
        double v = 0;
        // The sum is read into a local first, so the three arguments are written together or not
        // at all.
        if (!TfrmPayInfo::ReadSum(frmPayInfo->edSum->text(), v))
            return false;
        sum = v;
        payDoc = frmPayInfo->edPayDoc->text();
        date = frmPayInfo->dtppaydate->Date();
        return true;
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Грешка при създаване на frmPayInfo : \n") + ExceptionText(e));
        return false;
    }
}

} // namespace zeda
