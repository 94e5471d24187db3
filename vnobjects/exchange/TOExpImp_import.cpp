// The import of an exchange file from the register program: the object the
// file speaks of, its status and categorised mark, and the declaration or
// application it carries, registered with the first state of its service.
// Every question is asked before the file's one transaction opens.
#include "vnobjects/exchange/TOExpImp.h"

#include "host/comps/Dialogs.h"
#include "host/comps/StatParser.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/CommLog.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"

namespace vnobjects {

namespace {

// registerDocument gives this number to the host document through setPlugId, so the documents made
// by an import carry it.
constexpr int kVNOPlugId = 17;
// The search statement kFindSql holds the same number as literal text. The two must change
// together, or the status found with the object and the status read by askStatusChange would come
// from different classes.
constexpr int kStatusClass = 13000005;     // the objects' statuses
constexpr int kCategoryList = 3;           // class 17000003
constexpr int kServiceStateLogType = 3;

using tbx::TDBBaseMan;

// Puts the value into p and gives back the text that stands for it in the statement, so a value
// from the file is not pasted into the SQL. The same p must go to the GetDS or ExecSql that runs
// the statement. Several calls often sit in one arg(), where C++ leaves their order open, so each
// returned text must be used for its own value and not be counted by position.
QString ph(tbx::TParams& p, const char* name, tbx::TFieldType type, const QVariant& v)
{
    return TDBBaseMan::addprmvalPNM(p, QString::fromLatin1(name), type, v);
}

// An id of 0 or less means "none" here and becomes an empty variant, so the column is stored as
// null and not as a reference to a row 0.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// The status key as the file gives it: none (missing or blank), a number, or
// a text that is no number.
enum TKeyKind { kkNone, kkNumber, kkNotANumber };
// Sets key on each path: " 5 " gives 5 and kkNumber, a blank text gives 0 and kkNone, "5a" or a
// number too large for an int gives 0 and kkNotANumber. "-3" is still kkNumber, so a caller that
// needs a positive key must test the sign itself.
TKeyKind statusKey(const QString& text, int& key)
{
    key = 0;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kkNone;
    bool ok = false;
    key = t.toInt(&ok);
    if (!ok) {
        key = 0;
        return kkNotANumber;
    }
    return kkNumber;
}

// The object with its holders, its address and the texts of its type and
// status. The texts are read by subqueries: a statement of a dozen joins
// costs the server far more to plan than to run.
const char* const kFindSql =
    "select (select fcval_text from fclfvalues where fcval_id = o.vnobj_type) as objtype, o.vnobj_name, "
    "c.cor_name, c.cor_egn, o.vnobj_id, "
    "(select rj_text from rajons where rj_id = a.adr_rajon) as rj_text, "
    "(select k.fcval_text from streets sk join fclfvalues k on k.fcval_id = sk.strt_type "
    "where sk.strt_id = a.adr_street) as strtkind, "
    "(select strt_txt from streets where strt_id = a.adr_street) as strt_txt, "
    "a.adr_number, a.adr_block, a.adr_floor, a.adr_entr, a.adr_apart, "
    "(select nbh_txt from neighborhoods where nbh_id = a.adr_nbh) as nbh_txt, "
    "(select zn_txt from zone_nom where zn_id = a.adr_zone) as zn_txt, "
    "a.adr_postcode, a.adr_comment, "
    "(select fcval_text from fclfvalues where fcval_id = o.vnobj_currstatut) as statut, c.cor_id, "
    "ns.fcval_id as newid, ns.fcval_text as newtext "
    "from vnobjects o "
    "left join vnocorsrelation r on r.vnocr_vnoid = o.vnobj_id "
    "left join coresp c on c.cor_id = r.vnocr_corid "
    "left join addresses a on a.adr_id = o.vnobj_addressid "
    // the status the file gives, read with the object
    "left join lateral (select fcval_id, fcval_text from fclfvalues where fcval_cid = 13000005 "
    "and fcval_key = %1 order by fcval_id limit 1) ns on true "
    "where ";

// The chooser's captions, column by column (vnobj_id, the fifth, is hidden).
const std::pair<const char*, const char*> kChooserColumns[] = {
    {"objtype", "Вид обект"},   {"vnobj_name", "Обект-име"},      {"cor_name", "Ползувател"},
    {"cor_egn", "Ползувател ЕИК"}, {"rj_text", "Район"},          {"strtkind", "Вид улица"},
    {"strt_txt", "Бул./Ул."},   {"adr_number", "Бул/Ул №"},       {"adr_block", "Блок"},
    {"adr_floor", "Етаж"},      {"adr_entr", "Вход"},             {"adr_apart", "Ап./№ по схема"},
    {"nbh_txt", "Квартал"},     {"zn_txt", "Зона"},               {"adr_postcode", "ПК"},
    {"adr_comment", "Коментар"}, {"statut", "Текущ статут"},
};

} // namespace

// Called before the database manager, the log or the classifiers are used, which are null until
// Init has run. The host document is not tested here: registerDocument is the method that needs it
// and checks it itself.
void TOImpExp::requireInit() const
{
    if (!fDBMan || !fLog || !fPlugNom)
        throw tbx::EProgramError(QStringLiteral("Класът за обмен не е инициализиран"));
}

// A message the log does not take, because there is none or ReportAction gives false, goes to
// ODS2S instead. The kind is lost on that way, the text is not.
void TOImpExp::logLine(const QString& text, int kind)
{
    if (!fLog || !fLog->ReportAction(text, kind))
        tbx::ODS2S(QStringLiteral("TOImpExp"), text);
}

// ------------------------------------------------------------------ the whole import

int TOImpExp::ImportTO(const QString& FileName)
{
    requireInit();
    fImportFile = FileName;
    // Wraps an error of loading, searching or registering into one exception type that names the
    // file, so the caller needs to handle just EProgramError and can show its text as it is.
    auto refused = [&](const std::exception& e) {
        return tbx::EProgramError(QStringLiteral("Файлът %1 не е внесен: %2").arg(FileName, tbx::ExceptionText(e)));
    };
    try {
        // The new document is built before the old one is let go: when loading throws, the
        // assignment does not happen and the document loaded earlier stays in place. fImportFile
        // already names the new file by then.
        fTOXMLBinder = std::make_unique<TXMLDocExchange>(LoadDocExchange(FileName));
    } catch (const std::exception& e) {
        throw refused(e);
    }
    // Taken anew after each load, because the binder it was read from before has just been
    // replaced.
    fXMLDocument = fTOXMLBinder->Document();
    TXMLDocExchange& x = *fTOXMLBinder;
    try {
        const int docType = x.DocType();
        // A file of type 0 (object) or 3 (protocol) can change the status of its object but
        // registers nothing, so its result stays the object's id.
        const bool withDocument = docType == edtDeclaration || docType == edtCategorisation;
        if (withDocument)
            (void)x.DocDate();   // a date that is no date refuses the file before anything is asked
        fillInfoForm();
        // With true a failed search ends the import. With false the search would fall back to the
        // id in the file, and the import would go on with an object nobody has confirmed.
        const int objId = findObject(true);
        // Without an object there is no status to ask about, yet a declaration or application is
        // still registered below, just with no object linked to it.
        const TStatusChange change = objId > 0 ? askStatusChange(objId) : TStatusChange{};
        // Only now, with every answer given, the file's one transaction.
        int result = objId;
        {
            // Leaving this block by an exception skips Commit, and the guard then undoes the work.
            // The status and the document share the guard, so a document that cannot be registered
            // takes the new status back with it.
            tbx::TTransactionGuard tr(*fDBMan);
            if (change.Run)
                applyStatusChange(objId, change);
            if (withDocument)
                result = registerDocument(objId);
            tr.Commit();
        }
        // Shown after the commit, since before it a failure in registerDocument could still undo
        // the change being announced.
        if (change.Run && !fSilentMode)
            tbx::ShowMessage(QStringLiteral("Статутът бе променен успешно"));
        return result;
    } catch (const std::exception& e) {
        throw refused(e);
    }
}

void TOImpExp::fillInfoForm()
{
    // The form belongs to someone else and may be closed at any time; the QPointer is then null
    // and there is nothing to fill. ImportTO calls this before the search, so the file's data is
    // already in the form when the chooser opens.
    if (!fObjInfoForm)
        return;
    TXMLDocExchange& x = *fTOXMLBinder;
    TXMLTObject o = x.object();
    TXMLTAddress a = o.ObjFullAddress();
    TXMLTHolder h = x.holder();
    const QString lines[] = {
        QStringLiteral("----------Данни за обект-----------------"),
        tbx::Format(QStringLiteral("Тип - %s"), {o.ObjType()}),
        tbx::Format(QStringLiteral("Име - %s"), {o.ObjName()}),
        tbx::Format(QStringLiteral("Район - %s"), {a.Rajon()}),
        tbx::Format(QStringLiteral("Бул/ул - %s"), {a.Street()}),
        tbx::Format(QStringLiteral("Бул/ул № - %s"), {a.StreetNumber()}),
        tbx::Format(QStringLiteral("Блок - %s"), {a.Block()}),
        tbx::Format(QStringLiteral("Вход - %s"), {a.Entrance()}),
        QStringLiteral("----------Данни за ползувател-----------------"),
        tbx::Format(QStringLiteral("Име - %s"), {h.HoldName()}),
        tbx::Format(QStringLiteral("ЕИК - %s"), {h.HoldEIK()}),
        tbx::Format(QStringLiteral("Адрес - %s"), {h.HoldAddress()}),
    };
    for (const QString& line : lines)
        fObjInfoForm->AddLine(line);
    int key = 0;
    QString text;
    // A key that is no number, or one without a row in the class, leaves the text blank. The label
    // is set all the same, so it does not keep the status of a file shown earlier.
    if (statusKey(o.ObjStatut(), key) == kkNumber) {
        tbx::TParams p;
        auto ds = fDBMan->GetDS(QString(),
                                tbx::FormatSql(QStringLiteral("select fcval_text from fclfvalues where fcval_cid = %d and fcval_key = %s"),
                                               {kStatusClass, ph(p, "key", tbx::ftInteger, key)}),
                                &p);
        if (!ds->IsEmpty())
            text = ds->Fields(0).AsString();
    }
    fObjInfoForm->SetStatut(QStringLiteral("Нов статут : ") + text);
}

// ------------------------------------------------------------------ the object

int TOImpExp::CheckObjectExists()
{
    requireInit();
    if (!fTOXMLBinder)
        throw tbx::EProgramError(QStringLiteral("Няма зареден файл за обмен"));
    // With false a database error in the search is logged and not thrown; the result is then the
    // id given in the file, or 0 when it gives none.
    return findObject(false);
}

// Searches by the strongest key the file has and lets the user choose among the rows. Besides the
// id it leaves the chosen object's texts, new status and holders in fFoundObject, fFoundRow and
// fFoundHolders, which askStatusChange, objectExists and documentCorrespondent use to spare
// further queries.
int TOImpExp::findObject(bool raise)
{
    // Cleared before anything can return, so that a search that is cancelled or finds nothing does
    // not leave the holders or the status of the object of an earlier file.
    fFoundObject = 0;
    fFoundRow = {};
    fFoundHolders.clear();
    TXMLDocExchange& x = *fTOXMLBinder;
    TXMLTObject o = x.object();
    const int tobrixId = o.ObjTobrixID();
    // A negative id counts as none. The candidate is also the answer when the search finds no row,
    // or fails with raise off.
    const int candidate = tobrixId > 0 ? tobrixId : 0;
    const QString licRaw = o.ObjLicNumber();
    const QString lic = licRaw.trimmed();
    const QString eik = tbx::AClearStr(x.holder().HoldEIK()).trimmed();
    tbx::TParams p;
    QString cond;
    // The file's own object id wins, then the certificate number, then the holder's identifier.
    // With id 0, certificate "123" and identifier "456" the rows of either match are listed; with
    // certificate "0" the identifier alone decides, since "0" stands for no certificate.
    if (candidate > 0) {
        cond = QStringLiteral("o.vnobj_id = ") + ph(p, "id", tbx::ftInteger, candidate);
    } else if (!lic.isEmpty() && lic != QLatin1String("0")) {
        // A certificate with no holder identifier searches by the certificate alone.
        cond = QStringLiteral("o.vnobj_udnum = ") + ph(p, "lic", tbx::ftString, lic);
        if (!eik.isEmpty())
            cond = QStringLiteral("(%1 or c.cor_egn = %2)").arg(cond, ph(p, "eik", tbx::ftString, eik));
    } else if (!eik.isEmpty()) {
        cond = QStringLiteral("c.cor_egn = ") + ph(p, "eik", tbx::ftString, eik);
    } else {
        // Nothing to search by: the object is a new one.
        return 0;
    }
    try {
        int key = 0;
        const bool isKey = statusKey(o.ObjStatut(), key) == kkNumber && key > 0;
        // The statement has a place for the key whether or not the file gives a usable one. A null
        // key equals nothing in SQL, so the lateral join finds no status, and being a left join it
        // still keeps the object's row.
        const QString keyPh = ph(p, "key", tbx::ftInteger, isKey ? QVariant(key) : QVariant());
        // arg() is applied before the condition is appended, so it fills just the one mark in
        // kFindSql. An object with several holders comes as several rows, which the order keeps
        // next to each other.
        auto ds = fDBMan->GetDS(QStringLiteral("wqTOFind"),
                                QString::fromUtf8(kFindSql).arg(keyPh) + cond + QStringLiteral(" order by o.vnobj_id, c.cor_id"),
                                &p);
        fDBMan->freeDS(QStringLiteral("wqTOFind"));
        // The id from the file is passed on although no row has it. This does no harm later:
        // askStatusChange finds no object and changes nothing, and registerDocument stores a null
        // link after objectExists says no.
        if (ds->IsEmpty())
            return candidate;
        for (const auto& [field, caption] : kChooserColumns)
            ds->FieldByName(QString::fromLatin1(field)).SetDisplayLabel(QString::fromUtf8(caption));
        ds->FieldByName(QStringLiteral("vnobj_id")).SetVisible(false);
        for (const char* hidden : {"cor_id", "newid", "newtext"})
            ds->FieldByName(QString::fromLatin1(hidden)).SetVisible(false);
        const tbx::TGridDlgLayout layout{800, {150, 100, 250, 250}};
        // Opens for a single row too, so the user confirms the match. Cancelling gives 0, which
        // ImportTO takes as "no object": the status stays as it is, and a document in the file is
        // registered without one.
        if (!tbx::DTGridDLG(*ds, QStringLiteral("Избор на обект"),
                            QStringLiteral("Изберете обект от списъка и натиснете \"OK\" или натиснете бутона \"Отказ\" "
                                           "за да откажете синхронизацията на статуса на обекта"),
                            layout))
            return 0;
        // The dialog leaves the dataset on the picked row. The id and the texts below must be read
        // now, before the loop over the holders moves to other rows.
        const int chosen = ds->FieldByName(QStringLiteral("vnobj_id")).AsInteger();
        // The chosen object's holders the search listed, for the document's correspondent.
        fFoundObject = chosen;
        fFoundRow.Read = true;
        fFoundRow.TypeText = ds->FieldByName(QStringLiteral("objtype")).AsString();
        fFoundRow.Name = ds->FieldByName(QStringLiteral("vnobj_name")).AsString();
        fFoundRow.Statut = ds->FieldByName(QStringLiteral("statut")).AsString();
        fFoundRow.NewId = ds->FieldByName(QStringLiteral("newid")).AsInteger();
        fFoundRow.NewText = ds->FieldByName(QStringLiteral("newtext")).AsString();
        // Gathers the holders from all rows of the chosen object, not just the picked one. If
        // object 7 is listed with holders 3 and 9, both are kept whichever row was picked. An
        // object without holders has a row with no cor_id, which the second test leaves out.
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QStringLiteral("vnobj_id")).AsInteger() == chosen
                && ds->FieldByName(QStringLiteral("cor_id")).AsInteger() > 0)
                fFoundHolders.push_back({ds->FieldByName(QStringLiteral("cor_id")).AsInteger(),
                                         ds->FieldByName(QStringLiteral("cor_name")).AsString(),
                                         tbx::AClearStr(ds->FieldByName(QStringLiteral("cor_egn")).AsString())});
        return chosen;
    } catch (const std::exception& e) {
        // Written in both modes, so a search error leaves a trace even when the caller goes on
        // with the id from the file. The certificate number is logged as the file has it, not
        // trimmed.
        logLine(tbx::Format(QStringLiteral("Грешка при търсене на обект с Уд. номер  %s и име %s"), {licRaw, o.ObjName()})
                    + QChar(' ') + tbx::ExceptionText(e),
                tbx::TCommLog::lkWarning);
        if (raise)
            throw;
        return candidate;
    }
}

