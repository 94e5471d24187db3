/*
 * Drives the binder that carries one table row between a vertical grid and the database, and
 * checks the grid's own handling of focus, keys, length limits and hidden rows. SetUp seeds three
 * addresses and a sequence, builds five editor rows and ties them to columns. Tests change rows
 * through the Qt editors, as a user would, or with SetValue, as code would, then look at the grid
 * or query the table through the same Db(). The binder is prepared in a fixed order: InitDBPart,
 * SetEditorFieldName, LoadData or ClearData, and then the insert or edit state before the changes
 * to be written.
 */
#include "host/grid/cxVGMan.h"
#include "tests/support/TestShots.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// An address-like grid over a table made for the test.
class VGBinder : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Starting at 500 keeps generated keys clear of the seeded 1 to 3, so a result of 500 can
        // only have come from the sequence.
        Db().ExecSql("create sequence t_gen_adr start 500");
        // The default on a_comment tells a column left out of an insert from one written as NULL:
        // the first gets the default text, the second would not.
        Db().ExecSql("create table t_adr (a_id integer primary key, a_city integer, a_number varchar(24),"
                     " a_comment varchar(100) default 'по подразбиране', a_date timestamp, a_flag varchar(1))");
        // Rows 1 and 3 share city 2, rows 1 and 2 share the beginning "12". Either condition alone
        // finds two rows and both together find only row 1.
        Db().ExecSql("insert into t_adr values (1, 2, '12А', 'ъгъл', '2026-04-01', 'T'),"
                     " (2, 3, '12Б', null, null, 'F'), (3, 2, '7', 'друго', null, null)");
        vg = std::make_unique<TcxVerticalGrid>();
        vg->resize(420, 260);
        catMain = vg->AddCategory("catMain", "Адрес");
        editorCity = vg->AddEditorRow("editorCity", "Населено място", ekList, catMain);
        editorNumber = vg->AddEditorRow("editorNumber", "№ /Улица, Булевард/", ekText, catMain);
        editorNumber->SetMaxLength(24);
        catMore = vg->AddCategory("catMore", "Допълнително");
        editorComment = vg->AddEditorRow("editorComment", "Коментар", ekMemo, catMore);
        editorDate = vg->AddEditorRow("editorDate", "Дата", ekDate, catMore);
        editorFlag = vg->AddEditorRow("editorFlag", "Безсрочно", ekCheck, catMore);
        TMemTable cities;
        cities.AddField("id", ftInteger);
        cities.AddField("txt", ftString, 50);
        cities.Open();
        const char* names[] = {"София", "Пловдив", "Варна"};
        for (int i = 0; i < 3; ++i) {
            cities.Append();
            cities.FieldByName("id").SetAsInteger(i + 1);
            cities.FieldByName("txt").SetAsString(QString::fromUtf8(names[i]));
            cities.Post();
        }
        // Column 0 gives the stored value and column 1 the text shown for it, so a row holding 2
        // displays "Пловдив".
        editorCity->Properties()->LoadItemsFromDataSet(cities, 0, 1);
        man = std::make_unique<TcxVGMan>(vg.get());
        man->InitDBPart(&Db(), "t_adr", "a_id", "t_gen_adr");
        man->SetEditorFieldName(editorCity, "a_city", ftInteger);
        man->SetEditorFieldName("editorNumber", "a_number", ftString);
        man->SetEditorFieldName(editorComment, "a_comment", ftString);
        man->SetEditorFieldName(editorDate, "a_date", ftDateTime);
        man->SetEditorFieldName(editorFlag, "a_flag", ftString);
    }
    void TearDown() override
    {
        // The binder was built on a raw pointer to the grid, so it goes first; the base fixture is
        // torn down last.
        man.reset();
        vg.reset();
        DbTest::TearDown();
    }
    // What a user does: choose in the list, type into the line.
    void chooseCity(int index)
    {
        auto* cb = qobject_cast<QComboBox*>(editorCity->Editor());
        // The index is a position in the list, not an id: index 2 is the third item, with id 3. Qt
        // emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
        // by hand.
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }
    void typeNumber(const QString& s)
    {
        auto* le = qobject_cast<QLineEdit*>(editorNumber->Editor());
        // As with the list, setText does not emit textEdited, and without that signal the change
        // would not look like typing.
        le->setText(s);
        emit le->textEdited(s);
    }
    void key(TcxEditorRow* row, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        // sendEvent delivers at once, so the event may live on the stack and its effect can be
        // checked as soon as this returns.
        QApplication::sendEvent(row->Editor(), &e);
    }
    // The condition holds placeholders and p their values, so both must come from the same call.
    // An empty condition would leave "where order by", which is not valid SQL.
    QList<int> ids(const QString& cond, TParams& p)
    {
        auto ds = Db().GetDS("q", "select a_id from t_adr where " + cond + " order by a_id", &p);
        QList<int> out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0).AsInteger();
        return out;
    }

    std::unique_ptr<TcxVerticalGrid> vg;
    TcxCategoryRow *catMain = nullptr, *catMore = nullptr;
    TcxEditorRow *editorCity = nullptr, *editorNumber = nullptr, *editorComment = nullptr, *editorDate = nullptr,
                 *editorFlag = nullptr;
    std::unique_ptr<TcxVGMan> man;
};

} // namespace

