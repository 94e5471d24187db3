#pragma once
// Control-and-sanction records, plug id 22: the day's records on the input
// sheet and the report sheet. One show mode only.

#include <QWidget>


namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TfrmZEDAControl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmZEDAControl(QWidget* parent = nullptr);
    ~TfrmZEDAControl() override;

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 1 is the only mode

    int ShowMode() const { return fShowMode; }

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsInputInfo = nullptr;
    QWidget* tsReport = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    int fShowMode = 0;
};

} // namespace zeda
