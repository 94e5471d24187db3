// What the address editor stores and finds on the real database: save, load,
// update, the button bar, the search condition, a new settlement, and two
// editors alive at once.
#include "zeda/tests/address_editor_fixture.h"

#include "host/hqbase/Params.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VerticalGrid.h"

#include <QCheckBox>
#include <QPushButton>

using namespace adrtest;
using tbx::TParams;

namespace {

// Drives the address editor through its rows, buttons and keys, then reads the database back to
// see what was really stored. A test sets a mode (insert, edit or search), fills rows with
// ChooseAndLeave or TypeText, calls a save or an update, and compares the result through Column,
// Count or Scalar. The editor frm and the controls it is docked on come from the base fixture, and
// the last test destroys them on purpose. The settlement tests swap the dialog service for a
// scripted name box and start with a municipality chosen, because a new settlement is stored under
// it.
class AddressStoreTest : public AddressEditorTest {
protected:
    // A user's address in Sofia: street, then number, block and floor.
    void fillMalinov()
    {
        // Just the municipality and the street are chosen, and three texts typed. The district,
        // city, city district, neighbourhood and street name id that the save test expects in the
        // row are filled in by the editor from these two choices.
        frm->SetDefaultMunicipality(munSofia);
        ChooseAndLeave(*frm, frm->editorStreet, strMalinov);
        TypeText(*frm, frm->editorNumber, QStringLiteral("12"));
        TypeText(*frm, frm->editorBlock, QStringLiteral("305"));
        TypeText(*frm, frm->editorFloor, QStringLiteral("4"));   // still focused: posted by the save
    }
};

TEST_F(AddressStoreTest, SaveInsertsOneRowWithTheNextSequenceValue)
{
    frm->SetInInsert(true);
    fillMalinov();
    // The floor is typed last and its row is not left, so the save itself has to post the pending
    // text before it reads the rows.
    const int id = frm->SaveAddress();
    EXPECT_GT(id, 0);
    // last_value is the number the sequence handed out last. Equality shows both that the id came
    // from gen_addresses_id and that the save drew no second number after it.
    EXPECT_EQ(QString::number(id), Scalar(QStringLiteral("select last_value from gen_addresses_id")));
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);
    EXPECT_EQ(frm->CurrentAddressId(), id);
    // Values are compared as text. An empty QString marks a row nobody filled; it equals a null
    // QString as well, so this table does not tell a null column from an empty text.
    const std::pair<const char*, QString> stored[] = {
        {"adr_distr", QString::number(dstSofia)},   {"adr_mun", QString::number(munSofia)},
        {"adr_city", QString::number(citySofia)},   {"adr_rajon", QString::number(rjMladost)},
        {"adr_zone", QString()},                     {"adr_nbh", QString::number(nbhMladost1)},
        {"adr_street", QString::number(strMalinov)}, {"adr_strtnameid", QString::number(nameMalinov)},
        {"adr_number", QStringLiteral("12")},        {"adr_block", QStringLiteral("305")},
        {"adr_floor", QStringLiteral("4")},          {"adr_entr", QString()},
        {"adr_apart", QString()},                    {"adr_postcode", QString()},
        {"adr_comment", QString()},
    };
    // Streaming the column name makes a failure say which of the columns differs, as all of them
    // share this one expectation.
    for (const auto& [column, value] : stored)
        EXPECT_EQ(Column(id, QString::fromUtf8(column)), value) << column;
}

TEST_F(AddressStoreTest, LoadShowsTheStoredAddressWithItsLists)
{
    // The row is inserted directly with its own id, so loading is tested without leaning on the
    // editor's save.
    Db().ExecSql(QStringLiteral("insert into addresses (adr_id, adr_distr, adr_mun, adr_city, adr_rajon, adr_street, "
                                "adr_number, adr_comment) values (500, 2, 173, 1002, 21, 904, '5', 'до входа')"));
    // The default is a different municipality from the stored one (173). The checks below
    // therefore pass only if loading replaces the default and refills the lists that depend on it.
    frm->SetDefaultMunicipality(munSofia);
    frm->LoadAddress(500);
    EXPECT_EQ(frm->CurrentAddressId(), 500);
    EXPECT_EQ(frm->editorMun->DisplayText(), QStringLiteral("Пловдив"));
    EXPECT_EQ(frm->editorCity->DisplayText(), QStringLiteral("Пловдив, гр. | общ. Пловдив"));
    EXPECT_TRUE(frm->editorRajon->Visible());
    EXPECT_EQ(frm->editorRajon->DisplayText(), QStringLiteral("Централен"));
    EXPECT_EQ(frm->editorComment->DisplayText(), QStringLiteral("до входа"));
    // The insert sets no adr_nbh, yet a neighbourhood is expected in the text. The whole string is
    // compared, so its bars and spaces count too.
    EXPECT_EQ(frm->GetAddrString(), QStringLiteral("ул. Цар Борис III | р-н Централен |кв. Кършияка | гр./с. Пловдив № 5"));
}

