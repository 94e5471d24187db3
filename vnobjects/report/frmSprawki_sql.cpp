// The report's statement, its column list and the status lists of its
// settings: what needs no form.
#include "vnobjects/report/frmSprawki.h"

#include <algorithm>

namespace vnobjects {

// Splits at commas, trims the parts and skips empty ones. "3, 5,,5,x,-1" gives Ids 3 and 5 and Bad
// "x" and "-1". An empty text leaves both lists empty, which IsEmpty reports as a setting not
// made.
TStatusIdList ParseStatusIdList(const QString& text)
{
    TStatusIdList out;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        bool ok = false;
        const int id = part.toInt(&ok);
        // Zero, negative numbers and numbers too large for an int are put among the bad parts
        // along with plain text. A repeated id is kept once, at its first place.
        if (!ok || id <= 0)
            out.Bad << part;
        else if (std::find(out.Ids.begin(), out.Ids.end(), id) == out.Ids.end())
            out.Ids.push_back(id);
    }
    return out;
}

// Puts the text together without running it. The condition goes in as it is given, and the values
// of its parameters are bound by the caller. Window functions are computed after the filter, so
// the numbers have no gaps: objects that pass with zones 1, 1 and 2 get rn 1, 2, 3 and rnbyraj 1,
// 2, 1.
QString ObjReportSql(const QString& where, bool withLastProtocol)
{
    // The numbering follows the zones, and within a zone the object's id, so
    // two runs over the same rows number them alike. The holder is the
    // correspondent with the largest id among the object's links.
    QString sql = QStringLiteral(
        "select obj.*, "
        "row_number() over (order by obj.vnobj_zone, obj.vnobj_id) as rn, "
        "row_number() over (partition by obj.vnobj_zone order by obj.vnobj_id) as rnbyraj, "
        // the zone's number once more, for the column list's second entry of it
        "obj.vnobj_zone as vnobj_zonenum, "
        "vt.fcval_text as toobjtype, vs.fcval_text as toobjstatut, vc.fcval_text as objCateg, "
        "cor.*, "
        "(select count(*) from totessaro tc where tc.tts_objid = obj.vnobj_id) as ttsnumber, "
        "adr.adr_number, adr.adr_block, adr.adr_floor, adr.adr_entr, adr.adr_apart, adr.adr_postcode, "
        "adr.adr_comment, mun.mun_txt, cty.city_txt, rj.rj_text, nbh.nbh_txt, zn.zn_txt, strt.strt_txt, "
        "sk.fcval_text as strttype");
    // These columns refer to lp and ls, which exist only when the joins further down are added, so
    // both places must test the same flag.
    if (withLastProtocol)
        sql += QStringLiteral(", lp.*, ls.fcval_text as ttsstatut");
    // Left joins keep an object that lacks a status, an address or a holder; its columns are then
    // null. For an object without links max() gives null, which matches no correspondent. Taking
    // one id there also keeps an object with several holders on one row.
    sql += QStringLiteral(
        " from vnobjects obj "
        "left join fclfvalues vt on vt.fcval_id = obj.vnobj_type "
        "left join fclfvalues vs on vs.fcval_id = obj.vnobj_currstatut "
        "left join fclfvalues vc on vc.fcval_id = obj.vnobj_categ "
        "left join coresp cor on cor.cor_id = (select max(cr.vnocr_corid) from vnocorsrelation cr "
        "where cr.vnocr_vnoid = obj.vnobj_id) "
        "left join addresses adr on adr.adr_id = obj.vnobj_addressid "
        "left join municipality mun on mun.mun_id = adr.adr_mun "
        "left join city cty on cty.city_id = adr.adr_city "
        "left join rajons rj on rj.rj_id = adr.adr_rajon "
        "left join neighborhoods nbh on nbh.nbh_id = adr.adr_nbh "
        "left join zone_nom zn on zn.zn_id = adr.adr_zone "
        "left join streets strt on strt.strt_id = adr.adr_street "
        "left join fclfvalues sk on sk.fcval_id = strt.strt_type");
    // The lateral subquery may refer to the object of the current row, and "on true" keeps objects
    // that have no protocol. "nulls last" is needed because a descending order in PostgreSQL puts
    // nulls first, and a protocol without a date would win over dated ones. The status join
    // follows lp because it uses its tts_statut.
    if (withLastProtocol)
        // The latest protocol date; of two protocols of one date the later
        // registered one (the larger id), so an object stays one row.
        sql += QStringLiteral(
            " left join lateral (select * from totessaro tp where tp.tts_objid = obj.vnobj_id "
            "order by tp.tts_protdate desc nulls last, tp.tts_id desc limit 1) lp on true "
            "left join fclfvalues ls on ls.fcval_id = lp.tts_statut");
    // A blank condition adds no clause, since a bare "where" would be a syntax error.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + where;
    // Sorting by the computed number shows the rows in the order in which they were numbered.
    sql += QStringLiteral(" order by rn");
    return sql;
}

