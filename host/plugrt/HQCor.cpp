/*
 * Moves one row of table coresp between the database and the plain fields of the object.
 * LoadCorresp empties the fields and fills them from the row with the given id; InsertCorresp
 * writes them as a new row and keeps the id the database hands back. Both work through db_, which
 * is borrowed and not freed here.
 */
#include "HQCor.h"

#include "host/context/HQExpBase.h"

namespace tbx {

THQCor::THQCor(TDBBaseMan* db) : db_(db) {}
// hqe is dereferenced at once, so it must not be null; only its database manager is kept.
THQCor::THQCor(tHQExpBase* hqe) : db_(hqe->GetDBManager()) {}
THQCor::~THQCor() = default;

void THQCor::Clear()
{
    Id = 0;
    Name.clear();
    Address.clear();
    City.clear();
    EGN.clear();
    MOL.clear();
    Phone.clear();
    MobPhone.clear();
    EMail.clear();
    PostCode.clear();
    IdCard.clear();
    Comment.clear();
}

int THQCor::InsertCorresp()
{
    TParams p;
    QString cols, vals;
    const auto add = [&](const char* col, const QString& v) {
        TDBBaseMan::addUpdParams(p, cols, vals, QString::fromLatin1(col), ftString, v);
    };
    // Only the name is trimmed; the other texts are stored as they stand.
    add("cor_name", Trim(Name));
    add("cor_addr", Address);
    add("cor_city", City);
    add("cor_egn", EGN);
    add("cor_molname", MOL);
    add("cor_phone", Phone);
    add("cor_mobphone", MobPhone);
    add("cor_email", EMail);
    add("cor_pcode", PostCode);
    add("cor_paspdata", IdCard);
    add("cor_coment", Comment);
    // mid(1) drops the separator that leads both lists, without which the insert would not parse.
    auto ds = db_->GetDS(QString(), QStringLiteral("insert into coresp(") + cols.mid(1) + QStringLiteral(") values(") + vals.mid(1)
                             + QStringLiteral(") returning cor_id"),
                         &p);
    // Id is only set here, not consulted first, so a second call adds a second row.
    Id = ds->Fields(0).AsInteger();
    return Id;
}

bool THQCor::LoadCorresp(int id)
{
    // Clearing comes before the query, so nothing of the former record remains even when the query
    // raises.
    Clear();
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select cor_id, cor_name, cor_addr, cor_city, cor_egn, cor_molname, cor_phone, "
                                                             "cor_mobphone, cor_email, cor_pcode, cor_paspdata, cor_coment "
                                                             "from coresp where cor_id = %d"),
                                              {id}));
    if (ds->IsEmpty())
        return false;
    Id = id;
    Name = ds->FieldByName(QStringLiteral("cor_name")).AsString();
    Address = ds->FieldByName(QStringLiteral("cor_addr")).AsString();
    City = ds->FieldByName(QStringLiteral("cor_city")).AsString();
    EGN = ds->FieldByName(QStringLiteral("cor_egn")).AsString();
    MOL = ds->FieldByName(QStringLiteral("cor_molname")).AsString();
    Phone = ds->FieldByName(QStringLiteral("cor_phone")).AsString();
    MobPhone = ds->FieldByName(QStringLiteral("cor_mobphone")).AsString();
    EMail = ds->FieldByName(QStringLiteral("cor_email")).AsString();
    PostCode = ds->FieldByName(QStringLiteral("cor_pcode")).AsString();
    IdCard = ds->FieldByName(QStringLiteral("cor_paspdata")).AsString();
    Comment = ds->FieldByName(QStringLiteral("cor_coment")).AsString();
    return true;
}

} // namespace tbx