// Streets are listed by the address's city district; a stored street that is
// listed under another one (or none) is still shown, and kept by an update.
TEST_F(AddressStoreTest, AStoredStreetOutsideTheCityDistrictIsStillShown)
{
    // Street 904 goes with city 1002 and district 21 in the load test. Here it is stored with city
    // 1001 and district 11, so the filtered street list has no reason to contain it.
    Db().ExecSql(QStringLiteral("insert into addresses (adr_id, adr_mun, adr_city, adr_rajon, adr_street, adr_number) "
                                "values (510, 217, 1001, 11, 904, '7')"));
    // A precondition: with the filter off, the street could be listed anyway and the test would
    // prove nothing.
    ASSERT_TRUE(frm->chkFilterStreets->isChecked());
    frm->LoadAddress(510);
    EXPECT_EQ(frm->editorRajon->DisplayText(), QStringLiteral("Младост"));
    EXPECT_TRUE(frm->editorStreet->DisplayText().contains(QStringLiteral("Цар Борис III")))
        << frm->editorStreet->DisplayText().toStdString();
    frm->SetInEdit(true);
    TypeText(*frm, frm->editorNumber, QStringLiteral("9"));
    // Only the number was typed. The update must still write back the street it was given,
    // although that value is not among the filtered choices.
    EXPECT_EQ(frm->UpdateAddress(), 510);
    EXPECT_EQ(Column(510, QStringLiteral("adr_street")), QString::number(strBoris));
    EXPECT_EQ(Column(510, QStringLiteral("adr_number")), QStringLiteral("9"));
}

TEST_F(AddressStoreTest, UpdateWritesTheCurrentAddressWhateverTheArgument)
{
    // Both rows start with the same number, and 601 really exists, so a write that followed the
    // argument would succeed and show up in the wrong row.
    Db().ExecSql(QStringLiteral("insert into addresses (adr_id, adr_mun, adr_number) values (600, 217, '1'), (601, 217, '1')"));
    frm->LoadAddress(600);
    frm->SetInEdit(true);
    TypeText(*frm, frm->editorNumber, QStringLiteral("15"));
    // The loaded address decides the target: 601 is passed, 600 is written and 600 is returned.
    EXPECT_EQ(frm->UpdateAddress(601), 600);
    EXPECT_EQ(Column(600, QStringLiteral("adr_number")), QStringLiteral("15"));
    EXPECT_EQ(Column(601, QStringLiteral("adr_number")), QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("addresses")), 2);
}

TEST_F(AddressStoreTest, LoadingAnAddressThatIsNotThereLeavesNoCurrentOne)
{
    frm->LoadAddress(0);
    EXPECT_EQ(frm->CurrentAddressId(), 0);
    // An unknown id ends in the same state as id 0. A current id of 999 would make the next update
    // aim at a row that does not exist.
    frm->LoadAddress(999);
    EXPECT_EQ(frm->CurrentAddressId(), 0);
    frm->SetInEdit(true);
    fillMalinov();
    // With no current address the update turns into an insert, even though 999 is passed: the
    // table goes from no rows to one and the new id is returned.
    const int id = frm->UpdateAddress(999);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);
}

TEST_F(AddressStoreTest, UpdateWithNoCurrentAddressSavesANewOneAndMakesItCurrent)
{
    // The editor is in edit, not insert, so it is the missing current address, and not the mode,
    // that leads to the insert.
    frm->SetInEdit(true);
    fillMalinov();
    const int id = frm->UpdateAddress(0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(frm->CurrentAddressId(), id);
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);
    EXPECT_EQ(Column(id, QStringLiteral("adr_floor")), QStringLiteral("4")) << "the user's edits are kept";
    // From now on the same row is written.
    TypeText(*frm, frm->editorFloor, QStringLiteral("5"));
    // The argument is 0 again, but the first call made its new row current. The same id comes back
    // and the count stays at 1, where a lost current id would give 2.
    EXPECT_EQ(frm->UpdateAddress(0), id);
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);
    EXPECT_EQ(Column(id, QStringLiteral("adr_floor")), QStringLiteral("5"));
}

