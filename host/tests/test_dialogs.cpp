// The host's dialogs through the dialog service: what a test queues is what
// the routines give, what they asked is recorded, and a dialog nobody expected
// fails the test with its text.
#include "host/comps/Dialogs.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "platform/data/MemTable.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/rtl/Log.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTableView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
// A small staff table for the chooser tests. The ids 3, 5 and 7 differ from the row positions 0, 1
// and 2, so a routine that mixes up an id with an index gives a wrong answer here. Appending
// leaves the cursor wherever the last Post put it, so a test that depends on the current row calls
// First itself.
std::unique_ptr<TMemTable> people()
{
    auto t = std::make_unique<TMemTable>();
    t->AddField("id", ftInteger);
    t->AddField("name", ftString, 50);
    t->Open();
    const std::pair<int, const char*> rows[] = {{3, "Иван Петров"}, {5, "Мария Иванова"}, {7, "Петър Стоянов"}};
    for (auto [id, name] : rows) {
        t->Append();
        t->FieldByName("id").SetAsInteger(id);
        t->FieldByName("name").SetAsString(QString::fromUtf8(name));
        t->Post();
    }
    return t;
}

// Catches the failures the scripted service reports while the guard lives.
struct CaptureFailures {
    // The handler captures this guard's address, so the guard must stay in place and outlive the
    // scripted service it watches. Declare it before the service: the service then ends first, and
    // what it reports on ending still lands in texts.
    QStringList texts;
    TScriptedDialogs::TFailureHandler prev;
    CaptureFailures() { prev = TScriptedDialogs::SetFailureHandler([this](const QString& t) { texts << t; }); }
    ~CaptureFailures() { TScriptedDialogs::SetFailureHandler(prev); }
};
} // namespace

