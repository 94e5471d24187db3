// The object report: its statement over a register of objects in two zones
// and without a zone, the holder it shows, the last protocol of an object, and
// the status lists of its settings.
#include "vnobjects/report/frmSprawki.h"
#include "vnobjects/object/frmuVNObject.h"
#include "vnobjects/tests/vno_fixture.h"
#include "zeda/subforms/ufrmAddress.h"

#include "host/comps/HostDialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/plugrt/TOTune.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "tests/support/XlsxRows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vnobjects;
using namespace vnotest;

// Texts in the failure messages as the clerk reads them.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Both overloads stand in the global namespace because GoogleTest looks PrintTo up through the
// argument's own namespace, and Qt's string types live in the global one. Inside the anonymous
// namespace below they would not be found that way.
void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// Adds to the sample register what ordering and status tests need: a second zone, objects without
// a zone, objects without a status, and ids that do not follow the order of insertion.
class ObjReportTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Brings objects 501 (zone 641, status 880003) and 502 (no zone, no status), on which the
        // expected lists below count.
        InsertSampleRegister();
        // Entered out of id order, so that only the ordering puts them in line.
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880005, 13000005, 8, 'Категоризиран'), (880006, 13000005, 9, 'Некатегоризиран')");
        Exec("insert into zone_nom (zn_id, zn_txt) values (642, 'Запад')");
        // With the sample this makes zone 641 hold 501, 503 and 505, zone 642 hold 504, and no
        // zone hold 502 and 506. Status 880005 is on 503 and 506, 880006 on 504, none on 502 and
        // 505. Changing a row here changes the expected ids of nearly every test in the file.
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type, vnobj_zone, vnobj_currstatut) values "
             "(505, 'Хостел Лале', 880001, 641, null), (503, 'Вила Роза', 880001, 641, 880005), "
             "(504, 'Бунгала Запад', 880001, 642, 880006), (506, 'Стаи Мира', 880001, null, 880005)");
    }
};

// Runs the statement straight on the database with no form, so a failure here points at the SQL
// and not at the grid.
class ObjReportSqlTest : public ObjReportTest {
protected:
    // vnobj_id:rn:rnbyraj of every row, in the order the statement gives them.
    QStringList Numbering(const QString& where = QString(), bool lastProtocol = false)
    {
        // An empty condition means the whole register; the second argument asks for the columns of
        // the last protocol.
        auto ds = Db().GetDS(QString(), ObjReportSql(where, lastProtocol));
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName("vnobj_id").AsString() + ":" + ds->FieldByName("rn").AsString() + ":"
                       + ds->FieldByName("rnbyraj").AsString();
        return out;
    }
};

} // namespace

// rn runs through the whole result, rnbyraj starts again at 1 with each zone. 504 is fourth
// overall but first of zone 642, hence 504:4:1. Objects without a zone come last and are numbered
// together as one group: 502:5:1, then 506:6:2.
TEST_F(ObjReportSqlTest, EveryObjectIsNumberedByZoneAndWithinAZoneByItsId)
{
    EXPECT_EQ(Numbering(), QStringList({"501:1:1", "503:2:2", "505:3:3", "504:4:1", "502:5:1", "506:6:2"}));
    // A condition narrows the rows before they are numbered.
    EXPECT_EQ(Numbering("vnobj_currstatut in (880005)"), QStringList({"503:1:1", "506:2:1"}));
}

// Checks each joined text on the fully filled object, then the object with nothing linked, which
// must keep its row instead of dropping out of the joins.
TEST_F(ObjReportSqlTest, TheHolderIsTheLinkedCorrespondentWithTheLargestIdAndProtocolsAreCounted)
{
    auto ds = Db().GetDS(QString(), ObjReportSql(QString(), false));
    // Locate moves the cursor to the row. It is an ASSERT because the reads below would otherwise
    // test some other object.
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("cor_name").AsString(), "Родина Турс ЕООД");
    EXPECT_EQ(ds->FieldByName("cor_egn").AsString(), "204567890");
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("toobjtype").AsString(), "Хотел");
    EXPECT_EQ(ds->FieldByName("objcateg").AsString(), "3 звезди");
    EXPECT_EQ(ds->FieldByName("toobjstatut").AsString(), "Действащ");
    EXPECT_EQ(ds->FieldByName("strttype").AsString(), "бул.");
    EXPECT_EQ(ds->FieldByName("strt_txt").AsString(), "Витоша");
    EXPECT_EQ(ds->FieldByName("mun_txt").AsString(), "Столична");
    EXPECT_EQ(ds->FieldByName("city_txt").AsString(), "София");
    EXPECT_EQ(ds->FieldByName("rj_text").AsString(), "Средец");
    EXPECT_EQ(ds->FieldByName("nbh_txt").AsString(), "Центъра");
    EXPECT_EQ(ds->FieldByName("zn_txt").AsString(), "Център");
    EXPECT_EQ(ds->FieldByName("adr_comment").AsString(), "вход от двора");
    // No linked correspondent leaves the holder null, while the number of protocols still reads 0.
    ASSERT_TRUE(ds->Locate("vnobj_id", kBareObjId));
    EXPECT_TRUE(ds->FieldByName("cor_name").IsNull());
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 0);
}

