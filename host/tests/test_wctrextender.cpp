/*
 * Checks tdbwctrlext, which ties form controls to table columns, by running it against a
 * PostgreSQL test database and reading the rows back with plain SQL. The usual path is that
 * FillCtrls loads a row by its key, setEditMode picks the mode, a test changes controls as a user
 * would, and update writes the changes. The text passed to update comes back with the captions of
 * the written fields, or with the error when it fails. BoundForm supplies the row with key 7, the
 * bound controls and a log of UPDATE statements. Two tests bind a separate extender to the same
 * table, for the host's own controls and for a shared id.
 */
#include "host/plugrt/WctrExtender.h"
#include "host/comps/TComboBoxNew.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// A small form: four bound controls over a table made for the test.
class BoundForm : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_bound (b_id integer primary key, b_name varchar(40), b_descr text,"
                     " b_flag varchar(1), b_kind integer, b_date timestamp, b_other varchar(40))");
        Db().ExecSql("create table t_doc (d_id integer primary key, d_about varchar(200))");
        // Every column has a value, so a control the fill misses shows up as empty. The 2 in
        // b_kind is the data of the second combo entry, whose index is 1.
        Db().ExecSql("insert into t_bound values (7, 'Иван', 'Описание', 'T', 2, '2026-03-05 10:30', 'x')");
        Db().ExecSql("insert into t_doc values (7, 'старо')");
        // every UPDATE statement on t_bound leaves one line here
        Db().ExecSql("create table t_updlog (n serial)");
        Db().ExecSql("create function t_bound_upd() returns trigger language plpgsql as "
                     "$$ begin insert into t_updlog default values; return null; end $$");
        // A statement-level trigger fires once per UPDATE however many rows match, even none.
        // Updates that a test runs through ExecSql are logged too, so the tests take a count first
        // and compare the difference.
        Db().ExecSql("create trigger t_bound_upd after update on t_bound for each statement execute function t_bound_upd()");
        form = std::make_unique<QWidget>();
        edName = new QLineEdit(form.get());
        mmDescr = new QPlainTextEdit(form.get());
        chkFlag = new QCheckBox("Флаг", form.get());
        cbnKind = new QComboBox(form.get());
        // The second argument is the value that b_kind stores: index 0 carries 1, index 1 carries
        // 2 and index 2 carries 3.
        cbnKind->addItem("Първи", 1);
        cbnKind->addItem("Втори", 2);
        cbnKind->addItem("Трети", 3);
        dtpDate = new QDateTimeEdit(form.get());
        edAbout = new QLineEdit(form.get());
        ext = std::make_unique<tdbwctrlext>(&Db());
        // %s receives the assignments of the columns to write and %d the key given to update.
        ext->UpdateFormat = "update t_bound set %s where b_id=%d";
        // The left join keeps the t_bound row when t_doc has no match, and d_about in the select
        // list lets one fill serve edAbout as well.
        ext->SelectFormat = "select b.*, d_about from t_bound b left join t_doc on d_id=b_id where b_id=%d";
        // The order of these calls fixes the index used by IsChanged and Getwcextender: edName is
        // 0, dtpDate is 4 and edAbout, bound last, is 5. The number at the end is the control's
        // id, not its index.
        ext->AddSetCtrl2Arr(edName, "b_name", "Име", 1000001);
        ext->AddSetCtrl2Arr(mmDescr, "b_descr", "Описание", 1000002);
        ext->AddSetCtrl2Arr(chkFlag, "b_flag", "Флаг", 1000003);
        ext->AddSetCtrl2Arr(cbnKind, "b_kind", "Вид", 1000004);
        ext->AddSetCtrl2Arr(dtpDate, "b_date", "Дата", 1000005);
        // The part before the @ is the column the fill reads; the rest is a statement that runs
        // apart from the row's UPDATE. Its %s stands without quotes because the value is bound,
        // not pasted in.
        ext->SetCtrldescr(edAbout, "d_about@update t_doc set d_about=%s where d_id=%d", 1000006, "Относно");
    }
    void TearDown() override
    {
        // The extender goes first because it holds pointers to the controls, which die with the
        // form. The base fixture comes last because the extender was built on its database.
        ext.reset();
        form.reset();
        DbTest::TearDown();
    }
    static void focusOut(QWidget* w)
    {
        // The event is sent directly, so the leave handling runs even if the widget never really
        // had the focus, as happens on a form that is not shown.
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // The UPDATE statements run on t_bound so far.
    long long updates() { return Count("t_updlog"); }

    // Owns the controls below as their Qt parent; the raw pointers dangle once it is reset.
    std::unique_ptr<QWidget> form;
    QLineEdit* edName = nullptr;
    QPlainTextEdit* mmDescr = nullptr;
    QCheckBox* chkFlag = nullptr;
    QComboBox* cbnKind = nullptr;
    QDateTimeEdit* dtpDate = nullptr;
    QLineEdit* edAbout = nullptr;
    // Declared after form, so member destruction also drops it before the controls.
    std::unique_ptr<tdbwctrlext> ext;
};

} // namespace

