// The violated-articles picker, driven as its owners and their users drive it,
// against the real database.
#include "zeda/tests/test_articles_fixture.h"
#include "tests/support/TestShots.h"

#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QTreeWidget>
#include <set>

using namespace tbx;
using namespace zeda;
using namespace zedatest;

namespace {

// Drives the picker through the fixture's helpers and then reads docarticles to see what really
// reached the table. A picker is first emptied with ClearData or filled with LoadDocArticles, then
// opened with SetInEdit, and its rows are changed through the grid and the ordinance combo.
// SaveDocArticles stores the rows under a document that is new to them, while UpdateData writes
// back the changes to a document already stored. Grid texts and the group title are compared on
// the way, as they show the picker's state before a save.
class ArticlesTest : public ArticlesFixture {};

// Walks the dataset from its first record to its end and gathers the field as a set, so order and
// repeats drop out and an empty result gives an empty set. The dataset is left at its end.
std::set<int> ids(TDataSetPtr ds, const QString& field)
{
    std::set<int> out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out.insert(ds->FieldByName(field).AsInteger());
    return out;
}

} // namespace

// The four typed texts end up in da_chlen, da_alinej, da_tochka and da_paragraf, in that order.
// The grid text joins them with bars and adds the ordinance as the fifth part, so a row typed as
// 15, nothing, 4, 2 reads 15||4|2| and then the ordinance.
TEST_F(ArticlesTest, NewDocumentStoresItsRowsUnderTheCombosOrdinance)
{
    auto picker = NewInputPicker();
    picker->ClearData();
    picker->SetInEdit(true);
    ChooseNaredba(*picker, ordRed_);
    AddRow(*picker, {"12", "3", "", ""});
    AddRow(*picker, {"15", "", "4", "2"});
    EXPECT_EQ(picker->grpOsonovanie->title(), "Нарушени точки бр. - 2");
    EXPECT_EQ(GridTexts(*picker), QStringList({"12|3|||Наредба за обществения ред",
                                               "15||4|2|Наредба за обществения ред"}));

    const int doc = NewDocument(21);
    picker->SaveDocArticles(doc, 0);

    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(doc)), 2);
    // A purpose of 0 is stored as null, so a query for these rows must ask for "is null";
    // da_purpose = 0 would find none of them.
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_naredba = %2 and da_purpose is null").arg(doc).arg(ordRed_)), 2);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_chlen = '12' and da_alinej = '3'").arg(doc)), 1);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_chlen = '15' and da_tochka = '4' and da_paragraf = '2'").arg(doc)), 1);
}

// Two pickers write to one document, and the purpose alone keeps their rows apart: 1 for the
// violated ordinance, 2 for the basis. If a save or a load ignored it, the single row of the first
// would mix with the two of the second.
TEST_F(ArticlesTest, FineTicketKeepsViolatedOrdinanceAndBasisApart)
{
    auto violated = NewInputPicker();
    auto basis = std::make_unique<TfrmArticles>();
    basis->SetGroupCaption("Наредба - Основание");
    basis->Init(hqe_.get(), daInsert);
    FillNaredbi(*basis);
    EXPECT_EQ(basis->grpOsonovanie->title(), "Наредба - Основание");

    for (auto* p : {violated.get(), basis.get()}) {
        p->ClearData();
        p->SetInEdit(true);
    }
    ChooseNaredba(*violated, ordTrade_);
    AddRow(*violated, {"5", "1", "", ""});
    ChooseNaredba(*basis, ordRed_);
    AddRow(*basis, {"53", "", "", ""});
    AddRow(*basis, {"54", "2", "", ""});
    // A caption set through SetGroupCaption stays as it is although two rows were added, while the
    // other picker's title goes on counting.
    EXPECT_EQ(basis->grpOsonovanie->title(), "Наредба - Основание");
    EXPECT_EQ(violated->grpOsonovanie->title(), "Нарушени точки бр. - 1");

    const int doc = NewDocument(25);
    violated->SaveDocArticles(doc, 1);
    basis->SaveDocArticles(doc, 2);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_purpose = 1 and da_naredba = %2").arg(doc).arg(ordTrade_)), 1);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_purpose = 2 and da_naredba = %2").arg(doc).arg(ordRed_)), 2);

    // Shown again, each picker gets its own rows; a row added while editing keeps the purpose.
    violated->LoadDocArticles(doc, 1);
    basis->LoadDocArticles(doc, 2);
    EXPECT_EQ(GridTexts(*violated), QStringList({"5|1|||Наредба за търговията"}));
    EXPECT_EQ(violated->cbnNaredba->Get_ID(), ordTrade_);
    EXPECT_EQ(basis->cbnNaredba->Get_ID(), ordRed_);
    EXPECT_EQ(GridTexts(*basis).size(), 2);
    basis->SetInEdit(true);
    AddRow(*basis, {"55", "", "", ""});
    // UpdateData gets the document but no purpose, so the picker has to remember the 2 from
    // LoadDocArticles. Without it the new row "55" would be missing from the next load with
    // purpose 2.
    basis->UpdateData(doc);
    basis->LoadDocArticles(doc, 2);
    EXPECT_EQ(GridTexts(*basis), QStringList({"53||||Наредба за обществения ред", "54|2|||Наредба за обществения ред",
                                              "55||||Наредба за обществения ред"}));
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_purpose = 2").arg(doc)), 3);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_purpose = 1").arg(doc)), 1);
}

