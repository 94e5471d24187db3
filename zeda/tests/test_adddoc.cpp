// The follow-up documents grid, bound to an owner's table as the act form binds
// it, and driven through its row editors as a user types.
#include "platform/ui/DateEdit.h"
#include "tests/support/TestShots.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/tests/test_ui_keys.h"

#include "host/grid/cxVGMan.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDir>
#include <QImage>

#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

using namespace tbx;
using namespace zeda;

namespace {

// Each test starts from an empty owner table with two districts in place. NewGrid binds a grid to
// that table, the static helpers work its row editors through focus, keys and clicks, and OwnerRow
// reads the stored row back for comparison. The helpers are void because ASSERT_ macros need that;
// a failed ASSERT_ leaves only the helper, and the calling test runs on.
class AddDocTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since every statement below goes through Db().
        DbTest::SetUp();
        // The owner's row, with the follow-up columns the act keeps.
        Db().ExecSql("create table fu_owner (fo_id integer primary key, fo_invnum text, fo_invdate timestamp, "
                     "fo_invsent char(1), fo_servnum text, fo_servdate timestamp, fo_servrajon text, "
                     "fo_objnum text, fo_objdate timestamp, fo_objcor text, fo_explnum text, fo_expldate timestamp, "
                     "fo_explcor text, fo_pdreqnum text, fo_pdreqdate timestamp, fo_pdreqrajonid integer, "
                     "fo_pdnum text, fo_pddate timestamp, fo_pdrajonid integer)");
        Db().ExecSql("insert into municipality(mun_id, mun_txt) values (217, 'Варна')");
        // The ids are generated by the database, so they are kept for the tests to compare with.
        // Both rows carry municipality 217 and 'T' because NewGrid filters its district list on
        // exactly these two values.
        rajonA_ = Scalar("insert into rajons(rj_text, rj_munid, rj_active) values ('Одесос', 217, 'T') returning rj_id").toInt();
        rajonB_ = Scalar("insert into rajons(rj_text, rj_munid, rj_active) values ('Приморски', 217, 'T') returning rj_id").toInt();
    }

    // Created and bound as its owner does it.
    std::unique_ptr<TfrmAddDocHolder> NewGrid()
    {
        auto g = std::make_unique<TfrmAddDocHolder>(&Db());
        // The table and its key column are named here; the loop below then ties each grid row to
        // one column of that table. updatedata later takes a value of this key.
        g->initdbpart("fu_owner", "fo_id");
        // Rows are looked up by name, and initfield throws EProgramError for a name it does not
        // know. Both spellings of the prefix, cxvge and cxVGe, occur among the row names, so copy
        // them exactly.
        const std::vector<std::tuple<const char*, const char*, TFieldType>> binds = {
            {"cxvgeInvNumber", "fo_invnum", ftString},      {"cxvgeInvDate", "fo_invdate", ftDateTime},
            {"cxvgeInvSent", "fo_invsent", ftString},       {"cxvgeServRajNum", "fo_servnum", ftString},
            {"cxvgeServRajData", "fo_servdate", ftDateTime}, {"cxvgeServRajon", "fo_servrajon", ftString},
            {"cxvgeObjNum", "fo_objnum", ftString},         {"cxvgeObjData", "fo_objdate", ftDateTime},
            {"cxvgeObjCor", "fo_objcor", ftString},         {"cxvgeExplNum", "fo_explnum", ftString},
            {"cxvgeExplData", "fo_expldate", ftDateTime},   {"cxvgeExplCor", "fo_explcor", ftString},
            {"cxVGePDReqNum", "fo_pdreqnum", ftString},     {"cxVGePDReqDate", "fo_pdreqdate", ftDateTime},
            {"cxVGePDReqRajonId", "fo_pdreqrajonid", ftInteger}, {"cxvgePDNum", "fo_pdnum", ftString},
            {"cxvgePDDate", "fo_pddate", ftDateTime},       {"cxvgePDRajonId", "fo_pdrajonid", ftInteger},
        };
        for (const auto& [row, col, type] : binds)
            g->initfield(row, col, type);
        TDataSetPtr rj = Db().GetDS("rj", "Select rj_id, rj_text from rajons where rj_munid = 217 and rj_active = 'T'");
        // Column 0 is the value that gets stored and column 1 the text that is shown: picking
        // "Приморски" writes its rj_id to fo_pdrajonid, and a stored id is displayed as the
        // district's name.
        g->cxvgePDRajonId->Properties()->LoadItemsFromDataSet(*rj, 0, 1);
        return g;
    }
    static void Type(TcxEditorRow* row, const QString& text)
    {
        auto* le = qobject_cast<QLineEdit*>(row->Editor());
        ASSERT_NE(le, nullptr) << row->Name().toStdString();
        le->setFocus();
        // Selecting everything first makes the typed text replace the old value instead of being
        // added to it.
        le->selectAll();
        zedatest::KeyClicks(le, text);
    }
    static void PickDate(TcxEditorRow* row, int y, int m, int d)
    {
        auto* de = qobject_cast<tbx::TDateEdit*>(row->Editor());
        ASSERT_NE(de, nullptr) << row->Name().toStdString();
        de->setFocus();
        de->UserSetDate(tbx::EncodeDate(y, m, d));
    }
    static void Tick(TcxEditorRow* row)
    {
        // The check box is looked up inside the row's editor, not cast from it as in the other
        // helpers. A click flips the state, so this ticks the row only when it was unticked
        // before.
        auto* ch = row->Editor()->findChild<QCheckBox*>();
        ASSERT_NE(ch, nullptr);
        ch->click();
    }
    static void PickItem(TcxEditorRow* row, int index)
    {
        auto* cb = qobject_cast<QComboBox*>(row->Editor());
        ASSERT_NE(cb, nullptr);
        cb->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to let the row see a user's pick.
        emit cb->activated(index);
    }
    // The user collapses or expands a category with the keyboard of the grid.
    static void Toggle(TfrmAddDocHolder& g, TcxCategoryRow* cat)
    {
        auto* tree = g.cxVGAddDocs->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == cat->Caption()) {
                tree->setFocus();
                tree->setCurrentItem(*it);
                // Left collapses an expanded item and Right expands a collapsed one, so each call
                // flips the category. The search ends here because the key press changes the
                // caption it matches on.
                zedatest::KeyClick(tree, cat->Expanded() ? Qt::Key_Left : Qt::Key_Right);
                return;
            }
        ADD_FAILURE() << "no category row " << cat->Caption().toStdString();
    }
    TDataSetPtr OwnerRow(int id)
    {
        // Every call runs the query again, so call it after updatedata; a dataset fetched earlier
        // is no proof of what was written.
        return Db().GetDS("wqOwner", QString("select * from fu_owner where fo_id = %1").arg(id));
    }

    int rajonA_ = 0, rajonB_ = 0;
};