bool TOImpExp::objectExists(int ObjID)
{
    if (ObjID <= 0)
        return false;
    // fFoundObject is taken from a row the database returned, so a match needs no query. An id
    // that came straight from the file is not stored there and is looked up below.
    if (ObjID == fFoundObject)
        return true;   // a row of the search
    tbx::TParams p;
    auto ds = fDBMan->GetDS(QString(),
                            QStringLiteral("select 1 from vnobjects where vnobj_id = ") + ph(p, "id", tbx::ftInteger, ObjID), &p);
    return !ds->IsEmpty();
}

// ------------------------------------------------------------------ the status

void TOImpExp::SetObjectStatut(int ObjID)
{
    requireInit();
    if (!fTOXMLBinder)
        throw tbx::EProgramError(QStringLiteral("Няма зареден файл за обмен"));
    // Asked before the transaction opens, so no transaction stays open while the user thinks about
    // the answer.
    const TStatusChange change = askStatusChange(ObjID);
    if (!change.Run)
        return;
    try {
        tbx::TTransactionGuard tr(*fDBMan);
        applyStatusChange(ObjID, change);
        tr.Commit();
    } catch (const std::exception& e) {
        // The error ends here and the caller is not told of it: it is shown, or in silent mode
        // passed over. A failed update has by then been logged by applyStatusChange.
        if (!fSilentMode)
            tbx::ShowError(tbx::ExceptionText(e));
        return;
    }
    if (!fSilentMode)
        tbx::ShowMessage(QStringLiteral("Статутът бе променен успешно"));
}

