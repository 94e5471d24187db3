// Loading and filtering of the address editor's reference lists.
#include "zeda/subforms/ufrmAddress_lists.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"

using namespace tbx;

namespace adrlists {

namespace {

// Opens a list under its query name, hands the rows to the reader and lets the
// manager drop its reference again: the editor keeps only its own copy.
template <class Reader>
void loadList(TDBBaseMan& db, const QString& qname, const QString& sql, TParams* params, Reader read)
{
    // ds holds its own reference, so the rows can still be read after freeDS. Releasing the name
    // before the loop also means that a reader that throws leaves nothing registered under it.
    TDataSetPtr ds = db.GetDS(qname, sql, params);
    db.freeDS(qname);
    for (ds->First(); !ds->Eof(); ds->Next())
        read(*ds);
}

// Adds the value "T" under the given name and returns the placeholder for the statement text. The
// same params object must then go to the query.
QString activeParam(TParams& params, const QString& name)
{
    return TDBBaseMan::addprmvalPNM(params, name, ftString, QStringLiteral("T"));
}

} // namespace

// Fills the lists from the database, one query each, and then builds the id lookups. The old rows
// are cleared first, so a repeated call does not double them, but it invalidates pointers handed
// out earlier by Municipality, City and Street. The readers take columns by position, so a change
// to a SELECT list must be matched by the Fields numbers in its reader.
void TAddressLists::Load(TDBBaseMan& db)
{
    districts.clear();
    municipalities.clear();
    cities.clear();
    zones.clear();
    quarters.clear();
    streetNames.clear();
    streets.clear();
    rajons.clear();

    loadList(db, QStringLiteral("wqDis"), QStringLiteral("Select DST_ID, DST_TXT from DISTRICT"), nullptr,
             [this](TDataSet& ds) { districts.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString()}); });

    loadList(db, QStringLiteral("wqMun"),
             QStringLiteral("Select MUN_ID, MUN_TXT, DST_TXT, MUN_DSTID from MUNICIPALITY "
                            "left join DISTRICT on DST_ID = MUN_DSTID"),
             nullptr, [this](TDataSet& ds) {
                 // Field 2, the district's name, is skipped; field 3 is the district id that
                 // MunicipalityItems filters by.
                 municipalities.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString(), ds.Fields(3).AsInteger()});
             });

    // In SQL, joining text with null gives null, so a city lacking its prefix or municipality
    // falls back to CITY_TXT alone.
    loadList(db, QStringLiteral("wqCity"),
             QStringLiteral("Select CITY_ID, cast(coalesce(CITY_TXT || ', ' || CITY_PREF || ' | общ. ' || MUN_TXT, "
                            "CITY_TXT) as varchar(100)) as CITY_SHOWTXT, CITY_PREF, MUN_TXT, DST_TXT, CITY_DSTID, "
                            "CITY_MUNID from CITY left join MUNICIPALITY on MUN_ID = CITY_MUNID "
                            "left join DISTRICT on DST_ID = CITY_DSTID"),
             nullptr, [this](TDataSet& ds) {
                 // Fields 5 and 6 are the district id and the municipality id, in that order;
                 // CityItems depends on their not being swapped.
                 cities.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString(), ds.Fields(5).AsInteger(),
                                   ds.Fields(6).AsInteger()});
             });

    {
        // Each filtered query has its own block and parameter set, so no value from one statement
        // reaches the next.
        TParams p;
        const QString ph = activeParam(p, QStringLiteral("zn_state"));
        loadList(db, QStringLiteral("wqZone"), FormatSql("Select ZN_ID, ZN_TXT from ZONE_NOM where ZN_STATE=%s", {ph}), &p,
                 [this](TDataSet& ds) { zones.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString()}); });
    }
    {
        TParams p;
        const QString ph = activeParam(p, QStringLiteral("nbh_active"));
        loadList(db, QStringLiteral("wqNeighboor"),
                 FormatSql("Select NBH_ID, NBH_TXT, FCVAL_TEXT as NBH_TYPETXT from NEIGHBORHOODS "
                        "left join FCLFVALUES on FCVAL_ID = NBH_TYPE where NBH_ACTIVE = %s",
                        {ph}),
                 &p, [this](TDataSet& ds) { quarters.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString()}); });
    }
    {
        TParams p;
        const QString ph = activeParam(p, QStringLiteral("strt_active"));
        // Gives one row for each pair of street text and name id, with the number of streets that
        // share it, such as "Главна | (3 съвп. )". The item's id is the name id and not a street
        // id, which is what a search over adr_strtnameid needs.
        loadList(db, QStringLiteral("wqStreet"),
                 FormatSql("select distinct(strt_txt) || ' | (' ||  count(strt_id) || ' съвп. )' as strt_txt , strt_nameid "
                        "from streets  where strt_active = %s group by strt_txt,strt_nameid order by strt_txt ",
                        {ph}),
                 &p, [this](TDataSet& ds) {
                     // A street without a name id cannot be searched for by name.
                     if (!ds.Fields(1).IsNull())
                         streetNames.push_back({ds.Fields(1).AsInteger(), ds.Fields(0).AsString()});
                 });
    }
    {
        TParams p;
        const QString ph = activeParam(p, QStringLiteral("strt_active"));
        // The shown text has three levels. The full form needs type, name, district and city; if
        // one is null the whole join is null and "name, type" is used, and without a type the bare
        // name. Inside the full form the quarter is preferred to the zone, and when both are
        // missing that part is left out.
        loadList(db, QStringLiteral("wqStreet2"),
                 FormatSql("select STRT_ID, cast(coalesce(STT.FCVAL_TEXT || ' ' || STRT_TXT || ' | р-н ' || RJ_TEXT || "
                        "coalesce(' |кв. ' || NBH_TXT, ' | ' || ZN_TXT, '') || ' | гр./с. ' || CITY_TXT, "
                        "STRT_TXT || ', ' || STT.FCVAL_TEXT, STRT_TXT) as vc200) as STRT_SHOWTXT, "
                        "STT.FCVAL_TEXT as STRT_TYPE, STRT_RJID, STRT_ZONEID, STRT_NBHID, STRT_CITYID, STRT_NAMEID "
                        "from STREETS left join FCLFVALUES STT on STT.FCVAL_ID = STRT_TYPE "
                        "left join RAJONS on RJ_ID = STRT_RJID left join CITY on CITY_ID = STRT_CITYID "
                        "left join NEIGHBORHOODS on NBH_ID = STRT_NBHID left join ZONE_NOM on ZN_ID = STRT_ZONEID "
                        "where STRT_ACTIVE = %s",
                        {ph}),
                 &p, [this](TDataSet& ds) {
                     const QString text = ds.Fields(1).AsString();
                     // Both forms are kept: the text as the query built it and the variant with
                     // the name in front, which StreetItems shows in the list.
                     streets.push_back({ds.Fields(0).AsInteger(), text, NameFirst(text, ds.Fields(2).AsString()),
                                        ds.Fields(3).AsInteger(), ds.Fields(4).AsInteger(), ds.Fields(5).AsInteger(),
                                        ds.Fields(6).AsInteger(), ds.Fields(7).AsInteger()});
                 });
    }
    {
        TParams p;
        const QString ph = activeParam(p, QStringLiteral("rj_active"));
        loadList(db, QStringLiteral("wqRaj"), FormatSql("Select RJ_ID, RJ_TEXT, RJ_MUNID from RAJONS where RJ_ACTIVE = %s", {ph}),
                 &p, [this](TDataSet& ds) {
                     rajons.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString(), ds.Fields(2).AsInteger()});
                 });
    }
    // The lookups store positions in the vectors, so they are built only after the last row has
    // been added.
    index();
}

