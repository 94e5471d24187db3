// The exchange file of the tourist-object register, 10,000 files a run: the
// binder filling a whole document (document, holder, object with its full
// address) and saving it, against a bare libxml2 text writer writing the same
// elements with the same texts in the same encoding (straight into the file,
// and into memory then put in place as the binder puts its file: a temporary
// name, renamed); and reading them back
// (every value the import reads) against bare libxml2 parsing the same files
// and taking every element's text. Both hold today; kept so they stay so.
#include "bench/BenchMain.h"
#include "vnobjects/exchange/toexchangexsd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vnobjects;

namespace {

// One iteration handles this many files, so the times reported are for the whole set and not for
// one file.
constexpr int kFiles = 10000;
// Holds the files of all benchmarks. Resetting it in main removes the directory with everything in
// it.
std::unique_ptr<QTemporaryDir> g_dir;

using TElements = std::vector<std::pair<const char*, QString>>;

// The values of file i, in the order the export makes them.
struct TFileValues {
    // The lists are read in two ways: the bare writers go through them in order and use the names,
    // the binder's writer picks the texts by position. An element added in the middle shifts the
    // indexes in writeWithBinder.
    TElements Head, Holder, Object, Address;
};

// The number i makes the files differ: file 7 has the document number "ТО-7/2024", HoldEIK
// 204567897 and ObjVardaID 3307. Some texts are chosen for the writers' edge cases: the "&" must
// be escaped, "≥" has no place in windows-1251 and has to be written as a character reference, and
// Block is empty.
TFileValues valuesOf(int i)
{
    const QString n = QString::number(i);
    return {
        {{"DocNumber", "ТО-" + n + "/2024"}, {"DocDate", "2024-03-05T09:30:00"}, {"DocType", "3"},
         {"DocTxtType", "Справка декларация"}, {"Version", "1.0"}, {"DocAbout", "Справка декларация за март № " + n}},
        {{"HoldName", "Родина Турс ЕООД " + n}, {"HoldEIK", QString::number(204567890 + i)}, {"HoldCity", "София"},
         {"HoldAddress", "ул. Шипка " + n}, {"HoldMOL", "Петър Петров"}, {"HoldEMail", "office" + n + "@rodina.bg"},
         {"HoldPhone", "02 111 222"}, {"HoldMobPhone", "0899 000 111"}},
        {{"ObjName", "Хотел „Родина“ & Ко " + n}, {"ObjCity", "София"}, {"ObjAddress", "бул. Витоша " + n},
         {"ObjPhone", "02 981 11 11"}, {"ObjManager", "Мария Иванова"}, {"ObjComment", "Сезонен – само лято, ≥ 40 места"},
         {"ObjType", "Хотел"}, {"ObjStatNumber", "СТ-" + n}, {"ObjCategory", "3"}, {"ObjZone", "Център"},
         {"ObjMobPhone", "0888 123 456"}, {"ObjEmail", "obj" + n + "@example.bg"}, {"ObjVardaID", QString::number(3300 + i)},
         {"ObjTobrixID", QString::number(500 + i)}, {"ObjCategorized", "true"}, {"ObjSymbolTaken", "false"},
         {"ObjCapacity", "120"}},
        {{"Municipality", "Столична"}, {"City", "София"}, {"NeigborHood", "Центъра"}, {"Zone", "Център"}, {"Street", "Витоша"},
         {"StreetNumber", "12"}, {"Block", ""}, {"Entrance", "А"}, {"Flour", "3"}, {"SchemaNumber", "7"}, {"PostCode", "1000"},
         {"Comment", "вход от двора"}, {"Rajon", "Средец"}},
    };
}

// Filled once by main before the first file is written, then read only, so making the values is
// not part of any measured time.
std::vector<TFileValues> g_values;

// The kind keeps the writers' files apart, as in "binder-7.xml" and "bare-7.xml". Each iteration
// writes over the files of the one before.
QString pathOf(const char* kind, int i)
{
    return g_dir->filePath(QStringLiteral("%1-%2.xml").arg(QString::fromLatin1(kind)).arg(i));
}

// Sets the fields in the order of the value lists. The parts got from holder(), object() and
// ObjFullAddress() belong to the document x, so what is set through them is in the file saved at
// the end.
void writeWithBinder(const TFileValues& v, const QString& path)
{
    TXMLDocExchange x = NewDocExchange();
    x.SetDocNumber(v.Head[0].second);
    // The date is built from numbers and not from Head[1]: 9.5 / 24 of a day is 09:30, the time in
    // the text "2024-03-05T09:30:00". If one changes, the other must too, or sameFiles reports a
    // difference.
    x.SetDocDate(tbx::TDateTime(tbx::EncodeDate(2024, 3, 5).Value + 9.5 / 24.0));
    x.SetDocType(v.Head[2].second.toInt());
    x.SetDocTxtType(v.Head[3].second);
    x.SetVersion(v.Head[4].second);
    x.SetDocAbout(v.Head[5].second);
    TXMLTHolder h = x.holder();
    h.SetHoldName(v.Holder[0].second);
    h.SetHoldEIK(v.Holder[1].second);
    h.SetHoldCity(v.Holder[2].second);
    h.SetHoldAddress(v.Holder[3].second);
    h.SetHoldMOL(v.Holder[4].second);
    h.SetHoldEMail(v.Holder[5].second);
    h.SetHoldPhone(v.Holder[6].second);
    h.SetHoldMobPhone(v.Holder[7].second);
    TXMLTObject o = x.object();
    o.SetObjName(v.Object[0].second);
    o.SetObjCity(v.Object[1].second);
    o.SetObjAddress(v.Object[2].second);
    o.SetObjPhone(v.Object[3].second);
    o.SetObjManager(v.Object[4].second);
    o.SetObjComment(v.Object[5].second);
    o.SetObjType(v.Object[6].second);
    o.SetObjStatNumber(v.Object[7].second);
    o.SetObjCategory(v.Object[8].second.toInt());
    o.SetObjZone(v.Object[9].second);
    o.SetObjMobPhone(v.Object[10].second);
    o.SetObjEmail(v.Object[11].second);
    o.SetObjVardaID(v.Object[12].second.toInt());
    o.SetObjTobrixID(v.Object[13].second.toInt());
    // These two stand for Object[14] and Object[15], the texts "true" and "false", which is why
    // the indexes go from 13 to 16.
    o.SetObjCategorized(tsYes);
    o.SetObjSymbolTaken(tsNo);
    o.SetObjCapacity(v.Object[16].second.toInt());
    TXMLTAddress a = o.ObjFullAddress();
    a.SetMunicipality(v.Address[0].second);
    a.SetCity(v.Address[1].second);
    a.SetNeigborHood(v.Address[2].second);
    a.SetZone(v.Address[3].second);
    a.SetStreet(v.Address[4].second);
    a.SetStreetNumber(v.Address[5].second);
    a.SetBlock(v.Address[6].second);
    a.SetEntrance(v.Address[7].second);
    a.SetFlour(v.Address[8].second);
    a.SetSchemaNumber(v.Address[9].second);
    a.SetPostCode(v.Address[10].second);
    a.SetComment(v.Address[11].second);
    a.SetRajon(v.Address[12].second);
    // Called for its effect on the document: the bare writers put an empty attachments element at
    // the end, and the files have to match.
    x.attachments();
    x.SaveToFile(path);
}

void writeElements(xmlTextWriterPtr w, const TElements& elements)
{
    for (const auto& [name, text] : elements) {
        // libxml2 takes UTF-8 whatever the encoding of the file. The array is a named variable so
        // that its bytes live through the call below, which also does the escaping.
        const QByteArray t = text.toUtf8();
        xmlTextWriterWriteElement(w, BAD_CAST name, BAD_CAST t.constData());
    }
}

// The part shared by both bare writers, so they differ only in where the output goes. The order of
// the elements is that of the binder's file: the address is nested in the object, after the
// object's own elements.
void writeDocument(xmlTextWriterPtr w, const TFileValues& v)
{
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterSetIndentString(w, BAD_CAST "  ");
    // From here on the writer converts the UTF-8 it is given to the encoding named in the
    // declaration.
    xmlTextWriterStartDocument(w, nullptr, "windows-1251", nullptr);
    xmlTextWriterStartElement(w, BAD_CAST "DocExchange");
    writeElements(w, v.Head);
    xmlTextWriterStartElement(w, BAD_CAST "holder");
    writeElements(w, v.Holder);
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, BAD_CAST "object");
    writeElements(w, v.Object);
    xmlTextWriterStartElement(w, BAD_CAST "ObjFullAddress");
    writeElements(w, v.Address);
    xmlTextWriterEndElement(w);
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, BAD_CAST "attachments");
    xmlTextWriterEndElement(w);
    // Also closes DocExchange, the one element still open at this point.
    xmlTextWriterEndDocument(w);
}

