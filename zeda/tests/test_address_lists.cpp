// The reference lists as the editor loads and filters them.
#include "zeda/tests/address_fixture.h"
#include "zeda/subforms/ufrmAddress_lists.h"

#include "tests/support/TestDb.h"

using namespace adrtest;
using adrlists::TAddressLists;

namespace {

// Works on the lists alone, without an editor form. The reference rows are put in before Load,
// because the lists are a copy in memory and do not follow later changes of the tables.
class AddressListsTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        LoadReferenceFixture(Db());
        lists.Load(Db());
    }
    // Sorted so that a comparison does not depend on the order of the list. Expected values must
    // therefore be written in ascending order of id, not of name.
    static std::vector<int> ids(const adrlists::TItems& items)
    {
        std::vector<int> out;
        for (const auto& i : items)
            out.push_back(i.id);
        std::sort(out.begin(), out.end());
        return out;
    }
    TAddressLists lists;
};

TEST_F(AddressListsTest, ShownTextsNameSettlementAndStreetContext)
{
    ASSERT_NE(lists.City(citySofia), nullptr);
    EXPECT_EQ(lists.City(citySofia)->text, QStringLiteral("София, гр. | общ. Столична"));
    ASSERT_NE(lists.Street(strMalinov), nullptr);
    EXPECT_EQ(lists.Street(strMalinov)->text,
              QStringLiteral("бул. Александър Малинов | р-н Младост |кв. Младост 1 | гр./с. София"));
    EXPECT_EQ(lists.Street(strCherniLozenets)->text,
              QStringLiteral("бул. Черни връх | р-н Лозенец | Зона А | гр./с. София"));
    // No type and no city district: the join is null, the name stands alone.
    EXPECT_EQ(lists.Street(strGlavna)->text, QStringLiteral("Главна"));
    EXPECT_EQ(lists.Street(strGlavna)->cityid, cityMarkovo);
    EXPECT_EQ(lists.Street(strOld), nullptr) << "inactive streets are not offered";
}

TEST_F(AddressListsTest, OnlyActiveRowsAndStreetNamesWithTheirCount)
{
    EXPECT_EQ(lists.districts.size(), 3u);
    EXPECT_EQ(lists.municipalities.size(), 4u);
    EXPECT_EQ(lists.zones.size(), 2u);
    EXPECT_EQ(lists.quarters.size(), 4u);
    EXPECT_EQ(lists.rajons.size(), 5u);
    EXPECT_EQ(lists.streets.size(), 6u);
    // Six streets give five names, because Черни връх is the name of one street in Лозенец and
    // another in Младост.
    ASSERT_EQ(lists.streetNames.size(), 5u);
    // Ordered by name; the two sections of Черни връх count as one name.
    EXPECT_EQ(lists.streetNames[0].text, QStringLiteral("Александър Малинов | (1 съвп. )"));
    // Without this flag the loop would pass silently if the name were absent from the list.
    bool cherni = false;
    for (const auto& n : lists.streetNames)
        if (n.id == nameCherni) {
            cherni = true;
            EXPECT_EQ(n.text, QStringLiteral("Черни връх | (2 съвп. )"));
        }
    EXPECT_TRUE(cherni);
}

TEST_F(AddressListsTest, Filters)
{
    EXPECT_EQ(ids(lists.MunicipalityItems(0)), (std::vector<int>{munVarna, munRodopi, munPlovdiv, munSofia}));
    EXPECT_EQ(ids(lists.MunicipalityItems(dstPlovdiv)), (std::vector<int>{munRodopi, munPlovdiv}));
    // The municipality wins over the district: София is asked for together with the district of
    // Пловдив, and the settlements of София come back.
    EXPECT_EQ(ids(lists.CityItems(munSofia, dstPlovdiv)), (std::vector<int>{citySofia, cityBankya}));
    // With municipality 0 the district decides, and with both 0 all five settlements are offered.
    EXPECT_EQ(ids(lists.CityItems(0, dstPlovdiv)), (std::vector<int>{cityPlovdiv, cityMarkovo}));
    EXPECT_EQ(lists.CityItems(0, 0).size(), 5u);
    // Zero means no filter for municipalities, settlements and streets, but for city districts it
    // gives an empty list. They are offered just for a municipality that has them.
    EXPECT_TRUE(lists.RajonItems(0).empty());
    EXPECT_EQ(ids(lists.RajonItems(munSofia)), (std::vector<int>{rjMladost, rjLozenets}));
    EXPECT_TRUE(lists.RajonItems(munRodopi).empty());
    EXPECT_EQ(ids(lists.StreetItems(rjMladost)), (std::vector<int>{strMalinov, strCherniMladost, strMladostNoQuarter}));
    EXPECT_EQ(lists.StreetItems(0).size(), 6u);
}

TEST_F(AddressListsTest, TwoLoadsUnderTheSameQueryNamesKeepTheirOwnRows)
{
    TAddressLists second;
    Db().ExecSql(QStringLiteral("insert into district (dst_id, dst_txt) values (4, 'Бургас')"));
    second.Load(Db());
    EXPECT_EQ(second.districts.size(), 4u);
    // The second load ran after a fourth district was added. The first object still has three, so
    // the loads share no rows.
    EXPECT_EQ(lists.districts.size(), 3u);
    EXPECT_EQ(lists.districts[0].text.isEmpty(), false);
    EXPECT_EQ(Db().FindDS(QStringLiteral("wqStreet2")), nullptr) << "the manager keeps no copy";
}

} // namespace