TEST_F(AddressStoreTest, ButtonBarSavesInInsertAndUpdatesInEdit)
{
    frm->SetInInsert(true);
    fillMalinov();
    frm->btnSave->click();
    EXPECT_FALSE(frm->InInsert());
    const int id = frm->CurrentAddressId();
    // Stops the test here on failure, since the later steps read columns of this id.
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);

    frm->btnEdit->click();
    EXPECT_TRUE(frm->InEdit());
    TypeText(*frm, frm->editorComment, QStringLiteral("двор"));
    frm->btnSave->click();
    EXPECT_FALSE(frm->InEdit());
    EXPECT_EQ(Count(QStringLiteral("addresses")), 1);
    EXPECT_EQ(Column(id, QStringLiteral("adr_comment")), QStringLiteral("двор"));

    {
        tbx::TScriptedDialogs dlg;
        dlg.Answer(tbx::mrOk, QStringLiteral("Грешка при запис на адрес :"));
        // PostgreSQL checks the rows already stored when a constraint is added: "двор" has 4
        // characters and passes the limit of fewer than 8. The text typed below has 11, so the
        // update is refused by the database itself.
        Db().ExecSql(QStringLiteral("alter table addresses add constraint short_comment check (length(adr_comment) < 8)"));
        frm->btnEdit->click();
        TypeText(*frm, frm->editorComment, QStringLiteral("много дълъг"));
        frm->btnSave->click();
        EXPECT_EQ(dlg.Calls().size(), 1u);
        EXPECT_TRUE(frm->InEdit()) << "a failed update keeps the edit state";
        // Dropped before the cancel test that follows. Its text "отказано" has 8 characters and
        // would break the limit, so a cancel that wrongly wrote it would fail with an error
        // instead of showing up as a changed column.
        Db().ExecSql(QStringLiteral("alter table addresses drop constraint short_comment"));
        // The failed save left the editor in edit, so the attempt has to be cancelled before the
        // next edit can begin.
        frm->btnCancel->click();
    }

    frm->btnEdit->click();
    TypeText(*frm, frm->editorComment, QStringLiteral("отказано"));
    frm->btnCancel->click();
    EXPECT_EQ(Column(id, QStringLiteral("adr_comment")), QStringLiteral("двор"));
}

TEST_F(AddressStoreTest, FailedSaveFromTheButtonShowsTheErrorAndKeepsTheInput)
{
    tbx::TScriptedDialogs dlg;
    dlg.Answer(tbx::mrOk, QStringLiteral("Грешка при запис на адрес :"));
    frm->SetInInsert(true);
    fillMalinov();
    // The table is still empty, so the constraint is accepted. fillMalinov has typed block 305,
    // which makes the coming insert fail in the database and not in a check of the editor.
    Db().ExecSql(QStringLiteral("alter table addresses add constraint no_block check (adr_block is null)"));
    frm->btnSave->click();
    EXPECT_EQ(dlg.Calls().size(), 1u);
    EXPECT_TRUE(frm->InInsert()) << "still in insert: the user may correct and save again";
    EXPECT_EQ(frm->editorBlock->DisplayText(), QStringLiteral("305"));
    EXPECT_EQ(Count(QStringLiteral("addresses")), 0);
}

