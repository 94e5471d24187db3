/*
 * Keeps a list of texts in memory and moves it to and from one binary settings value: SavetoDB
 * stores what Encode builds, and ReadfromDB passes the stored bytes to Decode. Both reading
 * methods first reset the list to the length asked for.
 */
#include "CDAddInfo.h"

#include "host/plugrt/DBPutGet.h"
#include "platform/rtl/Cp1251.h"
#include "zeda/StreamReader.h"

#include <QtEndian>

namespace zeda {

tCDAIMan::tCDAIMan(tbx::TDBBaseMan* dbMan, int key) : hsid(key), db_(dbMan) {}

tCDAIMan::~tCDAIMan() { items_.clear(); }

tCDAddInfo tCDAIMan::Getaddinfo(int i) const
{
    if (i < 0 || i >= GetItemcount())
        return tCDAddInfo();
    return items_[size_t(i)];
}

void tCDAIMan::setaddinfo(int i, const tCDAddInfo& item)
{
    if (i < 0)
        return;
    // Storing item 4 in a list of two makes it five long, with items 2 and 3 empty.
    if (i >= GetItemcount())
        items_.resize(size_t(i) + 1);
    items_[size_t(i)] = item;
}

void tCDAIMan::addItem() { items_.emplace_back(); }

void tCDAIMan::emptyitem(int i)
{
    if (i >= 0 && i < GetItemcount())
        items_[size_t(i)] = tCDAddInfo();
}

void tCDAIMan::setItemCound(int n) { items_.resize(size_t(n < 0 ? 0 : n)); }

QByteArray tCDAIMan::Encode() const
{
    // One item "5,7" becomes marker 20, count 1, length 3 and three bytes, 15 bytes in all.
    StreamWriter w;
    w.Int32(CDAIVer);
    w.Int32(GetItemcount());
    for (const tCDAddInfo& it : items_)
        w.Text(tbx::ToCp1251(it.Text));
    return w.Data();
}

bool tCDAIMan::Decode(const QByteArray& data, int count)
{
    items_.assign(size_t(count < 0 ? 0 : count), tCDAddInfo());
    StreamReader r(data);
    qint32 marker = 0;
    if (!r.Int32(marker) || marker <= 0)
        return false;   // any positive marker is accepted, as every stored value has one
    qint32 n = 0;
    if (!r.Int32(n) || n < 0)
        return false;
    // With five stored and count 3 the last two are ignored; with two stored the third stays
    // empty.
    if (n > count)
        n = count;
    for (int i = 0; i < n; ++i) {
        QByteArray bytes;
        if (!r.Text(bytes))
            return false;   // the items read so far stay
        items_[size_t(i)].Text = tbx::FromCp1251(bytes);
    }
    return true;
}

bool tCDAIMan::ReadfromDB(int count, int num)
{
    items_.assign(size_t(count < 0 ? 0 : count), tCDAddInfo());
    std::optional<QByteArray> stream;
    try {
        tbx::tdbputget store(db_, hsid);
        stream = store.dbgetvalstream(num);
    } catch (const tbx::Exception&) {
        return false;   // reading never raises: the forms go on with empty lists
    }
    if (!stream)
        return false;
    return Decode(*stream, count);
}

bool tCDAIMan::SavetoDB(int num)
{
    // Nothing is caught here, so a store failure reaches the caller.
    tbx::tdbputget store(db_, hsid);
    return store.dbputvalstream(num, Encode());
}

} // namespace zeda