TEST_F(ArticlesTest, EditingAStoredDocumentWritesOnlyWhatChanged)
{
    const int doc = NewDocument(21);
    const int a = StoreRow(doc, ordRed_, "1", "1", "", "");
    const int b = StoreRow(doc, ordRed_, "2", "", "", "");
    const int c = StoreRow(doc, ordRed_, "3", "", "7", "");
    // Holds the same texts and ordinance as row a but belongs to another document. A delete that
    // matched by content instead of by da_id would take it along.
    const int other = StoreRow(NewDocument(21), ordRed_, "1", "1", "", "");

    auto picker = NewInputPicker();
    picker->LoadDocArticles(doc, 0);
    EXPECT_FALSE(picker->InEdit());
    EXPECT_FALSE(picker->btnAdd->isEnabled());
    EXPECT_EQ(picker->grpOsonovanie->title(), "Нарушени точки бр. - 3");

    // Read-only until the owner turns editing on: Remove does nothing.
    SelectGridRow(*picker, 0);
    picker->btnRemove->click();
    EXPECT_EQ(GridTexts(*picker).size(), 3);

    picker->SetInEdit(true);
    SelectGridRow(*picker, 0);
    picker->btnRemove->click();                      // stored row a: marked, hidden
    EXPECT_EQ(GridTexts(*picker).size(), 2);
    EXPECT_EQ(picker->grpOsonovanie->title(), "Нарушени точки бр. - 2");
    AddRow(*picker, {"9", "9", "", ""});             // added and removed again
    // Row a is hidden, so the grid now shows b at 0, c at 1 and the added row at 2. Indexes count
    // visible rows, which is also why b is edited at index 0 afterwards.
    SelectGridRow(*picker, 2);
    picker->btnRemove->click();
    EXPECT_EQ(GridTexts(*picker).size(), 2);
    EditCell(*picker, 0, "artAlineq", "5");          // row b edited
    picker->UpdateData(doc);

    EXPECT_EQ(Count("docarticles", QString("da_id = %1").arg(a)), 0);
    EXPECT_EQ(Scalar(QString("select da_alinej from docarticles where da_id = %1").arg(b)), "5");
    EXPECT_EQ(Scalar(QString("select da_tochka from docarticles where da_id = %1").arg(c)), "7");
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(doc)), 2);
    EXPECT_EQ(Count("docarticles", "da_chlen = '9'"), 0);
    EXPECT_EQ(Count("docarticles", QString("da_id = %1").arg(other)), 1);
    // Comparing ids and not just the number of rows shows that b and c were kept in place.
    // Deleting everything and inserting two rows afresh would also give a count of 2, but with new
    // ids.
    EXPECT_EQ(ids(Db().GetDS("q", QString("select da_id from docarticles where da_docid = %1").arg(doc)), "da_id"),
              std::set<int>({b, c}));

    // Saving again without changes writes nothing new.
    picker->UpdateData(doc);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(doc)), 2);
}

TEST_F(ArticlesTest, ChangedOrdinanceRewritesEveryStoredRow)
{
    const int doc = NewDocument(20);
    StoreRow(doc, ordRed_, "1", "", "", "");
    StoreRow(doc, ordRed_, "2", "3", "", "");

    auto picker = NewInputPicker();
    std::vector<QObject*> heard;
    picker->OnNaredbaChange = [&](TComboBoxNew* sender) { heard.push_back(sender); };
    picker->LoadDocArticles(doc, 0);
    EXPECT_TRUE(heard.empty());                     // loading is not the user's change
    picker->SetInEdit(true);
    ChooseNaredba(*picker, ordTrade_);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], picker->cbnNaredba);
    // The grid takes on the new ordinance at once, before UpdateData, and for rows nobody edited.
    // Both stored rows therefore count as changed and have to be written by the update.
    EXPECT_EQ(GridTexts(*picker), QStringList({"1||||Наредба за търговията", "2|3|||Наредба за търговията"}));
    picker->UpdateData(doc);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_naredba = %2").arg(doc).arg(ordTrade_)), 2);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_naredba <> %2").arg(doc).arg(ordTrade_)), 0);
}

