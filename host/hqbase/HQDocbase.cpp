/*
 * Registers documents in a PostgreSQL database and reads them back. A caller fills the object's
 * fields through the setters or SetFromDii, then insertDoc writes the document row and its Cors
 * rows within one transaction. The number is either typed or drawn from a counter kept per
 * RegIndId and year. TypedNumberHolders and the insert take the same lock on a number's search
 * key, so a duplicate check protects a registration only when both run in one transaction.
 * LoadDocument overwrites the same fields from a stored row; StartDocService and GenFirstRes take
 * a document id but still read UserId or ExecId from the object.
 */
#include "HQDocbase.h"

#include "host/hqbase/TbxCommon.h"

#include <QRegularExpression>

namespace tbx {

// ------------------------------------------------------------ parameters
TRegParams TRegParams::Parse(const QString& text)
{
    // Reads "key=value" parts in whatever order they come. Keys ignore case and surrounding
    // blanks, unknown keys are passed over, and a repeated key takes its last value. "RegInd=12;
    // linked=1" gives RegIndId 12 and Linked true, and leaves HasSeries false.
    TRegParams p;
    static const QRegularExpression sep(QStringLiteral("[;\\r\\n]"));
    const QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Only the first '=' divides key from value, so "series=A=B" gives the series "A=B".
        const int eq = part.indexOf(QChar('='));
        if (eq < 0)
            continue;
        const QString key = Trim(part.left(eq)).toLower();
        const QString value = Trim(part.mid(eq + 1));
        if (key == QStringLiteral("regind"))
            p.RegIndId = int(StrToIntDef(value, 0));
        else if (key == QStringLiteral("service"))
            p.ServiceId = int(StrToIntDef(value, 0));
        else if (key == QStringLiteral("series")) {
            p.Series = value;
            // Set even when the value is empty: "series=" asks for a number with no prefix, while
            // a text without the key leaves the register's own prefix in force.
            p.HasSeries = true;
        } else if (key == QStringLiteral("linked"))
            p.Linked = value == QStringLiteral("1") || SameText(value, QStringLiteral("T"))
                || SameText(value, QStringLiteral("true"));
    }
    return p;
}

// Writes the form that Parse reads. An empty series that was set still appears, as in
// "regind=3;series=;service=0;linked=0", because dropping it would bring the register's prefix
// back after the next Parse.
QString TRegParams::ToText() const
{
    QStringList parts;
    parts << QStringLiteral("regind=%1").arg(RegIndId);
    if (HasSeries)
        parts << QStringLiteral("series=") + Series;
    parts << QStringLiteral("service=%1").arg(ServiceId);
    parts << QStringLiteral("linked=%1").arg(Linked ? 1 : 0);
    return parts.join(QChar(';'));
}

// ------------------------------------------------------------ the object
tHQDocbase::tHQDocbase(TDBBaseMan& db) : db_(db) {}

tHQDocbase::~tHQDocbase() = default;

// Also empties DiiText and the typed number and date, so setters and SetFromDii have to be called
// after it, and after LoadDocument, which calls it. The cached kind texts stay, since they belong
// to plug ids and not to a document.
void tHQDocbase::ClearParams()
{
    RegIndId = 0;
    ServiceId = 0;
    LinkedDoc = false;
    UserId = 0;
    PlugId = 0;
    ExecId = 0;
    fUse4Imp = false;
    DiiText.clear();
    TypedIdTXT.clear();
    TypedDtZav = TDateTime();
    DocId = 0;
    IdTXT.clear();
    DtZav = TDateTime();
    DtCor = TDateTime();
    DtEnd = TDateTime();
    About.clear();
    Str1.clear();
    CadNum.clear();
    Price = 0;
    // Goes together with Price: without this reset the next registration would store a price of 0
    // instead of leaving the column out.
    PriceSet = false;
    ParentId = 0;
    ToNumber.clear();
    Cors.clear();
}

