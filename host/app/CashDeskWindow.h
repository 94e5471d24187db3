#pragma once
// The cash desk ("Каса"): the live receivables with what was paid and what is
// still owed, the payments of the chosen one, "Плащане" that takes a payment
// and "Сторно" that reverses one. The window is a face of tbx::TCashDesk.

#include "host/context/CashDesk.h"

#include <QDialog>
#include <QWidget>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tbx { class tHQExpBase; }

namespace tbxhost {

// What a clerk types for one payment. OK checks the fields first; a failed
// check blinks on its field and the dialog stays open.
class TCashPaymentDialog : public QDialog {
    Q_OBJECT
public:
    // info: the receivable as the clerk knows it; rest: what is owed, in stotinki.
    TCashPaymentDialog(const QString& info, long long rest, QWidget* parent = nullptr);
    void btnOKClick();
    double Amount() const;
    QString PayDoc() const;
    tbx::TDateTime PayDate() const;

    QLabel* lbInfo = nullptr;
    QLineEdit* edSum = nullptr;
    QLineEdit* edPayDoc = nullptr;
    QDateEdit* dtpPayDate = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void buildUi(const QString& info);
    long long rest_;
};

class TCashDeskWindow : public QWidget {
    Q_OBJECT
public:
    TCashDeskWindow(tbx::tHQExpBase& hqe, QWidget* parent = nullptr);

    // The user's actions; the buttons run them through the shell's guard.
    void btnRefreshClick();
    void btnPayClick();
    void btnStornoClick();
    void btnKindsClick();
    // Shows the receivables again and keeps the chosen one chosen.
    void Refresh(int keepTakeId = 0);
    void ShowPayments();
    int CurrentTakeId() const;
    int CurrentPaymentId() const;
    // Chooses the row of a receivable; false when it is not listed.
    bool SelectTake(int takeId);

    QLineEdit* edFind = nullptr;
    QPushButton* btnRefresh = nullptr;
    QTableWidget* grdTakes = nullptr;
    QPushButton* btnPay = nullptr;
    QLabel* lblTotals = nullptr;
    QTableWidget* grdPayments = nullptr;
    QPushButton* btnStorno = nullptr;
    QPushButton* btnKinds = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUi();
    QString takeInfo(int row) const;

    tbx::tHQExpBase& hqe_;
    tbx::TCashDesk desk_;
};

} // namespace tbxhost
