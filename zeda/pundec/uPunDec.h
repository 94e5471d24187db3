#pragma once
// Penal decree ("наказателно постановление"), plug id 3: registration, display
// of a stored decree and the decrees' part of the host's search.

#include "host/plugrt/DocForm.h"

#include <QString>

class QGroupBox;

namespace tbx { class TPageControl; }

namespace zeda {

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmPunDec : public tbx::TDocForm {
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

    // The decree's own name of the mode; the kit keeps the same value (ShowMode()).
    tShowMode fShowMode = smInput;
    int ParentId() const { return fParentId; }
    int CurrentId() const { return DocId(); }

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsPunDecree = nullptr;
    QWidget* tsPDSearch = nullptr;
    QGroupBox* bgbSearchPunDec = nullptr;

private:
    void buildUi();

    int fParentId = 0;
};

} // namespace zeda