// Works out the change and asks for consent, but writes nothing. Callers must look at Run alone:
// the other fields can be filled in a result that was declined.
TOImpExp::TStatusChange TOImpExp::askStatusChange(int ObjID)
{
    TXMLDocExchange& x = *fTOXMLBinder;
    TXMLTObject o = x.object();
    TStatusChange change;
    const unsigned char categorized = o.ObjCategorized();
    // The mark is written together with the status. A file without a usable status key therefore
    // leaves the categorised mark in the database as it was.
    change.Mark = categorized == tsYes ? 'T' : categorized == tsNo ? 'F' : ' ';
    int key = 0;
    const QString keyText = o.ObjStatut();
    const TKeyKind kind = statusKey(keyText, key);
    // For a status the file does give but which cannot be set: the reason goes to the log and the
    // empty result has Run false. A missing key, or one of 0 or less, counts as "no change wanted"
    // and returns without a log line.
    auto untouched = [&](const QString& why) {
        logLine(QStringLiteral("Файл %1, обект „%2“ (№ %3): статутът не е променен: %4")
                    .arg(fImportFile, o.ObjName(), QString::number(o.ObjTobrixID()), why),
                tbx::TCommLog::lkWarning);
        return TStatusChange{};
    };
    if (kind == kkNone)
        return change;
    if (kind == kkNotANumber)
        return untouched(QStringLiteral("ключът на статута „%1“ не е число").arg(keyText.trimmed()));
    if (key <= 0)
        return change;

    // The object as it stands and the new status: from the search's row of
    // the chosen object, or, where a row is shown or no search found it, read.
    TFoundObject now;
    // The row kept by the search is enough when nothing has to be shown. With a visible form the
    // object is read again, because ShowObjData needs a dataset and the search did not read
    // vnobj_address.
    if (ObjID == fFoundObject && fFoundRow.Read && !(fObjInfoForm && !fSilentMode)) {
        now = fFoundRow;
    } else {
        tbx::TParams p;
        const QString k = ph(p, "key", tbx::ftInteger, key);
        // The left joins keep the object's row even if no status has the key, so two cases stay
        // apart: no row means no such object, a row with newid empty means an unknown status.
        // Should several statuses share the key, the lowest id is taken, as in the search.
        auto row = fDBMan->GetDS(
            QStringLiteral("wqObjdATA"),
            QStringLiteral("select t.fcval_text as objtype, o.vnobj_name, s.fcval_text as statut, o.vnobj_address, "
                           "n.fcval_id as newid, n.fcval_text as newtext "
                           "from vnobjects o left join fclfvalues t on t.fcval_id = o.vnobj_type "
                           "left join fclfvalues s on s.fcval_id = o.vnobj_currstatut "
                           "left join lateral (select fcval_id, fcval_text from fclfvalues where fcval_cid = %1 "
                           "and fcval_key = %2 order by fcval_id limit 1) n on true where o.vnobj_id = %3")
                .arg(QString::number(kStatusClass), k, ph(p, "id", tbx::ftInteger, ObjID)),
            &p);
        fDBMan->freeDS(QStringLiteral("wqObjdATA"));
        if (row->IsEmpty())
            return change;   // no such object: nothing to change
        row->FieldByName(QStringLiteral("objtype")).SetDisplayLabel(QStringLiteral("Вид обект"));
        row->FieldByName(QStringLiteral("vnobj_name")).SetDisplayLabel(QStringLiteral("Обект-име"));
        row->FieldByName(QStringLiteral("statut")).SetDisplayLabel(QStringLiteral("Текущ статут"));
        row->FieldByName(QStringLiteral("vnobj_address")).SetDisplayLabel(QStringLiteral("Адрес"));
        row->FieldByName(QStringLiteral("newid")).SetVisible(false);
        row->FieldByName(QStringLiteral("newtext")).SetVisible(false);
        if (fObjInfoForm && !fSilentMode)
            fObjInfoForm->ShowObjData(*row);
        now.Read = true;
        now.TypeText = row->FieldByName(QStringLiteral("objtype")).AsString();
        now.Name = row->FieldByName(QStringLiteral("vnobj_name")).AsString();
        now.Statut = row->FieldByName(QStringLiteral("statut")).AsString();
        now.NewId = row->FieldByName(QStringLiteral("newid")).AsInteger();
        now.NewText = row->FieldByName(QStringLiteral("newtext")).AsString();
    }
    if (now.NewId <= 0)
        return untouched(QStringLiteral("няма статут с ключ %1").arg(key));
    change.StatusId = now.NewId;
    change.StatusText = now.NewText;
    change.TypeText = now.TypeText;
    change.ObjName = now.Name;
    const QString current = now.Statut;
    const QString question =
        current.isEmpty()
            ? tbx::Format(QStringLiteral("Текущия статут на обект от тип %s с име %s ще бъде променен на %s"),
                          {change.TypeText, change.ObjName, change.StatusText})
            : tbx::Format(QStringLiteral("Текущия статут на обект от тип %s с име %s ще бъде променен от %s на %s"),
                          {change.TypeText, change.ObjName, current, change.StatusText});
    // In silent mode the first test fails and the dialog is not opened, so the change goes ahead
    // unasked. A refusal returns with Run still false.
    if (!fSilentMode && tbx::MessageDlg(question, tbx::mtConfirmation, tbx::mbYesNo, 0) != tbx::mrYes)
        return change;
    change.Run = true;
    return change;
}