TEST_F(BoundForm, FillShowsTheRow)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    EXPECT_EQ(edName->text(), "Иван");
    EXPECT_EQ(mmDescr->toPlainText(), "Описание");
    EXPECT_TRUE(chkFlag->isChecked());
    EXPECT_EQ(cbnKind->currentText(), "Втори");
    EXPECT_EQ(dtpDate->dateTime(), QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    EXPECT_EQ(edAbout->text(), "старо");
    // Setting a control can raise the same signals as an edit. A mark left by the fill would make
    // the next update write the loaded values back.
    for (int i = 0; i < ext->Count(); ++i)
        EXPECT_FALSE(ext->IsChanged(i)) << i;
    // An unknown key gives false and also empties the name, so row 7 does not stay on view.
    EXPECT_FALSE(ext->FillCtrls(99));
    EXPECT_EQ(edName->text(), "");
}

TEST_F(BoundForm, EditOfOneFieldWritesOnlyThatColumn)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(2);
    // The user types into the description and leaves it.
    mmDescr->setFocus();
    mmDescr->setPlainText("Ново описание");
    focusOut(mmDescr);
    // Leaving the control is enough to set the mark and copy the text into its record, before
    // update runs.
    ASSERT_TRUE(ext->Getwcextender(1)->Changed);
    EXPECT_EQ(ext->Getwcextender(1)->Text, "Ново описание");
    // This runs after the fill, so edName still holds the old name and writing the whole row would
    // bring it back. It logs a line of its own, which is why the count is taken after it.
    Db().ExecSql("update t_bound set b_name='пипнато отвън', b_other='y' where b_id=7");
    const long long before = updates();
    QString text;
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    EXPECT_EQ(text, "Описание");
    EXPECT_EQ(updates() - before, 1);
    // Only the changed column was written: the name changed outside stays.
    EXPECT_EQ(Scalar("select b_descr from t_bound where b_id=7"), "Ново описание");
    EXPECT_EQ(Scalar("select b_name from t_bound where b_id=7"), "пипнато отвън");
    EXPECT_EQ(Scalar("select d_about from t_doc where d_id=7"), "старо");
    // Nothing is left to write.
    ASSERT_TRUE(ext->update(7, text, true));
    // The first update cleared the mark, so the second succeeds without running a statement and
    // the difference stays 1.
    EXPECT_EQ(updates() - before, 1);
}

TEST_F(BoundForm, EditInTheFocusedControlIsNotLost)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(2);
    // Typed, never left: the save button does not take the focus.
    edName->setText("Петър");
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to imitate
    // typing. No focus-out follows, and update must still pick up the value.
    emit edName->textEdited("Петър");
    QString text;
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    EXPECT_EQ(Scalar("select b_name from t_bound where b_id=7"), "Петър");
    EXPECT_EQ(Scalar("select b_descr from t_bound where b_id=7"), "Описание");
}

TEST_F(BoundForm, EveryKindOfControlWritesItsValue)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(2);
    chkFlag->click();
    // Index 2 carries the data 3, and that is the number expected in b_kind below.
    cbnKind->setCurrentIndex(2);
    dtpDate->setDateTime(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
    QString text;
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    // Captions come in binding order, joined by semicolons; the untouched name and description are
    // absent.
    EXPECT_EQ(text, "Флаг;Вид;Дата");
    EXPECT_EQ(Scalar("select b_flag from t_bound where b_id=7"), "F");
    EXPECT_EQ(Scalar("select b_kind from t_bound where b_id=7"), "3");
    EXPECT_EQ(Scalar("select to_char(b_date,'DD.MM.YYYY HH24:MI') from t_bound where b_id=7"), "02.01.2027 08:00");
    // An emptied field becomes NULL.
    edName->clear();
    ASSERT_TRUE(ext->update(7, text, true));
    // The coalesce tells NULL from an empty string, which would come back as an empty text.
    EXPECT_EQ(Scalar("select coalesce(b_name,'NULL') from t_bound where b_id=7"), "NULL");
}

