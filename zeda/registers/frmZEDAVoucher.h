#pragma once
// Register of receipt books: the movements of books and money, and the
// register's reports. Not a document kind.

#include <QWidget>


namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TVoucherForm : public QWidget {
    Q_OBJECT
public:
    explicit TVoucherForm(QWidget* parent = nullptr);
    ~TVoucherForm() override;

    void Init(tbx::tHQExpBase* HQE);

    tbx::TPageControl* cxPageControl = nullptr;
    QWidget* cxVoucherPage = nullptr;
    QWidget* cxReportPage = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
};

} // namespace zeda
