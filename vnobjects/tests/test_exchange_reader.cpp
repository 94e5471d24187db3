// Reading an exchange file: the read rules of mandatory and optional elements
// and of the tri-states, the forms of DocDate, any child order, unknown
// elements, layout, the declared encodings, and what a file from outside can
// never make the reader do. Writing the tri-states and the attachments.
#include "vnobjects/exchange/toexchangexsd.h"
#include "platform/rtl/Cp1251.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vnobjects;

namespace {

// The body always goes out as UTF-8, whatever the prolog says. A prolog that declares another
// encoding would no longer match the bytes, so tests of encodings build their bytes themselves.
TXMLDocExchange Parse(const QString& body, const QByteArray& prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
    return ParseDocExchange(prolog + body.toUtf8());
}

TXMLDocExchange WithObject(const QString& objectChildren)
{
    return Parse(QStringLiteral("<DocExchange><object>") + objectChildren + QStringLiteral("</object></DocExchange>"));
}

} // namespace

// Case and surrounding white space do not matter, but only the words true and false are
// understood. Anything else, 1 and yes included, reads as not stated and raises no error, unlike a
// number element, which throws on text it cannot read.
TEST(ExchangeReader, TriStates)
{
    struct Case { const char* element; unsigned char want; };
    const Case cases[] = {
        {"<ObjCategorized>true</ObjCategorized>", tsYes},
        {"<ObjCategorized>TRUE</ObjCategorized>", tsYes},
        {"<ObjCategorized>False</ObjCategorized>", tsNo},
        {"<ObjCategorized>\n    true\n  </ObjCategorized>", tsYes},
        {"<ObjCategorized>yes</ObjCategorized>", tsNotStated},
        {"<ObjCategorized>1</ObjCategorized>", tsNotStated},
        {"<ObjCategorized></ObjCategorized>", tsNotStated},
        {"", tsNotStated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        TXMLDocExchange x = WithObject(QString::fromUtf8(c.element));
        EXPECT_EQ(x.object().ObjCategorized(), c.want);
        // This element is absent in all the cases, so the value of its neighbour must not leak
        // into it.
        EXPECT_EQ(x.object().ObjSymbolTaken(), tsNotStated);
    }
}

TEST(ExchangeReader, MissingOptionalElementsAreLookedUpOnly)
{
    TXMLDocExchange x = Parse("<DocExchange><object><ObjName>Бор</ObjName></object></DocExchange>");
    // A handle onto the node inside x and not a separate document: what is read or changed through
    // it shows in x.
    TXMLTObject o = x.object();
    EXPECT_EQ(x.CPInfo(), "");
    EXPECT_EQ(x.CPPrepPer(), "");
    EXPECT_EQ(o.ObjLicNumber(), "");
    EXPECT_EQ(o.ObjStatut(), "");
    // A missing number reads 0, which the value alone does not tell from a stored 0; HasChild
    // does.
    EXPECT_EQ(o.ObjTobrixID(), 0);
    EXPECT_EQ(o.ObjCapacity(), 0);
    EXPECT_EQ(o.ObjCategorized(), tsNotStated);
    for (const char* name : {"ObjLicNumber", "ObjNewStatut", "ObjTobrixID", "ObjCapacity", "ObjCategorized", "ObjSymbolTaken"})
        EXPECT_FALSE(o.HasChild(name)) << name;
    // Asked after the getters have run, since the point is that reading an optional element leaves
    // the document without it.
    EXPECT_FALSE(x.HasChild("CPInfo"));
    EXPECT_FALSE(x.HasChild("CPPresciptionDate"));
}

TEST(ExchangeReader, AMissingMandatoryElementReadsEmptyAndIsAdded)
{
    TXMLDocExchange x = Parse("<DocExchange/>");
    // Must come before the getter: reading a mandatory element that is missing adds it, and from
    // then on HasChild says true. Code that needs to know what the file really held has to ask
    // first.
    EXPECT_FALSE(x.HasChild("DocNumber"));
    EXPECT_EQ(x.DocNumber(), "");
    EXPECT_TRUE(x.HasChild("DocNumber"));
    EXPECT_EQ(x.DocType(), 0);
    EXPECT_TRUE(x.HasChild("DocType"));
    EXPECT_EQ(x.object().ObjCategory(), 0);
    EXPECT_EQ(x.object().ObjVardaID(), 0);
    EXPECT_EQ(x.holder().HoldEIK(), "");
    EXPECT_EQ(x.object().ObjFullAddress().Flour(), "");
    EXPECT_TRUE(x.HasChild("holder"));
    // One chain of getters has added object, ObjFullAddress and Flour in turn, so reading alone
    // can change what XML() returns.
    EXPECT_TRUE(x.XML().contains("<Flour/>"));
}

TEST(ExchangeReader, AnyOrderUnknownElementsAndLayout)
{
    // The children stand in an unusual order on purpose: holder before object, DocNumber last,
    // Rajon before Municipality. The unknown element has a child of its own, so a whole subtree
    // has to be passed over.
    TXMLDocExchange x = Parse(QStringLiteral(
        "<DocExchange>\n"
        "  <Extra><Deep>пропуска се</Deep></Extra>\n"
        "  <holder>\n    <HoldMobPhone>0899</HoldMobPhone>\n    <HoldName>Родина</HoldName>\n  </holder>\n"
        "  <object>\n    <ObjFullAddress><Rajon>Средец</Rajon><Municipality>Столична</Municipality></ObjFullAddress>\n"
        "    <ObjCategory> 4 </ObjCategory>\n    <ObjName>Хотел</ObjName>\n  </object>\n"
        "  <DocType>2</DocType>\n  <DocNumber>ТО-1</DocNumber>\n"
        "</DocExchange>\n"));
    EXPECT_EQ(x.DocNumber(), "ТО-1");
    EXPECT_EQ(x.DocType(), 2);
    EXPECT_EQ(x.holder().HoldName(), "Родина");
    EXPECT_EQ(x.holder().HoldMobPhone(), "0899");
    EXPECT_EQ(x.object().ObjName(), "Хотел");
    // The blanks around the 4 are layout and are dropped before the number is read.
    EXPECT_EQ(x.object().ObjCategory(), 4);
    EXPECT_EQ(x.object().ObjFullAddress().Municipality(), "Столична");
    EXPECT_EQ(x.object().ObjFullAddress().Rajon(), "Средец");
}

TEST(ExchangeReader, DeclaredEncodings)
{
    // The dash makes a wrong decoding visible: it is the single byte 0x96 in windows-1251 and
    // three bytes in UTF-8. Without a declared encoding the bytes count as UTF-8, which is the XML
    // rule.
    const QString body = QStringLiteral("<DocExchange><DocAbout>Справка – март</DocAbout></DocExchange>");
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body.toUtf8()},
        {"windows-1251 declared", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + tbx::ToCp1251(body)},
        {"no declaration", body.toUtf8()},
        {"version only", "<?xml version=\"1.0\"?>\n" + body.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseDocExchange(c.bytes).DocAbout(), "Справка – март");
    }
}