void TAddressLists::index()
{
    munIndex_.clear();
    cityIndex_.clear();
    streetIndex_.clear();
    munIndex_.reserve(qsizetype(municipalities.size()));
    cityIndex_.reserve(qsizetype(cities.size()));
    streetIndex_.reserve(qsizetype(streets.size()));
    // Maps each id to its position; if an id occurs twice, the later row wins.
    for (size_t i = 0; i < municipalities.size(); ++i)
        munIndex_.insert(municipalities[i].id, int(i));
    for (size_t i = 0; i < cities.size(); ++i)
        cityIndex_.insert(cities[i].id, int(i));
    for (size_t i = 0; i < streets.size(); ++i)
        streetIndex_.insert(streets[i].id, int(i));
}

const TMunicipality* TAddressLists::Municipality(int id) const
{
    // An unknown id, such as 0 for an empty row, gives null. The pointer leads into the vector and
    // holds only until the next Load.
    auto it = munIndex_.constFind(id);
    return it == munIndex_.cend() ? nullptr : &municipalities[size_t(*it)];
}

const TCity* TAddressLists::City(int id) const
{
    auto it = cityIndex_.constFind(id);
    return it == cityIndex_.cend() ? nullptr : &cities[size_t(*it)];
}

const TStreet* TAddressLists::Street(int id) const
{
    // Callers must test for null: a stored address may name a street that the query, limited to
    // active ones, did not load.
    auto it = streetIndex_.constFind(id);
    return it == streetIndex_.cend() ? nullptr : &streets[size_t(*it)];
}

