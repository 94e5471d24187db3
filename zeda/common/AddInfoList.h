#pragma once
// What the per-type settings arrays (tCDAIMan, tPDAIMan) share: an array of
// items addressed by the type's position in the owner's type list, kept as one
// binary value of the settings store under key hsid. Each array writes and
// reads its own stored form.

#include "host/hqbase/DBBaseMan.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zeda {

// What a read of the settings store gave.
struct TAddInfoRead {
    std::optional<QByteArray> Value;   // none: nothing stored, or the read failed
    bool Failed = false;               // the database refused the read
    QString Error;                     // its text
};

// The settings store's value num of key hsid. Reading never raises: a failure
// is logged and given as Failed. Inside an open transaction the read takes
// only itself back, so the caller's transaction goes on.
TAddInfoRead ReadAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num);
// Writes value num of key hsid; the store's result. Store failures raise.
bool WriteAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num, const QByteArray& data);

// The refusal of a save after a read that could not tell what is stored.
[[noreturn]] void RefuseAddInfoSave(const QString& reason);

template <class Item>
class tAddInfoList {
public:
    // A copy of item i; outside the array a fresh item.
    Item Getaddinfo(int i) const
    {
        if (i < 0 || i >= GetItemcount())
            return Item();
        return items_[size_t(i)];
    }
    // Grows the array to i + 1 items when it is shorter, then stores the item.
    void setaddinfo(int i, const Item& item)
    {
        if (i < 0)
            return;
        if (i >= GetItemcount())
            setItemCound(i + 1);
        items_[size_t(i)] = item;
    }
    void addItem() { items_.emplace_back(); }
    int GetItemcount() const { return int(items_.size()); }
    void setItemCound(int n) { items_.resize(size_t(n < 0 ? 0 : n)); }

    // False after a read that could not tell what is stored (the database
    // refused it, or the value is one this program cannot read): the items are
    // defaults, and a save would overwrite every type's stored settings, so it
    // is refused until a read succeeds.
    bool Loaded() const { return notLoadedWhy_.isEmpty(); }
    const QString& NotLoadedReason() const { return notLoadedWhy_; }

    int hsid;

protected:
    tAddInfoList(tbx::TDBBaseMan* dbMan, int key) : hsid(key), db_(dbMan) {}
    ~tAddInfoList() = default;

    std::optional<QByteArray> readValue(int num)
    {
        TAddInfoRead r = ReadAddInfoValue(db_, hsid, num);
        notLoadedWhy_ = r.Failed ? r.Error : QString();
        return r.Value;
    }
    // A value that is stored but cannot be read safely keeps the save refused.
    void setNotLoaded(const QString& reason) { notLoadedWhy_ = reason; }
    bool writeValue(int num, const QByteArray& data) const
    {
        if (!Loaded())
            RefuseAddInfoSave(notLoadedWhy_);
        return WriteAddInfoValue(db_, hsid, num, data);
    }

    tbx::TDBBaseMan* db_;
    std::vector<Item> items_;
    QString notLoadedWhy_;
};

} // namespace zeda
