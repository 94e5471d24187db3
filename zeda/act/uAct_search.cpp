// The act's part of the host's document search: the search box, its criteria
// and the narrowing of the search-hit table.
#include "zeda/act/uAct.h"

#include "host/hqbase/TbxCommon.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/SearchFields.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/subforms/SubFormKit.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"
#include "zeda/common/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tbx;

namespace zeda {

// An entry is a caption, then after the "=" the select expression for the extra column. Two of
// them also carry a name after "@". The list is static, so the returned reference stays valid. Its
// order matters: buildSearchUi fills clbFields from it and getAddCond hands the ticks back by
// position.
const QStringList& TfrmAct::SearchFieldEntries()
{
    static const QStringList entries{
        QStringLiteral("Вид АУАН=ActKind.FCVal_Text as actKind@ActKind"),
        QStringLiteral("Актосъставител=actd_creator"),
        QStringLiteral("Нарушител=actd_corname"),
        QStringLiteral("Вид обект=objk_text as object@Object"),
    };
    return entries;
}

// Builds the page bottom up: the single widgets first, then the group boxes that hold them, last
// the column on tsSearchAct. The address, documents and articles areas only get an empty layout
// here; their subforms are put in later by preparesearchpan and sbNaredbaTreeClick.
void TfrmAct::buildSearchUi()
{
    using namespace tbx::ui;
    auto label = [](const QString& t) { return FormCaption(t); };
    NEW_CHECK(cbSIssDate, QStringLiteral("Съставен  между"));
    NEW_CHECK(srccbWrong, QStringLiteral("Сгрешен/Непълен АУАН"));
    NEW_CHECK(cbsrcLate, QStringLiteral("Актове, регистрирани със закъснение"));
    Named(sbNaredbaTree, "sbNaredbaTree");
    sbNaredbaTree->setText(QStringLiteral("Зареди дървото с наредбите"));
    TBX_NEW(nbSActNum);
    TBX_NEW(nbSrcActPer);
    TBX_NEW(dtpSIssfrom);
    TBX_NEW(dtpSIssTo);
    // Hidden to match the unticked cbSIssDate; cbSIssDateClick shows both fields once the box is
    // ticked.
    dtpSIssfrom->hide();
    dtpSIssTo->hide();

    auto* g3 = new QGridLayout;
    g3->setHorizontalSpacing(8);
    // r is the current grid row. A caption is placed with plain r and its field with r++, so the
    // two share a row and the next pair starts below. A new row must keep this pattern.
    int r = 0;
    g3->addWidget(label(QStringLiteral("Изготвен от")), r, 0);
    g3->addWidget(TBX_NEW(cbnSRCMadeBy), r++, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("Вид АУАН")), r, 0);
    g3->addWidget(TBX_NEW(cbnsrcActType), r++, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("№")), r, 0);
    g3->addLayout(Build(Row({Item(TBX_NEW(edSrcActNum)).Stretch(1), Item(nbSActNum)})), r++, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("Съставен с/у")), r, 0);
    g3->addLayout(Build(Row({Item(TBX_NEW(edSrcActName)).Stretch(1), Item(nbSrcActPer)})), r++, 1, 1, 3);
    g3->addWidget(cbSIssDate, r, 0);
    g3->addLayout(Build(Row({Item(dtpSIssfrom), Item(dtpSIssTo), Stretch()})), r++, 1, 1, 3);
    g3->addWidget(srccbWrong, r++, 0, 1, 4);
    g3->addWidget(label(QStringLiteral("Район")), r, 0);
    g3->addWidget(TBX_NEW(srcRaj), r++, 1, 1, 3);
    g3->addWidget(cbsrcLate, r++, 0, 1, 4);
    g3->addWidget(label(QStringLiteral("Вид обект")), r, 0);
    g3->addWidget(TBX_NEW(srccbnObjectKind), r++, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("Наредба")), r, 0);
    g3->addWidget(TBX_NEW(srccbnNaredba), r++, 1, 1, 3);
    g3->addWidget(sbNaredbaTree, r++, 1, 1, 3, Qt::AlignLeft);
    g3->setColumnStretch(1, 1);
    Named(GroupBox3, "GroupBox3");
    GroupBox3->setTitle(QStringLiteral("Регистрационни данни"));
    GroupBox3->setLayout(g3);
    // getAddCond reads the text of this box and not an id, so an author typed by hand works like
    // one picked from the list.
    cbnSRCMadeBy->SetAllowFreeText(true);
    cbnsrcActType->SetCheckBoxes(true);
    srccbnNaredba->SetCheckBoxes(true);
    nbSActNum->setToolTip(QStringLiteral("Започващ"));
    nbSrcActPer->setToolTip(QStringLiteral("Започващ"));
    // Users may type the offender's name: the criterion reads the stored name.
    edSrcActName->setReadOnly(false);

    Named(cbSrcState, "cbSrcState");
    // getAddCond tests these items by index: 0 adds no condition, 1 asks for a filled reject
    // reason, 2 for a missing one. Reordering the texts would change what is searched.
    cbSrcState->addItems({QStringLiteral("Всички"), QStringLiteral("Анулирани"), QStringLiteral("Действащи")});
    NEW_CHECK(cbSrcPDReq, QStringLiteral("Изпратени за съставяне на НП"));
    NEW_CHECK(cbSrcServed, QStringLiteral("Изпратени за връчване"));
    Named(GroupBox4, "GroupBox4");
    Apply(GroupBox4, Column({Row({Item(label(QStringLiteral("Състояние"))), Item(cbSrcState).Stretch(1)}),
                             Item(cbSrcPDReq), Item(cbSrcServed)}));
    GroupBox4->setTitle(QStringLiteral("Специални"));

    Named(srcgrpAddress, "srcgrpAddress");
    srcgrpAddress->setTitle(QStringLiteral("Адрес на проверката"));
    new QVBoxLayout(srcgrpAddress);
    Named(srcgrbAddDocs, "srcgrbAddDocs");
    srcgrbAddDocs->setTitle(QStringLiteral("Покана,Възражение,Обяснение"));
    new QVBoxLayout(srcgrbAddDocs);
    srcgrbAddDocs->setMinimumHeight(320);

    Named(clbFields, "clbFields");
    clbFields->SetColumns(3);
    ListExtraFields(clbFields, SearchFieldEntries());
    // The row height is taken from row 0, so the list has to be filled first. Four entries in
    // three columns need two rows: with a row of 20 and a frame of 1 the height is 40 + 2 + 16 =
    // 58.
    clbFields->setFixedHeight(clbFields->sizeHintForRow(0) * 2 + 2 * clbFields->frameWidth() + 16);
    Named(bgbFields, "bgbFields");
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->setTitle(QStringLiteral("Включване на допълнителни полета за АУАН"));

    Named(srcpnlArticles, "srcpnlArticles");
    new QVBoxLayout(srcpnlArticles);
    srcpnlArticles->layout()->setContentsMargins(0, 0, 0, 0);

    Named(bgbActSearch, "bgbActSearch");
    bgbActSearch->SetCaption(QStringLiteral("Търсене на АУАН"));
    Apply(bgbActSearch, Column({Item(GroupBox3), Item(GroupBox4), Item(srcgrpAddress), Item(srcgrbAddDocs), Item(bgbFields),
                                Item(srcpnlArticles)}));
    Apply(tsSearchAct, Column({Item(bgbActSearch), Stretch()}));
}

