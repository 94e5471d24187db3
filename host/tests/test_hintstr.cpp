/*
 * Exercises thintstr, which holds phrase lists per field as one text, through that text, its key
 * handler and the TfrmHintStr list form. The scripted dialogs play the user: a handler queued with
 * Modal runs when the form opens, and Answer replies to a message, so both are queued before the
 * prevonkeydown call that needs them. Storage is replaced by a SetOnSave callback that returns
 * true, returns false or throws, and LastSaveFailed and LastSaveError tell how the save went.
 */
#include "host/plugrt/HintStr.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tbx;

namespace {
// Bare form whose object names matter: a list is keyed by form name, dot and field name, here
// "frmPunDec.edOrder". The fields are children of frm and are destroyed with it.
struct PunDecForm {
    QWidget frm;
    QPlainTextEdit* mmViolation;
    QLineEdit* edOrder;
    QLineEdit* edViolation;   // a search field sharing mmViolation's list
    PunDecForm()
    {
        frm.setObjectName("frmPunDec");
        mmViolation = new QPlainTextEdit(&frm);
        mmViolation->setObjectName("mmViolation");
        edOrder = new QLineEdit(&frm);
        edOrder->setObjectName("edOrder");
        edViolation = new QLineEdit(&frm);
        edViolation->setObjectName("edViolation");
    }
};
} // namespace

TEST(HintStr, StoredTextRoundTripsWithAwkwardPhrases)
{
    thintstr hs;
    // A repeated key adds to its list in order. The last line has no tab, so it has no key, and
    // loading passes over it without losing the others.
    hs.setvalues("frmPunDec.edOrder\tЗаповед 1\nfrmPunDec.edOrder\tЗаповед 2\nбез табулация\n");
    EXPECT_EQ(hs.Phrases("frmPunDec.edOrder"), (QStringList{"Заповед 1", "Заповед 2"}));
    // Line break, tab and backslash also structure the stored text, so they must be escaped on the
    // way out. The second phrase ends in a backslash and the letter n, which must not come back as
    // a line break.
    hs.SetPhrases("frmPunDec.mmViolation", {"ред 1\nред 2\tс табулация", "c:\\път\\n"});
    thintstr again;
    again.setvalues(hs.getvalues());
    EXPECT_EQ(again.Phrases("frmPunDec.mmViolation"), (QStringList{"ред 1\nред 2\tс табулация", "c:\\път\\n"}));
    EXPECT_EQ(again.Phrases("frmPunDec.edOrder").size(), 2);
}

TEST(HintStr, HotKeyOffersTheFieldsListAndPutsTheChoiceAtTheCursor)
{
    PunDecForm f;
    thintstr hs;
    hs.setvalues("frmPunDec.mmViolation\tпаркиране в зелена площ\nfrmPunDec.mmViolation\tизхвърляне на отпадъци\n");
    f.mmViolation->setPlainText("Нарушение: ");
    // setPlainText leaves the cursor at the start, where the choice would land before the existing
    // text.
    f.mmViolation->moveCursor(QTextCursor::End);
    TScriptedDialogs dlg;
    QStringList offered;
    dlg.Modal([&](QWidget& w) {
        auto& form = static_cast<TfrmHintStr&>(w);
        for (int i = 0; i < form.lbPhrases->count(); ++i)
            offered << form.lbPhrases->item(i)->text();
        form.lbPhrases->setCurrentRow(1);
        form.btnSelect->click();
        // The click on btnSelect closes the form, so the handler gives no result of its own.
        return mrNone;
    });
    int key = Qt::Key_Return;
    EXPECT_TRUE(hs.prevonkeydown(f.mmViolation, key, Qt::ControlModifier | Qt::ShiftModifier, "Списък нарушения", ""));
    // The key goes in by reference and comes back as 0, which marks it as consumed.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(offered, (QStringList{"паркиране в зелена площ", "изхвърляне на отпадъци"}));
    EXPECT_EQ(f.mmViolation->toPlainText(), "Нарушение: изхвърляне на отпадъци");
    EXPECT_EQ(dlg.Last().Caption, "Списък нарушения");
    // any other key passes on untouched, and opens nothing
    int other = Qt::Key_Return;
    EXPECT_FALSE(hs.prevonkeydown(f.mmViolation, other, Qt::ControlModifier, "Списък нарушения", ""));
    EXPECT_EQ(other, int(Qt::Key_Return));
    int letter = Qt::Key_A;
    EXPECT_FALSE(hs.prevonkeydown(f.edOrder, letter, Qt::NoModifier, "Списък Заповеди", ""));
    // Still the one form from the first keystroke.
    EXPECT_EQ(dlg.Calls().size(), 1u);
}

