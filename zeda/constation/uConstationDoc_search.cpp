// The constatation documents' part of the host's document search: the search
// box, its criteria and the narrowing of the search-hit table.
#include "zeda/constation/uConstationDoc.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/grid/cxVGMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/SearchFields.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/subforms/SubFormKit.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tbx;

namespace zeda {

namespace {

// The end of a day: a range runs to its last moment.
double endOfDay(TDateTime d)
{
    // TDateTime counts days, and a day has 86400000 milliseconds, so the result is 23:59:59.999 of
    // d's day. A value of 45000.4 becomes 45000 + 1 less one millisecond; the time of day in d is
    // dropped first.
    return DateOf(d).Value + 1.0 - 1.0 / 86400000.0;
}

} // namespace

// An entry reads caption=expression, and where the expression needs another table, the name after
// @ says which join brings it: cr.res_txt as creator needs Creator, while cntd_checkobj has none.
// The check list is filled from this list and its ticks are read back by position, so both uses
// must see the same order.
const QStringList& TfrmConstationDoc::SearchFieldEntries()
{
    static const QStringList entries{
        QStringLiteral("Вид протокол=Kind.FCVal_Text as кind@Kind"),
        QStringLiteral("Изготвен от=cr.res_txt as creator@Creator"),
        QStringLiteral("Проверен обект=cntd_checkobj"),
        QStringLiteral("Вид проблем=ProblemType.FCVal_Text as problemType@ProblemType"),
        QStringLiteral("Статус=Status.FCVal_Text as status@Status"),
        QStringLiteral("Вид обект=objk_text as object@Object"),
        QStringLiteral("Район/Сектор=cntdRajon.SD_Text as cntdRajon@cntdRajon"),
    };
    return entries;
}

// Creates the controls and lays them out but leaves the subforms and the starting values to
// PrepareSearchPan. Labels are made without a parent and get one when their layout is set on a
// group box.
void TfrmConstationDoc::buildSearchUi()
{
    using namespace tbx::ui;
    auto label = [](const QString& t) { return new QLabel(t); };
    // The states of these buttons pick the kind of match in GetAddCond; the tooltip set below
    // names the default one, beginning with the text.
    TBX_NEW(srcbtn3StateEIK);
    TBX_NEW(srcbtn3stObjName);
    TBX_NEW(srcbtn3stWitn);
    TBX_NEW(srcbtn3stWitnEIK);
    for (TNewB* b : {srcbtn3StateEIK, srcbtn3stObjName, srcbtn3stWitn, srcbtn3stWitnEIK})
        b->setToolTip(QStringLiteral("Започващ"));
    NEW_TOOL(srcbtnMadeBy, QStringLiteral("..."), QStringLiteral("Избор на служител"));
    NEW_TOOL(sbNaredbaTree, QStringLiteral("Зареди дървото с наредбите"));
    NEW_CHECK(srccbCreatedDate, QStringLiteral("Съставен м/у"));
    NEW_CHECK(srccbbAnul, QStringLiteral("Анулиран"));
    NEW_CHECK(srccbWrong, QStringLiteral("Сгрешен/Непълен КП"));
    NEW_CHECK(cbsrcLate, QStringLiteral("Констативни протоколи, регистрирани със закъснение"));

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    // r is the next free grid row. A row's label is placed with r and its field with r++, so a new
    // criterion must advance r exactly once, at its last control; the annulled and wrong boxes
    // share a row because only the second one advances it.
    int r = 0;
    g->addWidget(label(QStringLiteral("№ ")), r, 0);
    g->addWidget(NEW_EDIT(srcCDNumber, 50), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Изготвен от")), r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(srccbnMadeBy)).Stretch(1), Item(srcbtnMadeBy)})), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("на длъжност")), r, 0);
    g->addWidget(TBX_NEW(srcPost), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Вид Протокол")), r, 0);
    g->addWidget(TBX_NEW(srcCDType), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Коментар")), r, 0);
    g->addWidget(NEW_EDIT(srcComment), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("ЕИК")), r, 0);
    g->addLayout(Build(Row({Item(NEW_EDIT(srcObjEIK, 20)).Stretch(1), Item(srcbtn3StateEIK)})), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Проверен обект")), r, 0);
    g->addLayout(Build(Row({Item(NEW_EDIT(srcObJName, 250)).Stretch(1), Item(srcbtn3stObjName)})), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Район")), r, 0);
    g->addWidget(TBX_NEW(srcCDRaj), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("МПС")), r, 0);
    g->addWidget(NEW_EDIT(srcCarNumber, 50), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Вид проблем")), r, 0);
    g->addWidget(TBX_NEW(srccbProblemType), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Статус")), r, 0);
    g->addWidget(TBX_NEW(srccbStatus), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Наредба")), r, 0);
    g->addWidget(TBX_NEW(srccbNaredba), r++, 1, 1, 3);
    g->addWidget(sbNaredbaTree, r++, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Вид обект")), r, 0);
    g->addWidget(TBX_NEW(srccbnObjectKind), r++, 1, 1, 3);
    g->addWidget(srccbCreatedDate, r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(srcCDDateMin)), Item(label(QStringLiteral("и"))), Item(TBX_NEW(srcCDDateMax)), Stretch()})),
                 r++, 1, 1, 3);
    g->addWidget(srccbbAnul, r, 0);
    g->addWidget(srccbWrong, r++, 1, 1, 3);
    g->addWidget(cbsrcLate, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    Named(GroupBox1, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("Регистрационни данни"));
    GroupBox1->setLayout(g);
    // The lists of several choices are check lists; the others choose one.
    for (TComboBoxNew* c : {srccbnMadeBy, srcPost, srcCDType, srcCDRaj})
        c->SetCheckBoxes(true);

    Named(GroupBox3, "GroupBox3");
    GroupBox3->setTitle(QStringLiteral("Свидетели"));
    Apply(GroupBox3, Column({Row({Item(label(QStringLiteral("Име"))), Item(NEW_EDIT(srcWitnName, 99)).Stretch(1), Item(srcbtn3stWitn)}),
                             Row({Item(label(QStringLiteral("ЕИК"))), Item(NEW_EDIT(srcWitnEIK, 14)).Stretch(1), Item(srcbtn3stWitnEIK),
                                  Item(label(QStringLiteral("Длъж."))), Item(NEW_EDIT(srcWitnPost, 14)).Stretch(1)})}));

    Named(srcgrbAddDocs, "srcgrbAddDocs");
    srcgrbAddDocs->setTitle(QStringLiteral("Покана,Възражение,Обяснение"));
    new QVBoxLayout(srcgrbAddDocs);
    srcgrbAddDocs->setMinimumHeight(240);
    Named(srcgrbArticles, "srcgrbArticles");
    srcgrbArticles->setTitle(QStringLiteral("Наредби, членове и алинеи"));
    new QVBoxLayout(srcgrbArticles);

    Named(srcvgCheckData, "srcvgCheckData");
    srcvgCheckData->SetRowHeaderWidth(118);
    srcedCheckReason = srcvgCheckData->AddEditorRow(QStringLiteral("srcedCheckReason"), QStringLiteral("Причина за проверката"), ekList);
    srcedCheckConstation = srcvgCheckData->AddEditorRow(QStringLiteral("srcedCheckConstation"), QStringLiteral("При проверката се установи"), ekText);
    srcedPrescrbText = srcvgCheckData->AddEditorRow(QStringLiteral("srcedPrescrbText"), QStringLiteral("Предписание"), ekMemo);
    srcedPrescrbText->SetMemoLines(2);
    // The term range and the fulfilled row are not tied to a column in PrepareSearchPan;
    // GetAddCond reads them itself, since one needs two bounds and the other tests a column for
    // NULL.
    srcedTermRange = srcvgCheckData->AddEditorRow(QStringLiteral("srcedTermRange"), QStringLiteral("Срок : Начална дата"), ekDateRange);
    srcedUntermed = srcvgCheckData->AddEditorRow(QStringLiteral("srcedUntermed"), QStringLiteral("Безсрочно"), ekCheck3);
    srcedFullFilled = srcvgCheckData->AddEditorRow(QStringLiteral("srcedFullFilled"), QStringLiteral("Изпълнено"), ekCheck3);
    Named(srcgrbCheckData, "srcgrbCheckData");
    srcgrbCheckData->setTitle(QStringLiteral("Предписания и Данни за проверката"));
    Apply(srcgrbCheckData, Item(srcvgCheckData));

    Named(srcgrpAddress, "srcgrpAddress");
    srcgrpAddress->setTitle(QStringLiteral("Адрес на проверката"));
    new QVBoxLayout(srcgrpAddress);

    Named(clbFields, "clbFields");
    clbFields->SetColumns(3);
    ListExtraFields(clbFields, SearchFieldEntries());
    // The list must hold its entries by now, since an empty one has no row 0 to measure. The
    // height is that of three rows and some spare: with rows of 20 pixels and a frame of 1 it is
    // 60 + 2 + 16 = 78.
    clbFields->setFixedHeight(clbFields->sizeHintForRow(0) * 3 + 2 * clbFields->frameWidth() + 16);
    Named(bgbFields, "bgbFields");
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->setTitle(QStringLiteral("Включване на допълнителни полета за КП"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnlSearchContent"));
    Apply(content, Column({Item(GroupBox1), Item(GroupBox3), Item(srcgrbAddDocs), Item(srcgrbArticles), Item(srcgrbCheckData),
                           Item(srcgrpAddress), Item(bgbFields), Stretch()}));
    Named(sbxSearch, "sbxSearch");
    HoldInSheetScroll(sbxSearch, content);
    Named(grpSearch, "grpSearch");
    grpSearch->setTitle(QStringLiteral("Търсене на КП"));
    Apply(grpSearch, Item(sbxSearch));
    Apply(tsSearchProt, Column({Item(grpSearch)}));
}

// ------------------------------------------------------------------ preparing

void TfrmConstationDoc::PrepareSearchPan()
{
    // Subforms and the grid's column links are made on the first call and kept for later ones;
    // ClearConditions runs on each call, after they exist, so that it can clear them too.
    sbxSearch->verticalScrollBar()->setValue(0);
    if (!fSrcAddress) {
        fSrcAddress = NewSearchAddress(fDBMan, srcgrpAddress, 250);
        fSrcAddDocs = NewAddDocs(fDBMan, QStringLiteral("constationdocs"), QStringLiteral("CNTD_ID"), srcgrbAddDocs);
        InitAddDocVGMan(fSrcAddDocs.get());
        fSrcAddDocs->SetInEdit(true);
    }
    grpSearch->setMinimumHeight(600);
    if (!fSrcVGMan) {
        fSrcVGMan = std::make_unique<TcxVGMan>(srcvgCheckData);
        fSrcVGMan->InitDBPart(fDBMan, QStringLiteral("constationdocs"), QStringLiteral("CNTD_ID"));
        // Each link names the column and the type by which GetSearchConditions later turns a
        // filled row into a condition. A new row of the grid without a link here has to be handled
        // in GetAddCond.
        fSrcVGMan->SetEditorFieldName(srcedPrescrbText, QStringLiteral("cntd_prescibtion"), ftString);
        fSrcVGMan->SetEditorFieldName(srcedCheckReason, QStringLiteral("cntd_checkreason"), ftInteger);
        fSrcVGMan->SetEditorFieldName(srcedCheckConstation, QStringLiteral("cntd_checkconstation"), ftString);
        fSrcVGMan->SetEditorFieldName(srcedUntermed, QStringLiteral("cntd_prescribtionunterm"), ftString);
        fSrcVGMan->SetInEdit(true);
        srcedCheckReason->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(1, -1), 0, 1);
    }
    ClearConditions();
}

void TfrmConstationDoc::ClearConditions()
{
    // One reading of the clock serves both ends, so they lie exactly 30 days apart: 45100.5 gives
    // 45070.5 and 45100.5. GetAddCond widens them to whole days and uses them only when
    // srccbCreatedDate is ticked, and it is unticked below.
    const TDateTime now = Now();
    srcCDDateMin->SetDate(TDateTime(now.Value - 30));
    srcCDDateMax->SetDate(now);
    for (QLineEdit* e : {srcCDNumber, srcObJName, srcComment, srcObjEIK, srcWitnName, srcWitnEIK})
        e->clear();
    for (TComboBoxNew* c : {srcPost, srcCDType, srccbnMadeBy, srcCDRaj}) {
        c->SetAllChecked(false);
        c->setidx(-1);
    }
    // -1 means no choice; GetAddCond would take 0 as a real id and search by it.
    srccbStatus->setidx(-1);
    srccbProblemType->setidx(-1);
    srccbCreatedDate->setChecked(false);
    cbsrcLate->setChecked(false);
    if (fSrcAddress)
        fSrcAddress->ClearAddress();
    if (fSrcAddDocs)
        fSrcAddDocs->Clear();
    if (fSrcArticles)
        fSrcArticles->ClearData();
    if (fSrcVGMan)
        fSrcVGMan->ClearData();
    srcedTermRange->Clear();
    srcedUntermed->Clear();
    srcedFullFilled->Clear();
}

void TfrmConstationDoc::sbNaredbaTreeClick()
{
    // The tree is loaded on request, not with the panel. As long as fSrcArticles is null,
    // GetAddCond leaves the articles out of the search.
    guarded(QString(), [&] { ShowSearchArticles(fSrcArticles, fHQE, srcgrbArticles, 20); });
}

void TfrmConstationDoc::srcbtnMadeByClick()
{
    guarded(QString(), [&] {
        const int id = fHQE->SelectUser();
        if (id > 0)
            srccbnMadeBy->SetCheckedItemsbyids(QString::number(id));
    });
}

void TfrmConstationDoc::sbSelectAllClick() { clbFields->SetAllChecked(true); }
void TfrmConstationDoc::sbDeselectAllClick() { clbFields->SetAllChecked(false); }
void TfrmConstationDoc::sbReverseSelectClick() { clbFields->InvertChecked(); }

// ------------------------------------------------------------------ criteria

bool TfrmConstationDoc::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    // Narrows the table of search hits by up to three statements in turn: on documents, on
    // constationdocs and on docarticles. Each works on what the one before left, so a document
    // must meet them all to stay. The out parameters are emptied first, so no text of an earlier
    // search is left when a part is skipped.
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    auto params = std::make_unique<TParams>();
    // Moving the focus makes the field being edited run its exit handler, so its last typed value
    // is in place before the criteria are read.
    srcCDType->setFocus();

    // the documents of this kind, by number
    {
        // This statement runs even without a number: the kind alone already narrows the hits,
        // whereas the two statements after it are skipped when they have no criteria.
        QString C = QStringLiteral(" doc_plugid = 20 ");
        const QString num = srcCDNumber->text().trimmed();
        if (!num.isEmpty())
            C += QStringLiteral("and ") + fDBMan->addprmval(*params, QStringLiteral("doc_numsrc"), ftString, ANum4Search(num), mmEquals);
        NarrowSearchHits(*fDBMan, QStringLiteral(" Select distinct doc_id from documents  where ") + C, *params);
    }
    // Each statement binds the parameters it names and no others.
    params = std::make_unique<TParams>();

    // the document's own row
    QString C, R;
    // Every piece added to C or R must start with the three letters of "and", without a blank
    // before them, because C.mid(3) later cuts exactly these off the first piece, whichever it is:
    // and(cntd_wrong > 0) becomes (cntd_wrong > 0).
    if (fSrcAddDocs) {
        const QString f = fSrcAddDocs->GetSearchConditions(*params, 1);
        if (!f.isEmpty())
            C += QStringLiteral("and") + f;
    }
    if (!srcedTermRange->RangeFrom().isNull()) {
        const TDateTime d = DateOf(TDateTime(srcedTermRange->RangeFrom().toDouble()));
        // A term on the start day is found: the range starts with that day.
        R += FormatSql(QStringLiteral("and(cntd_prescribtionterm >= %s)"),
                    {TDBBaseMan::addprmvalPNM(*params, QStringLiteral("cntd_prescribtiontermMin"), ftDateTime, d.Value)});
    }
    // The upper bound runs to the end of its day, so a term at 15:00 on the last day is still
    // found; with the bare date it would be lost. Either bound may be given alone.
    if (!srcedTermRange->RangeTo().isNull()) {
        const TDateTime d = TDateTime(srcedTermRange->RangeTo().toDouble());
        R += FormatSql(QStringLiteral("and(cntd_prescribtionterm <= %s)"),
                    {TDBBaseMan::addprmvalPNM(*params, QStringLiteral("cntd_prescribtiontermMax"), ftDateTime, endOfDay(d))});
    }
    // A column with any value counts as fulfilled, so T asks for not null and the other answer for
    // null. An untouched row is null itself and adds no condition.
    if (!srcedFullFilled->IsNull())
        R += srcedFullFilled->Value().toString() == QLatin1String("T") ? QStringLiteral("and(cntd_prescribtionok is not null)")
                                                                       : QStringLiteral("and(cntd_prescribtionok is  null)");
    // Both dates are columns of documents, so this criterion also needs the join added below. With
    // fLateDay at 3, a doc_dtzav 5 days after doc_dtcor is found, one 3 days after is not.
    if (cbsrcLate->isChecked())
        R += FormatSql(QStringLiteral("and (extract(days from (doc_dtzav - doc_dtcor)) > %d) "), {fLateDay});
    // A list counts as filled by its ticked ids only.
    auto ids = [](TComboBoxNew* c) {
        // Ids 3 and 5 give 3,5 for the in list. They are integers turned to text, so they go into
        // the statement without parameters. With nothing ticked the result is empty and the column
        // is skipped, as an empty in () is not valid SQL.
        QStringList parts;
        for (int id : c->CheckedIdList())
            parts << QString::number(id);
        return parts.join(QLatin1Char(','));
    };
    const std::pair<TComboBoxNew*, const char*> lists[] = {
        {srcCDType, "cntd_type"}, {srcCDRaj, "cntd_subdevid"}, {srccbnMadeBy, "cntd_creator"}, {srcPost, "cntd_creatotpos"}};
    for (const auto& [list, column] : lists) {
        const QString in = ids(list);
        if (!in.isEmpty())
            R += QStringLiteral("and(%1 in (%2))").arg(QLatin1String(column), in);
    }
    if (srccbCreatedDate->isChecked()) {
        // The bounds cover whole days: 45070.5 and 45100.5 become 45070.0 and the last millisecond
        // of day 45100. ClearConditions presets both pickers, so the tick alone says whether they
        // count.
        const QString hi = TDBBaseMan::addprmvalPNM(*params, QStringLiteral("cntddtmax"), ftDateTime, endOfDay(srcCDDateMax->Date()));
        const QString lo = TDBBaseMan::addprmvalPNM(*params, QStringLiteral("cntddtmin"), ftDateTime, DateOf(srcCDDateMin->Date()).Value);
        R += QStringLiteral("and(") + TDBBaseMan::SQLBetween(QStringLiteral("cntd_datetime"), lo, hi) + QStringLiteral(")");
    }
    // T is what sbRejectClick writes. An unticked box sets no condition, so annulled documents are
    // then found along with the others.
    if (srccbbAnul->isChecked())
        R += QStringLiteral("and(") + fDBMan->addprmval(*params, QStringLiteral("cntd_anul"), ftString, QStringLiteral("T"), mmEquals) + QStringLiteral(")");
    const std::pair<TComboBoxNew*, const char*> ones[] = {
        {srccbNaredba, "cntd_naredba"}, {srccbProblemType, "cntd_problemtype"}, {srccbStatus, "cntd_status"}, {srccbnObjectKind, "cntd_objkind"}};
    for (const auto& [list, column] : ones)
        if (list->Get_ID() >= 0)
            R += QStringLiteral("and(") + fDBMan->addprmval(*params, QLatin1String(column), ftInteger, list->Get_ID(), mmEquals) + QStringLiteral(")");
    if (srccbWrong->isChecked())
        R += QStringLiteral("and(cntd_wrong > 0)");
    // Typed % and _ match themselves.
    auto cleared = [&](QLineEdit* e, TNewB* state, const char* column, const char* name) {
        // The typed text goes through AClearStr and the column through udf_aclearstr, so that like
        // is compared with like; changing one side without the other would lose matches.
        const QString text = e->text().trimmed();
        if (text.isEmpty())
            return;
        const QString n = EscapeLike(AClearStr(text));
        QString op = QStringLiteral("ilike"), value;
        // For a cleared text of abc, state 1 searches %abc%, state 2 the exact abc and any other
        // state abc%. The exact match takes the text without EscapeLike, since = knows no
        // wildcards and the escape signs would be compared as characters.
        switch (state->State()) {
        case 1: value = QStringLiteral("%") + n + QStringLiteral("%"); break;
        case 2: value = AClearStr(text); op = QStringLiteral("="); break;
        default: value = n + QStringLiteral("%"); break;
        }
        R += FormatSql(QStringLiteral("and(udf_aclearstr(%s) %s %s)"),
                    {QString::fromLatin1(column), op, TDBBaseMan::addprmvalPNM(*params, QLatin1String(name), ftString, value)});
    };
    cleared(srcObJName, srcbtn3stObjName, "cntd_checkobj", "clrobjname");
    cleared(srcObjEIK, srcbtn3StateEIK, "cntd_checkobjeik", "clrobjeik");
    if (!srcComment->text().trimmed().isEmpty())
        R += FormatSql(QStringLiteral("and(udf_aclearstr(cntd_comment) ilike %s)"),
                    {TDBBaseMan::addprmvalPNM(*params, QStringLiteral("clrcomment"), ftString,
                                              QStringLiteral("%") + EscapeLike(AClearStr(srcComment->text().trimmed())) + QStringLiteral("%"))});
    // Looks for one text in four columns and accepts a hit in any. The outer brackets keep the ors
    // together; without them a match in one column would bypass the conditions joined by and. The
    // format has four places, so columns must hold four names.
    auto fourPersons = [&](const QString& text, const QStringList& columns, int mode) {
        if (text.trimmed().isEmpty())
            return;
        QStringList parts;
        for (const QString& c : columns)
            parts << fDBMan->addprmval(*params, c, ftString, text, mode);
        R += FormatSql(QStringLiteral("and((%s) or (%s) or (%s) or (%s))"), {parts[0], parts[1], parts[2], parts[3]});
    };
    // The button's state is passed on as the match mode, so its numbers must agree with the modes
    // addprmval knows.
    fourPersons(srcWitnName->text(), {QStringLiteral("cntd_witn1name"), QStringLiteral("cntd_witn2name"), QStringLiteral("cntd_firmwitn1name"), QStringLiteral("cntd_firmwitn2name")},
                srcbtn3stWitn->State());
    fourPersons(srcWitnEIK->text(), {QStringLiteral("cntd_witn1egn"), QStringLiteral("cntd_witn2egn"), QStringLiteral("cntd_firmwitn1egn"), QStringLiteral("cntd_firmwitn2egn")},
                srcbtn3stWitnEIK->State());
    fourPersons(srcWitnPost->text(), {QStringLiteral("cntd_firmwitn1pos"), QStringLiteral("cntd_firmwitn2pos"), QStringLiteral("cntd_witn1pos"), QStringLiteral("cntd_witn2pos")},
                mmContains);
    if (!srcCarNumber->text().trimmed().isEmpty())
        R += QStringLiteral("and(") + fDBMan->addprmval(*params, QStringLiteral("cntd_carnumber"), ftString, srcCarNumber->text(), mmContains) + QStringLiteral(")");
    C += R;
    if (fSrcVGMan) {
        const QString v = fSrcVGMan->GetSearchConditions(*params, 1);
        if (!v.isEmpty())
            C += QStringLiteral("and ") + v;
    }
    bool byAddress = false;
    if (fSrcAddress) {
        const QString a = fSrcAddress->GetSeachCondition(*params);
        if (!a.isEmpty()) {
            C += QStringLiteral("and") + a;
            byAddress = true;
        }
    }
    if (!C.isEmpty()) {
        QString Q = QStringLiteral(" Select distinct cntd_id from constationdocs  ");
        if (byAddress)
            Q += QStringLiteral("left join addresses on adr_id = cntd_objaddressid ");
        if (cbsrcLate->isChecked())
            Q += QStringLiteral("left join documents on doc_id = cntd_id ");
        try {
            NarrowSearchHits(*fDBMan, Q + QStringLiteral(" where ") + C.mid(3), *params);
            ttl = QStringLiteral("и допълнителни критерии по КП");
        } catch (const std::exception& e) {
            // The search stops here with its message rather than list
            // documents the criteria did not narrow.
            throw EDatabaseError(QStringLiteral("Грешка при търсене по данни на Констативен протокол \r\n") + ExceptionText(e));
        }
    }

    // the articles
    params = std::make_unique<TParams>();
    // The articles lie in a table of their own, where a document may have several rows, hence the
    // distinct and a separate statement with fresh parameters.
    if (fSrcArticles) {
        const QString cond = fSrcArticles->GetSearchCondition(*params);
        if (!cond.isEmpty())
            NarrowSearchHits(*fDBMan, QStringLiteral(" select distinct da_docid from docarticles  where ") + cond, *params);
    }
    params.reset();

    // Select comes first and gettbls last: getAddFields works on fJoins in between, so addfrom can
    // hold the joins that the ticked fields need. If just the second box is ticked, the field is
    // cr.res_txt as creator and the join is Creator.
    fJoins.Select(QStringLiteral("cntd"));
    std::vector<bool> checked;
    for (int i = 0; i < clbFields->Count(); ++i)
        checked.push_back(clbFields->Checked(i));
    getAddFields(checked, SearchFieldEntries(), fJoins, addfields);
    addfrom = fJoins.gettbls();
    fDBMan->freeDS(QStringLiteral("srcTO"));
    return false;
}

} // namespace zeda