void tHQDocbase::setUserId(int userId) { UserId = userId; }
void tHQDocbase::setPlugId(int plugId) { PlugId = plugId; }
void tHQDocbase::setExecId(int execId) { ExecId = execId; }

// Overwrites RegIndId, ServiceId and LinkedDoc even when the text lacks their keys; they then
// become 0 or false. The raw text is kept because nextNumber parses it again for the series, which
// has no field here.
void tHQDocbase::SetFromDii(const QString& dii)
{
    DiiText = dii;
    const TRegParams p = TRegParams::Parse(dii);
    RegIndId = p.RegIndId;
    ServiceId = p.ServiceId;
    LinkedDoc = p.Linked;
}

// Goes to TypedIdTXT, not IdTXT: IdTXT holds the number of the document last registered or loaded,
// while the typed one is input for the next insertDoc and is cleared by it.
void tHQDocbase::setIdTXT(const QString& number) { TypedIdTXT = number; }
// Counts only together with fUse4Imp; without it register_ takes the server's time even when a
// number was typed.
void tHQDocbase::setdtzav(TDateTime regDate) { TypedDtZav = regDate; }
void tHQDocbase::setfUse4Imp(bool use) { fUse4Imp = use; }
void tHQDocbase::setdtCor(TDateTime docDate) { DtCor = docDate; }
void tHQDocbase::setdtEnd(TDateTime endDate) { DtEnd = endDate; }
void tHQDocbase::setAbout(const QString& about) { About = about; }
void tHQDocbase::setStr1(const QString& comment) { Str1 = comment; }
void tHQDocbase::setCADNUM(const QString& certificate) { CadNum = certificate; }
// PriceSet makes a price of 0 different from no price: register_ writes doc_price only when it is
// set.
void tHQDocbase::setprice(double price)
{
    Price = price;
    PriceSet = true;
}
void tHQDocbase::setParentId(int parentId) { ParentId = parentId; }
// Stored only when ParentId is above 0; register_ writes the two columns as a pair.
void tHQDocbase::settoNumber(const QString& number) { ToNumber = number; }

// Appends, so the order of the calls becomes dc_order, counted from 1.
void tHQDocbase::SetAcor(int corId, const QString& name) { Cors.push_back(TCor{corId, name}); }

// Climbs doc_parent to the document that has no parent. With 7 under 5 and 5 under none, a call
// for 7 returns 5 and sets number to that of 5. When docId itself is not stored, flag stays false,
// number stays empty and docId comes back unchanged.
int tHQDocbase::GetRealParentID(int docId, QString& number, bool& flag)
{
    // A document linked to a linked document hangs under the first one of the chain.
    number.clear();
    flag = false;
    int id = docId;
    // The bound of 32 steps ends the climb should the parent links form a circle.
    for (int depth = 0; depth < 32 && id > 0; ++depth) {
        auto ds = db_.GetDS(QString(),
                            FormatSql(QStringLiteral("select doc_id, doc_idtxt, doc_parent from documents where doc_id=%d"), {id}));
        if (ds->IsEmpty())
            break;
        flag = true;
        number = ds->FieldByName(QStringLiteral("doc_idtxt")).AsString();
        const int parent = ds->FieldByName(QStringLiteral("doc_parent")).AsInteger();
        if (parent <= 0)
            return id;
        id = parent;
    }
    return flag ? id : docId;
}

