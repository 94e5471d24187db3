// The decree's persons, the witnesses taken from the correspondents, older
// decrees of a person, the linked document, the comment and reason dialogs of
// a stored decree, and the quick texts of each user.
#include "zeda/tests/test_pundec_fixture.h"

#include <QKeyEvent>
#include <QListWidget>

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

// Drives new and stored decree forms through their person fields, buttons and keys, then reads the
// outcome from the widgets, the database and the form's host. Each form's host is scripted before
// the action with chooser answers, debts or dialog texts, and it records the calls the form makes.
// Messages are answered from a queue that also has to be filled first, and an empty queue
// afterwards proves that they appeared. SetUp seeds the algorithm on top of the base fixture.
// CtrlEnter sends its key straight to a widget, while OldDecree stores a decree for a person
// without using a form.
class PunDecPersons : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm();
    }
    static void CtrlEnter(QWidget* w)
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(w, &k);
    }
    int OldDecree(int personId, const QString& number, const QString& date)
    {
        // The document goes in first because its doc_id becomes the decree's pdec_id.
        const int id = Int(QString("insert into documents(doc_idtxt, doc_dtzav, doc_plugid) values ('%1', '%2', 3) returning doc_id").arg(number, date));
        Exec(QString("insert into punitivedecree(pdec_id, pdec_personid) values (%1, %2)").arg(id).arg(personId));
        return id;
    }
};

} // namespace

TEST_F(PunDecPersons, TheActsPersonFillsTheDecreesPersonOnlyWhenItIsEmpty)
{
    struct Case {
        bool DecreePersonSet;
        QString DecreeName;
        // Just a marker, not a database id: -1 expects Petar and any other value Georgi.
        int DecreeId;
    } cases[] = {{false, "Петър Иванов", -1}, {true, "Георги Стоянов", -2}};
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm();
        Choose(f.cbnPDType, typeFine);
        if (c.DecreePersonSet)
            f.setPerCorId(corGeorgi);
        // The decree's person is set before this call in the second case, so the copy from the
        // act's person finds the place taken and Georgi stays.
        f.SetActCorId(corPetar);
        EXPECT_EQ(f.ActCorId(), corPetar);
        EXPECT_EQ(f.edAName->text(), "Петър Иванов");
        EXPECT_EQ(f.edAPK->text(), "1000");
        EXPECT_EQ(f.edDName->text(), c.DecreeName);
        EXPECT_EQ(f.PerCorId(), c.DecreeId == -1 ? corPetar : corGeorgi);
        // chosen: locked, the name in navy, the button clears
        EXPECT_TRUE(f.edAName->isReadOnly());
        // Locked in both cases, since by now the decree has a person either way: copied from the
        // act or chosen earlier.
        EXPECT_TRUE(f.edDEGN->isReadOnly());
        EXPECT_EQ(f.edAName->palette().color(QPalette::Text), QColor(0, 0, 128));
        EXPECT_EQ(f.tbbClearActCor->toolTip(), "Изтриване на избраният кореспондент");
        // in input mode the buttons stay enabled for a chosen person
        EXPECT_TRUE(f.tbbClearActCor->isEnabled());
        EXPECT_TRUE(f.tbbClearPerCor->isEnabled());
    }
}

TEST_F(PunDecPersons, ClearingTheActsPersonKeepsTheDecreesPerson)
{
    TfrmPunDec& f = NewForm();
    Choose(f.cbnPDType, typeFine);
    f.SetActCorId(corPetar);
    // One button has two roles: with a person chosen it clears, without one it opens the search.
    // The tooltip changes with the role.
    f.tbbClearActCor->click();
    EXPECT_EQ(f.ActCorId(), 0);
    EXPECT_EQ(f.edAName->text(), "");
    EXPECT_FALSE(f.edAName->isReadOnly());
    EXPECT_EQ(f.tbbClearActCor->toolTip(), "Избор на кореспондент от спъсъка кореспонденти (търсене)");
    // The copy made by SetActCorId is independent afterwards, so clearing the act's person does
    // not reach the decree's.
    EXPECT_EQ(f.PerCorId(), corPetar);
    EXPECT_EQ(f.edDName->text(), "Петър Иванов");
    // in search mode the button asks the host's chooser with the typed name
    Type(f.edAName, "Георги");
    HostOf(f).CorAnswers = {corGeorgi};
    f.tbbClearActCor->click();
    ASSERT_EQ(HostOf(f).CorCalls.size(), 1u);
    // The second value is the kind of search: 0 for a name, 1 for an EGN field, as the next test
    // shows.
    EXPECT_EQ(HostOf(f).CorCalls[0], std::make_pair(QString("Георги"), 0));
    EXPECT_EQ(f.ActCorId(), corGeorgi);
}

