#pragma once
// A correspondent record of the host (table coresp).

#include "host/hqbase/DBBaseMan.h"

#include <QString>

namespace tbx {

class tHQExpBase;

class THQCor {
public:
    explicit THQCor(TDBBaseMan* db);
    explicit THQCor(tHQExpBase* hqe);
    virtual ~THQCor();

    void Clear();
    // Inserts the record as a new correspondent and gives its id (also kept in Id).
    int InsertCorresp();
    // Loads correspondent id; false (and a cleared record) when there is none.
    bool LoadCorresp(int id);

    int Id = 0;
    QString Name;
    QString Address;
    QString City;
    QString EGN;          // EGN or company id
    QString MOL;          // manager
    QString Phone;
    QString MobPhone;
    QString EMail;
    QString PostCode;
    QString IdCard;
    QString Comment;

private:
    TDBBaseMan* db_;
};

} // namespace tbx