// Draws the next number of the counter for RegIndId and year and puts the prefix before it. With
// the prefix "AB-" and a stored rc_last of 11 the result is "AB-12"; the first number of a year is
// 1. It has to run in the transaction that inserts the document, so that a rollback also takes the
// counter back.
QString tHQDocbase::nextNumber(int year)
{
    QString prefix;
    const TRegParams p = TRegParams::Parse(DiiText);
    if (RegIndId > 0) {
        auto ds = db_.GetDS(QString(),
                            FormatSql(QStringLiteral("select ri_prefix from regind_nom where regind_id=%d"), {RegIndId}));
        if (ds->IsEmpty())
            throw EDatabaseError(QStringLiteral("Няма регистров индекс %1").arg(RegIndId));
        prefix = ds->Fields(0).AsString();
    }
    // A series replaces only the prefix. The counter is still chosen by RegIndId and year, so
    // documents of different series under one index share a single run of numbers.
    if (p.HasSeries)
        prefix = p.Series;
    // The counter row is locked by the update until the registration ends, so
    // two registrations never get the same number.
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("insert into regind_counters(rc_regind, rc_year, rc_last) values(%d, %d, 1) "
                                                 "on conflict (rc_regind, rc_year) do update set rc_last = regind_counters.rc_last + 1 "
                                                 "returning rc_last"),
                                  {RegIndId, year}));
    const int n = ds->Fields(0).AsInteger();
    // Kept apart from the text because register_ stores the bare counter value in doc_regnum.
    lastRegNum_ = n;
    return prefix + QString::number(n);
}

namespace {
// The advisory lock class of document numbers (the state log's is 1003731).
constexpr int kNumberLockClass = 1003732;

// A statement that begins with this holds the lock of a number's search key
// (its placeholder given) until the transaction ends; its row is "numlock".
QString numberLockWith(const QString& keyPlaceholder)
{
    // The class and the key's hash form the two-part key of the advisory lock. Two numbers with
    // equal hashes merely wait for each other. The statement that follows must select from
    // numlock, since PostgreSQL does not evaluate a select in a with clause that nothing refers
    // to.
    return FormatSql(QStringLiteral("with numlock as (select pg_advisory_xact_lock(%d, hashtext("), {kNumberLockClass})
        + keyPlaceholder + QStringLiteral("))) ");
}
} // namespace