// Opens no transaction of its own; ImportTO and SetObjectStatut call it inside theirs.
void TOImpExp::applyStatusChange(int ObjID, const TStatusChange& change)
{
    try {
        tbx::TParams p;
        const QString st = ph(p, "st", tbx::ftInteger, change.StatusId);
        const QString mark = ph(p, "mark", tbx::ftString, QString(QChar::fromLatin1(change.Mark)));
        const QString id = ph(p, "id", tbx::ftInteger, ObjID);
        fDBMan->ExecSql(QStringLiteral("update vnobjects set vnobj_currstatut = %1, vnobj_categorized = %2 where vnobj_id = %3")
                            .arg(st, mark, id),
                        &p);
    } catch (const std::exception& e) {
        const QString text = tbx::Format(QStringLiteral("Грешка промяна на статут обект %s %s :  %s"),
                                         {change.TypeText, change.ObjName, tbx::ExceptionText(e)});
        logLine(text, tbx::TCommLog::lkError);
        // Thrown on after logging so that the caller's guard rolls back; the new text names the
        // object's type and name, which the database error lacks.
        throw tbx::EDatabaseError(text);
    }
}

// ------------------------------------------------------------------ the document

int TOImpExp::InsertDocument(int ObjID)
{
    // These two checks stand outside the try block: a call without Init or without a loaded file
    // throws, while a failed registration gives 0.
    requireInit();
    if (!fTOXMLBinder)
        throw tbx::EProgramError(QStringLiteral("Няма зареден файл за обмен"));
    try {
        tbx::TTransactionGuard tr(*fDBMan);
        const int id = registerDocument(ObjID);
        tr.Commit();
        return id;
    } catch (const std::exception&) {
        return 0;   // logged; nothing of it stays
    }
}