TEST_F(BoundForm, AtColumnRunsItsOwnStatementWithTheValueBound)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(2);
    // Pasted into the SQL, the quote and bracket would end the value early and the rest would run
    // as a second statement. Reading the same string back, with one row still in t_doc, shows it
    // went as a value.
    const QString hostile = "O'Brien'); delete from t_doc; --";
    edAbout->setText(hostile);
    focusOut(edAbout);
    const long long before = updates();
    QString text;
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    EXPECT_EQ(Scalar("select d_about from t_doc where d_id=7"), hostile);
    EXPECT_EQ(Count("t_doc"), 1);
    EXPECT_EQ(updates() - before, 0);   // the row's own update had nothing to write
}

TEST_F(BoundForm, NewRowWritesEveryFilledColumn)
{
    // The bound statements are UPDATEs, so both rows with key 8 must exist before the new record
    // is saved.
    Db().ExecSql("insert into t_bound(b_id) values (8)");
    Db().ExecSql("insert into t_doc(d_id) values (8)");
    ext->setEditMode(0);
    ext->ClearControls();
    edName->setText("Нов");
    cbnKind->setCurrentIndex(0);
    edAbout->setText("относно нов");
    QString text;
    ASSERT_TRUE(ext->update(8, text, false)) << text.toStdString();
    // The check box was not touched, yet its F is written, since unchecked is a value too.
    // Concatenation with a NULL gives NULL, so this line also proves that all three columns were
    // filled.
    EXPECT_EQ(Scalar("select b_name||'|'||b_kind||'|'||b_flag from t_bound where b_id=8"), "Нов|1|F");
    EXPECT_EQ(Scalar("select coalesce(b_descr,'NULL') from t_bound where b_id=8"), "NULL");
    EXPECT_EQ(Scalar("select d_about from t_doc where d_id=8"), "относно нов");
}

TEST_F(BoundForm, FailedUpdateGivesFalseWithTheErrorAndWritesNothing)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(2);
    edName->setText(QString(60, QChar(u'я')));   // longer than the column
    edAbout->setText("ново относно");
    QString text;
    EXPECT_FALSE(ext->update(7, text, true));
    EXPECT_FALSE(text.isEmpty());
    // Accepts either the column's limit or the word "long", so the test does not hang on the
    // server's full wording.
    EXPECT_TRUE(text.contains("40") || text.contains("long")) << text.toStdString();
    // The statement of edAbout is valid by itself, but it must leave no trace when the row's
    // update fails.
    EXPECT_EQ(Scalar("select d_about from t_doc where d_id=7"), "старо");
    // The change is still pending: a corrected value goes out on the next try.
    edName->setText("кратко");
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    // edAbout was set only before the failed try, so its new text here proves that its mark
    // survived as well.
    EXPECT_EQ(Scalar("select b_name||'|'||d_about from t_bound, t_doc where b_id=7 and d_id=7"), "кратко|ново относно");
}

TEST_F(BoundForm, ViewModeLocksAndClearEditFlgForgetsChanges)
{
    ASSERT_TRUE(ext->FillCtrls(7));
    ext->setEditMode(1);
    // Text fields become read-only; QCheckBox and QComboBox have no such state and are disabled
    // instead.
    EXPECT_TRUE(edName->isReadOnly());
    EXPECT_TRUE(mmDescr->isReadOnly());
    EXPECT_FALSE(chkFlag->isEnabled());
    EXPECT_FALSE(cbnKind->isEnabled());
    ext->setEditMode(2);
    EXPECT_FALSE(edName->isReadOnly());
    EXPECT_TRUE(cbnKind->isEnabled());
    edName->setText("друго");
    EXPECT_TRUE(ext->IsChanged(0));
    ext->ClearEditFlg();
    EXPECT_FALSE(ext->IsChanged(0));
    QString text;
    // With the marks dropped there is nothing to write, which counts as success.
    ASSERT_TRUE(ext->update(7, text, true));
    EXPECT_EQ(Scalar("select b_name from t_bound where b_id=7"), "Иван");
    EXPECT_EQ(ext->Getwcextender(3)->CtrlId, 1000004);
    EXPECT_EQ(ext->Getwcextender(5)->Column, "d_about");
    EXPECT_EQ(ext->Getwcextender(5)->Caption, "Относно");
    // Indices run from 0 to 5; one past the end gives a null pointer.
    EXPECT_EQ(ext->Getwcextender(6), nullptr);
}