// Hidden categories are listed as well: the request letter appears here although its Visible() is
// false.
QStringList captions(const TfrmAddDocHolder& g)
{
    QStringList out;
    for (const auto& c : g.cxVGAddDocs->Categories())
        out << c->Caption();
    return out;
}

} // namespace

TEST_F(AddDocTest, SixCategoriesWithTheirRowsAndTheRequestLetterHidden)
{
    // No table is bound in this test: the categories, rows and captions are there as soon as the
    // form is constructed.
    TfrmAddDocHolder g(&Db());
    // The comparison is exact, and the two spaces before "връчване" belong to the expected
    // caption.
    EXPECT_EQ(captions(g), QStringList({"Изпратена покана", "Писмо до Района за  връчване", "Възражение", "Обяснение",
                                        "Писмо за съставяне на НП", "Наказателно постановление"}));
    QStringList rows;
    for (const auto& r : g.cxVGAddDocs->Rows())
        rows << r->Name() + "=" + r->Caption();
    EXPECT_EQ(rows, QStringList({"cxvgeInvNumber=Покана №", "cxvgeInvDate=Покана дата", "cxvgeInvSent=Изпратена",
                                 "cxvgeServRajNum=№", "cxvgeServRajData=Дата", "cxvgeServRajon=Район",
                                 "cxvgeObjNum=№", "cxvgeObjData=Дата", "cxvgeObjCor=Кореспондент",
                                 "cxvgeExplNum=№", "cxvgeExplData=Дата", "cxvgeExplCor=Кореспондент",
                                 "cxVGePDReqNum=№", "cxVGePDReqDate=Дата", "cxVGePDReqRajonId=Район",
                                 "cxvgePDNum=НП №", "cxvgePDDate=НП дата", "cxvgePDRajonId=НП от Район"}));
    EXPECT_FALSE(g.cxVGCRPDReq->Visible());
    EXPECT_FALSE(g.cxVGCRPDReq->Expanded());
    for (auto* c : {g.cxVGCRInvitation, g.cxVGCRServeDoc, g.cxVGCRObjection, g.cxVGCRExplanation, g.cxVGCRPunDec})
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_EQ(g.cxvgeInvSent->Kind(), ekCheck);
    EXPECT_EQ(g.cxvgePDRajonId->Kind(), ekList);
    EXPECT_EQ(g.cxVGePDReqRajonId->Kind(), ekList);
    EXPECT_EQ(g.cxvgeInvDate->DateFormat, "dd.mm.yyyy");
    // The owner shows the hidden category when it needs it.
    g.cxVGCRPDReq->SetVisible(true);
    EXPECT_TRUE(g.cxVGCRPDReq->Visible());
    EXPECT_THROW(g.initfield("cxvgeNoSuchRow", "x", ftString), EProgramError);
}

