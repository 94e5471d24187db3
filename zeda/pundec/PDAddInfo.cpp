/*
 * Turns the per-type settings array into one versioned byte stream and back. ReadfromDB fetches
 * the stream and hands it to Decode, while SavetoDB writes what Encode returns. The stream has no
 * field names, so both directions must handle the fields in the same order.
 */
#include "PDAddInfo.h"

#include "platform/rtl/Cp1251.h"
#include "zeda/common/StreamReader.h"

namespace zeda {

tPDAIMan::tPDAIMan(tbx::TDBBaseMan* dbMan, int key) : tAddInfoList(dbMan, key) {}

tPDAIMan::~tPDAIMan() = default;

void tPDAIMan::emptyitem(int i)
{
    if (i < 0 || i >= GetItemcount())
        return;
    tPDAddInfo& it = items_[size_t(i)];
    // Saved first, because assigning a fresh record resets the term too.
    const int term = it.AppealTerm;
    it = tPDAddInfo();
    it.AppealTerm = term;
}

void tPDAIMan::resetTo(int count)
{
    setItemCound(count);
    for (int i = 0; i < GetItemcount(); ++i)
        emptyitem(i);
}

QByteArray tPDAIMan::Encode() const
{
    StreamWriter w;
    w.Int32(PDAIVer);
    w.Int32(GetItemcount());
    for (const tPDAddInfo& it : items_) {
        w.Int32(it.TemplateId);
        w.Int32(it.TakeId);
        w.Text(tbx::ToCp1251(it.TakeName.left(PDAINameMax)));
        w.Byte(it.Flag ? 1 : 0);
        w.Int32(it.AppealTerm);
        w.Int32(it.AlgId);
    }
    return w.Data();
}

bool tPDAIMan::Decode(const QByteArray& data, int count)
{
    resetTo(count);
    StreamReader r(data);
    qint32 version = 0;
    if (!r.Int32(version) || version <= 0)
        return false;
    if (version > PDAIVer)
        return false;   // a newer program's settings: read nothing, so nothing is overwritten
    qint32 n = 0;
    if (!r.Int32(n) || n < 0)
        return false;
    // With 5 stored items and count 3 the last two are ignored; with 2 stored and count 3 the
    // third keeps its defaults.
    if (n > count)
        n = count;
    for (int i = 0; i < n; ++i) {
        tPDAddInfo& it = items_[size_t(i)];
        qint32 tmpl = 0, take = 0;
        QByteArray name;
        quint8 flag = 0;
        if (!r.Int32(tmpl) || !r.Int32(take) || !r.Text(name) || !r.Byte(flag))
            return false;   // the items read so far stay
        it.TemplateId = tmpl;
        it.TakeId = take;
        it.TakeName = tbx::FromCp1251(name).left(PDAINameMax);
        it.Flag = flag != 0;
        // A version 1 item ends after the flag. Reading a term there would consume bytes of the
        // next item, so the value from resetTo stays.
        if (version >= 2) {
            qint32 term = 0;
            if (!r.Int32(term))
                return false;
            it.AppealTerm = term;
        }
        if (version >= 3) {
            qint32 alg = 0;
            if (!r.Int32(alg))
                return false;
            it.AlgId = alg;
        }
    }
    return true;
}

bool tPDAIMan::ReadfromDB(int count)
{
    resetTo(count);
    const std::optional<QByteArray> stream = readValue(1);
    if (!stream)
        return false;
    // A separate reader looks at the version, so Decode still starts at the first byte. Decode
    // only returns false for a newer version; setNotLoaded is what makes a later save refuse.
    StreamReader head(*stream);
    qint32 version = 0;
    if (head.Int32(version) && version > PDAIVer)
        setNotLoaded(QStringLiteral("Записани са от по-нова версия на програмата (версия %1).").arg(version));
    return Decode(*stream, count);
}

bool tPDAIMan::SavetoDB() { return writeValue(1, Encode()); }

} // namespace zeda
