#pragma once
// The host document object: one object for every registration. A form resets
// it, fills it and calls insertDoc(true), which writes the documents row, the
// correspondent links and the parent link on the manager's connection.
//
// Registration parameters of a document type are one line of "key=value"
// pairs separated by ';' (newlines are also accepted):
//     regind=3;series=ЗЕ-;service=0;linked=1
//   regind   register index (regind_nom.regind_id): numbering and prefix
//   series   optional text that replaces the register's prefix
//   service  service started for the document (below 1 = none)
//   linked   1/T: documents of the type are linked to a parent by default
// The host's number is the prefix followed by a running number that counts
// per register index and year.

#include "host/hqbase/DBBaseMan.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace tbx {

// The parsed registration parameters (also read by tDInpInfo).
struct TRegParams {
    int RegIndId = 0;
    int ServiceId = 0;
    QString Series;
    bool Linked = false;
    bool HasSeries = false;

    static TRegParams Parse(const QString& text);
    QString ToText() const;
};

// A document that already holds a typed number.
struct TNumberHolder {
    int DocId = 0;
    QString IdTXT;
    QString TxtType;
    TDateTime DtZav;
};
using TNumberHolders = std::vector<TNumberHolder>;

class tHQDocbase {
public:
    explicit tHQDocbase(TDBBaseMan& db);
    virtual ~tHQDocbase();

    virtual void ClearParams();
    virtual void setUserId(int userId);
    virtual void setPlugId(int plugId);
    virtual void setExecId(int execId);
    // Takes the registration parameters of a document type; afterwards RegIndId
    // and ServiceId name its register index and service.
    virtual void SetFromDii(const QString& dii);
    // A hand-typed number. With setfUse4Imp(true) the typed number and the typed
    // registration date (setdtzav) are used instead of the host's numbering; a
    // non-empty typed number alone is also kept as the number (the act's number
    // is typed by the clerk), with the registration time of the server.
    virtual void setIdTXT(const QString& number);
    virtual void setdtzav(TDateTime regDate);
    virtual void setfUse4Imp(bool use);
    virtual void setdtCor(TDateTime docDate);
    virtual void setdtEnd(TDateTime endDate);
    virtual void setAbout(const QString& about);
    virtual void setStr1(const QString& comment);
    virtual void setCADNUM(const QString& certificate);
    virtual void setprice(double price);
    virtual void setParentId(int parentId);
    virtual void settoNumber(const QString& number);
    // The id under which a document linked to docId is registered (the document
    // itself, or its parent when it is a linked one), with that document's number;
    // flag tells whether docId exists.
    virtual int GetRealParentID(int docId, QString& number, bool& flag);
    // One correspondent of the document; insertDoc links them in call order.
    virtual void SetAcor(int corId, const QString& name);

    // Registers the document and gives its id (above 0). Raises on failure and
    // leaves no row. Inside the caller's transaction it only runs statements;
    // without one it makes the registration one transaction of its own.
    // fUse4Imp is false again afterwards, also after a failure, and the typed
    // number and date are forgotten, so the next registration is numbered by
    // the host unless a number is typed again.
    virtual int insertDoc(bool flag = true);

    virtual void LoadDocument(int docId);
    virtual void StartDocService(int docId, int serviceId);
    virtual void GenFirstRes(int docId, const QString& text);
    virtual TDBBaseMan* GetDbMan() { return &db_; }

    // The documents of every kind that already hold a typed number (the same
    // search key), lowest id first; with a year, only those registered in it.
    // Inside a transaction it first takes the lock that every registration of
    // that number takes (insertDoc too) and keeps it to the transaction's end,
    // so a check made there and the registration after it are one step: of two
    // clerks registering the same number at once, the second sees the first's
    // document. A form that takes typed numbers checks through this, early for
    // its message and again inside its registration's transaction.
    virtual TNumberHolders TypedNumberHolders(const QString& number, int year = 0);

    // What the object holds.
    int RegIndId = 0;
    int ServiceId = 0;
    bool LinkedDoc = false;      // the linked-document mark of the parameters
    int DocId = 0;               // the last registered or loaded document
    QString IdTXT;               // its number text
    TDateTime DtZav;             // its registration date
    QString TypedIdTXT;          // the hand-typed number (setIdTXT)
    TDateTime TypedDtZav;        // the hand-typed registration date (setdtzav)
    int UserId = 0;
    int PlugId = 0;
    int ExecId = 0;
    bool fUse4Imp = false;
    QString DiiText;
    TDateTime DtCor;
    TDateTime DtEnd;
    QString About;
    QString Str1;
    QString CadNum;
    double Price = 0;
    bool PriceSet = false;
    int ParentId = 0;
    QString ToNumber;
    struct TCor {
        int Id;
        QString Name;
    };
    std::vector<TCor> Cors;

    // Reads of the number text, as the forms name them.
    QString GetIdTXT() const { return IdTXT; }
    int GetDocId() const { return DocId; }

private:
    QString nextNumber(int year);
    int register_();
    QString kindText();
    void lockNumber(const QString& searchKey);

    int lastRegNum_ = 0;
    // The kind's text of each plug id: the plug-ins' SQL sets it when they
    // are installed, so it is read once for the object.
    std::map<int, QString> kindTexts_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();   // ends the notices of a gone object

    TDBBaseMan& db_;
};

} // namespace tbx