TEST(HintStr, EditingTheListSavesTheWholeTextThroughTheCallback)
{
    PunDecForm f;
    thintstr hs;
    hs.setvalues("frmPunDec.edOrder\tЗаповед 1\n");
    QStringList saved;
    hs.SetOnSave([&](const QString& text) { saved << text; return true; });
    f.edViolation->setText("ново нарушение");
    // The selection is what the form offers in edPhrase, so without it there would be nothing to
    // add.
    f.edViolation->selectAll();
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& w) {
        auto& form = static_cast<TfrmHintStr&>(w);
        EXPECT_EQ(form.edPhrase->text(), "ново нарушение");   // the selected text is offered for adding
        form.btnAdd->click();
        // Cancelling closes the form without a choice; it does not take back the phrase already
        // added.
        return mrCancel;
    });
    // Key_Enter is the keypad key, which Qt reports apart from Key_Return; both open the list.
    int key = Qt::Key_Enter;
    // the search field uses the input field's list
    hs.prevonkeydown(f.edViolation, key, Qt::ControlModifier | Qt::ShiftModifier, "Списък нарушения",
                     "frmPunDec.mmViolation");
    // Stops the test here if nothing was saved, because saved[0] is read next.
    ASSERT_EQ(saved.size(), 1);
    thintstr check;
    check.setvalues(saved[0]);
    EXPECT_EQ(check.Phrases("frmPunDec.mmViolation"), QStringList{"ново нарушение"});
    EXPECT_EQ(check.Phrases("frmPunDec.edOrder"), QStringList{"Заповед 1"});
    EXPECT_EQ(f.edViolation->text(), "ново нарушение");   // closed without a choice: the field is as it was
    // a store that fails is told to the user; the list stays in memory
    hs.SetOnSave([](const QString&) { return false; });
    dlg.Modal([&](QWidget& w) {
        auto& form = static_cast<TfrmHintStr&>(w);
        form.lbPhrases->setCurrentRow(0);
        form.btnDelete->click();
        return mrCancel;
    });
    // Answers the failure message, picked out by a part of its text.
    dlg.Answer(mrOk, "не беше записан");
    key = Qt::Key_Return;
    hs.prevonkeydown(f.edOrder, key, Qt::ControlModifier | Qt::ShiftModifier, "Списък Заповеди", "");
    EXPECT_TRUE(hs.LastSaveFailed());
    EXPECT_TRUE(hs.Phrases("frmPunDec.edOrder").isEmpty());
}

TEST(HintStr, ListFormRendersReadably)
{
    TfrmHintStr form("Списък актосъставители", {"Иван Петров Иванов – главен инспектор", "Мария Георгиева"}, "");
    form.show();
    form.grab().save(tbxtest::ShotPath("hintstr.png"));
    tbxtest::ExpectLooksRight(&form);
    EXPECT_EQ(form.lbPhrases->count(), 2);
    EXPECT_EQ(form.btnSelect->text(), "Избери");
}

TEST(HintStr, AStoreThatRaisesShowsTheFixedPrefixAndItsText)
{
    PunDecForm f;
    thintstr hs;
    hs.setvalues("frmPunDec.edOrder\tЗаповед 1\n");
    hs.SetOnSave([](const QString&) -> bool {
        // The exception must end inside prevonkeydown as a message and a stored error, not reach
        // the key event's caller.
        throw EDatabaseError("relation \"dblobs\" does not exist");
    });
    TScriptedDialogs dlg;
    dlg.Modal([&](QWidget& w) {
        auto& form = static_cast<TfrmHintStr&>(w);
        form.edPhrase->setText("Заповед 2");
        form.btnAdd->click();
        return mrCancel;
    });
    dlg.Answer(mrOk, "не беше записан");
    int key = Qt::Key_Return;
    hs.prevonkeydown(f.edOrder, key, Qt::ControlModifier | Qt::ShiftModifier, "Списък Заповеди", "");
    EXPECT_TRUE(hs.LastSaveFailed());
    EXPECT_EQ(hs.LastSaveError(), "relation \"dblobs\" does not exist");
    EXPECT_EQ(dlg.Last().Kind, TDialogKind::Message);
    EXPECT_EQ(dlg.Last().MsgType, mtError);
    // The exception's own text follows the fixed prefix after a carriage return.
    EXPECT_EQ(dlg.Last().Text, "Списъкът с текстове не беше записан :\rrelation \"dblobs\" does not exist");
    // the list the clerk made stays for the next try
    EXPECT_EQ(hs.Phrases("frmPunDec.edOrder"), (QStringList{"Заповед 1", "Заповед 2"}));
    // a later save that works leaves no error behind
    hs.SetOnSave([](const QString&) { return true; });
    // SetPhrases saves through the same callback, so its success clears the earlier error.
    EXPECT_TRUE(hs.SetPhrases("frmPunDec.edOrder", {"Заповед 3"}));
    EXPECT_FALSE(hs.LastSaveFailed());
    EXPECT_TRUE(hs.LastSaveError().isEmpty());
}