TEST(Dialogs, MessageDlgGivesTheQueuedButtonAndRecordsTheQuestion)
{
    TScriptedDialogs dlg;
    // The second argument is a part of the text the dialog must carry, not the whole of it. An
    // answer queued without one, like the mrNo here, accepts whatever text comes.
    dlg.Answer(mrYes, "Сигурни ли сте").Answer(mrNo);
    // The literals 6 and 7 pin the numeric values of mrYes and mrNo, so that a renumbering of the
    // constants shows up here.
    EXPECT_EQ(MessageDlg("Сигурни ли сте, че искате да анулирате?", mtConfirmation, mbYes | mbNo, 0), 6);
    EXPECT_EQ(MessageDlgBg("Изтриване", "Да се изтрие ли редът?", mtWarning, mbYesNo), 7);
    ASSERT_EQ(dlg.Calls().size(), 2u);
    EXPECT_EQ(dlg.Calls()[0].Kind, TDialogKind::Message);
    EXPECT_EQ(dlg.Calls()[0].Text, "Сигурни ли сте, че искате да анулирате?");
    // MessageDlg takes no caption, so the title comes from the kind of message; MessageDlgBg below
    // passes its own.
    EXPECT_EQ(dlg.Calls()[0].Caption, "Потвърждение");
    EXPECT_EQ(dlg.Calls()[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    EXPECT_EQ(dlg.Calls()[1].Caption, "Изтриване");
    EXPECT_EQ(dlg.Calls()[1].MsgType, mtWarning);
    // Both answers are used up. One still queued would be reported as a failure when dlg ends.
    EXPECT_EQ(dlg.Pending(), 0);
}

TEST(Dialogs, ShowMessageIsRecordedWithItsText)
{
    TScriptedDialogs dlg;
    dlg.Answer(mrOk);
    ShowMessage("Въведената стойност не е коректна!");
    EXPECT_EQ(dlg.Last().Text, "Въведената стойност не е коректна!");
    EXPECT_EQ(dlg.Last().Buttons, TMsgDlgButtons(mbOK));
}

TEST(Dialogs, AnUnexpectedDialogFailsWithItsText)
{
    // Stands outside the inner block so that it also sees what the service reports on ending. The
    // count of one after the block shows that the failure is handed over once, when it happens,
    // and not again at the end.
    CaptureFailures failures;
    {
        TScriptedDialogs dlg;
        try {
            // With nothing queued the call throws instead of returning, so the code under test
            // can't run on as if the user had pressed something.
            ShowMessage("Грешка при запис на документ :\rнещо");
            ADD_FAILURE() << "no exception";
        } catch (const EUnexpectedDialog& e) {
            EXPECT_TRUE(e.Message().contains("Грешка при запис на документ")) << e.what();
        }
        ASSERT_EQ(dlg.Failures().size(), 1);
        EXPECT_TRUE(dlg.Failures()[0].contains("Грешка при запис на документ"));
        // The refused dialog is recorded too, marked as not expected, so a test can still examine
        // what was asked.
        ASSERT_EQ(dlg.Calls().size(), 1u);
        EXPECT_FALSE(dlg.Calls()[0].Expected);
    }
    ASSERT_EQ(failures.texts.size(), 1);
    EXPECT_TRUE(failures.texts[0].contains("Грешка при запис на документ"));
}

TEST(Dialogs, TheWrongKindOrTextOrButtonIsAFailure)
{
    CaptureFailures failures;
    TScriptedDialogs dlg;
    // The message box below meets an answer of another kind. The mismatch throws but leaves the
    // input queued, and the InputQuery at the end of the test relies on that.
    dlg.Input("x");
    EXPECT_THROW(MessageDlg("Въпрос?", mtConfirmation, mbYesNo), EUnexpectedDialog);   // an input was expected
    {
        TScriptedDialogs inner;   // installed over the outer one while it lives
        inner.Answer(mrYes, "Друг текст");
        EXPECT_THROW(MessageDlg("Въпрос?", mtConfirmation, mbYesNo), EUnexpectedDialog);
        // Here the text is free to match, but mrCancel belongs to a button that the mbYesNo box
        // doesn't have, and an answer the user couldn't give is refused.
        inner.Answer(mrCancel);
        EXPECT_THROW(MessageDlg("Въпрос?", mtConfirmation, mbYesNo), EUnexpectedDialog);  // no "Отказ" offered
        EXPECT_EQ(inner.Failures().size(), 2);
    }
    QString v;
    EXPECT_TRUE(InputQuery("a", "b", v));   // the outer service is back, with its answer still queued
    EXPECT_EQ(v, "x");
    // One failure from the outer service and two from the inner one: the handler is shared by
    // both, while Failures() counts for each service separately. The end of the inner service adds
    // nothing.
    EXPECT_EQ(failures.texts.size(), 3);
}

TEST(Dialogs, AnswersLeftUnusedAreReportedWhenTheGuardEnds)
{
    CaptureFailures failures;
    {
        TScriptedDialogs dlg;
        dlg.Answer(mrYes, "Сигурни ли сте");
    }
    // The check has to come after the block, because the leftover answer is reported only when dlg
    // is destroyed. The report names the text the answer was waiting for.
    ASSERT_EQ(failures.texts.size(), 1);
    EXPECT_TRUE(failures.texts[0].contains("Сигурни ли сте"));
}

TEST(Dialogs, InputsGiveTheTypedValueOrKeepTheOldOne)
{
    TScriptedDialogs dlg;
    // Answers are taken strictly in this order, one for each call below. Each Cancel follows a
    // successful input of the same variable, or of the same kind, so that the cancelled call has a
    // known value it must leave alone.
    dlg.Input("счупен печат").Cancel().Number(17).Cancel().DateInput(EncodeDate(2026, 3, 5)).Input("12");
    QString reason = "старо";
    EXPECT_TRUE(InputQuery("причина за анулиране", "причина", reason));
    EXPECT_EQ(reason, "счупен печат");
    EXPECT_FALSE(InputQueryBG("Въведете име на алгоритъм", "Име", reason));
    EXPECT_EQ(reason, "счупен печат");
    int day = 5;
    EXPECT_TRUE(InputNumberBG("Въвеждане на закъснели документи", "Крайна дата", day));
    EXPECT_EQ(day, 17);
    EXPECT_FALSE(InputNumberBG("Въвеждане на закъснели документи", "Крайна дата", day));
    EXPECT_EQ(day, 17);
    TDateTime when = EncodeDate(2026, 1, 1);
    EXPECT_TRUE(InputDateTimeBG("Въведете дата на получаване на известието", "Получено на :", when));
    EXPECT_EQ(when.Value, EncodeDate(2026, 3, 5).Value);
    QString term = "7";
    // A filter refuses a key by setting it to the null QChar. The queued "12" holds digits only;
    // how typed keys pass through the filter is checked on the real dialog in
    // TheRealInputFiltersTheKeys.
    EXPECT_TRUE(InputQueryBGEx("Въведете срок за обжалване в дни", "Срок", term, [](QChar& k) {
        if (!k.isDigit()) k = QChar();
    }));
    EXPECT_EQ(term, "12");

    ASSERT_EQ(dlg.Calls().size(), 6u);
    EXPECT_EQ(dlg.Calls()[0].Caption, "причина за анулиране");
    EXPECT_EQ(dlg.Calls()[0].Text, "причина");
    EXPECT_EQ(dlg.Calls()[0].InitialText, "старо");
    // The record keeps the value the dialog opened with: 5 for the third call, although day has
    // become 17 since.
    EXPECT_EQ(dlg.Calls()[2].InitialNumber, 5);
    EXPECT_EQ(dlg.Calls()[4].InitialDate.Value, EncodeDate(2026, 1, 1).Value);
    EXPECT_EQ(dlg.Calls()[5].InitialText, "7");
}

TEST(Dialogs, InputNomBGChoosesAnItemWithItsId)
{
    TScriptedDialogs dlg;
    auto t = people();
    // ChooseId picks by the item's id, ChooseIndex by its position counted from 0. Index 2 is
    // therefore the third person, whose id is 7.
    dlg.ChooseId(5).ChooseIndex(2).Cancel();
    int id = 0;
    QString name;
    EXPECT_TRUE(InputNomBG("Изберете служител", "Служител", *t, id, name));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(name, "Мария Иванова");
    // The same chooser also takes a ready list of items in place of a table; both forms must give
    // the id and the name together.
    const TIdItemList items = IdItemsOf(*t);
    EXPECT_TRUE(InputNomBG("Изберете служител", "Служител", items, id, name));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(name, "Петър Стоянов");
    EXPECT_FALSE(InputNomBG("Изберете действие", "Действие", items, id, name));
    // A cancelled choice leaves the id of the previous one.
    EXPECT_EQ(id, 7);
    EXPECT_EQ(dlg.Calls()[0].Items, QStringList({"Иван Петров", "Мария Иванова", "Петър Стоянов"}));
}

TEST(Dialogs, InputNomChckGivesTheTickedIdsInListOrder)
{
    TScriptedDialogs dlg;
    auto t = people();
    // Ticked as 7, 3 but returned as "3,7": the result follows the order of the list, not the
    // order of ticking. The "5" passed in is only the initial state, and the new choice replaces
    // it rather than adding to it.
    dlg.CheckIds({7, 3}).Cancel();
    QString ids = "5";
    EXPECT_TRUE(InputNomChck("Избор на наредби за вид", "Наредби", *t, ids));
    EXPECT_EQ(ids, "3,7");
    EXPECT_EQ(dlg.Last().InitialText, "5");
    EXPECT_FALSE(InputNomChck("Избор на наредби за вид", "Наредби", *t, ids));
    EXPECT_EQ(ids, "3,7");
}

TEST(Dialogs, GridChooserLeavesTheChosenRowCurrent)
{
    TScriptedDialogs dlg;
    auto t = people();
    t->FieldByName("name").SetDisplayLabel("Име");
    // The recorded Items of a grid chooser are the captions of its visible columns, so hiding the
    // id leaves just "Име".
    t->FieldByName("id").SetVisible(false);
    dlg.ChooseRow(2, "Изберете обект от списъка").Cancel();
    // Starts from the first row, so that ending on id 7 can only be the work of the chooser. Row 2
    // is counted from 0 and is the third of the three.
    t->First();
    ASSERT_TRUE(DTGridDLG(*t, "Избор на обект", "Изберете обект от списъка и натиснете \"OK\"", {800, {150}}));
    EXPECT_EQ(t->FieldByName("id").AsInteger(), 7);
    EXPECT_EQ(dlg.Last().Caption, "Избор на обект");
    EXPECT_EQ(dlg.Last().Items, QStringList({"Име"}));
    EXPECT_EQ(dlg.Last().RowCount, 3);
    // Back to id 3 before the cancelled chooser, which must leave the current row where it was.
    t->First();
    EXPECT_FALSE(SimpleDTGridDLG(*t, "Изберете обект"));
    EXPECT_EQ(t->FieldByName("id").AsInteger(), 3);
}

TEST(Dialogs, FileDialogsGiveThePath)
{
    TScriptedDialogs dlg;
    // The queued path has no extension, so the expected ".xlsx" must come from DefaultExt. The
    // test reads only the name that results.
    dlg.File("/tmp/отчет").Cancel();
    tSaveDialog sd;
    sd.DefaultExt = ".xlsx";
    sd.Filter = "Excel|*.xlsx";
    ASSERT_TRUE(sd.Execute());
    EXPECT_EQ(sd.FileName, "/tmp/отчет.xlsx");
    EXPECT_EQ(dlg.Last().Kind, TDialogKind::SaveFile);
    tOpenDialog od;
    od.FileName = "старо.pdf";
    EXPECT_FALSE(od.Execute());
    EXPECT_EQ(od.FileName, "старо.pdf");
}

TEST(Dialogs, AModalFormIsWorkedOnAndClosedWithTheResult)
{
    TScriptedDialogs dlg;
    QDialog form;
    form.setObjectName("frmTest");
    auto* ed = new QLineEdit(&form);
    ed->setObjectName("edName");
    auto* ok = new QPushButton("OK", &form);
    QObject::connect(ok, &QPushButton::clicked, &form, [&form] { SetModalResult(&form, mrOk); });
    // The first callback works the form as a user would and returns mrNone, which leaves the
    // result to the form: the click sets mrOk through SetModalResult. The second callback returns
    // mrCancel, which becomes the result without a click, and the mrOk of the first run must not
    // linger into it.
    dlg.Modal([](QWidget& f) {
        f.findChild<QLineEdit*>("edName")->setText("въведено");
        f.findChild<QPushButton*>()->click();
        return int(mrNone);   // the form's own result
    }, "frmTest");
    dlg.Modal([](QWidget&) { return int(mrCancel); });
    EXPECT_EQ(ShowModal(&form), mrOk);
    EXPECT_EQ(ed->text(), "въведено");
    // For a modal form the record holds the form's object name in InitialText, the same name the
    // first callback was queued for.
    EXPECT_EQ(dlg.Last().InitialText, "frmTest");
    EXPECT_EQ(ShowModal(&form), mrCancel);
    EXPECT_FALSE(form.isVisible());
}

TEST(Dialogs, TheRealServiceShowsBulgarianButtons)
{
    // No scripted service: the real message box, answered by a press on "Да".
    QStringList captions;
    // The timer has to be set before MessageDlg, which doesn't return until the box closes; it
    // fires inside the box's own event loop. The other tests of the real service drive their
    // dialogs in the same way.
    QTimer::singleShot(50, [&captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The button is only remembered here and pressed after the loop, so that all the captions
        // are collected first. Without a "Да" the box is rejected, and the test fails instead of
        // waiting.
        QAbstractButton* yes = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            captions << PlainCaption(b->text());
            if (PlainCaption(b->text()) == "Да")
                yes = b;
        }
        if (yes)
            yes->click();
        else
            box->reject();
    });
    const int r = MessageDlg("Да се запише ли?", mtConfirmation, mbYes | mbNo | mbCancel);
    EXPECT_EQ(r, mrYes);
    // Sorted so that the check doesn't depend on the order in which the box lists its buttons.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Да", "Не", "Отказ"}));
}

TEST(Dialogs, TheRealGridChooserLeavesTheChosenRowCurrent)
{
    auto t = people();
    t->FieldByName("id").SetDisplayLabel("Ид");
    t->FieldByName("name").SetDisplayLabel("Служител");
    t->First();
    QStringList buttons;
    QTimer::singleShot(50, [&buttons] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* grid = d->findChild<QTableView*>();
        // Selecting the row in the view is all that's done; the table's cursor must follow it. Row
        // 1 is the second person, id 5.
        if (grid)
            grid->selectRow(1);
        // The picture, the look check and the captions are taken before the click on "OK", which
        // ends the dialog.
        d->grab().save(tbxtest::ShotPath("grid_chooser.png"));
        tbxtest::ExpectLooksRight(d);
        for (auto* b : d->findChildren<QPushButton*>())
            buttons << PlainCaption(b->text());
        for (auto* b : d->findChildren<QPushButton*>())
            if (PlainCaption(b->text()) == "OK")
                b->click();
    });
    ASSERT_TRUE(DTGridDLG(*t, "Избор на обект", "Изберете обект от списъка и натиснете \"OK\"", {500, {60, 200}}));
    EXPECT_EQ(t->FieldByName("id").AsInteger(), 5);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"OK", "Отказ"}));
}

