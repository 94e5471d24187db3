#pragma once
// The exchange file DocExchange between the tourist-object register and the
// outside register program: binding classes over the nodes of a libxml2
// document. Every value is the text of an element; there are no attributes
// and no namespace. A file is written in windows-1251 with that encoding
// declared; characters windows-1251 cannot hold become character references,
// characters XML cannot hold are dropped and reported (DroppedCharacters).
//
// Reading: a mandatory element that is missing reads as empty text (0 for an
// integer) and is added, empty, to the document in memory; an optional one is
// only looked up. Children may stand in any order, unknown elements are passed
// over. Neither the network nor entity definitions are ever loaded.

#include "platform/rtl/SysUtils.h"
#include "vnobjects/VNOExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct _xmlDoc;
struct _xmlNode;

namespace vnobjects {

// Tri-state values of ObjCategorized and ObjSymbolTaken.
constexpr unsigned char tsNo = 0;
constexpr unsigned char tsYes = 1;
constexpr unsigned char tsNotStated = 255;

// The libxml2 document and what was dropped while it was filled.
struct TExchangeDocument;

class VNO_EXPORT TXMLExchangeNode {
public:
    _xmlNode* Node() const { return node_; }
    // A child element of that name stands under this one (nothing is created).
    bool HasChild(const char* name) const;
    // The number of child elements (for a check of what was written).
    int ChildCount() const;

protected:
    TXMLExchangeNode(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node);
    _xmlNode* child(const char* name, bool create);
    QString text(const char* name);
    std::optional<QString> optText(const char* name) const;
    void setText(const char* name, const QString& value);
    int integer(const char* name);
    int optInteger(const char* name) const;
    void setInteger(const char* name, long long value);
    unsigned char triState(const char* name) const;
    void setTriState(const char* name, unsigned char value);

    std::shared_ptr<TExchangeDocument> doc_;
    _xmlNode* node_ = nullptr;
};

// A text element with a read and a write property of its name.
#define VNO_XML_TEXT(Prop, Element)                                         \
    QString Prop() { return text(Element); }                                \
    void Set##Prop(const QString& v) { setText(Element, v); }
#define VNO_XML_OPT_TEXT(Prop, Element)                                     \
    QString Prop() const { return optText(Element).value_or(QString()); }   \
    void Set##Prop(const QString& v) { setText(Element, v); }
#define VNO_XML_INT(Prop, Element)                                          \
    int Prop() { return integer(Element); }                                 \
    void Set##Prop(long long v) { setInteger(Element, v); }
#define VNO_XML_OPT_INT(Prop, Element)                                      \
    int Prop() const { return optInteger(Element); }                        \
    void Set##Prop(long long v) { setInteger(Element, v); }
#define VNO_XML_TRI(Prop, Element)                                          \
    unsigned char Prop() const { return triState(Element); }                \
    void Set##Prop(unsigned char v) { setTriState(Element, v); }

class VNO_EXPORT TXMLTAddress : public TXMLExchangeNode {
public:
    TXMLTAddress(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node) : TXMLExchangeNode(std::move(doc), node) {}
    VNO_XML_TEXT(Municipality, "Municipality")
    VNO_XML_TEXT(City, "City")
    VNO_XML_TEXT(NeigborHood, "NeigborHood")
    VNO_XML_TEXT(Zone, "Zone")
    VNO_XML_TEXT(Street, "Street")
    VNO_XML_TEXT(StreetNumber, "StreetNumber")
    VNO_XML_TEXT(Block, "Block")
    VNO_XML_TEXT(Entrance, "Entrance")
    VNO_XML_TEXT(Flour, "Flour")
    VNO_XML_TEXT(SchemaNumber, "SchemaNumber")
    VNO_XML_TEXT(PostCode, "PostCode")
    VNO_XML_TEXT(Comment, "Comment")
    VNO_XML_TEXT(Rajon, "Rajon")
};

class VNO_EXPORT TXMLTHolder : public TXMLExchangeNode {
public:
    TXMLTHolder(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node) : TXMLExchangeNode(std::move(doc), node) {}
    VNO_XML_TEXT(HoldName, "HoldName")
    VNO_XML_TEXT(HoldEIK, "HoldEIK")
    VNO_XML_TEXT(HoldCity, "HoldCity")
    VNO_XML_TEXT(HoldAddress, "HoldAddress")
    VNO_XML_TEXT(HoldMOL, "HoldMOL")
    VNO_XML_TEXT(HoldEMail, "HoldEMail")
    VNO_XML_TEXT(HoldPhone, "HoldPhone")
    VNO_XML_TEXT(HoldMobPhone, "HoldMobPhone")
};

class VNO_EXPORT TXMLTObject : public TXMLExchangeNode {
public:
    TXMLTObject(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node) : TXMLExchangeNode(std::move(doc), node) {}
    VNO_XML_TEXT(ObjName, "ObjName")
    VNO_XML_TEXT(ObjCity, "ObjCity")
    VNO_XML_TEXT(ObjAddress, "ObjAddress")
    VNO_XML_TEXT(ObjPhone, "ObjPhone")
    VNO_XML_TEXT(ObjManager, "ObjManager")
    VNO_XML_TEXT(ObjComment, "ObjComment")
    VNO_XML_TEXT(ObjType, "ObjType")
    VNO_XML_TEXT(ObjStatNumber, "ObjStatNumber")
    VNO_XML_OPT_TEXT(ObjLicNumber, "ObjLicNumber")
    // An empty category reads as 0 as well.
    VNO_XML_INT(ObjCategory, "ObjCategory")
    VNO_XML_TEXT(ObjZone, "ObjZone")
    VNO_XML_TEXT(ObjMobPhone, "ObjMobPhone")
    VNO_XML_TEXT(ObjEmail, "ObjEmail")
    VNO_XML_INT(ObjVardaID, "ObjVardaID")
    // The element ObjNewStatut.
    VNO_XML_OPT_TEXT(ObjStatut, "ObjNewStatut")
    VNO_XML_OPT_INT(ObjTobrixID, "ObjTobrixID")
    VNO_XML_TRI(ObjCategorized, "ObjCategorized")
    VNO_XML_TRI(ObjSymbolTaken, "ObjSymbolTaken")
    VNO_XML_OPT_INT(ObjCapacity, "ObjCapacity")
    TXMLTAddress ObjFullAddress();
};

// The list of AttachName items; the system itself never fills it.
class VNO_EXPORT TXMLAttachments : public TXMLExchangeNode {
public:
    TXMLAttachments(std::shared_ptr<TExchangeDocument> doc, _xmlNode* node) : TXMLExchangeNode(std::move(doc), node) {}
    int Count() const;
    QString AttachName(int i) const;
    void Add(const QString& name);
    void Insert(int index, const QString& name);
};

class VNO_EXPORT TXMLDocExchange : public TXMLExchangeNode {
public:
    explicit TXMLDocExchange(std::shared_ptr<TExchangeDocument> doc);

