// The address editor's rules as a user meets them: the rows and their
// captions, the cascade when a row is left, the list filters, the city-district
// rule, the switches, the default municipality and the one-line address.
#include "zeda/tests/address_editor_fixture.h"

#include "platform/ui/VerticalGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>

using namespace adrtest;
using tbx::TcxEditorRow;

namespace {

// Takes everything from the editor fixture; the separate name groups these tests apart from the
// two tables below.
class AddressRulesTest : public AddressEditorTest {};

TEST_F(AddressRulesTest, RowsCaptionsColumnsAndLimits)
{
    struct Row {
        TcxEditorRow* row;
        const char* name;
        const char* caption;
        tbx::TcxEditorKind kind;
        int limit;
    };
    // The order is part of the test, since moving to the next row follows it. A limit of 0 stands
    // for a row without one, as in the lists and the comment.
    const Row rows[] = {
        {frm->editorDistr, "editorDistr", "Област", tbx::ekList, 0},
        {frm->editorMun, "editorMun", "Община", tbx::ekList, 0},
        {frm->editorCity, "editorCity", "Насeлено място", tbx::ekList, 0},
        {frm->editorRajon, "editorRajon", "Район", tbx::ekList, 0},
        {frm->editorZone, "editorZone", "Зона", tbx::ekList, 0},
        {frm->editorNeighboor, "editorNeighboor", "Квартал/Ж.К.", tbx::ekList, 0},
        {frm->editorStreet, "editorStreet", "Улица/Булевард", tbx::ekList, 0},
        {frm->editorStreet4Search, "editorStreet4Search", "Улица/Булевард", tbx::ekList, 0},
        {frm->editorNumber, "editorNumber", "№ /Улица, Булевард/", tbx::ekText, 24},
        {frm->editorBlock, "editorBlock", "Блок №", tbx::ekText, 50},
        {frm->editorEntrance, "editorEntrance", "Вход", tbx::ekText, 24},
        {frm->editorFloor, "editorFloor", "Етаж", tbx::ekText, 24},
        {frm->editorApartment, "editorApartment", "Ап. №/№ по схема ", tbx::ekText, 24},
        {frm->editorPostCode, "editorPostCode", "Пощенски код", tbx::ekText, 24},
        {frm->editorComment, "editorComment", "Коментар", tbx::ekText, 0},
    };
    // Stops here on a different count, because the loop indexes the grid's rows by the positions
    // of this table.
    ASSERT_EQ(frm->vgAddress->Rows().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(frm->vgAddress->Rows()[i].get(), rows[i].row) << "rows stand in this order";
        EXPECT_EQ(rows[i].row->Name(), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(rows[i].row->Caption(), QString::fromUtf8(rows[i].caption));
        EXPECT_EQ(rows[i].row->Kind(), rows[i].kind);
        EXPECT_EQ(rows[i].row->MaxLength(), rows[i].limit);
    }
    // The settlement caption carries a Latin e as its fourth letter.
    EXPECT_EQ(frm->editorCity->Caption().at(3), QChar(u'e'));
    EXPECT_EQ(frm->chkFilterStreets->text(), QStringLiteral("Филтриране на улици при избор на район"));
    EXPECT_EQ(frm->chkAutoFill->text(), QStringLiteral("При възможност попълвай автоматично район, квартал, зона"));
    EXPECT_EQ(frm->btnClear->text(), QStringLiteral("Изчистване"));
    EXPECT_EQ(frm->btnEdit->text(), QStringLiteral("Редакция"));
    EXPECT_EQ(frm->btnSave->text(), QStringLiteral("Запази"));
    EXPECT_EQ(frm->btnCancel->text(), QStringLiteral("Отказ"));
}

TEST_F(AddressRulesTest, InitLoadsTheListsAndLeavesModeOther)
{
    EXPECT_EQ(frm->ShowMode(), asmOther);
    EXPECT_TRUE(frm->CanChangeDefaultMunicipality());
    EXPECT_FALSE(frm->editorRajon->Visible()) << "no municipality: no city districts";
    EXPECT_TRUE(frm->editorStreet->Visible());
    // There are two street rows with the same caption, one for a single street and one for a
    // street name in a search. The mode decides which of them is shown.
    EXPECT_FALSE(frm->editorStreet4Search->Visible());
    EXPECT_FALSE(frm->pnlbuttons->isHidden());
    EXPECT_FALSE(frm->chkAutoFill->isHidden());
    // Before a municipality is chosen the lists are full; the city districts are the exception and
    // start empty.
    EXPECT_EQ(ItemIds(frm->editorDistr), (std::vector<int>{dstSofia, dstPlovdiv, dstVarna}));
    EXPECT_EQ(frm->editorMun->Properties()->Count(), 4);
    EXPECT_EQ(frm->editorCity->Properties()->Count(), 5);
    EXPECT_EQ(frm->editorZone->Properties()->Count(), 2);
    EXPECT_EQ(frm->editorNeighboor->Properties()->Count(), 4);
    EXPECT_EQ(frm->editorStreet->Properties()->Count(), 6);
    EXPECT_EQ(frm->editorStreet4Search->Properties()->Count(), 5);
    EXPECT_EQ(frm->editorRajon->Properties()->Count(), 0);
    EXPECT_EQ(frm->editorCity->Properties()->TextOfId(cityMarkovo), QStringLiteral("Марково, с. | общ. Родопи"));
}

// The edge cases of the rules, each from a fresh editor in insert state.
struct RuleCase {
    // Becomes part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    // Brings the editor to the state in question. The check receives the same editor, not a
    // constant one, so it may carry on with further steps.
    std::function<void(TfrmAddress&)> act;
    std::function<void(TfrmAddress&)> check;
};

// Found by the test library when it prints a parameter, so a failing case is shown by its name
// instead of its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class AddressRuleTable : public AddressEditorTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AddressRuleTable, Case)
{
    // Insert state comes first so that the rows are enabled before the case starts to fill them.
    frm->SetInInsert(true);
    GetParam().act(*frm);
    GetParam().check(*frm);
}

const RuleCase kRuleCases[] = {
    {"Municipality173ShowsCityDistrictRow",
     [](TfrmAddress& f) { ChooseAndLeave(f, f.editorMun, munPlovdiv); },
     [](TfrmAddress& f) {
         EXPECT_TRUE(f.editorRajon->Visible());
         EXPECT_EQ(ItemIds(f.editorRajon), (std::vector<int>{rjCentral, rjTrakia}));
         // Nobody chose a district: it is derived from the municipality, and the settlements are
         // narrowed to that municipality at the same time.
         EXPECT_EQ(ValueOf(f.editorDistr), dstPlovdiv) << "the municipality's district";
         EXPECT_EQ(ItemIds(f.editorCity), (std::vector<int>{cityPlovdiv}));
     }},
    {"OtherMunicipalityHidesCityDistrictAndKeepsItsValue",
     [](TfrmAddress& f) {
         ChooseAndLeave(f, f.editorMun, munSofia);
         ChooseAndLeave(f, f.editorRajon, rjLozenets);
         ChooseAndLeave(f, f.editorMun, munRodopi);
     },
     [](TfrmAddress& f) {
         EXPECT_FALSE(f.editorRajon->Visible());
         // The row is hidden and its list emptied, but the value stays. Code that reads the row
         // must not take a hidden row for an empty one.
         EXPECT_EQ(ValueOf(f.editorRajon), rjLozenets);
         EXPECT_TRUE(ItemIds(f.editorRajon).empty());
     }},
    {"Municipality41And217ShowTheRowToo",
     [](TfrmAddress& f) { ChooseAndLeave(f, f.editorMun, munVarna); },
     [](TfrmAddress& f) {
         EXPECT_TRUE(f.editorRajon->Visible());
         EXPECT_EQ(ItemIds(f.editorRajon), (std::vector<int>{rjOdesos}));
         // A second municipality in the same editor shows that the list is replaced and not added
         // to.
         ChooseAndLeave(f, f.editorMun, munSofia);
         EXPECT_TRUE(f.editorRajon->Visible());
         EXPECT_EQ(ItemIds(f.editorRajon), (std::vector<int>{rjMladost, rjLozenets})) << "inactive ones left out";
     }},
    {"NoMunicipalityGivesAnEmptyCityDistrictList",
     [](TfrmAddress& f) {
         ChooseAndLeave(f, f.editorMun, munSofia);
         // Clearing alone is not enough, because the rule runs when a row is left. The row has to
         // have the focus first, so that moving on counts as leaving it.
         f.vgAddress->SetFocusedRow(f.editorMun);
         f.editorMun->Clear();
         f.vgAddress->FocusNextRow();
     },
     [](TfrmAddress& f) {
         EXPECT_TRUE(ItemIds(f.editorRajon).empty());
         EXPECT_FALSE(f.editorRajon->Visible());
     }},
    {"LeavingDistrictFiltersMunicipalitiesAndSettlements",
     [](TfrmAddress& f) { ChooseAndLeave(f, f.editorDistr, dstPlovdiv); },
     [](TfrmAddress& f) {
         // The settlements span both municipalities of the district, as none of the two has been
         // picked yet.
         EXPECT_EQ(ItemIds(f.editorMun), (std::vector<int>{munRodopi, munPlovdiv}));
         EXPECT_EQ(ItemIds(f.editorCity), (std::vector<int>{cityPlovdiv, cityMarkovo}));
     }},
    {"LeavingSettlementSetsItsDistrictAndMunicipality",
     [](TfrmAddress& f) {
         // Set otherwise before, as a loaded address may have them, while
         // the user is elsewhere (leaving the district row would filter).
         f.vgAddress->SetFocusedRow(f.editorComment);
         f.editorDistr->SetValue(dstVarna);
         f.editorMun->SetValue(munVarna);
         ChooseAndLeave(f, f.editorCity, cityMarkovo);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorDistr), dstPlovdiv);
         EXPECT_EQ(ValueOf(f.editorMun), munRodopi);
         // The text is found just if the municipality list was filtered again for the new
         // district; the list for Варна has no Родопи.
         EXPECT_EQ(f.editorMun->DisplayText(), QStringLiteral("Родопи")) << "offered by the filtered list";
         EXPECT_FALSE(f.editorRajon->Visible());
     }},
    {"AutoFillOnFillsFromTheStreetAndEmptiesAMissingQuarter",
     [](TfrmAddress& f) {
         // Puts a quarter of another town in the row beforehand, so that the check can tell a row
         // that was emptied from one that was not touched.
         ChooseAndLeave(f, f.editorNeighboor, nbhKarshiyaka);
         ChooseAndLeave(f, f.editorStreet, strMladostNoQuarter);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorRajon), rjMladost);
         EXPECT_EQ(ValueOf(f.editorZone), znB);
         // Auto-fill copies a missing value too. Keeping the old quarter would join a street in
         // Младост to a quarter of Пловдив.
         EXPECT_EQ(ValueOf(f.editorNeighboor), 0) << "the street has no quarter";
         EXPECT_EQ(ValueOf(f.editorCity), citySofia);
     }},
    {"AutoFillFromAStreetElsewhereBringsItsMunicipality",
     [](TfrmAddress& f) {
         f.SetDefaultMunicipality(munSofia);
         ChooseAndLeave(f, f.editorStreet, strBoris);   // the unfiltered list: a street of Пловдив
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorCity), cityPlovdiv);
         EXPECT_EQ(f.editorCity->DisplayText(), QStringLiteral("Пловдив, гр. | общ. Пловдив"));
         // The street gives the settlement, and the settlement gives the municipality and the
         // district, so the default of София is replaced all the way up.
         EXPECT_EQ(ValueOf(f.editorMun), munPlovdiv);
         EXPECT_EQ(ValueOf(f.editorDistr), dstPlovdiv);
         // Comparing the shown text checks the list as well as the value: the city districts of
         // Пловдив must have been loaded for the id to have a name.
         EXPECT_EQ(f.editorRajon->DisplayText(), QStringLiteral("Централен"));
         EXPECT_EQ(f.editorNeighboor->DisplayText(), QStringLiteral("Кършияка"));
     }},
    {"AutoFillOffChangesNoOtherRow",
     [](TfrmAddress& f) {
         // The box starts ticked, so one click turns auto-fill off.
         f.chkAutoFill->click();
         ChooseAndLeave(f, f.editorNeighboor, nbhKarshiyaka);
         ChooseAndLeave(f, f.editorStreet, strMalinov);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorStreet), strMalinov);
         EXPECT_EQ(ValueOf(f.editorRajon), 0);
         // The quarter does not belong to the chosen street, and with auto-fill off it stays.
         EXPECT_EQ(ValueOf(f.editorNeighboor), nbhKarshiyaka);
         EXPECT_EQ(ValueOf(f.editorCity), 0);
     }},
    {"StreetFilteringByCityDistrict",
     [](TfrmAddress& f) {
         // Needed before the city district, whose list is empty until a municipality is chosen.
         ChooseAndLeave(f, f.editorMun, munSofia);
         ChooseAndLeave(f, f.editorRajon, rjLozenets);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ItemIds(f.editorStreet), (std::vector<int>{strCherniLozenets}));
         f.chkFilterStreets->click();
         // With the box off, leaving the city district brings back all six streets and not just
         // the three of Младост.
         ChooseAndLeave(f, f.editorRajon, rjMladost);
         EXPECT_EQ(f.editorStreet->Properties()->Count(), 6) << "not filtered while the box is off";
     }},
    {"SearchModeTurnsBothSwitchesOffWhateverTheBoxesSay",
     [](TfrmAddress& f) {
         f.SetShowMode(asmSearch);
         ChooseAndLeave(f, f.editorMun, munSofia);
         ChooseAndLeave(f, f.editorRajon, rjLozenets);
         ChooseAndLeave(f, f.editorStreet, strMalinov);   // hidden row, set as code would
     },
     [](TfrmAddress& f) {
         // The mode leaves the ticks alone, so a tick tells what the user wants and not what is in
         // force at the moment.
         EXPECT_TRUE(f.chkFilterStreets->isChecked());
         EXPECT_TRUE(f.chkAutoFill->isChecked());
         EXPECT_EQ(f.editorStreet->Properties()->Count(), 6) << "no street filtering";
         EXPECT_EQ(ValueOf(f.editorRajon), rjLozenets) << "no auto-fill";
         EXPECT_EQ(ValueOf(f.editorNeighboor), 0);
         EXPECT_FALSE(f.editorStreet->Visible());
         EXPECT_TRUE(f.editorStreet4Search->Visible());
         EXPECT_TRUE(f.pnlbuttons->isHidden());
         EXPECT_TRUE(f.chkAutoFill->isHidden());
         EXPECT_TRUE(f.chkFilterStreets->isHidden());
     }},
    {"HiddenBoxesSwitchNothingInSearchMode",
     [](TfrmAddress& f) {
         f.SetShowMode(asmSearch);
         // Off and on again, because ticking the hidden box is what could switch auto-fill back on
         // in a search.
         f.chkAutoFill->setChecked(false);
         f.chkAutoFill->setChecked(true);
         ChooseAndLeave(f, f.editorStreet, strMalinov);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorRajon), 0);
         f.SetShowMode(asmOther);   // the boxes are shown again and say what holds
         // Return to the normal mode takes the switches from the boxes. Auto-fill is ticked, so
         // the street now brings its city district.
         ChooseAndLeave(f, f.editorStreet, strBoris);
         EXPECT_EQ(ValueOf(f.editorRajon), rjCentral);
     }},
    {"HiddenChecksTurnSwitchesOffAndShownAgainFollowTheBoxes",
     [](TfrmAddress& f) {
         // The second way to hide the boxes has the same effect as the search mode: both switches
         // are off until the boxes are shown again.
         f.SetShowAddressChecks(false);
         ChooseAndLeave(f, f.editorStreet, strMalinov);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(ValueOf(f.editorRajon), 0);
         f.SetShowAddressChecks(true);
         ChooseAndLeave(f, f.editorStreet, strBoris);
         EXPECT_EQ(ValueOf(f.editorRajon), rjCentral);
         EXPECT_EQ(ValueOf(f.editorCity), cityPlovdiv);
     }},
    {"SetRajonSetsTheRowAndFiltersStreets",
     [](TfrmAddress& f) {
         // Loads the city districts of София, so that the one set from code is in the list.
         f.SetDefaultMunicipality(munSofia);
         f.SetRajon(rjMladost);
     },
     [](TfrmAddress& f) {
         EXPECT_EQ(f.Rajon(), rjMladost);
         EXPECT_EQ(ItemIds(f.editorStreet), (std::vector<int>{strMalinov, strCherniMladost, strMladostNoQuarter}));
         // Setting the city district from code ends with the focus on the street, the next thing
         // to choose.
         EXPECT_EQ(f.vgAddress->FocusedRow(), f.editorStreet);
         // Zero empties the row and lifts the street filter, so the count goes from 3 back to 6.
         f.SetRajon(0);
         EXPECT_EQ(f.Rajon(), 0);
         EXPECT_EQ(f.editorStreet->Properties()->Count(), 6);
     }},
    {"DefaultMunicipalityFillsDistrictAndFocusesSettlement",
     [](TfrmAddress& f) { f.SetDefaultMunicipality(munSofia); },
     [](TfrmAddress& f) {
         EXPECT_EQ(f.DefaultMunicipality(), munSofia);
         EXPECT_EQ(ValueOf(f.editorMun), munSofia);
         EXPECT_EQ(ValueOf(f.editorDistr), dstSofia);
         EXPECT_TRUE(f.editorRajon->Visible());
         EXPECT_EQ(ItemIds(f.editorCity), (std::vector<int>{citySofia, cityBankya}));
         // District and municipality are settled by the default, so the user starts at the first
         // row that is still open.
         EXPECT_EQ(f.vgAddress->FocusedRow(), f.editorCity);
     }},
    {"ClearAddressAfterDefault217KeepsItAndTheCityDistrictRow",
     [](TfrmAddress& f) {
         f.SetDefaultMunicipality(munSofia);
         // Auto-fill moves the municipality to Пловдив, so the editor no longer shows its default
         // when the button is pressed.
         ChooseAndLeave(f, f.editorStreet, strBoris);   // moves to Пловдив
         TypeText(f, f.editorNumber, QStringLiteral("12"));
         f.btnClear->click();
     },
     [](TfrmAddress& f) {
         // Clearing goes back to the default municipality rather than to an empty row. The
         // district, the visible city district row and its list must follow, or they would still
         // belong to Пловдив.
         EXPECT_EQ(ValueOf(f.editorMun), munSofia);
         EXPECT_EQ(ValueOf(f.editorDistr), dstSofia);
         EXPECT_TRUE(f.editorRajon->Visible());
         EXPECT_EQ(ValueOf(f.editorRajon), 0);
         EXPECT_EQ(ValueOf(f.editorStreet), 0);
         EXPECT_EQ(ValueOf(f.editorCity), 0);
         // A text row is asked whether it is null, while the list rows above are compared with 0,
         // which stands for no choice.
         EXPECT_TRUE(f.editorNumber->IsNull());
         EXPECT_EQ(ItemIds(f.editorRajon), (std::vector<int>{rjMladost, rjLozenets}));
     }},
    {"LockedDefaultMunicipality",
     [](TfrmAddress& f) {
         f.SetDefaultMunicipality(munSofia);
         f.SetCanChangeDefaultMunicipalty(false);
     },
     [](TfrmAddress& f) {
         EXPECT_FALSE(f.CanChangeDefaultMunicipality());
         // The district is locked along with the municipality, since another district would filter
         // the municipalities and so undermine the fixed one.
         EXPECT_TRUE(f.editorDistr->ReadOnly());
         EXPECT_TRUE(f.editorMun->ReadOnly());
         EXPECT_FALSE(f.editorCity->ReadOnly());
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, AddressRuleTable, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// The one-line address, from the rows' shown texts.
struct AddrStringCase {
    const char* name;
    // Zero, or an empty number, means that the row is left alone.
    int mun, rajon, quarter, street;
    const char* number;
    const char* expected;
};

void PrintTo(const AddrStringCase& c, std::ostream* os) { *os << c.name; }

class AddressStringTable : public AddressEditorTest, public ::testing::WithParamInterface<AddrStringCase> {};

TEST_P(AddressStringTable, Case)
{
    const auto& c = GetParam();
    frm->SetInInsert(true);
    frm->chkAutoFill->click();        // the rows stay as the case sets them
    frm->chkFilterStreets->click();   // and every street can be chosen
    // The municipality has to come before the city district, whose list depends on it. The street
    // comes last of the lists.
    if (c.mun)
        ChooseAndLeave(*frm, frm->editorMun, c.mun);
    if (c.rajon)
        ChooseAndLeave(*frm, frm->editorRajon, c.rajon);
    if (c.quarter)
        ChooseAndLeave(*frm, frm->editorNeighboor, c.quarter);
    if (c.street)
        ChooseAndLeave(*frm, frm->editorStreet, c.street);
    if (*c.number)
        TypeText(*frm, frm->editorNumber, QString::fromUtf8(c.number));
    EXPECT_EQ(frm->GetAddrString(), QString::fromUtf8(c.expected));
}

// A city district or quarter is put in front of the street just when the street's text does not
// name it already. Лозенец is added before Студентска, whose text says Младост, but Младост is not
// added before Александър Малинов. The comparison ignores case, so the quarter in small letters is
// found in the text of Черни връх. A number follows as "№ 12", and spaces at the ends are cut,
// giving "№ 7" when it stands alone. A municipality on its own adds nothing.
const AddrStringCase kAddrStrings[] = {
    {"StreetNamesItsCityDistrict", munSofia, rjMladost, 0, strMalinov, "12",
     "бул. Александър Малинов | р-н Младост |кв. Младост 1 | гр./с. София № 12"},
    {"CityDistrictAloneIsTrimmed", munSofia, rjLozenets, 0, 0, "", "р-н Лозенец"},
    {"CityDistrictNotInTheStreetText", munSofia, rjLozenets, 0, strMladostNoQuarter, "",
     "р-н Лозенец ул. Студентска | р-н Младост | Зона Б | гр./с. София"},
    {"QuarterNotInTheStreetText", munPlovdiv, 0, nbhKarshiyaka, strGlavna, "3а", "кв. Кършияка Главна № 3а"},
    {"QuarterInTheStreetTextComparedInCapitals", munSofia, 0, nbhMladost1Lower, strCherniMladost, "",
     "бул. Черни връх | р-н Младост |кв. Младост 1 | гр./с. София"},
    {"NumberAlone", 0, 0, 0, 0, "7", "№ 7"},
    {"Nothing", munSofia, 0, 0, 0, "", ""},
};

INSTANTIATE_TEST_SUITE_P(AddrString, AddressStringTable, ::testing::ValuesIn(kAddrStrings),
                         [](const ::testing::TestParamInfo<AddrStringCase>& i) { return std::string(i.param.name); });

TEST_F(AddressRulesTest, PrepareDSGivesTheCaptionsOfKnownColumns)
{
    // The values do not matter; the aliases do. MUN_TXT is written in capitals and looked up in
    // small letters, so the caption must not depend on case.
    auto ds = Db().GetDS(QString(), QStringLiteral("select 1 as MUN_TXT, 2 as adr_number, 3 as strt_type, 4 as other"));
    frm->PrepareDS(*ds);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("mun_txt")).DisplayLabel(), QStringLiteral("Община"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("adr_number")).DisplayLabel(), QStringLiteral("Номер "));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("strt_type")).DisplayLabel(), QStringLiteral("Вид Улица "));
    // A column the editor does not know keeps its own name as its label.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("other")).DisplayLabel(), QStringLiteral("other"));
}