TEST_F(VGBinder, LoadShowsTheRowInItsEditors)
{
    ASSERT_TRUE(man->LoadData(1));
    EXPECT_EQ(editorCity->Value().toInt(), 2);
    EXPECT_EQ(editorCity->DisplayText(), "Пловдив");
    EXPECT_EQ(qobject_cast<QComboBox*>(editorCity->Editor())->currentText(), "Пловдив");
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorNumber->Editor())->text(), "12А");
    EXPECT_EQ(editorDate->DisplayText(), "01.04.2026");
    EXPECT_EQ(editorFlag->Value().toString(), "T");
    EXPECT_TRUE(editorFlag->Editor()->findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(man->CurrentId, 1);
    // a value with no item of the list shows nothing, and keeps its value
    editorCity->SetValue(77);
    EXPECT_EQ(editorCity->DisplayText(), "");
    EXPECT_EQ(qobject_cast<QComboBox*>(editorCity->Editor())->currentIndex(), -1);
    EXPECT_EQ(editorCity->Value().toInt(), 77);
    // A key with no row gives false and also empties the grid: the "12А" loaded before is gone, so
    // stale values cannot pass for the missing row.
    EXPECT_FALSE(man->LoadData(99));
    EXPECT_TRUE(editorNumber->IsNull());
}

TEST_F(VGBinder, InsertTakesTheKeyFromTheSequenceAndWritesOnlyFilledRows)
{
    man->ClearData();
    man->SetInInsert(true);
    chooseCity(2);
    typeNumber("5");
    const int id = man->InsertData();
    EXPECT_EQ(id, 500);
    EXPECT_EQ(man->CurrentId, 500);
    EXPECT_EQ(Scalar("select a_city||'|'||a_number from t_adr where a_id=500"), "3|5");
    // the rows left empty were not written: the column keeps its default
    EXPECT_EQ(Scalar("select a_comment from t_adr where a_id=500"), "по подразбиране");
    EXPECT_EQ(Scalar("select coalesce(a_flag,'NULL') from t_adr where a_id=500"), "NULL");
    // The grid still holds the same values, yet a second insert takes a new key and adds another
    // row instead of touching 500.
    EXPECT_EQ(man->InsertData(), 501);
}

TEST_F(VGBinder, UpdateWritesTheChangedRowsOnly)
{
    ASSERT_TRUE(man->LoadData(1));
    man->SetInEdit(true);
    // Changes the row behind the binder's back. If the update wrote every row, the "ъгъл" loaded
    // earlier would overwrite this text.
    Db().ExecSql("update t_adr set a_comment='отвън' where a_id=1");
    typeNumber("12В");   // still focused: the edit counts
    EXPECT_TRUE(man->IsChanged(editorNumber));
    EXPECT_FALSE(man->IsChanged(editorComment));
    // The result counts the columns written, not the table rows: one here, and two in the
    // insert-state test below, where number and flag are both filled.
    EXPECT_EQ(man->UpdateData(), 1);
    EXPECT_EQ(Scalar("select a_number||'|'||a_comment from t_adr where a_id=1"), "12В|отвън");
    // a row emptied by the user becomes NULL
    key(editorDate, Qt::Key_Delete);
    EXPECT_EQ(man->UpdateData(1), 1);
    EXPECT_EQ(Scalar("select coalesce(to_char(a_date,'YYYY'),'NULL') from t_adr where a_id=1"), "NULL");
    // A successful update clears the changed marks, so repeating it has nothing to write and
    // returns 0.
    EXPECT_EQ(man->UpdateData(1), 0);
}