// Writes the row and its doccor rows but opens no transaction itself; insertDoc supplies one. A
// failure raises before DocId, IdTXT and DtZav are assigned, so they keep their former values.
int tHQDocbase::register_()
{
    if (PlugId <= 0 && DiiText.isEmpty())
        throw EDatabaseError(QStringLiteral("Не е зададен вид на документа"));
    // A typed number is used with or without fUse4Imp; the flag makes it compulsory and also lets
    // the typed date through.
    const bool typed = fUse4Imp || !Trim(TypedIdTXT).isEmpty();
    if (fUse4Imp && Trim(TypedIdTXT).isEmpty())
        throw EDatabaseError(QStringLiteral("Не е въведен номер на документа"));

    TDateTime regDate = (fUse4Imp && !TypedDtZav.IsZero()) ? TypedDtZav : TDateTime();
    if (regDate.IsZero()) {
        // The date comes from the server's clock, not the workstation's. PostgreSQL holds
        // localtimestamp still within a transaction, so documents registered in one transaction
        // without a typed date share the same doc_dtzav.
        auto now = db_.GetDS(QString(), QStringLiteral("select localtimestamp"));
        regDate = now->Fields(0).AsDateTime();
    }
    // Taken from the registration date, not from today: a document entered with a date of last
    // year carries last year in doc_year.
    const int year = YearOf(regDate);

    QString number;
    // The object can register several documents. Without this reset a typed number would be stored
    // with the doc_regnum of an earlier generated one.
    lastRegNum_ = 0;
    if (typed)
        number = Trim(TypedIdTXT);
    else
        number = nextNumber(year);

    // cols and vals grow side by side, and each addUpdParams call adds to both, which keeps
    // columns and values aligned. Optional columns are left out when their field is zero or empty,
    // so the table's own default applies to them.
    TParams prm;
    QString cols = QStringLiteral("doc_idtxt,doc_numsrc,doc_regind,doc_year,doc_dtzav,doc_plugid,doc_req");
    QString vals = TDBBaseMan::addprmvalPNM(prm, QStringLiteral("idtxt"), ftString, number) + QStringLiteral(",")
        + TDBBaseMan::addprmvalPNM(prm, QStringLiteral("numsrc"), ftString, ANum4Search(number))
        + FormatSql(QStringLiteral(",%d,%d,"), {RegIndId, year})
        + TDBBaseMan::addprmvalPNM(prm, QStringLiteral("dtzav"), ftDateTime, QVariant::fromValue(regDate.Value))
        + FormatSql(QStringLiteral(",%d,"), {PlugId})
        + (UserId > 0 ? QString::number(UserId) : QStringLiteral("null"));
    if (lastRegNum_ > 0)
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_regnum"), ftInteger, lastRegNum_);
    if (!DtCor.IsZero())
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_dtcor"), ftDateTime, QVariant::fromValue(DtCor.Value));
    if (!DtEnd.IsZero())
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_dtend"), ftDateTime, QVariant::fromValue(DtEnd.Value));
    if (!About.isEmpty())
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_about"), ftString, About);
    if (!Str1.isEmpty())
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_str1"), ftString, Str1);
    if (!CadNum.isEmpty())
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_cadnum"), ftString, CadNum);
    if (PriceSet)
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_price"), ftFloat, Price);
    if (ExecId > 0)
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_exec"), ftInteger, ExecId);
    if (ServiceId > 0)
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_service"), ftInteger, ServiceId);
    if (ParentId > 0) {
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_parent"), ftInteger, ParentId);
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_tonumber"), ftString, ToNumber);
    }
    if (PlugId > 0) {
        // The kind's text, as document lists show it next to the number.
        TDBBaseMan::addUpdParams(prm, cols, vals, QStringLiteral("doc_txttype"), ftString, kindText());
    }

    // Whoever checks this number for duplicates waits until this registration
    // ends: the number's lock is taken by the insert itself, before its row.
    QString insert = QStringLiteral("insert into documents(") + cols + QStringLiteral(") values(") + vals
        + QStringLiteral(") returning doc_id");
    // The name "numsrc" is already among the parameters, so this call gives back the placeholder
    // used in vals, and the lock and the stored doc_numsrc rest on one value. The session may
    // already hold this lock from TypedNumberHolders; PostgreSQL grants it again without a wait.
    if (db_.InTransaction())
        insert = numberLockWith(TDBBaseMan::addprmvalPNM(prm, QStringLiteral("numsrc"), ftString, ANum4Search(number)))
            + QStringLiteral("insert into documents(") + cols + QStringLiteral(") select ") + vals
            + QStringLiteral(" from numlock returning doc_id");
    auto ds = db_.GetDS(QString(), insert, &prm);
    const int id = ds->Fields(0).AsInteger();

    int order = 0;
    for (const TCor& c : Cors) {
        // The same text for every document, so the server keeps it prepared.
        TParams cp;
        const QString doc = TDBBaseMan::addprmvalPNM(cp, QStringLiteral("doc"), ftInteger, id);
        const QString cor = TDBBaseMan::addprmvalPNM(cp, QStringLiteral("cor"), ftInteger, c.Id);
        const QString ord = TDBBaseMan::addprmvalPNM(cp, QStringLiteral("ord"), ftInteger, ++order);
        const QString ph = TDBBaseMan::addprmvalPNM(cp, QStringLiteral("name"), ftString, c.Name);
        db_.ExecSql(QStringLiteral("insert into doccor(dc_docid, dc_corid, dc_order, dc_name) values(%1, %2, %3, %4)")
                        .arg(doc, cor, ord, ph),
                    &cp);
    }
    DocId = id;
    IdTXT = number;
    DtZav = regDate;
    return id;
}

// Asks the database once per plug id and object. The fallback text is cached too, so a plug id
// without a kind costs no further query.
QString tHQDocbase::kindText()
{
    const auto known = kindTexts_.find(PlugId);
    if (known != kindTexts_.end())
        return known->second;
    // Each plug-in's SQL names the text of its kinds; a document kind comes
    // before a register of the same plug id.
    auto ds = db_.GetDS(QString(), FormatSql(QStringLiteral("select pk_doctext from hq_plugkinds where pk_plugid=%d "
                                                            "and pk_doctext is not null "
                                                            "order by pk_register, pk_order, pk_regname limit 1"),
                                             {PlugId}));
    const QString text = ds->IsEmpty() ? QStringLiteral("Документ") : ds->Fields(0).AsString();
    kindTexts_.emplace(PlugId, text);
    return text;
}


