/*
 * Reads, edits and writes the DocExchange XML tree on top of libxml2. Light node wrappers each
 * hold a raw node pointer plus a shared pointer to the document, so the tree lives as long as some
 * wrapper does, unless the caller owns it. A tree comes from NewDocExchange, ParseDocExchange,
 * LoadDocExchange or GetDocExchange, and the root wrapper refuses a tree without a DocExchange
 * root. Setters filter out characters XML forbids and note them in the shared document. Output
 * goes through XML, Encoded and SaveToFile, which build the text by hand, convert it to
 * windows-1251 and replace the target by rename.
 */
#include "vnobjects/exchange/toexchangexsd.h"

#include "host/hqbase/TbxCommon.h"
#include "platform/rtl/Cp1251.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnobjects {

// The one owner of a libxml2 tree, shared by all wrappers made from it. Copying it would free the
// tree twice, so it is passed only by shared pointer.
struct TExchangeDocument {
    xmlDocPtr doc = nullptr;
    // False for a tree taken over by GetDocExchange, which its caller frees.
    bool owned = true;
    // Grows with each setter that had to leave characters out, whichever node it worked on;
    // nothing here empties it.
    QStringList dropped;
    ~TExchangeDocument()
    {
        if (owned && doc)
            xmlFreeDoc(doc);
    }
};

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A null name accepts any element. The comparison is on the local name, so a namespace prefix
// makes no difference.
bool isElement(xmlNodePtr n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && (!name || xmlStrcmp(n->name, X(name)) == 0);
}

// Looks at direct children only and gives the first match; a null parent gives null.
xmlNodePtr findChild(xmlNodePtr parent, const char* name)
{
    for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
        if (isElement(n, name))
            return n;
    return nullptr;
}

// Text and CDATA only: entity references are never expanded.
QString ownText(xmlNodePtr node)
{
    // The bytes of all pieces are joined before decoding, so text split over several nodes comes
    // out as one string.
    QByteArray utf8;
    for (xmlNodePtr n = node->children; n; n = n->next)
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            utf8 += reinterpret_cast<const char*>(n->content);
    return QString::fromUtf8(utf8);
}

// The characters XML 1.0 forbids: controls below 0x20 other than tab, LF and CR, the surrogate
// range, and U+FFFE and U+FFFF.
bool xmlAllowed(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

QString withoutIllegal(const QString& value, const char* element, QStringList& dropped)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        char32_t c = value[i].unicode();
        int width = 1;
        // A proper pair is judged as one code point. A lone half keeps its value in D800 to DFFF
        // and is therefore dropped by xmlAllowed.
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(value[i], value[i + 1]);
            width = 2;
        }
        // A vertical tab in DocDate, for example, is left out and noted as "DocDate: U+000B".
        if (xmlAllowed(c))
            out += value.mid(i, width);
        else
            dropped << QStringLiteral("%1: U+%2")
                           .arg(QString::fromLatin1(element), QString::number(uint(c), 16).toUpper().rightJustified(4, QChar('0')));
        // Steps over the second half of a pair; the loop's own increment covers the first.
        i += width - 1;
    }
    return out;
}

// Quotes need no escape because the result is used only as element text, never inside an
// attribute.
QString escaped(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;   // a parser would fold a bare CR
        default: out += c;
        }
    }
    return out;
}

// Writes elements and their text only; attributes, comments and namespace prefixes do not reach
// the output. An element with child elements is written without its own text, since the line
// breaks and indents are made anew here.
void writeElement(xmlNodePtr n, int depth, QString& out)
{
    const QString indent(depth * 2, QChar(' '));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    bool hasElements = false;
    for (xmlNodePtr c = n->children; c && !hasElements; c = c->next)
        hasElements = c->type == XML_ELEMENT_NODE;
    if (hasElements) {
        out += indent + QChar('<') + name + QStringLiteral(">\n");
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                writeElement(c, depth + 1, out);
        out += indent + QStringLiteral("</") + name + QStringLiteral(">\n");
        return;
    }
    const QString text = ownText(n);
    // Empty text gives the short form, so an element set to an empty string and one never filled
    // look the same in the output.
    if (text.isEmpty())
        out += indent + QChar('<') + name + QStringLiteral("/>\n");
    else
        out += indent + QChar('<') + name + QChar('>') + escaped(text) + QStringLiteral("</") + name
            + QStringLiteral(">\n");
}

