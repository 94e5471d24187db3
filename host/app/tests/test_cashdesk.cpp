// The cash desk of the shell driven as a clerk drives it: opened from the
// main window, a receivable found, a payment typed and confirmed with Enter,
// the payment reversed, and what the host context then reports; the checks of
// the payment dialog; the keyboard road through the window; the kinds of
// receivables and the connection setting, which only the administrator changes.
#include "host/app/CashDeskWindow.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "host/app/TakeKindsEditor.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

using namespace tbxhost;

namespace {

// Texts compared as UTF-8, so a failure shows them readably.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(QString(actual).toStdString(), QString(expected).toStdString())

// Sends the press and the release straight to the widget and returns when both are handled, so a
// test can check the effect on the next line. A key the widget does not accept goes on to its
// parents, as with a real keyboard.
void Key(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The selected old text is replaced by the first character: "30" typed over "50.00" leaves "30".
// An empty text types nothing and leaves the old one in place.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // The line edit inserts the text of the event, so Cyrillic letters need no key code of their
    // own.
    for (QChar c : text) Key(edit, Qt::Key_unknown, QString(c));
}

void Shot(QWidget* w, const QString& name)
{
    w->show();
    // The layout is activated and pending events are run before the picture is taken, so that it
    // shows the final geometry.
    if (w->layout()) w->layout()->activate();
    QCoreApplication::processEvents();
    w->grab().save(tbxtest::ShotPath(name + ".png"));
    tbxtest::ExpectLooksRight(w);
}

QString Cell(QTableWidget* g, int row, int col) { return g->item(row, col) ? g->item(row, col)->text() : QString("<none>"); }

// Sets up a clerk of user class 2, an administrator of class 1, one kind, and two unpaid
// receivables of 50 and 120 owed by different people. The row counts in the tests start from these
// figures.
class CashDesk : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The shell shows money with the separator the plug-ins set.
        separator = tbx::DecimalSeparator();
        // The separator is a global setting, so it is saved above and put back in TearDown. The
        // expected texts such as "50.00" depend on the point.
        tbx::SetDecimalSeparator(QChar('.'));
        // Turns a complaint of the scripted dialogs into a failure of the running test.
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        clerkId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Стоянов', 2) returning res_id").toInt();
        adminId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Мария Петрова', 1) returning res_id").toInt();
        kind = Scalar("insert into tk_kinds (tkk_name) values ('Глоби по наказателни постановления') returning tkk_id").toInt();
        ivan = Scalar("insert into coresp (cor_name, cor_egn) values ('Иван Петров Иванов', '7501011234') returning cor_id").toInt();
        elena = Scalar("insert into coresp (cor_name, cor_egn) values ('Елена Димитрова', '8806061111') returning cor_id").toInt();
        // Each context is made for a user id, so the user rows have to be inserted first.
        clerk = std::make_unique<tbx::tHQExpBase>(Db(), clerkId);
        admin = std::make_unique<tbx::tHQExpBase>(Db(), adminId);
        decree = Doc("НП-15");
        take = Raise(decree, 50, ivan);
        Raise(Doc("НП-16"), 120, elena);
    }
    void TearDown() override
    {
        // A cash desk opened through the main window can outlive the test body. It works on the
        // context it was made with, so it is deleted before the contexts, and they go before the
        // database is torn down.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "CashDeskWindow") delete t;
        clerk.reset();
        admin.reset();
        tbx::SetDecimalSeparator(separator);
        DbTest::TearDown();
    }
    int Doc(const QString& number)
    {
        return Scalar(QString("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('%1', 3, '2026-03-05 10:00') "
                              "returning doc_id").arg(number))
            .toInt();
    }
    // A receivable as the penal-decree form raises it.
    int Raise(int doc, double price, int cor)
    {
        // Passes on what TKInsert returns, here the id of the new receivable. The document must
        // exist already, as its number is read back from the table.
        return clerk->TKInsert(doc, kind, "Наказателно постановление", Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(doc)),
                               tbx::EncodeDate(2026, 3, 5), "Нарушение", price, tbx::EncodeDate(2026, 3, 12), 0, 0, "",
                               tbx::EncodeDate(2026, 3, 1), "А-15", cor);
    }
    TCashDeskWindow* Opened()
    {
        // Looks among the top-level windows, since the main window keeps its pointer private. A
        // hidden cash desk does not count; null means none is open.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TCashDeskWindow*>(t); w && w->isVisible()) return w;
        return nullptr;
    }
    int clerkId = 0, adminId = 0, kind = 0, ivan = 0, elena = 0, decree = 0, take = 0;
    std::unique_ptr<tbx::tHQExpBase> clerk, admin;
    THostPlugins plugins;   // no plug-in is needed for the cash desk
    QChar separator;
};

} // namespace

