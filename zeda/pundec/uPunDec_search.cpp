// The decrees' part of the host's document search: the search box, its
// criteria, the narrowing of the search-hit table, the extra result columns
// with their joins, and the readable summary of the criteria.
#include "zeda/pundec/uPunDec.h"

#include "host/common/KeyFilters.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/HintStr.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace tbx;

namespace zeda {

namespace {

// Goes as text into the STL_type condition of the statelog joins in tl_init, so the current-state
// filter, the past-state filter and the state text column all read the same kind of log row.
constexpr int kStateType = 1003;

// The label has no parent here. Qt gives it one when the layout holding it is installed on a group
// box, so a caption has to be placed in a layout to be shown and to be deleted with the form.
QLabel* searchCaption(const QString& text)
{
    auto* l = new QLabel(text);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

// A "by name / by number" choice; the name is chosen at start.
QGroupBox* nameOrNumber(QGroupBox*& group, const char* name, QRadioButton*& byName, QRadioButton*& byNumber)
{
    // The group and both radio buttons come back through the reference parameters, while the
    // return value lets the call stand directly inside an addWidget.
    ui::Named(group, name);
    group->setTitle(QStringLiteral("Срещу"));
    byName = new QRadioButton(QStringLiteral("Име"));
    byName->setObjectName(QString::fromLatin1(name) + QStringLiteral("Name"));
    byNumber = new QRadioButton(QStringLiteral("ЕГН"));
    byNumber->setObjectName(QString::fromLatin1(name) + QStringLiteral("EGN"));
    // Building the layout on the group makes it the parent of both buttons. Sharing a parent is
    // what makes Qt radio buttons exclude each other, so each such group keeps its own choice.
    auto* l = new QHBoxLayout(group);
    l->setContentsMargins(4, 0, 4, 0);
    l->addWidget(byName);
    l->addWidget(byNumber);
    // One of the two has to be on from the start, because GetAddCond asks just the name button and
    // takes "off" to mean a search by number.
    byName->setChecked(true);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return group;
}

// Creates the button beside a text field whose State() GetAddCond passes on as the match mode and
// whose Gets3text() words that mode in the summary. The member is returned so that the call fits
// inside an Item().
tbx::TNewB* matchButton(tbx::TNewB*& member, const char* name)
{
    ui::Named(member, name);
    member->setToolTip(QStringLiteral("Започващ"));
    return member;
}

// The end of the last day of a range: its last millisecond.
double endOfDay(TDateTime d)
{
    // A TDateTime counts days, with the time of day as the fraction, and a day has 86400000
    // milliseconds. For 45000.75 the date part is 45000, so the result is 45001 less one
    // millisecond: 23:59:59.999 of the same day, still short of the next midnight.
    return DateOf(d).Value + 1.0 - 1.0 / 86400000.0;
}

// A fine bound: the text as a number, 0 when it is none. Either separator is
// taken, whatever the process's one is.
double fineBound(const QString& text)
{
    // Blank text also ends as 0 here, so a caller that wants "no bound" must test the text itself
    // first, as GetAddCond does for both ends of the fine.
    const QString t = text.trimmed();
    double v = 0;
    // The process's own separator is tried first. The finiteness test matters in both attempts,
    // since an infinity or a NaN must not become a query parameter.
    if (TryStrToFloat(t, v) && std::isfinite(v))
        return v;
    bool ok = false;
    v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// The box's own key and mouse events: the test fill on the number and the
// quick texts of three fields.
class TSearchEvents : public QObject {
public:
    // The form is both the Qt parent, which deletes this filter, and the borrowed target of the
    // calls, so form_ stays valid for as long as the filter is in use.
    explicit TSearchEvents(TfrmPunDec* form) : QObject(form), form_(form) {}

protected:
    // Returning true keeps the event from the watched field, returning false lets the field handle
    // it as usual. Anything not recognised below must therefore end in false, or typing in the
    // watched fields would stop working.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // The filter also watches other fields, so the double click is tied to the number field.
        // It is passed on afterwards, which keeps the edit's normal double-click selection.
        if (event->type() == QEvent::MouseButtonDblClick && w == form_->edSPDNum) {
            form_->edSPDNumDblClick();
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // Ctrl+Shift+right click stands in for the quick-text hot key: the same handler is
            // called with the hot key's code and modifiers. The press is swallowed whatever the
            // handler does with the key.
            if (m->button() == Qt::RightButton && (m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
                int key = thintstr::HotKey();
                form_->searchHintKeyDown(w, key, thintstr::HotKeyShift());
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // A local copy, because searchHintKeyDown takes the key by reference and the
            // quick-text code may change it. A value of 0 afterwards means the key was used up, so
            // it is kept from the field; any other value lets the field have the key press.
            int key = k->key();
            form_->searchHintKeyDown(w, key, k->modifiers());
            return key == 0;
        }
        return false;
    }

private:
    TfrmPunDec* form_;
};

} // namespace

// Each entry reads "caption=column", optionally with " as alias" and then "@join", where the join
// is one registered in tl_init. The caption ends at the first '=', so it can't contain one itself.
// The position counts too: buildSearchUi adds the check list rows in this order and getAddFields
// matches ticks to entries by index, so a new entry goes into this list and nowhere else.
const QStringList& TfrmPunDec::SearchFieldEntries()
{
    static const QStringList entries{
        QStringLiteral("НП - Вид Нак. Постановление=NMPdecType.FCVal_Text as PDType@NMPDecType"),
        QStringLiteral("НП - Дата на съставяне=Pdec_DateMake"),
        QStringLiteral("НП - Заповед=Pdec_Order"),
        QStringLiteral("НП - Срещу (име)=PDPCor.Cor_Name as pdpcor_name@PDPCor"),
        QStringLiteral("НП - Срещу (ЕГН)=PDPCor.Cor_EGN as pdpcor_egn@PDPCor"),
        QStringLiteral("НП - Причина за невръчване=Pdec_FailDescr"),
        QStringLiteral("НП - Срок за плащане=Pdec_InviteDate"),
        QStringLiteral("НП - Номер на писмо до НАП=Pdec_ADTDOCIDTXT"),
        QStringLiteral("НП - Дата на писмо до НАП=Pdec_ADTDATE"),
        QStringLiteral("НП - Бележки=Pdec_Comment"),
        QStringLiteral("НП - Съд=Pdec_Court"),
        QStringLiteral("НП - Номер на заведено дело=Pdec_CDelo"),
        QStringLiteral("АКТ - Номер =Pdec_ActNumber"),
        QStringLiteral("АКТ - Дата на съставяне=Pdec_Actdate"),
        QStringLiteral("АКТ - Съставен от=Pdec_ActWriter"),
        QStringLiteral("АКТ - Длъжност на актосъставител=PDec_AWPost"),
        QStringLiteral("АКТ - Организация актосъставител=NMActOrgs.FCVAL_Text@NMActOrgs"),
        QStringLiteral("АКТ - Нарушени разпоредби=PDec_Violation"),
        QStringLiteral("НП - Състояние=ST.PNDST_TXT as PNDSTTEXT@PDStateCurrText"),
        QStringLiteral("НП - Платена сума=pdec_paysum"),
        QStringLiteral("НП - Дата на получаване на покана=PDec_DTReceived"),
    };
    return entries;
}

// ------------------------------------------------------------------ layout

void TfrmPunDec::buildSearchUi()
{
    using namespace tbx::ui;
    // The controls are made first, then the grids and inner groups, and the box's own layout comes
    // last. The visibility handlers close the method because they need the finished tree.
    Named(bgbSearchPunDec, "bgbSearchPunDec");
    bgbSearchPunDec->SetCaption(QStringLiteral("Търсене върху данни свързани с наказателни постановления"));
    bgbSearchPunDec->setToolTip(QStringLiteral("Име или егн на гражданина на който е съставен акта"));

    Named(cbSIssDate, "cbSIssDate");
    cbSIssDate->setText(QStringLiteral("Издадено между"));
    TBX_NEW(dtpSIssfrom);
    TBX_NEW(dtpSIssTo);
    auto* issTo = searchCaption(QStringLiteral("и"));
    issTo->setObjectName(QStringLiteral("lbSIssTo"));
    TBX_NEW(edReason)->setToolTip(QStringLiteral("Текст  съдържащ се в основанието за съставяне на НП"));
    TBX_NEW(edPriceFrom)->setMaximumWidth(100);
    TBX_NEW(edPriceTo)->setMaximumWidth(100);
    Named(cbPayment, "cbPayment");
    cbPayment->addItems({QStringLiteral("Всички"), QStringLiteral("Неплатени"), QStringLiteral("Частично платени"),
                         QStringLiteral("Напълно платени")});
    // No choice at start. GetAddCond tests the index, not the text: 1 to 3 add a payment
    // condition, while -1 and 0 (all) add none. Reordering these entries means changing the switch
    // there as well.
    cbPayment->setCurrentIndex(-1);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    // The row counter moves on with the field, not with its caption, so the caption call uses r
    // and the field call after it uses r++. Swapping the two calls would put them on different
    // rows.
    int r = 0;
    g->addWidget(searchCaption(QStringLiteral("Вид НП")), r, 0);
    g->addWidget(TBX_NEW(cbnSPDType), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("№")), r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(edSPDNum)).Stretch(1), Item(matchButton(nbSPDNum, "nbSPDNum"))})), r++, 1, 1, 4);
    g->addWidget(cbSIssDate, r, 0);
    g->addLayout(Build(Row({Item(dtpSIssfrom), Item(issTo), Item(dtpSIssTo), Stretch()})), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("Съставено от")), r, 0);
    g->addWidget(TBX_NEW(cbnSIssued), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("на осн. заповед")), r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(edSOrder)).Stretch(1), Item(matchButton(nbSOrder, "nbSOrder"))})), r++, 1, 1, 4);
    g->addWidget(nameOrNumber(rgPDNm, "rgPDNm", rbPDNmName, rbPDNmEGN), r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(edSPDPers)).Stretch(1), Item(matchButton(nbSPDPer, "nbSPDPer"))})), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("Основание")), r, 0);
    g->addWidget(edReason, r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("Бележки")), r, 0);
    g->addWidget(TBX_NEW(edSActRes), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("Глоба от")), r, 0);
    g->addLayout(Build(Row({Item(edPriceFrom), Item(searchCaption(QStringLiteral("до"))), Item(edPriceTo), Stretch()})), r++, 1, 1, 4);
    g->addWidget(searchCaption(QStringLiteral("Платени")), r, 0);
    g->addLayout(Build(Row({Item(cbPayment), Stretch()})), r++, 1, 1, 4);
    g->setColumnStretch(1, 1);

    // the act
    auto* a = new QGridLayout;
    a->setHorizontalSpacing(6);
    r = 0;
    Named(cbADates, "cbADates");
    cbADates->setText(QStringLiteral("Съставен м/у"));
    TBX_NEW(edSActNum)->setToolTip(QStringLiteral("Номер на акт (или част от номера)"));
    TBX_NEW(edSActPer)->setToolTip(QStringLiteral("Име на гражданина срещу който е съставено НП"));
    TBX_NEW(edSAWriter)->setToolTip(QStringLiteral("Име на служител съставил акта"));
    TBX_NEW(cbnSAWWP)->setToolTip(QStringLiteral("Организация в което работи служителят съставил акта"));
    a->addWidget(searchCaption(QStringLiteral("Акт № ")), r, 0);
    a->addLayout(Build(Row({Item(edSActNum).Stretch(1), Item(matchButton(nbSActNum, "nbSActNum"))})), r++, 1);
    a->addWidget(nameOrNumber(rgActNm, "rgActNm", rbActNmName, rbActNmEGN), r, 0);
    a->addWidget(edSActPer, r++, 1);
    a->addWidget(cbADates, r, 0);
    a->addLayout(Build(Row({Item(TBX_NEW(dtpADTStart)), Item(searchCaption(QStringLiteral("и"))), Item(TBX_NEW(dtpADtStop)), Stretch()})), r++, 1);
    a->addWidget(searchCaption(QStringLiteral("Актосъставител")), r, 0);
    a->addWidget(edSAWriter, r++, 1);
    a->addWidget(searchCaption(QStringLiteral("Организация")), r, 0);
    a->addWidget(cbnSAWWP, r++, 1);
    a->addWidget(searchCaption(QStringLiteral("Нарушение")), r, 0);
    a->addWidget(TBX_NEW(edAbout), r++, 1);
    a->addWidget(searchCaption(QStringLiteral("Нарушени закони")), r, 0);
    a->addWidget(TBX_NEW(edViolation), r++, 1);
    a->setColumnStretch(1, 1);
    Named(BetterGroupBox1, "BetterGroupBox1");
    BetterGroupBox1->SetCaption(QStringLiteral("Търсене върху данни свързани с акт"));
    BetterGroupBox1->setLayout(a);

    // the extra result columns
    Named(clbFields, "clbFields");
    // The rows are filled straight from SearchFieldEntries and nothing sorts or filters them,
    // which keeps row i equal to entry i.
    clbFields->SetColumns(3);
    for (const QString& e : SearchFieldEntries())
        clbFields->AddItem(e.section(QLatin1Char('='), 0, 0));
    // Three columns wide enough for the longest caption, and every row in sight.
    clbFields->ShowEveryItem();
    Named(bgbFields, "bgbFields");
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->SetCaption(QStringLiteral("Включване на допълнителни полета от НП"));

    // the state
    Named(cbCurrState, "cbCurrState");
    cbCurrState->setText(QStringLiteral("Текущото  е"));
    Named(cbPastState, "cbPastState");
    cbPastState->setText(QStringLiteral("Състоянието е било"));
    Named(cbSPDates, "cbSPDates");
    cbSPDates->setText(QStringLiteral("м/у"));
    cbSPDates->setFixedWidth(120);
    auto* s = new QGridLayout;
    s->setHorizontalSpacing(6);
    s->addWidget(cbCurrState, 0, 0);
    s->addWidget(TBX_NEW(cbnCurrState), 0, 1, 1, 2);
    s->addWidget(cbPastState, 1, 0);
    s->addWidget(TBX_NEW(cbnPastState), 1, 1, 1, 2);
    s->addWidget(cbSPDates, 2, 0);
    s->addLayout(Build(Row({Item(TBX_NEW(dtpPSStart)), Item(searchCaption(QStringLiteral("и"))), Item(TBX_NEW(dtpPSStop)), Stretch()})), 2, 1, 1, 2);
    s->setColumnStretch(1, 1);
    Named(BetterGroupBox2, "BetterGroupBox2");
    BetterGroupBox2->SetCaption(QStringLiteral("Състoяние"));
    BetterGroupBox2->setLayout(s);

    // These lists are multiple choice: GetAddCond reads their ticked ids, and edSPDNumDblClick
    // looks for check box mode before it ticks a first item.
    for (TComboBoxNew* c : {cbnSPDType, cbnSIssued, cbnSAWWP, cbnCurrState, cbnPastState})
        c->SetCheckBoxes(true);
    // This works on typing; the text is still parsed by fineBound when the search runs.
    for (QLineEdit* e : {edPriceFrom, edPriceTo})
        SetKeyFilter(e, kfRealNumber);

    // The grid g has had no widget behind it so far. With the layout built on the box, adding g
    // makes its controls and captions direct children of the box. The "lbSIssTo" lookup in
    // cbSIssDateClick and the direct-children loop in edSPDNumDblClick both depend on that.
    auto* body = new QVBoxLayout(bgbSearchPunDec);
    body->addLayout(g);
    body->addWidget(BetterGroupBox1);
    body->addWidget(bgbFields);
    body->addWidget(BetterGroupBox2);

    // the visibility rules at start: nothing ticked
    cbSIssDateClick();
    // The act dates are greyed while unticked, unlike the issue and past-state dates, which are
    // hidden.
    cbADatesClick();
    cbPastStateClick();
}