[[noreturn]] void notAnInteger(const char* element, const QString& text)
{
    throw tbx::EConvertError(QStringLiteral("Елементът %1 трябва да съдържа цяло число, а съдържа „%2“")
                                 .arg(QString::fromLatin1(element), text));
}

// Blanks around the number are allowed and empty text counts as 0: " 12 " gives 12, while "1.5" or
// a value beyond int throws an error naming the element.
int toInteger(const char* element, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        notAnInteger(element, text);
    return v;
}

// The stored date-time as it stands, as day and time of day: no local-time
// conversion, so a time in the hour a clock change skips or repeats keeps
// its value.
constexpr double kMsPerDay = 86400000.0;
// Day 0 of a TDateTime; whole days are counted from here, and earlier dates are negative.
const QDate kEpochDay(1899, 12, 30);

tbx::TDateTime combine(const QDate& d, const QTime& t)
{
    const double days = double(kEpochDay.daysTo(d));
    const double frac = double(t.msecsSinceStartOfDay()) / kMsPerDay;
    return tbx::TDateTime(days >= 0 ? days + frac : days - frac);
}

// The reverse of combine: -1.25 splits into day -1 and 0.25 of a day, which is 06:00 on
// 29.12.1899.
void split(tbx::TDateTime v, QDate& d, QTime& t)
{
    const double whole = std::trunc(v.Value);
    long long ms = std::llround(std::fabs(v.Value - whole) * kMsPerDay);
    long long day = (long long)whole;
    // Rounding to milliseconds can fill the whole day, for which QTime has no value. A positive
    // value a hair below 45001 thus becomes day 45001 at 00:00 instead of an invalid time.
    if (ms >= (long long)kMsPerDay) {
        ms -= (long long)kMsPerDay;
        day += v.Value >= 0 ? 1 : -1;
    }
    d = kEpochDay.addDays(day);
    t = QTime::fromMSecsSinceStartOfDay(int(ms));
}

[[noreturn]] void notADate(const QString& text)
{
    throw tbx::EConvertError(QStringLiteral("Елементът DocDate съдържа „%1“, което не е дата").arg(text));
}

// "yyyy-MM-ddTHH:mm[:ss[.zzz]]" with an optional zone, "dd.MM.yyyy[ HH:mm[:ss]]".
tbx::TDateTime parseDocDate(const QString& t)
{
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3})\\d*)?)?)?(Z|[+-]\\d{2}:?\\d{2})?$"));
    static const QRegularExpression bg(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    QDate d;
    QTime tm;
    QString zone;
    if (const auto m = iso.match(t); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Groups that did not take part are empty and read as 0, so a date alone means midnight. A
        // fraction is padded on the right: ".5" becomes 500 ms; digits after the third are
        // ignored.
        tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                   m.captured(7).leftJustified(3, QChar('0')).toInt());
        zone = m.captured(8);
    } else if (const auto b = bg.match(t); b.hasMatch()) {
        d = QDate(b.captured(3).toInt(), b.captured(2).toInt(), b.captured(1).toInt());
        tm = QTime(b.captured(4).toInt(), b.captured(5).toInt(), b.captured(6).toInt());
    } else {
        notADate(t);
    }
    // The patterns check only the count of digits; a 30 February or an hour of 25 is caught here.
    if (!d.isValid() || !tm.isValid())
        notADate(t);
    if (zone.isEmpty())
        return combine(d, tm);
    // A time with its zone is a moment: it is read as the workstation's time of it.
    QString z = zone;
    int offset = 0;
    if (z != QLatin1String("Z")) {
        z.remove(QChar(':'));
        // Seconds east of UTC: "+02:00" becomes "+0200" and gives (2 * 60 + 0) * 60 = 7200;
        // "-0330" gives -12600.
        offset = (z.mid(1, 2).toInt() * 60 + z.mid(3, 2).toInt()) * 60 * (z.startsWith(QChar('-')) ? -1 : 1);
    }
    // The conversion can move the date as well as the time, so both parts are taken from the
    // converted value.
    const QDateTime local = QDateTime(d, tm, QTimeZone(offset)).toLocalTime();
    return combine(local.date(), local.time());
}