TEST_F(VGBinder, UpdateInTheInsertStateWritesEveryFilledRow)
{
    // Only the key is given, so a_comment starts with its default. It must still be there after
    // the update, because the comment row is empty and is skipped.
    Db().ExecSql("insert into t_adr(a_id) values (9)");
    man->ClearData();
    man->SetInInsert(true);
    editorNumber->SetValue("1");    // set by code, as an owner prefills
    editorFlag->SetValue("F");
    EXPECT_EQ(man->UpdateData(9), 2);
    EXPECT_EQ(Scalar("select a_number||'|'||a_flag||'|'||a_comment from t_adr where a_id=9"), "1|F|по подразбиране");
}

TEST_F(VGBinder, SearchConditionCoversTheFilledRowsWithParameters)
{
    man->ClearData();
    TParams p0;
    // With no row filled there is no condition at all, so a caller has to check for "" before
    // adding "where".
    EXPECT_EQ(man->GetSearchConditions(p0, 2), "");
    // City 0 and an empty number mean that the row is left empty. As the cases show, mode 0
    // matches the beginning, 1 any part and 2 the whole text, and only the whole match heeds
    // letter case.
    struct Case { int city; QString number; int mode; QList<int> want; };
    const Case cases[] = {
        {2, "", 2, {1, 3}},
        {2, "12", 0, {1}},
        {0, "12", 0, {1, 2}},
        {0, "2", 1, {1, 2}},
        {0, "12", 2, {}},
        {0, "12а", 2, {}},
        {0, "12а", 0, {1}},   // begins with: case does not matter
        {0, "'; drop table t_adr; --", 1, {}},
    };
    for (const Case& c : cases) {
        man->ClearData();
        if (c.city)
            editorCity->SetValue(c.city);
        if (!c.number.isEmpty())
            editorNumber->SetValue(c.number);
        TParams p;
        const QString cond = man->GetSearchConditions(p, c.mode);
        // Each filled row adds exactly one parameter: city 2 with number "12" gives two, either
        // one alone gives one.
        EXPECT_EQ(p.Count(), (c.city ? 1 : 0) + (c.number.isEmpty() ? 0 : 1));
        // The value must travel in p and never in the text. The case searching for "2" leaves the
        // city empty, since a second placeholder, $2, would itself contain that digit.
        if (!c.number.isEmpty())
            EXPECT_FALSE(cond.contains(c.number));
        EXPECT_EQ(ids(cond, p), c.want) << cond.toStdString();
    }
    EXPECT_EQ(Count("t_adr"), 3);
    man->ClearData();
    // A date and a flag are matched even in mode 0, and together they leave only row 1.
    editorDate->SetValue(EncodeDate(2026, 4, 1).Value);
    editorFlag->SetValue("T");
    TParams p;
    EXPECT_EQ(ids(man->GetSearchConditions(p, 0), p), QList<int>{1});
}

TEST_F(VGBinder, LeavingARowRunsTheHandlerAlsoWhenCodeMovesTheFocus)
{
    QList<QString> left;
    QObject::connect(vg.get(), &TcxVerticalGrid::FocusedRowChanged, [&](TcxEditorRow* prev, TcxEditorRow*) {
        // The first move has no previous row and is recorded as "-"; the second names the row
        // being left.
        left << (prev ? prev->Name() : QString("-"));
    });
    vg->SetFocusedRow(editorCity);
    vg->SetFocusedRow(editorNumber);   // code moves on, as the address editor's setters do
    EXPECT_EQ(left, (QList<QString>{"-", "editorCity"}));
    // Enter and Tab move to the next cell, skipping hidden rows
    editorComment->SetVisible(false);
    // The next row in order would be the comment, but it is hidden, and the category header is no
    // stop either, so focus lands on the date.
    key(editorNumber, Qt::Key_Return);
    EXPECT_EQ(vg->FocusedRow(), editorDate);
    key(editorDate, Qt::Key_Tab);
    EXPECT_EQ(vg->FocusedRow(), editorFlag);
    EXPECT_EQ(left.last(), "editorDate");
    // a handler may take a key for itself (Ctrl+Enter on a row)
    int ctrlEnter = 0;
    QObject::connect(vg.get(), &TcxVerticalGrid::EditorKeyDown, [&](TcxEditorRow* row, QKeyEvent* e) {
        if (row == editorFlag && e->key() == Qt::Key_Return && e->modifiers() & Qt::ControlModifier) {
            ++ctrlEnter;
            e->accept();
        }
    });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(editorFlag->Editor(), &e);
    EXPECT_EQ(ctrlEnter, 1);
    EXPECT_EQ(vg->FocusedRow(), editorFlag);
}