    VNO_XML_TEXT(DocNumber, "DocNumber")
    // Written as yyyy-MM-ddTHH:mm:ss (an empty date as empty text); read from
    // that form or dd.MM.yyyy with or without a time. Empty or missing reads
    // as the current date and time.
    tbx::TDateTime DocDate();
    void SetDocDate(tbx::TDateTime d);
    VNO_XML_INT(DocType, "DocType")
    VNO_XML_TEXT(DocTxtType, "DocTxtType")
    TXMLTHolder holder();
    TXMLTObject object();
    TXMLAttachments attachments();
    VNO_XML_TEXT(Version, "Version")
    VNO_XML_TEXT(DocAbout, "DocAbout")
    VNO_XML_OPT_TEXT(CPInfo, "CPInfo")
    // The element CPPresciptionDate.
    VNO_XML_OPT_TEXT(CPPrepPer, "CPPresciptionDate")

    // The document as text, prolog first, in the order its elements were made.
    QString XML() const;
    // The same in windows-1251, as the file holds it.
    QByteArray Encoded() const;
    // Writes the file under a temporary name in its folder and renames it into
    // place, so a failed write leaves no partial file. A file that exists must
    // be the user's own plain file; the new one is readable by the user alone.
    // Raises tbx::EProgramError with the reason.
    void SaveToFile(const QString& fileName) const;
    // "element: U+XXXX" for every character left out because XML cannot hold it.
    QStringList DroppedCharacters() const;
    _xmlDoc* Document() const;
};

#undef VNO_XML_TEXT
#undef VNO_XML_OPT_TEXT
#undef VNO_XML_INT
#undef VNO_XML_OPT_INT
#undef VNO_XML_TRI

// A new document whose root is an empty DocExchange.
VNO_EXPORT TXMLDocExchange NewDocExchange();
// Reads a file; raises tbx::EConvertError with a readable reason when it is no
// exchange file: where it is wrong (line, element) and what (a byte that is
// no character of the declared encoding, a text too large, no XML or no
// DocExchange, a document type declaration or an inclusion, which an
// exchange file never has). libxml2's own words go to the debug log only.
VNO_EXPORT TXMLDocExchange LoadDocExchange(const QString& fileName);
VNO_EXPORT TXMLDocExchange ParseDocExchange(const QByteArray& data);
// Binds the root of a document loaded elsewhere; the document stays the caller's.
VNO_EXPORT TXMLDocExchange GetDocExchange(_xmlDoc* document);

} // namespace vnobjects