void TfrmPunDec::connectSearchHandlers()
{
    // These are clicked signals, which Qt sends for the user's click and not for setChecked. Code
    // that ticks or clears a box must therefore call the matching ...Click method itself, as
    // clearconditions, cbPastStateClick and edSPDNumDblClick do.
    connect(sbSelectAll, &QToolButton::clicked, this, [this] { guarded(QString(), [this] { sbSelectAllClick(); }); });
    connect(sbDeselectAll, &QToolButton::clicked, this, [this] { guarded(QString(), [this] { sbDeselectAllClick(); }); });
    connect(sbReverseSelect, &QToolButton::clicked, this, [this] { guarded(QString(), [this] { sbReverseSelectClick(); }); });
    // The new lower limit is set before the dates are shown. When the box is being unticked, or
    // there is no database manager yet, the query is skipped and the picker keeps the limit it
    // had.
    connect(cbSIssDate, &QCheckBox::clicked, this, [this] {
        guarded(QString(), [this] {
            // The period starts no earlier than the day before the first
            // registration, read again as the clerk ticks it (a decree typed
            // in later may be earlier).
            if (cbSIssDate->isChecked() && fDBMan)
                dtpSIssfrom->SetMinDate(searchLowerBound());
            cbSIssDateClick();
        });
    });
    connect(cbADates, &QCheckBox::clicked, this, [this] { guarded(QString(), [this] { cbADatesClick(); }); });
    connect(cbPastState, &QCheckBox::clicked, this, [this] { guarded(QString(), [this] { cbPastStateClick(); }); });
    connect(cbSPDates, &QCheckBox::clicked, this, [this] { guarded(QString(), [this] { cbSPDatesClick(); }); });
    // One filter object serves all the watched fields and tells them apart by the widget it is
    // called with. A further quick-text field needs a place in this list as well as in
    // searchQuickTextFields.
    auto* events = new TSearchEvents(this);
    for (QWidget* w : std::initializer_list<QWidget*>{edSPDNum, edReason, edViolation, edSAWriter})
        w->installEventFilter(events);
    for (const TQuickTextField& f : searchQuickTextFields())
        thintstr::NameHotKey(f.Control);
}

