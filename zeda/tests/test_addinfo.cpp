/*
 * Checks that two kinds of settings lists survive a round trip through the hsettings table: text
 * lists held by tCDAIMan under a key and a number, and structured items held by tPDAIMan under a
 * key with the fixed number 1. The tests write through one manager, or put raw bytes in the table
 * with tdbputget, then read through another manager and compare items and bytes. ReadfromDB
 * answers whether the stored value was read whole, while Loaded answers whether a save may replace
 * it, and the later tests rest on that difference. A failed read still leaves the requested count
 * of items, so a form can go on with them.
 */
#include "host/plugrt/DBPutGet.h"
#include "platform/rtl/Cp1251.h"
#include "tests/support/TestDb.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/common/StreamReader.h"
#include "zeda/common/TimeUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace tbx;
using namespace zeda;
using tbxtest::DbTest;

namespace {

class AddInfoTest : public DbTest {
protected:
    // Writes raw bytes past the managers, so a test can plant a value that no manager would save.
    void store(int hsid, int num, const QByteArray& data) { tdbputget(&Db(), hsid).dbputvalstream(num, data); }
    // The marker text keeps a row that is absent apart from a stored value that is empty.
    QByteArray stored(int hsid, int num) { return tdbputget(&Db(), hsid).dbgetvalstream(num).value_or(QByteArray("<none>")); }
};

// A version 1 or 2 value, as an older program wrote it.
QByteArray oldPD(int version, const QList<tPDAddInfo>& items)
{
    // The tests pass 3 and 4 as well. Version 3 adds the algorithm, and 4 has the same layout
    // under a higher number, so a reader can tell it from 3 by that number alone.
    StreamWriter w;
    w.Int32(version);
    w.Int32(items.size());
    for (const tPDAddInfo& it : items) {
        w.Int32(it.TemplateId);
        w.Int32(it.TakeId);
        // The name is converted first, so a Cyrillic letter takes one byte. The byte offsets at
        // which the damaged cases are cut depend on this.
        w.Text(ToCp1251(it.TakeName));
        w.Byte(it.Flag ? 1 : 0);
        if (version >= 2)
            w.Int32(it.AppealTerm);
        if (version >= 3)
            w.Int32(it.AlgId);
    }
    return w.Data();
}

} // namespace

TEST_F(AddInfoTest, KeyedListsRoundTripAndExactBytes)
{
    tCDAIMan m(&Db(), 20000001);
    // Item 1 is set before item 0, which shows that setting past the end grows the list: the count
    // is 2 after both calls.
    m.setaddinfo(1, tCDAddInfo{""});
    m.setaddinfo(0, tCDAddInfo{"12,15"});
    EXPECT_EQ(m.GetItemcount(), 2);
    ASSERT_TRUE(m.SavetoDB(3));
    // Marker 20, count 2, then a length and the bytes of each item: 4 + 4 + 4 + 5 + 4 = 21. The
    // size is given because the literal holds zero bytes. The literal is split before the digits,
    // since \0 followed by 12 would be read as the single octal escape \012.
    const QByteArray want("\x14\0\0\0\x02\0\0\0\x05\0\0\0" "12,15" "\0\0\0\0", 21);
    EXPECT_EQ(stored(20000001, 3), want);

    tCDAIMan r(&Db(), 20000001);
    // The first argument is how many types are wanted and the second is the number the list was
    // saved under, here 3 as in SavetoDB(3).
    ASSERT_TRUE(r.ReadfromDB(2, 3));
    EXPECT_EQ(r.Getaddinfo(0).Text, "12,15");
    EXPECT_EQ(r.Getaddinfo(1).Text, "");
    // Asking for fewer types than are stored is no failure: the first item is kept and the second
    // is dropped from the manager.
    ASSERT_TRUE(r.ReadfromDB(1, 3));
    EXPECT_EQ(r.GetItemcount(), 1);
    EXPECT_EQ(r.Getaddinfo(0).Text, "12,15");
    ASSERT_TRUE(r.ReadfromDB(4, 3));   // more types than stored items: the rest empty
    EXPECT_EQ(r.GetItemcount(), 4);
    EXPECT_EQ(r.Getaddinfo(3).Text, "");
    EXPECT_EQ(r.Getaddinfo(99).Text, "");   // outside the array: an empty item
    EXPECT_EQ(r.Getaddinfo(-1).Text, "");

    // Cyrillic goes as windows-1251, one byte a letter.
    tCDAIMan c(&Db(), 25000001);
    c.setaddinfo(0, tCDAddInfo{"Наредба № 1"});
    ASSERT_TRUE(c.SavetoDB(0));
    // Bytes 8 to 11 are the length of the first item, after the marker and the count. The text has
    // 11 characters, the sign № among them, so the length is 0x0b.
    EXPECT_EQ(stored(25000001, 0).mid(8, 4), QByteArray("\x0b\0\0\0", 4));
    ASSERT_TRUE(c.ReadfromDB(1, 0));
    EXPECT_EQ(c.Getaddinfo(0).Text, "Наредба № 1");

    tCDAIMan e(&Db(), 20000002);
    // A manager with no items still writes a value: marker 20 and count 0, eight bytes in all.
    ASSERT_TRUE(e.SavetoDB(1));
    EXPECT_EQ(stored(20000002, 1), QByteArray("\x14\0\0\0\0\0\0\0", 8));

    e.setItemCound(3);
    EXPECT_EQ(e.GetItemcount(), 3);
    e.setaddinfo(2, tCDAddInfo{"x"});
    // Emptying clears the text but keeps the place, so the next added item makes the count 4 and
    // not 3.
    e.emptyitem(2);
    EXPECT_EQ(e.Getaddinfo(2).Text, "");
    e.addItem();
    EXPECT_EQ(e.GetItemcount(), 4);
    e.setItemCound(1);
    EXPECT_EQ(e.GetItemcount(), 1);
}

