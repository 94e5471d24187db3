#include "Dialogs.h"

#include "platform/rtl/Log.h"

#include <algorithm>

namespace tbx {

namespace {
void logLine(TMsgDlgType type, const QString& line)
{
    if (type == mtError)
        qCCritical(lcUi).noquote().nospace() << line;
    else if (type == mtWarning)
        qCWarning(lcUi).noquote().nospace() << line;
    else
        qCInfo(lcUi).noquote().nospace() << line;
}

// What a clerk is shown goes to the user's log as the box opens, so that a
// program that ends with a box open still leaves it in the log.
void logOpened(TMsgDlgType type, const QString& text)
{
    logLine(type, QStringLiteral("[показано] ") + text);
}

// And again once he closed it, with the button he pressed when he had a choice.
void logShown(TMsgDlgType type, const QString& text, TMsgDlgButtons buttons, int answer)
{
    QString line = text;
    if (buttons != mbOK)
        for (unsigned bit = 1; bit <= mbYesToAll; bit <<= 1)
            if ((buttons & bit) && ModalResultOf(TMsgDlgBtn(bit)) == answer)
                line += QStringLiteral(" [") + ButtonCaption(TMsgDlgBtn(bit)) + QStringLiteral("]");
    logLine(type, line);
}

// A request of the kind with its window caption and its text.
TDialogRequest request(TDialogKind kind, const QString& caption, const QString& text)
{
    TDialogRequest r;
    r.Kind = kind;
    r.Caption = caption;
    r.Text = text;
    return r;
}
} // namespace

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    // Four arguments with a text in second place select the overload with a caption, not the one
    // that calls back into this function, so the two do not recurse.
    return MessageDlgBg(MessageTitle(type), text, type, buttons);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int, TMsgDlgBtn defaultButton)
{
    TDialogRequest r = request(TDialogKind::Message, MessageTitle(type), text);
    r.MsgType = type;
    r.Buttons = buttons ? buttons : TMsgDlgButtons(mbOK);
    r.DefaultButton = defaultButton;
    logOpened(type, text);
    const int result = Dialogs().Run(r).Result;
    logShown(type, text, r.Buttons, result);
    return result;
}

int MessageDlgBg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx)
{
    return MessageDlg(text, type, buttons, helpCtx);
}

int MessageDlgBg(const QString& caption, const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TDialogRequest r = request(TDialogKind::Message, caption, text);
    r.MsgType = type;
    r.Buttons = buttons ? buttons : TMsgDlgButtons(mbOK);
    logOpened(type, text);
    const int result = Dialogs().Run(r).Result;
    logShown(type, text, r.Buttons, result);
    return result;
}

void ShowMessage(const QString& text)
{
    MessageDlg(text, mtInformation, mbOK, 0);
}

void ShowError(const QString& text)
{
    MessageDlg(text, mtError, mbOK, 0);
}

bool InputQueryBGEx(const QString& caption, const QString& prompt, QString& value, TKeyFilter filter)
{
    TDialogRequest r = request(TDialogKind::InputText, caption, prompt);
    r.InitialText = value;
    r.Filter = std::move(filter);
    const TDialogAnswer a = Dialogs().Run(r);
    if (!a.Accepted())
        return false;
    value = a.Text;
    return true;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return InputQueryBGEx(caption, prompt, value, {});
}

bool InputQueryBG(const QString& caption, const QString& prompt, QString& value)
{
    return InputQueryBGEx(caption, prompt, value, {});
}

bool InputNumberBG(const QString& caption, const QString& prompt, int& value)
{
    TDialogRequest r = request(TDialogKind::InputNumber, caption, prompt);
    r.InitialNumber = value;
    const TDialogAnswer a = Dialogs().Run(r);
    if (!a.Accepted())
        return false;
    value = a.Number;
    return true;
}

bool InputDateTimeBG(const QString& caption, const QString& prompt, TDateTime& value)
{
    TDialogRequest r = request(TDialogKind::InputDate, caption, prompt);
    r.InitialDate = value;
    const TDialogAnswer a = Dialogs().Run(r);
    if (!a.Accepted())
        return false;
    value = a.Date;
    return true;
}

bool InputNomBG(const QString& caption, const QString& prompt, const TIdItemList& items, int& id, QString& text)
{
    TDialogRequest r = request(TDialogKind::ChooseItem, caption, prompt);
    // The request holds a pointer to the caller's list, not a copy, so the list must outlive Run.
    r.Items = &items;
    // There is no early exit, so with duplicate ids the last match is the one preselected. Without
    // a match InitialIndex keeps the request's default.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Id == id)
            r.InitialIndex = int(i);
    const TDialogAnswer a = Dialogs().Run(r);
    // An accepted answer whose index lies outside the list counts as a cancel, which also covers
    // an empty list.
    if (!a.Accepted() || a.Index < 0 || a.Index >= int(items.size()))
        return false;
    id = items[size_t(a.Index)].Id;
    text = items[size_t(a.Index)].Text;
    return true;
}