// ------------------------------------------------------------------ joins, ranges, lists

void TfrmPunDec::tl_init()
{
    // The joins are registered under short names, and a search selects the ones it needs. "Docs"
    // and "Pdec" are the same link from opposite ends: the hit statement starts from
    // punitivedecree and brings in documents as D, while the result already has documents as d and
    // brings in the decree. GetAddCond swaps one for the other between the two steps.
    const QString state = QString::number(kStateType);
    fSrcJoins.addtr(QStringLiteral("Docs"), QStringLiteral("inner join Documents D on Pdec_Id=D.Doc_Id"));
    fSrcJoins.addtr(QStringLiteral("Pdec"), QStringLiteral("left join PunitiveDecree on Pdec_Id=d.Doc_Id"));
    fSrcJoins.addtr(QStringLiteral("PDPCor"), QStringLiteral("left join Coresp PDPCor on PDec_PersonId = PDPCor.Cor_id"));
    fSrcJoins.addtr(QStringLiteral("PDActCor"), QStringLiteral("left join Coresp PDActCor on PDec_ActPerId = PDACTCor.Cor_id"));
    fSrcJoins.addtr(QStringLiteral("NMActOrgs"), QStringLiteral("Left Join FCLFValues NMActOrgs on PDec_AWWork=NMActOrgs.FCVAL_ID"));
    fSrcJoins.addtr(QStringLiteral("NMPdecType"), QStringLiteral("Left Join FCLFValues NMPDecType on PDec_Type=NMPDecType.FCVal_Id"));
    // Stl_cnt = 0 limits the log to the current state. The type and count conditions stand in the
    // ON part, so a decree without such a row still comes through the left join, with nulls.
    fSrcJoins.addtr(QStringLiteral("PDCurrState"),
                    QStringLiteral("Left Join statelog PDCS on PDCS.STL_Docid=Doc_id AND PDCS.STL_num =0 AND PDCS.Stl_cnt =0 AND  PDCS.STL_type = ")
                        + state);
    // The same log without the Stl_cnt condition, so a decree with four logged states yields four
    // rows. The "select distinct" in GetAddCond folds them back to one id. The aliases PDCS, PDST
    // and PNDSTTXT differ so that these joins can stand together in one statement.
    fSrcJoins.addtr(QStringLiteral("PDState"),
                    QStringLiteral("Left Join statelog PDST on PDST.STL_Docid=Doc_id AND PDST.STL_num =0 AND PDST.STL_type = ") + state);
    // Two joins under one name, because ST, which supplies the text of the state column, can be
    // reached only through the PNDSTTXT row.
    fSrcJoins.addtr(QStringLiteral("PDStateCurrText"),
                    QStringLiteral(" Left join STATELOG PNDSTTXT on PNDSTTXT.STL_Docid=d.Doc_id AND PNDSTTXT.STL_num =0 AND PNDSTTXT.Stl_cnt =0 AND  "
                                   "PNDSTTXT.STL_type = ")
                        + state + QStringLiteral(" Left join PNDSTATES ST on ST.PNDST_ID=PNDSTTXT.STL_STATE"));
}