TItems TAddressLists::Items(const std::vector<TItem>& list)
{
    return list;
}

TItems TAddressLists::MunicipalityItems(int dstid) const
{
    TItems out;
    out.reserve(municipalities.size());
    // A district id of 0 or less lets every municipality through.
    for (const auto& m : municipalities)
        if (dstid <= 0 || m.dstid == dstid)
            out.push_back({m.id, m.text});
    return out;
}

TItems TAddressLists::CityItems(int munid, int dstid) const
{
    TItems out;
    // Only a guess at the size of a filtered list; longer results still fit, as the vector grows.
    out.reserve(munid > 0 || dstid > 0 ? 256 : cities.size());
    // The municipality takes precedence: with munid 5 and dstid 2 only the cities of municipality
    // 5 are taken and the district is not looked at. The district counts only when no municipality
    // is given, and with neither all cities are listed.
    for (const auto& c : cities)
        if (munid > 0 ? c.munid == munid : (dstid <= 0 || c.dstid == dstid))
            out.push_back({c.id, c.text});
    return out;
}

TItems TAddressLists::RajonItems(int munid) const
{
    TItems out;
    // Unlike the other filters, no municipality means no items here, not all of them.
    if (munid <= 0)
        return out;
    for (const auto& r : rajons)
        if (r.munid == munid)
            out.push_back({r.id, r.text});
    return out;
}

TItems TAddressLists::StreetItems(int rjid, int keepId) const
{
    TItems out;
    out.reserve(rjid > 0 ? 1024 : streets.size());
    // keepId keeps a chosen street selectable although it lies elsewhere: with rjid 3 and keepId
    // 40, street 40 is listed even if it belongs to district 7. Without it the row would hold an
    // id that its list cannot show.
    for (const auto& s : streets)
        if (rjid <= 0 || s.rjid == rjid || (keepId > 0 && s.id == keepId))
            out.push_back({s.id, s.listText});
    return out;
}

QString TAddressLists::NameFirst(const QString& text, const QString& kind)
{
    // A clerk looks a street up by its name: "ул. Главна | р-н Център" is
    // listed as "Главна, ул. | р-н Център".
    const QString lead = kind + QLatin1Char(' ');
    // Text that does not start with the type, such as the fallback form "Главна, ул.", already
    // begins with the name and is returned unchanged.
    if (kind.isEmpty() || !text.startsWith(lead))
        return text;
    const QString rest = text.mid(lead.size());
    // For "ул. Главна | р-н Център" the rest is "Главна | р-н Център" and bar is 6, so the name is
    // cut before the blank and the tail keeps its " |". With no bar, "ул. Главна" becomes "Главна,
    // ул.".
    const int bar = rest.indexOf(QStringLiteral(" |"));
    const QString name = bar < 0 ? rest : rest.left(bar);
    return name + QStringLiteral(", ") + kind + (bar < 0 ? QString() : rest.mid(bar));
}

QString TAddressLists::TextOf(const TItems& items, int id)
{
    // A linear search that stops at the first match; an id that is not in the list gives an empty
    // string.
    for (const auto& i : items)
        if (i.id == id)
            return i.text;
    return QString();
}

} // namespace adrlists