// Registers the document in the transaction the caller has open and lets errors out, so that the
// caller's guard undoes the correspondent, the document and its links together. The document row
// comes first, because the rows written after it need its id.
int TOImpExp::registerDocument(int ObjID)
{
    try {
        TXMLDocExchange& x = *fTOXMLBinder;
        // The list is filled in a local vector and stored when complete, so an error while reading
        // leaves nothing half read for the next file. An empty list is kept as well, and later
        // files then fail at the test below without a new query.
        if (!fDocTypes) {
            auto types = fPlugNom->GetFCLFValues(0);
            std::vector<int> ids;
            for (types->First(); !types->Eof(); types->Next())
                ids.push_back(types->Fields(0).AsInteger());
            fDocTypes = ids;
        }
        if (fDocTypes->empty())
            throw tbx::EProgramError(QStringLiteral("Не са въведени данни за регистрация за типове документи"));
        // The type by its place in the list: the first for a declaration, the second for an application.
        int typeId = 0;
        const int docType = x.DocType();
        // The position counts from 1, with 0 for none. With the types {40, 55} an application has
        // position 2 and gets 55; with {40} alone the size test fails and typeId stays 0.
        const size_t position = docType == edtDeclaration ? 1 : docType == edtCategorisation ? 2 : 0;
        if (position > 0 && fDocTypes->size() >= position)
            typeId = (*fDocTypes)[position - 1];
        if (typeId > 0 && !fDocTypeDii.count(typeId))
            fDocTypeDii[typeId] = fPlugNom->GetdiiById(typeId);
        tbx::tHQDocbase* doc = fHQDoc;
        if (!doc)
            throw tbx::EProgramError(QStringLiteral("Класът за обмен няма документ на системата"));
        // The host document is one object used for each registration, so what an earlier one set
        // must be cleared before the new values go in.
        doc->ClearParams();
        doc->setUserId(0);
        doc->setPlugId(kVNOPlugId);
        doc->setAbout(x.DocAbout());
        QString corName;
        // May insert a new correspondent, which belongs to the same transaction and disappears if
        // the registration fails. A result of 0 means the file names no holder, and the document
        // is then left without a correspondent from here.
        const int corId = documentCorrespondent(ObjID, corName);
        if (corId > 0)
            doc->SetAcor(corId, corName);
        doc->SetFromDii(typeId > 0 ? fDocTypeDii[typeId] : QString());
        const QString number = x.DocNumber().trimmed();
        const tbx::TDateTime date = x.DocDate();
        const QString lic = x.object().ObjLicNumber().trimmed();
        // A document with a number from the register program keeps that number and its date, both
        // given before the insert. Without a number the date is not given here but written to the
        // row afterwards, and the certificate number is not passed on.
        if (!number.isEmpty()) {
            doc->setIdTXT(number);
            doc->setdtzav(date);
            if (!lic.isEmpty())
                doc->setCADNUM(lic);
            doc->setfUse4Imp(true);
        } else {
            doc->setfUse4Imp(false);
        }
        const int id = doc->insertDoc(true);
        // insertDoc reports failure by its result; it is turned into an exception so that nothing
        // done so far is committed.
        if (id <= 0)
            throw tbx::EDatabaseError(QStringLiteral("Документът не е регистриран"));
        // The counterpart of the branch above: the date was not handed to the document, and the
        // row can be updated only now that its id is known.
        if (number.isEmpty()) {
            tbx::TParams p;
            fDBMan->ExecSql(QStringLiteral("update documents set doc_dtzav = %1 where doc_id = %2")
                                .arg(ph(p, "dt", tbx::ftDateTime, date.Value), ph(p, "id", tbx::ftInteger, id)),
                            &p);
        }
        // A document about no object of the register keeps no object (0 would break the link).
        tbx::TParams v;
        // ObjID may be an id from the file that no object has, for example 812 after a search
        // without rows. objectExists then says no and null is stored.
        fDBMan->ExecSql(QStringLiteral("insert into vnodocs (vnod_id, vnod_type, vnod_objid) values (%1, %2, %3)")
                            .arg(ph(v, "id", tbx::ftInteger, id), ph(v, "type", tbx::ftInteger, typeId),
                                 ph(v, "obj", tbx::ftInteger, objectExists(ObjID) ? QVariant(ObjID) : QVariant())),
                        &v);
        const int serviceId = doc->ServiceId;
        // Without a service the document gets a first resolution, addressed to the holder or, when
        // the holder's name is blank, built from the document's subject. With a service its start
        // and first state take that place.
        if (serviceId < 1) {
            const QString holder = x.holder().HoldName();
            doc->GenFirstRes(id, tbx::Format(QStringLiteral("На вниманието на %s"),
                                             {holder.trimmed().isEmpty() ? x.DocAbout() : holder}));
        } else {
            doc->StartDocService(id, serviceId);
            // The result is not tested, because a service without states is no error: the document
            // stays registered and just gets no state row.
            StartServiceAlogorithm(id, serviceId);
        }
        return id;
    } catch (const std::exception& e) {
        logLine(tbx::ExceptionText(e), tbx::TCommLog::lkError);
        throw;
    }
}