TEST_F(AddressRulesTest, EditAndInsertStatesExcludeEachOther)
{
    EXPECT_TRUE(frm->vgAddress->isEnabled()) << "before any state: usable, as a search editor is";
    // The first call that sets a state also applies it: false turns the grid off although the
    // editor was not in edit state before.
    frm->SetInEdit(false);
    EXPECT_FALSE(frm->vgAddress->isEnabled()) << "neither state: display only";
    EXPECT_FALSE(frm->btnSave->isEnabled());
    frm->btnEdit->click();
    EXPECT_TRUE(frm->InEdit());
    EXPECT_TRUE(frm->vgAddress->isEnabled());
    EXPECT_TRUE(frm->btnClear->isEnabled());
    EXPECT_TRUE(frm->btnSave->isEnabled());
    EXPECT_TRUE(frm->btnCancel->isEnabled());
    frm->SetInInsert(true);
    EXPECT_TRUE(frm->InInsert());
    // Entering insert state ends edit state, and the call after it shows the opposite direction.
    EXPECT_FALSE(frm->InEdit());
    frm->SetInEdit(true);
    EXPECT_FALSE(frm->InInsert());
    // Cancel leaves both states at once and brings back the display-only editor, with the button
    // itself disabled.
    frm->btnCancel->click();
    EXPECT_FALSE(frm->InEdit());
    EXPECT_FALSE(frm->InInsert());
    EXPECT_FALSE(frm->vgAddress->isEnabled());
    EXPECT_FALSE(frm->btnCancel->isEnabled());
    // Hides the bar through its own switch, apart from the hiding that the search mode does.
    frm->SetShowButtons(false);
    EXPECT_TRUE(frm->pnlbuttons->isHidden());
    EXPECT_FALSE(frm->ShowButtons());
}

} // namespace
