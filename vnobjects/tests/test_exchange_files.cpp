// The exchange files the writer makes for an object alone, a register
// document and a constatation protocol, compared with files written by hand
// (as parsed trees: element by element, in order, with their texts); the
// prolog and the code page of the file; what is left out where.
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/tests/vno_fixture.h"

#include "host/plugrt/CommLog.h"
#include "host/plugrt/PlugNoms.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/stat.h>

using namespace vnobjects;
using namespace vnotest;

namespace {

// "path = text" for every element in document order, texts of leaves only;
// blank text between elements is layout, not content.
void Flatten(xmlNodePtr n, const QString& path, QStringList& out)
{
    // The path grows by one name per level, so equal names under different parents stay apart in
    // the list.
    const QString here = path + QChar('/') + QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    bool hasElements = false;
    QString text;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            hasElements = true;
        else if (c->type == XML_TEXT_NODE && c->content)
            text += QString::fromUtf8(reinterpret_cast<const char*>(c->content));
    }
    // A leaf is written even when it has no text, as "path = ", so an empty element and a missing
    // one compare as different.
    if (!hasElements) {
        out << here + QStringLiteral(" = ") + text;
        return;
    }
    // An element with children gets a line of its own before theirs. Children are visited in
    // document order, so a changed order shows up as a difference.
    out << here;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            Flatten(c, here, out);
}

QStringList TreeOf(const QByteArray& bytes)
{
    // The parser may not fetch anything from the network, and its messages are silenced because a
    // failed parse is reported through the result.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // One readable line instead of an empty list, so that two unreadable inputs fail the size
    // check in the test and a single one shows plainly in the output.
    if (!doc)
        return {QStringLiteral("(not XML)")};
    QStringList out;
    Flatten(xmlDocGetRootElement(doc), QString(), out);
    xmlFreeDoc(doc);
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file, so the tests check
// for emptiness or size where it matters.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives every test a freshly filled sample register and an exchange object ready for use. The
// members file and text hold the path and the returned text of the last Export.
class ExchangeFiles : public RegisterTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the sample rows and Init use the database and host context it
        // provides.
        RegisterTest::SetUp();
        InsertSampleRegister();
        exchange.Init(hqe->GetHQDoc(), &Db());
    }
    QString Export(int docId, int objId, int docType)
    {
        file = Temp() + QStringLiteral("/обмен.xml");
        // Removing the file of an earlier export means that whatever stands there afterwards was
        // written by this call. The tests that expect no file depend on it.
        QFile::remove(file);
        text = exchange.ExportTO(docId, objId, docType, file);
        return text;
    }
    TOImpExp exchange;
    QString file, text;
};

} // namespace

// Covers an object alone, a declaration and a protocol against one stored file each. Comparing
// trees instead of bytes leaves indentation and code page out of it; the next test looks at the
// bytes.
TEST_F(ExchangeFiles, EachMapGivesTheFileWrittenByHand)
{
    struct Case { const char* expected; int docId, objId, docType; };
    const Case cases[] = {
        {"object_alone.xml", 0, kObjId, edtObject},
        {"declaration.xml", kDocId, kObjId, edtDeclaration},
        {"protocol.xml", kProtId, kObjId, edtProtocol},
    };
    for (const Case& c : cases) {
        // Names the expected file in a failure message, as the three cases share the same checks.
        SCOPED_TRACE(c.expected);
        Export(c.docId, c.objId, c.docType);
        const QByteArray written = ReadBytes(file);
        ASSERT_FALSE(written.isEmpty());
        const QStringList want = TreeOf(ReadBytes(DataFile(QString::fromLatin1(c.expected))));
        // A missing or broken expected file would give a list of one line at most, so this stops
        // the case before two bad inputs could pass as equal.
        ASSERT_GT(want.size(), 20);
        EXPECT_EQ(TreeOf(written), want);
        // The text given back is the file's document.
        EXPECT_EQ(TreeOf(text.toUtf8().replace("windows-1251", "UTF-8")), want);
    }
}