TEST_F(CashDesk, ClerkTakesAPaymentAndReversesItThenTheDecreeReadsThem)
{
    THostMainWindow main(*clerk, plugins);
    main.show();
    main.btnCashDesk->click();
    TCashDeskWindow* w = Opened();
    ASSERT_NE(w, nullptr);
    EXPECT_TEXT(w->windowTitle(), "Каса");
    ASSERT_EQ(w->grdTakes->rowCount(), 2);
    EXPECT_FALSE(w->btnKinds->isVisibleTo(w));   // a clerk does not edit the kinds

    // Typed in lower case, it still finds the capitalised name, and the second debtor drops out.
    Type(w->edFind, "иванов");
    Key(w->edFind, Qt::Key_Return);
    ASSERT_EQ(w->grdTakes->rowCount(), 1);
    EXPECT_TEXT(Cell(w->grdTakes, 0, 1), "НП-15");
    EXPECT_TEXT(Cell(w->grdTakes, 0, 3), "Иван Петров Иванов");
    EXPECT_TEXT(Cell(w->grdTakes, 0, 6), "0.00");
    EXPECT_TEXT(Cell(w->grdTakes, 0, 7), "50.00");

    tbx::TScriptedDialogs dlg;
    QString preset, info;
    // The script has to be queued before the key that opens the dialog, because the dialog runs
    // inside that key's handling.
    dlg.Modal(
        [&](QWidget& form) {
            auto& pay = dynamic_cast<TCashPaymentDialog&>(form);
            pay.show();
            // Read before typing replaces the proposed sum.
            preset = pay.edSum->text();
            info = pay.lbInfo->text();
            Type(pay.edSum, "30");
            Type(pay.edPayDoc, "КВ-0017");
            Key(pay.edPayDoc, Qt::Key_Return);   // Enter presses OK
            // The dialog has already closed itself through its OK button, so the script gives no
            // result of its own.
            return tbx::mrNone;
        },
        "CashPaymentDialog");
    w->grdTakes->setFocus();
    Key(w->grdTakes, Qt::Key_Return);   // Enter on the receivable: "Плащане"
    // Shows that the dialog did open; otherwise the script would still be waiting.
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TEXT(preset, "50.00");   // what is owed
    EXPECT_TRUE(info.contains("НП-15") && info.contains("Иван Петров Иванов") && info.contains("остатък 50.00")) << info.toStdString();
    // Joins the fields into one text for a single comparison. The two trailing t values say that
    // the payment is dated today and was recorded under the clerk's id.
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkp_doctext, tkp_amount, tkp_date::date = current_date, tkp_user = %1) "
                               "from tk_payments where tkp_take = %2").arg(clerkId).arg(take)),
                "КВ-0017|30.00|t|t");
    // The search text still applies after the payment. Of 50.00, 30.00 is paid and 20.00 remains.
    ASSERT_EQ(w->grdTakes->rowCount(), 1);
    EXPECT_TEXT(Cell(w->grdTakes, 0, 6), "30.00");
    EXPECT_TEXT(Cell(w->grdTakes, 0, 7), "20.00");
    ASSERT_EQ(w->grdPayments->rowCount(), 1);
    EXPECT_TEXT(Cell(w->grdPayments, 0, 1), "КВ-0017");
    EXPECT_TEXT(Cell(w->grdPayments, 0, 3), "30.00");
    EXPECT_TEXT(Cell(w->grdPayments, 0, 5), "Иван Стоянов");
    Shot(w, "cash-desk");

    dlg.Answer(tbx::mrYes, "ще бъде сторнирано");
    w->btnStorno->click();
    EXPECT_TRUE(dlg.Last().Text.contains("КВ-0017")) << dlg.Last().Text.toStdString();
    // A reversal adds a row of -30.00 and leaves the payment in place, marked as reversed. 30 - 30
    // = 0 paid, so 50.00 is owed again.
    ASSERT_EQ(w->grdPayments->rowCount(), 2);
    EXPECT_TEXT(Cell(w->grdPayments, 0, 4), "сторнирано");
    EXPECT_TEXT(Cell(w->grdPayments, 1, 3), "-30.00");
    EXPECT_TEXT(Cell(w->grdPayments, 1, 4), "сторно");
    EXPECT_TEXT(Cell(w->grdTakes, 0, 7), "50.00");

    // A reversal is not reversed, and the payment not twice.
    w->grdPayments->selectRow(1);
    dlg.Answer(tbx::mrOk, "Избраният ред е сторно");
    w->btnStorno->click();
    w->grdPayments->selectRow(0);
    dlg.Answer(tbx::mrOk, "вече е сторнирано");
    w->btnStorno->click();
    // Still the payment and its one reversal: the two refused attempts stored nothing.
    EXPECT_EQ(Count("tk_payments"), 2);

    // What the decree's refill reads from the host afterwards.
    tbx::TPaymentInfoRowArray rows;
    ASSERT_TRUE(clerk->TKGetInfo(decree, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TEXT(rows[0].DocText, "КВ-0017");
    // Compared in whole hundredths, 30.00 being 3000, which avoids comparing floating-point
    // amounts.
    EXPECT_EQ(tbx::TCashDesk::Stotinki(rows[0].Amount), 3000);
    EXPECT_EQ(tbx::DateOf(rows[0].Date).Value, tbx::Date().Value);
    EXPECT_TEXT(rows[1].DocText, "КВ-0017");
    EXPECT_EQ(tbx::TCashDesk::Stotinki(rows[1].Amount), -3000);
    QString debts;
    EXPECT_TRUE(clerk->TKCheck("", "7501011234", debts));
    EXPECT_TRUE(debts.contains("дължи 50.00 от 50.00 лв.")) << debts.toStdString();

    // The main window opens the one cash desk again rather than a second.
    main.btnCashDesk->click();
    EXPECT_EQ(Opened(), w);
}

TEST_F(CashDesk, PaymentDialogRefusesWhatIsNotAPayment)
{
    // The window deletes itself on closing, and this one is on the stack, so the test must not
    // close it.
    TCashDeskWindow w(*clerk);
    w.show();
    ASSERT_TRUE(w.SelectTake(take));
    struct Case {
        const char* name;
        const char* sum;
        const char* doc;
        const char* control;
        const char* blink;
    };
    // Each case has one wrong field and a valid other one, so the expected message can come only
    // from that field. The sum 50.01 is the smallest excess over the 50.00 owed.
    const Case cases[] = {
        {"blank sum", "  ", "КВ-1", "edSum", "Въведете платена сума!"},
        {"letters", "десет", "КВ-1", "edSum", "Невалидна стойност за сума!"},
        {"zero", "0", "КВ-1", "edSum", "Невалидна стойност за сума!"},
        {"below zero", "-5", "КВ-1", "edSum", "Невалидна стойност за сума!"},
        {"more than owed", "50.01", "КВ-1", "edSum", "Сумата надвишава дължимия остатък 50.00 лв.!"},
        {"blank payment document", "10", "   ", "edPayDoc", "Въведете № на платежен документ!"},
    };
    tbx::TScriptedDialogs dlg;
    // ASSERT_EQ returns without a value, so it needs a function returning void; the wrapper given
    // to Modal below supplies the int result.
    auto typeAll = [&](QWidget& form) {
        auto& pay = dynamic_cast<TCashPaymentDialog&>(form);
        pay.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Compared with the count afterwards, this proves that each refused attempt gives
            // exactly one message.
            const size_t before = dlg.Blinks().size();
            pay.edSum->setText(QString::fromUtf8(c.sum));
            pay.edPayDoc->setText(QString::fromUtf8(c.doc));
            pay.btnOK->click();
            EXPECT_TRUE(pay.isVisible());   // the dialog stays open
            ASSERT_EQ(dlg.Blinks().size(), before + 1);
            EXPECT_TEXT(dlg.Blinks().back().Control, c.control);
            EXPECT_TEXT(dlg.Blinks().back().Text, QString::fromUtf8(c.blink));
        }
        EXPECT_EQ(pay.dtpPayDate->maximumDate(), QDate::currentDate());   // no payment dated tomorrow
        Shot(&pay, "cash-desk-payment");
        // Valid values on purpose: the empty table afterwards is then due to Cancel and not to a
        // refused field.
        pay.edSum->setText("10");
        pay.edPayDoc->setText("КВ-2");
        pay.btnCancel->click();   // typed, then cancelled: nothing stored
    };
    dlg.Modal([&](QWidget& form) {
        typeAll(form);
        return int(tbx::mrNone);
    });
    w.btnPay->click();
    EXPECT_EQ(Count("tk_payments"), 0);

    // Paid up: "Плащане" says so and opens no dialog.
    tbx::TCashDesk(Db(), clerkId).RecordPayment(take, "КВ-3", tbx::Date(), 50);
    // The payment was recorded past the window, which has to reload to learn that 50 - 50 leaves
    // nothing owed.
    w.Refresh(take);
    dlg.Answer(tbx::mrOk, "Вземането е изплатено.");
    // Only a message is scripted, not a dialog, and the count stays at the one payment recorded
    // directly.
    w.btnPay->click();
    EXPECT_EQ(Count("tk_payments"), 1);
}