// Looks for an existing correspondent before making one: among the holders the search listed, then
// the object's holders in the database, then all correspondents. Gives the id and fills name; 0
// means the file has neither a name nor an identifier.
int TOImpExp::documentCorrespondent(int ObjID, QString& name)
{
    TXMLTHolder h = fTOXMLBinder->holder();
    const QString holdName = h.HoldName();
    const QString eik = tbx::AClearStr(h.HoldEIK());
    if (holdName.trimmed().isEmpty() && eik.isEmpty())
        return 0;
    if (!eik.isEmpty() && ObjID > 0 && ObjID == fFoundObject) {
        // The object's own holder with that identifier, as the search listed them.
        const TFoundHolder* best = nullptr;
        // The highest id wins when several holders share the identifier: of 3 and 9 it is 9. This
        // is the same choice the queries below make with their descending order.
        for (const TFoundHolder& f : fFoundHolders)
            if (f.ClearEIK == eik && (!best || f.Id > best->Id))
                best = &f;
        if (best) {
            name = best->Name;
            return best->Id;
        }
    }
    if (!eik.isEmpty()) {
        // The object's own holder with that identifier, else anyone's (the latest).
        tbx::TParams p;
        const QString e = ph(p, "eik", tbx::ftString, eik);
        // Both sides are brought to the search form, the column by udf_aclearstr and the file's
        // text by AClearStr, so differences in how the identifier was typed do not hide a match.
        auto own = fDBMan->GetDS(QString(),
                                 QStringLiteral("select c.cor_id, c.cor_name from vnocorsrelation r "
                                                "join coresp c on c.cor_id = r.vnocr_corid where r.vnocr_vnoid = %1 "
                                                "and udf_aclearstr(c.cor_egn) = %2 order by c.cor_id desc limit 1")
                                     .arg(ph(p, "obj", tbx::ftInteger, ObjID), e),
                                 &p);
        if (own->IsEmpty()) {
            // A parameter set of its own, since p also holds the object's id, for which this
            // statement has no place.
            tbx::TParams q;
            own = fDBMan->GetDS(QString(),
                                QStringLiteral("select cor_id, cor_name from coresp where udf_aclearstr(cor_egn) = %1 "
                                               "order by cor_id desc limit 1")
                                    .arg(ph(q, "eik", tbx::ftString, eik)),
                                &q);
        }
        if (!own->IsEmpty()) {
            name = own->Fields(1).AsString();
            return own->Fields(0).AsInteger();
        }
    }
    // Reached with an unknown identifier, or with a name alone; a name is not searched for, so
    // such a file makes a new correspondent each time. The record is shared with InsertHolder and
    // must be cleared first. No link to the object is made here.
    tbx::THQCor& cor = *fHQCor;
    cor.Clear();
    cor.Name = holdName;
    cor.Address = h.HoldAddress();
    cor.City = h.HoldCity();
    cor.EGN = h.HoldEIK();
    cor.MOL = h.HoldMOL();
    cor.Phone = h.HoldPhone();
    cor.MobPhone = h.HoldMobPhone();
    cor.EMail = h.HoldEMail();
    name = holdName;
    return cor.InsertCorresp();
}