TEST_F(AddInfoTest, KeyedListsMissingShortAndDamaged)
{
    // The two texts are what items 0 and 1 must hold after a read that asks for two types, whether
    // or not the read succeeds.
    struct Case { const char* what; QByteArray data; bool ok; QStringList items; };
    // An item read before the damage stays: in "length past the end" the first text "a" is kept
    // although the second length is 0x7fffffff. A list that is merely shorter than asked for is
    // accepted, as "any positive marker" shows with one stored item for two types.
    const Case cases[] = {
        {"marker 0", QByteArray("\0\0\0\0\x01\0\0\0\x01\0\0\0" "a", 13), false, {"", ""}},
        {"short marker", QByteArray("\x14\0", 2), false, {"", ""}},
        {"no count", QByteArray("\x14\0\0\0", 4), false, {"", ""}},
        {"any positive marker", QByteArray("\x07\0\0\0\x01\0\0\0\x01\0\0\0" "a", 13), true, {"a", ""}},
        {"negative count", QByteArray("\x14\0\0\0\xff\xff\xff\xff", 8), false, {"", ""}},
        {"length past the end", QByteArray("\x14\0\0\0\x02\0\0\0\x01\0\0\0" "a" "\xff\xff\xff\x7f" "bc", 19), false, {"a", ""}},
        {"negative length", QByteArray("\x14\0\0\0\x01\0\0\0\xfe\xff\xff\xff", 12), false, {"", ""}},
        {"huge count, no items", QByteArray("\x14\0\0\0\xff\xff\xff\x7f", 8), false, {"", ""}},
    };
    for (const Case& c : cases) {
        store(20000009, 0, c.data);
        tCDAIMan m(&Db(), 20000009);
        EXPECT_EQ(m.ReadfromDB(2, 0), c.ok) << c.what;
        // The size follows the caller's request and not the stored count, so a count of 0x7fffffff
        // still gives two items.
        ASSERT_EQ(m.GetItemcount(), 2) << c.what;
        EXPECT_EQ(m.Getaddinfo(0).Text, c.items[0]) << c.what;
        EXPECT_EQ(m.Getaddinfo(1).Text, c.items[1]) << c.what;
    }
    tCDAIMan none(&Db(), 20000010);
    EXPECT_FALSE(none.ReadfromDB(3, 0));
    EXPECT_EQ(none.GetItemcount(), 3);
}