TEST_F(BoundForm, SearchConditionOfTheFilledControls)
{
    ext->ClearControls();
    edName->setText("Ив");
    cbnKind->setCurrentIndex(1);
    TParams p;
    QString cond = ext->GetSearchCond(p, mmBegins);
    // Only the name and the kind give a parameter; empty fields and the unchecked box add no
    // condition.
    EXPECT_EQ(p.Count(), 2);
    EXPECT_FALSE(cond.contains("Ив"));
    auto ds = Db().GetDS("s", "select b_id from t_bound b left join t_doc on d_id=b_id where " + cond, &p);
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->Fields(0).AsInteger(), 7);
    chkFlag->setChecked(true);
    // A fresh list, so that the count below covers this condition alone.
    TParams p2;
    cond = ext->GetSearchCond(p2, mmEquals);
    EXPECT_EQ(p2.Count(), 3);
    EXPECT_EQ(Db().GetDS("s", "select b_id from t_bound where " + cond, &p2)->RecordCount(), 0);   // "Ив" equals nothing
}

TEST_F(BoundForm, HostCombosAndTheEmptyableDateEdit)
{
    Db().ExecSql("alter table t_bound add b_author varchar(60), add b_docs varchar(60), add b_seen timestamp");
    Db().ExecSql("update t_bound set b_author='Свободно име', b_docs='3,7', b_seen=null where b_id=7");
    TMemTable items;
    items.AddField("id", ftInteger);
    items.AddField("txt", ftString, 20);
    items.Open();
    for (int i = 1; i <= 8; ++i) {
        items.Append();
        items.FieldByName("id").SetAsInteger(i);
        items.FieldByName("txt").SetAsString(QString("Точка %1").arg(i));
        items.Post();
    }
    auto* cbnKindNew = new TComboBoxNew(form.get());
    cbnKindNew->Init(items, 0, 1);
    auto* cbnAuthor = new TComboBoxNew(form.get());
    cbnAuthor->Init(items, 0, 1);
    cbnAuthor->SetAllowFreeText(true);
    auto* cbnDocs = new TComboBoxNew(form.get());
    cbnDocs->Init(items, 0, 1);
    cbnDocs->SetCheckBoxes(true);
    auto* dtpSeen = new TDateEdit(form.get());
    // Being a local, this extender is gone before TearDown deletes the form and the controls it
    // points to.
    tdbwctrlext w(&Db());
    w.UpdateFormat = "update t_bound set %s where b_id=%d";
    w.SelectFormat = "select * from t_bound where b_id=%d";
    w.AddSetCtrl2Arr(cbnKindNew, "b_kind", "Вид", 1);
    w.AddSetCtrl2Arr(cbnAuthor, "b_author", "Автор", 2);
    w.AddSetCtrl2Arr(cbnDocs, "b_docs", "Документи", 3);
    w.AddSetCtrl2Arr(dtpSeen, "b_seen", "Видян", 4);
    ASSERT_TRUE(w.FillCtrls(7));
    EXPECT_EQ(cbnKindNew->Get_ID(), 2);
    // None of the items "Точка 1" to "Точка 8" has this text, so it shows only as free text.
    EXPECT_EQ(cbnAuthor->Text(), "Свободно име");
    EXPECT_EQ(cbnDocs->GetCheckedIds(), "3,7");
    EXPECT_TRUE(dtpSeen->IsEmpty());
    w.setEditMode(2);
    cbnKindNew->Set_ID(5);
    cbnDocs->SetCheckedItemsbyids("1,8");
    dtpSeen->UserSetDate(EncodeDate(2026, 6, 1));
    QString text;
    ASSERT_TRUE(w.update(7, text, true)) << text.toStdString();
    // The author combo was not touched, so its free text must not pass for a change.
    EXPECT_EQ(text, "Вид;Документи;Видян");
    EXPECT_EQ(Scalar("select b_kind||'|'||b_docs||'|'||to_char(b_seen,'DD.MM.YYYY')||'|'||b_author from t_bound where b_id=7"),
              "5|1,8|01.06.2026|Свободно име");
    dtpSeen->Clear();
    ASSERT_TRUE(w.update(7, text, true));
    EXPECT_EQ(Scalar("select coalesce(to_char(b_seen,'YYYY'),'NULL') from t_bound where b_id=7"), "NULL");
    TParams p;
    w.ClearControls();
    cbnDocs->SetCheckedItemsbyids("3,5");
    EXPECT_EQ(w.GetSearchCond(p), "(b_docs in (3,5))");
}

