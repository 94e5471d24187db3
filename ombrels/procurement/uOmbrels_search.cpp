// The procurement form's search box: the criteria narrow the host's search
// hits, and the ticked extra fields become result columns.
#include "ombrels/procurement/uOmbrels.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <algorithm>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

using namespace tbx;

namespace ombrels {

// Each entry reads caption=column expression: prepareSearchpan shows the part before the equals
// sign, and getAddCond passes on the whole entry. In the first entry the text after @ is spelled
// like the join key NMOrderType from prepareSearchpan, so change the two together.
const QStringList& TfrmOmbrels::SearchFieldEntries()
{
    static const QStringList entries = {
        QStringLiteral("ОП Тип=NMOrderType.FCVal_text as OrderType@NMOrderType"),
        QStringLiteral("ОП Номер=d.Doc_idtxt"),
        QStringLiteral("ОП Дата на регистриране=Doc_Dtzav"),
        QStringLiteral("ОП Процедура=OM_PROCNAME"),
        QStringLiteral("ОП Номер на решение на общински съвет=OM_SAVNUM"),
        QStringLiteral("ОП Номер на заповед=OM_ZAPNUM"),
        QStringLiteral("ОП Номер на сключен договор=OM_CONTRACT"),
    };
    return entries;
}

// Creates the widgets and their wiring; prepareSearchpan fills the lists afterwards. The TBX_NEW
// members come into being inside the layout expression, so nothing may touch them before it has
// been evaluated.
void TfrmOmbrels::buildSearchUi()
{
    using namespace tbx::ui;
    bgbSearch = new QGroupBox;
    bgbSearch->setObjectName(QStringLiteral("bgbSearch"));
    grpFields = new QGroupBox;
    grpFields->setObjectName(QStringLiteral("grpFields"));
    Apply(bgbSearch, Column({
        Form({
            Field(QStringLiteral("Тип"), TBX_NEW(cbbSrcType)),
            Field(QStringLiteral("Номер"), Row({Item(TBX_NEW(edtSrcNumber)).Stretch(1), Item(TBX_NEW(nwbSrcNumber))})),
            Field(QStringLiteral("Процедура"), Row({Item(TBX_NEW(edtSrcProc)).Stretch(1), Item(TBX_NEW(nwbSrcProcName))})),
        }),
        Row({Item(TBX_NEW(chkEndDate)), Item(TBX_NEW(dtpSrcOfrB)), Item(TBX_NEW(dtpSrcOfrE)), Stretch()}),
        Item(grpFields),
    }));
    bgbSearch->setTitle(QStringLiteral("Търсене по критерий, свързани с обществени поръчки"));
    grpFields->setTitle(QStringLiteral("Включване на допълнителни полета от ОП"));
    clbFields = new TCheckListBox;
    clbFields->setObjectName(QStringLiteral("clbFields"));
    clbFields->SetColumns(3);
    LayoutExtraFields(grpFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    sbSelectAll->setToolTip(QStringLiteral("Избира всички полета"));
    sbDeselectAll->setToolTip(QStringLiteral("Премахва селекцията на всички полета"));
    sbReverseSelect->setToolTip(QStringLiteral("Обръща селекцията"));
    cbbSrcType->SetCheckBoxes(true);
    chkEndDate->setText(QStringLiteral("Ср. оферта м/у"));
    // Both dates start at today, but getAddCond reads them only while chkEndDate is ticked.
    dtpSrcOfrB->SetDate(Now());
    dtpSrcOfrE->SetDate(Now());
    for (TNewB* b : {nwbSrcNumber, nwbSrcProcName}) {
        b->SetState(mmBegins);
        b->setToolTip(QStringLiteral("Започващ"));
    }
    connect(sbSelectAll, &QToolButton::clicked, this, [this] { clbFields->SetAllChecked(true); });
    connect(sbDeselectAll, &QToolButton::clicked, this, [this] { clbFields->SetAllChecked(false); });
    connect(sbReverseSelect, &QToolButton::clicked, this, [this] { clbFields->InvertChecked(); });
}

// Needs the widgets from buildSearchUi. The join list is replaced and the field list cleared
// before filling, so a second call does not double their contents.
void TfrmOmbrels::prepareSearchpan()
{
    fJoins = ttbllist();
    // Docs and OrdersR run in opposite directions: Docs adds Documents to a query that starts from
    // ombrels, OrdersR adds OMBRELS to a query that already has the documents as d. getAddCond
    // uses the first to find hits and the second for the result columns.
    fJoins.addtr(QStringLiteral("Docs"), QStringLiteral("inner join Documents on OM_ID=DOC_Id"));
    fJoins.addtr(QStringLiteral("OrdersR"), QStringLiteral("left join OMBRELS on OM_ID=d.DOC_Id"));
    fJoins.addtr(QStringLiteral("NMOrderType"), QStringLiteral("left join fclfvalues NMOrderType on NMOrderType.FCVal_ID=OM_TYPE"));
    if (fNoms)
        cbbSrcType->Init(fNoms->GetFCLFValues(0), 0, 1);
    fResultFields = SearchFieldEntries();
    clbFields->clear();
    // The commas keep whole numbers apart: i = 3 looks for ",3," and finds it, i = 1 looks for
    // ",1," and does not. So entries 0 and 3, the type and the procedure name, start ticked.
    const QString checkedAtStart = QStringLiteral(",0,3,");
    int widest = 0;
    for (int i = 0; i < fResultFields.size(); ++i) {
        const QString caption = fResultFields[i].section(QLatin1Char('='), 0, 0);
        clbFields->AddItem(caption, -1, checkedAtStart.contains(QStringLiteral(",%1,").arg(i)));
        widest = std::max(widest, clbFields->fontMetrics().horizontalAdvance(caption));
    }
    // Three columns, each as wide as the longest caption and its check box.
    clbFields->setMinimumWidth(3 * (widest + 40) + 8);
}

void TfrmOmbrels::clearconditions() {}

// Turns the criteria into one statement on the host's hit table, then returns the extra columns,
// their joins and a readable title. False means that no criterion was given, with the three
// outputs left untouched, or that an error was caught and shown.
bool TfrmOmbrels::getAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    QString c;
    QString readable;
    fJoins.ClearSelection();
    TParams params;
    // The ids are value ids of the list, written as integers.
    if (!cbbSrcType->Text().isEmpty()) {
        const QString ids = cbbSrcType->GetCheckedIds();
        if (!ids.isEmpty()) {
            c += QStringLiteral(" AND (OM_TYPE in(") + ids + QStringLiteral("))");
            readable += QStringLiteral(";Вид ОП : ") + cbbSrcType->GetCheckedItems();
        }
    }
    const QString number = edtSrcNumber->text().trimmed();
    if (!number.isEmpty()) {
        c += QStringLiteral(" AND (") + fDBMan->addprmval(params, QStringLiteral("Doc_NumSrc"), ftString, number, nwbSrcNumber->State()) +
             QStringLiteral(")");
        readable += QStringLiteral("; ОП № ") + nwbSrcNumber->Gets3text() + QStringLiteral(" ") + number;
        // The other criteria use OM_ columns, so Documents is joined into the hit query only when
        // a number is given.
        fJoins.Select(QStringLiteral("Docs"));
    }
    const QString proc = edtSrcProc->text().trimmed();
    if (!proc.isEmpty()) {
        c += QStringLiteral(" AND (") + fDBMan->addprmval(params, QStringLiteral("OM_PROCNAME"), ftString, proc, nwbSrcProcName->State()) +
             QStringLiteral(")");
        readable += QStringLiteral("; Процедура - име ") + nwbSrcProcName->Gets3text() + QStringLiteral(" ") + proc;
    }
    if (chkEndDate->isChecked()) {
        // From the start of the first day to the end of the last.
        const TDateTime from(double(int(dtpSrcOfrB->Date().Value)));
        // int() drops the time of day and 0.99999 of a day is 23:59:59, so day 45000 picked twice
        // gives 45000.0 to 45000.99999 and covers that whole day.
        const TDateTime to(double(int(dtpSrcOfrE->Date().Value)) + 0.99999);
        const QString low = TDBBaseMan::addprmvalPNM(params, QStringLiteral("minDTOffer"), ftDateTime, from.Value);
        const QString high = TDBBaseMan::addprmvalPNM(params, QStringLiteral("maxDTOffer"), ftDateTime, to.Value);
        c += QStringLiteral(" AND (") + TDBBaseMan::SQLBetween(QStringLiteral("OM_DTOFFEREND"), low, high) + QStringLiteral(")");
        readable += Format(QStringLiteral("; ОП - Срок Оферта между %s и %s"), {strdt(dtpSrcOfrB->Date()), strdt(dtpSrcOfrE->Date())});
    }
    if (c.isEmpty())
        return false;
    // Each criterion starts with " AND", so dropping four characters turns " AND (OM_TYPE in(5))"
    // into " (OM_TYPE in(5))", ready to follow "where".
    c = c.mid(4);
    const QString hits = fDBMan->USHTable();
    // With _USHUsed unset the matching ids are inserted into the hit table. Once it is set, the
    // table already holds hits and those that do not match are deleted, so successive searches
    // narrow each other.
    const QString sql =
        fDBMan->_USHUsed
            ? FormatSql(QStringLiteral("delete from %s s1 where s1.did not in  (select  ush.did from %s ush   inner join "), {hits, hits}) +
                  QStringLiteral("ombrels o") + QStringLiteral(" on ush.did=") + QStringLiteral("o.om_id") + QStringLiteral(" ") +
                  fJoins.gettbls() + QStringLiteral(" where ") + c + QStringLiteral(" order by 1 ) ")
            : FormatSql(QStringLiteral("insert into  %s   select distinct("), {hits}) + QStringLiteral("o.om_id") +
                  QStringLiteral(") from ") + QStringLiteral("ombrels o") + QStringLiteral("    ") + fJoins.gettbls() +
                  QStringLiteral(" where ") + c + QStringLiteral(" order by 1 ");
    bool ok = false;
    try {
        ODSPRMS(QStringLiteral("omSrcQr"), sql, &params);
        fDBMan->ExecSql(sql, &params);
        // Set only after the statement has run, so a failed insert does not make the next search
        // narrow a table it never filled.
        fDBMan->_USHUsed = true;
        // From here on fJoins describes the host's result query, which already has the documents,
        // so the join used for finding hits must go.
        fJoins.setselected(QStringLiteral("Docs"), false);
        fJoins.Select(QStringLiteral("OrdersR"));
        std::vector<bool> checked;
        // Row i of the list belongs to fResultFields[i], as prepareSearchpan fills one from the
        // other; sorting the list alone would tick the wrong columns.
        for (int i = 0; i < clbFields->Count(); ++i)
            checked.push_back(clbFields->Checked(i));
        getAddFields(checked, fResultFields, fJoins, addfields);
        addfrom = fJoins.gettbls();
        // mid(1) drops the semicolon that each readable part begins with.
        ttl = readable.mid(1).left(300);
        ok = true;
    } catch (const Exception& e) {
        ShowError(QStringLiteral("Грешка при търсене в обществени поръчки \r\n") + e.Message());
    }
    // Placed after the catch, so the named data set is released after a caught error too.
    fDBMan->freeDS(QStringLiteral("omSrcQr"));
    return ok;
}

} // namespace ombrels