// Gives the day before the earliest registration, or 1 January of the current year when there is
// none. A first registration on 10 March at 14:30 is cut to 10 March and gives 9 March.
TDateTime TfrmPunDec::searchLowerBound()
{
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                   QStringLiteral("select min(doc_dtzav) from punitivedecree left join documents on pdec_id=doc_id"));
    fDBMan->freeDS(QStringLiteral("pdwq"));
    // A min() over no rows still returns one row holding null, so the null test is the one that
    // catches an empty register; the empty test covers a result without any row.
    if (ds->IsEmpty() || ds->Fields(0).IsNull()) {
        const QDate today = QDate::currentDate();
        return TDateTime::FromQDate(QDate(today.year(), 1, 1));
    }
    return TDateTime(DateOf(ds->Fields(0).AsDateTime()).Value - 1.0);
}

void TfrmPunDec::setSearchDateRanges()
{
    // Read once and shared by the pickers below, since each call runs a query over the register.
    // The limits are set before the day, so whatever a new limit does to a picker's old date, it
    // ends up on today.
    const TDateTime low = searchLowerBound();
    const TDateTime today = Date();
    const TDateTime tomorrow(today.Value + 1.0);
    for (TDateEdit* d : {dtpSIssfrom, dtpSIssTo, dtpADtStop, dtpPSStop})
        d->SetMinDate(low);
    for (TDateEdit* d : {dtpSIssfrom, dtpSIssTo, dtpPSStop})
        d->SetMaxDate(tomorrow);
    // every picker shows a day: a range ticked at once searches up to today
    for (TDateEdit* d : {dtpSIssfrom, dtpSIssTo, dtpADTStart, dtpADtStop, dtpPSStart, dtpPSStop})
        d->SetDate(today);
}

