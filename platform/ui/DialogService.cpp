/*
 * Turns a TDialogRequest into a Qt dialog, runs it, and packs the outcome into a TDialogAnswer.
 * Callers go through Dialogs(), which gives the installed service or else the built-in Qt one; its
 * Run picks a runner by the request's Kind. The input and chooser runners share promptDialog and
 * execPrompt, while messages, file dialogs and modal forms have their own paths. A modal form
 * reports its result through the "modalResult" property, which SetModalResult writes and runModal
 * reads after the form closes.
 */
#include "DialogService.h"

#include <QGuiApplication>
#include <QTimer>

#include "platform/data/DataSet.h"
#include "platform/ui/BlinkHint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/KeyConventions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include <algorithm>

namespace tbx {

// ------------------------------------------------------------------ texts
int ModalResultOf(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    }
    return mrNone;
}

// The Cancel caption has a second use: runModal finds a form's cancel button by comparing its text
// with this string. Changing it changes which button Esc presses. A value that is not a single
// button gives a null string.
QString ButtonCaption(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return QStringLiteral("Да");
    case mbNo: return QStringLiteral("Не");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Отказ");
    case mbAbort: return QStringLiteral("Прекъсване");
    case mbRetry: return QStringLiteral("Повторение");
    case mbIgnore: return QStringLiteral("Пропускане");
    case mbAll: return QStringLiteral("Всички");
    case mbNoToAll: return QStringLiteral("Не на всички");
    case mbYesToAll: return QStringLiteral("Да на всички");
    }
    return QString();
}

// runMessage falls back on this title when the request brings no Caption of its own.
QString MessageTitle(TMsgDlgType t)
{
    switch (t) {
    case mtWarning: return QStringLiteral("Внимание");
    case mtError: return QStringLiteral("Грешка");
    case mtInformation: return QStringLiteral("Информация");
    case mtConfirmation: return QStringLiteral("Потвърждение");
    case mtCustom: break;
    }
    // A plain message is information: it never carries the program's file name.
    return QStringLiteral("Съобщение");
}

QString DialogKindName(TDialogKind k)
{
    switch (k) {
    case TDialogKind::Message: return QStringLiteral("съобщение");
    case TDialogKind::InputText: return QStringLiteral("въвеждане на текст");
    case TDialogKind::InputNumber: return QStringLiteral("въвеждане на число");
    case TDialogKind::InputDate: return QStringLiteral("въвеждане на дата");
    case TDialogKind::ChooseItem: return QStringLiteral("избор от списък");
    case TDialogKind::CheckItems: return QStringLiteral("избор с отметки");
    case TDialogKind::ChooseRow: return QStringLiteral("избор от таблица");
    case TDialogKind::OpenFile: return QStringLiteral("отваряне на файл");
    case TDialogKind::SaveFile: return QStringLiteral("запис на файл");
    case TDialogKind::Modal: return QStringLiteral("модална форма");
    }
    return QString();
}

// ---------------------------------------------------------- installation
TDialogService::~TDialogService() = default;

