#pragma once
// Register of numbered blank forms: hand-out and return, and the register's
// report. Not a document kind.

#include <QWidget>


namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TfrmZEDABlanks : public QWidget {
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

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
};

// The last blanks form a plug made; cleared when that form goes.
extern TfrmZEDABlanks* frmZEDABlanks;

} // namespace zeda
