#pragma once
// The exchange class of the tourist-object register: writes the exchange file
// of an object, a register document or a constatation protocol (ExportTO),
// starts the outside register program (CallWithExitCode), and holds what the
// import of an exchange file works with. One object serves one hand-over, one
// quick send or one import, and is freed at its end. Tessaro makes its own
// through its link to VNObjects.

#include "vnobjects/VNOExport.h"
#include "vnobjects/exchange/toexchangexsd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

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

    bool SilendMode() const { return fSilentMode; }
    void SetSilendMode(bool on) { fSilentMode = on; }
    QWidget* InfoForm() const { return fObjInfoForm; }
    void SetInfoForm(QWidget* form) { fObjInfoForm = form; }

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

    std::unique_ptr<TXMLDocExchange> fTOXMLBinder;
    tbx::TDBBaseMan* fDBMan = nullptr;
    _xmlDoc* fXMLDocument = nullptr;
    tbx::tHQDocbase* fHQDoc = nullptr;
    std::unique_ptr<tbx::THQCor> fHQCor;
    std::unique_ptr<tbx::TPlugNoms> fPlugNom;
    std::unique_ptr<tbx::TCommLog> fLog;
    bool fSilentMode = false;
    QPointer<QWidget> fObjInfoForm;
};

} // namespace vnobjects