TEST_F(AddInfoTest, PerTypeSettingsRoundTripAndDefaults)
{
    tPDAIMan fresh(&Db(), 3);
    // False here goes with usable defaults: the name "none", template 0, algorithm 1 and the flag
    // set.
    EXPECT_FALSE(fresh.ReadfromDB(3));   // nothing stored
    ASSERT_EQ(fresh.GetItemcount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fresh.Getaddinfo(i).TakeName, "none");
        EXPECT_EQ(fresh.Getaddinfo(i).TemplateId, 0);
        EXPECT_EQ(fresh.Getaddinfo(i).AlgId, 1);
        EXPECT_TRUE(fresh.Getaddinfo(i).Flag);
    }

    tPDAIMan m(&Db(), 3);
    for (int i = 0; i < 7; ++i)
        m.setaddinfo(i, tPDAddInfo{i + 1, 100 + i, QString("Глоба по НП %1").arg(i), i % 2 == 0, 7 + i, 2 + i});
    ASSERT_TRUE(m.SavetoDB());
    // The manager was made with key 3 alone; its value is found under number 1.
    const QByteArray bytes = stored(3, 1);
    EXPECT_EQ(bytes.left(8), QByteArray("\x03\0\0\0\x07\0\0\0", 8));
    // The name "Глоба по НП" with a space and one digit is 13 bytes, so an item takes 34 bytes and
    // the value 8 + 7 * 34 = 246. The 4 before the 13 is the length of the name.
    EXPECT_EQ(bytes.size(), 8 + 7 * (4 + 4 + 4 + 13 + 1 + 4 + 4));

    tPDAIMan r5(&Db(), 3);
    ASSERT_TRUE(r5.ReadfromDB(5));
    EXPECT_EQ(r5.GetItemcount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r5.Getaddinfo(i), m.Getaddinfo(i)) << i;   // the same names, nothing added

    tPDAIMan r9(&Db(), 3);
    // Seven items are stored and nine are asked for, so items 7 and 8 are filled with defaults and
    // the read still succeeds.
    ASSERT_TRUE(r9.ReadfromDB(9));
    EXPECT_EQ(r9.Getaddinfo(6), m.Getaddinfo(6));
    EXPECT_EQ(r9.Getaddinfo(7).TakeName, "none");
    EXPECT_EQ(r9.Getaddinfo(8).AlgId, 1);
    EXPECT_EQ(r9.Getaddinfo(20).TakeName, "none");   // outside: a fresh item

    // Emptying keeps the appeal term; a new item has 0.
    r9.emptyitem(2);
    EXPECT_EQ(r9.Getaddinfo(2).TakeName, "none");
    // Item 2 was saved with the term 7 + 2 = 9.
    EXPECT_EQ(r9.Getaddinfo(2).AppealTerm, 9);
    r9.addItem();
    EXPECT_EQ(r9.Getaddinfo(9).AppealTerm, 0);
}