bool InputNomBG(const QString& caption, const QString& prompt, TDataSet& ds, int& id, QString& text,
                int idColumn, int textColumn)
{
    // The local list lives until the inner call returns, as the pointer in its request requires.
    const TIdItemList items = IdItemsOf(ds, idColumn, textColumn);
    return InputNomBG(caption, prompt, items, id, text);
}

bool InputNomChck(const QString& caption, const QString& prompt, const TIdItemList& items, QString& ids)
{
    TDialogRequest r = request(TDialogKind::CheckItems, caption, prompt);
    r.Items = &items;
    r.InitialChecked = CommaTextToIds(ids);
    r.InitialText = ids;
    const TDialogAnswer a = Dialogs().Run(r);
    if (!a.Accepted())
        return false;
    // In list order, whatever order the answer came in.
    std::vector<int> ordered;
    // Walking the items rather than the answer drops ids the list does not hold, and the second
    // search keeps a repeated id from being listed twice. With items 3, 5, 7 and an answer of 7,
    // 3, 9 the result is "3,7".
    for (const TIdItem& it : items)
        if (std::find(a.CheckedIds.begin(), a.CheckedIds.end(), it.Id) != a.CheckedIds.end()
            && std::find(ordered.begin(), ordered.end(), it.Id) == ordered.end())
            ordered.push_back(it.Id);
    ids = IdsToCommaText(ordered);
    return true;
}

bool InputNomChck(const QString& caption, const QString& prompt, TDataSet& ds, QString& ids,
                  int idColumn, int textColumn)
{
    const TIdItemList items = IdItemsOf(ds, idColumn, textColumn);
    return InputNomChck(caption, prompt, items, ids);
}

bool DTGridDLG(TDataSet& ds, const QString& caption, const QString& prompt, const TGridDlgLayout& layout)
{
    TDialogRequest r = request(TDialogKind::ChooseRow, caption, prompt);
    r.Data = &ds;
    r.WindowWidth = layout.Width;
    r.ColumnWidths = layout.ColumnWidths;
    const TDialogAnswer a = Dialogs().Run(r);
    if (!a.Accepted() || a.Index < 0 || a.Index >= ds.RecordCount())
        return false;
    // Answer indexes count from 0 and record numbers from 1, so index 0 selects record 1.
    ds.SetRecNo(a.Index + 1);
    return true;
}

bool SimpleDTGridDLG(TDataSet& ds, const QString& caption)
{
    return DTGridDLG(ds, caption, QString());
}

tOpenDialog::tOpenDialog() = default;
tOpenDialog::~tOpenDialog() = default;
tSaveDialog::~tSaveDialog() = default;

// Serves the save dialog too: only the virtual kind() differs, and it decides both the request and
// whether an extension is added.
bool tOpenDialog::Execute()
{
    TDialogRequest r;
    r.Kind = kind();
    r.Caption = Title;
    r.FileFilter = Filter;
    r.DefaultExt = DefaultExt;
    r.InitialDir = InitialDir;
    r.InitialText = FileName;
    r.Text = Title;
    const TDialogAnswer a = Dialogs().Run(r);
    // An accepted answer with no path is treated as a cancel, so FileName keeps its initial value.
    if (!a.Accepted() || a.Text.isEmpty())
        return false;
    FileName = a.Text;
    // Only the part after the last slash is searched for a dot, so a dot in a folder name does not
    // count. With "xlsx" or ".xlsx" as the default, "/tmp/a.b/report" becomes
    // "/tmp/a.b/report.xlsx", while "/tmp/v1.2" stays as it is.
    if (!DefaultExt.isEmpty() && kind() == TDialogKind::SaveFile && !FileName.section('/', -1).contains('.'))
        FileName += DefaultExt.startsWith('.') ? DefaultExt : QStringLiteral(".") + DefaultExt;
    return true;
}

QString IdsToCommaText(const std::vector<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(',');
}

std::vector<int> CommaTextToIds(const QString& text)
{
    std::vector<int> out;
    // Parts that are not whole numbers are skipped without an error: "3, x,,7" gives 3 and 7.
    // Order and duplicates are kept.
    for (const QString& p : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (ok)
            out.push_back(v);
    }
    return out;
}

TIdItemList IdItemsOf(TDataSet& ds, int idColumn, int textColumn)
{
    TIdItemList items;
    items.reserve(size_t(ds.RecordCount()));
    const int n = ds.RecordCount();
    // Rows are read by number from 0, and item r comes from row r, so an index into the list is
    // also a row index.
    for (int r = 0; r < n; ++r)
        items.push_back({int(ds.ValueAt(r, idColumn).toLongLong()), ds.StringAt(r, textColumn)});
    return items;
}

} // namespace tbx