// The last protocol is picked by date first and by the larger id when the dates tie. Both halves
// are checked on the same pair, 9002 from the sample and 9003 added here.
TEST_F(ObjReportSqlTest, OfTwoProtocolsOfOneDateTheLaterRegisteredIsTheLast)
{
    Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values (9003, 'КП-8', '2024-04-10 12:00', 13)");
    Exec("insert into totessaro (tts_id, tts_protdate, tts_objid, tts_is_working, tts_beds) "
         "values (9003, '2024-04-10 10:15:00', 501, 'F', 12)");
    // Gives 9002 the opposite values of 9003 (T and 30 against F and 12), so the columns read
    // below tell which protocol the row was built from.
    Exec("update totessaro set tts_is_working = 'T', tts_beds = 30 where tts_id = 9002");
    auto ds = Db().GetDS(QString(), ObjReportSql(QString(), true));
    // Still one row per object, although 501 now has two protocols; a plain join would give seven
    // rows.
    EXPECT_EQ(ds->RecordCount(), 6);
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("tts_id").AsInteger(), 9003);
    EXPECT_EQ(ds->FieldByName("tts_beds").AsInteger(), 12);
    // The count covers both protocols even though the row shows only one of them.
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 2);
    // 9003 was entered without a status, so its text is empty. The status text of 9002 appearing
    // here would mean that columns of two protocols were mixed.
    EXPECT_EQ(ds->FieldByName("ttsstatut").AsString(), "");
    // A later date wins over a larger id.
    Exec("update totessaro set tts_protdate = '2024-04-11' where tts_id = 9002");
    ds = Db().GetDS(QString(), ObjReportSql(QString(), true));
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("tts_id").AsInteger(), 9002);
    EXPECT_EQ(ds->FieldByName("ttsstatut").AsString(), "Действащ");
    // An object without protocols stays in the list with null protocol columns.
    ASSERT_TRUE(ds->Locate("vnobj_id", kBareObjId));
    EXPECT_TRUE(ds->FieldByName("tts_id").IsNull());
}

// Needs no database, hence TEST and not a fixture. The text is cut at commas, each piece is
// trimmed, and empty pieces and repeated ids are dropped: " 3, 7 ,3," gives 3 and 7. A piece that
// is not a positive whole number within the range of int goes to Bad as written, as "-2", "0" and
// "99999999999" do.
TEST(ObjReportSettings, StatusListsAreReadAsWholeNumbers)
{
    struct Case {
        const char* text;
        std::vector<int> ids;
        // Rejected pieces in the order they stand in the text; the form quotes them in its
        // message.
        QStringList bad;
    };
    const Case cases[] = {
        {"", {}, {}},
        {" , ", {}, {}},
        {"880005", {880005}, {}},
        {" 3, 7 ,3,", {3, 7}, {}},
        {"1,2;drop table x", {1}, {"2;drop table x"}},
        {"5) or (1=1", {}, {"5) or (1=1"}},
        {"4,-2,0,x", {4}, {"-2", "0", "x"}},
        {"99999999999", {}, {"99999999999"}},
    };
    for (const Case& c : cases) {
        const TStatusIdList l = ParseStatusIdList(QString::fromUtf8(c.text));
        EXPECT_EQ(l.Ids, c.ids) << c.text;
        EXPECT_EQ(l.Bad, c.bad) << c.text;
        // IsEmpty means neither ids nor rejected pieces. A list of nothing but rubbish is
        // therefore not empty, which lets a setting that was never made be told from one that
        // cannot be read.
        EXPECT_EQ(l.IsEmpty(), c.ids.empty() && c.bad.isEmpty()) << c.text;
    }
}