TEST_F(AddressStoreTest, SearchConditionOfTheFilledRowsFindsTheRightAddresses)
{
    // 701 and 702 should match; every other row misses on one point. 703 has another street name
    // (1), 704 another number (11), 705 another municipality and 706 a number that merely starts
    // with 10 (105). 702 differs from 701 in district and street id but shares street name 2.
    Db().ExecSql(QStringLiteral(
        "insert into addresses (adr_id, adr_distr, adr_mun, adr_city, adr_rajon, adr_street, adr_strtnameid, adr_number) "
        "values (701, 1, 217, 1001, 11, 903, 2, '10'), (702, 1, 217, 1001, 12, 902, 2, '10'), "
        "(703, 1, 217, 1001, 11, 901, 1, '10'), (704, 1, 217, 1001, 11, 903, 2, '11'), (705, 2, 173, 1002, 21, 904, 3, '10'), "
        "(706, 1, 217, 1001, 11, 903, 2, '105')"));
    // As the search panels use it: initialised and switched to search, no state.
    TfrmAddress search;
    search.init(&Db());
    search.SetShowMode(asmSearch);
    ASSERT_TRUE(search.vgAddress->isEnabled());
    ChooseAndLeave(search, search.editorMun, munSofia);
    // The search row takes a street name, not a single street. That is why streets 903 and 902,
    // which share name 2, are both found.
    ChooseAndLeave(search, search.editorStreet4Search, nameCherni);
    TypeText(search, search.editorNumber, QStringLiteral("10"));
    // The condition text and these parameters belong together: GetSeachCondition fills them, and
    // the query below has to receive the same object.
    TParams params;
    const QString cond = search.GetSeachCondition(params);
    ASSERT_FALSE(cond.isEmpty());
    EXPECT_FALSE(cond.contains(QStringLiteral("'10'"))) << "values are bound, never in the text";
    auto ds = Db().GetDS(QString(), QStringLiteral("select adr_id from addresses where ") + cond + " order by adr_id",
                         &params);
    // The query orders by id, so the vector can be compared position by position.
    std::vector<int> found;
    for (ds->First(); !ds->Eof(); ds->Next())
        found.push_back(ds->Fields(0).AsInteger());
    // The municipality brought its district along; the number is matched whole.
    EXPECT_EQ(found, (std::vector<int>{701, 702})) << cond.toStdString();

    search.ClearAddress();
    // A fresh parameter object keeps the values of the first search out of this check.
    TParams none;
    EXPECT_TRUE(search.GetSeachCondition(none).isEmpty()) << "nothing filled: no condition";
}

TEST_F(AddressStoreTest, AStoredAddressIsFoundByItsStreetName)
{
    frm->SetInInsert(true);
    fillMalinov();
    const int id = frm->SaveAddress();
    TfrmAddress search;
    search.init(&Db());
    search.SetShowMode(asmSearch);
    search.SetInEdit(true);
    // The save was given a street, while the search is given a street name. The two meet through
    // the name id that the save stored without being asked for it.
    ChooseAndLeave(search, search.editorStreet4Search, nameMalinov);
    TParams params;
    const QString cond = search.GetSeachCondition(params);
    // string_agg joins the matching ids into one text, so comparing it with a single id also
    // proves that no other address was matched.
    auto ds = Db().GetDS(QString(), QStringLiteral("select string_agg(adr_id::text, ',') from addresses where ") + cond,
                         &params);
    EXPECT_EQ(ds->Fields(0).AsString(), QString::number(id));
}

// ------------------------------------------------------------ new settlement

// Answers the name box and tells whether a transaction was open while it was asked.
class NameBox : public tbx::TDialogService {
public:
    NameBox(tbx::TDBBaseMan& db, int result, QString name) : db_(db), result_(result), name_(std::move(name))
    {
        // Takes over the process-wide dialog service as soon as the object exists and remembers
        // the one it replaced. Boxes must therefore be destroyed in the reverse order of their
        // creation.
        previous_ = tbx::SetDialogService(this);
    }
    ~NameBox() override { tbx::SetDialogService(previous_); }
    // Name requests get the scripted result and name. Other dialogs, such as error messages, are
    // recorded in shown and confirmed, so a test can check that none appeared.
    tbx::TDialogAnswer Run(const tbx::TDialogRequest& r) override
    {
        tbx::TDialogAnswer a;
        if (r.Kind == tbx::TDialogKind::InputText) {
            asked.push_back(r.Caption + QStringLiteral(" / ") + r.Text);
            // Once true, the flag stays true, so one open transaction among several questions is
            // enough to be noticed.
            openWhileAsked = openWhileAsked || db_.InTransaction();
            a.Result = result_;
            // The name is handed back even with a cancel result. An editor that ignored the result
            // would insert it, and the cancel test would catch that.
            a.Text = name_;
        } else {
            shown.push_back(r.Text);
            a.Result = tbx::mrOk;
        }
        return a;
    }
    void Blink(QWidget*, const QString&, int, int) override {}
    QStringList asked, shown;
    bool openWhileAsked = false;

private:
    tbx::TDBBaseMan& db_;
    int result_;
    QString name_;
    tbx::TDialogService* previous_ = nullptr;
};

