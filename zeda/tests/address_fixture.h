/*
 * Fills the reference tables with a few fixed rows and gives names to most of their ids, so that a
 * test can pick and expect items by constant. The constants and the SQL text repeat the same
 * numbers with nothing tying them together, so a changed id has to be changed in both.
 */
#pragma once
// A small reference set for the address editor's tests: three districts, the
// municipalities 41, 173 and 217 (the ones with city districts) and one
// without, settlements, city districts, zones, quarters and streets whose shown
// texts name their city district, quarter or zone and settlement.

#include "host/hqbase/DBBaseMan.h"

namespace adrtest {

enum : int {
    dstSofia = 1, dstPlovdiv = 2, dstVarna = 3,
    // 41, 173 and 217 are also written into hasCityDistricts, which decides whether the
    // city-district row shows; 50 is outside that set and hides it.
    munVarna = 41, munPlovdiv = 173, munSofia = 217, munRodopi = 50,
    citySofia = 1001, cityPlovdiv = 1002, cityMarkovo = 1003, cityVarna = 1004, cityBankya = 1005,
    // rjOld, like znOld and strOld below, is stored with its active or state flag 'F'.
    rjMladost = 11, rjLozenets = 12, rjOld = 13, rjCentral = 21, rjTrakia = 22, rjOdesos = 31,
    znA = 1, znB = 2, znOld = 3,
    // nbhMladost1Lower has the name of nbhMladost1 in lower case and no type, in the same
    // settlement and city district.
    nbhMladost1 = 71, nbhLozenets = 72, nbhKarshiyaka = 73, nbhMladost1Lower = 75,
    // 902 and 903 share name and type and differ in city district (12 and 11), zone and quarter.
    // 905 has only a settlement: leaving the street row with it can lead from 1003 to municipality
    // 50 and district 2.
    strMalinov = 901, strCherniLozenets = 902, strCherniMladost = 903, strBoris = 904, strGlavna = 905,
    strOld = 906, strMladostNoQuarter = 907,
    nameMalinov = 1, nameCherni = 2, nameBoris = 3, nameGlavna = 4, nameOld = 5, nameStudentska = 6,
};

// Rows go in before the rows that refer to them, streets last.
inline void LoadReferenceFixture(tbx::TDBBaseMan& db)
{
    // The split below cuts at a semicolon followed by a newline, so each insert must end its line
    // that way.
    const QString script = QStringLiteral(R"SQL(
insert into district (dst_id, dst_txt) values (1, 'София-град'), (2, 'Пловдив'), (3, 'Варна');
insert into municipality (mun_id, mun_txt, mun_dstid) values
  (217, 'Столична', 1), (173, 'Пловдив', 2), (41, 'Варна', 3), (50, 'Родопи', 2);
insert into city (city_id, city_txt, city_pref, city_munid, city_dstid) values
  (1001, 'София', 'гр.', 217, 1), (1002, 'Пловдив', 'гр.', 173, 2), (1003, 'Марково', 'с.', 50, 2),
  (1004, 'Варна', 'гр.', 41, 3), (1005, 'Банкя', 'гр.', 217, 1);
insert into rajons (rj_id, rj_text, rj_munid, rj_active) values
  (11, 'Младост', 217, 'T'), (12, 'Лозенец', 217, 'T'), (13, 'Стар район', 217, 'F'),
  (21, 'Централен', 173, 'T'), (22, 'Тракия', 173, 'T'), (31, 'Одесос', 41, 'T');
insert into zone_nom (zn_id, zn_txt, zn_state) values (1, 'Зона А', 'T'), (2, 'Зона Б', 'T'), (3, 'Стара зона', 'F');
insert into fclfvalues (fcval_id, fcval_cid, fcval_text) values
  (501, 9001, 'ул.'), (502, 9001, 'бул.'), (601, 9002, 'ж.к.');
insert into neighborhoods (nbh_id, nbh_txt, nbh_type, nbh_cityid, nbh_rjid, nbh_active) values
  (71, 'Младост 1', 601, 1001, 11, 'T'), (72, 'Лозенец', null, 1001, 12, 'T'), (73, 'Кършияка', 601, 1002, 21, 'T'),
  (74, 'Стар квартал', null, 1001, 11, 'F'), (75, 'младост 1', null, 1001, 11, 'T');
insert into streets (strt_id, strt_txt, strt_nameid, strt_type, strt_rjid, strt_zoneid, strt_nbhid, strt_cityid, strt_active) values
  (901, 'Александър Малинов', 1, 502, 11, null, 71, 1001, 'T'),
  (902, 'Черни връх', 2, 502, 12, 1, null, 1001, 'T'),
  (903, 'Черни връх', 2, 502, 11, 2, 71, 1001, 'T'),
  (904, 'Цар Борис III', 3, 501, 21, null, 73, 1002, 'T'),
  (905, 'Главна', 4, null, null, null, null, 1003, 'T'),
  (906, 'Стара улица', 5, 501, 11, null, null, 1001, 'F'),
  (907, 'Студентска', 6, 501, 11, 2, null, 1001, 'T');
)SQL");
    // One statement per call: the extended protocol takes no more.
    for (const QString& stmt : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!stmt.trimmed().isEmpty())
            db.ExecSql(stmt);
}

} // namespace adrtest