void tHQDocbase::lockNumber(const QString& searchKey)
{
    // Outside a transaction the lock would end with the statement.
    if (!db_.InTransaction())
        return;
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("numsrc"), ftString, searchKey);
    db_.ExecSql(FormatSql(QStringLiteral("select pg_advisory_xact_lock(%d, hashtext("), {kNumberLockClass}) + ph
                    + QStringLiteral("))"),
                &p);
}

// Lists stored documents with the same search key as number, lowest id first and 100 at the most.
// With a year of 0 or less it looks through all years.
TNumberHolders tHQDocbase::TypedNumberHolders(const QString& number, int year)
{
    const QString key = ANum4Search(number);
    // The lock must be its own statement ahead of the select. Under PostgreSQL's read committed
    // level the select then takes its snapshot after the wait and sees the row of a registration
    // that has just committed.
    lockNumber(key);
    TParams p;
    QString sql = QStringLiteral("select doc_id, doc_idtxt, doc_txttype, doc_dtzav from documents where ")
        + db_.addprmval(p, QStringLiteral("doc_numsrc"), ftString, key, mmEquals);
    // A range closed below and open above: for 2024 it runs from 1 January 2024 up to, but not
    // including, 1 January 2025, so every time on 31 December is covered.
    if (year > 0)
        sql += QStringLiteral(" and doc_dtzav >= ")
            + TDBBaseMan::addprmvalPNM(p, QStringLiteral("mindtzav"), ftDateTime, EncodeDate(year, 1, 1).Value)
            + QStringLiteral(" and doc_dtzav < ")
            + TDBBaseMan::addprmvalPNM(p, QStringLiteral("maxdtzav"), ftDateTime, EncodeDate(year + 1, 1, 1).Value);
    sql += QStringLiteral(" order by doc_id limit 100");
    TNumberHolders out;
    auto ds = db_.GetDS(QString(), sql, &p);
    for (ds->First(); !ds->Eof(); ds->Next())
        out.push_back(TNumberHolder{ds->Fields(0).AsInteger(), ds->Fields(1).AsString(), ds->Fields(2).AsString(),
                                    ds->Fields(3).AsDateTime()});
    return out;
}

int tHQDocbase::insertDoc(bool)
{
    // The typed number, its date and the flag serve one registration only. The destructor clears
    // them on success and on an exception alike, so a refused number cannot slip into the next
    // document.
    struct ResetUse {
        tHQDocbase& d;
        ~ResetUse()
        {
            d.fUse4Imp = false;
            d.TypedIdTXT.clear();
            d.TypedDtZav = TDateTime();
        }
    } reset{*this};
    // Joins a transaction the caller has open, or begins one. If register_ raises, leaving
    // uncommitted dooms or rolls back the whole transaction, including a counter step already
    // taken.
    TTransactionGuard guard(db_, txJoin);
    // Read before register_, which overwrites DocId.
    const int before = DocId;
    const int id = register_();
    // When this guard began the transaction, the commit is done here and the notice below runs at
    // once with true. When it joined, the notice waits for the outer transaction to end.
    guard.Commit();
    // A registration that is rolled back was never the last one.
    db_.OnTransactionEnd(alive_, [this, before, id](bool committed) {
        // Goes back only while DocId is still this registration's id; if LoadDocument has put
        // another document here since, that one stays.
        if (!committed && DocId == id)
            DocId = before;
    });
    return id;
}