TEST_F(VGBinder, LeavingAfterAnEditMarksTheRowChanged)
{
    ASSERT_TRUE(man->LoadData(2));
    man->SetInEdit(true);
    vg->SetFocusedRow(editorNumber);
    // Being changed depends on the edit having happened, not on a comparison with the loaded text.
    // Row 2 already holds "12Б", yet the column is written and counted.
    typeNumber("12Б");   // typed back the same text
    vg->SetFocusedRow(editorComment);
    EXPECT_TRUE(man->IsChanged(editorNumber));
    EXPECT_EQ(man->UpdateData(), 1);
}

TEST_F(VGBinder, TextRowKeepsItsLengthLimitAndRowsHideAndCollapse)
{
    // Thirty characters set by code are cut to the limit of 24, the width of the column.
    editorNumber->SetValue(QString(30, QChar('9')));
    EXPECT_EQ(editorNumber->Value().toString().size(), 24);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorNumber->Editor())->maxLength(), 24);
    editorComment->SetMaxLength(5);
    auto* pe = qobject_cast<QPlainTextEdit*>(editorComment->Editor());
    // QPlainTextEdit has no length limit of its own, so the row trims after the text arrives, and
    // value and editor must both end at five characters.
    pe->setPlainText("123456789");   // as typed or pasted
    EXPECT_EQ(editorComment->Value().toString(), "12345");
    EXPECT_EQ(pe->toPlainText(), "12345");
    catMore->SetExpanded(false);
    EXPECT_FALSE(catMore->Expanded());
    catMore->SetExpanded(true);
    EXPECT_TRUE(catMore->Expanded());
    editorDate->SetVisible(false);
    EXPECT_FALSE(editorDate->Visible());
    // Lookup by name ignores case and still finds a row that is hidden.
    EXPECT_EQ(vg->RowByName("EDITORDATE"), editorDate);
}

TEST_F(VGBinder, RendersReadably)
{
    ASSERT_TRUE(man->LoadData(1));
    vg->OnDrawValue = [](const TcxEditorRow& r) { return r.IsNull() ? QBrush(QColor(255, 220, 220)) : QBrush(); };
    // Leaves one empty row in the picture, so the brush for null values has something to colour.
    editorComment->Clear();
    vg->SetRowHeaderWidth(170);
    vg->show();
    // Lets the pending show and layout events run before the picture is taken. Only its width is
    // checked; the image is saved to be looked at.
    QApplication::processEvents();
    const QImage img = vg->grab().toImage();
    EXPECT_EQ(img.width(), 420);
    img.save(tbxtest::ShotPath("vgrid.png"));
    vg->hide();
}

// Table and column names go into the statements' text, so a name that is not a
// plain identifier is refused before anything runs; the binder keeps its table.
TEST_F(VGBinder, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // Covers a second statement, an added clause, an empty name, a leading digit, a hyphen and a
    // quoted name, each tried as table, key column and editor column.
    for (const char* bad : {"t_adr; drop table t_adr", "t_adr where 1=1", "", "1adr", "t-adr", "\"t_adr\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(man->InitDBPart(&Db(), bad, "a_id", "t_gen_adr"), EProgramError);
        EXPECT_THROW(man->InitDBPart(&Db(), "t_adr", bad, "t_gen_adr"), EProgramError);
        EXPECT_THROW(man->SetEditorFieldName(editorNumber, bad, ftString), EProgramError);
    }
    EXPECT_EQ(Count("t_adr"), 3);
    man->ClearData();
    man->SetInInsert(true);
    typeNumber("9");
    // Getting 500 shows that none of the refused calls took a number from the sequence, and the
    // "9" below that the old column mapping still holds.
    EXPECT_EQ(man->InsertData(), 500);
    EXPECT_EQ(Scalar("select a_number from t_adr where a_id=500"), "9");
}