// ------------------------------------------------------------------ preparing

void TfrmAct::preparesearchpan()
{
    // fSrcAddress stands for both subforms: they are created together, so this one test keeps the
    // second from being built twice.
    if (!fSrcAddress) {
        fSrcAddress = NewSearchAddress(fDBMan, srcgrpAddress, 250);
        fSrcAddDocs = NewAddDocs(fDBMan, QStringLiteral("actdoc"), QStringLiteral("actd_ID"), srcgrbAddDocs);
        bindAddDocRows(fSrcAddDocs.get());
        fSrcAddDocs->SetInEdit(true);
    }
    {
        // The ticked ids are read before the refill and set again after it; ids are used because
        // positions may shift when the items change.
        const QString keep = cbnsrcActType->GetCheckedIds();
        cbnsrcActType->SetItems(cbnActType->IdItems());
        cbnsrcActType->SetCheckedItemsbyids(keep);
    }
    {
        const QString keep = cbnSRCMadeBy->currentText();
        // Authors are stored as plain text in actdoc, so the query supplies a constant 0 as the id
        // column and the distinct names as the text column. With equal ids only the text tells
        // authors apart, hence the kept value is the edit text.
        cbnSRCMadeBy->Init(*fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("select distinct 0, actd_creator from actdoc")), 0, 1);
        fDBMan->freeDS(QStringLiteral("wq"));
        cbnSRCMadeBy->setEditText(keep);
    }
}

