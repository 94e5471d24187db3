#pragma once
// Per-type settings of penal decrees (and fine tickets): one record per
// document type, addressed by the type's position in the owner's type list,
// stored as value 1 of key hsid of the settings store.
//
// Stored form, integers 32-bit signed little-endian, texts windows-1251:
//   version, n, then per item: template id, receivable id, name length L,
//   L name bytes, flag (1 byte, 0/1); from version 2 the appeal term, from
//   version 3 the algorithm id. Version 3 is always written; a stored version
//   above 3 (written by a newer program) reads as a failure, so that a save
//   never overwrites what this program cannot read.

#include "zeda/common/AddInfoList.h"

#include <QByteArray>
#include <QString>

namespace zeda {

constexpr int PDAIVer = 3;
constexpr int PDAINameMax = 100;

struct tPDAddInfo {
    int TemplateId = 0;                       // document template of the type
    int TakeId = 0;                           // receivable type in the receivables product
    QString TakeName = QStringLiteral("none"); // its name, at most 100 characters
    bool Flag = true;
    int AppealTerm = 0;                       // days; emptying an item keeps it
    int AlgId = 1;                            // state algorithm of the type

    bool operator==(const tPDAddInfo& o) const
    {
        return TemplateId == o.TemplateId && TakeId == o.TakeId && TakeName == o.TakeName && Flag == o.Flag
            && AppealTerm == o.AppealTerm && AlgId == o.AlgId;
    }
};

class tPDAIMan : public tAddInfoList<tPDAddInfo> {
public:
    tPDAIMan(tbx::TDBBaseMan* dbMan, int hsid);
    ~tPDAIMan();

    // Sets item i to the defaults, keeping its appeal term.
    void emptyitem(int i);

    // Reads value 1: the array becomes count items at their defaults (appeal
    // terms of items that existed kept), then the stored items fill it from the
    // start. True when read to the end; a missing, damaged or newer value gives
    // false (never raises). A read the database refused, or a newer value,
    // leaves the settings not loaded (Loaded()).
    bool ReadfromDB(int count);
    // Writes version 3 and every item as value 1; the store's result. Refused
    // (raises, nothing written) while the settings are not loaded.
    bool SavetoDB();

    QByteArray Encode() const;
    bool Decode(const QByteArray& data, int count);

private:
    void resetTo(int count);
};

} // namespace zeda
