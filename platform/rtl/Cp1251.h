#pragma once
// windows-1251: the code page of stored binary settings and of exchange files.

#include <QByteArray>
#include <QString>

namespace tbx {

// Characters windows-1251 cannot hold become '?' (settings) ...
QByteArray ToCp1251(const QString& s);
// ... or, for XML files, the character reference "&#N;" (nothing is dropped).
QByteArray ToCp1251XmlSafe(const QString& s);
QString FromCp1251(const QByteArray& bytes);
QString FromCp1251(const char* data, int len);
bool CanEncodeCp1251(QChar c);

} // namespace tbx