TEST_F(BoundForm, OwnStatementWithNamedPlaceholders)
{
    auto* edCadNum = new QLineEdit(form.get());
    // This is index 6, a second control on d_about beside edAbout. :self takes the control's value
    // and :docid the key given to update.
    ext->SetCtrldescr(edCadNum, "d_about@Update t_doc set d_about = :self where d_id = :docid", 1000007, "Удостоверение №");
    ASSERT_TRUE(ext->FillCtrls(7));
    EXPECT_EQ(edCadNum->text(), "старо");
    edCadNum->setText("'); drop table t_doc; --");
    QString text;
    ASSERT_TRUE(ext->update(7, text, true)) << text.toStdString();
    EXPECT_EQ(text, "Удостоверение №");
    EXPECT_EQ(Scalar("select d_about from t_doc where d_id=7"), "'); drop table t_doc; --");
    // the control's record, as a form walks the changed controls
    TWCExtRec* r = ext->FindById(1000007);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Column, "d_about");
    EXPECT_TRUE(r->Statement.contains(":self"));
    // The successful update has cleared the mark.
    EXPECT_FALSE(r->Changed);
    edCadNum->setText("ново");
    // A direct call does the work of leaving the control: it sets the mark and copies the text.
    ext->ControlExit(edCadNum);
    EXPECT_TRUE(r->Changed);
    EXPECT_EQ(r->Text, "ново");
    EXPECT_EQ(ext->CtrlValue(6).toString(), "ново");
    EXPECT_EQ(ext->CtrlFieldType(3), ftInteger);
}

// A form may give two controls one id (a check box and the edit beside it):
// each keeps its own column, its own value and its own change mark.
TEST_F(BoundForm, TwoControlsUnderOneIdKeepTheirOwnColumns)
{
    auto* chkShared = new QCheckBox("Флаг", form.get());
    auto* edShared = new QLineEdit(form.get());
    tdbwctrlext pair(&Db());
    pair.UpdateFormat = "update t_bound set %s where b_id=%d";
    pair.SelectFormat = "select * from t_bound where b_id=%d";
    pair.AddSetCtrl2Arr(chkShared, "b_flag", "Флаг", 1000015);
    pair.AddSetCtrl2Arr(edShared, "b_other", "Друго", 1000015);
    // The second call with the same id must add a record, not replace the first.
    ASSERT_EQ(pair.Count(), 2);
    ASSERT_TRUE(pair.FillCtrls(7));
    EXPECT_TRUE(chkShared->isChecked());
    EXPECT_EQ(edShared->text(), "x");
    // The id cannot tell these two apart, so the lookup goes by the control itself.
    ASSERT_NE(pair.FindByControl(chkShared), pair.FindByControl(edShared));
    EXPECT_EQ(pair.FindByControl(chkShared)->Column, "b_flag");
    EXPECT_EQ(pair.FindByControl(edShared)->Column, "b_other");

    pair.setEditMode(2);
    edShared->setFocus();
    edShared->setText("ново");
    emit edShared->textEdited("ново");
    focusOut(edShared);
    EXPECT_TRUE(pair.IsChanged(edShared));
    EXPECT_FALSE(pair.IsChanged(chkShared));
    // Changed outside meanwhile: the check box's column is not written back.
    Db().ExecSql("update t_bound set b_flag='F' where b_id=7");
    QString text;
    ASSERT_TRUE(pair.update(7, text, true)) << text.toStdString();
    EXPECT_EQ(text, "Друго");
    EXPECT_EQ(Scalar("select b_other from t_bound where b_id=7"), "ново");
    // The box still shows the T it was filled with; writing it back would undo the outside change.
    EXPECT_EQ(Scalar("select b_flag from t_bound where b_id=7"), "F");

    // Both as criteria, each over its own column.
    TParams params;
    const QString cond = pair.GetSearchCond(params, mmEquals);
    EXPECT_TRUE(cond.contains("b_flag")) << cond.toStdString();
    EXPECT_TRUE(cond.contains("b_other")) << cond.toStdString();
    EXPECT_EQ(params.Count(), 2);
}
