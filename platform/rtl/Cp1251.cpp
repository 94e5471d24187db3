/*
 * Converts text between UTF-16 strings and windows-1251 bytes. Decoding works out ASCII and the
 * main Cyrillic letters by arithmetic and looks up bytes 0x80..0xBF in kHigh. Encoding goes the
 * other way through a reverse map built from that same table, so the two directions cannot drift
 * apart. Both ToCp1251 variants share one loop and differ only in what they write for a character
 * the code page lacks.
 */
#include "Cp1251.h"

#include <array>
#include <unordered_map>

namespace tbx {
namespace {

// 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t decodeByte(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char16_t(0x0410 + (b - 0xC0));
    char16_t u = kHigh[b - 0x80];
    // The unassigned byte becomes U+FFFD, which encodeChar refuses, so it does not survive a round
    // trip.
    return u ? u : char16_t(0xFFFD);
}

const std::unordered_map<char16_t, unsigned char>& encodeTable()
{
    // Built on the first call and kept. The zero entry is left out, otherwise U+0000 would gain a
    // second code.
    static const auto table = [] {
        std::unordered_map<char16_t, unsigned char> t;
        for (int b = 0x80; b < 0xC0; ++b)
            if (kHigh[b - 0x80])
                t[kHigh[b - 0x80]] = (unsigned char)b;
        return t;
    }();
    return table;
}

int encodeChar(char16_t u)
{
    if (u < 0x80)
        return u;
    // For example, U+0416 is 6 past U+0410 and gives 0xC6.
    if (u >= 0x0410 && u <= 0x044F)
        return 0xC0 + (u - 0x0410);
    auto& t = encodeTable();
    auto it = t.find(u);
    return it == t.end() ? -1 : it->second;
}

QByteArray encode(const QString& s, bool xmlRefs)
{
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        char16_t u = s[i].unicode();
        int b = encodeChar(u);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        if (!xmlRefs) {
            out.append('?');
            continue;
        }
        uint code = u;
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(u, s[i + 1].unicode());
            ++i;
        }
        out.append("&#").append(QByteArray::number(code)).append(';');
    }
    return out;
}

} // namespace

QByteArray ToCp1251(const QString& s) { return encode(s, false); }
QByteArray ToCp1251XmlSafe(const QString& s) { return encode(s, true); }

QString FromCp1251(const char* data, int len)
{
    QString out;
    // Each byte yields exactly one UTF-16 unit, so the length is known beforehand.
    out.resize(len);
    QChar* p = out.data();
    for (int i = 0; i < len; ++i)
        p[i] = QChar(decodeByte((unsigned char)data[i]));
    return out;
}

QString FromCp1251(const QByteArray& bytes) { return FromCp1251(bytes.constData(), int(bytes.size())); }

bool CanEncodeCp1251(QChar c) { return encodeChar(c.unicode()) >= 0; }

} // namespace tbx
