// The exchange file's edges: a stored time in the hours a clock change skips
// or repeats, the file written under a temporary name, and why a file from
// outside is refused, said in Bulgarian with its line and element, with
// nothing on standard error.
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/tests/vno_fixture.h"
#include "platform/rtl/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

using namespace vnobjects;

namespace {

// The workstation's zone for the time of one test.
class TZone {
public:
    // Reads the old zone before it sets the new one, because the destructor has nothing else to
    // restore from. TZ belongs to the whole process, so two of these must end in the reverse order
    // of their making, as nested scopes do.
    explicit TZone(const char* zone)
    {
        // The text is copied at once: the pointer getenv gives points into the environment, and
        // the setenv below may change or free what it points to.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        // Kept apart from the text, since an unset TZ and an empty one are different zones to the
        // C library: unset means the system's default, empty means UTC.
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it has already read; tzset makes it read TZ again, both
        // here and after the restoring.
        tzset();
    }
    // Runs on the way out of the test also when an ASSERT returns early or an exception passes, so
    // the next test gets back the zone it would have had.
    ~TZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

// Adds the day and the part of the day as plain numbers, 03:30 being 12600/86400 of a day. The sum
// therefore exists for an hour that the clock skips as well.
tbx::TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return tbx::EncodeDate(y, mo, d) + tbx::EncodeTime(h, mi, s);
}

// The reason a file is refused, and what reached standard error meanwhile.
struct TRefusal {
    QString Message;
    std::string Stderr;
    // Stays false when the parse returns normally, so a file that was wrongly accepted shows up as
    // such and not only as an empty message.
    bool Refused = false;
};

// Catches EConvertError alone, the one type a refusal may have; another exception goes on to gtest
// and fails the test. Only the parse is tried here, so errors that arise when a single field is
// read do not count.
TRefusal Refusal(const QByteArray& bytes)
{
    TRefusal r;
    testing::internal::CaptureStderr();
    try {
        ParseDocExchange(bytes);
    } catch (const tbx::EConvertError& e) {
        r.Refused = true;
        r.Message = e.Message();
    }
    // Reached with and without a refusal, because the catch block does not return. It also ends
    // the capture, which gtest needs before the next call can start one.
    r.Stderr = testing::internal::GetCapturedStderr();
    return r;
}

} // namespace