class NewSettlementTest : public AddressStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the editor used in the next lines.
        AddressStoreTest::SetUp();
        frm->SetInInsert(true);
        frm->SetDefaultMunicipality(munPlovdiv);
        // Taken after the seed data is in place, so the tests compare with this count instead of a
        // fixed number.
        before = Count(QStringLiteral("city"));
    }
    void pressCtrlEnter(tbx::TcxEditorRow* row)
    {
        // The row gets the focus before the key, so the same helper can try the shortcut on the
        // city row and on rows where it must do nothing.
        frm->vgAddress->SetFocusedRow(row);
        PressKey(row, Qt::Key_Return, Qt::ControlModifier);
    }
    long long before = 0;
};

TEST_F(NewSettlementTest, ConfirmedNameIsInsertedUnderTheChosenMunicipality)
{
    NameBox box(Db(), tbx::mrOk, QStringLiteral("Браниполе"));
    pressCtrlEnter(frm->editorCity);
    // Stops here if nothing was asked, because the next line reads the first entry.
    ASSERT_EQ(box.asked.size(), 1);
    EXPECT_EQ(box.asked[0], QStringLiteral("Въведете име на населено място / Име"));
    EXPECT_FALSE(box.openWhileAsked) << "no transaction is held across the input box";
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count(QStringLiteral("city")), before + 1);
    // The user typed nothing but the name. Municipality 173 comes from the chosen default, and 2
    // is the district that goes with it.
    EXPECT_EQ(Scalar(QStringLiteral("select city_munid || '/' || city_dstid from city where city_txt = 'Браниполе'")),
              QStringLiteral("173/2"));
    // The list is loaded once: the new settlement is offered after the next init.
    EXPECT_EQ(frm->editorCity->Properties()->Count(), 1);
}