void TfrmPunDec::prepareSearchpan()
{
    // A list loaded again keeps what was ticked in it.
    auto load = [this](TComboBoxNew* c, const QString& sql) {
        // The ticks are saved as ids rather than positions, so they survive a reload in which rows
        // were added or came in another order.
        const QString keep = c->GetCheckedIds();
        c->Init(*fDBMan->GetDS(QStringLiteral("pdwq"), sql), 0, 1);
        c->SetCheckedItemsbyids(keep);
    };
    // The loads reuse one query name, one after another, and the name is freed once after the last
    // of them.
    load(cbnSPDType, QStringLiteral("select FCVal_ID,FCVal_TEXT from  fclfvalues where  FCVal_CID = 3000000 and FCVal_Uid=0"));
    load(cbnSIssued, QStringLiteral("select distinct rn.res_id, rn.res_txt from punitivedecree pd left join documents d  on pd.pdec_id = "
                                    "d.doc_id left join resolutors_nom rn on rn.res_id = d.doc_req where d.doc_req is not null"));
    load(cbnSAWWP, QStringLiteral("select FCVal_ID,FCVal_TEXT from  fclfvalues where  FCVal_CID = 3000001 and FCVal_Uid=0"));
    // This list also feeds the past-state list below, so it must be loaded first.
    load(cbnCurrState, QStringLiteral("Select PNDST_ID,PNDST_TXT from PNDSTATES where PNDST_GRPFL = 0"));
    const QString keep = cbnPastState->GetCheckedIds();
    // The chosen item is kept along with the ticks, because a dated past-state search asks Get_ID
    // before it looks at the ticks.
    const int current = cbnPastState->Get_ID();
    // The items are copied instead of queried again, so both state lists offer the same states
    // under the same ids.
    cbnPastState->SetItems(cbnCurrState->IdItems());
    cbnPastState->SetCheckedItemsbyids(keep);
    cbnPastState->setidx(current);
    fDBMan->freeDS(QStringLiteral("pdwq"));
}

// ------------------------------------------------------------------ the box's own rules

void TfrmPunDec::sbSelectAllClick()
{
    clbFields->SetAllChecked(true);
}

void TfrmPunDec::sbDeselectAllClick()
{
    clbFields->SetAllChecked(false);
}

void TfrmPunDec::sbReverseSelectClick()
{
    clbFields->InvertChecked();
}

void TfrmPunDec::cbSIssDateClick()
{
    dtpSIssfrom->setVisible(cbSIssDate->isChecked());
    dtpSIssTo->setVisible(cbSIssDate->isChecked());
    // The word between the two dates has no member of its own and is found by the object name
    // given in buildSearchUi. Renaming it there would leave it on screen without its pickers.
    if (QWidget* l = bgbSearchPunDec->findChild<QWidget*>(QStringLiteral("lbSIssTo")))
        l->setVisible(cbSIssDate->isChecked());
}

void TfrmPunDec::cbADatesClick()
{
    dtpADTStart->setEnabled(cbADates->isChecked());
    dtpADtStop->setEnabled(cbADates->isChecked());
}

void TfrmPunDec::cbPastStateClick()
{
    const bool on = cbPastState->isChecked();
    cbnPastState->setVisible(on);
    cbSPDates->setVisible(on);
    // The dates start hidden and unticked, so that a range out of sight
    // never narrows the search.
    cbSPDates->setChecked(false);
    // Called by hand since setChecked sends no clicked signal; without it the two pickers would
    // stay visible after the box has been cleared. As the clearing happens on ticking as well as
    // unticking, a past-state search always starts without dates.
    cbSPDatesClick();
}

void TfrmPunDec::cbSPDatesClick()
{
    // GetAddCond looks at this tick and not at the visibility, so hiding the pickers must go
    // together with an unticked box.
    const bool on = cbSPDates->isChecked();
    dtpPSStart->setVisible(on);
    dtpPSStop->setVisible(on);
    cbSPDates->setFixedWidth(on ? 146 : 120);
}

void TfrmPunDec::edSPDNumDblClick()
{
    // The fill runs just when the number field holds exactly this text, so an ordinary double
    // click changes nothing.
    if (edSPDNum->text() != QStringLiteral("@fSrc"))
        return;
    // Only the controls placed in the box itself, not those of its groups.
    for (QWidget* w : bgbSearchPunDec->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(e->objectName());
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(true);
        else if (auto* n = qobject_cast<TComboBoxNew*>(w); n && n->CheckBoxes() && n->Count() > 0)
            n->SetCheckedItem(0, true);
    }
    // The loop may have ticked the issue period without a clicked signal, so the pickers are
    // brought into line here.
    cbSIssDateClick();
}