// Uses the administrator's context, because the button for the kinds is hidden from a clerk and
// Tab skips hidden controls. It skips disabled ones too, so a name missing from the list may mean
// a disabled control.
TEST_F(CashDesk, KeyboardReachesEveryControlInOrder)
{
    tbx::TCashDesk(Db(), clerkId).RecordPayment(take, "КВ-3", tbx::Date(), 10);   // so that "Сторно" has a payment
    // The window deletes itself when it closes, as the shell opens it.
    QPointer<TCashDeskWindow> w = new TCashDeskWindow(*admin);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(w->SelectTake(take));
    QCoreApplication::processEvents();
    w->edFind->setFocus();
    QStringList order{w->focusWidget()->objectName()};
    // Eight controls take the focus, so the eighth Tab comes back to the search field and the list
    // holds nine names. One Tab is also enough to leave a grid, instead of moving from cell to
    // cell.
    for (int i = 0; i < 8; ++i) {
        Key(w->focusWidget(), Qt::Key_Tab);
        order << w->focusWidget()->objectName();
    }
    EXPECT_TEXT(order.join(" "), "edFind btnRefresh grdTakes btnPay grdPayments btnStorno btnKinds btnClose edFind");
    // Every button takes Enter while it has the focus.
    for (QPushButton* b : {w->btnRefresh, w->btnPay, w->btnStorno, w->btnKinds, w->btnClose})
        EXPECT_TRUE(b->autoDefault()) << b->objectName().toStdString();
    Key(w->btnClose, Qt::Key_Escape);
    // Deferred deletion waits for an event loop that is not running here, so the pending deletions
    // are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());   // Escape closed the window
}

