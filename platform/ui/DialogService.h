#pragma once
// The one service behind every message box, input box, chooser, file dialog,
// modal form and blinking hint of the process. The real service shows Qt
// dialogs with Bulgarian buttons; a test installs the scripted one
// (ScriptedDialogs.h), which answers what the test queued and records what
// was asked. Forms never call QMessageBox or QDialog::exec themselves.

#include "platform/rtl/SysUtils.h"
#include "platform/ui/KeyFilter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tbx {

class TDataSet;

// ------------------------------------------------------------ message boxes
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box, as a set of bits.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results, numbered as the forms compare them (6 Yes, 7 No).
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The modal result a button gives.
int ModalResultOf(TMsgDlgBtn button);
// The Bulgarian caption of a button ("Да", "Не", "OK", "Отказ", ...).
QString ButtonCaption(TMsgDlgBtn button);
// The window title of a message box of this kind ("Внимание", "Грешка", ...).
QString MessageTitle(TMsgDlgType type);

// ---------------------------------------------------------- list of ids
// A text with an id: items of the combo boxes and of the list choosers.
struct TIdItem {
    int Id = 0;
    QString Text;
};
using TIdItemList = std::vector<TIdItem>;

// ---------------------------------------------------------------- requests
enum class TDialogKind {
    Message,      // a message box; answer: a modal result
    InputText,    // one line of text; answer: OK with text, or cancel
    InputNumber,  // a whole number
    InputDate,    // a date and time
    ChooseItem,   // one item of a list with ids
    CheckItems,   // ticked items of a list with ids
    ChooseRow,    // a row of a dataset shown in a grid
    OpenFile,     // a file name to read
    SaveFile,     // a file name to write
    Modal,        // a form shown modally
};
QString DialogKindName(TDialogKind k);

// What a dialog asks; also what the scripted service records.
struct TDialogRequest {
    TDialogKind Kind = TDialogKind::Message;
    QString Caption;             // the window title
    QString Text;                // the message, or the prompt of an input
    TMsgDlgType MsgType = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    // The button Enter presses; none: the first one. A question whose Yes
    // destroys or annuls something makes "Не" the default.
    TMsgDlgBtn DefaultButton = TMsgDlgBtn(0);
    QString InitialText;         // input text, or the initial file name
    int InitialNumber = 0;
    TDateTime InitialDate;
    TKeyFilter Filter;           // input text only
    const TIdItemList* Items = nullptr;   // list choosers
    int InitialIndex = -1;                // ChooseItem
    std::vector<int> InitialChecked;      // CheckItems: ids
    TDataSet* Data = nullptr;             // ChooseRow: rows, in their visible order
    int WindowWidth = 0;                  // ChooseRow: 0 chooses
    std::vector<int> ColumnWidths;        // ChooseRow: by visible column, 0 chooses
    QString FileFilter;                   // file dialogs: "Excel|*.xlsx|Всички|*.*" or the Qt form
    QString DefaultExt;                   // file dialogs
    QString InitialDir;
    QWidget* Form = nullptr;              // Modal
};

// The answer to a dialog.
struct TDialogAnswer {
    int Result = mrCancel;       // mrOk / mrCancel for inputs and choosers; the button's result for messages
    QString Text;                // InputText; OpenFile/SaveFile: the path
    int Number = 0;              // InputNumber
    TDateTime Date;              // InputDate
    int Index = -1;              // ChooseItem: item index; ChooseRow: row (from 0)
    std::vector<int> CheckedIds; // CheckItems
    bool Accepted() const { return Result == mrOk || Result == mrYes; }
};

class TDialogService {
public:
    virtual ~TDialogService();
    // Every dialog, whatever its kind.
    virtual TDialogAnswer Run(const TDialogRequest& request) = 0;
    // The blinking validation hint on a control (colour as a BGR number: 255 red,
    // 32768 dark green, 65280 green), blinking count times.
    virtual void Blink(QWidget* control, const QString& text, int colour, int count) = 0;
};

// The service in force. The real Qt service unless another is installed.
TDialogService& Dialogs();
// Installs a service (nullptr: back to the real one); gives the previous one.
TDialogService* SetDialogService(TDialogService* service);

// The real one: Qt dialogs with Bulgarian buttons, a visible blinking hint.
class TQtDialogService : public TDialogService {
public:
    // How long a dialog on the offscreen platform waits for an answer.
    static inline int OffscreenAnswerTimeoutMs = 15000;
    ~TQtDialogService() override;
    TDialogAnswer Run(const TDialogRequest& request) override;
    void Blink(QWidget* control, const QString& text, int colour, int count) override;
};

// ---------------------------------------------------------- modal forms
// A form shown modally ends with a result; a button sets it with
// SetModalResult(form, mrOk), which also closes the form. A QDialog ends with done().
void SetModalResult(QWidget* form, int result);
int ModalResult(const QWidget* form);
// Shows the form modally through the service and gives its modal result.
int ShowModal(QWidget* form);

} // namespace tbx
