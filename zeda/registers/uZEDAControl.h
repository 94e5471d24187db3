#pragma once
// Control-and-sanction records, plug id 22: the day's records on the input
// sheet and the report sheet. One show mode only.

#include "host/plugrt/DocForm.h"

namespace tbx { class TPageControl; }

namespace zeda {

class TfrmZEDAControl : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmZEDAControl(QWidget* parent = nullptr);
    ~TfrmZEDAControl() override;

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 1 is the only mode

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsInputInfo = nullptr;
    QWidget* tsReport = nullptr;

private:
    void buildUi();
};

} // namespace zeda
