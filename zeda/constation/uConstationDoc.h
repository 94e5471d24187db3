#pragma once
// Constatation document ("констативен протокол"), plug id 20: entry, display
// and the document's part of the host's search.

#include "host/plugrt/DocForm.h"

#include <QString>

class QGroupBox;

namespace tbx { class TPageControl; }

namespace zeda {

class TfrmConstationDoc : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmConstationDoc(QWidget* parent = nullptr);
    ~TfrmConstationDoc() override;

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new document, 1 display
    void ShowPlug(int docId);
    void PrepareSearchPan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void ClearConditions();

    int CurrentDocId() const { return DocId(); }

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsNewProt = nullptr;
    QWidget* tsSearchProt = nullptr;
    QGroupBox* grpSearch = nullptr;

private:
    void buildUi();
};

} // namespace zeda
