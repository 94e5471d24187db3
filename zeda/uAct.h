#pragma once
// Act of violation ("АУАН"), plug id 21: entry of a new act, display of a
// stored one, and the act's part of the host's document search.

#include <QString>
#include <QWidget>

class QGroupBox;

namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

class TfrmAct : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAct(QWidget* parent = nullptr);
    ~TfrmAct() override;

    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new act, 1 display
    void showplug(int id);
    void preparesearchpan();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void ClearConditions();

    int ShowMode() const { return fShowMode; }
    int CurrentActId() const { return fActId; }

    tbx::TPageControl* pgc = nullptr;
    QWidget* tsNewAct = nullptr;
    QWidget* tsSearchAct = nullptr;
    QGroupBox* bgbActSearch = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    int fShowMode = 0;
    int fActId = 0;
};

} // namespace zeda