// The root becomes part of the document once set, so freeing the document frees it too.
std::shared_ptr<TExchangeDocument> newDocument()
{
    auto d = std::make_shared<TExchangeDocument>();
    d->doc = xmlNewDoc(X("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, X("DocExchange"));
    xmlDocSetRootElement(d->doc, root);
    return d;
}

// Run by the root wrapper's constructor, so every way of getting a tree passes this check. The
// node returned still belongs to the document.
xmlNodePtr rootOf(const std::shared_ptr<TExchangeDocument>& d)
{
    xmlNodePtr root = d->doc ? xmlDocGetRootElement(d->doc) : nullptr;
    if (!root || !isElement(root, "DocExchange"))
        throw tbx::EConvertError(QStringLiteral("Файлът не е файл за обмен: липсва елементът DocExchange"));
    return root;
}

} // namespace

// ------------------------------------------------------------------ nodes

TXMLExchangeNode::TXMLExchangeNode(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node)
    : doc_(std::move(doc)), node_(node)
{
}

bool TXMLExchangeNode::HasChild(const char* name) const { return findChild(node_, name) != nullptr; }

int TXMLExchangeNode::ChildCount() const
{
    int n = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        n += c->type == XML_ELEMENT_NODE;
    return n;
}

// A created child goes after the existing ones, so the order of new elements is the order in which
// they were first asked for.
_xmlNode* TXMLExchangeNode::child(const char* name, bool create)
{
    xmlNodePtr n = findChild(node_, name);
    if (!n && create)
        n = xmlNewChild(node_, nullptr, X(name), nullptr);
    return n;
}

// Reading through here adds the element, empty, when it is missing, and it then shows in the
// output. optText reads without changing the tree.
QString TXMLExchangeNode::text(const char* name) { return ownText(child(name, true)); }

// Tells a missing element (nullopt) from an empty one (empty string).
std::optional<QString> TXMLExchangeNode::optText(const char* name) const
{
    xmlNodePtr n = findChild(node_, name);
    if (!n)
        return std::nullopt;
    return ownText(n);
}

void TXMLExchangeNode::setText(const char* name, const QString& value)
{
    xmlNodePtr n = child(name, true);
    const QString clean = withoutIllegal(value, name, doc_->dropped);
    // xmlNodeSetContent would read '&' as the start of a reference.
    xmlNodeSetContent(n, nullptr);
    // xmlNodeAddContent takes the string literally, so '&' and '<' stay plain characters in the
    // tree and are escaped only on writing.
    if (!clean.isEmpty())
        xmlNodeAddContent(n, X(clean.toUtf8().constData()));
}

int TXMLExchangeNode::integer(const char* name) { return toInteger(name, text(name)); }

// A missing element gives 0, as an empty one does, and is not created; integer gives the same
// number but adds the element.
int TXMLExchangeNode::optInteger(const char* name) const { return toInteger(name, optText(name).value_or(QString())); }

void TXMLExchangeNode::setInteger(const char* name, long long value) { setText(name, QString::number(value)); }

// Only the words true and false count, in any letter case. Everything else, "1" and a missing
// element included, is not stated.
unsigned char TXMLExchangeNode::triState(const char* name) const
{
    const QString t = optText(name).value_or(QString()).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return tsYes;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return tsNo;
    return tsNotStated;
}

void TXMLExchangeNode::setTriState(const char* name, unsigned char value)
{
    if (value == tsYes || value == tsNo) {
        setText(name, value == tsYes ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    }
    // Not stated: no element, and none left over from an earlier value.
    if (xmlNodePtr n = findChild(node_, name)) {
        // xmlFreeNode does not detach the node from its neighbours; without the unlink the tree
        // would keep pointers to freed memory.
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
}

// Adds an empty ObjFullAddress when there is none, so even a look at the address can change the
// tree.
TXMLTAddress TXMLTObject::ObjFullAddress() { return TXMLTAddress(doc_, child("ObjFullAddress", true)); }

// ------------------------------------------------------------ attachments

int TXMLAttachments::Count() const
{
    int n = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        n += isElement(c, "AttachName");
    return n;
}

// The index counts AttachName elements from 0 and passes over other nodes. A negative index or one
// past the last throws.
QString TXMLAttachments::AttachName(int i) const
{
    int k = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (isElement(c, "AttachName") && k++ == i)
            return ownText(c);
    throw tbx::EProgramError(QStringLiteral("Няма приложение с пореден номер %1").arg(i));
}

void TXMLAttachments::Add(const QString& name) { Insert(Count(), name); }

// Puts the name before the attachment now at that index. When none is there, as with index equal
// to Count() or a negative one, the name goes to the end; that is how Add works.
void TXMLAttachments::Insert(int index, const QString& name)
{
    // The item belongs to no tree until it is linked in below, which makes it the document's to
    // free.
    xmlNodePtr item = xmlNewNode(nullptr, X("AttachName"));
    const QString clean = withoutIllegal(name, "AttachName", doc_->dropped);
    if (!clean.isEmpty())
        xmlNodeAddContent(item, X(clean.toUtf8().constData()));
    xmlNodePtr before = nullptr;
    int k = 0;
    for (xmlNodePtr c = node_->children; c && !before; c = c->next)
        if (isElement(c, "AttachName") && k++ == index)
            before = c;
    if (before)
        xmlAddPrevSibling(before, item);
    else
        xmlAddChild(node_, item);
}

// ------------------------------------------------------------------ root

TXMLDocExchange::TXMLDocExchange(std::shared_ptr<TExchangeDocument> doc) : TXMLExchangeNode(doc, rootOf(doc)) {}

// An empty or missing date reads as the present moment, so two calls can give different values.
// The missing element is created by the read.
tbx::TDateTime TXMLDocExchange::DocDate()
{
    const QString t = text("DocDate").trimmed();
    if (t.isEmpty())
        return tbx::Now();
    return parseDocDate(t);
}

void TXMLDocExchange::SetDocDate(tbx::TDateTime d)
{
    // A zero date is stored as an empty element, which DocDate later reads back as the current
    // time, not as zero.
    if (d.IsZero()) {
        setText("DocDate", QString());
        return;
    }
    QDate day;
    QTime time;
    split(d, day, time);
    // Written without a zone and without milliseconds: 45000.25 becomes 2023-03-15T06:00:00, which
    // parseDocDate reads back unshifted.
    setText("DocDate", day.toString(QStringLiteral("yyyy-MM-dd")) + QChar('T') + time.toString(QStringLiteral("HH:mm:ss")));
}

// Each call gives a new wrapper over the same child, created if missing, so changes made through
// one are seen through the others.
TXMLTHolder TXMLDocExchange::holder() { return TXMLTHolder(doc_, child("holder", true)); }
TXMLTObject TXMLDocExchange::object() { return TXMLTObject(doc_, child("object", true)); }
TXMLAttachments TXMLDocExchange::attachments() { return TXMLAttachments(doc_, child("attachments", true)); }

QString TXMLDocExchange::XML() const
{
    // The heading names windows-1251 although the string is UTF-16, so the text must go through
    // Encoded before it is stored as bytes.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
    writeElement(node_, 0, out);
    return out;
}

QByteArray TXMLDocExchange::Encoded() const { return tbx::ToCp1251XmlSafe(XML()); }

void TXMLDocExchange::SaveToFile(const QString& fileName) const
{
    // Encoded before anything on disk is touched, so an exception from the conversion leaves no
    // temporary file.
    const QByteArray bytes = Encoded();
    const QByteArray path = QFile::encodeName(fileName);
    auto fail = [&](int err) {
        throw tbx::EProgramError(QStringLiteral("Файлът %1 не може да бъде записан: %2")
                                     .arg(fileName, QString::fromLocal8Bit(std::strerror(err))));
    };
    // A file already there must be the user's own plain file.
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link is refused as not regular, even one that
    // leads to the user's own file. A name not yet in use passes.
    if (::lstat(path.constData(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
        fail(EPERM);
    // Written under a temporary name in the same folder and renamed into
    // place: the name never holds part of a file. mkstemp makes it 0600. The
    // file is handed to the register program at once and lives in the
    // temporary folder: it is not forced to the disk (that made every
    // hand-over wait on the disk for nothing a reader could see).
    QByteArray temp = QFile::encodeName(QFileInfo(fileName).absolutePath() + QStringLiteral("/.")
                                        + QFileInfo(fileName).fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the X's in temp with the name it chose, so temp is the real name from here
    // on.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail(errno);
    // The error number comes in as a value, because close and unlink may change errno before the
    // message is built.
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.constData());
        fail(err);
    };
    qsizetype done = 0;
    // write may take fewer bytes than offered, so the rest is offered again from where it stopped;
    // an interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        done += n;
    }
    // A late write error can surface at close. abandon is not used here, since it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        fail(err);
    }
    // rename puts the new file in place of an old one in a single step; on failure the old file is
    // still whole and the temporary one is removed.
    if (::rename(temp.constData(), path.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        fail(err);
    }
}

QStringList TXMLDocExchange::DroppedCharacters() const { return doc_->dropped; }

// Lends the raw tree without giving up its ownership: it is valid only while a wrapper of this
// document, or the caller of GetDocExchange, keeps it.
_xmlDoc* TXMLDocExchange::Document() const { return doc_->doc; }

// ------------------------------------------------------------ unit routines

TXMLDocExchange NewDocExchange() { return TXMLDocExchange(newDocument()); }

namespace {

struct TParseError {
    int Domain = 0, Code = 0, Line = 0, Column = 0;
    QString Text;
};

// Copies what is needed out of the record, since libxml2 keeps ownership of it and may reuse it
// for the next message. int2 carries the column.
void collectError(void* ctx, xmlErrorPtr e)
{
    if (!e)
        return;
    static_cast<QList<TParseError>*>(ctx)->append(
        {e->domain, e->code, e->line, e->int2, e->message ? QString::fromUtf8(e->message).trimmed() : QString()});
}

void ignoreGeneric(void*, const char*, ...) {}

// libxml2's handlers of this thread go to a list for the time of one parse.
class TErrorCapture {
public:
    // The old handlers are read before the new ones are set, so that the destructor can put them
    // back even when the parse throws.
    TErrorCapture()
        : prevStructured_(xmlStructuredError), prevStructuredCtx_(xmlStructuredErrorContext),
          prevGeneric_(xmlGenericError), prevGenericCtx_(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(&errors, collectError);
        xmlSetGenericErrorFunc(nullptr, ignoreGeneric);
    }
    ~TErrorCapture()
    {
        xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
        xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
    }
    // libxml2 holds the address of this object's error list, which a copy would not share.
    TErrorCapture(const TErrorCapture&) = delete;
    TErrorCapture& operator=(const TErrorCapture&) = delete;
    QList<TParseError> errors;

private:
    xmlStructuredErrorFunc prevStructured_;
    void* prevStructuredCtx_;
    xmlGenericErrorFunc prevGeneric_;
    void* prevGenericCtx_;
};

// Searches the first 200 bytes, read as Latin-1 so that each byte is one character. Without a
// declared encoding the XML default, UTF-8, applies.
QString declaredEncoding(const QByteArray& data)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto m = decl.match(QString::fromLatin1(data.left(200)));
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("UTF-8");
}

// The first byte that is no character of the encoding, or -1.
qsizetype badByte(const QByteArray& data, const QString& encoding)
{
    const QString enc = encoding.toLower();
    if (enc == QLatin1String("windows-1251") || enc == QLatin1String("cp1251"))
        return data.indexOf(char(0x98));   // the one byte windows-1251 leaves undefined
    // Other encodings are not checked; -1 then means unknown, and parseFailure words its message
    // without a place.
    if (enc != QLatin1String("utf-8") && enc != QLatin1String("utf8"))
        return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Refuses a byte that cannot start a character, the lead bytes C0 and C1, which could only
        // encode ASCII in a longer form, and a sequence cut off by the end of the data.
        if (len == 0 || (len == 2 && c < 0xC2) || i + len > n)
            return i;
        for (int k = 1; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += len;
    }
    return -1;
}

// Line and innermost open element at a byte offset (the whole text when -1).
struct TPlace {
    int Line = 1;
    QString Element;
};

TPlace placeAt(const QByteArray& data, qsizetype offset)
{
    // Works on plain bytes without the parser, because it is needed when parsing failed and there
    // is no tree.
    const QByteArray head = offset < 0 ? data : data.left(offset);
    TPlace p;
    p.Line = int(head.count('\n')) + 1;
    QStringList open;
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z_][A-Za-z0-9_.:-]*)[^<>]*?(/?)>"));
    for (auto it = tag.globalMatch(QString::fromLatin1(head)); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(3).isEmpty())
            continue;   // an empty element
        // An opening tag is pushed, and a closing tag pops only its own match, so broken nesting
        // does not empty the list. After "<DocExchange><object><a/>" the innermost open element is
        // object.
        if (m.captured(1).isEmpty())
            open << m.captured(2);
        else if (!open.isEmpty() && open.last() == m.captured(2))
            open.removeLast();
    }
    if (!open.isEmpty())
        p.Element = open.last();
    return p;
}

QString where(const TPlace& p)
{
    if (p.Element.isEmpty())
        return QStringLiteral("ред %1").arg(p.Line);
    const QString name = p.Element.size() > 60 ? p.Element.left(60) + QChar(0x2026) : p.Element;
    return QStringLiteral("ред %1, елемент %2").arg(p.Line).arg(name);
}

// The byte offset of a line and column as the parser counts them (from 1).
qsizetype offsetOf(const QByteArray& data, int line, int column)
{
    qsizetype at = 0;
    for (int l = 1; l < line && at >= 0; ++l) {
        at = data.indexOf('\n', at);
        if (at >= 0)
            ++at;
    }
    if (at < 0)
        return data.size();
    // Column 1 is the line's first byte, and column 0 is treated the same; the result never passes
    // the end of the data.
    return std::min<qsizetype>(data.size(), at + std::max(0, column - 1));
}

// The parser's own messages go only to the debug output; the exception carries just the readable
// text.
[[noreturn]] void refuse(const QString& text, const QList<TParseError>& errors)
{
    for (const TParseError& e : errors)
        tbx::ODS2S(QStringLiteral("ParseDocExchange"),
                   QStringLiteral("libxml2 %1/%2 ред %3: %4").arg(e.Domain).arg(e.Code).arg(e.Line).arg(e.Text));
    tbx::ODS2S(QStringLiteral("ParseDocExchange"), text);
    throw tbx::EConvertError(text);
}

QString parseFailure(const QByteArray& data, const QList<TParseError>& errors)
{
    const QString enc = declaredEncoding(data);
    bool encodingError = false, tooLarge = false;
    int line = 0, column = 0;
    // The kinds of error are gathered over the whole list, but the place comes from the first
    // message with a line number, as later ones are often only consequences.
    for (const TParseError& e : errors) {
        encodingError |= e.Domain == XML_FROM_I18N || e.Code == XML_ERR_INVALID_CHAR
            || e.Code == XML_ERR_INVALID_ENCODING || e.Code == XML_I18N_CONV_FAILED;
        tooLarge |= e.Code == XML_ERR_NAME_TOO_LONG || e.Text.contains(QLatin1String("huge"), Qt::CaseInsensitive)
            || e.Text.contains(QLatin1String("too big"), Qt::CaseInsensitive)
            || e.Text.contains(QLatin1String("too long"), Qt::CaseInsensitive);
        if (!line && e.Line > 0) {
            line = e.Line;
            column = e.Column;
        }
    }
    // Comes before the other causes, since a wrong byte also makes the XML malformed and would
    // otherwise be reported as just that.
    if (encodingError) {
        const qsizetype at = badByte(data, enc);
        if (at >= 0)
            return QStringLiteral("Файлът за обмен съдържа байт 0x%1, който не е знак в кодировката %2 (%3)")
                .arg(QString::number(uchar(data.at(at)), 16).toUpper().rightJustified(2, QChar('0')), enc,
                     where(placeAt(data, at)));
        return QStringLiteral("Файлът за обмен съдържа байтове, които не са знаци в кодировката %1").arg(enc);
    }
    const QString at = line > 0 ? where(placeAt(data, offsetOf(data, line, column))) : QStringLiteral("ред 1");
    if (tooLarge)
        return QStringLiteral("Файлът за обмен съдържа текст, по-голям от допустимия (%1)").arg(at);
    if (data.trimmed().isEmpty())
        return QStringLiteral("Файлът не е файл за обмен: той е празен");
    return QStringLiteral("Файлът не е файл за обмен: не е правилен XML (%1)").arg(at);
}

// Siblings are walked by the loop and children by recursion. Elements are recognised by namespace,
// whatever prefix the text uses.
bool hasInclusion(xmlNodePtr n)
{
    for (; n; n = n->next) {
        if (n->type == XML_XINCLUDE_START || n->type == XML_XINCLUDE_END)
            return true;
        if (n->type == XML_ELEMENT_NODE) {
            const bool xi = n->ns && n->ns->href
                && (xmlStrcmp(n->ns->href, X("http://www.w3.org/2001/XInclude")) == 0
                    || xmlStrcmp(n->ns->href, X("http://www.w3.org/2003/XInclude")) == 0);
            if (xi || hasInclusion(n->children))
                return true;
        }
    }
    return false;
}

} // namespace

