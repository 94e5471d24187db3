// The protocol form's part of the host's document search: the criteria of
// the protocols, the extra result columns with their joins, and the
// narrowing of the search-hit table.
#include "tessaro/protocol/ucpholder.h"

#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/SearchFields.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QToolButton>

using namespace tbx;

namespace tessaro {

// Each entry reads caption=SQL expression as alias, mostly followed by @ and the join it needs,
// named as in initSearch. The deadline entry names no join and reads only tts, which getAddCond
// selects for every search. Positions matter: initSearch ticks entries by index, so a new entry
// put in the middle shifts the default choice.
const QStringList& TfrmCPHolder::SearchFieldEntries()
{
    // Built once and returned by reference, so the list box and the query work from the same
    // strings. The phone expression gives '111,222' for phone '111' and mobile '222'; with an
    // empty phone, nullif turns it into null and coalesce falls through to the mobile. Dates count
    // only when later than 1900-01-01: document '12' of 3 May 2020 gives '12/03.05.2020', and
    // without such a date just '12'.
    static const QStringList entries{
        QStringLiteral("Протокол дата=tts.tts_protdate as ProtocolDate@tts"),
        QStringLiteral("Съставил=NMResolAuth.res_txt as AuthorName@NMResolAuth"),
        QStringLiteral("Свидетел 1=NMResolWitn1.res_txt as Witn1Name@NMResolWitn1"),
        QStringLiteral("Свидетел 2=NMResolWitn2.res_txt as Wirn2Name@NMResolWitn2"),
        QStringLiteral("Представител=tts.tts_representative as RepresentName@tts"),
        QStringLiteral("Обект име=tts.tts_objname as ttsobjname@tts"),
        QStringLiteral("Статут=NMStatut.FCVal_Text as Statut@NMStatut"),
        QStringLiteral("Вид обект=NMObjType.FCVal_Text as ObjType@NMObjType"),
        QStringLiteral("Телефон=cast(case when coalesce(tts.tts_objphone,'')<>'' and coalesce(tts.tts_objmobphone,'')<>'' "
                       "then tts.tts_objphone||','||tts.tts_objmobphone "
                       "else coalesce(nullif(tts.tts_objphone,''),tts.tts_objmobphone) end as varchar(60)) as phone@tts"),
        QStringLiteral("Фирма, стопанисваща обекта=tts.tts_username as username@tts"),
        QStringLiteral("ЕИК Наемател=tts.tts_usereik as userEIK@tts"),
        QStringLiteral("Тема на проверка=case when coalesce(tts.tts_audit_subject,'')<>'' and coalesce(NMAudSubj.FCVal_Text,'')<>'' "
                       "then tts.tts_audit_subject||','||NMAudSubj.FCVal_Text "
                       "else coalesce(nullif(tts.tts_audit_subject,''),NMAudSubj.FCVal_Text) end as ttsaudit@NMAudSubj"),
        QStringLiteral("GPS координати=coalesce(tts.tts_objgpslat,'')||'/'||coalesce(tts.tts_objgpslong,'') as ttsgps@tts"),
        QStringLiteral("Обект-адрес=tts.tts_objaddress as ttsobjaddress@tts"),
        QStringLiteral("Обект-Район=NMObjZone.ZN_txt as ttsZone@NMOBjZone"),
        // A required list of only "Не са изискани документи" (0) requires nothing.
        QStringLiteral("Предписание=case when coalesce(tts.tts_docs,'0')<>'0' and tts.tts_taxsecpart='T' "
                       "then 'Да представи необходимите документи и да заплати втора половина от дължима сума' "
                       "when coalesce(tts.tts_docs,'0')<>'0' then 'Да представи необходимите документи' "
                       "when tts.tts_taxsecpart='T' then 'Да заплати втора половина от дължима сума' end as ttsPresc@tts"),
        QStringLiteral("Срок предписание=case when tts.tts_deadline > '1900-01-01' then to_char(tts.tts_deadline,'DD.MM.YYYY') "
                       "end as ttsdeadline"),
        QStringLiteral("Документ за категоризация=case when tts.tts_category_date > '1900-01-01' "
                       "then coalesce(tts.tts_category_doc,'')||'/'||to_char(tts.tts_category_date,'DD.MM.YYYY') "
                       "when coalesce(tts.tts_category_doc,'')<>'' then tts.tts_category_doc end as ttsCategDoc@tts"),
    };
    return entries;
}

void TfrmCPHolder::buildSearchUi()
{
    using namespace tbx::ui;
    TBX_NEW(clbSrcFields);
    clbSrcFields->SetColumns(3);
    // The items come from the same list that getAddCond later passes to getAddFields together with
    // this box, so ticks and entries must keep the same order.
    ListExtraFields(clbSrcFields, SearchFieldEntries());
    clbSrcFields->ShowEveryItem();
    TBX_NEW(grpSrcFields);
    LayoutExtraFields(grpSrcFields, clbSrcFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    grpSrcFields->setTitle(QStringLiteral("Включване на допълнителни полета от констативен протокол"));

    TBX_NEW(grpSrcProt);
    Apply(grpSrcProt, Column({
        Row({Item(TBX_NEW(chkSrcRegDate)), Item(TBX_NEW(dtpSrcFrom)), Label(QStringLiteral("до")), Item(TBX_NEW(dtpSrcTo)),
             Stretch()}),
        Grid(1, {
            Field(QStringLiteral("Статут"), Item(TBX_NEW(cbnSrcStatut))),
            Field(QStringLiteral("Съставен от"), Item(TBX_NEW(cbnSrcAuthor))),
            Field(QStringLiteral("Свидетел"), Item(TBX_NEW(cbnSrcWitness))),
        }),
        Row({Item(TBX_NEW(chkSrcDeadline)), Label(QStringLiteral("от")), Item(TBX_NEW(dtpSrcDeadlineFrom)),
             Label(QStringLiteral("до")), Item(TBX_NEW(dtpSrcDeadlineTo)), Stretch()}),
        Item(TBX_NEW(chkSrcNotFulfilled)),
        Item(TBX_NEW(chkSrcSendFailed)),
        Item(grpSrcFields),
        Stretch(),
    }));
    grpSrcProt->setTitle(QStringLiteral("Критерии по констативни протоколи"));
    chkSrcRegDate->setText(QStringLiteral("Регистр. от"));
    chkSrcDeadline->setText(QStringLiteral("Преидписание изтича в периода"));
    chkSrcNotFulfilled->setText(QStringLiteral("Предписанието не е изпълнено"));
    chkSrcSendFailed->setText(QStringLiteral("Неуспешен опит за изпращане към ПП Регистър"));
    // Check boxes let several values be ticked in one combo; getAddCond reads them as a list of
    // ids for an SQL in().
    for (TComboBoxNew* cb : {cbnSrcStatut, cbnSrcAuthor, cbnSrcWitness})
        cb->SetCheckBoxes(true);

    // The search box stands in a column inside the scroll box, its home.
    auto* searchHome = new QWidget;
    searchHome->setObjectName(QStringLiteral("scrlbxSearchContent"));
    // The layout is set before the widget is handed to the scroll area, as Qt requires for the
    // content to be shown properly.
    Apply(searchHome, Column({Item(grpSrcProt), Stretch()}));
    TBX_NEW(scrlbxSearch);
    // Without this the content would keep its own size instead of following the width of the
    // scroll area.
    scrlbxSearch->setWidgetResizable(true);
    // The scroll area takes ownership of searchHome here, which is why it was created without a
    // parent and is not deleted in this code.
    scrlbxSearch->setWidget(searchHome);

    connect(sbSelectAll, &QToolButton::clicked, this, &TfrmCPHolder::sbSelectAllClick);
    connect(sbDeselectAll, &QToolButton::clicked, this, &TfrmCPHolder::sbDeselectAllClick);
    connect(sbReverseSelect, &QToolButton::clicked, this, &TfrmCPHolder::sbReverseSelectClick);
}

// Sets the starting values of the search page and registers the joins that getAddCond can draw on.
// The list box must already be filled, since entries are ticked by index.
void TfrmCPHolder::initSearch()
{
    const TDateTime today = Date();
    // The value counts days, so the period opens thirty days back: on 31 March it starts on 1
    // March. The dates take effect only when the check box beside them is ticked.
    dtpSrcFrom->SetDate(TDateTime(today.Value - 30));
    dtpSrcTo->SetDate(today);
    dtpSrcDeadlineFrom->SetDate(TDateTime(today.Value - 30));
    dtpSrcDeadlineTo->SetDate(today);
    // Indexes into SearchFieldEntries, counted from 0: protocol date, author, first witness,
    // object type and phone.
    for (const int i : {0, 1, 2, 7, 8})
        clbSrcFields->SetChecked(i, true);
    // Every join after the first refers to a tts column, so tts has to precede them in the from
    // clause. They are left joins, so a document without an author, witness or zone still appears
    // in the result, with those columns empty. The aliases must match the names after @ in the
    // field entries.
    const std::pair<const char*, const char*> joins[] = {
        {"tts", "left join TOTessaro tts on tts.tts_id = D.Doc_Id"},
        {"VNOBj", "left join vnobjects VNOBj on VNOBj.vnobj_id = tts.tts_objid"},
        {"NMResolAuth", "left join resolutors_nom NMResolAuth on NMResolAuth.res_id = tts.tts_author_id"},
        {"NMResolWitn1", "left join resolutors_nom NMResolWitn1 on NMResolWitn1.res_id = tts.tts_witness1_id"},
        {"NMResolWitn2", "left join resolutors_nom NMResolWitn2 on NMResolWitn2.res_id = tts.tts_witness2_id"},
        {"ObjOwner", "left join Coresp ObjOwner on ObjOwner.cor_id = tts.tts_ObjOwner"},
        {"NMStatut", "left join FCLFVALues NMStatut on NMStatut.FCVal_ID = tts.tts_Statut"},
        {"NMObjType", "left join FCLFVALues NMObjType on NMObjType.FCVal_ID = tts.tts_objtype"},
        {"NMObjZone", "left join Zone_Nom NMObjZone on NMObjZone.ZN_ID = tts.tts_objrajon"},
        {"NMAudSubj", "left join FCLFVALues NMAudSubj on NMAudSubj.FCVal_ID = tts.tts_audit_subjtype"},
    };
    for (const auto& [alias, join] : joins)
        fJoins.addtr(QString::fromLatin1(alias), QString::fromLatin1(join));
}

void TfrmCPHolder::prepareSearchpan() {}

void TfrmCPHolder::clearconditions() {}

void TfrmCPHolder::sbSelectAllClick()
{
    guarded(QString(), [&] { clbSrcFields->SetAllChecked(true); });
}

void TfrmCPHolder::sbDeselectAllClick()
{
    guarded(QString(), [&] { clbSrcFields->SetAllChecked(false); });
}

void TfrmCPHolder::sbReverseSelectClick()
{
    guarded(QString(), [&] { clbSrcFields->InvertChecked(); });
}

// Hands the host the extra columns and their joins through addfields and addfrom, and a readable
// description of the criteria through ttl. The conditions themselves are not returned: they are
// applied here by narrowing the table of search hits.
bool TfrmCPHolder::getAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    // fJoins lives as long as the form, so the joins chosen for the previous search must be
    // dropped first.
    fJoins.ClearSelection();
    // Selected whatever is ticked, because the other joins hang on tts and the deadline column
    // reads it without naming a join.
    fJoins.Select(QStringLiteral("TTS"));
    // Ids are the combos' value ids, written as integers; the mark goes in as a parameter.
    TParams params;
    // Collects the conditions, each piece opening with AND directly at its first character. The
    // first AND is cut off by mid(3) at the end: "AND(tts_author_id in(4,7))" becomes
    // "(tts_author_id in(4,7))". A new criterion has to open the same way, without a leading
    // space.
    QString c;
    const QString authors = cbnSrcAuthor->GetCheckedIds();
    // Nothing ticked means no restriction by author, and it also avoids an empty in(), which is
    // not valid SQL.
    if (!authors.isEmpty()) {
        c += QStringLiteral("AND(tts_author_id in(") + authors + QStringLiteral("))");
        ttl += QStringLiteral(";Съставен от : ") + cbnSrcAuthor->GetCheckedItems();
    }
    const QString witnesses = cbnSrcWitness->GetCheckedIds();
    if (!witnesses.isEmpty()) {
        // A single arg call fills both places of %1, so the ids are looked for in either witness
        // column. The outer brackets keep the or from loosening the criteria joined to it by AND.
        c += QStringLiteral("AND( tts_witness1_id in(%1) or tts_witness2_id in(%1))").arg(witnesses);
        ttl += QStringLiteral(";Свидетел : ") + cbnSrcWitness->GetCheckedItems();
    }
    // The helper receives params and ttl as well, so the date bounds and their description are
    // gathered along with the condition.
    if (chkSrcRegDate->isChecked())
        c += GetDateConditionPRM(dtpSrcFrom->Date(), dtpSrcTo->Date(), QStringLiteral("TTS_PROTDATE"),
                                 QStringLiteral("Регистриран между %s и %s"), fDBMan, params, ttl);
    const QString statuses = cbnSrcStatut->GetCheckedIds();
    if (!statuses.isEmpty()) {
        c += QStringLiteral("AND(tts_statut in (%1))").arg(statuses);
        ttl += QStringLiteral("Статут :") + cbnSrcStatut->GetCheckedItems();
    }
    if (chkSrcDeadline->isChecked())
        c += GetDateConditionPRM(dtpSrcDeadlineFrom->Date(), dtpSrcDeadlineTo->Date(), QStringLiteral("tts_deadline"),
                                 QStringLiteral("Предписанието изтича между %s и %s"), fDBMan, params, ttl);
    if (chkSrcNotFulfilled->isChecked()) {
        // No deadline is no prescription; an unmarked one is not fulfilled.
        const QString mark = TDBBaseMan::addprmvalPNM(params, QStringLiteral("fulfilled"), ftString, QStringLiteral("T"));
        // The coalesce matters: null <> 'T' is not true in SQL, so unmarked protocols would drop
        // out. With it, null becomes 'F', which differs from 'T', and the protocol is found,
        // provided it has a deadline.
        c += QStringLiteral("AND((tts_deadline is not null) and (coalesce(tts_prescrfullfilled,'F') <> %1))").arg(mark);
        ttl += QStringLiteral("КП - Предписанието неизпълнено");
    }
    if (chkSrcSendFailed->isChecked()) {
        // Null is tested separately because null <> 0 is not true in SQL. A protocol without a
        // stored result is thus found along with those whose result is not 0; only a stored 0
        // keeps it out.
        c += QStringLiteral("AND((tts_sendvardares is null) or (tts_sendvardares <> 0))");
        ttl += QStringLiteral("КП - Неуспешен обмен");
    }
    // Without criteria the hits stay untouched, so documents that are not protocols can remain
    // among them. Otherwise the subquery supplies the ids of the matching protocols, with params
    // holding the values its conditions refer to.
    if (!c.isEmpty())
        NarrowSearchHits(*fDBMan, QStringLiteral(" select tts_id from TOTessaro  ") + QStringLiteral(" where ") + c.mid(3), params,
                         QString());
    // Must run before gettbls: it is given fJoins so that the ticked entries can add the joins
    // they name. Ticking the author column, for example, calls for NMResolAuth besides tts.
    getAddFields(clbSrcFields, SearchFieldEntries(), fJoins, addfields);
    addfrom = fJoins.gettbls();
    // The result is false whether or not the hits were narrowed, so it says nothing about the
    // criteria.
    return false;
}

} // namespace tessaro