TEST(ExchangeReader, DocDateForms)
{
    struct Case { const char* text; int y, mo, d, h, mi, s; };
    // Seconds may be left out in both forms and count as 0. A date alone means midnight, and the
    // Bulgarian form takes a day, month or hour of one digit.
    const Case cases[] = {
        {"2024-03-05T09:30:00", 2024, 3, 5, 9, 30, 0},
        {"2024-03-05T09:30", 2024, 3, 5, 9, 30, 0},
        {"05.03.2024", 2024, 3, 5, 0, 0, 0},
        {"5.3.2024 9:30", 2024, 3, 5, 9, 30, 0},
        {"05.03.2024 09:30:15", 2024, 3, 5, 9, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TXMLDocExchange x = Parse(QStringLiteral("<DocExchange><DocDate>%1</DocDate></DocExchange>").arg(c.text));
        EXPECT_EQ(x.DocDate().ToQDateTime(), QDateTime(QDate(c.y, c.mo, c.d), QTime(c.h, c.mi, c.s)));
    }
    // What the writer writes, the reader reads.
    TXMLDocExchange w = NewDocExchange();
    // Two seconds before the year ends, the time is 86398/86400 of a day. Rounding on the way to
    // the file or back could tip it into another second, or even the next year.
    const tbx::TDateTime when = tbx::TDateTime::FromQDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    w.SetDocDate(when);
    EXPECT_EQ(ParseDocExchange(w.Encoded()).DocDate().ToQDateTime(), when.ToQDateTime());
    EXPECT_THROW(Parse("<DocExchange><DocDate>утре</DocDate></DocExchange>").DocDate(), tbx::EConvertError);
}

TEST(ExchangeReader, AnEmptyOrMissingDocDateIsTheTimeOfReading)
{
    for (const char* body : {"<DocExchange/>", "<DocExchange><DocDate/></DocExchange>",
                             "<DocExchange><DocDate>  </DocDate></DocExchange>"}) {
        SCOPED_TRACE(body);
        // Taken before the read, as the upper bound is taken after it, so the moment of reading
        // must fall between them. The second of slack on either side covers fractions lost in the
        // conversion.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QDateTime read = Parse(QString::fromUtf8(body)).DocDate().ToQDateTime();
        EXPECT_GE(read, before);
        EXPECT_LE(read, QDateTime::currentDateTime().addSecs(1));
    }
}

TEST(ExchangeReader, BadInputGetsAClearMessage)
{
    try {
        // The parse itself takes the file; the number is refused at the getter, and the message
        // names both the element and its text.
        Parse("<DocExchange><DocType>две</DocType></DocExchange>").DocType();
        ADD_FAILURE() << "no error";
    } catch (const tbx::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Елементът DocType трябва да съдържа цяло число, а съдържа „две“");
    }
    EXPECT_THROW(ParseDocExchange("<DocExchange><object></DocExchange>"), tbx::EConvertError);
    EXPECT_THROW(ParseDocExchange("<Other/>"), tbx::EConvertError);
    EXPECT_THROW(ParseDocExchange(""), tbx::EConvertError);
    // A file that cannot be opened gives the same exception type as one with bad contents, so one
    // catch covers both for the caller of LoadDocExchange.
    EXPECT_THROW(LoadDocExchange(QStringLiteral("/няма/такъв/файл.xml")), tbx::EConvertError);
}

TEST(ExchangeReader, EntitiesAndTheNetworkAreNeverLoaded)
{
    QTemporaryDir dir;
    const QString secret = dir.path() + QStringLiteral("/secret.txt");
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A known word is put into the file so that the check on the message can recognise it if the
    // entity were ever loaded.
    f.write("ТАЙНА");
    f.close();
    // Three kinds of entity in one declaration: a local file, a network address, and one nested in
    // another. Fully expanded, b would be ten times a, and so 100 letters.
    const QByteArray doc = "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE DocExchange [\n"
                           "  <!ENTITY local SYSTEM \"file://" + secret.toUtf8() + "\">\n"
                           "  <!ENTITY remote SYSTEM \"http://127.0.0.1:9/x\">\n"
                           "  <!ENTITY a \"aaaaaaaaaa\">\n"
                           "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                           "]>\n"
                           "<DocExchange><DocNumber>&local;</DocNumber><DocAbout>&remote;</DocAbout>"
                           "<ObjName>x&b;y</ObjName></DocExchange>";
    // An exchange file has no document type declaration: such a file is
    // refused whole, and nothing it names is read into the message.
    try {
        ParseDocExchange(doc);
        ADD_FAILURE() << "read";
    } catch (const tbx::EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("DOCTYPE"));
        // The message reaches the clerk, so it must not carry the contents of a file that the
        // document merely points to.
        EXPECT_FALSE(e.Message().contains("ТАЙНА"));
    }
}

