/*
 * Edits the settings kept for each decree type and starts two jobs that concern all decrees: the
 * state editor and the refill of payments. Execute creates the dialog, hands it the callbacks,
 * calls Init, shows it and finally drops what was not saved. The records live in the manager
 * shared with the caller and are addressed by the type's position in cbnPDType, while stored_
 * keeps a copy of them as last read or written. A handler takes a record, changes it, puts it back
 * with setaddinfo and, except for the algorithm, calls saveStore at once.
 */
#include "uPDTune.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/common/Blink.h"
#include "host/common/KeyFilters.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/ui/Layout.h"
#include "zeda/pundec/pdsynchtax.h"
#include "zeda/states/uPDecStates.h"
#include "zeda/common/FormWidgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <climits>
#include <memory>

namespace zeda {

namespace {

// What every failure of the dialog is shown after.
const QString cErrPrefix = QStringLiteral("Грешка  ");
// Stands in for a stored term of 0, both in the info label and as the preset of the term question.
constexpr int cDefaultAppealTerm = 7;
// Longer receivable names are shown cut (whole in the hint), so the dialog stays narrow.
constexpr int cShownNameMax = 40;

} // namespace

// The columns are read by position: the combos take column 0 as the id and column 1 as the shown
// text. A change of the sort order would attach the stored settings to other types, since they are
// found by position.
QString PDTypeListSql()
{
    return QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where  FCVal_CID = 3000000 and FCVal_Uid=0 "
                          "order by FCVal_id");
}

TfrmPDTune::TResult TfrmPDTune::Execute(tPDAIMan* man, tbx::tHQExpBase* hqe, tbx::TIdTextList* dii, TSaveDii saveDii,
                                        TGetDiiById getDiiById)
{
    auto dlg = std::make_unique<TfrmPDTune>();
    dlg->SaveDii = std::move(saveDii);
    dlg->GetdiiById = std::move(getDiiById);
    dlg->Init(man, hqe, dii);
    TResult r;
    r.ModalResult = tbx::ShowModal(dlg.get());
    r.UAllow = dlg->pl_UAllow;
    // Choosing an algorithm changes the shared records without saving them. A save that threw
    // leaves a difference too, because stored_ is refreshed after a successful write only. In both
    // cases the manager is read again for as many types as the combo lists.
    if (man && dlg->Unsaved())
        man->ReadfromDB(dlg->TypeCount());
    return r;
}

TfrmPDTune::TfrmPDTune(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist before they are connected; until buildUi has run, the member pointers
    // are null.
    buildUi();
    connectHandlers();
}

TfrmPDTune::~TfrmPDTune() = default;

void TfrmPDTune::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPDTune"));
    setWindowTitle(QStringLiteral("НП-Настройки"));

    // Each call fills the member pointer as a side effect while the layout tree is being put
    // together, and gives back the layout item for it.
    auto button = [this](QPushButton*& member, const char* name, const QString& caption, const QString& hint = QString()) {
        Named(member, name);
        member->setText(caption);
        if (!hint.isEmpty())
            member->setToolTip(hint);
        return Item(member);
    };

    Named(lbTypeInfo, "lbTypeInfo");
    NEW_CHECK(cbWithoutInfo, QStringLiteral("Само за НП без плащания"));

    Apply(this,
          Column({
              Item(TBX_NEW(lblPDType)),
              Item(TBX_NEW(cbnPDType)),
              Group(TBX_NEW(grbNPSets), QString(),
                    Column({
                        Item(TBX_NEW(lblAlgs)),
                        Item(TBX_NEW(cbAlgs)),
                        Item(lbTypeInfo),
                        button(sbRegParams, "sbRegParams", QStringLiteral("Параметри за регистрация"),
                               QStringLiteral("Въвеждане на праметри за регистрация за различните видове НП")),
                        button(sbTKSelect, "sbTKSelect", QStringLiteral("Избор вземане")),
                        button(sbTemplSelect, "sbTemplSelect", QStringLiteral("Избор шаблон")),
                        button(sbAppealTerm, "sbAppealTerm", QStringLiteral("   Срок за обжалване"),
                               QStringLiteral("Редактиране на срока в който НП може да се обжалва, след получаване на "
                                              "обратната разписка")),
                        Spacing(6),
                        button(btnSave, "btnSave", QStringLiteral("Запиши")),
                    })),
              Group(TBX_NEW(GroupBox1), QStringLiteral("Общи настройки НП"),
                    Column({
                        button(sbAlgEdit, "sbAlgEdit", QStringLiteral("Последователност на НП"),
                               QStringLiteral("Редактиране последователността на състоянията на НП")),
                        button(sbSynhTake, "sbSynhTake", QStringLiteral("Плащания на НП"),
                               QStringLiteral("Попълва информацията за плащания на НП от вземанията")),
                        Item(cbWithoutInfo),
                    })),
              Stretch(),
              Row({Stretch(), button(BitBtn1, "BitBtn1", QStringLiteral("Изход"))}),
          }));
    // These labels are created inside the layout expression above, so their texts can be set only
    // after it.
    lblPDType->setText(QStringLiteral("Вид наказателно постановление"));
    lblAlgs->setText(QStringLiteral("Алгоритъм"));
    // Offered once Init knows who works and whether the receivables answer.
    sbSynhTake->hide();
    cbWithoutInfo->hide();
    grbNPSets->setEnabled(false);
    resize(340, 480);
}

