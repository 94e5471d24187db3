#pragma once
// The eight reference lists of the address editor, copied out of the manager's
// datasets into lists of the editor's own: two editors alive at once (an input
// and a search editor, or two forms) load under the same query names, and
// neither may end up reading the other's rows.

#include <QHash>
#include <QString>
#include <vector>

namespace tbx {
class TDBBaseMan;
}

namespace adrlists {

struct TItem {
    int id = 0;
    QString text;
};
using TItems = std::vector<TItem>;

struct TMunicipality {
    int id = 0;
    QString text;
    int dstid = 0;
};

struct TCity {
    int id = 0;
    QString text;     // "име, гр. | общ. община" as the list shows it
    int dstid = 0;
    int munid = 0;
};

struct TRajon {
    int id = 0;
    QString text;
    int munid = 0;
};

struct TStreet {
    int id = 0;
    QString text;     // names city district, quarter or zone and settlement
    QString listText; // the same with the name before its kind, as the list shows it
    int rjid = 0;
    int zoneid = 0;
    int nbhid = 0;
    int cityid = 0;
    int nameid = 0;
};

class TAddressLists {
public:
    // Loads every list in the editor's order: districts, municipalities,
    // settlements, zones, quarters, street names and streets, city districts.
    // Database failures pass to the caller.
    void Load(tbx::TDBBaseMan& db);

    std::vector<TItem> districts;
    std::vector<TMunicipality> municipalities;
    std::vector<TCity> cities;
    std::vector<TItem> zones;
    std::vector<TItem> quarters;
    std::vector<TItem> streetNames;
    std::vector<TStreet> streets;
    std::vector<TRajon> rajons;

    // Lookups by id; nullptr when the id is not in the list.
    const TMunicipality* Municipality(int id) const;
    const TCity* City(int id) const;
    const TStreet* Street(int id) const;

    // The list filters. 0 means "nothing chosen".
    TItems MunicipalityItems(int dstid) const;             // all when no district
    TItems CityItems(int munid, int dstid) const;          // municipality, else district, else all
    TItems RajonItems(int munid) const;                    // none when no municipality
    // All when no city district; keepId stays in the list whatever its district.
    TItems StreetItems(int rjid, int keepId = 0) const;
    static TItems Items(const std::vector<TItem>& list);

    // The shown text of an id in a list ("" when there is none).
    static QString TextOf(const TItems& items, int id);
    // A street's shown text with its name before its kind.
    static QString NameFirst(const QString& text, const QString& kind);

private:
    void index();
    QHash<int, int> munIndex_, cityIndex_, streetIndex_;   // id -> position
};

} // namespace adrlists
