#pragma once
// Register of receipt books: the movements of books and money, and the
// register's reports. Not a document kind.

#include <QWidget>

class QTabWidget;

namespace tbx { class tHQExpBase; class TDBBaseMan; }

namespace zeda {

class TVoucherForm : public QWidget {
    Q_OBJECT
public:
    explicit TVoucherForm(QWidget* parent = nullptr);
    ~TVoucherForm() override;

    void Init(tbx::tHQExpBase* HQE);

    QTabWidget* cxPageControl = nullptr;
    QWidget* cxVoucherPage = nullptr;
    QWidget* cxReportPage = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
};

} // namespace zeda
