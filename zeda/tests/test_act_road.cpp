// The whole road of an act as the host drives it: the plug made through
// ZEDA's entry point, a new act entered in the form the plug publishes,
// registered, shown again by another plug from the stored rows, and found by
// the host's document search through the act's search box.
#include "zeda/tests/test_act_fixture.h"

#include "host/app/HostSearch.h"
#include "platform/ui/CheckListBox.h"
#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"
#include "zeda/tests/zeda_started.h"

using namespace acttest;
using zeda::TfrmAct;

namespace {

class ActRoad : public ZedaStarted<ActFixture> {
protected:
    zeda::tZEDAActPlug* NewPlug() { return MakeZedaPlug<zeda::tZEDAActPlug>("ZEDAActDoc"); }
};

} // namespace

TEST_F(ActRoad, NewActThroughThePlugIsShownAgainFromTheDatabase)
{
    zeda::tZEDAActPlug* plug = NewPlug();
    ASSERT_NE(plug, nullptr);
    plug->SetFormBeforeShow(0, 0);
    auto* form = qobject_cast<TfrmAct*>(plug->InputForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShowMode(), 2);
    form->show();
    FillGoodAct(*form, "АУ-54321");
    Type(form->edActPerWork, "Пазар Ситняково");
    form->AddDocs()->cxvgeExplNum->SetValue("О-3");
    form->btnSave->click();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const int id = form->CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(form->ShowMode(), 1);
    EXPECT_TRUE(form->sbNewAct->isVisible());
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || (doc_dtcor::date = current_date) from documents where doc_id=%1").arg(id)),
              "21|АУ-54321|true");
    EXPECT_EQ(Scalar(QString("select actd_perwork || '|' || actd_explainnumber || '|' || actd_corname from actdoc where actd_id=%1").arg(id)),
              "Пазар Ситняково|О-3|Петър Димитров Иванов");
    form->hide();

    // another plug, as the host makes one to show a stored document, docks the sheet
    zeda::tZEDAActPlug* viewer = NewPlug();
    viewer->SetDTSBeforeShow(id, 0);
    QWidget dock;
    new QVBoxLayout(&dock);
    tbx::Lend(viewer->DisplayTS, &dock);
    dock.resize(1000, 800);
    dock.show();
    QWidget* sheet = viewer->DisplayTS;
    auto text = [&](const char* name) { return sheet->findChild<QLineEdit*>(name)->text(); };
    EXPECT_EQ(text("edActNumber"), "АУ-54321");
    EXPECT_EQ(text("edActName"), "Петър Димитров Иванов");
    EXPECT_EQ(text("edFirstWitnName"), "Стоян Стоянов");
    EXPECT_EQ(text("edActPerWork"), "Пазар Ситняково");
    EXPECT_EQ(sheet->findChild<QPlainTextEdit*>("mmViolDescr")->toPlainText(), "Търговия без разрешение на открито");
    EXPECT_TRUE(sheet->findChild<QLabel*>("lbRegInfo")->text().startsWith("Акт по наредба издаден на "));
    EXPECT_EQ(sheet->findChild<QLabel*>("lbAnul")->text(), "Действащ");
    // the act's own buttons (the address editor has buttons of the same names)
    QWidget* buttons = sheet->findChild<QWidget*>("pnlButton");
    EXPECT_TRUE(buttons->findChild<QPushButton*>("btnEdit")->isVisible());
    EXPECT_FALSE(buttons->findChild<QPushButton*>("btnSave")->isVisible());
    // the sheet goes back into its page control
    viewer->BackDTS();
    EXPECT_GE(qobject_cast<TfrmAct*>(viewer->InputForm)->pgc->indexOf(sheet), 0);
}

TEST_F(ActRoad, HostSearchFindsTheRegisteredActByItsNumber)
{
    zeda::tZEDAActPlug* plug = NewPlug();
    plug->SetFormBeforeShow(0, 0);
    auto* form = qobject_cast<TfrmAct*>(plug->InputForm);
    FillGoodAct(*form, "АУ-70707");
    form->btnSave->click();
    const int id = form->CurrentActId();
    ASSERT_GT(id, 0);
    form->SetShowMode(2);
    FillGoodAct(*form, "АУ-80808");
    form->btnSave->click();
    ASSERT_GT(form->CurrentActId(), id);

    // the search plug: its box prepared, a number typed, equals, the offender column ticked
    zeda::tZEDAActPlug* searcher = NewPlug();
    searcher->SetSPanBeforeShow();
    QWidget* box = searcher->SearchPan;
    ASSERT_EQ(box->objectName(), "bgbActSearch");
    Type(box->findChild<QLineEdit*>("edSrcActNum"), "ау-70707");
    auto* match = box->findChild<tbx::TNewB*>("nbSActNum");
    match->click();
    match->click();
    ASSERT_EQ(match->State(), 2);
    auto* fields = box->findChild<tbx::TCheckListBox*>("clbFields");
    fields->SetChecked(2, true);   // "Нарушител"
    tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(Db(), {searcher}, tbxhost::THostCriteria{});
    ASSERT_EQ(r.Rows->RecordCount(), 1);
    EXPECT_EQ(r.Rows->FieldByName("doc_id").AsInteger(), id);
    EXPECT_EQ(r.Rows->FieldByName("actd_corname").AsString(), "Петър Димитров Иванов");
    EXPECT_EQ(r.Captions.last(), "Нарушител");
    EXPECT_TRUE(r.Title.contains("и допълнителни критерии по акт АУАН :  № ~ау-70707"));
    // cleared, the act's criteria no longer narrow the host's search
    searcher->clearcond();
    r = tbxhost::RunDocumentSearch(Db(), {searcher}, tbxhost::THostCriteria{});
    EXPECT_EQ(r.Rows->RecordCount(), 2);
    searcher->BackSPan();
    EXPECT_EQ(box->parentWidget()->objectName(), "tsSearchAct");
}