void writeBare(const TFileValues& v, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    xmlTextWriterPtr w = xmlNewTextWriterFilename(file.constData(), 0);
    writeDocument(w, v);
    // Freeing the writer flushes what is left and closes the file.
    xmlFreeTextWriter(w);
}

// The same, the file put in place as the binder puts it: written under a
// temporary name and renamed over the name.
void writeBareInPlace(const TFileValues& v, const QString& path)
{
    xmlBufferPtr buf = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buf, 0);
    writeDocument(w, v);
    // The writer must be freed before the buffer is measured, since its last output reaches the
    // buffer only then.
    xmlFreeTextWriter(w);
    const QByteArray file = QFile::encodeName(path);
    // The temporary name is the full path with a suffix, so it lies in the same directory and the
    // rename stays within one file system. mkstemp replaces the six X in this array, so the rename
    // below uses the name really created.
    QByteArray temp = file + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    const size_t len = size_t(xmlBufferLength(buf));
    // The steps depend on their order: each runs only if the one before it succeeded, and a short
    // write counts as a failure. The file is closed before it takes its final name.
    if (fd < 0 || ::write(fd, xmlBufferContent(buf), len) != ssize_t(len) || ::close(fd) != 0
        || ::rename(temp.constData(), file.constData()) != 0)
        std::fprintf(stderr, "%s cannot be written\n", file.constData());
    xmlBufferFree(buf);
}