namespace {
// Not owned: whoever installs a service keeps it alive until it is replaced. Null means the
// built-in service answers.
TDialogService* g_installed = nullptr;

// The static is built on the first call, so the Qt service does not exist until Dialogs() finds
// nothing installed.
TQtDialogService& realService()
{
    static TQtDialogService s;
    return s;
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* activeParent()
{
    return QApplication::activeWindow();
}

// "Excel|*.xlsx|Всички|*.*" becomes "Excel (*.xlsx);;Всички (*.*)"; a Qt filter stays.
QString qtFilter(const QString& f)
{
    // Without a bar the text is taken to be in Qt form already, and that covers the empty string
    // too.
    if (!f.contains('|'))
        return f;
    const QStringList parts = f.split('|');
    QStringList out;
    // Parts are read in pairs of name and patterns, and a last name without patterns is dropped.
    // Semicolons become spaces, as Qt separates patterns: "Excel|*.xlsx;*.xls" gives "Excel
    // (*.xlsx *.xls)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out.join(QStringLiteral(";;"));
}

// The box and its buttons belong to d. The roles matter as much as the captions: they make a click
// emit accepted or rejected, which are wired to end the dialog.
QDialogButtonBox* okCancel(QDialog& d)
{
    auto* box = new QDialogButtonBox(&d);
    box->addButton(ButtonCaption(mbOK), QDialogButtonBox::AcceptRole);
    box->addButton(ButtonCaption(mbCancel), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return box;
}

// Starts the layout that execPrompt completes. An empty prompt adds no label, so the editor then
// stands at the top.
QVBoxLayout* promptDialog(QDialog& d, const TDialogRequest& r)
{
    d.setWindowTitle(r.Caption);
    auto* lay = new QVBoxLayout(&d);
    if (!r.Text.isEmpty()) {
        auto* l = new QLabel(r.Text, &d);
        l->setWordWrap(true);
        lay->addWidget(l);
    }
    return lay;
}

// The editor under the prompt, OK and Cancel below it; runs the dialog.
TDialogAnswer execPrompt(QDialog& d, QVBoxLayout* lay, QWidget* editor, int stretch = 0)
{
    lay->addWidget(editor, stretch);
    lay->addWidget(okCancel(d));
    ApplyKeyConventions(&d);
    TDialogAnswer a;
    a.Result = d.exec() == QDialog::Accepted ? mrOk : mrCancel;
    return a;
}

TDialogAnswer runMessage(const TDialogRequest& r)
{
    QMessageBox box(activeParent());
    box.setWindowTitle(r.Caption.isEmpty() ? MessageTitle(r.MsgType) : r.Caption);
    box.setText(r.Text);
    switch (r.MsgType) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case mtCustom: box.setIcon(QMessageBox::Information); break;
    }
    // An empty set would leave the box without a button of ours, so it becomes a lone OK.
    TMsgDlgButtons buttons = r.Buttons ? r.Buttons : TMsgDlgButtons(mbOK);
    std::vector<std::pair<QAbstractButton*, int>> map;
    // Walks the set bit by bit: mbYesNoCancel is 1 + 2 + 8 = 11 and adds Yes, No and Cancel in
    // that order. The loop stops at mbYesToAll, so a flag added above it needs a new bound.
    for (unsigned bit = 1; bit <= mbYesToAll; bit <<= 1) {
        if (!(buttons & bit))
            continue;
        const auto b = TMsgDlgBtn(bit);
        // The role tells Qt how to place and treat the button; the answer itself comes from the
        // map. Retry and Ignore keep ActionRole.
        QMessageBox::ButtonRole role = QMessageBox::ActionRole;
        if (b == mbYes || b == mbOK || b == mbYesToAll || b == mbAll) role = QMessageBox::AcceptRole;
        if (b == mbNo || b == mbNoToAll) role = QMessageBox::NoRole;
        if (b == mbCancel || b == mbAbort) role = QMessageBox::RejectRole;
        QPushButton* pb = box.addButton(ButtonCaption(b), role);
        map.emplace_back(pb, ModalResultOf(b));
        // The first button becomes the default and a later match with DefaultButton replaces it.
        // With Yes and No and mbNo asked for, Yes is set first, then No. A DefaultButton missing
        // from the set leaves the first one.
        if (map.size() == 1 || b == r.DefaultButton)
            box.setDefaultButton(pb);
        // Esc means Cancel when there is one, otherwise No. Yes and No alone give mrNo on Esc;
        // with Cancel added, Esc gives mrCancel.
        if (b == mbCancel || (b == mbNo && !(buttons & mbCancel)))
            box.setEscapeButton(pb);
    }
    ApplyKeyConventions(&box);
    box.exec();
    TDialogAnswer a;
    // Stands when the box closes without one of the mapped buttons being the clicked one.
    a.Result = mrCancel;
    for (auto& [btn, res] : map)
        if (box.clickedButton() == btn)
            a.Result = res;
    return a;
}

TDialogAnswer runInputText(const TDialogRequest& r)
{
    QDialog d(activeParent());
    auto* lay = promptDialog(d, r);
    auto* ed = new QLineEdit(r.InitialText, &d);
    ed->setMinimumWidth(320);
    if (r.Filter)
        InstallKeyFilter(ed, r.Filter);
    TDialogAnswer a = execPrompt(d, lay, ed);
    // The text is filled in after a cancel as well, so callers must look at Result first.
    a.Text = ed->text();
    return a;
}

TDialogAnswer runInputNumber(const TDialogRequest& r)
{
    QDialog d(activeParent());
    auto* lay = promptDialog(d, r);
    auto* sp = new QSpinBox(&d);
    // The range has to be widened before setValue: a spin box starts at 0 to 99 and clamps, so an
    // initial 250 would become 99.
    sp->setRange(INT_MIN, INT_MAX);
    sp->setValue(r.InitialNumber);
    sp->selectAll();
    TDialogAnswer a = execPrompt(d, lay, sp);
    a.Number = sp->value();
    return a;
}

TDialogAnswer runInputDate(const TDialogRequest& r)
{
    QDialog d(activeParent());
    auto* lay = promptDialog(d, r);
    auto* de = new TDateEdit(&d);
    de->SetWithTime(true);
    de->SetDate(r.InitialDate);
    TDialogAnswer a = execPrompt(d, lay, de);
    // OK on an empty field counts as a cancel, so an accepted answer comes with a date.
    if (!de->HasDate())
        a.Result = mrCancel;
    a.Date = de->Date();
    return a;
}

// Serves both list choosers. Rows are added in the order of Items and not sorted, so a row number
// is also an index into Items; sorting the list would break both answers.
TDialogAnswer runChooseItem(const TDialogRequest& r, bool checks)
{
    QDialog d(activeParent());
    auto* lay = promptDialog(d, r);
    auto* list = new QListWidget(&d);
    list->setMinimumSize(360, 300);
    list->setUniformItemSizes(true);
    if (r.Items)
        for (const TIdItem& it : *r.Items) {
            auto* li = new QListWidgetItem(it.Text, list);
            if (checks) {
                li->setFlags(li->flags() | Qt::ItemIsUserCheckable);
                // Ticks go by id, not by position: with ids 10, 20, 30 and InitialChecked holding
                // 20, row 1 starts ticked.
                const bool on = std::find(r.InitialChecked.begin(), r.InitialChecked.end(), it.Id) != r.InitialChecked.end();
                li->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
        }
    if (!checks && r.InitialIndex >= 0)
        list->setCurrentRow(r.InitialIndex);
    // A double click accepts a single choice; with check boxes it leaves the dialog open.
    if (!checks)
        QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    TDialogAnswer a = execPrompt(d, lay, list);
    if (checks) {
        // Maps ticked rows back to ids, in list order. Without Items the list is empty and the
        // test on r.Items keeps the null pointer from being read.
        for (int i = 0; r.Items && i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                a.CheckedIds.push_back((*r.Items)[size_t(i)].Id);
    } else {
        a.Index = list->currentRow();
        // OK with no current row has nothing to return, so it becomes a cancel.
        if (a.Index < 0)
            a.Result = mrCancel;
    }
    return a;
}

TDialogAnswer runChooseRow(const TDialogRequest& r)
{
    QDialog d(activeParent());
    auto* lay = promptDialog(d, r);
    auto* grid = new TDataGrid(&d);
    grid->SetDataSet(r.Data);
    // A width of 0 or less leaves the grid's own width for that column.
    for (size_t c = 0; c < r.ColumnWidths.size(); ++c)
        if (r.ColumnWidths[c] > 0)
            grid->setColumnWidth(int(c), r.ColumnWidths[c]);
    // Record numbers count from 1 and grid rows from 0, so record 5 starts on row 4. An empty
    // dataset has no row to start on.
    if (r.Data && !r.Data->IsEmpty())
        grid->SetCurrentDataRow(r.Data->RecNo() - 1);
    QObject::connect(grid, &TDataGrid::RowChosen, &d, &QDialog::accept);
    d.resize(r.WindowWidth > 0 ? r.WindowWidth : 700, 450);
    // Stretch 1 gives the grid the spare height when the window grows.
    TDialogAnswer a = execPrompt(d, lay, grid, 1);
    if (grid->CurrentDataRow() < 0)
        a.Result = mrCancel;
    a.Index = grid->CurrentDataRow();
    return a;
}

TDialogAnswer runFile(const TDialogRequest& r, bool save)
{
    QFileDialog fd(activeParent(), r.Caption.isEmpty() ? (save ? QStringLiteral("Запис на файл") : QStringLiteral("Отваряне на файл")) : r.Caption,
                   r.InitialDir, qtFilter(r.FileFilter));
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The suffix is passed without its leading dot: ".xlsx" and "xlsx" both give "xlsx".
    if (!r.DefaultExt.isEmpty())
        fd.setDefaultSuffix(QString(r.DefaultExt).remove(0, r.DefaultExt.startsWith('.') ? 1 : 0));
    if (!r.InitialText.isEmpty())
        fd.selectFile(r.InitialText);
    fd.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Запис") : QStringLiteral("Отваряне"));
    fd.setLabelText(QFileDialog::Reject, ButtonCaption(mbCancel));
    fd.setLabelText(QFileDialog::FileName, QStringLiteral("Име на файл:"));
    fd.setLabelText(QFileDialog::FileType, QStringLiteral("Вид файл:"));
    fd.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    TDialogAnswer a;
    // The selection is read only after exec() has returned Accepted. Result and Text therefore
    // agree: mrOk comes with a path, mrCancel with an empty Text.
    a.Result = fd.exec() == QDialog::Accepted && !fd.selectedFiles().isEmpty() ? mrOk : mrCancel;
    if (a.Result == mrOk)
        a.Text = fd.selectedFiles().first();
    return a;
}

// Runs a form modally until it hides; a QDialog through exec().
int runModal(QWidget* form)
{
    if (!form)
        return mrCancel;
    if (auto* dlg = qobject_cast<QDialog*>(form)) {
        // Clears the result of an earlier showing; otherwise a form used twice could report its
        // old answer.
        form->setProperty("modalResult", QVariant());
        ApplyKeyConventions(dlg);
        const int r = dlg->exec();
        const QVariant set = form->property("modalResult");
        // A result stored by SetModalResult wins over the code exec() returned.
        if (set.isValid())
            return set.toInt();
        // Qt's own codes are translated: Accepted (1) is mrOk, but Rejected is 0 and would read as
        // mrNone, so it becomes mrCancel. Other codes pass unchanged.
        return r == QDialog::Accepted ? mrOk : (r == QDialog::Rejected ? mrCancel : r);
    }
    // Ends the wait for a form that is not a QDialog and so has no exec(). It filters the form's
    // own events, where a key press arrives once the focused child has ignored it.
    struct HideWatch : QObject {
        QEventLoop* loop;
        explicit HideWatch(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                loop->quit();
            // Esc that no control of the form took does what its cancel button does.
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape
                && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
                auto* form = static_cast<QWidget*>(watched);
                // A hidden or disabled cancel button is passed over. If none is left, the form
                // closes with mrCancel.
                for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && PlainCaption(b->text()) == ButtonCaption(mbCancel)) {
                        b->click();
                        return true;
                    }
                SetModalResult(form, mrCancel);
                return true;
            }
            return false;
        }
    };
    form->setProperty("modalResult", QVariant());
    const Qt::WindowModality oldModality = form->windowModality();
    // An embedded widget must become a window before it can be modal. Flag and modality are both
    // set before show(), since a modality change does not act on a window already visible.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window, true);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatch watch(&loop);
    // The form may be deleted while the loop runs, for instance by delete-on-close. The guard then
    // turns null and nothing below touches the form.
    QPointer<QWidget> guard(form);
    form->installEventFilter(&watch);
    ApplyKeyConventions(form);
    form->show();
    loop.exec();
    if (!guard)
        return mrCancel;
    form->removeEventFilter(&watch);
    form->setWindowModality(oldModality);
    const QVariant res = form->property("modalResult");
    return res.isValid() ? res.toInt() : mrCancel;
}
} // namespace

TDialogService& Dialogs()
{
    return g_installed ? *g_installed : static_cast<TDialogService&>(realService());
}

// The returned pointer is null if the built-in service was in force. Passing it back later
// restores that state, so a caller can install a service and undo it without knowing what was
// there.
TDialogService* SetDialogService(TDialogService* service)
{
    TDialogService* prev = g_installed;
    g_installed = service;
    return prev;
}

// -------------------------------------------------------- the real service
TQtDialogService::~TQtDialogService() = default;

namespace {
TDialogAnswer runDialog(const TDialogRequest& r)
{
    switch (r.Kind) {
    case TDialogKind::Message: return runMessage(r);
    case TDialogKind::InputText: return runInputText(r);
    case TDialogKind::InputNumber: return runInputNumber(r);
    case TDialogKind::InputDate: return runInputDate(r);
    case TDialogKind::ChooseItem: return runChooseItem(r, false);
    case TDialogKind::CheckItems: return runChooseItem(r, true);
    case TDialogKind::ChooseRow: return runChooseRow(r);
    case TDialogKind::OpenFile: return runFile(r, false);
    case TDialogKind::SaveFile: return runFile(r, true);
    case TDialogKind::Modal: {
        TDialogAnswer a;
        a.Result = runModal(r.Form);
        return a;
    }
    }
    // A Kind outside the enum gives the default answer, which is mrCancel.
    return {};
}
} // namespace

TDialogAnswer TQtDialogService::Run(const TDialogRequest& r)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return runDialog(r);
    // On the offscreen platform nobody may be there to answer: a dialog left
    // unanswered is closed after a while and fails with its text, instead of
    // hanging the run for ever.
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Fires inside the nested event loop of the dialog. Rejecting or closing the modal widget ends
    // that loop, and runDialog returns in the normal way.
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    });
    watchdog.start(OffscreenAnswerTimeoutMs);
    TDialogAnswer a = runDialog(r);
    // Thrown here and not in the timer's slot, because exceptions must not pass through Qt's event
    // loop.
    if (timedOut)
        throw EProgramError(QStringLiteral("Диалог без отговор: ") + r.Caption + QStringLiteral(" / ") + r.Text);
    return a;
}