// Built anew on every call, so it holds the controls as they are now and must not be asked for
// before buildSearchUi has made them. Captions are decoded as UTF-8 and keys as Latin-1 in
// searchHintKeyDown, so a key has to stay within Latin-1.
std::vector<TfrmPunDec::TQuickTextField> TfrmPunDec::searchQuickTextFields() const
{
    return {
        {edSAWriter, "Списък служители - актосъставители", "frmPunDec.cbnActWriter"},
        {edViolation, "Списък нарушени закони/разпоредби", "frmPunDec.mmViolation"},
        {edReason, "Списък основания за наказание", "frmPunDec.mmReasons"},
    };
}

// Leaves the key untouched when there is no hint object or the control has no quick texts, as with
// the number field. The event filter then passes the key press on.
void TfrmPunDec::searchHintKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers shift)
{
    if (!fHS)
        return;
    for (const TQuickTextField& l : searchQuickTextFields())
        if (l.Control == control) {
            // The lambda captures by reference so that a change prevonkeydown makes to key reaches
            // the caller, which reads it to decide whether to swallow the event.
            guarded(QString(), [&] {
                fHS->prevonkeydown(control, key, shift, QString::fromUtf8(l.Caption), QString::fromLatin1(l.Key));
            });
            return;
        }
}

void TfrmPunDec::clearconditions()
{
    // Both the ticks and the chosen item are reset: the ticks are what GetAddCond searches by, and
    // the item is a separate setting of the same list.
    for (TComboBoxNew* c : {cbnSPDType, cbnSIssued, cbnSAWWP}) {
        c->SetAllChecked(false);
        c->setidx(-1);
    }
    for (QLineEdit* e : {edSPDNum, edSOrder, edSActNum, edSActPer, edSActRes, edSAWriter, edViolation, edReason})
        e->clear();
    // Each date box is followed by its handler, so that the pickers are hidden or greyed along
    // with the tick.
    cbSIssDate->setChecked(false);
    cbSIssDateClick();
    cbADates->setChecked(false);
    cbADatesClick();
    cbPayment->setCurrentIndex(-1);
}

QString TfrmPunDec::getAddFields()
{
    // Collects the ticks by row and hands them over with the entries in the same order. The joins
    // go along because a ticked column may need one, as the person's name needs PDPCor, so
    // fSrcJoins can have more joins selected after this call.
    std::vector<bool> checked;
    for (int i = 0; i < clbFields->Count(); ++i)
        checked.push_back(clbFields->Checked(i));
    QString fields;
    tbx::getAddFields(checked, SearchFieldEntries(), fSrcJoins, fields);
    return fields;
}

// ------------------------------------------------------------------ the search step