void TfrmAct::sbNaredbaTreeClick()
{
    // The articles tree is asked for only on this click, so fSrcArticles may still be null when a
    // search runs; its users test for that.
    guarded(QString(), [&] { ShowSearchArticles(fSrcArticles, fHQE, srcpnlArticles, 21); });
}

void TfrmAct::cbSIssDateClick()
{
    // Visibility is set from the state of the box and not toggled, so ClearConditions can call
    // this directly and repeated calls do no harm.
    dtpSIssfrom->setVisible(cbSIssDate->isChecked());
    dtpSIssTo->setVisible(cbSIssDate->isChecked());
}

void TfrmAct::sbSelectAllClick()
{
    clbFields->SetAllChecked(true);
}

void TfrmAct::sbDeselectAllClick()
{
    clbFields->SetAllChecked(false);
}

void TfrmAct::sbReverseSelectClick()
{
    clbFields->InvertChecked();
}

// ------------------------------------------------------------------ criteria

// Each filled group of criteria narrows the hits on its own: the first one
// fills the empty hit table, every later one removes what it does not match.
void TfrmAct::hitTable(const QString& q, bool spaced, TParams& params)
{
    // q has to select one column of act ids, as the callers' queries do, and params has to hold
    // the values for the placeholders in that same q.
    NarrowSearchHits(*fDBMan, q, params, spaced ? QStringLiteral(" ") : QString());
}

