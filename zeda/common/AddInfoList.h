#pragma once
// What the per-type settings arrays (tCDAIMan, tPDAIMan) share: an array of
// items addressed by the type's position in the owner's type list, kept as one
// binary value of the settings store under key hsid. Each array writes and
// reads its own stored form.

#include "host/hqbase/DBBaseMan.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace zeda {

// The settings store's value num of key hsid; a value that is missing or
// cannot be read gives nothing (reading never raises: the forms go on with
// their defaults).
std::optional<QByteArray> ReadAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num);
// Writes value num of key hsid; the store's result. Store failures raise.
bool WriteAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num, const QByteArray& data);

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

    int hsid;

protected:
    tAddInfoList(tbx::TDBBaseMan* dbMan, int key) : hsid(key), db_(dbMan) {}
    ~tAddInfoList() = default;

    std::optional<QByteArray> readValue(int num) const { return ReadAddInfoValue(db_, hsid, num); }
    bool writeValue(int num, const QByteArray& data) const { return WriteAddInfoValue(db_, hsid, num, data); }

    tbx::TDBBaseMan* db_;
    std::vector<Item> items_;
};

} // namespace zeda