TEST_F(AddInfoTest, PerTypeSettingsOlderNewerAndDamaged)
{
    // Version 1: algorithm 1, the appeal term left as it was.
    store(25, 1, oldPD(1, {tPDAddInfo{4, 5, "Стар", false, 0, 0}}));
    tPDAIMan m(&Db(), 25);
    // The term 14 and the algorithm 9 are there to be told apart after the read: version 1 stores
    // neither, yet 14 must stay while 9 must become 1.
    m.setaddinfo(0, tPDAddInfo{0, 0, "x", true, 14, 9});
    ASSERT_TRUE(m.ReadfromDB(2));
    EXPECT_EQ(m.Getaddinfo(0), (tPDAddInfo{4, 5, "Стар", false, 14, 1}));
    // Item 1 has no stored counterpart and was not set before, so its term is that of a new item.
    EXPECT_EQ(m.Getaddinfo(1).AppealTerm, 0);
    tPDAIMan f(&Db(), 25);
    ASSERT_TRUE(f.ReadfromDB(1));
    EXPECT_EQ(f.Getaddinfo(0).AppealTerm, 0);

    store(25, 1, oldPD(2, {tPDAddInfo{4, 5, "Втора", true, 30, 0}}));
    ASSERT_TRUE(f.ReadfromDB(1));
    // Version 2 stores the term, so 30 replaces the 0 that f held; the algorithm is still not
    // stored and comes out as 1.
    EXPECT_EQ(f.Getaddinfo(0), (tPDAddInfo{4, 5, "Втора", true, 30, 1}));

    // A name of 120 characters is read as its first 100.
    const QString longName = QString(60, QChar(u'Я')) + QString(60, QChar('b'));
    store(25, 1, oldPD(3, {tPDAddInfo{1, 2, longName, true, 3, 4}}));
    ASSERT_TRUE(f.ReadfromDB(1));
    EXPECT_EQ(f.Getaddinfo(0).TakeName, longName.left(100));
    // A right algorithm proves that all 120 bytes of the name were consumed. Had the reader
    // stopped after 100, the fields behind the name would be taken from the remaining letters.
    EXPECT_EQ(f.Getaddinfo(0).AlgId, 4);

    // A newer program's value reads as a failure with the defaults.
    store(25, 1, oldPD(4, {tPDAddInfo{1, 2, "Нова", true, 3, 4}}));
    EXPECT_FALSE(f.ReadfromDB(1));
    // f held the long name from the read before, so this also shows that a failed read does not
    // leave the earlier items standing.
    EXPECT_EQ(f.Getaddinfo(0).TakeName, "none");

    // Both names have 5 letters, so an item is 4 + 4 + 4 + 5 + 1 + 4 + 4 = 26 bytes and the value
    // is 60.
    const QByteArray good = oldPD(3, {tPDAddInfo{1, 2, "Първа", true, 3, 4}, tPDAddInfo{5, 6, "Втора", false, 7, 8}});
    struct Case { const char* what; QByteArray data; QString first, second; };
    // The cuts follow from that layout. 8 + 26 + 14 ends two letters into the second name, so that
    // item falls back to its default. 20 ends right after the length of the first name. Taking 3
    // bytes off the end leaves one byte of the last algorithm, and by then the second name has
    // been read.
    const Case cases[] = {
        {"version 0", QByteArray("\0\0\0\0\x01\0\0\0", 8), "none", "none"},
        {"short version", QByteArray("\x03\0", 2), "none", "none"},
        {"cut in the second name", good.left(8 + 26 + 14), "Първа", "none"},
        {"cut in the last algorithm", good.left(good.size() - 3), "Първа", "Втора"},   // what was read stays
        {"cut in the first name", good.left(20), "none", "none"},
        {"name length past the end", QByteArray("\x03\0\0\0\x01\0\0\0\x01\0\0\0\x02\0\0\0\xff\xff\xff\x7f", 20), "none", "none"},
        {"negative count", QByteArray("\x03\0\0\0\x80\0\0\x80", 8), "none", "none"},
    };
    for (const Case& c : cases) {
        store(25, 1, c.data);
        tPDAIMan d(&Db(), 25);
        EXPECT_FALSE(d.ReadfromDB(2)) << c.what;
        ASSERT_EQ(d.GetItemcount(), 2) << c.what;
        EXPECT_EQ(d.Getaddinfo(0).TakeName, c.first) << c.what;
        EXPECT_EQ(d.Getaddinfo(1).TakeName, c.second) << c.what;
    }
}

TEST_F(AddInfoTest, ServerDate)
{
    const TDateTime srv = GetSrvDate(&Db());
    // The epoch of a timestamp without time zone is counted from the wall clock as it stands. That
    // matches a TDateTime, which carries no zone either, so no offset enters the comparison.
    const double server = Db().GetDS("", "select extract(epoch from localtimestamp)")->Fields(0).AsFloat();
    const double ours = (srv.Value - 25569.0) * 86400.0;   // days since 1899-12-30 to the Unix epoch
    // The two times come from separate queries, hence a few seconds of tolerance.
    EXPECT_NEAR(ours, server, 5.0);
    EXPECT_TRUE(Db().FindDS("wqCurTime") != nullptr);
}