// Runs up to four narrowing passes: the act's own fields, articles, address, added documents. C
// collects SQL conditions for the first pass and S the readable description for the title. The
// hits go to the hit table, the extra columns and their tables to addfields and addfrom; the
// return value is false on every path.
bool TfrmAct::getAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    edSrcActNum->setFocus();
    auto params = std::make_unique<TParams>();
    QString C, S;
    // The difference is compared in whole days and strictly: with fLateDay = 7, an act registered
    // 7 days and 20 hours later gives 7 and is left out, one with 8 days is found.
    if (cbsrcLate->isChecked())
        C += FormatSql(QStringLiteral("and (extract(days from (doc_dtzav - doc_dtcor)) > %d) "), {fLateDay});
    const QString typeIds = cbnsrcActType->GetCheckedIds();
    if (!typeIds.isEmpty()) {
        C += QStringLiteral("and(actd_type in (") + typeIds + QStringLiteral("))");
        S += QStringLiteral("; вид  ") + cbnsrcActType->GetCheckedItems();
    }
    const QString num = edSrcActNum->text().trimmed();
    if (!num.isEmpty()) {
        // The typed number travels as a parameter; C receives only the condition text that
        // addprmval returns. The state of nbSActNum selects the way of matching.
        C += QStringLiteral("and (") + fDBMan->addprmval(*params, QStringLiteral("doc_numsrc"), ftString, ANum4Search(num), nbSActNum->State())
             + QStringLiteral(")");
        S += QStringLiteral("; № ~") + num;
    }
    if (cbSIssDate->isChecked()) {
        // DateOf drops the time of day, so the lower bound is midnight at the start of the first
        // day.
        const TDateTime from = DateOf(dtpSIssfrom->Date());
        const TDateTime to = DateOf(dtpSIssTo->Date());
        const QString lo = TDBBaseMan::addprmvalPNM(*params, QStringLiteral("minActdDT"), ftDateTime, from.Value);
        // The range ends with the last moment of its last day.
        const QString hi = TDBBaseMan::addprmvalPNM(*params, QStringLiteral("maxActdDT"), ftDateTime, to.Value + 1.0 - 1.0 / 86400000.0);
        C += QStringLiteral("and (") + TDBBaseMan::SQLBetween(QStringLiteral("ActD_DATETIME"), lo, hi) + QStringLiteral(")");
        S += Format(QStringLiteral("; съставен между %s и %s"), {strdt(from), strdt(to)});
    }
    const QString author = cbnSRCMadeBy->currentText().trimmed();
    if (!author.isEmpty()) {
        C += QStringLiteral("and(") + fDBMan->addprmval(*params, QStringLiteral("ActD_CREATOR"), ftString, author, mmEquals) + QStringLiteral(")");
        S += QStringLiteral("; съставен от ") + author;
    }
    // Id 0 counts as a choice; only a negative id means that nothing is selected. The object kind
    // below follows the same rule.
    if (srcRaj->Get_ID() >= 0) {
        C += QStringLiteral("and(") + fDBMan->addprmval(*params, QStringLiteral("actd_rajonid"), ftInteger, srcRaj->Get_ID(), mmEquals)
             + QStringLiteral(")");
        S += QStringLiteral("; съставен от  Район") + srcRaj->Text();
    }
    if (srccbnObjectKind->Get_ID() >= 0) {
        C += QStringLiteral("and(") + fDBMan->addprmval(*params, QStringLiteral("actd_objkind"), ftInteger, srccbnObjectKind->Get_ID(), mmEquals)
             + QStringLiteral(")");
        S += QStringLiteral("; Вид обект : ") + srccbnObjectKind->Text();
    }
    const QString naredbi = srccbnNaredba->GetCheckedIds();
    if (!naredbi.isEmpty()) {
        C += QStringLiteral("and(actd_naredba in (") + naredbi + QStringLiteral("))");
        S += QStringLiteral("; Наредба : ") + srccbnNaredba->Text();
    }
    if (srccbWrong->isChecked()) {
        C += QStringLiteral("and(actd_wrong > 0)");
        S += QStringLiteral("; Грешен/Непълен Акт");
    }
    const QString name = edSrcActName->text().trimmed();
    if (!name.isEmpty()) {
        // The typed name is cleaned here and the stored one by UDF_Aclearstr in the query, so both
        // sides are compared in cleaned form.
        const QString n = AClearStr(name);
        QString op = QStringLiteral("ilike"), value;
        // State 1 finds the name anywhere, 2 wants the whole name, and the rest match its
        // beginning. For a cleaned name "ivan" the values are "%ivan%", "ivan" and "ivan%".
        switch (nbSrcActPer->State()) {
        case 1: value = QStringLiteral("%") + n + QStringLiteral("%"); break;
        case 2: value = n; op = QStringLiteral("="); break;
        default: value = n + QStringLiteral("%"); break;
        }
        const QString ph = TDBBaseMan::addprmvalPNM(*params, QStringLiteral("clrcornm"), ftString, value);
        C += FormatSql(QStringLiteral("and (UDF_Aclearstr(actd_corname) %s %s)"), {op, ph});
        S += QStringLiteral("; срещу ") + name;
    }
    if (cbSrcState->currentIndex() == 1) {
        C += QStringLiteral("and (actd_RejectReason is not null)");
        S += QStringLiteral("; анулиран");
    } else if (cbSrcState->currentIndex() == 2) {
        C += QStringLiteral("and (actd_RejectReason is null)");
        S += QStringLiteral("; действащ");
    }
    if (cbSrcPDReq->isChecked()) {
        // Both null and an empty string mean that no number was entered, so the two are excluded.
        C += QStringLiteral("and (actd_pdreqnum is not null)and(actd_pdreqnum <>'')");
        S += QStringLiteral("; изпратени за съставяне на НП в други администрации");
    }
    if (cbSrcServed->isChecked()) {
        C += QStringLiteral("and (actd_servnum is not null)and (actd_servnum <>'')");
        S += QStringLiteral("; изпратени за връчване в други администрации");
    }
    if (!C.isEmpty()) {
        // Cuts the leading "and": "and(actd_wrong > 0)" becomes "(actd_wrong > 0)". Any fragment
        // may come first, so each must start with exactly these three letters, without a blank
        // before them.
        C = C.mid(3);
        // The test on doc_id drops acts without a documents row, which the left join would
        // otherwise keep with nulls.
        const QString q = QStringLiteral(" select ad.actd_id from actdoc ad left join documents d  on ad.actd_id=d.doc_id  where ") + C
                          + QStringLiteral(" and (d.doc_id is not null )and(d.doc_plugid=") + QString::number(21) + QStringLiteral(")");
        hitTable(q, false, *params);
        ttl = QStringLiteral("и допълнителни критерии по акт");
    }
    // Each pass starts with an empty parameter set, so a query is not handed values that belong to
    // the conditions of the pass before.
    params = std::make_unique<TParams>();
    if (fSrcArticles) {
        const QString cond = fSrcArticles->GetSearchCondition(*params);
        if (!cond.isEmpty()) {
            // An act joins to one row per article, so distinct keeps an act with three matching
            // articles from appearing three times.
            hitTable(QStringLiteral(" select distinct actd_id from actdoc left join docarticles on actd_id=da_docid  where ") + cond, false, *params);
            S += QStringLiteral("; ограничени по наредба,точка..");
        }
    }
    params = std::make_unique<TParams>();
    if (fSrcAddress) {
        const QString cond = fSrcAddress->GetSeachCondition(*params);
        if (!cond.isEmpty()) {
            hitTable(QStringLiteral("select actd_id from actdoc left join addresses on actd_addressid=adr_id where ") + cond, true, *params);
            S += QStringLiteral("; ограничение по адрес на проверката");
        }
    }
    params = std::make_unique<TParams>();
    edSrcActNum->setFocus();
    if (fSrcAddDocs) {
        const QString cond = fSrcAddDocs->GetSearchConditions(*params, 2);
        if (!cond.isEmpty()) {
            hitTable(QStringLiteral("select actd_id from actdoc  where ") + cond, true, *params);
            S += QStringLiteral("; ограничение по допълнителни документи");
        }
    }
    params.reset();
    // S starts with the "; " of its first part; mid(1) removes the semicolon and leaves the blank.
    if (!S.isEmpty())
        ttl += QStringLiteral(" АУАН : ") + S.mid(1);
    // fJoins is a member and keeps its selection between searches, so it is cleared first. actdoc
    // is selected even when no field is ticked, and getAddFields must run before gettbls, which
    // gives the resulting tables.
    fJoins.ClearSelection();
    fJoins.Select(QStringLiteral("actdoc"));
    std::vector<bool> checked;
    for (int i = 0; i < clbFields->Count(); ++i)
        checked.push_back(clbFields->Checked(i));
    getAddFields(checked, SearchFieldEntries(), fJoins, addfields);
    addfrom = fJoins.gettbls();
    return false;
}

void TfrmAct::ClearConditions()
{
    cbnsrcActType->SetAllChecked(false);
    edSrcActNum->clear();
    cbSIssDate->setChecked(false);
    // Called directly so that the date fields are hidden along with the unticked box.
    cbSIssDateClick();
    // Dropping the selected index is not enough for a box with free text: getAddCond reads the
    // text, so that is emptied as well.
    cbnSRCMadeBy->setidx(-1);
    cbnSRCMadeBy->setEditText(QString());
    edSrcActName->clear();
    cbSrcState->setCurrentIndex(0);
    cbsrcLate->setChecked(false);
    srccbnNaredba->SetAllChecked(false);
    // The subforms may not exist yet, since they are created on demand, so each is tested before
    // it is cleared.
    if (fSrcAddress)
        fSrcAddress->ClearAddress();
    if (fSrcAddDocs)
        fSrcAddDocs->Clear();
    if (fSrcArticles)
        fSrcArticles->ClearData();
}

} // namespace zeda
