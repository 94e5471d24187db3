#pragma once
// Keyed string lists: an array of text items stored as one binary value of
// the settings store (value num of key hsid). The constatation-document and
// fine-ticket forms keep in it, per document type (item = the type's position
// in the type list), the comma list of ordinance ids offered for the type.
//
// Stored form, integers 32-bit signed little-endian, texts windows-1251:
//   marker CDAIVer (20), n, then n times: length L, L bytes (no terminator).

#include "zeda/common/AddInfoList.h"

#include <QByteArray>
#include <QString>

namespace zeda {

constexpr int CDAIVer = 20;

struct tCDAddInfo {
    QString Text;
    bool operator==(const tCDAddInfo& o) const { return Text == o.Text; }
};

class tCDAIMan : public tAddInfoList<tCDAddInfo> {
public:
    tCDAIMan(tbx::TDBBaseMan* dbMan, int hsid);
    ~tCDAIMan();

    void emptyitem(int i);

    // Reads value num: the array becomes count empty items, then the stored
    // items fill it from the start. True when a stored value was read to the
    // end; a missing or damaged value gives false (never raises). A read the
    // database refused leaves the lists not loaded (Loaded()).
    bool ReadfromDB(int count, int num);
    // Writes the whole array as value num; the store's result. Store failures
    // raise; refused (raises, nothing written) while the lists are not loaded.
    bool SavetoDB(int num);

    // The stored form of the array, and its reading (as ReadfromDB does).
    QByteArray Encode() const;
    bool Decode(const QByteArray& data, int count);
};

} // namespace zeda
