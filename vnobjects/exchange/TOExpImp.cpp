/*
 * Builds the exchange document from database rows, saves it as a file, and can start an outside
 * program. Init has to come before ExportTO, because the queries go through the database manager
 * it keeps. ExportTO makes a fresh document, fills its header from the documents row and then
 * branches: object data come from the live object tables, protocol data from the protocol's own
 * row. Both branches finish the object's full address with the same writer. Text and file are made
 * last, and characters that were left out are then reported. CallWithExitCode and LogPath are
 * static and use no state of the object.
 */
#include "vnobjects/exchange/TOExpImp.h"

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/CommLog.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/os/Process.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace vnobjects {

namespace {

// VNObjects' plug id: its classifiers are classes 17000000 + n.
constexpr int kVNOPlugId = 17;

// An object export carries no type text. The default case stands for the protocol, since ExportTO
// calls this only for types 0 to 3.
QString docTxtType(int docType)
{
    switch (docType) {
    case edtObject: return QString();
    case edtDeclaration: return QStringLiteral("Справка декларация");
    case edtCategorisation: return QStringLiteral("Заявление за категоризация");
    default: return QStringLiteral("Констативен протокол");
    }
}

// The callers in this file make sure the set has a row before they read a field from it.
QString str(tbx::TDataSet& ds, const char* field) { return ds.FieldByName(QString::fromLatin1(field)).AsString(); }
int num(tbx::TDataSet& ds, const char* field) { return ds.FieldByName(QString::fromLatin1(field)).AsInteger(); }

// The columns of a holder's eight values, in the order the file has them.
struct THolderColumns {
    const char *Name, *EIK, *City, *Address, *MOL, *EMail, *Phone, *MobPhone;
};

// The value source is passed in, so one routine serves both a correspondent row and a protocol
// row. The handle h is a copy, yet it points at the same node, so the setters change the document
// itself.
void writeHolder(TXMLTHolder h, const std::function<QString(const char*)>& value, const THolderColumns& c)
{
    h.SetHoldName(value(c.Name));
    h.SetHoldEIK(value(c.EIK));
    h.SetHoldCity(value(c.City));
    h.SetHoldAddress(value(c.Address));
    h.SetHoldMOL(value(c.MOL));
    h.SetHoldEMail(value(c.EMail));
    h.SetHoldPhone(value(c.Phone));
    h.SetHoldMobPhone(value(c.MobPhone));
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// helper types, which the header only forward-declares.
TOImpExp::TOImpExp() = default;
TOImpExp::~TOImpExp() = default;

QString TOImpExp::LogPath()
{
    // TEMP first, as the exchange log always stood there; else TMPDIR or the system's.
    QString dir = qEnvironmentVariable("TEMP");
    // A TEMP that is set but empty counts as not set.
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // cleanPath removes a doubled slash: a TEMP of "/tmp/" gives "/tmp/TOLog/TOImpExp.log".
    return QDir::cleanPath(dir + QStringLiteral("/TOLog/TOImpExp.log"));
}

// Both pointers are kept but not owned, so they must stay valid as long as this object is used.
// The helpers are owned here, and a second call replaces them. The result is true whenever the
// call returns.
bool TOImpExp::Init(tbx::tHQDocbase* HQDoc, tbx::TDBBaseMan* DBMan)
{
    fHQDoc = HQDoc;
    fDBMan = DBMan;
    fHQCor = std::make_unique<tbx::THQCor>(DBMan);
    fPlugNom = std::make_unique<tbx::TPlugNoms>(DBMan, kVNOPlugId);
    fLog = std::make_unique<tbx::TCommLog>(LogPath());
    return true;
}

bool TOImpExp::CallWithExitCode(const QString& Exe, const QString& Params, std::uint32_t& ExitCode,
                                std::uint32_t Timeout)
{
    ExitCode = 0;
    // Empty Params means no argument at all, not one empty argument. A path with blanks stays
    // whole, because it is a single list item.
    const QStringList args = Params.isEmpty() ? QStringList() : QStringList{Params};
    const tbx::TProgramRun run = tbx::RunProgram(Exe, args, QFileInfo(Exe).absolutePath(), Timeout);
    if (!run.Started)
        return false;
    // Without waiting there is no exit status yet, so true means only that the program was
    // started.
    if (Timeout == 0)
        return true;
    // The caller sees the same result as for a program that never started: false, with ExitCode 0.
    if (run.TimedOut)
        return false;
    ExitCode = std::uint32_t(run.ExitCode);
    return true;
}

// ------------------------------------------------------------------ export

QString TOImpExp::ExportTO(int DocID, int ObjID, int DocType, const QString& FileName)
{
    // The check stands before the binder is replaced, so a call without Init changes nothing.
    if (!fDBMan)
        throw tbx::EProgramError(QStringLiteral("Класът за обмен не е инициализиран"));
    // Each export starts from an empty document. The previous one is destroyed here, so a pointer
    // taken earlier from Binder() is no longer valid after this line.
    fTOXMLBinder = std::make_unique<TXMLDocExchange>(NewDocExchange());
    TXMLDocExchange& x = *fTOXMLBinder;
    x.SetVersion(QStringLiteral("1.0"));
    x.SetDocType(DocType);
    // Another DocType gets no type text and then takes the object branch below, since only
    // edtProtocol is singled out there.
    if (DocType >= edtObject && DocType <= edtProtocol)
        x.SetDocTxtType(docTxtType(DocType));
    // The quick send of an object passes DocID 0, so its file has no number, date or subject taken
    // from a register document.
    if (DocID > 0)
        exportDocument(x, DocID);
    if (DocType != edtProtocol) {
        // Leaving here means SaveToFile is not reached. writeExchangeFile reads the empty text as
        // "no such object". The binder keeps the partly filled document.
        if (!exportObject(x, ObjID))
            return QString();
    } else {
        // Unlike the object branch, a missing protocol row does not stop the export: the file is
        // written with empty values.
        exportProtocol(x, DocID, ObjID);
    }
    // The text returned is Unicode, while SaveToFile writes the same content encoded as
    // windows-1251.
    const QString text = x.XML();
    x.SaveToFile(FileName);
    reportDropped(x, FileName);
    return text;
}

void TOImpExp::exportDocument(TXMLDocExchange& x, int DocID)
{
    auto ds = fDBMan->GetDS(QStringLiteral("wqTOExpImp"),
                            tbx::FormatSql(QStringLiteral("select doc_idtxt, doc_dtzav, doc_about from documents where doc_id=%d"),
                                           {DocID}));
    // A missing row leaves the three elements empty.
    x.SetDocNumber(ds->IsEmpty() ? QString() : str(*ds, "doc_idtxt"));
    // SetDocDate writes a zero date as an empty element. DocDate() would read that element back as
    // the current time.
    x.SetDocDate(ds->IsEmpty() ? tbx::TDateTime() : ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime());
    x.SetDocAbout(ds->IsEmpty() ? QString() : str(*ds, "doc_about"));
}

bool TOImpExp::exportObject(TXMLDocExchange& x, int ObjID)
{
    // Left joins keep the object's row when its zone, type, category or status is not set. The
    // classifier table is joined three times, so its columns need aliases to be told apart.
    auto ds = fDBMan->GetDS(
        QStringLiteral("wqTOExpImp"),
        tbx::FormatSql(QStringLiteral("select o.*, z.zn_txt, t.fcval_text as typetxt, c.fcval_key as categkey, "
                                      "s.fcval_key as statkey from vnobjects o "
                                      "left join zone_nom z on z.zn_id=o.vnobj_zone "
                                      "left join fclfvalues t on t.fcval_id=o.vnobj_type "
                                      "left join fclfvalues c on c.fcval_id=o.vnobj_categ "
                                      "left join fclfvalues s on s.fcval_id=o.vnobj_currstatut "
                                      "where o.vnobj_id=%d"),
                       {ObjID}));
    if (ds->IsEmpty())
        return false;
    TXMLTObject o = x.object();
    o.SetObjName(str(*ds, "vnobj_name"));
    o.SetObjCity(str(*ds, "vnobj_city"));
    o.SetObjAddress(str(*ds, "vnobj_address"));
    o.SetObjPhone(str(*ds, "vnobj_phone"));
    o.SetObjManager(str(*ds, "vnobj_mol"));
    o.SetObjComment(str(*ds, "vnobj_comment"));
    o.SetObjType(str(*ds, "typetxt"));
    o.SetObjStatNumber(str(*ds, "vnobj_statnum"));
    o.SetObjLicNumber(str(*ds, "vnobj_udnum"));
    // The category goes out as its classifier key, whereas the type above goes out as text.
    o.SetObjCategory(num(*ds, "categkey"));
    o.SetObjMobPhone(str(*ds, "vnobj_gsm"));
    o.SetObjZone(str(*ds, "zn_txt"));
    o.SetObjEmail(str(*ds, "vnobj_email"));
    o.SetObjStatut(str(*ds, "statkey"));
    o.SetObjVardaID(num(*ds, "vnobj_vardaid"));
    o.SetObjTobrixID(ObjID);
    o.SetObjCapacity(num(*ds, "vnobj_capacity"));
    const int addressId = num(*ds, "vnobj_addressid");
    // ObjFullAddress() creates its element at once, so an object without an address row still has
    // an empty one in the file.
    exportAddress(o.ObjFullAddress(), addressId);

    // The holder is the object's latest link, as the object report shows it.
    auto cor = fDBMan->GetDS(QStringLiteral("wqTOExpImp"),
                             tbx::FormatSql(QStringLiteral("select c.* from vnocorsrelation r "
                                                           "join coresp c on c.cor_id=r.vnocr_corid "
                                                           "where r.vnocr_vnoid=%d order by r.vnocr_corid desc limit 1"),
                                            {ObjID}));
    // The latest link is the one with the highest correspondent id: links to 5 and 9 give 9. With
    // no link holder() is not called, so no holder element is made here.
    if (!cor->IsEmpty())
        writeHolder(x.holder(), [&](const char* f) { return str(*cor, f); },
                    {"cor_name", "cor_egn", "cor_city", "cor_addr", "cor_molname", "cor_email", "cor_phone", "cor_mobphone"});
    return true;
}

// DocID selects the protocol row by tts_id. ObjID serves only as the object number written to the
// file; it is not checked against the row. Zone, type and category are stored as ids and resolved
// through the joins at export time.
void TOImpExp::exportProtocol(TXMLDocExchange& x, int DocID, int ObjID)
{
    // The object and the holder as the protocol recorded them, not as they are now.
    auto ds = fDBMan->GetDS(
        QStringLiteral("wqTOExpImp"),
        tbx::FormatSql(QStringLiteral("select t.*, z.zn_txt, ty.fcval_text as typetxt, c.fcval_key as categkey "
                                      "from TOTessaro t "
                                      "left join zone_nom z on z.zn_id=t.tts_objrajon "
                                      "left join fclfvalues ty on ty.fcval_id=t.tts_objtype "
                                      "left join fclfvalues c on c.fcval_id=t.tts_objcategory "
                                      "where t.tts_id=%d"),
                       {DocID}));
    // Without the row every value reads empty (0 for numbers): the elements stay empty.
    auto s = [&](const char* f) { return ds->IsEmpty() ? QString() : str(*ds, f); };
    // Both readers test for the row themselves, so the setters below need no branch of their own.
    auto n = [&](const char* f) { return ds->IsEmpty() ? 0 : num(*ds, f); };

    TXMLTObject o = x.object();
    o.SetObjName(s("tts_objname"));
    o.SetObjCity(s("tts_objcity"));
    o.SetObjAddress(s("tts_objaddress"));
    o.SetObjPhone(s("tts_objphone"));
    o.SetObjManager(s("tts_objupravitel"));
    o.SetObjType(s("typetxt"));
    o.SetObjCategory(n("categkey"));
    o.SetObjMobPhone(s("tts_objmobphone"));
    o.SetObjZone(s("zn_txt"));
    o.SetObjEmail(s("tts_objemail"));
    // The stored status value as it stands: the register reads it so.
    o.SetObjStatut(s("tts_statut"));
    o.SetObjVardaID(n("tts_objvardaid"));
    o.SetObjTobrixID(ObjID);

    TXMLTHolder h = x.holder();
    // The reader s also works without a row, so a protocol file has its holder element in any
    // case.
    writeHolder(h, s, {"tts_username", "tts_usereik", "tts_usercity", "tts_useraddress", "tts_userupravitel",
                       "tts_useremail", "tts_userphone", "tts_usermobphone"});

    const tbx::TDateTime deadline = ds->IsEmpty() ? tbx::TDateTime() : ds->FieldByName(QStringLiteral("tts_deadline")).AsDateTime();
    // Later than 31 December 1899: an empty deadline is day 0.
    x.SetCPPrepPer(deadline.Value > 1.0 ? tbx::strdt(deadline) : QString());
    const tbx::TDateTime protDate = ds->IsEmpty() ? tbx::TDateTime() : ds->FieldByName(QStringLiteral("tts_protdate")).AsDateTime();
    // The summary reads back values set above, so it must come after the object and holder steps,
    // and after exportDocument for the number. Ten markers take ten values in order; a marker
    // added or moved needs the same change in the list.
    x.SetCPInfo(tbx::Format(QStringLiteral("КП № : %s; \r\nКП Дата : %s; \r\nОбект - категория : %d; \r\n"
                                           "Обект - име : %s; \r\nОбект - адрес : %s; \r\nНаемател : %s;  \r\n"
                                           "Наемател ЕИК : %s;  \r\nНаемател адрес : %s; \r\n"
                                           "Капацитет открито : %d \r\nКапацитет Закрито : %d "),
                            {x.DocNumber(), tbx::strdt(protDate), o.ObjCategory(), o.ObjName(), o.ObjAddress(),
                             h.HoldName(), h.HoldEIK(), h.HoldAddress(), n("tts_capacity_outdoor"),
                             n("tts_capacity_indoor")}));
    exportAddress(o.ObjFullAddress(), n("tts_addressid"));
}

void TOImpExp::exportAddress(TXMLTAddress a, int addressId)
{
    // The street kind is reached in two steps: the address gives the street, and the street's
    // strt_type gives the classifier value.
    auto ds = fDBMan->GetDS(
        QStringLiteral("wqAdr"),
        tbx::FormatSql(QStringLiteral("select a.*, m.mun_txt, c.city_txt, r.rj_text, n.nbh_txt, z.zn_txt, s.strt_txt, "
                                      "k.fcval_text as strtkind from addresses a "
                                      "left join municipality m on m.mun_id=a.adr_mun "
                                      "left join city c on c.city_id=a.adr_city "
                                      "left join rajons r on r.rj_id=a.adr_rajon "
                                      "left join neighborhoods n on n.nbh_id=a.adr_nbh "
                                      "left join zone_nom z on z.zn_id=a.adr_zone "
                                      "left join streets s on s.strt_id=a.adr_street "
                                      "left join fclfvalues k on k.fcval_id=s.strt_type "
                                      "where a.adr_id=%d"),
                       {addressId}));
    // An id of 0 or of a deleted address finds no row, and the address element gets no children
    // here.
    if (ds->IsEmpty())
        return;
    a.SetMunicipality(str(*ds, "mun_txt"));
    a.SetCity(str(*ds, "city_txt"));
    a.SetNeigborHood(str(*ds, "nbh_txt"));
    a.SetZone(str(*ds, "zn_txt"));
    // Kind and name share one element: "ул." and "Витоша" give "ул. Витоша".
    a.SetStreet(tbx::Format(QStringLiteral("%s %s"), {str(*ds, "strtkind"), str(*ds, "strt_txt")}));
    a.SetRajon(str(*ds, "rj_text"));
    a.SetStreetNumber(str(*ds, "adr_number"));
    a.SetBlock(str(*ds, "adr_block"));
    a.SetEntrance(str(*ds, "adr_entr"));
    a.SetFlour(str(*ds, "adr_floor"));
    a.SetSchemaNumber(str(*ds, "adr_apart"));
    a.SetPostCode(str(*ds, "adr_postcode"));
    a.SetComment(str(*ds, "adr_comment"));
}

void TOImpExp::reportDropped(const TXMLDocExchange& x, const QString& fileName)
{
    // Nothing is lost without a trace: what XML cannot hold goes to the exchange log.
    for (const QString& d : x.DroppedCharacters()) {
        // Both texts go in by one arg call, so a "%2" inside the file name is not taken for a
        // marker.
        const QString line = QStringLiteral("Файл %1: пропуснат знак, който XML не допуска (%2)").arg(fileName, d);
        // With no log, or when the log does not accept the line, the text goes to ODS2S instead.
        if (!fLog || !fLog->ReportAction(line, tbx::TCommLog::lkWarning))
            tbx::ODS2S(QStringLiteral("TOImpExp.ExportTO"), line);
    }
}

} // namespace vnobjects