TEST_F(ArticlesTest, RowsWithoutAnOrdinanceAreRefusedAndNothingIsStored)
{
    auto picker = NewInputPicker();
    picker->ClearData();
    picker->SetInEdit(true);
    EXPECT_EQ(picker->CheckArticles(), "");        // nothing to store, nothing to refuse
    AddRow(*picker, {"12", "", "", ""});
    const QString refused = picker->CheckArticles();
    EXPECT_EQ(refused, "Изберете наредба, към която се отнасят нарушените точки !");
    const int doc = NewDocument(21);
    try {
        picker->SaveDocArticles(doc, 0);
        ADD_FAILURE() << "a row without an ordinance was accepted";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), refused);
    }
    EXPECT_EQ(Count("docarticles"), 0);
    // Nothing the user typed is lost: choosing the ordinance lets it through.
    ChooseNaredba(*picker, ordRed_);
    EXPECT_EQ(picker->CheckArticles(), "");
    picker->SaveDocArticles(doc, 0);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_chlen = '12' and da_naredba = %2").arg(doc).arg(ordRed_)), 1);
}

TEST_F(ArticlesTest, LoadingSkipsARowWhoseOrdinanceHasNoTextAndKeepsTheRest)
{
    const int doc = NewDocument(21);
    StoreRow(doc, ordRed_, "1", "", "", "");
    StoreRow(doc, 987654, "2", "", "", "");          // ordinance no longer in the classifier
    const int blank = int(Scalar("insert into fclfvalues(fcval_cid, fcval_text) values (108, '') returning fcval_id").toInt());
    StoreRow(doc, blank, "3", "", "", "");
    StoreRow(doc, ordRed_, "4", "", "", "");

    auto picker = NewInputPicker();
    picker->LoadDocArticles(doc, 0);
    // Of the four stored rows the grid gets the first and the last, so grid index 1 is the row
    // with da_chlen '4', not the second row of the table. The two between them are left out
    // without ending the load.
    EXPECT_EQ(GridTexts(*picker), QStringList({"1||||Наредба за обществения ред", "4||||Наредба за обществения ред"}));
    EXPECT_EQ(picker->cbnNaredba->Get_ID(), ordRed_);
    // Editing and saving leaves the skipped rows alone.
    picker->SetInEdit(true);
    EditCell(*picker, 1, "artChlen", "44");
    picker->UpdateData(doc);
    // All four rows must still be there: a row skipped at loading is not a row the user removed.
    // Treating the grid as the document's full list would bring the count down to 2.
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(doc)), 4);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_chlen = '44'").arg(doc)), 1);
}

