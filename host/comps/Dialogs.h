#pragma once
// The host's message and input dialogs with Bulgarian buttons, the file
// dialogs and the modal grid choosers. Each goes through the process's dialog
// service (platform/ui/DialogService.h), so tests answer them.

#include "platform/data/DataSet.h"
#include "platform/ui/DialogService.h"

#include <QString>
#include <vector>

namespace tbx {

// A message box; gives the modal result of the pressed button (mrYes 6, mrNo 7,
// mrOk 1, mrCancel 2). The help context is kept for the callers' sake.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
// The same with the button Enter presses: a question whose Yes destroys or
// annuls something gives mbNo.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, TMsgDlgBtn defaultButton);
// The same, and with a caption of its own.
int MessageDlgBg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
int MessageDlgBg(const QString& caption, const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
// A plain message with one OK button, an information.
void ShowMessage(const QString& text);
// A failure, with the error's icon and title.
void ShowError(const QString& text);

// One line of text; true with OK (value holds the text), false with "Отказ"
// (value unchanged).
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
bool InputQueryBG(const QString& caption, const QString& prompt, QString& value);
// With a key filter on the typed text (kfOnlyDigit and the like).
bool InputQueryBGEx(const QString& caption, const QString& prompt, QString& value, TKeyFilter filter);
// A whole number; value is the initial one and, with OK, the typed one.
bool InputNumberBG(const QString& caption, const QString& prompt, int& value);
// A date and time; value is the initial one and, with OK, the chosen one.
bool InputDateTimeBG(const QString& caption, const QString& prompt, TDateTime& value);

// Choice of one item of a list of texts with ids; with OK, id and text of the
// chosen item. id, when it names an item, is the one chosen at the start.
bool InputNomBG(const QString& caption, const QString& prompt, const TIdItemList& items, int& id, QString& text);
// The same over the rows of a dataset (id column, text column).
bool InputNomBG(const QString& caption, const QString& prompt, TDataSet& ds, int& id, QString& text,
                int idColumn = 0, int textColumn = 1);
// Ticked choice: ids holds the comma list checked at the start ("3,7") and,
// with OK, the comma list of the ticked ids (in list order).
bool InputNomChck(const QString& caption, const QString& prompt, const TIdItemList& items, QString& ids);
bool InputNomChck(const QString& caption, const QString& prompt, TDataSet& ds, QString& ids,
                  int idColumn = 0, int textColumn = 1);

// Modal grid chooser over a dataset or a memory table: the visible fields under
// their display labels. With OK the chosen row is the dataset's current row and
// the result is true; with "Отказ" false and the position stays.
struct TGridDlgLayout {
    int Width = 0;                    // of the window; 0 chooses
    std::vector<int> ColumnWidths;    // by visible column; 0 chooses
};
bool DTGridDLG(TDataSet& ds, const QString& caption, const QString& prompt, const TGridDlgLayout& layout = {});
// The same with a caption only.
bool SimpleDTGridDLG(TDataSet& ds, const QString& caption);

// The open-file dialog: set what it asks, Execute, read FileName.
class tOpenDialog {
public:
    tOpenDialog();
    virtual ~tOpenDialog();
    QString Title;
    QString Filter;        // "Excel|*.xlsx|Всички файлове|*.*"
    QString DefaultExt;    // ".xlsx"
    QString InitialDir;
    QString FileName;      // initial and chosen
    bool Execute();
protected:
    virtual TDialogKind kind() const { return TDialogKind::OpenFile; }
};

// The save-file dialog, the same way.
class tSaveDialog : public tOpenDialog {
public:
    ~tSaveDialog() override;
protected:
    TDialogKind kind() const override { return TDialogKind::SaveFile; }
};

// Comma list of ids ("3,7") and back.
QString IdsToCommaText(const std::vector<int>& ids);
std::vector<int> CommaTextToIds(const QString& text);
// The rows of a dataset as a list of texts with ids.
TIdItemList IdItemsOf(TDataSet& ds, int idColumn = 0, int textColumn = 1);

} // namespace tbx