TEST(ExchangeEdges, StoredTimesAcrossTheClockChangesGoAsTheyStand)
{
    // In Sofia the clock goes from 03:00 to 04:00 on 30 March 2025 and from 04:00 back to 03:00 on
    // 26 October. So 03:30 does not exist on the first day and comes twice on the second.
    TZone sofia("Europe/Sofia");
    struct Case { const char* name; tbx::TDateTime stored; const char* text; };
    const Case cases[] = {
        {"the hour spring skips", At(2025, 3, 30, 3, 30, 0), "2025-03-30T03:30:00"},
        {"just before spring", At(2025, 3, 30, 2, 59, 59), "2025-03-30T02:59:59"},
        {"just after spring", At(2025, 3, 30, 4, 0, 0), "2025-03-30T04:00:00"},
        {"the hour autumn repeats", At(2025, 10, 26, 3, 30, 0), "2025-10-26T03:30:00"},
        {"after autumn", At(2025, 10, 26, 4, 15, 0), "2025-10-26T04:15:00"},
        {"a plain winter day", At(2025, 1, 15, 12, 0, 0), "2025-01-15T12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocExchange w = NewDocExchange();
        w.SetDocDate(c.stored);
        // The text is checked by itself, before the round trip below: a writer and a reader that
        // both shifted by the same hour would cancel out there and still agree.
        EXPECT_TRUE(w.XML().contains(QStringLiteral("<DocDate>%1</DocDate>").arg(QString::fromLatin1(c.text))));
        // Allows a difference of a few last binary digits only, so a shift of one hour, 1/24 of a
        // day, cannot pass.
        EXPECT_DOUBLE_EQ(ParseDocExchange(w.Encoded()).DocDate().Value, c.stored.Value);
    }
    // The Bulgarian form in the skipped and the repeated hour.
    for (const auto& [text, want] : {std::pair{"30.03.2025 03:30:00", At(2025, 3, 30, 3, 30, 0)},
                                     std::pair{"26.10.2025 03:30", At(2025, 10, 26, 3, 30, 0)}}) {
        SCOPED_TRACE(text);
        // The QByteArray at the front makes the + join texts; a literal and a char pointer cannot
        // be added.
        TXMLDocExchange x = ParseDocExchange(QByteArray("<DocExchange><DocDate>") + text + "</DocDate></DocExchange>");
        EXPECT_DOUBLE_EQ(x.DocDate().Value, want.Value);
    }
    // A moment with its zone is the workstation's time of it: 01:30 UTC on the
    // spring day is 04:30 summer time in Sofia.
    TXMLDocExchange z = ParseDocExchange("<DocExchange><DocDate>2025-03-30T01:30:00Z</DocDate></DocExchange>");
    // 01:30 UTC lies half an hour after the change at 01:00 UTC, so the offset is three hours.
    // With the winter offset of two, the result would be 03:30, in the skipped hour.
    EXPECT_DOUBLE_EQ(z.DocDate().Value, At(2025, 3, 30, 4, 30, 0).Value);
}

TEST(ExchangeEdges, ADocDateThatIsNoDateIsRefusedNamingTheField)
{
    TZone sofia("Europe/Sofia");
    for (const char* text : {"31.02.2025", "2025-13-01T00:00:00", "2025-03-30T25:00:00", "утре"}) {
        SCOPED_TRACE(text);
        // The parse accepts the file although its date is bad. DocDate is examined only when it is
        // asked for, so a caller must be ready for EConvertError at the getter too.
        TXMLDocExchange x = ParseDocExchange(QByteArray("<DocExchange><DocDate>") + text + "</DocDate></DocExchange>");
        try {
            x.DocDate();
            ADD_FAILURE() << "read as a date";
        } catch (const tbx::EConvertError& e) {
            // The refused text is quoted as it stood in the file, so a clerk can search for it.
            EXPECT_EQ(e.Message(), QStringLiteral("Елементът DocDate съдържа „%1“, което не е дата").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(ExchangeEdges, WhyAFileIsRefused)
{
    const QByteArray cp1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
    // These two lengths are past what the reader accepts for a name and for a text. The overlong
    // name never becomes an open element, so the message names its parent, DocExchange; the large
    // text is reported in DocAbout, which is already open.
    QByteArray longName(60000, 'a');
    QByteArray bigText(11000000, 'a');
    struct Case { const char* name; QByteArray bytes; QString message; };
    const Case cases[] = {
        {"a byte windows-1251 does not have",
         cp1251 + "<DocExchange>\n<object>\n<ObjName>" + tbx::ToCp1251(QStringLiteral("Бор")) + "\x98 x</ObjName>\n</object>\n</DocExchange>",
         QStringLiteral("Файлът за обмен съдържа байт 0x98, който не е знак в кодировката windows-1251 (ред 4, елемент ObjName)")},
        {"a byte that is no UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DocExchange>\n<DocAbout>a\xC3\x28</DocAbout>\n</DocExchange>",
         QStringLiteral("Файлът за обмен съдържа байт 0xC3, който не е знак в кодировката UTF-8 (ред 3, елемент DocAbout)")},
        {"a name too long", "<DocExchange><" + longName + "/></DocExchange>",
         QStringLiteral("Файлът за обмен съдържа текст, по-голям от допустимия (ред 1, елемент DocExchange)")},
        {"a text too large", "<DocExchange><DocAbout><![CDATA[" + bigText + "]]></DocAbout></DocExchange>",
         QStringLiteral("Файлът за обмен съдържа текст, по-голям от допустимия (ред 1, елемент DocAbout)")},
        {"a broken XML", "<DocExchange>\n<object>\n</DocExchange>",
         QStringLiteral("Файлът не е файл за обмен: не е правилен XML (ред 3, елемент object)")},
        {"no XML at all", "просто текст", QStringLiteral("Файлът не е файл за обмен: не е правилен XML (ред 1)")},
        {"empty", "  \n", QStringLiteral("Файлът не е файл за обмен: той е празен")},
        {"another root", "<Other/>", QStringLiteral("Файлът не е файл за обмен: липсва елементът DocExchange")},
        {"a DOCTYPE with an entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE DocExchange [<!ENTITY a \"x\">]>\n<DocExchange><DocAbout>&a;</DocAbout></DocExchange>",
         QStringLiteral("Файлът за обмен съдържа декларация на тип документ (DOCTYPE), каквато файлът за обмен няма; "
                        "файлът не е прочетен")},
        {"a DOCTYPE with an external entity",
         "<!DOCTYPE DocExchange SYSTEM \"file:///etc/passwd\">\n<DocExchange/>",
         QStringLiteral("Файлът за обмен съдържа декларация на тип документ (DOCTYPE), каквато файлът за обмен няма; "
                        "файлът не е прочетен")},
        {"an XInclude",
         "<DocExchange xmlns:xi=\"http://www.w3.org/2001/XInclude\"><DocAbout><xi:include href=\"/etc/passwd\" "
         "parse=\"text\"/></DocAbout></DocExchange>",
         QStringLiteral("Файлът за обмен включва други файлове (XInclude), каквото файлът за обмен няма; файлът не е прочетен")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRefusal r = Refusal(c.bytes);
        // EXPECT and not ASSERT, so that one wrong case does not hide the results of those after
        // it.
        EXPECT_TRUE(r.Refused);
        EXPECT_EQ(r.Message.toStdString(), c.message.toStdString());
        EXPECT_EQ(r.Stderr, "");
    }
    // The handlers are the thread's own again: a good file still reads.
    EXPECT_EQ(ParseDocExchange("<DocExchange><DocNumber>7</DocNumber></DocExchange>").DocNumber(), "7");
}

TEST(ExchangeEdges, TheFileIsRenamedIntoPlace)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/обмен.xml");
    TXMLDocExchange x = NewDocExchange();
    x.SetDocNumber(QStringLiteral("ТО-1"));
    x.SaveToFile(name);
    x.SetDocNumber(QStringLiteral("ТО-2"));
    // The second save meets the file of the first one and must replace it; the number read back
    // shows which of the two stands there.
    x.SaveToFile(name);
    EXPECT_EQ(LoadDocExchange(name).DocNumber(), "ТО-2");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    // The mask drops the bits for the kind of file and leaves the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("обмен.xml")});

    // A write that fails (a folder stands at the name) leaves what stood there
    // and no temporary file.
    const QString blocked = dir.path() + QStringLiteral("/папка.xml");
    ASSERT_TRUE(QDir().mkdir(blocked));
    // A failed write is an EProgramError, while a file refused on reading is an EConvertError;
    // callers can tell the two apart by type.
    EXPECT_THROW(x.SaveToFile(blocked), tbx::EProgramError);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // QDir::Files leaves out the folder made above, so one name is expected although two entries
    // exist. QDir::Hidden is there so that a left-over temporary file with a leading dot would be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("обмен.xml")});
    // A link at the name is never written through.
    const QString target = dir.path() + QStringLiteral("/чужд.txt");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("чужд");
    // Closed before the save so that the text is on the disk, and so that the same QFile can be
    // opened again below for reading.
    t.close();
    const QString link = dir.path() + QStringLiteral("/връзка.xml");
    // Makes a symbolic link at the second name that points to the first. The save must refuse it,
    // and the text behind it must stay as it was.
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_THROW(x.SaveToFile(link), tbx::EProgramError);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("чужд"));
}

namespace {
// A class of its own, because gtest wants one fixture class for all tests of a suite and the
// ExchangeEdges tests above use none.
class ExchangeEdgesStored : public vnotest::RegisterTest {};
} // namespace

// A stored registration time in the hour a clock change skips or repeats
// reaches the file as it is stored, and reads back the same.
TEST_F(ExchangeEdgesStored, AStoredTimeInAClockChangeIsWrittenAsItStands)
{
    TZone sofia("Europe/Sofia");
    InsertSampleRegister();
    for (const char* stored : {"2025-03-30 03:30:00", "2025-10-26 03:30:00"}) {
        SCOPED_TRACE(stored);
        Exec(QString("update documents set doc_dtzav = '%1' where doc_id = 9001").arg(stored));
        TOImpExp exchange;
        exchange.Init(hqe->GetHQDoc(), &Db());
        // Both passes write to the same name, so the second export also replaces the file of the
        // first.
        const QString file = Temp() + "/dst.xml";
        exchange.ExportTO(vnotest::kDocId, vnotest::kObjId, edtDeclaration, file);
        TXMLDocExchange x = LoadDocExchange(file);
        QString text = QString::fromLatin1(stored);
        // The ten characters of the date take places 0 to 9, so place 10 is the blank before the
        // hour; with T there the text has the form the file uses.
        text[10] = QChar('T');
        EXPECT_TRUE(x.XML().contains("<DocDate>" + text + "</DocDate>")) << x.XML().toStdString();
        // In this format nn is the minutes, since mm is already the month.
        EXPECT_EQ(tbx::FormatDateTime("yyyy-mm-dd hh:nn:ss", x.DocDate()), QString::fromLatin1(stored));
    }
}