TEST_F(PunDecPersons, SearchKeysOfTheTaggedFields)
{
    TfrmPunDec& f = NewForm();
    Choose(f.cbnPDType, typeFine);
    struct Case {
        QLineEdit* Field;
        int Kind;
    } cases[] = {{f.edDEGN, 1}, {f.edWitn1EGN, 1}, {f.edWitn2Name, 0}};
    PDHost& h = HostOf(f);
    // Answers are used up in the order of the cases: Georgi for the decree's person, Petar for the
    // first witness, Georgi for the second.
    h.CorAnswers = {corGeorgi, corPetar, corGeorgi};
    for (const Case& c : cases) {
        Type(c.Field, "75");
        CtrlEnter(c.Field);
    }
    ASSERT_EQ(h.CorCalls.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(h.CorCalls[i].second, cases[i].Kind) << i;
    EXPECT_EQ(f.PerCorId(), corGeorgi);
    // The search started in the EGN field, yet the choice fills the name as well and replaces the
    // typed "75" with the full number.
    EXPECT_EQ(f.cbnWitn1Name->currentText(), "Петър Иванов");
    EXPECT_EQ(f.edWitn1EGN->text(), "8001011234");
    EXPECT_EQ(f.edWitn2Name->text(), "Георги Стоянов");
    EXPECT_EQ(f.edWitn2EGN->text(), "7505055555");
    // a chooser closed without a choice changes nothing; the identity card has no search
    Type(f.edALK, "64");
    CtrlEnter(f.edALK);
    // Still three calls, so the key in the identity card field never reached the chooser.
    EXPECT_EQ(h.CorCalls.size(), 3u);
}

TEST_F(PunDecPersons, ATypedPersonNeedsFiveCharactersOfEgnACityAndAnAddress)
{
    // Each refused row breaks one requirement and meets the others: "1234" is one character short,
    // the city is empty, and the address is a single blank, which counts as empty. "12345" is the
    // shortest EGN accepted.
    struct Case {
        QString Egn, City, Addr;
        QString Blinked;   // "" = created
        QString Text;
    } cases[] = {
        {"1234", "София", "ул. Шипка 5", "edAEGN", "За регистрация на нов кореспондент е необходимо да се въведе ЕГН/Булстат"},
        {"12345", "", "ул. Шипка 5", "edACity", "За регистрация на нов кореспондент е необходимо да се въведе нас.място"},
        {"12345", "София", " ", "edAAddr", "За регистрация на нов кореспондент е необходимо да се въведе въведе адрес"},
        {"12345", "София", "ул. Шипка 5", "", ""},
    };
    for (const Case& c : cases) {
        TfrmPunDec& f = NewForm();
        FillGood(f);
        // Both ids are zeroed before any typing: a chosen person's fields are read-only, and
        // CheckPD registers a new correspondent just for a typed person.
        f.SetActCorId(0);
        f.setPerCorId(0);
        Type(f.edAName, "Нов Нарушител");
        Type(f.edAEGN, c.Egn);
        f.edACity->setText(c.City);
        f.edAAddr->setText(c.Addr);
        Type(f.edDName, "Нов Нарушител");
        Type(f.edDEGN, c.Egn);
        f.edDCity->setText(c.City);
        f.edDAddr->setText(c.Addr);
        // Drops whatever was recorded while the form was being filled, so that Blinks holds this
        // check's result alone.
        dialogs->ClearRecords();
        // Counted anew for every case and compared as a difference, so the test does not depend on
        // how many correspondents the fixture seeds.
        const int before = Int("select count(*) from coresp");
        // More than a check: when the typed data is complete, this call also inserts the
        // correspondent and sets both ids.
        const bool ok = f.CheckPD();
        if (c.Blinked.isEmpty()) {
            EXPECT_TRUE(ok);
            // the same typed person of act and decree is one correspondent
            EXPECT_EQ(Int("select count(*) from coresp"), before + 1);
            EXPECT_GT(f.ActCorId(), 0);
            EXPECT_EQ(f.PerCorId(), f.ActCorId());
            EXPECT_EQ(Row(QString("select cor_name || '|' || cor_egn || '|' || cor_city from coresp where cor_id = %1").arg(f.ActCorId())),
                      "Нов Нарушител|12345|София");
        } else {
            EXPECT_FALSE(ok);
            // The decree's person has the same gap, but one field blinks, the act's. The assertion
            // is fatal because the next lines read element 0.
            ASSERT_EQ(dialogs->Blinks().size(), 1u) << c.Egn.toStdString();
            EXPECT_EQ(dialogs->Blinks()[0].Control, c.Blinked);
            EXPECT_EQ(dialogs->Blinks()[0].Text, c.Text);
            // A refusal leaves no half-registered person behind.
            EXPECT_EQ(Int("select count(*) from coresp"), before);
        }
    }
}

TEST_F(PunDecPersons, OlderDecreesOfAPersonAreListed)
{
    OldDecree(corGeorgi, "НП-1", "2025-01-10");
    OldDecree(corGeorgi, "НП-2", "2025-06-11");
    OldDecree(corGeorgi, "НП-3", "2026-02-12");
    // Another person's decree, so the list and the count of 3 for Georgi show that decrees are
    // picked by person.
    OldDecree(corPetar, "НП-9", "2026-02-12");
    TfrmPunDec& f = NewForm();
    // Stored dates such as 2025-01-10 appear as 10.01.2025, one decree a line, with '\r' between
    // the lines.
    dialogs->Answer(tbx::mrOk, "Срещу Георги Стоянов има следните издадени наказателни постановления : \rНП-1/10.01.2025\rНП-2/11.06.2025\rНП-3/12.02.2026");
    f.setPerCorId(corGeorgi);
    // Nothing left in the queue means the message was shown and matched.
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(f.lbActName->toolTip(), "Срещу Георги Стоянов има издадени 3 НП");
    EXPECT_EQ(f.lbActName->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // from an act both persons are the offender: the message comes twice
    TfrmPunDec& g = NewForm();
    dialogs->Answer(tbx::mrOk, "Срещу Петър Иванов").Answer(tbx::mrOk, "Срещу Петър Иванов");
    g.SetActCorId(corPetar);
    g.setPerCorId(corPetar);
    EXPECT_EQ(dialogs->Pending(), 0);
}

TEST_F(PunDecPersons, DebtsOfTheActsPersonAreShownInInputMode)
{
    TfrmPunDec& f = NewForm();
    // The host is prepared before the person is set, because the debts are asked for at that
    // moment and not when the form opens.
    HostOf(f).TakesOk = true;
    HostOf(f).DebtorName = "Петър Иванов";
    HostOf(f).DebtInfo = "НП-4 - 100.00 лв.";
    f.SetActCorId(corPetar);
    EXPECT_EQ(f.lbActName->text(), "Дължи ");
    EXPECT_EQ(f.edAName->toolTip(), "Задължения : НП-4 - 100.00 лв.");
    // The host's debt data stays as it was; the caption and tooltip have to empty because the
    // person is now a different one.
    f.SetActCorId(corGeorgi);
    EXPECT_EQ(f.lbActName->text(), "");
    EXPECT_EQ(f.edAName->toolTip(), "");
}

TEST_F(PunDecPersons, TheLinkBoxFollowsTheParentDocument)
{
    // Just a documents row is needed: the caption takes its number and the tooltip adds its date.
    const int act = Int("insert into documents(doc_idtxt, doc_dtzav, doc_plugid) values ('АУ-77', '2026-02-01', 21) returning doc_id");
    TfrmPunDec& f = NewForm();
    f.setparentId(act);
    EXPECT_TRUE(f.cbLinkedTo->isVisibleTo(&f));
    EXPECT_EQ(f.cbLinkedTo->text(), "към АУ-77");
    EXPECT_EQ(f.cbLinkedTo->toolTip(), "Ако е избран НП ще се регистрира като свързан документ към АУ-77/01.02.2026");
    // Ticked as soon as a parent is set, before any decree type is chosen; the type then decides.
    EXPECT_TRUE(f.cbLinkedTo->isChecked());
    EXPECT_EQ(f.cbLinkedTo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(f.ParentId(), act);
    // a type without the linked mark unticks it, one with the mark ticks it
    Choose(f.cbnPDType, typeFine);
    EXPECT_FALSE(f.cbLinkedTo->isChecked());
    Choose(f.cbnPDType, typeLinked);
    EXPECT_TRUE(f.cbLinkedTo->isChecked());
    // a parent without a document row keeps the caption and the tick
    f.setparentId(act + 1000);
    EXPECT_TRUE(f.cbLinkedTo->isVisibleTo(&f));
    EXPECT_EQ(f.cbLinkedTo->text(), "към АУ-77");
    EXPECT_TRUE(f.cbLinkedTo->isChecked());
    // Zero means no parent: the box is hidden and the number it referred to is emptied.
    f.setparentId(0);
    EXPECT_FALSE(f.cbLinkedTo->isVisibleTo(&f));
    EXPECT_EQ(f.ToNumber(), "");
}

TEST_F(PunDecPersons, CommentAndReasonOfAStoredDecreeAreEditedInTheirDialogs)
{
    const int id = Int("insert into documents(doc_idtxt, doc_plugid) values ('НП-5', 3) returning doc_id");
    Exec(QString("insert into punitivedecree(pdec_id, pdec_comment) values (%1, 'стара')").arg(id));
    TfrmPunDec& f = NewForm();
    f.setShowMode(zeda::smShow);
    f.ShowPD(id);
    PDHost& h = HostOf(f);
    // The last text holds an apostrophe and a semicolon, which must reach the column unchanged and
    // not end the SQL string early.
    struct Case {
        QWidget* Field;
        bool Ok;
        QString Caption, Column, Stored;
    } cases[] = {
        {f.mmComment, false, "Бележки свързани с НП", "pdec_comment", "стара"},
        {f.mmComment, true, "Бележки свързани с НП", "pdec_comment", "нова бележка"},
        {f.edMissReason, true, "Причина за невръчване на наказателно постановление", "pdec_faildescr", "O'Брайън; адресът липсва"},
    };
    for (const Case& c : cases) {
        h.TextOk = c.Ok;
        h.TextAnswer = c.Stored;
        // A QPlainTextEdit receives its mouse events through its viewport, so the double click
        // goes there; the line edit takes it directly.
        QWidget* target = qobject_cast<QPlainTextEdit*>(c.Field) ? static_cast<QPlainTextEdit*>(c.Field)->viewport() : c.Field;
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dbl);
        EXPECT_EQ(h.TextCaption, c.Caption);
        EXPECT_EQ(Row(QString("select %1 from punitivedecree where pdec_id = %2").arg(c.Column).arg(id)), c.Stored);
    }
    // The form shows the new texts without the decree being loaded again.
    EXPECT_EQ(f.mmComment->toPlainText(), "нова бележка");
    EXPECT_EQ(f.edMissReason->text(), "O'Брайън; адресът липсва");
    // in input mode a double click does nothing
    f.setShowMode(zeda::smInput);
    // The caption left by the last case is wiped first; if it is still empty after the double
    // click, no dialog was opened.
    h.TextCaption.clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.edMissReason, &dbl);
    EXPECT_EQ(h.TextCaption, "");
}

TEST_F(PunDecPersons, QuickTextsOfTwoUsersStayApart)
{
    TfrmPunDec& a = NewForm();
    ASSERT_TRUE(a.HintStr()->SetPhrases("frmPunDec.edOrder", {"Заповед РД-1"}));
    TfrmPunDec& b = NewForm(clerkId);
    // The first user's phrase is already stored under the same field name, yet the second user's
    // form finds none.
    EXPECT_TRUE(b.HintStr()->Phrases("frmPunDec.edOrder").isEmpty());
    ASSERT_TRUE(b.HintStr()->SetPhrases("frmPunDec.edOrder", {"Заповед РД-2"}));
    // A fresh form for the first user has to read the phrase from storage, and the second user's
    // save must not have replaced it.
    TfrmPunDec& a2 = NewForm();
    EXPECT_EQ(a2.HintStr()->Phrases("frmPunDec.edOrder"), QStringList{"Заповед РД-1"});
    EXPECT_EQ(Int(QString("select count(*) from dblobs where dblob_id = 1003 and dblob_num in (%1, %2)").arg(userId).arg(clerkId)), 2);
    // the hot key in the field offers its list; the chosen phrase goes in
    Choose(a2.cbnPDType, typeFine);
    // Queued before the key is sent, because the list is modal and has to be operated while the
    // key event is still being handled.
    dialogs->Modal([](QWidget& list) {
        auto* l = list.findChild<QListWidget*>("lbPhrases");
        l->setCurrentRow(0);
        list.findChild<QPushButton*>("btnSelect")->click();
        return tbx::mrNone;
    });
    a2.edOrder->setFocus();
    // Shift tells this key from the plain Ctrl+Enter that starts the correspondent search in other
    // fields.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(a2.edOrder, &k);
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(a2.edOrder->text(), "Заповед РД-1");
}
