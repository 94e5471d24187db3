#pragma once
// The holder form of Pelvane's plug (plug 15): the projects register. It
// lends its input sheet tsINShow and its search box bgbSearch (home:
// tsSearch) to the host.

#include "host/plugrt/DocForm.h"

#include <QString>

class QGroupBox;
class QLabel;

namespace tbx { class TPageControl; }

namespace pelvane {

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmPRHolder : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmPRHolder(QWidget* parent = nullptr);
    ~TfrmPRHolder() override;

    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void ShowPlug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsINShow = nullptr;
    QWidget* tsSearch = nullptr;
    QGroupBox* grpProject = nullptr;
    QLabel* lblNumber = nullptr;
    QGroupBox* bgbSearch = nullptr;

private:
    void buildUi();
};

} // namespace pelvane
