#pragma once
// Penal decree ("наказателно постановление"), plug id 3: registration, display
// of a stored decree and the decrees' part of the host's search.

#include <QString>
#include <QWidget>

class QGroupBox;

namespace tbx { class tHQExpBase; class TDBBaseMan; class TPageControl; }

namespace zeda {

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmPunDec : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPunDec(QWidget* parent = nullptr);
    ~TfrmPunDec() override;

    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void setparentId(int id);
    void ShowPD(int id);
    void prepareSearchpan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void clearconditions();

    tShowMode fShowMode = smInput;
    int ParentId() const { return fParentId; }
    int CurrentId() const { return fPDId; }

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsPunDecree = nullptr;
    QWidget* tsPDSearch = nullptr;
    QGroupBox* bgbSearchPunDec = nullptr;

private:
    void buildUi();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    int fParentId = 0;
    int fPDId = 0;
};

} // namespace zeda