TEST_F(CashDesk, AdministratorEditsTheKinds)
{
    TCashDeskWindow w(*admin);
    w.show();
    ASSERT_TRUE(w.btnKinds->isVisibleTo(&w));
    tbx::TScriptedDialogs dlg;
    // Declared outside the script, since the id is needed for the database checks after the editor
    // has closed.
    int added = 0;
    auto edit = [&](QWidget& form) {
        auto& ed = dynamic_cast<TTakeKindsEditor&>(form);
        ed.show();
        EXPECT_EQ(ed.grdKinds->rowCount(), 1);
        // The blanks around the name are trimmed. The next attempt, in lower case and without
        // blanks, is refused as a duplicate, so letter case does not make a name different.
        dlg.Input("  Глоби с фиш ", "Наименование");
        ed.btnAdd->click();
        added = ed.CurrentKindId();
        EXPECT_GT(added, 0);
        dlg.Input("глоби с фиш");
        dlg.Answer(tbx::mrOk, "вече съществува");
        ed.btnAdd->click();
        dlg.Input("   ");
        dlg.Answer(tbx::mrOk, "Въведете наименование");
        ed.btnAdd->click();
        // The limit counts characters, not bytes: this letter takes two bytes in UTF-8, yet 150 of
        // them, 300 bytes, are accepted below and 151 are refused.
        dlg.Input(QString(151, QChar(0x0411)));
        dlg.Answer(tbx::mrOk, "по-дълго от 150 знака");
        ed.btnAdd->click();
        EXPECT_GT(ed.AddKind(QString(150, QChar(0x0411))), 0);   // 150 characters fit
        // Renaming keeps the id, by which the row is looked up at the end.
        EXPECT_TRUE(ed.RenameKind(added, "Глоби с фиш за МПС"));
        // Out of use and back.
        ASSERT_TRUE(ed.SetKindActive(kind, true));
        // Finds the row by the id stored in its first cell, so the test does not depend on the
        // order of the rows.
        for (int r = 0; r < ed.grdKinds->rowCount(); ++r)
            if (ed.grdKinds->item(r, 0)->data(Qt::UserRole).toInt() == kind) ed.grdKinds->selectRow(r);
        ASSERT_EQ(ed.CurrentKindId(), kind);
        // The button names what a click would do, not the present state: an active kind shows the
        // text for taking it out of use.
        EXPECT_TEXT(ed.btnActive->text(), "Деактивирай");
        dlg.Answer(tbx::mrYes, "няма да се предлага повече");
        ed.btnActive->click();
        EXPECT_TEXT(ed.btnActive->text(), "Активирай");
        Shot(&ed, "take-kinds");
        ed.btnClose->click();
    };
    dlg.Modal([&](QWidget& form) {
        edit(form);
        return int(tbx::mrNone);
    });
    w.btnKinds->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkk_name, tkk_active) from tk_kinds where tkk_id = %1").arg(added)),
                "Глоби с фиш за МПС|t");
    // The cast to text gives "false", while concat_ws above writes a boolean as "t" or "f".
    EXPECT_TEXT(Scalar(QString("select tkk_active::text from tk_kinds where tkk_id = %1").arg(kind)), "false");
    // One kind from SetUp and two added; the three refused names left no row.
    EXPECT_EQ(Count("tk_kinds"), 3);

    // The chooser of the plug-ins offers what is active now.
    int id = 0;
    QString name;
    dlg.ChooseIndex(0, "Вид вземане");
    ASSERT_TRUE(clerk->TKSelectTake(id, name));
    // Three kinds less the one out of use.
    EXPECT_EQ(dlg.Last().Items.size(), 2);
    EXPECT_FALSE(dlg.Last().Items.contains("Глоби по наказателни постановления"));
    // A receivable of the kind now out of use stays in the cash desk.
    w.Refresh();
    EXPECT_EQ(w.grdTakes->rowCount(), 2);
}

