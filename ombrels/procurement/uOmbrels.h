#pragma once
// The holder form of Ombrels' plug (plug 14): public procurements. It lends
// its input sheet tsINShow and its search box bgbSearch (home: tsSearch) to
// the host; the procurement's data stand on the pages of pgcLots.

#include "host/plugrt/DocForm.h"

#include <QString>

class QGroupBox;
class QLabel;

namespace tbx { class TPageControl; }

namespace ombrels {

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmOmbrels : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmOmbrels(QWidget* parent = nullptr);
    ~TfrmOmbrels() override;

    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void ShowPlug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsINShow = nullptr;
    QWidget* tsSearch = nullptr;
    tbx::TPageControl* pgcLots = nullptr;
    QWidget* tsOMInfo = nullptr;
    QWidget* tsLots = nullptr;
    QWidget* tsBuyerProfile = nullptr;
    QGroupBox* grpOMData = nullptr;
    QLabel* lblNumber = nullptr;
    QGroupBox* bgbSearch = nullptr;

private:
    void buildUi();
};

} // namespace ombrels