void tHQDocbase::LoadDocument(int docId)
{
    auto ds = db_.GetDS(QString(), FormatSql(QStringLiteral("select doc_id, doc_idtxt, doc_dtzav, doc_dtcor, doc_dtend, doc_about, "
                                                            "doc_str1, doc_cadnum, doc_price, doc_plugid, doc_req, doc_exec, "
                                                            "doc_regind, doc_service, doc_parent, doc_tonumber "
                                                            "from documents where doc_id=%d"),
                                             {docId}));
    if (ds->IsEmpty())
        throw EDatabaseError(QStringLiteral("Документ %1 не е намерен").arg(docId));
    // Comes after the check above, so an id that is not found raises and leaves the fields as they
    // were. It must precede the assignments, and it empties Cors, to which the loop below appends.
    ClearParams();
    DocId = docId;
    IdTXT = ds->FieldByName(QStringLiteral("doc_idtxt")).AsString();
    DtZav = ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime();
    DtCor = ds->FieldByName(QStringLiteral("doc_dtcor")).AsDateTime();
    DtEnd = ds->FieldByName(QStringLiteral("doc_dtend")).AsDateTime();
    About = ds->FieldByName(QStringLiteral("doc_about")).AsString();
    Str1 = ds->FieldByName(QStringLiteral("doc_str1")).AsString();
    CadNum = ds->FieldByName(QStringLiteral("doc_cadnum")).AsString();
    Price = ds->FieldByName(QStringLiteral("doc_price")).AsFloat();
    PlugId = ds->FieldByName(QStringLiteral("doc_plugid")).AsInteger();
    UserId = ds->FieldByName(QStringLiteral("doc_req")).AsInteger();
    ExecId = ds->FieldByName(QStringLiteral("doc_exec")).AsInteger();
    RegIndId = ds->FieldByName(QStringLiteral("doc_regind")).AsInteger();
    ServiceId = ds->FieldByName(QStringLiteral("doc_service")).AsInteger();
    ParentId = ds->FieldByName(QStringLiteral("doc_parent")).AsInteger();
    ToNumber = ds->FieldByName(QStringLiteral("doc_tonumber")).AsString();
    auto cors = db_.GetDS(QString(), FormatSql(QStringLiteral("select dc_corid, dc_name from doccor where dc_docid=%d order by dc_order, dc_id"), {docId}));
    for (cors->First(); !cors->Eof(); cors->Next())
        Cors.push_back(TCor{cors->Fields(0).AsInteger(), cors->Fields(1).AsString()});
}

// Can be repeated for the same document and service: the existing hq_docservices row stays as it
// is, with its first user, and only doc_service is written again. Both writes succeed or fail
// together. A serviceId below 1 does nothing.
void tHQDocbase::StartDocService(int docId, int serviceId)
{
    if (serviceId < 1)
        return;
    // Both writes in one statement, of the same text for every document.
    TParams p;
    const QString doc = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc"), ftInteger, docId);
    const QString service = TDBBaseMan::addprmvalPNM(p, QStringLiteral("service"), ftInteger, serviceId);
    // An empty QVariant stores null when no user is set, while the statement's text stays the
    // same.
    const QString user = TDBBaseMan::addprmvalPNM(p, QStringLiteral("user"), ftInteger, UserId > 0 ? QVariant(UserId) : QVariant());
    db_.ExecSql(QStringLiteral("with service as (insert into hq_docservices(ds_docid, ds_service, ds_user) "
                               "values(%1, %2, %3) on conflict (ds_docid, ds_service) do nothing) "
                               "update documents set doc_service=%2 where doc_id=%1")
                    .arg(doc, service, user),
                &p);
}

void tHQDocbase::GenFirstRes(int docId, const QString& text)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("text"), ftString, text);
    // The task goes to ExecId, or to UserId when no executor is set: with ExecId 0 and UserId 12
    // both tsk_resid and tsk_fromres are 12. With neither set, both are null.
    const int to = ExecId > 0 ? ExecId : UserId;
    db_.ExecSql(FormatSql(QStringLiteral("insert into hq_tasks(tsk_docid, tsk_resid, tsk_fromres, tsk_text, tsk_info) values(%d, %s, %s, "),
                          {docId, to > 0 ? QString::number(to) : QStringLiteral("null"),
                           UserId > 0 ? QString::number(UserId) : QStringLiteral("null")})
                    + ph + QStringLiteral(", 'F')"),
                &p);
}

} // namespace tbx
