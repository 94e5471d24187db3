#pragma once
// The exchange class of the tourist-object register: writes the exchange file
// of an object, a register document or a constatation protocol (ExportTO),
// starts the outside register program (CallWithExitCode), and holds what the
// import of an exchange file works with. One object serves one hand-over, one
// quick send or one import, and is freed at its end. Tessaro makes its own
// through its link to VNObjects.

#include "vnobjects/VNOExport.h"
#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/exchange/ufrmObjInfo.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tbx {
class TDBBaseMan;
class tHQDocbase;
class THQCor;
class TPlugNoms;
class TCommLog;
} // namespace tbx

namespace vnobjects {

// DocType of an exchange file, and the DocTxtType it carries.
enum TExchangeDocType { edtObject = 0, edtDeclaration = 1, edtCategorisation = 2, edtProtocol = 3 };

class VNO_EXPORT TOImpExp {
public:
    TOImpExp();
    ~TOImpExp();
    TOImpExp(const TOImpExp&) = delete;
    TOImpExp& operator=(const TOImpExp&) = delete;

    // Keeps the host document object and the database manager; makes the
    // correspondent record, the classifiers of plug 17 and the exchange log.
    bool Init(tbx::tHQDocbase* HQDoc, tbx::TDBBaseMan* DBMan);

    // Starts Exe with Params as its one argument (no shell), in a process
    // group of its own, in the folder of Exe. With a Timeout it waits that many
    // milliseconds at most; past it the whole group is killed and the result is
    // false (ExitCode 0). True when the program was started and, with a
    // Timeout, ended in time; ExitCode is then its exit status, or 128 plus the
    // signal that ended it. With Timeout 0 it does not wait (ExitCode 0).
    static bool CallWithExitCode(const QString& Exe, const QString& Params, std::uint32_t& ExitCode,
                                 std::uint32_t Timeout);

    // Builds the exchange file of the object ObjID (DocType 0-2, with the
    // register document DocID when it is above 0) or of the protocol DocID
    // (DocType 3), saves it to FileName and gives its text. Without the
    // object's row (DocType 0-2) nothing is written and the text is empty.
    QString ExportTO(int DocID, int ObjID, int DocType, const QString& FileName);

    // The exchange log: "TOLog/TOImpExp.log" in the temporary folder.
    static QString LogPath();

    // ---- the import of an exchange file from the register program

    // Reads the file, finds its object (the chooser "Избор на обект" when the
    // search finds rows), sets the object's status and categorised mark and
    // registers the declaration or application it carries. Every question is
    // answered before the one transaction of the file opens; any failure rolls
    // all of it back and raises tbx::EProgramError naming the file. Gives the
    // new document's id, or without a document the object's id (0: none).
    // The document types, their registration parameters and the services'
    // first states are read once for the exchange object.
    int ImportTO(const QString& FileName);
    // The object the loaded file refers to, or 0 (also for a file with no key
    // to search by, and when the chooser is cancelled).
    int CheckObjectExists();
    // The status and the categorised mark from the loaded file, asked first
    // unless silent; its own transaction.
    void SetObjectStatut(int ObjID);
    // Registers the document of the loaded file about ObjID (0 or a missing
    // object: a document without object); gives its id, 0 when nothing stays.
    int InsertDocument(int ObjID);
    // The first state-log row of the service's algorithm; false when the
    // service has none.
    bool StartServiceAlogorithm(int DocID, int ServiceID);
    // A new object row from the loaded file; its id, 0 on failure.
    int InsertObject();
    // A new correspondent from the file's holder, linked to the object.
    void InsertHolder(int ObjID);
    // The zone of that name (compared in search form), created when missing;
    // 0 for a blank name.
    int FindZone(const QString& Name);
    int GetObjTypeID(const QString& Text);
    int GetObjCategoryID(int Key);

    bool SilendMode() const { return fSilentMode; }
    void SetSilendMode(bool on) { fSilentMode = on; }
    TObjInfoForm* InfoForm() const { return fObjInfoForm; }
    void SetInfoForm(TObjInfoForm* form) { fObjInfoForm = form; }

    tbx::TDBBaseMan* DBMan() const { return fDBMan; }
    tbx::tHQDocbase* HQDoc() const { return fHQDoc; }
    tbx::THQCor* HQCor() const { return fHQCor.get(); }
    tbx::TPlugNoms* PlugNom() const { return fPlugNom.get(); }
    tbx::TCommLog* Log() const { return fLog.get(); }
    // The document last built or loaded (none before).
    TXMLDocExchange* Binder() const { return fTOXMLBinder.get(); }

private:
    void exportDocument(TXMLDocExchange& x, int DocID);
    bool exportObject(TXMLDocExchange& x, int ObjID);
    void exportProtocol(TXMLDocExchange& x, int DocID, int ObjID);
    void exportAddress(TXMLTAddress a, int addressId);
    void reportDropped(const TXMLDocExchange& x, const QString& fileName);

    // What the import works out before its transaction.
    struct TStatusChange {
        bool Run = false;           // a change to make
        int StatusId = 0;
        QString StatusText, TypeText, ObjName;
        char Mark = ' ';
    };
    void requireInit() const;
    void fillInfoForm();
    int findObject(bool raise);
    TStatusChange askStatusChange(int ObjID);
    void applyStatusChange(int ObjID, const TStatusChange& change);
    int registerDocument(int ObjID);
    int documentCorrespondent(int ObjID, QString& name);
    bool objectExists(int ObjID);
    int serviceStartState(int ServiceID);
    void logLine(const QString& text, int kind);
    QString fImportFile;
    // What the last search found: the object chosen and its holders as rows
    // of the search gave them (id, name, identifier in search form).
    struct TFoundHolder {
        int Id;
        QString Name, ClearEIK;
    };
    int fFoundObject = 0;
    struct TFoundObject {
        bool Read = false;
        QString TypeText, Name, Statut, NewText;
        int NewId = 0;   // the file's status (0: none with that key)
    };
    TFoundObject fFoundRow;
    std::vector<TFoundHolder> fFoundHolders;
    // Read once for the exchange object: the document types in list order,
    // their registration parameters and each service's first state (0 none).
    std::optional<std::vector<int>> fDocTypes;
    std::map<int, QString> fDocTypeDii;
    std::map<int, int> fServiceStart;

    std::unique_ptr<TXMLDocExchange> fTOXMLBinder;
    tbx::TDBBaseMan* fDBMan = nullptr;
    _xmlDoc* fXMLDocument = nullptr;
    tbx::tHQDocbase* fHQDoc = nullptr;
    std::unique_ptr<tbx::THQCor> fHQCor;
    std::unique_ptr<tbx::TPlugNoms> fPlugNom;
    std::unique_ptr<tbx::TCommLog> fLog;
    bool fSilentMode = false;
    QPointer<TObjInfoForm> fObjInfoForm;
};

} // namespace vnobjects