TEST_F(AddDocTest, NewDocumentStoresWhatTheUserTypedAfterRegistering)
{
    auto g = NewGrid();
    QWidget page;
    new QVBoxLayout(&page);
    g->getVG(&page);
    page.show();
    // A new document begins with empty rows, then editing is opened and the grid is told that the
    // row is an insert.
    g->Clear();
    g->SetInEdit(true);
    g->VGMan()->SetInInsert(true);
    EXPECT_TRUE(g->cxVGAddDocs->isEnabled());

    Type(g->cxvgeInvNumber, "12");
    PickDate(g->cxvgeInvDate, 2015, 3, 5);
    Tick(g->cxvgeInvSent);
    Type(g->cxvgeObjNum, "7/2015");
    Type(g->cxvgeObjCor, "Петър Петров");
    PickItem(g->cxvgePDRajonId, 1);

    // The owner registers its row first, then the grid writes its columns.
    Db().ExecSql("insert into fu_owner(fo_id) values (501)");
    g->updatedata(501);
    TDataSetPtr r = OwnerRow(501);
    EXPECT_EQ(r->FieldByName("fo_invnum").AsString(), "12");
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", r->FieldByName("fo_invdate").AsDateTime()), "05.03.2015");
    // A ticked row is stored as the text 'T', not as a number or a boolean.
    EXPECT_EQ(r->FieldByName("fo_invsent").AsString(), "T");
    EXPECT_EQ(r->FieldByName("fo_objnum").AsString(), "7/2015");
    EXPECT_EQ(r->FieldByName("fo_objcor").AsString(), "Петър Петров");
    // Item index 1 is the second district of the list, so the column must hold its id, not the
    // index.
    EXPECT_EQ(r->FieldByName("fo_pdrajonid").AsInteger(), rajonB_);
    // Rows the user left alone must stay null in the table.
    EXPECT_TRUE(r->FieldByName("fo_explnum").IsNull());
    EXPECT_TRUE(r->FieldByName("fo_pddate").IsNull());

    // The page is declared after the form and so is destroyed first, and a Qt parent deletes its
    // children. Handing the grid back makes the form its parent again before that happens.
    g->backVG();
    EXPECT_EQ(g->cxVGAddDocs->parentWidget(), g.get());
}