TXMLDocExchange ParseDocExchange(const QByteArray& data)
{
    // xmlCtxtReadMemory takes the size as an int, so a larger size would be cut by the cast below.
    if (data.size() > std::numeric_limits<int>::max())
        throw tbx::EConvertError(QStringLiteral("Файлът за обмен е по-голям от допустимия"));
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw tbx::EProgramError(QStringLiteral("Няма памет за четене на файла за обмен"));
    // No network, no entity substitution, no external DTD; every message
    // goes to the list of the capture, none to standard error.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    auto d = std::make_shared<TExchangeDocument>();
    QList<TParseError> errors;
    {
        TErrorCapture capture;
        // The tree goes straight into its owner, so each refusal below frees it when it throws.
        d->doc = xmlCtxtReadMemory(ctxt, data.constData(), int(data.size()), nullptr, nullptr, options);
        // Copied out because the list ends with the capture; by the time refuse runs, the previous
        // handlers are back.
        errors = capture.errors;
    }
    xmlFreeParserCtxt(ctxt);
    if (!d->doc)
        refuse(parseFailure(data, errors), errors);
    // Any DOCTYPE is refused, even an empty one, as it leaves an internal subset in the tree.
    if (d->doc->intSubset || d->doc->extSubset)
        refuse(QStringLiteral("Файлът за обмен съдържа декларация на тип документ (DOCTYPE), "
                              "каквато файлът за обмен няма; файлът не е прочетен"),
               errors);
    if (hasInclusion(d->doc->children))
        refuse(QStringLiteral("Файлът за обмен включва други файлове (XInclude), "
                              "каквото файлът за обмен няма; файлът не е прочетен"),
               errors);
    // A well-formed text with another root element is still refused here, by rootOf in the
    // constructor.
    return TXMLDocExchange(d);
}

TXMLDocExchange LoadDocExchange(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw tbx::EConvertError(QStringLiteral("Файлът %1 не може да бъде прочетен").arg(fileName));
    return ParseDocExchange(f.readAll());
}

TXMLDocExchange GetDocExchange(_xmlDoc* document)
{
    auto d = std::make_shared<TExchangeDocument>();
    d->doc = document;
    // Set before the root wrapper is built, so a refusal for a wrong root does not free the
    // caller's tree. The caller must keep the tree alive longer than every wrapper made from it.
    d->owned = false;
    return TXMLDocExchange(d);
}

} // namespace vnobjects