void TfrmPDTune::connectHandlers()
{
    // Every slot below runs inside HandlerEdge, so the handlers may throw, as saveStore does,
    // without an exception travelling into Qt's event loop.
    auto edge = [](std::function<void()> work) {
        return [work = std::move(work)] { tbx::HandlerEdge(cErrPrefix, work); };
    };
    connect(cbnPDType, &tbx::TComboBoxNew::Changed, this, edge([this] { cbnPDTypeChange(); }));
    // The type combo is followed on Changed, the algorithm on UserChanged. The code itself calls
    // cbAlgs->setidx to show a record, and that must not count as a choice to be written back.
    connect(cbAlgs, &tbx::TComboBoxNew::UserChanged, this, edge([this] { cbAlgsChange(); }));
    connect(sbRegParams, &QPushButton::clicked, this, edge([this] { sbRegParamsClick(); }));
    connect(sbTKSelect, &QPushButton::clicked, this, edge([this] { sbTKSelectClick(); }));
    connect(sbTemplSelect, &QPushButton::clicked, this, edge([this] { sbTemplSelectClick(); }));
    connect(sbAppealTerm, &QPushButton::clicked, this, edge([this] { sbAppealTermClick(); }));
    connect(btnSave, &QPushButton::clicked, this, edge([this] { btnSaveClick(); }));
    connect(sbAlgEdit, &QPushButton::clicked, this, edge([this] { sbAlgEditClick(); }));
    connect(sbSynhTake, &QPushButton::clicked, this, edge([this] { sbSynhTakeClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, edge([this] { BitBtn1Click(); }));
}

void TfrmPDTune::Init(tPDAIMan* man, tbx::tHQExpBase* hqe, tbx::TIdTextList* dii)
{
    // Checked before any member is set. The pointers are borrowed: the manager, the context and
    // the list have to outlive the dialog.
    if (!man || !hqe || !dii)
        throw tbx::EProgramError(QStringLiteral("Настройките на НП се отварят без данните на формата"));
    hqe_ = hqe;
    man_ = man;
    dii_ = dii;
    db_ = hqe->GetHQDoc()->GetDbMan();
    // The group stays disabled until cbnPDTypeChange finds a chosen type.
    grbNPSets->setEnabled(false);

    cbnPDType->Init(db_->GetDS(QStringLiteral("pdwq"), PDTypeListSql()), 0, 1);
    loadAlgorithms();
    // Positions past the ones the decree form read get the defaults, and a save
    // writes exactly the types listed here.
    man_->setItemCound(cbnPDType->Count());
    // Taken after setItemCound, so that defaults added for new types are part of the copy. Taken
    // earlier, the copy could differ in size and Unsaved would report a change nobody made.
    rememberStored();

    sbTKSelect->setEnabled(hqe_->GetTakeOk());
    auto ds = db_->GetDS(QStringLiteral("pdwq"), QStringLiteral("select pl_UAllow from plugins where pl_id =3"));
    // A missing plugin row gives an empty text. Execute passes the value on to the decree form in
    // its result.
    pl_UAllow = ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    db_->freeDS(QStringLiteral("pdwq"));

    // Every workstation follows these settings: only an administrator changes them.
    GroupBox1->setEnabled(isAdmin());
    // The payments come from the receivables: without them a refill would
    // only wipe what was entered by hand.
    const bool refill = isAdmin() && hqe_->GetTakeOk();
    sbSynhTake->setVisible(refill);
    cbWithoutInfo->setVisible(refill);
    showTypeInfo();
    cbnPDType->setFocus();
}

void TfrmPDTune::loadAlgorithms()
{
    // The list is replaced by Init, so the chosen key is noted before and set again after. Here
    // the id column is FCVal_Key, not FCVal_id as for the types; AlgId in the records holds this
    // key.
    const int current = cbAlgs->Get_ID();
    cbAlgs->Init(db_->GetDS(QStringLiteral("pdwq"),
                            QStringLiteral("select FCVal_Key,FCVal_TEXT from  fclfvalues where  FCVal_CID = 3000002 "
                                           "order by FCVal_Key")),
                 0, 1);
    db_->freeDS(QStringLiteral("pdwq"));
    cbAlgs->setidx(current);
}

int TfrmPDTune::TypeCount() const { return cbnPDType->Count(); }

// Without a host context nobody counts as an administrator, so the rights fail towards refusal.
bool TfrmPDTune::isAdmin() const { return hqe_ && hqe_->GetUserClass() == 1; }

bool TfrmPDTune::allowEdit()
{
    if (isAdmin())
        return true;
    tbx::MessageDlg(QStringLiteral("Настройките на наказателните постановления се променят само от администратор."),
                    tbx::mtWarning, tbx::mbOK, 0);
    return false;
}

// Gives a position, not an id: the third type in the list is 2, whatever its classifier id is. The
// position addresses the manager's records, while the registration texts go by Get_ID.
int TfrmPDTune::chosenType()
{
    const int idx = cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
    if (idx < 0)
        tbx::BlinkControl(cbnPDType, QStringLiteral("Изберете тип наказателно постановление !"));
    return idx;
}

void TfrmPDTune::rememberStored()
{
    stored_.clear();
    for (int i = 0; i < man_->GetItemcount(); ++i)
        stored_.push_back(man_->Getaddinfo(i));
}

bool TfrmPDTune::Unsaved() const
{
    // Without a manager there is nothing to lose, so the answer is false. With one, a different
    // number of records already counts as a change, and the loop below may then index both sides
    // alike.
    if (!man_ || int(stored_.size()) != man_->GetItemcount())
        return man_ != nullptr;
    for (int i = 0; i < man_->GetItemcount(); ++i)
        if (!(man_->Getaddinfo(i) == stored_[size_t(i)]))
            return true;
    return false;
}

void TfrmPDTune::saveStore()
{
    // Raises, writing nothing, when the store could not be read at open.
    if (!man_->SavetoDB())
        throw tbx::EDatabaseError(QStringLiteral("Настройките не са записани."));
    // Reached after a successful write only. If the save throws, stored_ keeps the old records and
    // Unsaved stays true.
    rememberStored();
}

void TfrmPDTune::showTypeInfo()
{
    // The position is worked out here instead of through chosenType, which would blink the combo
    // although the clerk pressed nothing.
    const int idx = cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
    if (idx < 0) {
        lbTypeInfo->clear();
        lbTypeInfo->setToolTip(QString());
        lbTypeInfo->hide();
        return;
    }
    const tPDAddInfo rec = man_->Getaddinfo(idx);
    QString take = rec.TakeId > 0 ? rec.TakeName : QStringLiteral("няма");
    lbTypeInfo->setToolTip(take.size() > cShownNameMax ? take : QString());
    // A name of 45 characters is cut to 37 and gets three dots, which makes exactly 40; one of 40
    // is shown whole. The tooltip is set before the cut and so carries the full name.
    if (take.size() > cShownNameMax)
        take = take.left(cShownNameMax - 3) + QStringLiteral("...");
    QStringList lines;
    lines << QStringLiteral("Вземане: ") + take;
    lines << QStringLiteral("Шаблон: ")
                 + (rec.TemplateId > 0 ? QStringLiteral("№ ") + QString::number(rec.TemplateId) : QStringLiteral("няма"));
    // A stored 0 is shown as 7 days; the record itself is not changed by showing it.
    lines << QStringLiteral("Срок за обжалване: ") + QString::number(rec.AppealTerm == 0 ? cDefaultAppealTerm : rec.AppealTerm)
                 + QStringLiteral(" дни");
    lbTypeInfo->setText(lines.join(QChar('\n')));
    lbTypeInfo->show();
}

void TfrmPDTune::cbnPDTypeChange()
{
    const int idx = cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
    if (idx < 0) {
        grbNPSets->setEnabled(false);
        showTypeInfo();
        return;
    }
    // Others than administrators still see the type's title, algorithm and info, but in a disabled
    // group.
    grbNPSets->setEnabled(isAdmin());
    grbNPSets->setTitle(cbnPDType->Text());
    cbAlgs->setidx(man_->Getaddinfo(idx).AlgId);
    showTypeInfo();
}

void TfrmPDTune::cbAlgsChange()
{
    if (!allowEdit())
        return;
    const int idx = cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
    const int alg = cbAlgs->Get_ID();
    if (idx < 0 || alg < 0)
        return;
    tPDAddInfo rec = man_->Getaddinfo(idx);
    rec.AlgId = alg;
    // The change goes into the shared record and not yet into the store. It is written by btnSave,
    // or together with the next change that calls saveStore; otherwise Execute discards it.
    man_->setaddinfo(idx, rec);
}

void TfrmPDTune::sbRegParamsClick()
{
    const int idx = chosenType();
    if (idx < 0 || !allowEdit())
        return;
    const int typeId = cbnPDType->Get_ID();
    QString current;
    // The callback is preferred as the source of the present text; the list is searched when none
    // was given.
    if (GetdiiById) {
        current = GetdiiById(typeId);
    } else {
        for (const auto& e : *dii_)
            if (e.Id == typeId)
                current = e.Text;
    }
    // An empty answer is treated like a cancel, so a text can be replaced here but not emptied.
    QString answer;
    if (!hqe_->GetInputInfo(current, QStringLiteral("Параметри за регистрация на ") + cbnPDType->Text(), answer)
        || answer.isEmpty())
        return;
    if (!SaveDii)
        throw tbx::EProgramError(QStringLiteral("Параметрите за регистрация нямат къде да бъдат записани"));

    // The whole list is copied because the entry is changed in place, or added, before the store
    // has accepted it.
    const tbx::TIdTextList before = *dii_;
    bool replaced = false;
    for (auto& e : *dii_)
        if (e.Id == typeId) {
            e.Text = answer;
            replaced = true;
            break;
        }
    if (!replaced)
        dii_->push_back({typeId, answer});
    // The store replaces every type's text: either all of them stand or none.
    try {
        // If SaveDii or Commit throws, the guard goes out of scope uncommitted before the catch
        // block puts the old list back. The form's list and the database then agree again, and the
        // rethrown error goes on to HandlerEdge.
        tbx::TTransactionGuard tx(*db_, tbx::txJoin);
        SaveDii(*dii_);
        tx.Commit();
    } catch (...) {
        *dii_ = before;
        throw;
    }
}

void TfrmPDTune::sbTKSelectClick()
{
    const int idx = chosenType();
    if (idx < 0 || !allowEdit())
        return;
    if (!hqe_->GetTakeOk()) {
        tbx::MessageDlg(QStringLiteral("Продуктът за вземания не е достъпен."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    tPDAddInfo rec = man_->Getaddinfo(idx);
    // The selection works on copies, so the record keeps its old receivable until the outcome is
    // known.
    int id = rec.TakeId;
    QString name = rec.TakeName;
    if (hqe_->TKSelectTake(id, name)) {
        rec.TakeId = id;
        rec.TakeName = name.left(PDAINameMax);
    } else {
        // Leaving the selection without a choice doubles as the way to remove the receivable. The
        // question is asked when there is one to remove; with none, the code goes on and stores
        // the empty choice again.
        if (rec.TakeId > 0
            && tbx::MessageDlg(QStringLiteral("Да се премахне ли текущото вземане?"), tbx::mtConfirmation, tbx::mbYesNo, 0)
                   != tbx::mrYes)
            return;
        rec.TakeId = 0;
        rec.TakeName.clear();
    }
    man_->setaddinfo(idx, rec);
    // The record is already changed in the manager at this point. If the save throws, the label
    // keeps the old text and the record is read back when the dialog closes.
    saveStore();
    showTypeInfo();
}

void TfrmPDTune::sbTemplSelectClick()
{
    const int idx = chosenType();
    if (idx < 0 || !allowEdit())
        return;
    tPDAddInfo rec = man_->Getaddinfo(idx);
    int id = rec.TemplateId;
    if (hqe_->SelectTemplate(id)) {
        rec.TemplateId = id;
    } else {
        // As with the receivable, closing the selection without a choice offers to remove the
        // template, and No leaves the record untouched.
        if (rec.TemplateId > 0
            && tbx::MessageDlg(QStringLiteral("Да се премахне ли текущият шаблон"), tbx::mtConfirmation, tbx::mbYesNo, 0)
                   != tbx::mrYes)
            return;
        rec.TemplateId = 0;
    }
    man_->setaddinfo(idx, rec);
    saveStore();
    showTypeInfo();
}

void TfrmPDTune::TermFilter(QChar& key) { tbx::kfOnlyDigit(key); }

void TfrmPDTune::sbAppealTermClick()
{
    const int idx = chosenType();
    if (idx < 0 || !allowEdit())
        return;
    tPDAddInfo rec = man_->Getaddinfo(idx);
    QString text = QString::number(rec.AppealTerm == 0 ? cDefaultAppealTerm : rec.AppealTerm);
    if (!tbx::InputQueryBGEx(QStringLiteral("Въведете срок за обжалване в дни"), QStringLiteral("Срок"), text, TermFilter))
        return;
    text = text.trimmed();
    int term = cDefaultAppealTerm;
    if (!text.isEmpty()) {
        long long n = 0;
        // The filter works on typed keys, so the text is still checked as a whole. Parsing into a
        // long long and comparing with INT_MAX makes the later cast to int exact. An emptied field
        // skips this and means 7 days.
        if (!tbx::TryStrToInt(text, n) || n < 0 || n > INT_MAX) {
            tbx::MessageDlg(QStringLiteral("Невалиден срок за обжалване (") + text + QStringLiteral(")! Въведете брой дни."),
                            tbx::mtWarning, tbx::mbOK, 0);
            return;
        }
        term = int(n);
    }
    // The comparison is with the stored number, not the shown one. For a record at 0 the question
    // offers 7; confirming it gives 7 against 0, so an explicit 7 is written.
    if (term == rec.AppealTerm)
        return;
    rec.AppealTerm = term;
    man_->setaddinfo(idx, rec);
    saveStore();
    showTypeInfo();
}

void TfrmPDTune::btnSaveClick()
{
    if (!allowEdit())
        return;
    // Writes the records of all listed types, not just the chosen one, so algorithms picked for
    // several types are stored together.
    saveStore();
}

void TfrmPDTune::sbAlgEditClick()
{
    if (!allowEdit())
        return;
    // The editor opens without a chosen type too; it then starts with algorithm 0.
    const int idx = cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
    const int alg = idx < 0 ? 0 : man_->Getaddinfo(idx).AlgId;
    auto editor = std::make_unique<TfrmPDecStates>();
    editor->init(db_, alg, 1);
    tbx::ShowModal(editor.get());
    editor.reset();
    // An algorithm added in the editor can be chosen at once.
    loadAlgorithms();
    // The combo is set from the record once more, so it shows the algorithm of the chosen type and
    // not merely what was selected before the reload.
    if (idx >= 0)
        cbAlgs->setidx(man_->Getaddinfo(idx).AlgId);
}

void TfrmPDTune::sbSynhTakeClick()
{
    if (!allowEdit())
        return;
    // Asked again although Init hides the button without receivables, because the dialog may have
    // been open for a while.
    if (!hqe_->GetTakeOk()) {
        tbx::MessageDlg(QStringLiteral("Продуктът за вземания не е достъпен."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    // Yes wipes every decree's payment columns: Enter must not say it.
    if (tbx::MessageDlg(QStringLiteral("Информацията за извършени плащания ще бъде изтрита и ще се въведе от вземанията. "
                                       "Да се продължи ли с операцията?"),
                        tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo)
        != tbx::mrYes)
        return;
    // An error on one decree comes out of this call and is shown by HandlerEdge; decrees handled
    // before it keep their new payments.
    pdsynchtaxAll(*db_, *hqe_, cbWithoutInfo->isChecked());
}

// Closing saves nothing. Execute compares the records afterwards and reads them back if an
// algorithm was left unsaved.
void TfrmPDTune::BitBtn1Click() { tbx::SetModalResult(this, tbx::mrCancel); }

} // namespace zeda