// Looks at raw bytes, because a parser would decode the text and hide which code page the file is
// really in.
TEST_F(ExchangeFiles, TheFileIsWindows1251AsItsPrologSays)
{
    Export(0, kObjId, edtObject);
    const QByteArray bytes = ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // "Хотел": Х is 0xD5 in windows-1251; a UTF-8 file would hold 0xD0 0xA5.
    EXPECT_TRUE(bytes.contains("<ObjName>\xD5\xEE\xF2\xE5\xEB \"\xD0\xEE\xE4\xE8\xED\xE0\" &amp; \xCA\xEE</ObjName>"));
    // The en dash has a windows-1251 byte; "≥" has none and becomes a reference.
    EXPECT_TRUE(bytes.contains("\x96 \xF1\xE0\xEC\xEE \xEB\xFF\xF2\xEE, &#8805; 40"));
    EXPECT_FALSE(bytes.contains("\xD0\xA5"));
}

// Tells an empty element from an absent one: type 0 writes DocTxtType without text, type 5 leaves
// it out. The number itself must stand in DocType in all five cases.
TEST_F(ExchangeFiles, DocTxtTypeFollowsTheDocType)
{
    struct Case { int docType; bool present; const char* text; };
    const Case cases[] = {
        {0, true, ""},
        {1, true, "Справка декларация"},
        {2, true, "Заявление за категоризация"},
        {3, true, "Констативен протокол"},
        {5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docType);
        // Type 3 is exported with the id of a real protocol; the other types run with document id
        // 0.
        Export(c.docType == 3 ? kProtId : 0, kObjId, c.docType);
        TXMLDocExchange x = LoadDocExchange(file);
        EXPECT_EQ(x.HasChild("DocTxtType"), c.present);
        if (c.present) {
            EXPECT_EQ(x.DocTxtType(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(x.DocType(), c.docType);
        EXPECT_EQ(x.Version(), "1.0");
    }
}

TEST_F(ExchangeFiles, TheHolderIsTheLatestLinkAndWithoutOneThereIsNone)
{
    // Document id 0 exports the object with no register document behind it.
    Export(0, kObjId, edtObject);
    TXMLDocExchange x = LoadDocExchange(file);
    ASSERT_TRUE(x.HasChild("holder"));
    EXPECT_EQ(x.holder().HoldName(), "Родина Турс ЕООД");

    // Writes over the same path, which does not disturb the checks above, as they are already
    // done.
    Export(0, kBareObjId, edtObject);
    TXMLDocExchange bare = LoadDocExchange(file);
    EXPECT_FALSE(bare.HasChild("holder"));
    EXPECT_FALSE(bare.HasChild("DocNumber"));
    EXPECT_FALSE(bare.HasChild("DocDate"));
    EXPECT_FALSE(bare.HasChild("DocAbout"));
    // No address row: the element stands, empty.
    ASSERT_TRUE(bare.object().HasChild("ObjFullAddress"));
    EXPECT_EQ(bare.object().ObjFullAddress().ChildCount(), 0);
    EXPECT_EQ(bare.object().ObjName(), "Къща за гости Бор");
    // Missing values read as 0 for the category and as empty text for the status, while
    // ObjNewStatut must be present even for this bare object.
    EXPECT_EQ(bare.object().ObjCategory(), 0);
    EXPECT_EQ(bare.object().ObjStatut(), "");
    EXPECT_TRUE(bare.object().HasChild("ObjNewStatut"));
}

TEST_F(ExchangeFiles, AProtocolCarriesOnlyItsOwnFields)
{
    // Clears the deadline before the export, to show that CPPresciptionDate is still written when
    // there is no date for it.
    Exec("update totessaro set tts_deadline = null where tts_id = 9002");
    Export(kProtId, kObjId, edtProtocol);
    TXMLDocExchange x = LoadDocExchange(file);
    ASSERT_TRUE(x.HasChild("CPPresciptionDate"));
    EXPECT_EQ(x.CPPrepPer(), "");
    // The message after the check names the element, since all four share one line of code.
    for (const char* absent : {"ObjComment", "ObjStatNumber", "ObjLicNumber", "ObjCapacity"})
        EXPECT_FALSE(x.object().HasChild(absent)) << absent;
    const QStringList info = x.CPInfo().split(QStringLiteral("\r\n"));
    // Empty parts are kept by the split, so exactly ten also means that no line break follows the
    // last line. It is fatal because the checks below index up to 9.
    ASSERT_EQ(info.size(), 10);
    EXPECT_EQ(info[6], "Наемател ЕИК : 204567890;  ");
    EXPECT_EQ(info[8], "Капацитет открито : 40 ");
    EXPECT_EQ(info[9], "Капацитет Закрито : 80 ");
}

// The protocol id matches no row, while the object id is real. The file is still made, with empty
// elements and the object id that was passed in; the labels of CPInfo stay, with nothing after the
// colon.
TEST_F(ExchangeFiles, AProtocolWithoutItsRowLeavesTheElementsEmpty)
{
    Export(424242, kObjId, edtProtocol);
    TXMLDocExchange x = LoadDocExchange(file);
    EXPECT_EQ(x.DocNumber(), "");
    EXPECT_EQ(x.object().ObjName(), "");
    EXPECT_EQ(x.object().ObjTobrixID(), kObjId);
    EXPECT_EQ(x.holder().HoldName(), "");
    EXPECT_EQ(x.CPPrepPer(), "");
    EXPECT_TRUE(x.CPInfo().startsWith("КП № : ; \r\nКП Дата : ; "));
}

// Here the object itself is missing, and the export gives back empty text and creates no file,
// both for an object alone and for a declaration with a valid document id.
TEST_F(ExchangeFiles, WithoutTheObjectRowNothingIsWritten)
{
    EXPECT_EQ(Export(0, 777777, edtObject), "");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Export(kDocId, 777777, edtDeclaration), "");
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeFiles, ANewFileIsTheUsersAloneAndNeverWrittenThroughALink)
{
    Export(0, kObjId, edtObject);
    struct stat st {};
    // Fatal, since the mode bits mean nothing if the file could not be looked up.
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const QString target = Temp() + QStringLiteral("/чужд.txt");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("не се пипа");
    // Closing flushes the text to disk, so the later comparison reads what was really stored.
    t.close();
    const QString link = Temp() + QStringLiteral("/връзка.xml");
    ASSERT_TRUE(QFile::link(target, link));
    // Calls ExportTO directly because Export would use its own path. The exception alone is not
    // enough: the next check proves that the target was not emptied or overwritten before it was
    // thrown.
    EXPECT_THROW(exchange.ExportTO(0, kObjId, edtObject, link), tbx::EProgramError);
    EXPECT_EQ(ReadBytes(target), QByteArray("не се пипа"));
}

TEST_F(ExchangeFiles, ACharacterXmlCannotHoldIsDroppedAndLogged)
{
    // The doubled backslash leaves \x01 for the database, whose E'' string turns it into the
    // control character U+0001. XML 1.0 does not allow that character even as a reference, so it
    // cannot simply be escaped.
    Exec("update vnobjects set vnobj_mol = E'Мария\\x01 Иванова' where vnobj_id = 501");
    Export(0, kObjId, edtObject);
    TXMLDocExchange x = LoadDocExchange(file);
    // Only the control character goes; the blank after it stays, so the two names remain apart.
    EXPECT_EQ(x.object().ObjManager(), "Мария Иванова");
    // The whole list is compared, so a second dropped character or a wrong element name would fail
    // as well.
    ASSERT_EQ(exchange.Binder()->DroppedCharacters(), QStringList{"ObjManager: U+0001"});
    QFile log(TOImpExp::LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("пропуснат знак, който XML не допуска (ObjManager: U+0001)")) << logged.toStdString();
    EXPECT_TRUE(logged.contains(file));
}

// Also checks what Init leaves ready: the log, the correspondents, the plug-in nomenclatures and
// silent mode switched off. The pointers used further are checked fatally first.
TEST_F(ExchangeFiles, TheExchangeLogStandsInTheTemporaryFolder)
{
    EXPECT_EQ(TOImpExp::LogPath(), Temp() + "/TOLog/TOImpExp.log");
    ASSERT_NE(exchange.Log(), nullptr);
    EXPECT_EQ(exchange.Log()->Path(), Temp() + "/TOLog/TOImpExp.log");
    EXPECT_NE(exchange.HQCor(), nullptr);
    ASSERT_NE(exchange.PlugNom(), nullptr);
    EXPECT_EQ(exchange.PlugNom()->PlugId, 17);
    EXPECT_FALSE(exchange.SilendMode());
}

// A plain TEST without the fixture, so no SetUp has called Init. The call must end in
// EProgramError instead of running on without a database.
TEST(ExchangeClass, ExportBeforeInitSaysSo)
{
    TOImpExp exchange;
    EXPECT_THROW(exchange.ExportTO(0, 1, 0, QStringLiteral("/tmp/x.xml")), tbx::EProgramError);
}