bool TfrmPunDec::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    // C gathers the SQL conditions, each starting with " AND" or " and", so cutting four
    // characters at the end removes the first connective. S gathers the readable summary, each
    // part starting with ";". A new criterion has to keep to both forms.
    QString C, S;
    TParams params;
    // The join selection is a member and outlives a search, so the joins of the previous one, its
    // result columns included, are dropped here. Docs is always needed, because the issue-period
    // step tests doc_dtzav in either branch.
    fSrcJoins.ClearSelection();
    fSrcJoins.Select(QStringLiteral("Docs"));
    // Stores the value as a parameter and returns the SQL that compares the column with it, so
    // typed text never becomes part of the statement. The helpers below share the same params,
    // which must go to the query together with C.
    auto text = [&](const QString& column, const QString& value, int mode) {
        return fDBMan->addprmval(params, column, ftString, value, mode);
    };
    auto date = [&](const char* name, double value) {
        return TDBBaseMan::addprmvalPNM(params, QString::fromLatin1(name), ftDateTime, value);
    };
    // Makes both ends whole days: 3 May to 5 May runs from 3 May 00:00:00.000 to 5 May
    // 23:59:59.999. C++ leaves open which of the two date() calls runs first, which does no harm
    // as each value carries its own parameter name. Those names must differ between ranges, since
    // the issue, act and state periods can be used in one search.
    auto range = [&](const char* column, const char* low, const char* high, TDateEdit* from, TDateEdit* to) {
        return TDBBaseMan::SQLBetween(QString::fromLatin1(column), date(low, DateOf(from->Date()).Value), date(high, endOfDay(to->Date())));
    };
    // The types ("filled" means ticked: a typed text alone names no id)
    if (const QString ids = cbnSPDType->GetCheckedIds(); !ids.isEmpty()) {
        // The ids come from the list's own items and are written as an IN list, with no parameter:
        // ticking 3 and 7 gives "PDec_type in (3,7)". An empty list must be skipped as above,
        // since "in ()" is not valid SQL.
        C += QStringLiteral(" AND (PDec_type in (") + ids + QStringLiteral("))");
        S += QStringLiteral("; Видове НП : ") + cbnSPDType->GetCheckedItems();
    }
    // The number
    if (const QString num = edSPDNum->text().trimmed(); !num.isEmpty()) {
        // The parameter gets the number as ANum4Search returns it, while the summary shows it as
        // typed.
        C += QStringLiteral(" AND (") + text(QStringLiteral("Doc_NumSrc"), ANum4Search(num), nbSPDNum->State()) + QStringLiteral(")");
        S += QStringLiteral("; Номер на НП ") + nbSPDNum->Gets3text() + num;
    }
    // The issue period; without it every decree registered since the first one
    if (cbSIssDate->isChecked()) {
        C += QStringLiteral(" AND (") + range("doc_dtzav", "MinDTZAV", "MaxDTZAV", dtpSIssfrom, dtpSIssTo) + QStringLiteral(")");
        S += Format(QStringLiteral("; НП издадено м/у %s и %s"), {strdt(DateOf(dtpSIssfrom->Date())), strdt(DateOf(dtpSIssTo->Date()))});
    } else {
        // Every decree with a registration date: the same decrees as "after
        // the day before the first registration", without reading that day
        // over the whole register first, and a decree typed in later with an
        // earlier date is found as well.
        C += QStringLiteral(" and (doc_dtzav is not null)");
    }
    // Who issued them
    if (const QString ids = cbnSIssued->GetCheckedIds(); !ids.isEmpty()) {
        C += QStringLiteral(" AND (Doc_Req in(") + ids + QStringLiteral("))");
        S += QStringLiteral("; НП издадени от ") + cbnSIssued->GetCheckedItems();
    }
    // The order
    if (const QString order = edSOrder->text().trimmed(); !order.isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("PDec_Order"), order, nbSOrder->State()) + QStringLiteral(")");
        S += QStringLiteral("; НП заповед ") + nbSOrder->Gets3text() + QStringLiteral(" ") + order;
    }
    // The person the decree is against
    if (!edSPDPers->text().trimmed().isEmpty()) {
        const bool byName = rbPDNmName->isChecked();
        C += QStringLiteral(" AND (")
             + text(byName ? QStringLiteral("PDPCor.Cor_Clearname") : QStringLiteral("PDPCor.Cor_EGN"), AClearStr(edSPDPers->text()),
                    nbSPDPer->State())
             + QStringLiteral(")");
        // A condition that names a joined alias must select that join in the same branch, or the
        // statement would refer to a table it doesn't have. Columns of the decree and the document
        // need nothing more than Docs.
        fSrcJoins.Select(QStringLiteral("PDPCor"));
        S += byName ? QStringLiteral("; НП срещу (име) ") + nbSPDPer->Gets3text() + QStringLiteral(" ") + edSPDPers->text()
                    : QStringLiteral("; НП срещу (ЕГН) ") + edSPDPers->text() + QStringLiteral(" ");
    }
    // The act's number
    if (!edSActNum->text().trimmed().isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("PDec_ActNumber"), edSActNum->text(), nbSActNum->State()) + QStringLiteral(")");
        S += QStringLiteral("; AKT - номер ") + nbSActNum->Gets3text() + QStringLiteral(" ") + edSActNum->text();
    }
    // The act's period
    if (cbADates->isChecked()) {
        C += QStringLiteral(" AND (") + range("PDec_ActDate", "MinActDate", "MaxActDate", dtpADTStart, dtpADtStop) + QStringLiteral(")");
        S += QStringLiteral("; AKT съставен м/у ") + strdt(DateOf(dtpADTStart->Date())) + QStringLiteral(" и ")
             + strdt(DateOf(dtpADtStop->Date()));
    }
    // The act's writer
    if (!edSAWriter->text().trimmed().isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("PDec_ActWriter"), edSAWriter->text(), mmContains) + QStringLiteral(")");
        S += QStringLiteral("; AKT - съставен от ") + edSAWriter->text();
    }
    // The act writer's organisation
    if (const QString ids = cbnSAWWP->GetCheckedIds(); !ids.isEmpty()) {
        C += QStringLiteral(" AND (PDec_AWWork in(") + ids + QStringLiteral("))");
        S += QStringLiteral("; AKT - организация съставила акт : ") + cbnSAWWP->GetCheckedItems();
    }
    // The act's offender (matched as the decree's person is)
    if (!edSActPer->text().trimmed().isEmpty()) {
        const bool byName = rbActNmName->isChecked();
        C += QStringLiteral(" AND ( ")
             + text(byName ? QStringLiteral("PDActCor.Cor_Clearname") : QStringLiteral("PDActCor.Cor_EGN"), AClearStr(edSActPer->text()),
                    nbSPDPer->State())
             + QStringLiteral(")");
        fSrcJoins.Select(QStringLiteral("PDActCor"));
        S += (byName ? QStringLiteral("; AKT срещу (име) ") : QStringLiteral("; AKT срещу (ЕГН) ")) + nbSPDPer->Gets3text() + QStringLiteral(" ")
             + edSActPer->text();
    }
    // The notes, in the document's about text
    if (const QString notes = edSActRes->text().trimmed(); !notes.isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("Doc_About"), notes, mmContains) + QStringLiteral(")");
        S += QStringLiteral("; НП - описание на нарушението ~ ") + edSActRes->text();
    }
    // The current state
    if (cbCurrState->isChecked()) {
        // Ticking the box without ticking a state adds no condition, so the search isn't narrowed.
        if (const QString ids = cbnCurrState->GetCheckedIds(); !ids.isEmpty()) {
            C += QStringLiteral(" AND (PDCS.stl_state in (") + ids + QStringLiteral("))");
            fSrcJoins.Select(QStringLiteral("PDCurrState"));
            S += QStringLiteral("; НП - състояние : ") + cbnCurrState->GetCheckedItems();
        }
    }
    // A state the decree has been in: one state within dates, or any of
    // the ticked ones at any time
    if (cbPastState->isChecked()) {
        if (cbSPDates->isChecked()) {
            // The dated search takes one state. The chosen item comes first, then the first ticked
            // one: with nothing chosen and 4 and 9 ticked, 4 is used. If neither gives an id, the
            // dates are left out along with the state.
            int state = cbnPastState->Get_ID();
            if (state < 0 && !cbnPastState->CheckedIdList().empty())
                state = cbnPastState->CheckedIdList().front();
            if (state >= 0) {
                const int i = cbnPastState->IndexOfId(state);
                // State and date are tested on the same PDST row, so the entry for this state must
                // itself lie in the period. A decree that had the state earlier and another state
                // within the dates doesn't match.
                C += QStringLiteral(" AND (") + fDBMan->addprmval(params, QStringLiteral("PDST.stl_state"), ftInteger, state, mmEquals)
                     + QStringLiteral(")") + QStringLiteral(" AND (")
                     + range("PDST.stl_date", "minSTLDate", "maxSTLDate", dtpPSStart, dtpPSStop) + QStringLiteral(")");
                fSrcJoins.Select(QStringLiteral("PDState"));
                S += QStringLiteral("; НП - състояние e било ") + cbnPastState->IdItems()[size_t(i)].Text + QStringLiteral(" между ")
                     + strdt(DateOf(dtpPSStart->Date())) + QStringLiteral(" и ") + strdt(DateOf(dtpPSStop->Date()));
            }
        } else if (const QString ids = cbnPastState->GetCheckedIds(); !ids.isEmpty()) {
            // Without dates one matching row of the history is enough, so a decree that had any of
            // the ticked states is found.
            C += QStringLiteral(" AND (PDST.stl_state in (") + ids + QStringLiteral("))");
            fSrcJoins.Select(QStringLiteral("PDState"));
            S += QStringLiteral("; НП - състояние e било : ") + cbnPastState->GetCheckedItems();
        }
    }
    // The violated provisions
    if (!edViolation->text().trimmed().isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("PDEC_Violation"), edViolation->text(), mmContains) + QStringLiteral(")");
        S += QStringLiteral("; Акт - нарушени закони/разпоредби ~") + edViolation->text();
    }
    // The basis
    if (!edReason->text().trimmed().isEmpty()) {
        C += QStringLiteral(" AND (") + text(QStringLiteral("PDec_Reason"), edReason->text(), mmContains) + QStringLiteral(")");
        S += QStringLiteral("; Основание за съставяне на НП ~") + edReason->text();
    }
    // 17-18. the fine: numbers go in as parameters, never as text
    if (!edPriceFrom->text().trimmed().isEmpty()) {
        // The summary below prints the parsed number instead of the typed text, so it shows the
        // bound that was really used, for instance 0 when the text is no number.
        const double low = fineBound(edPriceFrom->text());
        C += QStringLiteral(" AND (DOC_PRICE >= ") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("lowDOC_PRICE"), ftFloat, low)
             + QStringLiteral(")");
        S += QStringLiteral("; Глоба наказателно > ") + FloatToStr(low);
    }
    if (!edPriceTo->text().trimmed().isEmpty()) {
        const double high = fineBound(edPriceTo->text());
        C += QStringLiteral(" AND (DOC_PRICE <= ") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("upDOC_PRICE"), ftFloat, high)
             + QStringLiteral(")");
        S += QStringLiteral("; Глоба наказателно <= ") + FloatToStr(high);
    }
    // The violation
    if (!edAbout->text().trimmed().isEmpty()) {
        C += QStringLiteral(" AND ( ") + text(QStringLiteral("PDEC_VIOLDESCR"), edAbout->text(), mmContains) + QStringLiteral(")");
        S += QStringLiteral("; Нарушение ~ ") + edAbout->text();
    }
    // The payments
    switch (cbPayment->currentIndex()) {
    case 1: C += QStringLiteral(" AND (pdec_paysum < 0.01)"); break;
    case 2: C += QStringLiteral(" AND (pdec_paysum > 0.01) AND ((doc_price - pdec_paysum  )> 0.01)"); break;
    case 3: C += QStringLiteral(" AND ((doc_price - pdec_paysum  )< 0.01)"); break;
    default: break;
    }
    // The same index range as the switch, so the summary never mentions a payment filter that
    // wasn't applied.
    if (cbPayment->currentIndex() >= 1 && cbPayment->currentIndex() <= 3)
        S += QStringLiteral("; НП - ") + cbPayment->currentText();

    // The condition is never empty (the registration bound)
    C = C.mid(4);
    // 4-5: the first plug of a search fills the hit table, the later ones
    // keep only what they match; the flag is set once the statement ran
    const QString select = QStringLiteral("select distinct(pnd.pdec_id) from punitivedecree pnd    ") + fSrcJoins.gettbls() + QStringLiteral(" where ")
                           + C + QStringLiteral(" order by 1 ");
    // A failure is thrown on with the decree search named in its text, so the caller sees which
    // part failed. The output parameters are filled after this block and keep their old values in
    // that case.
    try {
        // the statement that runs goes to the debug log, not only its select
        NarrowSearchHits(*fDBMan, select, params, QStringLiteral("   "), QStringLiteral("TfrmPunDec.GetAddCond"));
    } catch (const std::exception& e) {
        throw EDatabaseError(QStringLiteral("Грешка при търсене в наказателни постановления \r\n") + ExceptionText(e));
    }
    // The result's joins. The state history gives a row per state the
    // decree was in: it filters the hits and never goes to the result.
    fSrcJoins.setselected(QStringLiteral("docs"), false);
    fSrcJoins.setselected(QStringLiteral("PDState"), false);
    // Takes over from Docs, because the result already has the document as d. The other joins the
    // criteria selected stay on, and a result column may use them, as the person's name uses
    // PDPCor.
    fSrcJoins.Select(QStringLiteral("pdec"));
    // Must run after the hits are narrowed and before gettbls: earlier, the joins of the ticked
    // columns would burden the hit statement; later, addfrom would lack tables that addfields
    // names.
    addfields = getAddFields();
    addfrom = fSrcJoins.gettbls();
    // Drops the leading ";" and cuts the summary at 300 characters, so a long one can end in the
    // middle of a word. With no criterion set it is empty, as the default registration condition
    // adds nothing to S.
    ttl = S.mid(1).left(300);
    // There is no false result: a failed search leaves by the exception above.
    return true;
}

} // namespace zeda