// Each field must be a column of the statement in ObjReportSql, either from a table or under an
// alias given there, such as toobjtype or ttsnumber. Init feeds the list to the check box list in
// this order. The vector is built at the first call, and the returned reference stays valid
// afterwards.
const std::vector<TReportColumn>& ObjReportColumns()
{
    static const std::vector<TReportColumn> columns = {
        {"vnobj_name", "Име на обекта "},
        {"toobjtype", "Вид на обекта "},
        {"objCateg", "Категория на обекта "},
        {"vnobj_address", "Адрес"},
        {"cor_name", "Фирма, стопанисваща обекта"},
        {"cor_egn", "EИК"},
        {"toobjstatut", "Статут"},
        {"vnobj_kzpletter", "Изпратен в КЗП с  писмо №"},
        {"vnobj_categdoc", "№ на КП"},
        {"vnobj_categdocdate", "КП - Дата"},
        {"vnobj_zone", "Район Номер"},
        {"rn", "№ по ред"},
        {"rnbyraj", "№ по ред-райони"},
        {"vnobj_zonenum", "№ район"},
        {"vnobj_udnum", "Удостоверителен номер"},
        {"adr_number", "Адр. №"},
        {"adr_block", "Адр. Блок"},
        {"adr_floor", "Адр. Етаж"},
        {"adr_entr", "Адр. Вход"},
        {"adr_apart", "Адр. № Схема/Eтаж"},
        {"adr_postcode", "Адр. Пощенски код"},
        {"adr_comment", "Адр. Коментар"},
        {"mun_txt", "Адр. Община"},
        {"city_txt", "Адр. Нас. място"},
        {"rj_text", "Адр. Район"},
        {"nbh_txt", "Адр. Квартал"},
        {"zn_txt", "Адр. Зона"},
        {"strt_txt", "Адр. Улица"},
        {"strttype", "Адр. Вид Улица"},
        {"ttsnumber", "Брой констативни протоколи"},
    };
    return columns;
}

// Used by shownRows only for a result that includes the last protocol. The tts_ fields come from
// lp.* and ttsstatut is the alias for the text of the status. The names with _is_ and _has_ are
// those whose marks are turned into words.
const std::vector<TReportColumn>& LastProtocolColumns()
{
    static const std::vector<TReportColumn> columns = {
        {"tts_is_working", "КП - Обектът работи  с  клиенти"},
        {"tts_has_wc", "КП - Тоалетна чиния с промивно у-во"},
        {"tts_has_sink", "КП - Мивка със студена и топла вода"},
        {"tts_has_sign", "КП - Външен надпис за вид на обекта"},
        {"tts_capacity_outdoor", "КП - Капацитет открито"},
        {"tts_capacity_indoor", "КП - Капацитет Закрито"},
        {"tts_wc_count", "КП - Брой санитарни възли"},
        {"tts_rooms", "КП - Брой стаи"},
        {"tts_beds", "КП - Брой легла"},
        {"ttsstatut", "КП - Статут по КП"},
    };
    return columns;
}

} // namespace vnobjects