void TQtDialogService::Blink(QWidget* control, const QString& text, int colour, int count)
{
    ShowBlinkHint(control, text, colour, count);
}

// ------------------------------------------------------------ modal forms
void SetModalResult(QWidget* form, int result)
{
    if (!form)
        return;
    // Stored before closing, so that it is in place when the closing ends the wait in runModal.
    // mrNone is stored too, but leaves the form open.
    form->setProperty("modalResult", result);
    if (result == mrNone)
        return;
    if (auto* dlg = qobject_cast<QDialog*>(form))
        dlg->done(result);
    else
        form->close();
}

// A stored result comes first, even mrNone. Otherwise a QDialog gives its own code, which is 0,
// the same as mrNone, while it is undecided.
int ModalResult(const QWidget* form)
{
    if (!form)
        return mrNone;
    const QVariant v = form->property("modalResult");
    if (v.isValid())
        return v.toInt();
    if (auto* dlg = qobject_cast<const QDialog*>(form))
        return dlg->result() == QDialog::Accepted ? mrOk : dlg->result();
    return mrNone;
}

int ShowModal(QWidget* form)
{
    TDialogRequest r;
    r.Kind = TDialogKind::Modal;
    r.Form = form;
    // runModal uses neither Caption nor Text. They identify the form to a service that records
    // requests, and in the error Run throws when nobody answers.
    r.Caption = form ? form->windowTitle() : QString();
    r.Text = form ? form->objectName() : QString();
    return Dialogs().Run(r).Result;
}

} // namespace tbx