bool TOImpExp::StartServiceAlogorithm(int DocID, int ServiceID)
{
    requireInit();
    // The first state is read once for each service, and a 0 is remembered too. If the reading
    // throws, nothing is stored, and the next call tries again.
    auto known = fServiceStart.find(ServiceID);
    if (known == fServiceStart.end())
        known = fServiceStart.emplace(ServiceID, serviceStartState(ServiceID)).first;
    const int start = known->second;
    if (start <= 0)
        return false;   // no service, or an algorithm without states: nothing starts
    tbx::TParams r;
    // Opens no transaction, so that within registerDocument the state row stands or falls with its
    // document.
    fDBMan->ExecSql(QStringLiteral("insert into statelog (stl_docid, stl_num, stl_type, stl_user, stl_state, stl_genres, "
                                   "stl_comment) values (%1, 0, %2, 0, %3, 0, %4)")
                        .arg(ph(r, "doc", tbx::ftInteger, DocID), QString::number(kServiceStateLogType),
                             ph(r, "st", tbx::ftInteger, start),
                             ph(r, "cm", tbx::ftString, QStringLiteral("Автоматично генерирано"))),
                    &r);
    return true;
}

// Goes from the service to its algorithm and from there to the algorithm's states, and lets the
// parser name the first one. A missing service or a negative algorithm number gives 0, which the
// caller takes as "nothing to start".
int TOImpExp::serviceStartState(int ServiceID)
{
    tbx::TParams p;
    auto service = fDBMan->GetDS(QString(),
                                 QStringLiteral("select service_statealg from services where service_id = ")
                                     + ph(p, "id", tbx::ftInteger, ServiceID),
                                 &p);
    if (service->IsEmpty())
        return 0;
    const int key = service->Fields(0).AsInteger();
    if (key < 0)
        return 0;
    tbx::TParams q;
    // The condition on pndst_grpfl also drops groups whose state row is missing, as null is not
    // equal to 0, so the left join works like an inner one. The rows reach the parser in the order
    // of pndstgr_stnum.
    auto states = fDBMan->GetDS(
        QStringLiteral("wq"),
        QStringLiteral("select g.pndstgr_groupnum, g.pndstgr_id, s.pndst_id, g.pndstgr_spuid, g.pndstgr_nextstgrp, "
                       "g.pndstgr_stnum, s.pndst_txt, s.pndst_color, s.pndst_icon, g.pndstgr_actionid "
                       "from pndstgroups g left join pndstates s on s.pndst_id = g.pndstgr_stid "
                       "where s.pndst_grpfl = 0 and g.pndstgr_algid = %1 and g.pndstgr_use = 2 order by g.pndstgr_stnum")
            .arg(ph(q, "alg", tbx::ftInteger, key)),
        &q);
    fDBMan->freeDS(QStringLiteral("wq"));
    tbx::tstatparser parser;
    parser.fillstates(*states);
    return parser.StartState();
}

// ------------------------------------------------------------------ objects, holders, zones

