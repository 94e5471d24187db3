/*
 * Holds an exchange document as a libxml2 tree and reads and writes its elements as text, numbers,
 * dates and three-state values. Each handle keeps a shared pointer to the tree's owner and a raw
 * node pointer, so the tree's owner lives as long as some handle does. New, parsed and foreign
 * trees all pass the same root check in the TXMLDocExchange constructor. Text setters take out
 * characters XML cannot hold and note them in a list shared by the handles. For output the tree
 * goes through the writer here, then is encoded and saved.
 */
#include "vnobjects/exchange/toexchangexsd.h"

#include "platform/rtl/Cp1251.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnobjects {

struct TExchangeDocument {
    xmlDocPtr doc = nullptr;
    // False only for a tree handed in through GetDocExchange, whose owner must free it.
    bool owned = true;
    // Grows with each refused character and is not cleared here: overwriting a value keeps the
    // entries of the earlier one.
    QStringList dropped;
    ~TExchangeDocument()
    {
        if (owned && doc)
            xmlFreeDoc(doc);
    }
};

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A null name matches any element.
bool isElement(xmlNodePtr n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && (!name || xmlStrcmp(n->name, X(name)) == 0);
}

// Gives the first match in document order, so a repeated element is ignored. A null parent gives
// null.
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
    // Only direct children are read; text inside nested elements is not included. The pieces are
    // joined as bytes and decoded once.
    QByteArray utf8;
    for (xmlNodePtr n = node->children; n; n = n->next)
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            utf8 += reinterpret_cast<const char*>(n->content);
    return QString::fromUtf8(utf8);
}

bool xmlAllowed(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    // A surrogate arrives here only without its partner, since withoutIllegal joins pairs before
    // asking.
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
        // A character beyond U+FFFF takes two units: D83D DE00 is tested as U+1F600 and copied or
        // dropped as a whole.
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(value[i], value[i + 1]);
            width = 2;
        }
        // A character 1 in ObjName is left out and noted as "ObjName: U+0001".
        if (xmlAllowed(c))
            out += value.mid(i, width);
        else
            dropped << QStringLiteral("%1: U+%2")
                           .arg(QString::fromLatin1(element), QString::number(uint(c), 16).toUpper().rightJustified(4, QChar('0')));
        // The loop adds one itself, so only the second unit of a pair is skipped here.
        i += width - 1;
    }
    return out;
}

// Quotes stay as they are: this serves element text only, and the writer puts out no attributes.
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

