#pragma once
// Register of numbered blank forms: hand-out and return, and the register's
// report. Not a document kind.

#include "host/plugrt/DocForm.h"

namespace tbx { class TPageControl; }

namespace zeda {

class TfrmZEDABlanks : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmZEDABlanks(QWidget* parent = nullptr);
    ~TfrmZEDABlanks() override;

    void Init(tbx::tHQExpBase* HQE);

    tbx::TPageControl* pc = nullptr;
    QWidget* tsGiven = nullptr;
    QWidget* tsReport = nullptr;

private:
    void buildUi();
};

// The last blanks form a plug made; cleared when that form goes.
extern TfrmZEDABlanks* frmZEDABlanks;

} // namespace zeda