TEST_F(ArticlesTest, CtrlEnterOnTheOrdinanceComboCallsTheOwner)
{
    auto picker = NewInputPicker();
    int calls = 0;
    zedatest::KeyClick(picker->cbnNaredba, Qt::Key_Return, Qt::ControlModifier);   // no handler: nothing happens
    picker->OnNaredbaKeyDown = [&](TComboBoxNew* sender) {
        ++calls;
        EXPECT_EQ(sender, picker->cbnNaredba);
        // The owner edits the classifier and reloads the combo it is handed.
        Db().ExecSql("insert into fclfvalues(fcval_cid, fcval_text) values (108, 'Наредба за рекламата')");
        sender->Init(Db().GetDS("wq", "select fcval_id, fcval_text from fclfvalues where fcval_cid = 108 order by fcval_id"), 0, 1);
    };
    zedatest::KeyClick(picker->cbnNaredba, Qt::Key_Return);                        // plain Enter is not the key
    EXPECT_EQ(calls, 0);
    zedatest::KeyClick(picker->cbnNaredba, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(picker->cbnNaredba->count(), 4);
}

TEST_F(ArticlesTest, InputAndSearchModesShowTheirOwnParts)
{
    auto input = NewInputPicker();
    // isVisible is true only for a widget whose parents are shown too, so the picker is shown
    // first; otherwise the checks that expect false would pass for the wrong reason.
    input->show();
    EXPECT_TRUE(input->dbhntgrdArticles->isVisible());
    EXPECT_TRUE(input->btnAdd->isVisible());
    EXPECT_FALSE(input->srcTree->isVisible());
    EXPECT_FALSE(input->btnClear->isVisible());

    auto search = NewSearchPicker(21);
    search->show();
    EXPECT_TRUE(search->srcTree->isVisible());
    EXPECT_TRUE(search->btnClear->isVisible());
    EXPECT_EQ(search->btnClear->text(), "Изчиства избраните криетерии");
    EXPECT_FALSE(search->dbhntgrdArticles->isVisible());
    EXPECT_FALSE(search->cbnNaredba->isVisible());

    // The owner embeds the group and takes it back before freeing the picker.
    QWidget host;
    auto* lay = new QVBoxLayout(&host);
    input->GetInfoPanel(&host);
    EXPECT_EQ(input->grpOsonovanie->parentWidget(), &host);
    EXPECT_EQ(input->grpOsonovanie->title(), "Нарушени точки бр. - 0");
    // In Qt a widget deletes its children, so a group still on the host would go with it and be
    // lost to the picker. The empty layout afterwards shows that the host keeps no item for it
    // either.
    input->ReturnInfoPanel();
    EXPECT_EQ(input->grpOsonovanie->parentWidget(), input.get());
    EXPECT_EQ(lay->count(), 0);
}

TEST_F(ArticlesTest, InputAndSearchPickersRenderWhole)
{
    const int doc = NewDocument(21);
    StoreRow(doc, ordRed_, "12", "3", "", "");
    StoreRow(doc, ordRed_, "15", "", "4", "2");
    auto input = NewInputPicker();
    input->LoadDocArticles(doc, 0);
    input->SetInEdit(true);
    QWidget page;
    page.setObjectName("gbViolation");
    new QVBoxLayout(&page);
    input->GetInfoPanel(&page);
    page.resize(520, 260);
    page.show();
    const QImage in = page.grab().toImage();
    EXPECT_EQ(in.size(), QSize(520, 260));
    EXPECT_TRUE(in.save(tbxtest::ShotPath("articles_input.png")));
    // Every caption fits its control.
    for (QWidget* w : {static_cast<QWidget*>(input->btnAdd), static_cast<QWidget*>(input->btnRemove)})
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();

    auto search = NewSearchPicker(-1);
    StoreRow(NewDocument(20), ordTrade_, "7", "1", "2", "");
    search->InitSearchTree();
    search->resize(420, 320);
    search->show();
    const QImage src = search->grab().toImage();
    EXPECT_FALSE(src.isNull());
    EXPECT_TRUE(src.save(tbxtest::ShotPath("articles_search.png")));
    EXPECT_GE(search->btnClear->width(), search->btnClear->sizeHint().width());
}

TEST_F(ArticlesTest, RowsTakenOverFromAnotherDocumentAreStoredAnewForTheNewOne)
{
    // The act drawn up from a constatation document starts with that document's provisions.
    const int cdoc = NewDocument(20);
    const int kept = StoreRow(cdoc, ordNoise_, "3", "1", "", "");
    StoreRow(cdoc, ordNoise_, "4", "", "", "");
    auto picker = NewInputPicker();
    picker->LoadDocArticles(cdoc, 0);
    picker->SetInEdit(true);
    SelectGridRow(*picker, 1);
    picker->btnRemove->click();                      // not wanted in the act
    AddRow(*picker, {"8", "", "", ""});
    const int act = NewDocument(21);
    // The loaded row "3" already has an id from the constatation document, yet saving under
    // another document must insert a copy instead of updating it. Two loaded rows, less the
    // removed one, plus the added "8" give the act 2 rows.
    picker->SaveDocArticles(act, 0);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(act)), 2);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1 and da_naredba = %2 and da_chlen in ('3', '8')").arg(act).arg(ordNoise_)), 2);
    // Removing row "4" counted for the act alone: the source document still has both rows, and the
    // kept one still names it as its document.
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(cdoc)), 2);
    EXPECT_EQ(Scalar(QString("select da_docid from docarticles where da_id = %1").arg(kept)), QString::number(cdoc));

    // Saved rows know their ids now: saving the edits at once writes no copies.
    picker->UpdateData(act);
    EXPECT_EQ(Count("docarticles", QString("da_docid = %1").arg(act)), 2);
}

