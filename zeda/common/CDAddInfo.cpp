/*
 * Turns a list of texts into one binary value and back. SavetoDB encodes the items and passes the
 * bytes to the base class, which refuses them after a failed read; ReadfromDB fetches the bytes
 * and decodes them. Encode and Decode must keep the same order of fields.
 */
#include "CDAddInfo.h"

#include "platform/rtl/Cp1251.h"
#include "zeda/common/StreamReader.h"

namespace zeda {

tCDAIMan::tCDAIMan(tbx::TDBBaseMan* dbMan, int key) : tAddInfoList(dbMan, key) {}

tCDAIMan::~tCDAIMan() = default;

void tCDAIMan::emptyitem(int i)
{
    if (i >= 0 && i < GetItemcount())
        items_[size_t(i)] = tCDAddInfo();
}

QByteArray tCDAIMan::Encode() const
{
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
    // The caller's count wins: of 5 stored items with count 3 the last two are ignored, and with 2
    // stored the third stays empty.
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
    // Cleared before the read, because Decode does not run when no value comes back.
    items_.assign(size_t(count < 0 ? 0 : count), tCDAddInfo());
    const std::optional<QByteArray> stream = readValue(num);
    return stream && Decode(*stream, count);
}

bool tCDAIMan::SavetoDB(int num) { return writeValue(num, Encode()); }

} // namespace zeda