namespace {

// Typed key by key, as a clerk types it.
void typeText(QWidget* w, const QString& text)
{
    // Focus goes to the field first, and the text is added to what it already holds. A test that
    // types twice into one field clears it in between.
    w->setFocus();
    for (QChar ch : text) {
        // The key code stays 0 and the character travels in the event's text, so Cyrillic letters
        // and digits go the same way whatever the keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        // sendEvent handles the event before it returns, so the field holds the whole text when
        // the loop ends.
        QApplication::sendEvent(w, &press);
    }
}

// A double click as the window system delivers it: a click, then the second
// press as a double click.
void doubleClick(QWidget* w, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    // Qt reports a double click as press, release, double click, release. The second press never
    // comes as a plain MouseButtonPress.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        // The fifth argument is the button that caused the event, the sixth the buttons still held
        // after it; hence NoButton on the two releases.
        QMouseEvent e(t, local, global, Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// Drives the report form through its own widgets. The helpers read the grid as it is shown, so
// hidden columns and the order of the view count.
class ObjReportForm : public ObjReportTest {
protected:
    // Without an argument the form works for the fixture's user; another context stands for
    // another user and must outlive the form. The form is not shown, so tests that do not call
    // show() ask isVisibleTo(form) and not isVisible().
    std::unique_ptr<TfrmObjReport> MakeForm(tbx::tHQExpBase* context = nullptr)
    {
        auto f = std::make_unique<TfrmObjReport>();
        f->Init(context ? context : hqe.get());
        f->resize(1280, 860);
        return f;
    }
    // Setting 1 holds the statuses of categorized objects, 2 those of uncategorized ones. The
    // upsert lets a loop call this again for the same number.
    void SetSetting(int n, const QString& text)
    {
        tbx::TParams prm;
        // The text is bound as a parameter, so quotes, brackets and semicolons in a test value are
        // stored exactly as given. Only the number is written into the statement.
        prm.Add("t", tbx::ftString, text);
        Db().ExecSql(QStringLiteral("insert into hsettings (hsid, hs_num, hs_text) values (17000001, %1, :t) "
                                    "on conflict (hsid, hs_num) do update set hs_text = excluded.hs_text")
                         .arg(n),
                     &prm);
    }
    // The texts of the shown column with that caption, top to bottom.
    static QStringList Cells(const TfrmObjReport& f, const QString& caption)
    {
        // The model may be missing when nothing has been searched yet; the loop then does not run
        // and the failure below reports it.
        const QAbstractItemModel* m = f.grdResult->model();
        for (int c = 0; m && c < m->columnCount(); ++c) {
            // Hidden columns are passed over, so a field that the grid holds but does not show
            // counts as absent.
            if (f.grdResult->isColumnHidden(c) || m->headerData(c, Qt::Horizontal).toString() != caption)
                continue;
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->data(m->index(r, c)).toString();
            return out;
        }
        // ASSERT and FAIL cannot be used in a function that returns a value. This records the
        // failure and goes on with an empty list.
        ADD_FAILURE() << "no shown column " << caption.toStdString();
        return {};
    }
    // Takes the ids from the data set and not from a cell, because vnobj_id need not be a shown
    // column. They come in the order of the view; before the first search the list is empty.
    static QStringList Ids(const TfrmObjReport& f)
    {
        QStringList out;
        tbx::TDataSet* ds = f.grdResult->DataSet();
        if (!ds)
            return out;
        for (int r : f.grdResult->DataRowsInViewOrder())
            out << ds->StringAt(r, ds->FieldIndex("vnobj_id"));
        return out;
    }
    // The row's place in the view from 0, or -1 when the object is not listed. It is not the row
    // of the data set; DataRowAt translates between the two.
    static int ViewRowOf(const TfrmObjReport& f, int objId)
    {
        const QStringList ids = Ids(f);
        return int(ids.indexOf(QString::number(objId)));
    }
    // Captions of the last protocol's columns, known by their prefix. "КП - Дата" is left out, so
    // that the rest can be compared with LastProtocolColumns().
    static QStringList ProtocolCaptions(const TfrmObjReport& f)
    {
        QStringList out;
        for (const QString& c : f.grdResult->ColumnCaptions())
            if (c.startsWith("КП - ") && c != "КП - Дата")
                out << c;
        return out;
    }
    // Answers the messages and modal windows a test expects and records each call. As a fixture
    // member it outlives the form, which is a local of the test.
    tbx::TScriptedDialogs dlg;
};

} // namespace

// The same order and numbers as the statement gives, now read from the grid after a search in the
// chooser.
TEST_F(ObjReportForm, SearchWithNoCriteriaListsEveryObjectByZoneAndObjectId)
{
    auto f = MakeForm();
    f->SetShowMode(smChooseObject);
    f->btnSearch->click();
    // 505 stands before 504 because the zone decides before the id; 502 and 506 close the list for
    // want of a zone.
    EXPECT_EQ(Ids(*f), QStringList({"501", "503", "505", "504", "502", "506"}));
    EXPECT_EQ(Cells(*f, "№ по ред"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Cells(*f, "№ по ред-райони"), QStringList({"1", "2", "3", "1", "1", "2"}));
    // The caption ends with a space, here and in the column list. Cells compares whole captions,
    // so the space must stay.
    EXPECT_EQ(Cells(*f, "Име на обекта "), QStringList({"Хотел \"Родина\" & Ко", "Вила Роза", "Хостел Лале",
                                                         "Бунгала Запад", "Къща за гости Бор", "Стаи Мира"}));
    // Of the two holders of the first object the later correspondent is shown.
    EXPECT_EQ(Cells(*f, "Фирма, стопанисваща обекта").value(0), "Родина Турс ЕООД");
    EXPECT_EQ(Cells(*f, "EИК").value(0), "204567890");
    EXPECT_EQ(Cells(*f, "Брой констативни протоколи"), QStringList({"1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Cells(*f, "Адр. Вид Улица").value(0), "бул.");
    // The second row is 503, whose status 880005 reads "Категоризиран".
    EXPECT_EQ(Cells(*f, "Статут").value(1), "Категоризиран");

    // Every entry of the column list is shown, the zone's number under both of
    // its captions. No field outside the list, no protocol column.
    const QStringList shown = f->grdResult->ColumnCaptions();
    // Equal size together with the loop below shows that nothing beyond the list has crept in; the
    // loop alone would let an extra column pass.
    EXPECT_EQ(shown.size(), int(ObjReportColumns().size()));
    for (const TReportColumn& c : ObjReportColumns())
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.Caption))) << c.Caption;
    EXPECT_EQ(Cells(*f, "№ район"), Cells(*f, "Район Номер"));
    EXPECT_TRUE(ProtocolCaptions(*f).isEmpty());
    // However long its texts, no shown column may be wider than 300 pixels.
    for (int c = 0; c < f->grdResult->model()->columnCount(); ++c)
        if (!f->grdResult->isColumnHidden(c))
            EXPECT_LE(f->grdResult->columnWidth(c), 300) << c;
}

// The criteria's address editor requires nothing: its empty cells look
// neutral, not the light red that asks an object's address to be filled.
TEST_F(ObjReportForm, TheCriteriasEmptyAddressCellsLookNeutral)
{
    auto f = MakeForm();
    TfrmAddress& criteria = *f->CriteriaForm()->AddressEditor();
    // The colours below mean something only while the cell is really empty.
    ASSERT_TRUE(criteria.editorNumber->IsNull());
    EXPECT_EQ(criteria.vgAddress->OnDrawValue(*criteria.editorNumber).color(), TfrmAddress::FilledCellColor());
    EXPECT_EQ(criteria.vgAddress->OnDrawValue(*criteria.editorStreet4Search).color(), TfrmAddress::FilledCellColor());
    // An object's own address asks for its empty cells.
    TfrmVNObject object;
    // InitForm comes before SetShowMode, the order the same form needs in both of its uses.
    object.InitForm(hqe.get());
    object.SetShowMode(osmNew);
    TfrmAddress& own = *object.AddressEditor();
    EXPECT_EQ(own.vgAddress->OnDrawValue(*own.editorNumber).color(), TfrmAddress::EmptyCellColor());
    // The same object form turned into criteria.
    object.SetShowMode(osmSearch);
    EXPECT_EQ(own.vgAddress->OnDrawValue(*own.editorNumber).color(), TfrmAddress::FilledCellColor());
}

// Goes through name, status and holder in turn, clearing in between, and uses the search buttons
// of both modes.
TEST_F(ObjReportForm, TheCriteriaOfTheObjectAndItsHolderNarrowTheList)
{
    auto f = MakeForm();
    TfrmVNObject& crit = *f->CriteriaForm();
    // The criteria form lends its panels to the two criteria sheets.
    EXPECT_TRUE(f->tsObject->isAncestorOf(crit.grpObj));
    EXPECT_TRUE(f->tsHolder->isAncestorOf(crit.bgbCorDetail));
    EXPECT_EQ(f->pgcCriteria->currentWidget(), f->tsObject);

    // Only 501 has "Хотел" in its name; "Хостел Лале" is the near miss that must stay out.
    typeText(crit.edObjName, "Хотел");
    f->btnMakeReport->click();
    EXPECT_EQ(Ids(*f), QStringList({"501"}));

    f->SetShowMode(smChooseObject);
    f->btnClearCriteria->click();
    EXPECT_EQ(crit.edObjName->text(), "");
    // Two ticked statuses mean either of them: 503 and 506 have the first, 504 the second. The
    // numbers are given anew, 1 to 3, not kept from the full list.
    crit.cmbStatus->SetCheckedItemsbyids("880005,880006");
    f->btnSearch->click();
    EXPECT_EQ(Ids(*f), QStringList({"503", "504", "506"}));
    EXPECT_EQ(Cells(*f, "№ по ред"), QStringList({"1", "2", "3"}));

    // Clearing must untick the statuses too. 501 has neither of them, so a tick left behind would
    // make the next search come back empty.
    f->btnClearCriteria->click();
    typeText(crit.edCorEIK, "204567890");
    f->btnSearch->click();
    EXPECT_EQ(Ids(*f), QStringList({"501"}));
    // Not one of the searches may have asked or told the clerk anything.
    EXPECT_EQ(dlg.Calls().size(), 0u);
}

// Enter must work from fields on both criteria sheets, although these belong to the criteria form
// and are only lent to this one. Return and the keypad's Enter are different keys in Qt, so both
// are pressed.
TEST_F(ObjReportForm, EnterInACriterionRunsTheSearch)
{
    auto f = MakeForm();
    f->SetShowMode(smChooseObject);
    TfrmVNObject& crit = *f->CriteriaForm();
    typeText(crit.edObjName, "Хотел");
    QTest::keyClick(crit.edObjName, Qt::Key_Return);
    EXPECT_EQ(Ids(*f), QStringList({"501"}));

    // The same from a field of the holder's sheet, after the criteria were cleared.
    f->btnClearCriteria->click();
    typeText(crit.edCorEIK, "204567890");
    QTest::keyClick(crit.edCorEIK, Qt::Key_Return);
    EXPECT_EQ(Ids(*f), QStringList({"501"}));
    // typeText adds to the field, so the earlier number has to go first.
    crit.edCorEIK->clear();
    typeText(crit.edCorEIK, "999999999");
    QTest::keyClick(crit.edCorEIK, Qt::Key_Enter);
    // A number nobody has empties the grid without a message.
    EXPECT_TRUE(Ids(*f).isEmpty());
    EXPECT_EQ(dlg.Calls().size(), 0u);
}

TEST_F(ObjReportForm, TheClerksColumnChoiceDecidesWhatIsShown)
{
    auto f = MakeForm();
    // The check list has one entry for each report column in the same order, so the indexes below
    // are places in ObjReportColumns(). The ASSERT guards them.
    ASSERT_EQ(f->clbFields->Count(), int(ObjReportColumns().size()));
    for (int i = 0; i < f->clbFields->Count(); ++i)
        EXPECT_TRUE(f->clbFields->Checked(i)) << i;
    EXPECT_EQ(f->clbFields->ItemText(0), "Име на обекта ");
    f->clbFields->SetChecked(3, false);    // "Адрес"
    f->clbFields->SetChecked(10, false);   // "Район Номер": the zone stays under its second entry
    // The ticks are read when the report is made.
    f->btnMakeReport->click();
    const QStringList shown = f->grdResult->ColumnCaptions();
    EXPECT_FALSE(shown.contains("Адрес"));
    EXPECT_FALSE(shown.contains("Район Номер"));
    EXPECT_TRUE(shown.contains("№ район"));
    // Exactly the two unticked columns are gone. The two zone number entries share one field but
    // are switched separately.
    EXPECT_EQ(shown.size(), int(ObjReportColumns().size()) - 2);
}

// Each ready-made report lists the objects whose status is named in its setting. A setting that is
// empty or has a piece that is not an id is refused with a message, and the grid keeps what it
// showed.
TEST_F(ObjReportForm, ReadyMadeReportsFollowTheirSettings)
{
    struct Case {
        const char* categorized;
        const char* uncategorized;
        QStringList categorizedIds, uncategorizedIds;   // empty: refused, the grid stays
        const char* categorizedText;
        const char* uncategorizedText;
    };
    // First nothing set; then good lists with stray blanks; then lists with unreadable pieces. In
    // the last case "1" alone would be a valid id, yet the whole list is refused and the message
    // quotes only the rejected piece.
    const Case cases[] = {
        {"", "", {}, {},
         "Не е направена настройка за идентификатори номенклатура статут за категоризирани обекти",
         "Не е направена настройка за идентификатори номенклатура статут за НЕкатегоризирани обекти"},
        {"880005", " 880006 , 880003", {"503", "506"}, {"501", "504"}, "", ""},
        {"1,2;drop table x", "880006) or (1=1", {}, {},
         "Настройката „ID на статути за категоризирани обекти“ съдържа стойности, които не са идентификатори: "
         "2;drop table x",
         "Настройката „ID на статути за НЕкатегоризирани обекти“ съдържа стойности, които не са идентификатори: "
         "880006) or (1=1"},
    };
    // The table named in the third case's text; the end of the test checks that it is still there.
    Exec("create table x (a integer)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categorized);
        SetSetting(1, QString::fromUtf8(c.categorized));
        SetSetting(2, QString::fromUtf8(c.uncategorized));
        // The settings are stored first and each case gets a form of its own, so no rows or
        // settings carry over.
        auto f = MakeForm();
        f->btnMakeReport->click();
        // All six objects are listed first. A refused report must leave exactly these rows.
        ASSERT_EQ(Ids(*f).size(), 6);
        // The message is announced only when a refusal is expected.
        if (c.categorizedIds.isEmpty())
            dlg.Answer(tbx::mrOk, QString::fromUtf8(c.categorizedText));
        f->btnCategorized->click();
        EXPECT_EQ(Ids(*f), c.categorizedIds.isEmpty() ? QStringList({"501", "503", "505", "504", "502", "506"})
                                                      : c.categorizedIds);
        if (c.uncategorizedIds.isEmpty())
            dlg.Answer(tbx::mrOk, QString::fromUtf8(c.uncategorizedText));
        f->btnUncategorized->click();
        // A refusal leaves the rows of the step before: those of the categorized report if it ran,
        // otherwise all six.
        EXPECT_EQ(Ids(*f), c.uncategorizedIds.isEmpty() ? (c.categorizedIds.isEmpty()
                                                               ? QStringList({"501", "503", "505", "504", "502", "506"})
                                                               : c.categorizedIds)
                                                        : c.uncategorizedIds);
        // An announced message that never came would still be pending.
        EXPECT_EQ(dlg.Pending(), 0);
    }
    // to_regclass gives null for a table that does not exist, so "x" proves that it survived.
    EXPECT_EQ(Scalar("select to_regclass('x')::text"), "x");
}

TEST_F(ObjReportForm, ObjectsWithoutStatusFromTheSpecialMenu)
{
    auto f = MakeForm();
    // The menu opens at a place on the screen, so the form has to be shown for the comparison with
    // the button's lower edge.
    f->show();
    f->btnSpecial->click();
    ASSERT_TRUE(f->pmSpecial->isVisible());
    const QPoint below = f->btnSpecial->mapToGlobal(QPoint(0, f->btnSpecial->height()));
    // Two pixels are allowed for the frame of the menu.
    EXPECT_LE(std::abs(f->pmSpecial->geometry().top() - below.y()), 2);
    ASSERT_EQ(f->pmSpecial->actions().size(), 1);
    EXPECT_EQ(f->miNoStatus->text(), "Обекти без статут");
    f->miNoStatus->trigger();
    // 505 comes before 502 although its id is larger: it has a zone and 502 has none.
    EXPECT_EQ(Ids(*f), QStringList({"505", "502"}));
    // An open popup takes mouse and keys for itself, so it is closed before the form goes.
    f->pmSpecial->hide();
}

TEST_F(ObjReportForm, TheLastProtocolGivesItsColumnsAndOneRowPerObject)
{
    Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values (9003, 'КП-8', '2024-04-10 12:00', 13)");
    // One value of each kind that is shown differently: F, T, a blank, a number and a status id.
    // The update below gives 9002 the opposite flags, so a row built from the wrong protocol shows
    // at once.
    Exec("insert into totessaro (tts_id, tts_protdate, tts_objid, tts_is_working, tts_has_wc, tts_has_sink, tts_beds, "
         "tts_statut) values (9003, '2024-04-10 10:15:00', 501, 'F', 'T', ' ', 12, 880005)");
    Exec("update totessaro set tts_is_working = 'T', tts_has_wc = 'F', tts_beds = 30 where tts_id = 9002");
    auto f = MakeForm();
    f->btnMakeReport->click();
    // Without the tick no protocol column appears, though protocols exist.
    EXPECT_TRUE(ProtocolCaptions(*f).isEmpty());

    f->chkLastProt->click();
    f->btnMakeReport->click();
    // 501 has two protocols and still takes one row, and the objects without any stay listed.
    EXPECT_EQ(Ids(*f), QStringList({"501", "503", "505", "504", "502", "506"}));
    QStringList expected;
    for (const TReportColumn& c : LastProtocolColumns())
        expected << QString::fromUtf8(c.Caption);
    QStringList shown = ProtocolCaptions(*f);
    // Both lists are sorted because the test asks which columns are there, not in what order they
    // stand.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Cells(*f, "КП - Брой легла"), QStringList({"12", "", "", "", "", ""}));
    // F reads "Не" and T reads "Да". An object without a protocol shows nothing, so a missing
    // answer is not taken for a no.
    EXPECT_EQ(Cells(*f, "КП - Обектът работи  с  клиенти"), QStringList({"Не", "", "", "", "", ""}));
    EXPECT_EQ(Cells(*f, "КП - Тоалетна чиния с промивно у-во").value(0), "Да");
    // A blank flag is neither yes nor no and is passed on as it is.
    EXPECT_EQ(Cells(*f, "КП - Мивка със студена и топла вода").value(0), " ");
    EXPECT_EQ(Cells(*f, "КП - Статут по КП").value(0), "Категоризиран");
    EXPECT_EQ(Cells(*f, "Брой констативни протоколи"), QStringList({"2", "0", "0", "0", "0", "0"}));
}

// The chooser ends with mrYes and the id of the object, or with mrNo and 0. It is opened twice on
// one form to show that the first choice does not last into the second.
TEST_F(ObjReportForm, TheChooserEndsWithTheChosenObjectOrWithNone)
{
    auto f = MakeForm();
    f->SetShowMode(smChooseObject);
    EXPECT_EQ(f->windowTitle(), "Тъсене и избор на туристически обект");
    EXPECT_EQ(f->lblHeader->text(), "Търсене на туристически обекти");
    EXPECT_TRUE(f->pnlChooser->isVisibleTo(f.get()));
    EXPECT_FALSE(f->pnlMiddle->isVisibleTo(f.get()));
    EXPECT_FALSE(f->pnlBottom->isVisibleTo(f.get()));
    EXPECT_EQ(f->CriteriaForm()->ShowMode(), 3);

    // "Избери" with nothing listed keeps the chooser open.
    dlg.Modal([&](QWidget& w) {
        EXPECT_EQ(&w, f.get());
        dlg.Answer(tbx::mrOk, "Не сте избрали обект");
        f->btnChoose->click();
        // mrNone means that the window has not been told to close, so the clerk can still search
        // and choose.
        EXPECT_TRUE(tbx::ModalResult(f.get()) == tbx::mrNone);
        f->btnSearch->click();
        // ViewRowOf counts rows as shown, SetCurrentDataRow wants the row of the data set, and
        // DataRowAt turns one into the other.
        f->grdResult->SetCurrentDataRow(f->grdResult->DataRowAt(ViewRowOf(*f, 504)));
        f->btnChoose->click();
        // Returning mrNone adds no result of its own, so the mrYes checked below comes from the
        // button.
        return tbx::mrNone;
    });
    EXPECT_EQ(tbx::ShowModal(f.get()), tbx::mrYes);
    EXPECT_EQ(f->GetSelectedObjId(), 504);

    dlg.Modal([&](QWidget&) {
        f->grdResult->SetCurrentDataRow(f->grdResult->DataRowAt(ViewRowOf(*f, 503)));
        f->btnCancelNew->click();
        return tbx::mrNone;
    });
    EXPECT_EQ(tbx::ShowModal(f.get()), tbx::mrNo);
    // A row was current when the window was cancelled, and 504 was chosen the time before; neither
    // may be given back.
    EXPECT_EQ(f->GetSelectedObjId(), 0);

    // Switches the same form from chooser to report without making a new one.
    f->btnToReports->click();
    EXPECT_EQ(f->ShowMode(), smSprawka);
    EXPECT_EQ(f->windowTitle(), "Справка туристически обекти");
    EXPECT_EQ(f->lblHeader->text(), "Изготване на справка за регистрирани обекти");
    EXPECT_FALSE(f->pnlChooser->isVisibleTo(f.get()));
    EXPECT_EQ(f->CriteriaForm()->ShowMode(), 3);
}

// The button is for administrators only. What they save must serve the open form at once, without
// making it anew.
TEST_F(ObjReportForm, TheStatusListsAreSetByAnAdministratorAndServeAtOnce)
{
    auto f = MakeForm();
    ASSERT_TRUE(f->btnTune->isVisibleTo(f.get()));
    dlg.Modal([&](QWidget& w) {
        // The cast to a reference throws if some other window was opened, so the test cannot go on
        // with the wrong one.
        auto& tune = dynamic_cast<tbx::TfrmTOTune&>(w);
        // The key is the hsid under which SetSetting stores the same two lists.
        EXPECT_EQ(tune.Key(), 17000001);
        EXPECT_EQ(tune.lblValue1->text(), "ID на статути за категоризирани обекти");
        EXPECT_EQ(tune.lblValue2->text(), "ID на статути за НЕкатегоризирани обекти");
        tune.edValue1->setText("880005");
        tune.btnSave->click();
        return tbx::mrNone;
    });
    f->btnTune->click();
    EXPECT_EQ(Scalar("select hs_text from hsettings where hsid = 17000001 and hs_num = 1"), "880005");
    // Pressed on the form that was made before the setting existed.
    f->btnCategorized->click();
    EXPECT_EQ(Ids(*f), QStringList({"503", "506"}));

    // A user of another class, with a context of his own. It is declared before the form that
    // works with it, so it is destroyed after it.
    const int clerk = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Служител', 2) returning res_id").toInt();
    tbx::tHQExpBase clerkContext(Db(), clerk);
    auto g = MakeForm(&clerkContext);
    EXPECT_FALSE(g->btnTune->isVisibleTo(g.get()));
    // Hiding the button is not enough: the method itself must refuse this user as well.
    g->btnTuneClick();   // pressed by code: nothing opens
    // The one call is the administrator's window from above.
    EXPECT_EQ(dlg.Calls().size(), 1u);
}

// Saving writes one file for each ticked format into the temporary folder and opens it; the files
// are then read back and compared with the grid.
TEST_F(ObjReportForm, TheResultIsSavedAsAWorkbookAndAPageAndOpened)
{
    QStringList opened;
    bool opens = true;
    // Takes the place of the desktop's program: it notes each path and answers as the test wishes.
    // It refers to two locals of this test, and the last line puts the former opener back.
    const tbx::TFileOpener previous = tbx::SetFileOpener([&](const QString& path) {
        opened << path;
        return opens;
    });
    auto f = MakeForm();
    f->clbFields->SetAllChecked(false);
    // Three columns are enough. They are found by caption in the saved file, so their order there
    // does not matter.
    f->clbFields->SetChecked(11, true);   // "№ по ред"
    f->clbFields->SetChecked(0, true);    // "Име на обекта "
    f->clbFields->SetChecked(4, true);    // "Фирма, стопанисваща обекта"
    f->btnMakeReport->click();
    EXPECT_TRUE(f->chkExcel->isChecked());
    // The workbook is ticked from the start, so this click adds the page and two files are
    // expected, workbook first.
    f->chkHTML->click();
    f->btnSave->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(".xlsx"));
    EXPECT_TRUE(opened[1].endsWith(".html"));
    for (const QString& p : opened)
        EXPECT_TRUE(p.startsWith(hqe->GetTempDir())) << p.toStdString();

    const std::vector<QStringList> rows = tbxtest::XlsxRows(opened[0]);
    // A heading and six objects.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], f->grdResult->ColumnCaptions());
    const int name = int(rows[0].indexOf("Име на обекта "));
    const int number = int(rows[0].indexOf("№ по ред"));
    const int holder = int(rows[0].indexOf("Фирма, стопанисваща обекта"));
    ASSERT_GE(name, 0);
    ASSERT_GE(number, 0);
    ASSERT_GE(holder, 0);
    EXPECT_EQ(rows[1].value(name), "Хотел \"Родина\" & Ко");
    EXPECT_EQ(rows[1].value(holder), "Родина Турс ЕООД");
    // Row 0 is the heading, so row 4 is the fourth object of the list, 504.
    EXPECT_EQ(rows[4].value(name), "Бунгала Запад");
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(rows[size_t(r)].value(number), QString::number(r));
    QFile page(opened[1]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The quotes and the ampersand of the name must be escaped in the page, while the workbook
    // gives them back unchanged.
    EXPECT_TRUE(html.contains("<td>Хотел &quot;Родина&quot; &amp; Ко</td>"));
    EXPECT_TRUE(html.contains("<th>Фирма, стопанисваща обекта</th>"));

    // A desktop with no program for the file is told where the file is.
    opens = false;
    // The second click takes the page off again, so only the workbook is saved and the opener is
    // asked once more, making three.
    f->chkHTML->click();
    dlg.Answer(tbx::mrOk, "Справката е записана в");
    f->btnSave->click();
    EXPECT_EQ(opened.size(), 3);
    tbx::SetFileOpener(previous);
}

// A double click opens the object in a modal viewer. The first row has no holder and brings a
// message as well; the second has one and brings none.
TEST_F(ObjReportForm, ADoubleClickShowsTheObjectOfTheRow)
{
    auto f = MakeForm();
    f->show();
    f->btnMakeReport->click();
    // Lets the layout settle, since the place of the cell is taken from the screen geometry.
    QApplication::processEvents();
    struct Press {
        int id;
        const char* name;
        bool holder;
    };
    TfrmVNObject* viewer = nullptr;
    for (const Press& p : {Press{503, "Вила Роза", false}, Press{kObjId, "Хотел \"Родина\" & Ко", true}}) {
        const QRect cell = f->grdResult->visualRect(f->grdResult->model()->index(ViewRowOf(*f, p.id), 1));
        // A cell scrolled out of sight would send the click to another place or to none.
        ASSERT_TRUE(f->grdResult->viewport()->rect().contains(cell.center()));
        if (!p.holder)
            dlg.Answer(tbx::mrOk, "Текущият обект няма ползвател");
        dlg.Modal([&](QWidget& w) {
            auto& o = dynamic_cast<TfrmVNObject&>(w);
            EXPECT_EQ(&o, f->ViewerForm());
            EXPECT_EQ(o.ObjectID(), p.id);
            EXPECT_EQ(o.edObjName->text(), QString::fromUtf8(p.name));
            return tbx::mrCancel;
        });
        doubleClick(f->grdResult->viewport(), cell.center());
        // Both the message, where one was announced, and the viewer must have come.
        EXPECT_EQ(dlg.Pending(), 0);
        // One viewer serves every row.
        if (viewer)
            EXPECT_EQ(f->ViewerForm(), viewer);
        viewer = f->ViewerForm();
    }
    // The viewer is an object form of its own, so looking at a row does not overwrite the
    // criteria.
    EXPECT_NE(viewer, f->CriteriaForm());
}

// Saves a picture of each sheet and mode and has each one checked for its looks, with the protocol
// columns on so that the grid is at its widest.
TEST_F(ObjReportForm, Pictures)
{
    auto f = MakeForm();
    f->show();
    f->chkLastProt->click();
    f->btnMakeReport->click();
    QApplication::processEvents();
    // Every caption of the form's own buttons and boxes is shown whole.
    const auto whole = [&](const char* mode) {
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            if (b->isVisible() && !f->CriteriaForm()->isAncestorOf(b) && !f->pgcCriteria->currentWidget()->isAncestorOf(b))
                EXPECT_GE(b->width(), b->sizeHint().width()) << mode << ": " << b->text().toStdString();
    };
    whole("report");
    ASSERT_TRUE(f->grab().save(tbxtest::ShotPath("objreport-report.png")));
    tbxtest::ExpectLooksRight(f.get());
    // The protocol columns lie to the right, so the grid is scrolled to its end before the
    // picture.
    f->grdResult->horizontalScrollBar()->setValue(f->grdResult->horizontalScrollBar()->maximum());
    ASSERT_TRUE(f->grab().save(tbxtest::ShotPath("objreport-protocol-columns.png")));
    tbxtest::ExpectLooksRight(f.get());
    f->pgcCriteria->setCurrentWidget(f->tsHolder);
    ASSERT_TRUE(f->grab().save(tbxtest::ShotPath("objreport-holder.png")));
    tbxtest::ExpectLooksRight(f.get());
    f->pgcCriteria->setCurrentWidget(f->tsFields);
    ASSERT_TRUE(f->grab().save(tbxtest::ShotPath("objreport-fields.png")));
    tbxtest::ExpectLooksRight(f.get());
    f->SetShowMode(smChooseObject);
    f->pgcCriteria->setCurrentWidget(f->tsObject);
    f->grdResult->horizontalScrollBar()->setValue(0);
    // The change of mode shows other panels; their widths can be measured only after the layout
    // has run.
    QApplication::processEvents();
    whole("chooser");
    ASSERT_TRUE(f->grab().save(tbxtest::ShotPath("objreport-chooser.png")));
    tbxtest::ExpectLooksRight(f.get());
}
