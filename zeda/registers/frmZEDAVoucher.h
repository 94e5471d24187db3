#pragma once
// Register of receipt books: the movements of books and money, and the
// register's reports. Not a document kind.

#include "host/plugrt/DocForm.h"

namespace tbx { class TPageControl; }

namespace zeda {

class TVoucherForm : public tbx::TDocForm {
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
};

} // namespace zeda
