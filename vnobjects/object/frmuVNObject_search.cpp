// The search of an object by its holder, the quick send of the object to the
// register program, and the form's keys.
#include "vnobjects/object/frmuVNObject.h"

#include "host/context/HQExpBase.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/rtl/SysUtils.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace vnobjects {

namespace {

// Qt has two codes for this key: Key_Return for the main one and Key_Enter for the one on the
// keypad.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The caption a binder gives a column ("" when it binds none).
QString binderCaption(tbx::tWctrExtender& binder, const QString& column)
{
    // Column names are compared without regard to case, and the first match wins.
    for (int i = 0; i < binder.Count(); ++i)
        if (binder.Getwcextender(i)->Column.compare(column, Qt::CaseInsensitive) == 0)
            return binder.Getwcextender(i)->Caption;
    return QString();
}

} // namespace

bool TfrmVNObject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only Ctrl, Shift and Alt are kept. Enter on the keypad also carries Qt's keypad
        // modifier, which would otherwise make the comparison with NoModifier fail.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // As criteria of a report the field leaves Enter to the report's own search.
        if (isEnter(k) && watched == edCorEIK && mods == Qt::NoModifier && fShowMode != osmSearch) {
            edCorEIKKeyEnter();
            return true;
        }
        // Returning true ends the event here, so the key does not also reach the control. Keys not
        // handled go on to the base class.
        if (isEnter(k) && watched == cmbObjType && mods == Qt::ControlModifier) {
            cmbObjTypeKeyCtrlEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmVNObject::edCorEIKKeyEnter()
{
    guarded(QStringLiteral("Грешка при търсене на обект "), [&] {
        // The criteria panel of a report only collects criteria.
        if (fShowMode == osmSearch || !fDBMan)
            return;
        searchByHolder();
    });
}

TObjectByHolder ChooseObjectByHolder(tbx::TDBBaseMan& db, tbx::tWctrExtender& objBinder, tbx::tWctrExtender& corBinder,
                                     const QString& eik, const QString& queryName)
{
    tbx::TParams params;
    QString cond = corBinder.GetSearchCond(params);
    const QString id = eik.trimmed();
    if (!id.isEmpty()) {
        // The identifier alone finds the holder's objects, whatever the other fields say.
        const QString byEik = QStringLiteral("(c.cor_egn=%1)")
                                  .arg(tbx::TDBBaseMan::addprmvalPNM(params, QStringLiteral("eik"), tbx::ftString, id));
        cond = cond.isEmpty() ? byEik : QStringLiteral("(%1) or %2").arg(cond, byEik);
    }
    if (cond.isEmpty())
        return {};
    tbx::TDataSetPtr ds = db.GetDS(
        queryName,
        QStringLiteral("select distinct on (o.vnobj_id) o.vnobj_id, c.cor_id, t.fcval_text as vnobj_typetxt, o.vnobj_name, "
                       "o.vnobj_address, o.vnobj_city, o.vnobj_statnum, o.vnobj_udnum, c.cor_name, c.cor_addr, c.cor_egn, "
                       "o.vnobj_mol, s.fcval_text as vnobj_statustxt, z.zn_txt "
                       "from vnobjects o join vnocorsrelation r on r.vnocr_vnoid=o.vnobj_id "
                       "join coresp c on c.cor_id=r.vnocr_corid "
                       "left join fclfvalues t on t.fcval_id=o.vnobj_type "
                       "left join fclfvalues s on s.fcval_id=o.vnobj_currstatut "
                       "left join zone_nom z on z.zn_id=o.vnobj_zone where ")
            + cond + QStringLiteral(" order by o.vnobj_id"),
        &params);
    if (ds->IsEmpty()) {
        db.freeDS(queryName);
        tbx::ShowMessage(QStringLiteral("Не е намерен обект с такъв собственик/ползвател"));
        return {};
    }
    ds->FieldByName(QStringLiteral("vnobj_id")).SetVisible(false);
    ds->FieldByName(QStringLiteral("cor_id")).SetVisible(false);
    ds->FieldByName(QStringLiteral("vnobj_typetxt")).SetDisplayLabel(QStringLiteral("Вид обект"));
    const std::pair<const char*, tbx::tWctrExtender*> own[] = {
        {"vnobj_name", &objBinder},    {"vnobj_address", &objBinder}, {"vnobj_city", &objBinder},
        {"vnobj_statnum", &objBinder}, {"vnobj_udnum", &objBinder},   {"cor_name", &corBinder},
        {"cor_addr", &corBinder},      {"cor_egn", &corBinder},       {"vnobj_mol", &objBinder},
    };
    for (const auto& [column, binder] : own)
        ds->FieldByName(QString::fromLatin1(column)).SetDisplayLabel(binderCaption(*binder, QString::fromLatin1(column)));
    ds->FieldByName(QStringLiteral("vnobj_statustxt")).SetDisplayLabel(binderCaption(objBinder, QStringLiteral("vnobj_currstatut")));
    ds->FieldByName(QStringLiteral("zn_txt")).SetDisplayLabel(binderCaption(objBinder, QStringLiteral("vnobj_zone")));
    // The object's and the holder's address are both "Адрес" on the form: in one grid they say whose.
    ds->FieldByName(QStringLiteral("vnobj_address"))
        .SetDisplayLabel(binderCaption(objBinder, QStringLiteral("vnobj_address")) + QStringLiteral(" на обекта"));
    ds->FieldByName(QStringLiteral("cor_addr"))
        .SetDisplayLabel(binderCaption(corBinder, QStringLiteral("cor_addr")) + QStringLiteral(" на ползвателя"));
    TObjectByHolder found;
    if (tbx::SimpleDTGridDLG(*ds, QStringLiteral("Изберете обект"))) {
        found.ObjId = ds->FieldByName(QStringLiteral("vnobj_id")).AsInteger();
        found.CorId = ds->FieldByName(QStringLiteral("cor_id")).AsInteger();
    }
    db.freeDS(queryName);
    return found;
}

void TfrmVNObject::searchByHolder()
{
    const TObjectByHolder found = ChooseObjectByHolder(*fDBMan, *wcObj, *wcCor, edCorEIK->text(), fQName + QStringLiteral("search"));
    if (found.ObjId <= 0)
        return;
    // The found object is shown as stored; a new one is no longer being typed.
    SetShowMode(osmView);
    SetObjectID(found.ObjId);
}

void TfrmVNObject::cmbObjTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // The classifier is edited by an administrator, on the form itself,
        // never from a report's criteria.
        if (!fNoms || !fHQE || fHQE->GetUserClass() != 1 || fShowMode == osmSearch)
            return;
        const int chosen = cmbObjType->Get_ID();
        tbx::TDataSetPtr types = fNoms->EditFCLFValues(1, QStringLiteral("Въведете/редактирайте стойности за вид обект"));
        cmbObjType->Init(*types, 0, 1);
        cmbObjType->setidx(chosen);
    });
}

void TfrmVNObject::btnSend2RegisterClick()
{
    guarded(QString(), [&] {
        // Only the object's id is handed over, not the contents of the controls.
        ExportObjectToVarda({fHQE, fDBMan, fProgramPath, kVardaTimeoutMs, {}}, fObjectID);
    });
}

} // namespace vnobjects