// Every value the import reads.
size_t readWithBinder(const QString& path)
{
    TXMLDocExchange x = LoadDocExchange(path);
    // The sum makes every value read count for something and lets main see that a file was not
    // empty. It adds lengths and also plain numbers, so it is not meant to equal the sum of
    // readBare.
    size_t chars = size_t(x.DocNumber().size() + x.DocTxtType().size() + x.Version().size() + x.DocAbout().size());
    chars += size_t(x.DocType()) + (x.DocDate().IsZero() ? 0 : 1);
    TXMLTHolder h = x.holder();
    for (const QString& s : {h.HoldName(), h.HoldEIK(), h.HoldCity(), h.HoldAddress(), h.HoldMOL(), h.HoldEMail(), h.HoldPhone(),
                             h.HoldMobPhone()})
        chars += size_t(s.size());
    TXMLTObject o = x.object();
    for (const QString& s : {o.ObjName(), o.ObjCity(), o.ObjAddress(), o.ObjPhone(), o.ObjManager(), o.ObjComment(), o.ObjType(),
                             o.ObjStatNumber(), o.ObjLicNumber(), o.ObjZone(), o.ObjMobPhone(), o.ObjEmail(), o.ObjStatut()})
        chars += size_t(s.size());
    chars += size_t(o.ObjCategory() + o.ObjVardaID() + o.ObjTobrixID() + o.ObjCategorized() + o.ObjSymbolTaken() + o.ObjCapacity());
    TXMLTAddress a = o.ObjFullAddress();
    for (const QString& s : {a.Municipality(), a.City(), a.NeigborHood(), a.Zone(), a.Street(), a.StreetNumber(), a.Block(),
                             a.Entrance(), a.Flour(), a.SchemaNumber(), a.PostCode(), a.Comment(), a.Rajon()})
        chars += size_t(s.size());
    return chars;
}

// Collects the texts of the elements below n that have no element inside. An element with
// children, such as object, is entered and adds no text itself; an empty one, such as Block or
// attachments, adds an empty text. The node n must not be null.
void walk(xmlNodePtr n, std::vector<QString>& texts)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        bool leaf = true;
        for (xmlNodePtr g = c->children; g && leaf; g = g->next)
            leaf = g->type != XML_ELEMENT_NODE;
        if (!leaf) {
            walk(c, texts);
            continue;
        }
        // xmlNodeGetContent returns a new string that the caller frees; the text is copied into a
        // QString first.
        xmlChar* t = xmlNodeGetContent(c);
        texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(t)));
        xmlFree(t);
    }
}

size_t readBare(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    // No encoding is passed, so the parser takes windows-1251 from the file's own declaration. The
    // options forbid network access and keep parser messages off stderr.
    xmlDocPtr doc = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::vector<QString> texts;
    walk(xmlDocGetRootElement(doc), texts);
    // The tree can go here because the texts are copies of their own.
    xmlFreeDoc(doc);
    size_t chars = 0;
    for (const QString& t : texts)
        chars += size_t(t.size());
    return chars;
}

