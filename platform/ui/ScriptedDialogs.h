#pragma once
// The dialog service of tests. A test queues the answers in the order the
// dialogs will come; the service answers them, records every caption, text
// and prompt it was asked (and every blinking hint), and fails the test with
// the dialog's text when a dialog comes that nobody expected:
//
//     tbx::TScriptedDialogs dlg;            // installed until the end of the scope
//     dlg.Answer(tbx::mrYes, "Сигурни ли сте");
//     dlg.Input("причина за отказ");
//     dlg.Modal([](QWidget& form) { ...; return tbx::mrOk; });
//     form.btnSave->click();
//     EXPECT_EQ(dlg.Calls().size(), 3u);
//     EXPECT_EQ(dlg.Blinks().at(0).Text, "Изберете район");

#include "platform/ui/DialogService.h"

#include <QPointer>
#include <QWidget>
#include <deque>

namespace tbx {

// Raised by the scripted service for a dialog nobody expected; its text names the dialog.
class EUnexpectedDialog : public Exception {
public:
    using Exception::Exception;
    ~EUnexpectedDialog() override;
};

// One dialog as it was asked.
struct TDialogRecord {
    TDialogKind Kind = TDialogKind::Message;
    QString Caption;
    QString Text;           // the message, or the prompt
    QString InitialText;    // an input's initial text; the form's objectName for a modal form
    int InitialNumber = 0;
    TDateTime InitialDate;
    TMsgDlgType MsgType = mtInformation;
    TMsgDlgButtons Buttons = 0;
    TMsgDlgBtn DefaultButton = TMsgDlgBtn(0);   // none: the first
    QStringList Items;      // list choosers: the items' texts; grid choosers: the column captions
    int RowCount = 0;       // grid choosers
    bool Expected = true;   // false: nobody had queued an answer of its kind
};

// One call of the blinking hint.
struct TBlinkRecord {
    QString Control;        // the control's objectName
    QString Text;
    int Colour = 0;
    int Count = 0;
    QPointer<QWidget> Widget;
};

class TScriptedDialogs : public TDialogService {
public:
    using TModalAction = std::function<int(QWidget& form)>;
    using TFailureHandler = std::function<void(const QString& text)>;

    TScriptedDialogs();    // installs itself as the process's dialog service
    ~TScriptedDialogs() override;   // puts back the previous one; answers left unused are a failure
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    // ---- answers, in the order the dialogs come. `textPart`, when given, must
    // be contained in the dialog's text (message or prompt), or it is a failure.
    TScriptedDialogs& Answer(int modalResult, const QString& textPart = QString());   // a message box
    TScriptedDialogs& Input(const QString& text, const QString& textPart = QString()); // a text input, OK
    TScriptedDialogs& Number(int value, const QString& textPart = QString());
    TScriptedDialogs& DateInput(TDateTime value, const QString& textPart = QString());
    TScriptedDialogs& ChooseIndex(int index, const QString& textPart = QString());    // a list chooser
    TScriptedDialogs& ChooseId(int id, const QString& textPart = QString());
    TScriptedDialogs& CheckIds(const std::vector<int>& ids, const QString& textPart = QString());
    TScriptedDialogs& ChooseRow(int row, const QString& textPart = QString());        // a grid chooser, row from 0
    TScriptedDialogs& File(const QString& path, const QString& textPart = QString()); // an open or save dialog
    // A modal form: the action works on the form as a user would and gives the
    // result it closes with (mrNone: the result the form set itself).
    TScriptedDialogs& Modal(TModalAction act, const QString& objectName = QString());
    // Cancels the next input, chooser, file dialog or modal form (not a message box).
    TScriptedDialogs& Cancel(const QString& textPart = QString());

    // ---- what was asked
    const std::vector<TDialogRecord>& Calls() const { return calls_; }
    const TDialogRecord& Last() const;
    QStringList Texts() const;          // the texts of every dialog, in order
    const std::vector<TBlinkRecord>& Blinks() const { return blinks_; }
    const QStringList& Failures() const { return failures_; }
    int Pending() const { return int(queue_.size()); }
    void ClearRecords();

    // Also show the blinking hints (steady) on the controls, for pictures of forms.
    void SetShowBlinks(bool on) { showBlinks_ = on; }

    // Where failures go besides the exception: a test program sets its test
    // framework's failure here once (the default writes to stderr).
    // Gives the handler in force before.
    static TFailureHandler SetFailureHandler(TFailureHandler handler);

    TDialogAnswer Run(const TDialogRequest& request) override;
    void Blink(QWidget* control, const QString& text, int colour, int count) override;

private:
    struct Queued {
        TDialogKind Kind;          // Message, ..., or Modal
        bool AnyKind = false;      // Cancel: any kind but a message box
        bool ById = false;         // ChooseId
        TDialogAnswer Answer;
        TModalAction Act;
        QString TextPart;
    };
    // Queues an answer of the kind with the result, for a dialog whose text
    // holds textPart; the caller fills in the rest of the answer.
    Queued& push(TDialogKind kind, const QString& textPart, int result);
    [[noreturn]] void fail(const QString& text);
    TDialogService* previous_ = nullptr;
    std::deque<Queued> queue_;
    std::vector<TDialogRecord> calls_;
    std::vector<TBlinkRecord> blinks_;
    QStringList failures_;
    bool showBlinks_ = false;
};

} // namespace tbx