TEST_F(NewSettlementTest, BlankOrCancelledNameInsertsNothing)
{
    {
        // Confirmed, but made of three spaces: it must count as no name, and without an error
        // message.
        NameBox box(Db(), tbx::mrOk, QStringLiteral("   "));
        pressCtrlEnter(frm->editorCity);
        EXPECT_EQ(box.asked.size(), 1);
        EXPECT_TRUE(box.shown.isEmpty());
    }
    {
        // The name is a good one here, so the cancel alone must prevent the insert.
        NameBox box(Db(), tbx::mrCancel, QStringLiteral("Браниполе"));
        pressCtrlEnter(frm->editorCity);
        EXPECT_EQ(box.asked.size(), 1);
    }
    EXPECT_EQ(Count(QStringLiteral("city")), before);
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(NewSettlementTest, FailedInsertRollsBackAndShowsTheError)
{
    NameBox box(Db(), tbx::mrOk, QString(201, QChar(u'я')));   // longer than the column takes
    pressCtrlEnter(frm->editorCity);
    ASSERT_EQ(box.shown.size(), 1);
    // Only the start is compared: the text after the carriage return is not fixed by this test.
    EXPECT_TRUE(box.shown[0].startsWith(QStringLiteral("Грешка при запис на населено място :\r"))) << box.shown[0].toStdString();
    EXPECT_FALSE(Db().InTransaction()) << "rolled back";
    EXPECT_EQ(Count(QStringLiteral("city")), before);
    // The connection is usable again.
    frm->SetDefaultMunicipality(munSofia);
    // PostgreSQL refuses further statements in a failed transaction until it is rolled back, so a
    // successful save proves that the rollback took place.
    EXPECT_GT(frm->SaveAddress(), 0);
}

TEST_F(NewSettlementTest, AnotherFormsOpenTransactionIsLeftAlone)
{
    // Stands for work another form has begun on the same connection before the key is pressed.
    Db().starttransaction();
    Db().ExecSql(QStringLiteral("insert into zone_nom (zn_id, zn_txt) values (50, 'Чужда')"));
    NameBox box(Db(), tbx::mrOk, QStringLiteral("Браниполе"));
    pressCtrlEnter(frm->editorCity);
    EXPECT_EQ(box.shown.size(), 1u) << "the editor cannot start its own transaction and says so";
    EXPECT_TRUE(Db().InTransaction());
    // The owner of the transaction ends it. Had the editor rolled it back, zone 50 would be
    // missing; had it slipped its own insert in, the city count would have grown.
    Db().commit();
    EXPECT_EQ(Count(QStringLiteral("zone_nom"), QStringLiteral("zn_id = 50")), 1) << "the other work was not swallowed";
    EXPECT_EQ(Count(QStringLiteral("city")), before);
}

TEST_F(NewSettlementTest, CtrlEnterElsewhereAsksNothing)
{
    tbx::TScriptedDialogs dlg;   // fails on any dialog
    pressCtrlEnter(frm->editorStreet);
    pressCtrlEnter(frm->editorMun);
    EXPECT_TRUE(dlg.Calls().empty());
    EXPECT_EQ(Count(QStringLiteral("city")), before);
}

// ------------------------------------------------------------ two editors

TEST_F(AddressStoreTest, TwoEditorsNeverReadEachOthersLists)
{
    frm->SetInInsert(true);
    Db().ExecSql(QStringLiteral("insert into streets (strt_id, strt_txt, strt_nameid, strt_rjid, strt_cityid) "
                                "values (950, 'Нова', 7, 12, 1001)"));
    // Both changes are made after the first editor has loaded its lists. Street 901 now lies in
    // district 12 in the database, while the first editor still holds the old row.
    Db().ExecSql(QStringLiteral("update streets set strt_rjid = 12 where strt_id = 901"));
    TfrmAddress second;
    second.init(&Db());
    second.SetInInsert(true);
    // The second editor was initialised after the insert and sees the new street, hence 7 rows
    // against 6.
    EXPECT_EQ(second.editorStreet->Properties()->Count(), 7);
    EXPECT_EQ(frm->editorStreet->Properties()->Count(), 6) << "the first editor keeps its own rows";
    ChooseAndLeave(*frm, frm->editorStreet, strMalinov);
    EXPECT_EQ(ValueOf(frm->editorRajon), rjMladost) << "auto-fill from the first editor's own street row";
    ChooseAndLeave(second, second.editorStreet, strMalinov);
    EXPECT_EQ(ValueOf(second.editorRajon), rjLozenets);
    // The connection is shared, so a street data set kept on it under a common name could be
    // picked up by either editor.
    EXPECT_EQ(Db().FindDS(QStringLiteral("wqStreet2")), nullptr);
}

// ------------------------------------------------------------ panels

TEST_F(AddressStoreTest, PanelAndGridGoToTheOwnerAndBack)
{
    EXPECT_EQ(frm->pnlAddress->parentWidget(), grpAddress);
    frm->ReturnAddressPanel();
    EXPECT_EQ(frm->pnlAddress->parentWidget(), frm.get());
    QWidget other;
    frm->DockAddressGrid(&other);
    EXPECT_EQ(frm->vgAddress->parentWidget(), &other);
    // One call undoes either kind of docking. Here only the grid had been moved, and it goes back
    // into the panel.
    frm->ReturnAddressPanel();
    EXPECT_EQ(frm->vgAddress->parentWidget(), frm->pnlAddress);
    EXPECT_EQ(frm->pnlAddress->layout()->indexOf(frm->vgAddress), 0) << "the grid stands above the check boxes again";
}

TEST_F(AddressStoreTest, FreeingTheEditorWhileDockedLeavesTheOwnerSound)
{
    // A QPointer turns null when its widget is destroyed, which shows that the panel went with the
    // editor although it was parented to the owner's control.
    QPointer<QWidget> panel(frm->pnlAddress);
    frm.reset();   // the owner forgot to take the panel back
    EXPECT_TRUE(panel.isNull());
    QApplication::processEvents();
    EXPECT_EQ(grpAddress->findChildren<QWidget*>().size(), 0);

    auto again = std::make_unique<TfrmAddress>();
    again->init(&Db());
    again->DockAddressGrid(grpAddress);
    QPointer<QWidget> grid(again->vgAddress);
    // Qt deletes children with their parent, so the docked grid dies here while its editor lives
    // on.
    owner.reset();   // the owner's control goes first, with the grid on it
    EXPECT_TRUE(grid.isNull());
    // The editor's own pointer has to be cleared as well, since the calls below would otherwise
    // reach a destroyed grid.
    EXPECT_EQ(again->vgAddress, nullptr);
    // Late calls of a careless owner find no rows and do nothing.
    again->ClearAddress();
    again->SetShowMode(asmSearch);
    again->SetInEdit(true);
    again->SetRajon(rjMladost);
    EXPECT_EQ(again->GetAddrString(), QString());
    // Without rows there is nothing to store, and 0 tells the caller that no address was written.
    EXPECT_EQ(again->SaveAddress(), 0);
    again->ReturnAddressPanel();
    again.reset();   // and the editor after it
}

} // namespace