TEST_F(CashDesk, OnlyTheAdministratorChangesKindsAndTheConnection)
{
    THostMainWindow asClerk(*clerk, plugins);
    EXPECT_FALSE(asClerk.aTakeKinds->isEnabled());
    EXPECT_FALSE(asClerk.aTakesConnected->isEnabled());
    EXPECT_TRUE(asClerk.aTakesConnected->isChecked());
    tbx::TScriptedDialogs dlg;
    dlg.Answer(tbx::mrOk, "само от администратор");
    // Called directly, past the disabled menu action: the function checks the user class itself
    // and reports that nothing was shown.
    EXPECT_FALSE(EditTakeKinds(*clerk));
    dlg.Answer(tbx::mrOk, "само от администратор");
    // The setter refuses a clerk as well, and both the setting and the tick stay as they were.
    asClerk.SetTakesConnected(false);
    EXPECT_TRUE(clerk->GetTakeOk());
    EXPECT_TRUE(asClerk.aTakesConnected->isChecked());

    THostMainWindow asAdmin(*admin, plugins);
    ASSERT_TRUE(asAdmin.aTakesConnected->isEnabled());
    // Triggering the checkable action flips its tick and applies the change.
    asAdmin.aTakesConnected->trigger();   // untick: the plug-ins no longer reach the products
    EXPECT_FALSE(asAdmin.aTakesConnected->isChecked());
    // The change made in the administrator's window is seen through the clerk's context, so the
    // setting is not private to one context.
    EXPECT_FALSE(clerk->GetTakeOk());
    // With the connection off, TKInsert answers -2 instead of an id.
    EXPECT_EQ(clerk->TKInsert(Doc("НП-17"), kind, "Наказателно постановление", "НП-17", tbx::Date(), "", 50, tbx::Date(), 0, 0,
                              "", tbx::Date(), "", ivan),
              -2);
    asAdmin.aTakesConnected->trigger();
    EXPECT_TRUE(asAdmin.aTakesConnected->isChecked());
    EXPECT_TRUE(clerk->GetTakeOk());
    EXPECT_EQ(dlg.Pending(), 0);
}
