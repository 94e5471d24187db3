#pragma once
// Fine ticket ("глоба с фиш"): one form for both ticket plugs, which set the
// vehicle-data variant and the plug id (25 or 26) before Init.

#include "host/plugrt/DocForm.h"

#include <QString>

class QGroupBox;

namespace tbx { class TPageControl; }

namespace zeda {

class TfrmFishDoc : public tbx::TDocForm {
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

    int CurrentDocId() const { return DocId(); }

    tbx::TPageControl* pc = nullptr;
    QWidget* tsNewFDoc = nullptr;
    QWidget* tsSrcFDoc = nullptr;
    QGroupBox* gbSearch = nullptr;

private:
    void buildUi();

    bool fMPSData = false;
    int fPlugID = 25;
};

} // namespace zeda