TEST_F(ArticlesTest, OwnerSwitchesBetweenShowAndInsertModes)
{
    auto picker = NewInputPicker();
    picker->show();
    picker->SetMode(daShow);
    EXPECT_EQ(picker->Mode(), daShow);
    EXPECT_TRUE(picker->dbhntgrdArticles->isVisible());
    EXPECT_TRUE(picker->cbnNaredba->isVisible());
    EXPECT_FALSE(picker->srcTree->isVisible());
    // Read-only grid: the cells take no typing until editing is on.
    const int doc = NewDocument(21);
    StoreRow(doc, ordRed_, "1", "", "", "");
    picker->LoadDocArticles(doc, 0);
    const QModelIndex cell = picker->dbhntgrdArticles->model()->index(0, 0);
    EXPECT_FALSE(picker->dbhntgrdArticles->model()->flags(cell) & Qt::ItemIsEditable);
    // setData is tried besides flags because code can write to a model without asking whether the
    // cell is editable.
    EXPECT_FALSE(picker->dbhntgrdArticles->model()->setData(cell, "2", Qt::EditRole));
    picker->SetMode(daInsert);
    picker->SetInEdit(true);
    EXPECT_TRUE(picker->dbhntgrdArticles->model()->flags(cell) & Qt::ItemIsEditable);
    // The ordinance column follows the combo, never the keyboard; texts keep to ten characters.
    const QModelIndex ord = picker->dbhntgrdArticles->model()->index(0, 4);
    EXPECT_FALSE(picker->dbhntgrdArticles->model()->flags(ord) & Qt::ItemIsEditable);
    EditCell(*picker, 0, "artChlen", "123456789012");
    EXPECT_EQ(GridTexts(*picker), QStringList({"1234567890||||Наредба за обществения ред"}));
    // The owner frees the picker while the user still types in a cell.
    picker->dbhntgrdArticles->setFocus();
    picker->dbhntgrdArticles->edit(cell);
    // Nothing is checked after this line: the test passes if the picker can be destroyed with a
    // cell editor open without a crash.
    picker.reset();
}

// An owner that docks the group on a control with no layout gets it laid out
// there; handed back, it takes its own place on the picker again, growing with
// the picker as before.
TEST_F(ArticlesTest, GroupHandedBackStandsAsBeforeOnThePicker)
{
    auto input = NewInputPicker();
    auto* own = qobject_cast<QBoxLayout*>(input->layout());
    ASSERT_NE(own, nullptr);
    // The group's index and stretch are noted before it leaves, as a box layout forgets both when
    // the widget is taken out. Put back at the end it would change the order of the controls, and
    // with the default stretch of 0 it would no longer claim the spare room.
    const int at = own->indexOf(input->grpOsonovanie);
    ASSERT_GE(at, 0);
    const int stretch = own->stretch(at);
    EXPECT_EQ(stretch, 1);

    QWidget bare;
    bare.resize(400, 300);
    input->GetInfoPanel(&bare);
    EXPECT_EQ(input->grpOsonovanie->parentWidget(), &bare);
    ASSERT_NE(bare.layout(), nullptr);
    EXPECT_EQ(bare.layout()->indexOf(input->grpOsonovanie), 0);
    EXPECT_EQ(own->indexOf(input->grpOsonovanie), -1);

    input->ReturnInfoPanel();
    EXPECT_EQ(input->grpOsonovanie->parentWidget(), input.get());
    ASSERT_EQ(own->indexOf(input->grpOsonovanie), at);
    EXPECT_EQ(own->stretch(at), stretch);
    // isHidden is asked because the picker is not shown in this test, so isVisible would be false
    // whatever the group's own state. Qt makes a widget invisible when its parent changes, and the
    // move back must not leave it hidden.
    EXPECT_FALSE(input->grpOsonovanie->isHidden());
}

// A failure in the picker is shown as an error, not as an information.
TEST_F(ArticlesTest, APickersFailureIsShownAsAnError)
{
    auto picker = NewInputPicker();
    // the first change fails; the keys that step on to the ordinance change it again
    bool failed = false;
    // Throws on the first call alone. The choice can raise the change more than once, while one
    // answer is scripted, so a second failure would open a dialog that has no answer.
    picker->OnNaredbaChange = [&failed](TComboBoxNew*) {
        if (!failed) {
            failed = true;
            throw tbx::EDatabaseError("наредбите са заключени");
        }
    };
    dialogs_->Answer(tbx::mrOk, "Грешка при смяна на наредба :\rнаредбите са заключени");
    ChooseNaredba(*picker, ordTrade_);
    EXPECT_EQ(dialogs_->Pending(), 0);
    ASSERT_FALSE(dialogs_->Calls().empty());
    EXPECT_EQ(dialogs_->Last().MsgType, tbx::mtError);
}
