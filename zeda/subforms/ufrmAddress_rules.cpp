// The address editor's rules: the cascade when the user leaves a row, the list
// filters, the city-district rule, the default municipality, the one-line
// address and the captions of result columns.
#include "zeda/subforms/ufrmAddress.h"

#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

using namespace tbx;

namespace {

// Only these municipalities are divided into city districts.
bool hasCityDistricts(int munid)
{
    return munid == 41 || munid == 173 || munid == 217;
}

} // namespace

void TfrmAddress::vgAddressLeaveRow(TcxEditorRow* row)
{
    if (!row)
        return;
    if (row == editorDistr)
        leaveDistrict();
    else if (row == editorMun)
        leaveMunicipality();
    else if (row == editorCity)
        leaveCity();
    else if (row == editorRajon)
        leaveRajon();
    else if (row == editorStreet)
        leaveStreet();
}

void TfrmAddress::leaveDistrict()
{
    const int dst = rowValue(editorDistr);
    setItems(editorMun, lists_.MunicipalityItems(dst));
    setItems(editorCity, lists_.CityItems(rowValue(editorMun), dst));
}

void TfrmAddress::leaveMunicipality()
{
    const int mun = rowValue(editorMun);
    if (mun > 0) {
        if (const auto* m = lists_.Municipality(mun))
            setRowValue(editorDistr, m->dstid);
    }
    municipalityChanged();
    setItems(editorCity, lists_.CityItems(mun, rowValue(editorDistr)));
}

void TfrmAddress::leaveCity()
{
    const int city = rowValue(editorCity);
    if (city <= 0)
        return;
    const auto* c = lists_.City(city);
    if (!c)
        return;
    // The district first, so that the municipality list offers the settlement's municipality.
    setRowValue(editorDistr, c->dstid);
    setItems(editorMun, lists_.MunicipalityItems(c->dstid));
    setRowValue(editorMun, c->munid);
    municipalityChanged();
}

void TfrmAddress::leaveRajon()
{
    const int rj = rowValue(editorRajon);
    setItems(editorStreet, lists_.StreetItems(filterStreets_ && rj > 0 ? rj : 0));
}

void TfrmAddress::leaveStreet()
{
    if (!autoFill_)
        return;
    const int id = rowValue(editorStreet);
    if (id <= 0)
        return;
    const auto* s = lists_.Street(id);
    if (!s)
        return;
    setRowValue(editorRajon, s->rjid);
    setRowValue(editorZone, s->zoneid);
    setRowValue(editorNeighboor, s->nbhid);
    setRowValue(editorCity, s->cityid);
    // The street may lie in another municipality than the one shown (the
    // unfiltered list offers the whole country): the settlement brings its
    // district and municipality along, as leaving its row would, and the
    // settlement list offers it, so that no address mixes two places.
    if (s->cityid > 0) {
        leaveCity();
        setItems(editorCity, lists_.CityItems(rowValue(editorMun), rowValue(editorDistr)));
    }
}

// The city-district row is shown only where the municipality has city
// districts; a hidden row keeps its value. The list follows the municipality.
void TfrmAddress::municipalityChanged()
{
    if (!vgAddress)
        return;
    const int mun = rowValue(editorMun);
    lastMunicipality_ = mun;
    setRowVisible(editorRajon, hasCityDistricts(mun));
    setItems(editorRajon, lists_.RajonItems(mun));
}

void TfrmAddress::SetDefaultMunicipality(int id)
{
    defaultMunicipality_ = id;
    applyDefaultMunicipality();
}

void TfrmAddress::applyDefaultMunicipality()
{
    const int id = defaultMunicipality_;
    if (id <= 0 || !vgMan_)
        return;
    setRowValue(editorMun, id);
    if (const auto* m = lists_.Municipality(id))
        setRowValue(editorDistr, m->dstid);
    municipalityChanged();
    leaveMunicipality();
    focusRow(editorCity);
}

void TfrmAddress::refilterAll()
{
    if (!vgAddress)
        return;
    const int dst = rowValue(editorDistr);
    const int mun = rowValue(editorMun);
    setItems(editorMun, lists_.MunicipalityItems(dst));
    setItems(editorCity, lists_.CityItems(mun, dst));
    municipalityChanged();
    const int rj = rowValue(editorRajon);
    // A stored address keeps showing its street even when the street is not
    // listed under the address's city district.
    setItems(editorStreet, lists_.StreetItems(filterStreets_ && rj > 0 ? rj : 0, rowValue(editorStreet)));
}

int TfrmAddress::Rajon() const
{
    return rowValue(editorRajon);   // 0 also when the grid is gone
}

void TfrmAddress::SetRajon(int id)
{
    if (!vgMan_)
        return;
    focusRow(editorRajon);
    setRowValue(editorRajon, id > 0 ? id : 0);
    // Moving on to the street row runs the cascade of the city-district row.
    focusRow(editorStreet);
}

QString TfrmAddress::GetAddrString()
{
    if (!vgMan_)
        return QString();
    const QString rajon = rowText(editorRajon);
    const QString quarter = rowText(editorNeighboor);
    // The one-line address names the street's kind first, as it is written.
    const auto* st = lists_.Street(rowValue(editorStreet));
    const QString street = st ? st->text : rowText(editorStreet);
    const QString number = rowText(editorNumber);
    const QString streetUp = street.toUpper();
    QString s;
    if (!rajon.isEmpty() && !streetUp.contains(rajon.toUpper()))
        s += QStringLiteral(" р-н ") + rajon;
    if (!quarter.isEmpty() && !streetUp.contains(quarter.toUpper()))
        s += QStringLiteral(" кв. ") + quarter;
    if (!street.isEmpty())
        s += QStringLiteral(" ") + street;
    if (!number.isEmpty())
        s += QStringLiteral(" № ") + number;
    return Trim(s);
}

void TfrmAddress::PrepareDS(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& f = dataSet.Fields(i);
        for (const auto& [column, caption] : captions_)
            if (SameText(f.FieldName(), column)) {
                f.SetDisplayLabel(caption);
                break;
            }
    }
}
