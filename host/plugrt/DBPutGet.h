#pragma once
// The settings store: numbered text values and streams under a numeric key
// (hsid). By default it keeps them in the host's table hsettings; given a
// table and its key, number and data columns (the blob store "DBlobs" with
// "dblob_id", "dblob_num", "dblob_bin"), it keeps both kinds in the data column,
// texts as UTF-8.

#include "host/hqbase/DBBaseMan.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tbx {

class tHQExpBase;

class tdbputget {
public:
    tdbputget(TDBBaseMan* db, int hsid);
    tdbputget(tHQExpBase* hqe, int hsid);
    // Raises EProgramError when a name is not a plain SQL identifier.
    tdbputget(TDBBaseMan* db, int hsid, const QString& table, const QString& keyField, const QString& numField,
              const QString& dataField);
    virtual ~tdbputget();

    // Text value n ("" when nothing is stored).
    QString dbgetvalues(int n);
    // Stores text value n; true when stored. Failures raise EDatabaseError.
    bool dbputvalues(int n, const QString& text);
    // Stream value n; none when nothing is stored.
    std::optional<QByteArray> dbgetvalstream(int n);
    bool dbputvalstream(int n, const QByteArray& stream);
    // Removes value n (both kinds).
    bool dbdelvalue(int n);

    int hsid;

private:
    std::optional<QByteArray> read(int n, bool text);
    bool write(int n, const QByteArray& data, bool text);

    TDBBaseMan* db_;
    QString table_ = QStringLiteral("hsettings");
    QString keyField_ = QStringLiteral("hsid");
    QString numField_ = QStringLiteral("hs_num");
    QString dataField_;          // empty: the default store's hs_text / hs_bin
};

} // namespace tbx
