// The projects form's part of the host's document search: the criteria of a
// project, the three periods, the extra result columns and their joins, and
// the narrowing of the search-hit table.
#include "pelvane/projects/PRholder.h"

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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace tbx;

namespace pelvane {

namespace {

// The join of the project rows under an alias of its own, so that it never
// meets another plug-in's join in the host's result.
const QString kProjectJoin = QStringLiteral("PRJPelvane");

} // namespace

// Each entry reads "caption=expression", with an optional " as alias@join". The caption is what
// the list shows; a name after '@', such as NMPRJFinance, has to match a name that
// prepareSearchpan gives to fJoins. The order counts too, since prepareSearchpan picks the first
// ticks by index.
const QStringList& TfrmPRHolder::SearchFieldEntries()
{
    // Built once, at the first call, so the returned reference stays valid for as long as the
    // program runs.
    static const QStringList entries{
        QStringLiteral("Пр. Тип=NMProjectType.FCVal_Text as ProjectType@NMProjectType"),
        QStringLiteral("Пр. Номер=d.Doc_idtxt"),
        QStringLiteral("Пр. Дата на регистриране=d.Doc_Dtzav"),
        QStringLiteral("Пр. Сигнатура=plv_signature"),
        QStringLiteral("Пр. Наименование=plv_name"),
        QStringLiteral("Пр. Описание=d.Doc_About"),
        QStringLiteral("Пр. Сключен дог. на=plv_dtstart"),
        QStringLiteral("Пр. Срок за кандид.=plv_dtapplay"),
        QStringLiteral("Пр. Срок=d.Doc_DTEnd"),
        QStringLiteral("Пр. Приключен на=d.Doc_DTclose"),
        QStringLiteral("Пр. Финансиране=NMPRJFinance.FCVal_Text as prjFinance@NMPRJFinance"),
        QStringLiteral("Пр. Програма=plv_program"),
        QStringLiteral("Пр. Статус=NMPRJStatus.FCVal_Text as prjStatus@NMPRJStatus"),
        QStringLiteral("Пр. Изпълнител=plv_executor"),
        QStringLiteral("Пр. Място на изпълнение=plv_place"),
        QStringLiteral("Пр. Цели=plv_purpose "),
        QStringLiteral("Пр. Ръководител=RNLider.Res_Txt as PrjLider@RNLider"),
        QStringLiteral("Пр. Консултант=CorsCons.Cor_name as PrjConsultant@CorsCons"),
        QStringLiteral("Пр. Резултати=plv_results"),
    };
    return entries;
}

void TfrmPRHolder::buildSearchUi()
{
    using namespace tbx::ui;
    auto matched = [](QLineEdit* edit, TNewB* button) { return Row({Item(edit).Stretch(1), Item(button)}); };
    auto period = [](QCheckBox* box, TDateEdit* from, TDateEdit* to) {
        return Row({Item(box), Item(from), Label(QStringLiteral("и")), Item(to), Stretch()});
    };
    // The match buttons are made before the layout because they go into matched() as ready
    // pointers. The edit in the same call is made in place, and C++ does not fix the order in
    // which arguments are evaluated.
    TBX_NEW(nbSrcNumber);
    TBX_NEW(nbSrcSignature);
    TBX_NEW(nbSrcProgram);
    TBX_NEW(nbSrcName);
    TBX_NEW(clbFields);
    clbFields->SetColumns(3);
    TBX_NEW(bgbFields);
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->setTitle(QStringLiteral("Включване на допълнителни полета"));
    // bgbFields is complete by now, since it goes into this group's column as its last item.
    TBX_NEW(bgbSearch);
    Apply(bgbSearch, Column({
        Grid(2, {
            Field(QStringLiteral("Вид"), Item(TBX_NEW(cbnSrcType))),
            Field(QStringLiteral("Номер"), matched(TBX_NEW(edSrcNumber), nbSrcNumber)),
            Field(QStringLiteral("Сигнатура"), matched(TBX_NEW(edSrcSignature), nbSrcSignature)),
            Field(QStringLiteral("Програма"), matched(TBX_NEW(edSrcProgram), nbSrcProgram)),
            Field(QStringLiteral("Име"), matched(TBX_NEW(edSrcName), nbSrcName)),
            Field(QStringLiteral("Финансиране"), Item(TBX_NEW(cbnSrcFinance))),
            Field(QStringLiteral("Статус"), Item(TBX_NEW(cbnSrcStatus))),
        }),
        Row({Label(QStringLiteral("Съдържащ")), Item(TBX_NEW(edSrcContains)).Stretch(1), Item(TBX_NEW(chbInAbout)),
             Item(TBX_NEW(chbInPurpose)), Item(TBX_NEW(chbInResults))}),
        period(TBX_NEW(chbSrcStart), TBX_NEW(dtpSrcStartFrom), TBX_NEW(dtpSrcStartTo)),
        period(TBX_NEW(chbSrcEnd), TBX_NEW(dtpSrcEndFrom), TBX_NEW(dtpSrcEndTo)),
        period(TBX_NEW(chbSrcClose), TBX_NEW(dtpSrcCloseFrom), TBX_NEW(dtpSrcCloseTo)),
        Item(bgbFields),
    }));
    bgbSearch->setTitle(QStringLiteral("Търсене по критерии свързани с проекти"));
    cbnSrcType->SetCheckBoxes(true);
    chbInAbout->setText(QStringLiteral("в Описание"));
    chbInPurpose->setText(QStringLiteral("в Цели"));
    chbInResults->setText(QStringLiteral("в Резултати"));
    chbSrcStart->setText(QStringLiteral("Нач. дата м/у"));
    chbSrcEnd->setText(QStringLiteral("Срок за прикл. м/у"));
    chbSrcClose->setText(QStringLiteral("Приключен м/у"));
    // The pairs copy the pointers, so this table has to stand after the Apply call that makes the
    // boxes and pickers.
    const std::pair<QCheckBox*, std::pair<TDateEdit*, TDateEdit*>> periods[] = {
        {chbSrcStart, {dtpSrcStartFrom, dtpSrcStartTo}},
        {chbSrcEnd, {dtpSrcEndFrom, dtpSrcEndTo}},
        {chbSrcClose, {dtpSrcCloseFrom, dtpSrcCloseTo}},
    };
    // The three periods' pickers stand one under the other.
    int boxWidth = 0;
    // The captions have to be set before this, because a box's size hint depends on its text. With
    // hints of 90, 140 and 110 all three boxes get a minimum of 140.
    for (QCheckBox* b : {chbSrcStart, chbSrcEnd, chbSrcClose})
        boxWidth = std::max(boxWidth, b->sizeHint().width());
    for (QCheckBox* b : {chbSrcStart, chbSrcEnd, chbSrcClose})
        b->setMinimumWidth(boxWidth);
    // Ticking a period's box enables its two pickers.
    for (const auto& [box, pickers] : periods) {
        TDateEdit* from = pickers.first;
        TDateEdit* to = pickers.second;
        for (TDateEdit* d : {from, to}) {
            d->setMinimumWidth(110);
            // toggled comes only when a box changes, so the disabled state that goes with an
            // unticked box is set by hand here.
            d->setEnabled(false);
        }
        // from and to are captured by value because the loop's variables are gone when the signal
        // comes; a capture by reference would dangle.
        connect(box, &QCheckBox::toggled, this, [from, to](bool on) {
            from->setEnabled(on);
            to->setEnabled(on);
        });
    }
    connect(sbSelectAll, &QToolButton::clicked, this, &TfrmPRHolder::sbSelectAllClick);
    connect(sbDeselectAll, &QToolButton::clicked, this, &TfrmPRHolder::sbDeselectAllClick);
    connect(sbReverseSelect, &QToolButton::clicked, this, &TfrmPRHolder::sbReverseSelectClick);
}

// Gives the search page its starting state. The join list is replaced and the field list cleared
// before they are filled, so a second call does not double their entries. Ticks and dates changed
// by the clerk go back to the defaults.
void TfrmPRHolder::prepareSearchpan()
{
    fJoins = ttbllist();
    // This join hangs on the alias pr, which exists only in the statements that getAddCond runs on
    // the hit table. The next one hangs on d instead, for the host's result.
    fJoins.addtr(QStringLiteral("Docs"), QStringLiteral("inner join Documents d on pr.plv_id = d.doc_id"));
    fJoins.addtr(kProjectJoin, QStringLiteral("left join pelvane PRJPelvane on PRJPelvane.plv_id = d.Doc_Id"));
    fJoins.addtr(QStringLiteral("NMProjectType"),
                 QStringLiteral("left join fclfvalues NMProjectType on NMProjectType.FCVal_ID = plv_type"));
    fJoins.addtr(QStringLiteral("NMPRJFinance"), QStringLiteral("left join fclfvalues NMPRJFinance on NMPRJFinance.FCVal_ID = plv_finance"));
    fJoins.addtr(QStringLiteral("NMPRJStatus"), QStringLiteral("left join fclfvalues NMPRJStatus on NMPRJStatus.FCVal_ID = plv_statusid"));
    fJoins.addtr(QStringLiteral("RNLider"), QStringLiteral("left join resolutors_nom RNLider on RNLider.res_id = d.doc_exec"));
    fJoins.addtr(QStringLiteral("CorsCons"), QStringLiteral("left join Coresp CorsCons on CorsCons.cor_id = plv_consultant"));
    // Without fNoms the three combos are not filled here, but the fields and the dates still get
    // their defaults.
    if (fNoms) {
        cbnSrcType->Init(fNoms->GetFCLFValues(0), 0, 1);
        cbnSrcFinance->Init(fNoms->GetFCLFValues(1), 0, 1);
        cbnSrcStatus->Init(fNoms->GetFCLFValues(2), 0, 1);
    }
    clbFields->clear();
    const QStringList& entries = SearchFieldEntries();
    // The caption is the part before the first '=', so "Пр. Номер=d.Doc_idtxt" shows as "Пр.
    // Номер". All are ticked at the start except 1, 2, 5 and 9: number, registration date,
    // description and closing date. An entry inserted in the middle of SearchFieldEntries shifts
    // these ticks.
    for (int i = 0; i < entries.size(); ++i)
        clbFields->AddItem(entries[i].section(QLatin1Char('='), 0, 0), i, i == 0 || i == 3 || i == 4 || (i >= 6 && i <= 8) || i >= 10);
    clbFields->ShowEveryItem();
    const TDateTime today = Date();
    // On 15 May the start period becomes 1 January to 15 May, and the end period 15 April to 14
    // June.
    dtpSrcStartFrom->SetDate(EncodeDate(YearOf(today), 1, 1));
    dtpSrcStartTo->SetDate(today);
    dtpSrcEndFrom->SetDate(today - 30);
    dtpSrcEndTo->SetDate(today + 30);
    dtpSrcCloseTo->SetDate(today);
}

// Clears the criteria only: the dates in the pickers, the states of the match buttons and the
// ticks of the extra fields stay as they are.
void TfrmPRHolder::clearconditions()
{
    // These combos hold both ticks and a current row, so each is reset separately.
    for (TComboBoxNew* cb : {cbnSrcType, cbnSrcFinance, cbnSrcStatus}) {
        cb->SetAllChecked(false);
        cb->setidx(-1);
    }
    for (QLineEdit* e : {edSrcNumber, edSrcSignature, edSrcProgram, edSrcName, edSrcContains})
        e->clear();
    // Unticking a period's box also disables its pickers, through the toggled connection made in
    // buildSearchUi.
    for (QCheckBox* b : {chbSrcStart, chbSrcEnd, chbSrcClose, chbInAbout, chbInPurpose, chbInResults})
        b->setChecked(false);
}

void TfrmPRHolder::sbSelectAllClick()
{
    guarded(QString(), [&] { clbFields->SetAllChecked(true); });
}

void TfrmPRHolder::sbDeselectAllClick()
{
    guarded(QString(), [&] { clbFields->SetAllChecked(false); });
}

// From the starting ticks, 15 of 19, this leaves just the four that were off.
void TfrmPRHolder::sbReverseSelectClick()
{
    guarded(QString(), [&] { clbFields->InvertChecked(); });
}

// Returns true only if a criterion was given and the hit table was changed by it. Without criteria
// it returns false but still fills addfields and addfrom, so the extra columns work alone. If the
// statement fails, all three outputs stay empty.
bool TfrmPRHolder::getAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    // Joins chosen for an earlier search would otherwise come back into this one's SQL.
    fJoins.ClearSelection();
    bool result = false;
    TParams params;
    QString c, readable;
    // The type ids are the combo's value ids, written as integers; typed
    // texts and dates go in as parameters.
    const QString types = cbnSrcType->GetCheckedIds();
    // Ticking 150001 and 150002 gives "AND (plv_type in(150001,150002))". Each piece added to c
    // has to start with exactly "AND", because the first three characters are cut off below.
    if (!types.isEmpty()) {
        c += QStringLiteral("AND (plv_type in(") + types + QStringLiteral("))");
        readable += QStringLiteral(";Вид Проект : ") + cbnSrcType->GetCheckedItems();
    }
    // Adds the condition to c, while the helper also gets params and readable to extend. The
    // result tells whether a condition came out at all, which the number uses to decide on its
    // join.
    auto typed = [&](const QString& text, TNewB* match, int option, const QString& label, const QString& column) {
        const QString cond = GetSrcStringPRM(text, params, fDBMan, option, label, column, readable, match->State());
        c += cond;
        return !cond.isEmpty();
    };
    const QString number = edSrcNumber->text().trimmed();
    // Doc_NumSrc is not a project column, so the condition needs the Docs join. The plv_ columns
    // in the next three calls come from pr itself and need none.
    if (!number.isEmpty() && typed(ANum4Search(number), nbSrcNumber, 0, QStringLiteral(";Проект № %s"), QStringLiteral("Doc_NumSrc")))
        fJoins.Select(QStringLiteral("Docs"));
    typed(edSrcName->text(), nbSrcName, 0, QStringLiteral(";Проект име %s"), QStringLiteral("plv_name"));
    typed(edSrcProgram->text(), nbSrcProgram, 1, QStringLiteral(";Проект програма %s"), QStringLiteral("plv_program"));
    typed(edSrcSignature->text(), nbSrcSignature, 1, QStringLiteral(";Проект Сигнатура %s"), QStringLiteral("plv_signature"));
    if (chbSrcStart->isChecked())
        c += GetDateConditionPRM(dtpSrcStartFrom->Date(), dtpSrcStartTo->Date(), QStringLiteral("plv_dtstart"),
                                 QStringLiteral("Проект начална дата между %s и %s"), fDBMan, params, readable);
    if (chbSrcEnd->isChecked()) {
        c += GetDateConditionPRM(dtpSrcEndFrom->Date(), dtpSrcEndTo->Date(), QStringLiteral("Doc_dtend"),
                                 QStringLiteral("Проект крайна дата между %s и %s"), fDBMan, params, readable);
        // The end date is a column of the document, unlike plv_dtstart above, so it brings in
        // Docs.
        fJoins.Select(QStringLiteral("Docs"));
    }
    if (chbSrcClose->isChecked()) {
        c += GetDateConditionPRM(dtpSrcCloseFrom->Date(), dtpSrcCloseTo->Date(), QStringLiteral("doc_dtclose"),
                                 QStringLiteral("Проект приключен между %s и %s"), fDBMan, params, readable);
        fJoins.Select(QStringLiteral("Docs"));
    }
    const QString contains = edSrcContains->text().trimmed();
    if (!contains.isEmpty()) {
        // One term for each ticked place. Text with no place ticked leaves the list empty and adds
        // no condition.
        QStringList terms;
        if (chbInAbout->isChecked()) {
            terms << fDBMan->addprmval(params, QStringLiteral("doc_about"), ftString, contains, mmContains);
            readable += QStringLiteral(";Проект - описание съдържащо ") + contains;
            fJoins.Select(QStringLiteral("Docs"));
        }
        if (chbInPurpose->isChecked()) {
            terms << fDBMan->addprmval(params, QStringLiteral("plv_purpose"), ftString, contains, mmContains);
            readable += QStringLiteral(";Проект - цели съдържащи ") + contains;
        }
        if (chbInResults->isChecked()) {
            terms << fDBMan->addprmval(params, QStringLiteral("plv_results"), ftString, contains, mmContains);
            readable += QStringLiteral(";Проект - ресултати съдържащи ") + contains;
        }
        // The brackets keep the OR together; without them a hit in one place would get round the
        // other criteria. Two ticked places give "AND(a OR b)".
        if (!terms.isEmpty())
            c += QStringLiteral("AND(") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // With no criteria the hit table is not touched, so the hits of other criteria stay.
    if (!c.isEmpty()) {
        // Drops the leading "AND": "AND (plv_type in(150001))" becomes " (plv_type in(150001))".
        const QString where = c.mid(3);
        const QString table = fDBMan->USHTable();
        // If the hit table is already in use, the search keeps only the hits that also match here;
        // otherwise it puts in the matching projects. With hits 5, 8, 9 and matching projects 8,
        // 12, only 8 remains, and 12 is not added.
        const QString sql = fDBMan->_USHUsed
            ? QStringLiteral("delete from ") + table + QStringLiteral(" s1 where s1.did not in  (select  ush.did from ") + table
                  + QStringLiteral(" ush   inner join pelvane pr on ush.did=pr.plv_id ") + fJoins.gettbls() + QStringLiteral(" where ")
                  + where + QStringLiteral(" order by 1 ) ")
            : QStringLiteral("insert into  ") + table + QStringLiteral("   select distinct(pr.plv_id) from pelvane pr    ")
                  + fJoins.gettbls() + QStringLiteral(" where ") + where + QStringLiteral(" order by 1 ");
        ODSPRMS(QStringLiteral("Pelvane getAddCond"), sql, &params);
        try {
            fDBMan->ExecSql(sql, &params);
        } catch (const std::exception&) {
            // The hits stay as they were; what the server said is shown.
            ShowError(fDBMan->FLastErr);
            return false;
        }
        // Set only after the statement has succeeded, so that the next criteria narrow these hits
        // instead of inserting anew.
        fDBMan->_USHUsed = true;
        // Docs refers to pr, which the host's result does not have; there the document is already
        // at hand as d.
        fJoins.setselected(QStringLiteral("Docs"), false);
        // Readable pieces such as ";Вид Проект : ..." start with a semicolon, so the first
        // character is dropped; the title is held to 300 characters.
        ttl = readable.mid(1).left(300);
        result = true;
    }
    // Selected even without criteria, since the plv_ columns among the extra fields, and the joins
    // on plv_type and the like, need the project row.
    fJoins.Select(kProjectJoin);
    // fJoins goes in so that the ticked fields can bring their own joins, so gettbls must be read
    // after this call.
    getAddFields(clbFields, SearchFieldEntries(), fJoins, addfields);
    addfrom = fJoins.gettbls();
    return result;
}

} // namespace pelvane