int TOImpExp::InsertObject()
{
    requireInit();
    if (!fTOXMLBinder)
        throw tbx::EProgramError(QStringLiteral("Няма зареден файл за обмен"));
    try {
        TXMLTObject o = fTOXMLBinder->object();
        // Opened before the type and the zone are looked up, because both lookups may insert a
        // row. If the object cannot be saved, a type or zone made for it goes too.
        tbx::TTransactionGuard tr(*fDBMan);
        const int typeId = GetObjTypeID(o.ObjType());
        // Drawn from the sequence beforehand, so the id can be returned without reading the new
        // row back.
        const int id = int(fDBMan->SequenceNextVal(QStringLiteral("GEN_VNObj_ID")));
        const int zoneId = FindZone(o.ObjZone());
        // A category of 1 or more is a key and is translated to the id of its value; 0 or less is
        // stored as the file gives it.
        const int category = o.ObjCategory() < 1 ? o.ObjCategory() : GetObjCategoryID(o.ObjCategory());
        tbx::TParams p;
        QString cols, vals;
        auto add = [&](const char* col, tbx::TFieldType type, const QVariant& v) {
            TDBBaseMan::addUpdParams(p, cols, vals, QString::fromLatin1(col), type, v);
        };
        add("vnobj_id", tbx::ftInteger, id);
        add("vnobj_type", tbx::ftInteger, typeId);
        add("vnobj_name", tbx::ftString, o.ObjName());
        // the name's search form, as the object form stores it
        add("vnobj_clearname", tbx::ftString, tbx::AClearStr(o.ObjName()));
        add("vnobj_city", tbx::ftString, o.ObjCity());
        add("vnobj_address", tbx::ftString, o.ObjAddress());
        add("vnobj_phone", tbx::ftString, o.ObjPhone());
        add("vnobj_mol", tbx::ftString, o.ObjManager());
        add("vnobj_comment", tbx::ftString, o.ObjComment());
        add("vnobj_statnum", tbx::ftString, o.ObjStatNumber());
        add("vnobj_udnum", tbx::ftString, o.ObjLicNumber());
        add("vnobj_categ", tbx::ftInteger, category);
        add("vnobj_zone", tbx::ftInteger, idOrNull(zoneId));
        add("vnobj_gsm", tbx::ftString, o.ObjMobPhone());
        // mid(1) cuts the first character of both lists, the separator that addUpdParams puts
        // before each entry, the first included. Both lists grow by the same calls and so stay in
        // step.
        fDBMan->ExecSql(QStringLiteral("insert into vnobjects (") + cols.mid(1) + QStringLiteral(") values (") + vals.mid(1)
                            + QChar(')'),
                        &p);
        tr.Commit();
        return id;
    } catch (const std::exception& e) {
        // By now the guard has been left without Commit, so the 0 means that no object was stored.
        // The error is known from the log alone.
        logLine(tbx::ExceptionText(e), tbx::TCommLog::lkError);
        return 0;
    }
}

void TOImpExp::InsertHolder(int ObjID)
{
    requireInit();
    if (!fTOXMLBinder)
        throw tbx::EProgramError(QStringLiteral("Няма зареден файл за обмен"));
    TXMLTHolder h = fTOXMLBinder->holder();
    tbx::THQCor& cor = *fHQCor;
    cor.Clear();
    cor.Name = h.HoldName();
    cor.Address = h.HoldAddress();
    cor.City = h.HoldCity();
    cor.EGN = h.HoldEIK();
    cor.MOL = h.HoldMOL();
    cor.Phone = h.HoldPhone();
    cor.MobPhone = h.HoldMobPhone();
    cor.EMail = h.HoldEMail();
    // Holds the correspondent and its link together, so a failed link does not leave a
    // correspondent without an object. Unlike InsertObject this lets the error out to the caller.
    tbx::TTransactionGuard tr(*fDBMan);
    // Inserts without looking for a holder with the same identifier; a caller that wants to reuse
    // one must search first, as documentCorrespondent does.
    const int corId = cor.InsertCorresp();
    const int relation = fPlugNom->GetValIdByKey(2, 1);
    tbx::TParams p;
    // The relation is stored as null when the classifier has no value for its key.
    fDBMan->ExecSql(QStringLiteral("insert into vnocorsrelation (vnocr_id, vnocr_vnoid, vnocr_corid, vnocr_relation) "
                                   "values (nextval('gen_vnocorsrelation_id'), %1, %2, %3)")
                        .arg(ph(p, "obj", tbx::ftInteger, ObjID), ph(p, "cor", tbx::ftInteger, corId),
                             ph(p, "rel", tbx::ftInteger, idOrNull(relation))),
                    &p);
    tr.Commit();
}

int TOImpExp::FindZone(const QString& Name)
{
    requireInit();
    if (Name.trimmed().isEmpty())
        return 0;
    tbx::TParams p;
    // Compared in search form, so a name that differs just in what that form ignores finds the
    // existing zone. Of several matches the lowest id is taken, which keeps the answer the same
    // from call to call.
    auto ds = fDBMan->GetDS(QString(),
                            QStringLiteral("select zn_id from zone_nom where udf_aclearstr(zn_txt) = %1 order by zn_id limit 1")
                                .arg(ph(p, "name", tbx::ftString, tbx::AClearStr(Name))),
                            &p);
    if (!ds->IsEmpty())
        return ds->Fields(0).AsInteger();
    tbx::TParams q;
    // Run through GetDS and not ExecSql because the insert returns a row with the new id. The name
    // is stored as given, not in search form. No transaction is opened here; InsertObject calls
    // this inside its own.
    auto made = fDBMan->GetDS(QString(),
                              QStringLiteral("insert into zone_nom (zn_id, zn_txt, zn_state) values "
                                             "(nextval('gen_zone_nom_id'), %1, 'T') returning zn_id")
                                  .arg(ph(q, "name", tbx::ftString, Name)),
                              &q);
    return made->Fields(0).AsInteger();
}

int TOImpExp::GetObjTypeID(const QString& Text)
{
    requireInit();
    const int id = fPlugNom->CheckValueExists(1, Text);
    // An unknown type text is added to the classifier, so an object of a new type can still be
    // stored. That insert belongs to whatever transaction the caller has open.
    return id > 0 ? id : fPlugNom->InsertNewValue(1, Text);
}

int TOImpExp::GetObjCategoryID(int Key)
{
    requireInit();
    // Unlike the type, a category is looked up and not created here.
    return fPlugNom->GetValIdByKey(kCategoryList, Key);
}

} // namespace vnobjects
