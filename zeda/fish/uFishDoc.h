#pragma once
// Fine ticket ("глоба с фиш"): one form for both ticket plugs, which set the
// vehicle-data variant and the plug id (25 or 26) before Init.

#include <QString>
#include <QWidget>

class QGroupBox;

namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TfrmFishDoc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFishDoc(QWidget* parent = nullptr);
    ~TfrmFishDoc() override;

    // Set by the plug before Init; everything that depends on the kind
    // follows from the plug id.
    void SetMPSData(bool on) { fMPSData = on; }
    void SetPlugID(int plugId) { fPlugID = plugId; }
    bool MPSData() const { return fMPSData; }
    int PlugID() const { return fPlugID; }

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new ticket, 1 display
    void ShowPlug(int docId);
    void PrepareSearchPan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);

    int ShowMode() const { return fShowMode; }
    int CurrentDocId() const { return fDocId; }

    tbx::TPageControl* pc = nullptr;
    QWidget* tsNewFDoc = nullptr;
    QWidget* tsSrcFDoc = nullptr;
    QGroupBox* gbSearch = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    bool fMPSData = false;
    int fPlugID = 25;
    int fShowMode = 0;
    int fDocId = 0;
};

} // namespace zeda
