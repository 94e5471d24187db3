#pragma once
// Keyed string lists: an array of text items stored as one binary value of
// the settings store (value num of key hsid). The constatation-document and
// fine-ticket forms keep in it, per document type (item = the type's position
// in the type list), the comma list of ordinance ids offered for the type.
//
// Stored form, integers 32-bit signed little-endian, texts windows-1251:
//   marker CDAIVer (20), n, then n times: length L, L bytes (no terminator).

#include "host/hqbase/DBBaseMan.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zeda {

constexpr int CDAIVer = 20;

struct tCDAddInfo {
    QString Text;
    bool operator==(const tCDAddInfo& o) const { return Text == o.Text; }
};

class tCDAIMan {
public:
    tCDAIMan(tbx::TDBBaseMan* dbMan, int hsid);
    ~tCDAIMan();

    // A copy of item i; outside the array an empty item.
    tCDAddInfo Getaddinfo(int i) const;
    // Grows the array to i + 1 items when it is shorter, then stores the item.
    void setaddinfo(int i, const tCDAddInfo& item);
    void addItem();
    void emptyitem(int i);
    int GetItemcount() const { return int(items_.size()); }
    void setItemCound(int n);

    // Reads value num: the array becomes count empty items, then the stored
    // items fill it from the start. True when a stored value was read to the
    // end; a missing or damaged value gives false (never raises).
    bool ReadfromDB(int count, int num);
    // Writes the whole array as value num; the store's result. Store failures raise.
    bool SavetoDB(int num);

    // The stored form of the array, and its reading (as ReadfromDB does).
    QByteArray Encode() const;
    bool Decode(const QByteArray& data, int count);

    int hsid;

private:
    tbx::TDBBaseMan* db_;
    std::vector<tCDAddInfo> items_;
};

} // namespace zeda