// Making the path is inside the measured time, but all three writers do it alike, so it weighs
// equally on both sides of each ratio.
void BM_WriteBare(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kFiles; ++i)
            writeBare(g_values[size_t(i)], pathOf("bare", i));
    state.counters["files"] = kFiles;
}
// The name of the run, with its minimum time and "real_time", is the key under which the summary
// finds it; all five registrations must keep the same MinTime.
BENCHMARK(BM_WriteBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_WriteBareInPlace(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kFiles; ++i)
            writeBareInPlace(g_values[size_t(i)], pathOf("place", i));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_WriteBareInPlace)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_WriteBinder(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kFiles; ++i)
            writeWithBinder(g_values[size_t(i)], pathOf("binder", i));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_WriteBinder)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The sums over one pass through the files, set back to zero in each iteration so that they don't
// grow with the number of iterations.
size_t g_bareChars = 0, g_binderChars = 0;

// Reads the files written by the binder, the same ones BM_ReadBinder reads, so both readers parse
// identical bytes.
void BM_ReadBare(benchmark::State& state)
{
    for (auto _ : state) {
        g_bareChars = 0;
        for (int i = 0; i < kFiles; ++i)
            g_bareChars += readBare(pathOf("binder", i));
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_ReadBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_ReadBinder(benchmark::State& state)
{
    for (auto _ : state) {
        g_binderChars = 0;
        for (int i = 0; i < kFiles; ++i)
            g_binderChars += readWithBinder(pathOf("binder", i));
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_ReadBinder)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        // Rebuilds the full name of a run from its function's name: "BM_ReadBare" becomes
        // "BM_ReadBare/min_time:2.000/real_time".
        auto ms = [&](const char* name) { return ms_[std::string(name) + "/min_time:2.000/real_time"]; };
        std::printf("\n%d files a run\n", kFiles);
        std::printf("writer %.1f ms, bare libxml2 writer %.1f ms, ratio %.2f\n", ms("BM_WriteBinder"), ms("BM_WriteBare"),
                    ms("BM_WriteBinder") / ms("BM_WriteBare"));
        std::printf("writer %.1f ms, bare libxml2 writer putting the file in place alike %.1f ms, ratio %.2f\n", ms("BM_WriteBinder"),
                    ms("BM_WriteBareInPlace"), ms("BM_WriteBinder") / ms("BM_WriteBareInPlace"));
        std::printf("reader %.1f ms, bare libxml2 %.1f ms, ratio %.2f\n", ms("BM_ReadBinder"), ms("BM_ReadBare"),
                    ms("BM_ReadBinder") / ms("BM_ReadBare"));
    }
};

// Both writers' files hold the same elements and texts, the reader's values
// are those written.
bool sameFiles()
{
    // Takes the first two files, the middle one and the last: 0, 1, 5000 and 9999.
    for (int i : {0, 1, kFiles / 2, kFiles - 1}) {
        writeWithBinder(g_values[size_t(i)], pathOf("binder", i));
        writeBare(g_values[size_t(i)], pathOf("bare", i));
        writeBareInPlace(g_values[size_t(i)], pathOf("place", i));
        // The files are loaded again through the binder and compared as XML() gives them, not byte
        // by byte. The third file, put in place by rename, is checked against the same text below.
        const QString a = LoadDocExchange(pathOf("binder", i)).XML();
        const QString b = LoadDocExchange(pathOf("bare", i)).XML();
        if (a != b || LoadDocExchange(pathOf("place", i)).XML() != a) {
            std::fprintf(stderr, "file %d differs:\n%s\n----\n%s\n", i, a.toUtf8().constData(), b.toUtf8().constData());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // No widget is used here, so a core application is enough and no platform has to be set.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_dir = std::make_unique<QTemporaryDir>();
    for (int i = 0; i < kFiles; ++i)
        g_values.push_back(valuesOf(i));
    // Stops before anything is measured if the writers disagree, since their times would then be
    // for different work.
    if (!sameFiles())
        return 1;
    // Writes the whole set before the benchmarks start, so the two readers find their files even
    // when a filter on the command line leaves the writers out.
    for (int i = 0; i < kFiles; ++i)
        writeWithBinder(g_values[size_t(i)], pathOf("binder", i));
    // One file is read both ways as a trial: a sum of 0 means that nothing came back, and timing
    // such a reader would say nothing.
    if (readWithBinder(pathOf("binder", 7)) == 0 || readBare(pathOf("binder", 7)) == 0)
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    g_dir.reset();
    return 0;
}