TEST(ExchangeWriter, TriStatesAndTexts)
{
    TXMLDocExchange x = NewDocExchange();
    TXMLTObject o = x.object();
    o.SetObjSymbolTaken(tsNotStated);
    // Setting not stated on an element that was never there must not create it, not even empty.
    EXPECT_FALSE(o.HasChild("ObjSymbolTaken"));
    o.SetObjCategorized(tsYes);
    o.SetObjSymbolTaken(tsNo);
    EXPECT_TRUE(x.XML().contains("<ObjCategorized>true</ObjCategorized>"));
    EXPECT_TRUE(x.XML().contains("<ObjSymbolTaken>false</ObjSymbolTaken>"));
    // Not stated again: the earlier value does not stay behind.
    o.SetObjCategorized(7);
    // The value 7 has the same effect as not stated. A setter that merely skipped the writing
    // would leave the earlier true in the file.
    EXPECT_FALSE(o.HasChild("ObjCategorized"));
    // Texts go as they are stored: no trimming, markup escaped.
    o.SetObjName(QStringLiteral("  <Бор> & \"Ела\"  "));
    // The two blanks at each end survive the round trip, so names are not trimmed on reading
    // either, unlike numbers and tri-states.
    EXPECT_EQ(ParseDocExchange(x.Encoded()).object().ObjName(), "  <Бор> & \"Ела\"  ");
    // Filled when the writer has to leave characters out; the markup signs here are escaped, so
    // nothing was lost.
    EXPECT_TRUE(x.DroppedCharacters().isEmpty());
}

TEST(ExchangeWriter, Attachments)
{
    TXMLDocExchange x = NewDocExchange();
    TXMLAttachments a = x.attachments();
    EXPECT_EQ(a.Count(), 0);
    a.Add(QStringLiteral("второ.pdf"));
    // Insert puts the name before the one already there, which moves from place 0 to 1; the next
    // Add goes to the end. The order in the file must be this one and not the order of the calls.
    a.Insert(0, QStringLiteral("първо.pdf"));
    a.Add(QStringLiteral("трето.pdf"));
    TXMLDocExchange back = ParseDocExchange(x.Encoded());
    TXMLAttachments b = back.attachments();
    // ASSERT, because the lines below use the places 0 to 2.
    ASSERT_EQ(b.Count(), 3);
    EXPECT_EQ(b.AttachName(0), "първо.pdf");
    EXPECT_EQ(b.AttachName(1), "второ.pdf");
    EXPECT_EQ(b.AttachName(2), "трето.pdf");
    // Valid places run from 0 to Count() - 1; the first one past the end throws and does not
    // return an empty name.
    EXPECT_THROW(b.AttachName(3), tbx::EProgramError);
}
