/*
 * Answers dialogs from a prepared queue instead of showing them. The constructor puts the object
 * in place as the dialog service and the destructor restores the one before, so nested objects
 * must end in reverse order. Calls such as Answer, Input or File append expected dialogs; Run then
 * records each request, takes the front entry, checks that it matches and returns its answer. A
 * mismatch goes through fail, which throws EUnexpectedDialog. Entries still queued at the end are
 * reported by the destructor.
 */
#include "ScriptedDialogs.h"

#include "platform/data/DataSet.h"
#include "platform/ui/BlinkHint.h"

#include <cstdio>
#include <exception>

namespace tbx {

EUnexpectedDialog::~EUnexpectedDialog() = default;

namespace {
TScriptedDialogs::TFailureHandler& failureHandler()
{
    static TScriptedDialogs::TFailureHandler h = [](const QString& text) {
        std::fprintf(stderr, "scripted dialogs: %s\n", text.toUtf8().constData());
    };
    return h;
}

QString describe(const TDialogRequest& r)
{
    QString s = DialogKindName(r.Kind);
    if (!r.Caption.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(r.Caption);
    if (!r.Text.isEmpty())
        s += QStringLiteral(": %1").arg(r.Text);
    return s;
}

// File() queues OpenFile, and that one entry serves an open or a save dialog alike.
bool sameFamily(TDialogKind queued, TDialogKind asked)
{
    if (queued == asked)
        return true;
    return (queued == TDialogKind::OpenFile || queued == TDialogKind::SaveFile)
        && (asked == TDialogKind::OpenFile || asked == TDialogKind::SaveFile);
}
} // namespace

TScriptedDialogs::TFailureHandler TScriptedDialogs::SetFailureHandler(TFailureHandler handler)
{
    TFailureHandler prev = failureHandler();
    // An empty handler becomes one that does nothing, since calling an empty std::function would
    // throw std::bad_function_call. fail still records and throws as before.
    failureHandler() = handler ? std::move(handler) : TFailureHandler([](const QString&) {});
    return prev;
}

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogService(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogService(previous_);
    // While an exception unwinds the stack, dialogs that never came may be just a result of it, so
    // they are not reported then.
    if (!queue_.empty() && std::uncaught_exceptions() == 0) {
        QString text = QStringLiteral("%1 очаквани диалога не дойдоха; първият: %2")
                           .arg(queue_.size())
                           .arg(DialogKindName(queue_.front().Kind));
        if (!queue_.front().TextPart.isEmpty())
            text += QStringLiteral(" \"%1\"").arg(queue_.front().TextPart);
        failureHandler()(text);
    }
}

TScriptedDialogs::Queued& TScriptedDialogs::push(TDialogKind kind, const QString& textPart, int result)
{
    Queued& q = queue_.emplace_back();
    q.Kind = kind;
    q.Answer.Result = result;
    q.TextPart = textPart;
    return q;
}

TScriptedDialogs& TScriptedDialogs::Answer(int modalResult, const QString& textPart)
{
    push(TDialogKind::Message, textPart, modalResult);
    return *this;
}

TScriptedDialogs& TScriptedDialogs::Input(const QString& text, const QString& textPart)
{
    push(TDialogKind::InputText, textPart, mrOk).Answer.Text = text;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::Number(int value, const QString& textPart)
{
    push(TDialogKind::InputNumber, textPart, mrOk).Answer.Number = value;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::DateInput(TDateTime value, const QString& textPart)
{
    push(TDialogKind::InputDate, textPart, mrOk).Answer.Date = value;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::ChooseIndex(int index, const QString& textPart)
{
    push(TDialogKind::ChooseItem, textPart, mrOk).Answer.Index = index;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::ChooseId(int id, const QString& textPart)
{
    // The id travels in Index until Run, which has the list, turns it into a position.
    Queued& q = push(TDialogKind::ChooseItem, textPart, mrOk);
    q.ById = true;
    q.Answer.Index = id;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::CheckIds(const std::vector<int>& ids, const QString& textPart)
{
    push(TDialogKind::CheckItems, textPart, mrOk).Answer.CheckedIds = ids;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::ChooseRow(int row, const QString& textPart)
{
    push(TDialogKind::ChooseRow, textPart, mrOk).Answer.Index = row;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::File(const QString& path, const QString& textPart)
{
    push(TDialogKind::OpenFile, textPart, mrOk).Answer.Text = path;
    return *this;
}

TScriptedDialogs& TScriptedDialogs::Modal(TModalAction act, const QString& objectName)
{
    // The answer is what the action gives, else the modal result it left on the form.
    Queued& q = push(TDialogKind::Modal, objectName, mrCancel);
    q.Act = std::move(act);
    return *this;
}

TScriptedDialogs& TScriptedDialogs::Cancel(const QString& textPart)
{
    // InputText is only a filler: AnyKind lets the entry match every kind but Message, which has
    // to be answered with one of its buttons.
    push(TDialogKind::InputText, textPart, mrCancel).AnyKind = true;
    return *this;
}

const TDialogRecord& TScriptedDialogs::Last() const
{
    if (calls_.empty())
        throw EProgramError(QStringLiteral("Не е показан нито един диалог"));
    return calls_.back();
}

QStringList TScriptedDialogs::Texts() const
{
    QStringList out;
    for (const auto& c : calls_)
        out << c.Text;
    return out;
}

void TScriptedDialogs::ClearRecords()
{
    // The queue stays, so dialogs expected earlier are still expected.
    calls_.clear();
    blinks_.clear();
    failures_.clear();
}

// Does not return: Run goes straight on to queue_.front() after calling it, so the throw must
// stay. The text is kept in failures_ even when a caller swallows the exception.
void TScriptedDialogs::fail(const QString& text)
{
    failures_ << text;
    failureHandler()(text);
    throw EUnexpectedDialog(text);
}

TDialogAnswer TScriptedDialogs::Run(const TDialogRequest& r)
{
    TDialogRecord rec;
    rec.Kind = r.Kind;
    rec.Caption = r.Caption;
    rec.Text = r.Text;
    rec.InitialText = r.InitialText;
    rec.InitialNumber = r.InitialNumber;
    rec.InitialDate = r.InitialDate;
    rec.MsgType = r.MsgType;
    rec.Buttons = r.Buttons;
    rec.DefaultButton = r.DefaultButton;
    if (r.Items)
        for (const auto& it : *r.Items)
            rec.Items << it.Text;
    // For a row choice Items holds the labels of the visible columns, not the rows.
    if (r.Kind == TDialogKind::ChooseRow && r.Data) {
        rec.RowCount = r.Data->RecordCount();
        for (int i = 0; i < r.Data->FieldCount(); ++i)
            if (r.Data->Fields(i).Visible())
                rec.Items << r.Data->Fields(i).DisplayLabel();
    }
    if (r.Kind == TDialogKind::Modal && r.Form)
        rec.InitialText = r.Form->objectName();

    const bool fits = !queue_.empty()
        && (queue_.front().AnyKind ? r.Kind != TDialogKind::Message : sameFamily(queue_.front().Kind, r.Kind));
    if (!fits) {
        rec.Expected = false;
        // Recorded before failing, so Last() shows the refused dialog too.
        calls_.push_back(rec);
        QString text = QStringLiteral("Неочакван диалог: ") + describe(r);
        if (!queue_.empty())
            text += QStringLiteral(" (очакван: %1)").arg(DialogKindName(queue_.front().Kind));
        fail(text);
    }
    calls_.push_back(rec);
    Queued q = std::move(queue_.front());
    // Taken off before the checks and before a Modal action runs: dialogs the action opens come
    // back into Run and must find the entries after this one.
    queue_.pop_front();

    const QString where = r.Kind == TDialogKind::Modal ? rec.InitialText : r.Text;
    if (!q.TextPart.isEmpty() && !where.contains(q.TextPart))
        fail(QStringLiteral("Диалогът не е очакваният (\"%1\"): %2").arg(q.TextPart, describe(r)));

    TDialogAnswer a = q.Answer;
    switch (r.Kind) {
    case TDialogKind::Message: {
        bool offered = false;
        // No buttons means a lone OK. The loop tests one bit at a time up to mbYesToAll, so
        // Answer(mrOk) to a Yes/No question fails instead of returning a result no button there
        // could give.
        const TMsgDlgButtons buttons = r.Buttons ? r.Buttons : TMsgDlgButtons(mbOK);
        for (unsigned bit = 1; bit <= mbYesToAll; bit <<= 1)
            if ((buttons & bit) && ModalResultOf(TMsgDlgBtn(bit)) == a.Result)
                offered = true;
        if (!offered)
            fail(QStringLiteral("Диалогът няма бутон с резултат %1: %2").arg(a.Result).arg(describe(r)));
        break;
    }
    case TDialogKind::ChooseItem:
        if (a.Accepted() && q.ById) {
            int found = -1;
            // Ids become positions here: with ids 10, 20, 30 in the list, ChooseId(20) gives Index
            // 1. The loop runs to the end, so of two equal ids the last wins.
            for (size_t i = 0; r.Items && i < r.Items->size(); ++i)
                if ((*r.Items)[i].Id == a.Index)
                    found = int(i);
            if (found < 0)
                fail(QStringLiteral("В списъка няма запис с ид %1: %2").arg(a.Index).arg(describe(r)));
            a.Index = found;
        } else if (a.Accepted() && (!r.Items || a.Index < 0 || a.Index >= int(r.Items->size()))) {
            fail(QStringLiteral("В списъка няма запис %1: %2").arg(a.Index).arg(describe(r)));
        }
        break;
    case TDialogKind::ChooseRow:
        // Rows count from 0, so 3 records take 0 to 2; an answer that is not accepted needs no
        // row.
        if (a.Accepted() && (!r.Data || a.Index < 0 || a.Index >= r.Data->RecordCount()))
            fail(QStringLiteral("В таблицата няма ред %1: %2").arg(a.Index).arg(describe(r)));
        break;
    case TDialogKind::Modal:
        if (q.Act && r.Form) {
            a.Result = q.Act(*r.Form);
            if (a.Result == mrNone)
                a.Result = ModalResult(r.Form);
            if (r.Form->isVisible())
                r.Form->hide();
        } else if (!q.Act) {
            // Cancel() queues no action, so a modal form is cancelled without anything being done
            // on it.
            a.Result = mrCancel;
        }
        break;
    default:
        break;
    }
    return a;
}

void TScriptedDialogs::Blink(QWidget* control, const QString& text, int colour, int count)
{
    // Recorded with or without a control, and apart from the queue: a blink needs no expected
    // entry.
    blinks_.push_back({control ? control->objectName() : QString(), text, colour, count, control});
    if (showBlinks_)
        ShowBlinkHint(control, text, colour, count, true);
}

} // namespace tbx
