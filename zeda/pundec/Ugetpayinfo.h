#pragma once
// The small dialog of a payment entered by hand on a penal decree: the sum
// paid, the payment document and its date (not before the decree's date).

#include "platform/rtl/SysUtils.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tbx {
class TDateEdit;
}

namespace zeda {

class TfrmPayInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPayInfo(QWidget* parent = nullptr);

    // The caption on top, the sum preset as "%.2f", the earliest payment date.
    void Prepare(const QString& caption, double sum, tbx::TDateTime earliest);

    void sbOKClick();
    void sbCancelClick();

    QLabel* lbInfo = nullptr;
    QLineEdit* edSum = nullptr;
    QLineEdit* edPayDoc = nullptr;
    tbx::TDateEdit* dtppaydate = nullptr;
    QPushButton* sbCancel = nullptr;
    QPushButton* sbOK = nullptr;

    // The sum as the clerk typed it: a number with '.' or the process
    // separator, 0 or more; false for anything else.
    static bool ReadSum(const QString& text, double& sum);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The dialog sees the keys before its fields do; true when one was used.
    bool previewKey(QKeyEvent* e);
};

// Shows the dialog; true with the sum, the payment document and its date when
// the clerk confirmed. The values stay as they were after a cancel.
bool getpayinfo(const QString& caption, double& sum, QString& payDoc, tbx::TDateTime& date);

} // namespace zeda