namespace {

// The debug log of the host goes to a file of the test while it lives.
class DebugLogFile {
public:
    DebugLogFile() : path_(dir_.filePath("debug.log")), old_(qgetenv("TOBRIX_DEBUG_LOG"))
    {
        qputenv("TOBRIX_DEBUG_LOG", path_.toUtf8());
    }
    // The old value is put back before the members are destroyed, so the variable does not go on
    // naming a file in a directory that is about to be removed.
    ~DebugLogFile() { qputenv("TOBRIX_DEBUG_LOG", old_); }
    QString Text() const
    {
        QFile f(path_);
        // A log that cannot be opened reads as empty text, so the checks on its contents fail with
        // their own message.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
private:
    // Must stay declared before path_: members are initialised in this order, and path_ is built
    // from the directory.
    QTemporaryDir dir_;
    QString path_;
    QByteArray old_;
};

} // namespace

TEST_F(AddInfoTest, AReadTheDatabaseRefusedKeepsTheStoredSettingsFromBeingOverwritten)
{
    // What a clerk stored earlier: settings of two decree types and two ordinance lists.
    tPDAIMan pd(&Db(), 3);
    pd.setaddinfo(0, tPDAddInfo{7, 8, "Глоба по НП", false, 14, 2});
    pd.setaddinfo(1, tPDAddInfo{9, 10, "Имуществена санкция", true, 7, 3});
    ASSERT_TRUE(pd.SavetoDB());
    tCDAIMan cd(&Db(), 20000001);
    cd.setaddinfo(0, tCDAddInfo{"12,15"});
    cd.setaddinfo(1, tCDAddInfo{"3"});
    ASSERT_TRUE(cd.SavetoDB(0));

    // The calls are wrapped so that both manager types, which share no base class here, go through
    // the same steps in one loop.
    struct Case {
        const char* what;
        int hsid, num;
        std::function<bool()> read;
        std::function<bool()> loaded;
        std::function<bool()> save;
        std::function<void()> change;
        std::function<bool()> asStored;   // the manager holds what the clerk stored
    };
    // These are separate from pd and cd, which stay untouched as the reference for what was
    // stored.
    tPDAIMan pm(&Db(), 3);
    tCDAIMan cm(&Db(), 20000001);
    const Case cases[] = {
        {"per-type settings", 3, 1, [&] { return pm.ReadfromDB(2); }, [&] { return pm.Loaded(); },
         [&] { return pm.SavetoDB(); }, [&] { pm.setaddinfo(0, tPDAddInfo{1, 1, "друго", true, 1, 1}); },
         [&] { return pm.Getaddinfo(0) == pd.Getaddinfo(0) && pm.Getaddinfo(1) == pd.Getaddinfo(1); }},
        {"keyed lists", 20000001, 0, [&] { return cm.ReadfromDB(2, 0); }, [&] { return cm.Loaded(); },
         [&] { return cm.SavetoDB(0); }, [&] { cm.setaddinfo(0, tCDAddInfo{"99"}); },
         [&] { return cm.Getaddinfo(0) == cd.Getaddinfo(0) && cm.Getaddinfo(1) == cd.Getaddinfo(1); }},
    };
    for (const Case& c : cases) {
        const QByteArray before = stored(c.hsid, c.num);
        // Made anew in each round, so the second case cannot pass on lines logged by the first.
        DebugLogFile log;
        // The settings table cannot be read for a while.
        Db().ExecSql("alter table hsettings rename to hsettings_away");
        // Starts as true so that the check for false fails if the read throws before giving a
        // result.
        bool read = true;
        EXPECT_NO_THROW(read = c.read()) << c.what;
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(c.loaded()) << c.what;
        // The table is back before the save is tried. The refusal must therefore come from what
        // the manager remembers of the failed read, not from a missing table.
        Db().ExecSql("alter table hsettings_away rename to hsettings");

        // The form ran on defaults; its save must not replace what is stored.
        c.change();
        // Caught by hand because the message is examined: it must begin with the text for the user
        // and also carry the error of the read.
        try {
            c.save();
            ADD_FAILURE() << c.what << ": the save went through";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().startsWith("Настройките не са записани: записаните в базата данни не можаха да бъдат прочетени"))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("hsettings")) << "the read's own error is told: " << e.Message().toStdString();
        }
        EXPECT_EQ(stored(c.hsid, c.num), before) << c.what;
        EXPECT_TRUE(log.Text().contains(QString("ReadAddInfoValue %1/%2").arg(c.hsid).arg(c.num))) << log.Text().toStdString();
        EXPECT_TRUE(log.Text().contains("hsettings")) << log.Text().toStdString();

        // A read that works again makes saving possible.
        ASSERT_TRUE(c.read()) << c.what;
        EXPECT_TRUE(c.loaded()) << c.what;
        // The change made before the refused save is gone: a successful read replaces what the
        // manager held.
        EXPECT_TRUE(c.asStored()) << c.what;
        c.change();
        EXPECT_TRUE(c.save()) << c.what;
        EXPECT_NE(stored(c.hsid, c.num), before) << c.what;
    }
}

