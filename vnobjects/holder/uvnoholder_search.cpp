// The holder form's part of the host's document search: the criteria of the
// object and of the document, the extra result columns and their joins, and
// the narrowing of the search-hit table.
#include "vnobjects/holder/uvnoholder.h"

#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/SearchFields.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

using namespace tbx;

namespace vnobjects {

// Builds the holder form's search page, registers the SQL joins behind it and turns the user's
// criteria into a narrowed hit table plus extra result columns. buildSearchUi must run first,
// since initSearch fills the combos and ticks list items that it creates; getAddCond then reads
// them for a search. The entries pair a caption with an SQL expression, and the name after an @ is
// the key of a join that initSearch adds to fJoins. Entry order matters too, because initSearch
// ticks its starting columns by index.
const QStringList& TfrmVNOHolder::SearchFieldEntries()
{
    // The zone column shows the zone's name, through the join that exists for it.
    static const QStringList entries{
        QStringLiteral("Име на Обект=vnobj_name"),
        QStringLiteral("Населено място=vnobj_city"),
        QStringLiteral("Адрес=vnobj_address"),
        QStringLiteral("Телефон=vnobj_phone"),
        QStringLiteral("Моб. Телефон=vnobj_gsm"),
        QStringLiteral("Ел.Поща=vnobj_email"),
        QStringLiteral("МОЛ=vnobj_mol"),
        QStringLiteral("Тип обект=NMObjType.FCVal_Text as ObjType@NMObjType"),
        QStringLiteral("Категория=NMVnoCateg.FCVal_Text as ObjCateg@NMVnoCateg"),
        QStringLiteral("Зона(Район)=srcZone.ZN_txt as ObjZone@SRCZone"),
        QStringLiteral("Вид документ=NMVnoDocType.FCVal_Text as DocType@NMVnoDocType"),
    };
    return entries;
}

void TfrmVNOHolder::buildSearchUi()
{
    using namespace tbx::ui;
    // Puts an edit and its match button on one row. Both pointers are taken by value, so the
    // button has to exist before the call; that is why the nbSrc buttons are created ahead of the
    // grid, while each edit is created in the call itself.
    auto matched = [](QLineEdit* edit, TNewB* button) { return Row({Item(edit).Stretch(1), Item(button)}); };
    TBX_NEW(nbSrcName);
    TBX_NEW(nbSrcCity);
    TBX_NEW(nbSrcAddress);
    TBX_NEW(nbSrcMol);
    TBX_NEW(nbSrcCorName);
    TBX_NEW(grpSrcObject);
    Apply(grpSrcObject, Grid(1, {
        Field(QStringLiteral("Вид обект"), Item(TBX_NEW(cbnSrcObjType))),
        Field(QStringLiteral("Категория"), Item(TBX_NEW(cbnSrcCategory))),
        Field(QStringLiteral("Зона(Район)"), Item(TBX_NEW(cbnSrcZone))),
        Field(QStringLiteral("Име"), matched(TBX_NEW(edSrcName), nbSrcName)),
        Field(QStringLiteral("Нас.място"), matched(TBX_NEW(edSrcCity), nbSrcCity)),
        Field(QStringLiteral("Адрес"), matched(TBX_NEW(edSrcAddress), nbSrcAddress)),
        Field(QStringLiteral("Управител"), matched(TBX_NEW(edSrcMol), nbSrcMol)),
    }));
    grpSrcObject->setTitle(QStringLiteral("Критери по описание на обект"));
    TBX_NEW(grpSrcDoc);
    Apply(grpSrcDoc, Grid(1, {Field(QStringLiteral("Вид "), Item(TBX_NEW(cbnSrcDocType)))}));
    grpSrcDoc->setTitle(QStringLiteral("Критерии Свързани с Документ към Туристически обект"));
    TBX_NEW(grpSrcCor);
    Apply(grpSrcCor, Grid(1, {
        Field(QStringLiteral("Име"), matched(TBX_NEW(edSrcCorName), nbSrcCorName)),
        Field(QStringLiteral("Вид"), Item(TBX_NEW(cbnSrcCorRel))),
    }));
    grpSrcCor->setTitle(QStringLiteral("Критерии Свързани с кореспонденти(Собственици, ползователи...)"));
    // No condition reads the holders' criteria: the group is not offered.
    grpSrcCor->hide();

    TBX_NEW(clbFields);
    clbFields->SetColumns(3);
    // The list is filled from the same entries that getAddCond later passes to getAddFields, so a
    // ticked position and its SQL expression stay in step.
    ListExtraFields(clbFields, SearchFieldEntries());
    clbFields->ShowEveryItem();
    TBX_NEW(bgbFields);
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->setTitle(QStringLiteral("Включване на допълнителни полета от НП"));

    TBX_NEW(bgbSearch);
    Apply(bgbSearch, Column({Item(grpSrcObject), Item(grpSrcDoc), Item(grpSrcCor), Item(bgbFields)}));
    bgbSearch->setTitle(QStringLiteral("Търсене по критерии свързани с туристически обекти"));

    // These four combos take several values at once, which getAddCond reads as a list of ids.
    // cbnSrcCorRel is left out and keeps a single choice.
    for (TComboBoxNew* cb : {cbnSrcObjType, cbnSrcCategory, cbnSrcZone, cbnSrcDocType})
        cb->SetCheckBoxes(true);
    // The three buttons are not created by a TBX_NEW here but handed to LayoutExtraFields above,
    // and connect needs them to exist, so it follows that call.
    connect(sbSelectAll, &QToolButton::clicked, this, &TfrmVNOHolder::sbSelectAllClick);
    connect(sbDeselectAll, &QToolButton::clicked, this, &TfrmVNOHolder::sbDeselectAllClick);
    connect(sbReverseSelect, &QToolButton::clicked, this, &TfrmVNOHolder::sbReverseSelectClick);
}

void TfrmVNOHolder::initSearch()
{
    // The columns the search starts with.
    for (const int i : {0, 1, 2, 7, 8})
        clbFields->SetChecked(i, true);
    // The keys are what getAddCond selects by and what the entries name after the @. The texts
    // build on each other: srcto is joined through srctd, and the type, category and zone joins
    // through srcto. As left joins they keep a document that has no tourist object.
    fJoins.addtr(QStringLiteral("VnoDocs"), QStringLiteral("left join VnoDocs srcTD on SRCTD.vnod_id=D.Doc_Id"));
    fJoins.addtr(QStringLiteral("VNOBj"), QStringLiteral("left join vnobjects srcto on srctd.vnod_objid = srcto.vnobj_id"));
    fJoins.addtr(QStringLiteral("CorRel"), QStringLiteral("left join vnocorsrelation srcTCR on srcTCR.vnocr_vnoid = srcto.vnobj_id"));
    fJoins.addtr(QStringLiteral("SrcCors"), QStringLiteral("left join coresp srcCors on srccors.cor_id = srctcr.vnocr_corid"));
    fJoins.addtr(QStringLiteral("NMVnoDocType"),
                 QStringLiteral("left join fclfvalues  NMVnoDocType on  NMVnoDocType.FCVal_ID=SRCTD.vnod_type"));
    fJoins.addtr(QStringLiteral("NMVnoCateg"), QStringLiteral("left join fclfvalues  NMVnoCateg on  NMVnoCateg.FCVal_ID=srcto.vnobj_categ"));
    fJoins.addtr(QStringLiteral("SRCZone"), QStringLiteral("left join zone_nom srcZone  on srcZone.ZN_id = srcto.vnobj_zone"));
    fJoins.addtr(QStringLiteral("NMObjType"), QStringLiteral("left join fclfvalues  NMObjType on  NMObjType.FCVal_ID=srcto.vnobj_type"));

    fillObjectCriteria();
    // Copies the choices of the form's own document type combo, so cbnDocType has to be filled
    // before this runs.
    cbnSrcDocType->SetItems(cbnDocType->IdItems());
    if (auto rel = fDBMan->FindDS(QStringLiteral("dsCorRel")))
        cbnSrcCorRel->Init(*rel, 0, 1);
}

void TfrmVNOHolder::prepareSearchpan() {}

// Resets the criteria only; the ticks in clbFields stay, so the user's choice of result columns
// survives. The checkable combos need both calls, one for the ticks and one for the current item.
void TfrmVNOHolder::clearconditions()
{
    for (TComboBoxNew* cb : {cbnSrcObjType, cbnSrcCategory, cbnSrcZone, cbnSrcDocType}) {
        cb->SetAllChecked(false);
        cb->setidx(-1);
    }
    cbnSrcCorRel->setidx(-1);
    for (QLineEdit* e : {edSrcName, edSrcCity, edSrcAddress, edSrcMol, edSrcCorName})
        e->clear();
}

void TfrmVNOHolder::sbSelectAllClick()
{
    guarded(QString(), [&] { clbFields->SetAllChecked(true); });
}

void TfrmVNOHolder::sbDeselectAllClick()
{
    guarded(QString(), [&] { clbFields->SetAllChecked(false); });
}

void TfrmVNOHolder::sbReverseSelectClick()
{
    guarded(QString(), [&] { clbFields->InvertChecked(); });
}

// Fills three outputs for the host: the extra columns, the joins they need and a readable summary
// of the criteria. The criteria themselves do not go into addfrom; they act at once, through
// NarrowSearchHits. The result is false in every case, with or without criteria.
bool TfrmVNOHolder::getAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    // fJoins keeps its selection between searches, so the joins of the last one are dropped first.
    // The two base joins are then selected whatever is ticked, because the lookup joins refer to
    // their aliases srctd and srcto.
    fJoins.ClearSelection();
    fJoins.Select(QStringLiteral("VnoDocs"));
    fJoins.Select(QStringLiteral("VNOBj"));
    // The ids are the combos' value ids, written as integers; typed texts
    // go in as parameters
    TParams params;
    QString c;
    auto checked = [&](TComboBoxNew* cb, const QString& column, const QString& label) {
        // A combo with nothing ticked adds neither condition nor summary text, which also avoids
        // an empty in() that SQL would reject. With ids 3,7 ticked for the type, c gains
        // AND(vnobj_type in(3,7)).
        const QString ids = cb->GetCheckedIds();
        if (ids.isEmpty())
            return;
        c += QStringLiteral("AND(") + column + QStringLiteral(" in(") + ids + QStringLiteral("))");
        ttl += label + cb->GetCheckedItems();
    };
    auto typed = [&](QLineEdit* edit, TNewB* match, int option, const QString& label, const QString& column) {
        // The helper receives params and ttl along with the text, so the placeholders in c and the
        // values in params must go on together to the same query.
        c += GetSrcStringPRM(edit->text().trimmed(), params, fDBMan, option, label, column, ttl, match->State());
    };
    checked(cbnSrcObjType, QStringLiteral("vnobj_type"), QStringLiteral(";Вид Обект : "));
    typed(edSrcName, nbSrcName, 2, QStringLiteral(";Обект име "), QStringLiteral("vnobj_name"));
    typed(edSrcCity, nbSrcCity, 2, QStringLiteral(";Обект нас.място "), QStringLiteral("vnobj_city"));
    typed(edSrcAddress, nbSrcAddress, 0, QStringLiteral(";Обект адрес "), QStringLiteral("vnobj_address"));
    typed(edSrcMol, nbSrcMol, 0, QStringLiteral(";Обект управител "), QStringLiteral("vnobj_mol"));
    checked(cbnSrcCategory, QStringLiteral("vnobj_categ "), QStringLiteral(";Обект категория : "));
    checked(cbnSrcZone, QStringLiteral("vnobj_zone "), QStringLiteral(";Обект зона/район : "));
    checked(cbnSrcDocType, QStringLiteral("vnod_type "), QStringLiteral(";Документ : "));
    // Without criteria the hit table is left untouched. Otherwise mid(3) cuts the leading AND:
    // AND(vnobj_type in(3))AND(vnod_type  in(5)) becomes (vnobj_type in(3))AND(vnod_type  in(5))
    // after the where. Every piece added to c therefore has to start with AND, with no space
    // before it.
    if (!c.isEmpty()) {
        const QString where = QStringLiteral(" where ") + c.mid(3);
        NarrowSearchHits(*fDBMan, QStringLiteral(" select vnod_id from vnodocs inner join vnobjects on vnod_objid=vnobj_id ") + where,
                         params, QString());
    }
    // Runs before gettbls, since it gets fJoins to select the joins of the ticked columns; asking
    // for the tables earlier would leave those out.
    getAddFields(clbFields, SearchFieldEntries(), fJoins, addfields);
    addfrom = fJoins.gettbls();
    return false;
}

} // namespace vnobjects