TEST(Dialogs, TheRealInputFiltersTheKeys)
{
    QTimer::singleShot(50, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* ed = d->findChild<QLineEdit*>();
        // Removes the initial "7", which would otherwise stay in front of the typed text.
        ed->clear();
        for (QChar ch : QString("1x4")) {
            // The event carries its character as text, with no key code. sendEvent delivers it at
            // once, so the field is complete before accept: "1" goes in, the filter drops "x", "4"
            // goes in, and the result is "14".
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(ed, &press);
        }
        d->grab().save(tbxtest::ShotPath("input_dialog.png"));
        tbxtest::ExpectLooksRight(d);
        d->accept();
    });
    QString term = "7";
    ASSERT_TRUE(InputQueryBGEx("Въведете срок за обжалване в дни", "Срок", term, [](QChar& k) {
        if (!k.isDigit()) k = QChar();
    }));
    EXPECT_EQ(term, "14");
}

TEST(Dialogs, TheRealServiceRunsAPlainFormModallyUntilItSetsItsResult)
{
    // A plain QWidget has no exec of its own, so ShowModal itself must make it modal, wait for
    // SetModalResult and hide it again.
    QWidget form;
    form.setObjectName("frmObjReport");
    auto* btn = new QPushButton("Избери", &form);
    QObject::connect(btn, &QPushButton::clicked, &form, [&form] { SetModalResult(&form, mrYes); });
    bool wasModal = false;
    QTimer::singleShot(50, [&] {
        // Noted while the form is open, since by the time ShowModal returns it's hidden and the
        // state can't be checked.
        wasModal = form.isVisible() && form.windowModality() == Qt::ApplicationModal;
        btn->click();
    });
    EXPECT_EQ(ShowModal(&form), mrYes);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ModalResult(&form), mrYes);
}