TEST_F(AddInfoTest, NothingStoredOrADamagedValueStillLetsTheSettingsBeSaved)
{
    tPDAIMan fresh(&Db(), 25);
    EXPECT_FALSE(fresh.ReadfromDB(2));   // nothing stored yet
    // Reading gave false but saving is allowed, since there is nothing in the table that a save
    // could destroy.
    EXPECT_TRUE(fresh.Loaded());
    fresh.setaddinfo(0, tPDAddInfo{1, 2, "Първа", true, 3, 4});
    EXPECT_TRUE(fresh.SavetoDB());

    store(25, 1, QByteArray("\x03\0", 2));   // damaged: the clerk repairs it by saving
    tPDAIMan damaged(&Db(), 25);
    EXPECT_FALSE(damaged.ReadfromDB(1));
    EXPECT_TRUE(damaged.Loaded());
    EXPECT_TRUE(damaged.SavetoDB());
    // The two damaged bytes have been replaced by a value with the full version number 3.
    EXPECT_EQ(stored(25, 1).left(4), QByteArray("\x03\0\0\0", 4));
}

TEST_F(AddInfoTest, SettingsOfANewerProgramAreNotOverwritten)
{
    store(25, 1, oldPD(4, {tPDAddInfo{1, 2, "Нова", true, 3, 4}}));
    const QByteArray before = stored(25, 1);
    tPDAIMan m(&Db(), 25);
    EXPECT_FALSE(m.ReadfromDB(1));
    // A newer value differs from a damaged one: it is intact for the newer program, so the manager
    // counts it as not loaded and SavetoDB throws.
    EXPECT_FALSE(m.Loaded());
    EXPECT_TRUE(m.NotLoadedReason().contains("по-нова версия")) << m.NotLoadedReason().toStdString();
    EXPECT_THROW(m.SavetoDB(), EDatabaseError);
    EXPECT_EQ(stored(25, 1), before);
}

TEST_F(AddInfoTest, AFailedReadInsideATransactionLeavesTheTransactionUsable)
{
    Db().ExecSql("alter table hsettings rename to hsettings_away");
    Db().starttransaction();
    Db().ExecSql("insert into hsettings_away(hsid, hs_num, hs_text) values (77, 1, 'преди четенето')");
    tPDAIMan pm(&Db(), 3);
    tCDAIMan cm(&Db(), 20000001);
    // In PostgreSQL a failed statement makes the open transaction refuse further ones until it is
    // rolled back. These two reads fail inside the transaction and must not leave it in that
    // state.
    EXPECT_FALSE(pm.ReadfromDB(2));
    EXPECT_FALSE(cm.ReadfromDB(2, 0));
    EXPECT_FALSE(pm.Loaded());
    EXPECT_FALSE(cm.Loaded());
    // The transaction goes on: the next statement runs, and the commit keeps both rows.
    EXPECT_NO_THROW(Db().ExecSql("insert into hsettings_away(hsid, hs_num, hs_text) values (77, 2, 'след четенето')"));
    EXPECT_TRUE(Db().InTransaction());
    Db().commit();
    EXPECT_EQ(Count("hsettings_away", "hsid=77"), 2);

    // A read that works inside a transaction leaves it as it was, too.
    Db().ExecSql("alter table hsettings_away rename to hsettings");
    tdbputget(&Db(), 3).dbputvalstream(1, oldPD(3, {tPDAddInfo{4, 5, "Трета", true, 6, 7}}));
    Db().starttransaction();
    // The same manager that failed above recovers with one good read.
    EXPECT_TRUE(pm.ReadfromDB(1));
    EXPECT_TRUE(pm.Loaded());
    EXPECT_EQ(pm.Getaddinfo(0).TakeName, "Трета");
    Db().ExecSql("insert into hsettings(hsid, hs_num, hs_text) values (77, 3, 'в същата транзакция')");
    Db().rollback();
    // The rollback takes back the row inserted after the read, so the read neither committed nor
    // ended the transaction. The settings written before it began remain.
    EXPECT_EQ(Count("hsettings", "hsid=77 and hs_num=3"), 0);
    EXPECT_EQ(Count("hsettings", "hsid=3"), 1);
}
