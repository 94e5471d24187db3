#pragma once
// Constatation document ("констативен протокол"), plug id 20: entry, display
// and the document's part of the host's search.

#include <QString>
#include <QWidget>

class QGroupBox;

namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TfrmConstationDoc : public QWidget {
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

    int ShowMode() const { return fShowMode; }
    int CurrentDocId() const { return fDocId; }

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsNewProt = nullptr;
    QWidget* tsSearchProt = nullptr;
    QGroupBox* grpSearch = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    int fShowMode = 0;
    int fDocId = 0;
};

} // namespace zeda