TEST_F(AddDocTest, StoredDocumentShowsSummariesAndWritesItsEdits)
{
    // The values cover the summary cases: the invitation has number and date, the objection only a
    // date, the explanation only a number, and the decree an empty number with a district.
    Db().ExecSql("insert into fu_owner(fo_id, fo_invnum, fo_invdate, fo_invsent, fo_objdate, fo_explnum, fo_pdnum, "
                 "fo_pddate, fo_pdrajonid) values (7, '12', '2015-03-05', 'F', '2016-01-02', '44', '', null, "
                 + QString::number(rajonA_) + ")");
    auto g = NewGrid();
    TDataSetPtr r = OwnerRow(7);
    g->loaddata(*r);
    g->SetInEdit(false);
    EXPECT_FALSE(g->cxVGAddDocs->isEnabled());
    EXPECT_EQ(g->cxvgePDRajonId->DisplayText(), "Одесос");
    g->ColapseAll();
    g->fillcaptions();
    // The decree's district alone does not count as information, and the hidden request letter
    // gets its suffix like the rest.
    EXPECT_EQ(captions(*g),
              QStringList({"Изпратена покана : № 12 / 05.03.2015", "Писмо до Района за  връчване : Липсва информация",
                           // a date without a number still counts as no information
                           "Възражение : Липсва информация", "Обяснение : № 44",
                           "Писмо за съставяне на НП : Липсва информация",
                           "Наказателно постановление : Липсва информация"}));

    // Editing: the user opens the objection, gives its number and saves.
    g->SetInEdit(true);
    // ColapseAll left the category closed, so this call expands it, and the suffix must go from
    // the caption.
    Toggle(*g, g->cxVGCRObjection);
    EXPECT_TRUE(g->cxVGCRObjection->Expanded());
    EXPECT_EQ(g->cxVGCRObjection->Caption(), "Възражение");
    Type(g->cxvgeObjNum, "3");
    Toggle(*g, g->cxVGCRObjection);
    // Only the number was typed; the date comes from the loaded row, 2016-01-02, so the summary
    // joins a new value with a stored one.
    EXPECT_EQ(g->cxVGCRObjection->Caption(), "Възражение : № 3 / 02.01.2016");
    g->updatedata(7);
    r = OwnerRow(7);
    EXPECT_EQ(r->FieldByName("fo_objnum").AsString(), "3");
    // The columns the user did not touch must come through the save with their loaded values.
    EXPECT_EQ(r->FieldByName("fo_invnum").AsString(), "12");
    EXPECT_EQ(r->FieldByName("fo_explnum").AsString(), "44");
    EXPECT_EQ(r->FieldByName("fo_pdrajonid").AsInteger(), rajonA_);

    // Clearing empties every row; the collapsed captions say so.
    g->Clear();
    EXPECT_TRUE(g->cxvgeInvNumber->IsNull());
    // The category is still collapsed here, and Clear renews its caption without a call to
    // fillcaptions.
    EXPECT_EQ(g->cxVGCRInvitation->Caption(), "Изпратена покана : Липсва информация");
}