void writeElement(xmlNodePtr n, int depth, QString& out)
{
    const QString indent(depth * 2, QChar(' '));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    bool hasElements = false;
    // An element with child elements is written without its own text. The layout blanks of a
    // loaded file are therefore not carried over and the indentation is made anew.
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

int toInteger(const char* element, const QString& text)
{
    // Blank text counts as 0 and outer blanks are ignored: " 7 " gives 7. "3.5" or a number beyond
    // the int range throws.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        notAnInteger(element, text);
    return v;
}

std::shared_ptr<TExchangeDocument> newDocument()
{
    auto d = std::make_shared<TExchangeDocument>();
    d->doc = xmlNewDoc(X("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, X("DocExchange"));
    // From here the document owns the root, so xmlFreeDoc frees both.
    xmlDocSetRootElement(d->doc, root);
    return d;
}

xmlNodePtr rootOf(const std::shared_ptr<TExchangeDocument>& d)
{
    // A tree without any root element is refused the same way as one with another root name.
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
    // The comparison adds 1 for an element and 0 for text, comments and the like.
    for (xmlNodePtr c = node_->children; c; c = c->next)
        n += c->type == XML_ELEMENT_NODE;
    return n;
}

_xmlNode* TXMLExchangeNode::child(const char* name, bool create)
{
    xmlNodePtr n = findChild(node_, name);
    // A new child goes to the end, so elements stand in the file in the order they were first
    // asked for, by reading or by writing.
    if (!n && create)
        n = xmlNewChild(node_, nullptr, X(name), nullptr);
    return n;
}

// Reading a missing element creates it empty, so a read can change the saved file. optText is the
// way to look without that.
QString TXMLExchangeNode::text(const char* name) { return ownText(child(name, true)); }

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
    // xmlNodeAddContent appends and takes the text literally, so the clearing above is what makes
    // a second call replace the value. An empty value leaves an empty element.
    if (!clean.isEmpty())
        xmlNodeAddContent(n, X(clean.toUtf8().constData()));
}

// Like text(), this creates a missing element. optInteger gives 0 for it and leaves the tree
// alone.
int TXMLExchangeNode::integer(const char* name) { return toInteger(name, text(name)); }

int TXMLExchangeNode::optInteger(const char* name) const { return toInteger(name, optText(name).value_or(QString())); }

void TXMLExchangeNode::setInteger(const char* name, long long value) { setText(name, QString::number(value)); }

unsigned char TXMLExchangeNode::triState(const char* name) const
{
    const QString t = optText(name).value_or(QString()).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return tsYes;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return tsNo;
    // Anything but "true" or "false", such as "1" or an empty element, counts as not stated.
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
        // xmlFreeNode does not detach a node, so it must be unlinked first, or the tree would keep
        // a pointer to freed memory.
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
}

TXMLTAddress TXMLTObject::ObjFullAddress() { return TXMLTAddress(doc_, child("ObjFullAddress", true)); }

// ------------------------------------------------------------ attachments

int TXMLAttachments::Count() const
{
    int n = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        n += isElement(c, "AttachName");
    return n;
}

QString TXMLAttachments::AttachName(int i) const
{
    int k = 0;
    // The counter moves only on AttachName elements, because && tests the name first; numbering
    // starts at 0. A negative or too high index ends in the exception.
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (isElement(c, "AttachName") && k++ == i)
            return ownText(c);
    throw tbx::EProgramError(QStringLiteral("Няма приложение с пореден номер %1").arg(i));
}

void TXMLAttachments::Add(const QString& name) { Insert(Count(), name); }

void TXMLAttachments::Insert(int index, const QString& name)
{
    xmlNodePtr item = xmlNewNode(nullptr, X("AttachName"));
    const QString clean = withoutIllegal(name, "AttachName", doc_->dropped);
    if (!clean.isEmpty())
        xmlNodeAddContent(item, X(clean.toUtf8().constData()));
    // With A and B present, index 1 puts the new item between them. An index that matches no item,
    // such as Count(), leaves this null and the item goes to the end.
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

tbx::TDateTime TXMLDocExchange::DocDate()
{
    const QString t = text("DocDate").trimmed();
    // An empty date reads as the present moment, so two reads can give different values.
    if (t.isEmpty())
        return tbx::Now();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) {
        // A time with Z or an offset is converted, so the caller gets local time in each case.
        if (dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        return tbx::TDateTime::FromQDateTime(dt);
    }
    // The second accepted form is day.month.year with an optional time: "5.3.2024 14:30" is 5
    // March 2024, 14:30:00. Parts left out are captured empty and become 0, so a bare date means
    // midnight.
    static const QRegularExpression bg(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = bg.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const QTime tm(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // The pattern checks digits only; "31.02.2024" matches it but is no valid date and ends in
        // the exception below.
        if (d.isValid() && tm.isValid())
            return tbx::TDateTime::FromQDateTime(QDateTime(d, tm));
    }
    throw tbx::EConvertError(QStringLiteral("Елементът DocDate съдържа „%1“, което не е дата").arg(t));
}

void TXMLDocExchange::SetDocDate(tbx::TDateTime d)
{
    // The time is written without a zone, so DocDate() takes it back as local time.
    setText("DocDate", d.IsZero() ? QString() : d.ToQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

TXMLTHolder TXMLDocExchange::holder() { return TXMLTHolder(doc_, child("holder", true)); }
TXMLTObject TXMLDocExchange::object() { return TXMLTObject(doc_, child("object", true)); }
TXMLAttachments TXMLDocExchange::attachments() { return TXMLAttachments(doc_, child("attachments", true)); }

QString TXMLDocExchange::XML() const
{
    // The heading names windows-1251 although this string is Unicode; it is true only of the bytes
    // from Encoded().
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
    writeElement(node_, 0, out);
    return out;
}

QByteArray TXMLDocExchange::Encoded() const { return tbx::ToCp1251XmlSafe(XML()); }

void TXMLDocExchange::SaveToFile(const QString& fileName) const
{
    // Encoding comes before the file is opened, so a failure there leaves an existing file as it
    // was.
    const QByteArray bytes = Encoded();
    const QByteArray path = QFile::encodeName(fileName);
    // O_TRUNC is left out on purpose of the check below: an existing file keeps its content until
    // then. O_NOFOLLOW refuses a symbolic link as the last part of the path. Mode 0600 applies
    // only to a newly created file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    auto fail = [&](int err) {
        throw tbx::EProgramError(QStringLiteral("Файлът %1 не може да бъде записан: %2")
                                     .arg(fileName, QString::fromLocal8Bit(std::strerror(err))));
    };
    if (fd < 0)
        fail(errno);
    struct stat st {};
    // Cut only once it is known to be the user's own plain file.
    int err = 0;
    // The open descriptor is examined, not the path, so the file checked is the very one written
    // to.
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        err = EPERM;
    else if (::ftruncate(fd, 0) != 0)
        err = errno;
    // The error is already in err, because close may change errno.
    if (err) {
        ::close(fd);
        fail(err);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done. EINTR means
        // nothing was written and the same part is tried again.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            ::close(fd);
            fail(err);
        }
        done += n;
    }
    // Some file systems report a write error only at close, so its result counts as part of the
    // save.
    if (::close(fd) != 0)
        fail(errno);
}

QStringList TXMLDocExchange::DroppedCharacters() const { return doc_->dropped; }

_xmlDoc* TXMLDocExchange::Document() const { return doc_->doc; }

// ------------------------------------------------------------ unit routines

TXMLDocExchange NewDocExchange() { return TXMLDocExchange(newDocument()); }

TXMLDocExchange ParseDocExchange(const QByteArray& data)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw tbx::EProgramError(QStringLiteral("Няма памет за четене на файла за обмен"));
    // No network, no entity substitution, no external DTD, no messages on stderr.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    auto d = std::make_shared<TExchangeDocument>();
    d->doc = xmlCtxtReadMemory(ctxt, data.constData(), int(data.size()), nullptr, nullptr, options);
    if (!d->doc) {
        // The error belongs to the context, so its text and line are copied before the context is
        // freed.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        const QString reason = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
        const int line = e ? e->line : 0;
        xmlFreeParserCtxt(ctxt);
        throw tbx::EConvertError(QStringLiteral("Файлът не е правилен XML (ред %1): %2").arg(line).arg(reason));
    }
    xmlFreeParserCtxt(ctxt);
    // If the root check throws, d still owns the tree and frees it.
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
    // The caller keeps ownership and must keep the tree alive while any handle made from it is in
    // use.
    d->owned = false;
    return TXMLDocExchange(d);
}

} // namespace vnobjects