TEST(QtDialogService, AnUnansweredDialogOffscreenFailsInsteadOfHanging)
{
    // The time limit belongs to the offscreen platform. On a real display the box would wait for a
    // person, so the test stops here rather than hang.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // The limit is a static shared by every real dialog in the run, hence it's put back at the
    // end; 200 ms left in place could cut off later tests.
    const int saved = tbx::TQtDialogService::OffscreenAnswerTimeoutMs;
    tbx::TQtDialogService::OffscreenAnswerTimeoutMs = 200;
    tbx::TQtDialogService real;
    tbx::TDialogRequest r;
    r.Caption = "Потвърждение";
    r.Text = "Да се анулира ли документът?";
    r.Buttons = mbYes | mbNo;
    try {
        real.Run(r);
        ADD_FAILURE() << "a modal dialog ended with nobody to answer it";
    } catch (const tbx::EProgramError& e) {
        EXPECT_TRUE(e.Message().contains("Да се анулира ли документът?"));
    }
    tbx::TQtDialogService::OffscreenAnswerTimeoutMs = saved;
    // Leaving by an exception must still take the box down, or it would block the dialogs of the
    // tests that follow.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {
// What the real message box showed, read while it is open.
struct ShownBox {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays empty when the box has no default button. It's kept without the accelerator mark,
    // while captions holds the raw texts because the accelerators are checked on them.
    QString defaultCaption;
    QStringList captions;
};

// Reads the open box, then presses key on it (Enter presses the default
// button, Esc the cancel one).
void readBoxThenPress(ShownBox& shown, int key)
{
    // Returns at once; the reading happens later, inside the box opened next. Call it right before
    // each box, since it serves one box only, and keep shown alive until that box has closed.
    QTimer::singleShot(50, [&shown, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.icon = box->icon();
        if (box->defaultButton())
            shown.defaultCaption = PlainCaption(box->defaultButton()->text());
        for (QAbstractButton* b : box->buttons())
            shown.captions << b->text();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // A real key press goes to the focused widget, so the event does too, with the box itself
        // as the fallback when nothing has focus.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : box, &press);
        // The key didn't close the box: end it with a code that is no button's, so that the test
        // goes on instead of hanging.
        if (box->isVisible())
            box->done(-1);
    });
}

struct KindCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    TMsgDlgType type;
    QMessageBox::Icon icon;
    const char* title;
};
} // namespace

class RealMessageBoxKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(RealMessageBoxKind, CarriesTheIconAndTitleOfItsKind)
{
    const KindCase& c = GetParam();
    ShownBox shown;
    readBoxThenPress(shown, Qt::Key_Return);
    EXPECT_EQ(MessageDlg("Текст на съобщението", c.type, mbOK), mrOk);
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
    EXPECT_NE(shown.title, QCoreApplication::applicationName());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RealMessageBoxKind,
    ::testing::Values(KindCase{"Error", mtError, QMessageBox::Critical, "Грешка"},
                      KindCase{"Warning", mtWarning, QMessageBox::Warning, "Внимание"},
                      KindCase{"Question", mtConfirmation, QMessageBox::Question, "Потвърждение"},
                      KindCase{"Information", mtInformation, QMessageBox::Information, "Информация"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dialogs, APlainMessageAndAFailureCarryTheirKind)
{
    ShownBox info, error;
    readBoxThenPress(info, Qt::Key_Return);
    ShowMessage("Записът е направен.");
    EXPECT_EQ(info.icon, QMessageBox::Information);
    EXPECT_EQ(info.title, "Информация");
    readBoxThenPress(error, Qt::Key_Return);
    ShowError("Грешка при запис на документ :\rвръзката е прекъсната");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.title, "Грешка");

    // Installed only now: while it lives it takes the place of the real service, and the boxes
    // above had to be real ones.
    TScriptedDialogs dlg;
    dlg.Answer(mrOk).Answer(mrOk);
    ShowMessage("Записът е направен.");
    ShowError("връзката е прекъсната");
    EXPECT_EQ(dlg.Calls()[0].MsgType, mtInformation);
    EXPECT_EQ(dlg.Calls()[1].MsgType, mtError);
}

TEST(Dialogs, ADestructiveQuestionDefaultsToNoAndEscAnswersNo)
{
    ShownBox destroy, plain, esc;
    readBoxThenPress(destroy, Qt::Key_Return);
    // The last argument names the default button. Enter therefore answers mrNo here, while the
    // question below, which names none, defaults to "Да".
    EXPECT_EQ(MessageDlg("Редът ще бъде изтрит. Да се продължи ли?", mtConfirmation, mbYesNo, 0, mbNo), mrNo);
    EXPECT_EQ(destroy.defaultCaption, "Не");
    readBoxThenPress(plain, Qt::Key_Return);
    EXPECT_EQ(MessageDlg("Да се запише ли?", mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_EQ(plain.defaultCaption, "Да");
    readBoxThenPress(esc, Qt::Key_Escape);
    // With a cancel button in the box, Esc gives mrCancel.
    EXPECT_EQ(MessageDlg("Да се запише ли?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
    // Each button has an accelerator of its own.
    QSet<QChar> letters;
    for (const QString& c : esc.captions) {
        EXPECT_FALSE(AcceleratorOf(c).isNull()) << c.toStdString();
        // The set drops repeated letters, so two buttons sharing an accelerator would make it
        // smaller than the list: three captions must give three letters.
        letters.insert(AcceleratorOf(c));
    }
    EXPECT_EQ(letters.size(), esc.captions.size());

    TScriptedDialogs dlg;
    dlg.Answer(mrNo);
    MessageDlg("Редът ще бъде изтрит. Да се продължи ли?", mtConfirmation, mbYesNo, 0, mbNo);
    EXPECT_EQ(dlg.Last().DefaultButton, mbNo);
}

// Esc on a plain modal form, sent where a real key press goes (the focused
// field), presses the form's "Отказ" when it has one, or closes it as cancelled.
TEST(Dialogs, EscOnAPlainModalFormCancelsIt)
{
    for (const bool withCancel : {true, false}) {
        SCOPED_TRACE(withCancel ? "with Отказ" : "without a cancel button");
        QWidget form;
        form.setObjectName("frmChoice");
        auto* lay = new QVBoxLayout(&form);
        auto* edit = new QLineEdit(&form);
        lay->addWidget(edit);
        auto* ok = new QPushButton("Избери", &form);
        lay->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &form, [&form] { SetModalResult(&form, mrOk); });
        bool cancelPressed = false;
        if (withCancel) {
            // Nothing but its caption marks this button as the cancel one; the test gives it no
            // name or role.
            auto* cancel = new QPushButton(ButtonCaption(mbCancel), &form);
            lay->addWidget(cancel);
            // a result of its own shows the button did it, not the fallback
            QObject::connect(cancel, &QPushButton::clicked, &form, [&] {
                cancelPressed = true;
                SetModalResult(&form, mrAbort);
            });
        }
        QString focusedName;
        QTimer::singleShot(50, [&] {
            edit->setObjectName("edChoice");
            // A widget gets the application's focus only in the active window, so the form is
            // activated before setFocus. The name noted below proves that the key went to the
            // field and not to the form or a button.
            form.activateWindow();
            edit->setFocus();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : edit;
            focusedName = target->objectName();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            if (form.isVisible())
                SetModalResult(&form, mrNo);   // Esc did nothing: end the run so the test fails, not hangs
        });
        const int result = ShowModal(&form);
        EXPECT_EQ(focusedName, "edChoice");
        EXPECT_EQ(result, withCancel ? mrAbort : mrCancel);
        EXPECT_EQ(cancelPressed, withCancel);
        EXPECT_FALSE(form.isVisible());
    }
}

// ------------------------------------------------------------------ the user's log

namespace {

// The whole log as it stands now, or an empty string when it can't be opened, in which case a
// search for a line simply fails.
QString LogText()
{
    QFile f(LogFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Reads the user's log while the box is open.
class TLogReadingDialogs : public TDialogService {
public:
    // Puts itself in place of the current service and gives that one back on ending, so such
    // guards must end in the reverse order of their creation.
    TLogReadingDialogs() { previous_ = SetDialogService(this); }
    ~TLogReadingDialogs() override { SetDialogService(previous_); }
    TDialogAnswer Run(const TDialogRequest&) override
    {
        // Run is the moment a box would be on the screen. Whatever the log holds here was written
        // before the service was asked, and nothing written after the answer can be in it.
        WhileOpen = LogText();
        TDialogAnswer a;
        a.Result = mrNo;
        return a;
    }
    void Blink(QWidget*, const QString&, int, int) override {}
    QString WhileOpen;

private:
    TDialogService* previous_ = nullptr;
};

} // namespace

// A box is in the log as it opens, so that a program that ends with it open
// leaves it there, and again once closed, with the answer.
TEST(UserLog, ABoxIsLoggedAsItOpensAndAgainWithItsAnswer)
{
    // The time in milliseconds makes the text unique, so that lines left in the log by earlier
    // boxes can't satisfy the checks.
    const QString text = QString("Да се изтрие ли записът %1?").arg(QDateTime::currentMSecsSinceEpoch());
    TLogReadingDialogs dlg;
    EXPECT_EQ(MessageDlg(text, mtConfirmation, mbYesNo, 0, mbNo), mrNo);
    EXPECT_TRUE(dlg.WhileOpen.contains("[показано] " + text)) << "in the log while it is open";
    // The line with the answer must not exist yet; it comes after Run returns mrNo, with the
    // caption of that button in brackets.
    EXPECT_FALSE(dlg.WhileOpen.contains(text + " [Не]"));
    EXPECT_TRUE(LogText().contains(text + " [Не]"));
}

// A log file made before, readable by others, is the user's alone once
// written to, as a new one is.
TEST(UserLog, AnExistingLogFileIsTightenedToTheUserAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("comm.log");
    {
        // The block closes the file, so the old line is on disk before the permissions are changed
        // and the log is written.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("по-стар ред\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(LogToFile(lcComm(), path, "нов ред", false));
    // Masks out the owner's bits and expects none of the read and write bits of group and others
    // to remain.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    // The old line must survive: tightening the permissions may not replace the file or start it
    // afresh.
    EXPECT_TRUE(all.contains("по-стар ред"));
    EXPECT_TRUE(all.contains("нов ред"));
}