TEST_F(AddDocTest, CollapsingAgainAndAgainCarriesTheSuffixOnce)
{
    Db().ExecSql("insert into fu_owner(fo_id, fo_invnum, fo_invdate) values (9, '12', '2015-03-05')");
    auto g = NewGrid();
    g->cxVGAddDocs->show();
    g->loaddata(*OwnerRow(9));
    g->SetInEdit(true);
    // The loaded category starts expanded, so the first Toggle of each round collapses it and the
    // second opens it again.
    for (int i = 0; i < 3; ++i) {
        Toggle(*g, g->cxVGCRInvitation);   // collapse
        EXPECT_EQ(g->cxVGCRInvitation->Caption(), "Изпратена покана : № 12 / 05.03.2015");
        Toggle(*g, g->cxVGCRInvitation);   // expand
        EXPECT_EQ(g->cxVGCRInvitation->Caption(), "Изпратена покана");
    }
    g->ColapseAll();
    g->fillcaptions();
    // The second call must replace the suffix, not append another one.
    g->fillcaptions();
    EXPECT_EQ(g->cxVGCRInvitation->Caption(), "Изпратена покана : № 12 / 05.03.2015");

    struct Case {
        QString caption, number, date, expected;
    };
    // An old suffix is dropped before the new one is built: "Обяснение : № 4" with number 5 and no
    // date gives "Обяснение : № 5", without the slash. A date with no number gives the text for
    // missing information.
    for (const Case& c : std::vector<Case>{
             {"Обяснение", "", "01.02.2020", "Обяснение : Липсва информация"},
             {"Обяснение : № 4", "5", "", "Обяснение : № 5"},
             {"Обяснение : Липсва информация", "6", "07.08.2021", "Обяснение : № 6 / 07.08.2021"},
         })
        EXPECT_EQ(TfrmAddDocHolder::CollapsedCaption(c.caption, c.number, c.date), c.expected);
}

TEST_F(AddDocTest, SearchGridGivesTheConditionOfTheFilledRows)
{
    // Number 15 alone fits rows 1 and 2, and the first district alone fits rows 1 and 3. Only row
    // 1 meets both, so the result shows that the conditions are joined with "and".
    Db().ExecSql("insert into fu_owner(fo_id, fo_objnum, fo_explnum, fo_pdrajonid) values "
                 "(1, '15', '1', " + QString::number(rajonA_) + "), (2, '15', '2', " + QString::number(rajonB_) +
                 "), (3, '16', '1', " + QString::number(rajonA_) + ")");
    auto g = NewGrid();
    g->Clear();
    g->SetInEdit(true);
    TParams none;
    // With no row filled the condition is empty, so a caller must not put "where" in front of it
    // unchecked.
    EXPECT_EQ(g->GetSearchConditions(none, 2), "");

    Type(g->cxvgeObjNum, "15");
    PickItem(g->cxvgePDRajonId, 0);
    TParams params;
    const QString cond = g->GetSearchConditions(params, 2);
    ASSERT_FALSE(cond.isEmpty());
    EXPECT_FALSE(cond.contains("15")) << "typed text must go in as a parameter: " << cond.toStdString();
    std::set<int> found;
    // The condition refers to parameters that the same call filled in, so the two must be passed
    // on together.
    TDataSetPtr ds = Db().GetDS("q", "select fo_id from fu_owner  where " + cond, &params);
    for (ds->First(); !ds->Eof(); ds->Next())
        found.insert(ds->Fields(0).AsInteger());
    EXPECT_EQ(found, std::set<int>({1}));
}

TEST_F(AddDocTest, GridRendersWhole)
{
    Db().ExecSql("insert into fu_owner(fo_id, fo_invnum, fo_invdate, fo_invsent, fo_objnum, fo_objcor, fo_pdrajonid) "
                 "values (3, '12', '2015-03-05', 'T', '8', 'Петър Петров', " + QString::number(rajonA_) + ")");
    auto g = NewGrid();
    QWidget page;
    page.setObjectName("gbAddDocs");
    new QVBoxLayout(&page);
    g->getVG(&page);
    g->loaddata(*OwnerRow(3));
    g->SetInEdit(true);
    page.resize(460, 560);
    page.show();
    QImage open = page.grab().toImage();
    // A grab is measured in device pixels, so this equality holds at a pixel ratio of 1.
    EXPECT_EQ(open.size(), QSize(460, 560));
    EXPECT_TRUE(open.save(tbxtest::ShotPath("adddoc_open.png")));
    g->ColapseAll();
    g->fillcaptions();
    QImage closed = page.grab().toImage();
    // The pictures are for looking at: the test checks that they could be written, not what they
    // show.
    EXPECT_TRUE(closed.save(tbxtest::ShotPath("adddoc_collapsed.png")));
}
