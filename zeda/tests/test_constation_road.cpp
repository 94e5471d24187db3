// The whole road of a constatation document as the host drives it: made
// through ZEDA's entry point, entered and registered in the form the plug
// publishes, shown again by another plug, an act drawn up from it, and found
// by the host's document search through the document's search box.
#include "zeda/tests/test_constation_fixture.h"

#include "host/app/HostSearch.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/CheckListBox.h"
#include "zeda/ZEDAexp.h"
#include "zeda/uZEDABP.h"
#include "zeda/subforms/uAddDocHolder.h"

using namespace cdtest;
using zeda::TfrmConstationDoc;

namespace {

// Wraps each test in InitDLL and StopDLL, so plugs come from CreatePlugin as a host gets them. The
// tests share the fixture's database and its scripted dialogs: a document saved through one plug's
// form is read back through another plug by its id.
class CdRoad : public CdFixture {
protected:
    void SetUp() override
    {
        CdFixture::SetUp();
        host = &Host();
        InitDLL(host);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the plug library stops while the base fixture it was started on
        // still stands.
        StopDLL();
        CdFixture::TearDown();
    }
    zeda::tZEDAFindProtPlug* NewPlug()
    {
        // The cast gives null for a missing plug as well as for one of another class. EXPECT_NE
        // records that and goes on, so a null still reaches the caller.
        auto* p = dynamic_cast<zeda::tZEDAFindProtPlug*>(CreatePlugin("ZEDAConstDoc", "Ver_1.1"));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Registers a document through a new plug's form; gives its id.
    int RegisterThroughPlug(const QString& number, const std::function<void(TfrmConstationDoc&)>& tweak = {})
    {
        // Drives a save without showing the form: click() runs the handler on a hidden button too.
        // The id comes from the form after the save, and callers assert that it is above 0 before
        // using it.
        zeda::tZEDAFindProtPlug* plug = NewPlug();
        plug->SetFormBeforeShow(0, 0);
        auto* form = qobject_cast<TfrmConstationDoc*>(plug->InputForm);
        EXPECT_NE(form, nullptr);
        // ASSERT_NE cannot stand in a function that returns a value, so the early way out is
        // written by hand and gives 0, which callers take as failure.
        if (!form)
            return 0;
        FillGood(*form, number);
        // The tweak runs after FillGood and before the save, so it can replace single fields of a
        // valid document. The default is an empty function, which would throw if called.
        if (tweak)
            tweak(*form);
        form->btnSave->click();
        EXPECT_GT(form->CurrentDocId(), 0) << dialogs->Texts().join(" | ").toStdString();
        return form->CurrentDocId();
    }
    tbxhost::TSearchResult Search(zeda::tZEDAFindProtPlug* searcher)
    {
        // The host's own criteria stay at their defaults, so any narrowing comes from the
        // searcher's box.
        return tbxhost::RunDocumentSearch(Db(), {searcher}, tbxhost::THostCriteria{});
    }
    ActHost* host = nullptr;
};

} // namespace

TEST_F(CdRoad, ANewDocumentThroughThePlugIsShownAgainFromTheDatabase)
{
    zeda::tZEDAFindProtPlug* plug = NewPlug();
    ASSERT_NE(plug, nullptr);
    plug->SetFormBeforeShow(0, 0);
    auto* form = qobject_cast<TfrmConstationDoc*>(plug->InputForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShowMode(), 2);
    form->show();
    FillGood(*form, "КП-1000001");
    form->btnSave->click();
    // No recorded dialog means the save raised neither a question nor an error.
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const int id = form->CurrentDocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt from documents where doc_id=%1").arg(id)), "20|КП-1000001");
    form->hide();

    // A second plug shows the document, so the texts checked below cannot be left over from the
    // form that was typed into.
    zeda::tZEDAFindProtPlug* viewer = NewPlug();
    viewer->SetDTSBeforeShow(id, 0);
    QWidget dock;
    new QVBoxLayout(&dock);
    // The sheet now hangs under the dock and not under the viewer's form, which is why the fields
    // are looked up from the sheet by object name.
    tbx::Lend(viewer->DisplayTS, &dock);
    dock.resize(1000, 800);
    dock.show();
    QWidget* sheet = viewer->DisplayTS;
    auto text = [&](const char* name) { return sheet->findChild<QLineEdit*>(name)->text(); };
    EXPECT_EQ(text("edPrNumber"), "КП-1000001");
    EXPECT_EQ(text("edtCheckObject"), "Търговска къща ЕООД");
    EXPECT_EQ(text("edtWitn1Name"), "Стоян Стоянов");
    EXPECT_EQ(text("edtfirmWitn2Name"), "Мария Продавачева");
    EXPECT_TRUE(sheet->findChild<QLabel*>("lbRegInfo")->text().startsWith("Протокол за проверка № КП-1000001/"));
    QWidget* buttons = sheet->findChild<QWidget*>("pnlBottom");
    // isVisible() is true only when all the parents are shown too, so this check depends on
    // dock.show() above.
    EXPECT_TRUE(buttons->findChild<QPushButton*>("btnEdit")->isVisible());
    EXPECT_FALSE(buttons->findChild<QPushButton*>("btnSave")->isVisible());
    // The sheet must leave the dock before the test ends, because a QWidget deletes its children
    // when it is destroyed. The index check then confirms that the form's page control holds it
    // again.
    viewer->BackDTS();
    EXPECT_GE(qobject_cast<TfrmConstationDoc*>(viewer->InputForm)->pgc->indexOf(sheet), 0);
}

TEST_F(CdRoad, AnActDrawnUpFromADocumentIsLinkedAndShownOnTheSecondPress)
{
    const int id = RegisterThroughPlug("КП-2000002");
    ASSERT_GT(id, 0);
    zeda::tZEDAFindProtPlug* viewer = NewPlug();
    viewer->SetDTSBeforeShow(id, 0);
    auto* v = qobject_cast<TfrmConstationDoc*>(viewer->InputForm);
    v->show();
    const int corBefore = v->CheckObjCorId();
    ASSERT_GT(corBefore, 0);
    const long long addrBefore = Count("addresses");
    int seenMode = 0;
    // The handler is queued before the click, since the act opens as a modal window inside the
    // button's click and has to be filled in and closed from there.
    dialogs->Modal([&](QWidget& w) {
        auto* act = qobject_cast<zeda::TfrmAct*>(&w);
        EXPECT_NE(act, nullptr);
        if (!act)
            return tbx::mrCancel;
        seenMode = act->ShowMode();
        EXPECT_EQ(act->edFirstWitnName->text(), "Стоян Стоянов");
        EXPECT_EQ(act->edFirstWitnEGN->text(), "7001011111");
        EXPECT_EQ(act->edSecWitnName->text(), "Георги Управителев");
        EXPECT_EQ(act->edSecWitnEGN->text(), "6505051234");
        EXPECT_EQ(act->edActName->text(), "Търговска къща ЕООД");
        EXPECT_EQ(act->edActEGN->text(), "123456789");
        EXPECT_EQ(act->CorId(), corBefore);
        EXPECT_EQ(act->dtpCommitTime->time(), QTime(8, 0));
        EXPECT_EQ(act->dtpCommitDate->QDateValue(), QDate::currentDate());
        EXPECT_EQ(act->mmViolDescr->toPlainText(), "Търговия без разрешение на открито");
        EXPECT_EQ(act->Articles()->cbnNaredba->Get_ID(), ordRed);
        EXPECT_EQ(act->Articles()->ArticleCount(), 1);
        // the clerk completes the act and registers it
        Choose(act->cbnActType, typeNor);
        act->edActNumber->clear();
        Type(act->edActNumber, "АУ-31313");
        act->dtpActDate->UserSetDate(tbx::Date());
        act->btnSave->click();
        EXPECT_GT(act->CurrentActId(), 0) << dialogs->Texts().join(" | ").toStdString();
        return tbx::mrOk;
    });
    v->btnAct->click();
    // seenMode began at 0, so a 2 also proves that the handler ran and met an act form open for
    // entry.
    EXPECT_EQ(seenMode, 2);
    const int actId = Scalar(QString("select cntd_actid from constationdocs where cntd_id=%1").arg(id)).toInt();
    ASSERT_GT(actId, 0);
    EXPECT_EQ(Scalar(QString("select doc_plugid from documents where doc_id=%1").arg(actId)), "21");
    // The ampersand of the keyboard shortcut is removed before comparing. Fifteen characters reach
    // as far as "АУ-3131", so the last 3 of АУ-31313 and whatever follows it stay out of the
    // check.
    EXPECT_EQ(v->btnAct->text().remove(QLatin1Char('&')).left(15), "Акт : № АУ-3131");
    // the act got its own address and articles; the document's stay
    EXPECT_EQ(Count("addresses"), addrBefore + 1);
    // One row under each id shows that the articles were copied to the act and not moved from the
    // document.
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(id)), 1);
    EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(actId)), 1);
    // the second press shows that act and makes none
    int shown = 0;
    dialogs->Modal([&](QWidget& w) {
        auto* act = qobject_cast<zeda::TfrmAct*>(&w);
        // A window of another kind sets 0, and a handler that never ran leaves the 2 of the first
        // press; both fail the check for 1.
        seenMode = act ? act->ShowMode() : 0;
        shown = act ? act->CurrentActId() : 0;
        return tbx::mrOk;
    });
    v->btnAct->click();
    EXPECT_EQ(seenMode, 1);
    EXPECT_EQ(shown, actId);
    EXPECT_EQ(Count("documents", "doc_plugid = 21"), 1);
}

// Registers two documents that differ in number, object, witness, term and follow-up paper, then
// runs a table of criteria against both and compares the ids found.
TEST_F(CdRoad, TheHostSearchNarrowsByTheDocumentsCriteria)
{
    const int a = RegisterThroughPlug("КП-3000003");
    const int b = RegisterThroughPlug("КП-3000004", [](TfrmConstationDoc& f) {
        f.edtCheckObject->clear();
        Type(f.edtCheckObject, "Фирма 100% Био");
        f.edtWitn1EGN->clear();
        Type(f.edtWitn1EGN, "8812124444");
        f.editorPrescrbTerm->SetValue(tbx::EncodeDate(2026, 3, 1).Value);
        f.AddDocs()->cxvgeInvNumber->SetValue("П-919");
    });
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // a document of another kind the number search must not find
    zeda::tZEDAFindProtPlug* searcher = NewPlug();
    searcher->SetSPanBeforeShow();
    QWidget* box = searcher->SearchPan;
    ASSERT_EQ(box->objectName(), "grpSearch");
    auto* form = qobject_cast<TfrmConstationDoc*>(searcher->InputForm);
    // The expected ids must be in ascending order because the found ones are sorted before
    // comparing; a was registered before b, hence {a, b}.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int> found;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, {a, b}},
        {"number", [&] { Type(form->srcCDNumber, "кп-3000004"); }, {b}},
        {"object begins", [&] { Type(form->srcObJName, "Търговска"); }, {a}},
        {"number and object together", [&] {
             Type(form->srcCDNumber, "КП-3000003");
             Type(form->srcObJName, "Търговска");
         }, {a}},
        {"number of one, object of the other", [&] {
             // Each criterion alone would match one document, so an empty result shows that they
             // are joined by "and".
             Type(form->srcCDNumber, "КП-3000003");
             Type(form->srcObJName, "Фирма");
         }, {}},
        {"a typed % matches itself", [&] { Type(form->srcObJName, "Фирма 100%"); }, {b}},
        {"a % that is not typed finds nothing", [&] { Type(form->srcObJName, "Фирма 10%Б"); }, {}},
        {"witness identifier contains", [&] {
             // "1212" lies inside b's 8812124444 and not at its start, so a match on the beginning
             // would miss it. The click moves the button on from state 0, which the loop sets
             // before each case.
             Type(form->srcWitnEIK, "1212");
             form->srcbtn3stWitnEIK->click();
         }, {b}},
        {"made between, to the end of the day", [&] {
             form->srccbCreatedDate->setChecked(true);
             // Both ends are today's date, so documents made during the day are found only if the
             // upper end covers the whole day.
             form->srcCDDateMin->SetDate(tbx::Date());
             form->srcCDDateMax->SetDate(tbx::Date());
         }, {a, b}},
        {"a term on its start day", [&] {
             // The empty QVariant leaves the range open at the end. With b's term on 1 March 2026,
             // this case and the next show that both ends are inclusive; a range ending on 28
             // February finds nothing.
             form->srcedTermRange->SetValue(QVariantList{tbx::EncodeDate(2026, 3, 1).Value, QVariant()});
         }, {b}},
        {"a term range ending on the term's day", [&] {
             form->srcedTermRange->SetValue(QVariantList{QVariant(), tbx::EncodeDate(2026, 3, 1).Value});
         }, {b}},
        {"a term range before the term", [&] {
             form->srcedTermRange->SetValue(QVariantList{QVariant(), tbx::EncodeDate(2026, 2, 28).Value});
         }, {}},
        {"a follow-up paper's number", [&] { form->SrcAddDocs()->cxvgeInvNumber->SetValue("П-91"); }, {b}},
        {"the reason of the check", [&] { form->srcedCheckReason->SetValue(reasonSignal); }, {a, b}},
        {"fulfilled, not given", [&] { form->srcedFullFilled->Clear(); }, {a, b}},
        {"fulfilled, ticked", [&] { form->srcedFullFilled->SetValue("T"); }, {}},
        {"fulfilled, unticked", [&] { form->srcedFullFilled->SetValue("F"); }, {a, b}},
        {"an empty check list is no criterion", [&] { form->srcCDType->SetAllChecked(false); }, {a, b}},
        {"a ticked type", [&] { form->srcCDType->SetCheckedItemsbyids(QString::number(typeBare)); }, {}},
        {"wrong only", [&] { form->srccbWrong->setChecked(true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Criteria stay in the form between cases, so the box is emptied first, and the "wrong"
        // tick and the witness button are put back explicitly.
        searcher->clearcond();
        form->srccbWrong->setChecked(false);
        form->srcbtn3stWitnEIK->SetState(0);
        c.set();
        tbxhost::TSearchResult r = Search(searcher);
        std::vector<int> ids;
        for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
            ids.push_back(r.Rows->FieldByName("doc_id").AsInteger());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.found);
        EXPECT_TRUE(Db()._USHUsed);
    }
    // the extra columns and their joins
    searcher->clearcond();
    // The last case left this ticked and found nothing, so without the reset the two rows expected
    // below would be missing.
    form->srccbWrong->setChecked(false);
    form->clbFields->SetChecked(5, true);   // "Вид обект"
    form->clbFields->SetChecked(1, true);   // "Изготвен от"
    tbxhost::TSearchResult r = Search(searcher);
    // Two rows also mean that the added joins neither drop nor repeat a document. It is an ASSERT
    // because the next lines read fields of the current row.
    ASSERT_EQ(r.Rows->RecordCount(), 2);
    EXPECT_EQ(r.Rows->FieldByName("object").AsString(), "Магазин");
    EXPECT_EQ(r.Rows->FieldByName("creator").AsString(), "Иван Петров");
    EXPECT_TRUE(r.Captions.contains("Вид обект"));
    searcher->BackSPan();
    EXPECT_EQ(box->parentWidget()->objectName(), "tsSearchProt");
}

TEST_F(CdRoad, AFailureOfTheRowCriteriaStopsTheSearchWithItsMessage)
{
    ASSERT_GT(RegisterThroughPlug("КП-4000004"), 0);
    zeda::tZEDAFindProtPlug* searcher = NewPlug();
    searcher->SetSPanBeforeShow();
    auto* form = qobject_cast<TfrmConstationDoc*>(searcher->InputForm);
    Type(form->srcComment, "сигнал");
    // Renamed after the document is saved and the criterion typed, so the failure falls in the
    // search's own query on the comment.
    Exec("alter table constationdocs rename column cntd_comment to cntd_comment_x");
    QString message;
    try {
        Search(searcher);
    } catch (const std::exception& e) {
        message = tbx::ExceptionText(e);
    }
    // If nothing is thrown the message stays empty and this fails. Only the beginning is compared,
    // leaving the text after the line break open.
    EXPECT_TRUE(message.startsWith("Грешка при търсене по данни на Констативен протокол \r\n")) << message.toStdString();
}

TEST_F(CdRoad, AFailedLinkIsShownAndTheActStays)
{
    const int id = RegisterThroughPlug("КП-5000005");
    ASSERT_GT(id, 0);
    // The trigger refuses just those updates that set an act id above 0; a null or 0 passes, so
    // other updates of the row still work.
    Exec("create function cd_nolink() returns trigger language plpgsql as $$ begin "
         "if new.cntd_actid > 0 then raise exception 'връзката е отказана'; end if; return new; end $$");
    Exec("create trigger cd_nolink before update on constationdocs for each row execute function cd_nolink()");
    zeda::tZEDAFindProtPlug* viewer = NewPlug();
    viewer->SetDTSBeforeShow(id, 0);
    auto* v = qobject_cast<TfrmConstationDoc*>(viewer->InputForm);
    dialogs->Modal([&](QWidget& w) {
        auto* act = qobject_cast<zeda::TfrmAct*>(&w);
        if (!act)
            return tbx::mrCancel;
        Choose(act->cbnActType, typeNor);
        act->edActNumber->clear();
        Type(act->edActNumber, "АУ-41414");
        act->dtpActDate->UserSetDate(tbx::Date());
        act->btnSave->click();
        return tbx::mrOk;
    });
    // Queued after the act's handler, for the message that follows the refused link. Pending() at
    // 0 below shows that both were used up.
    dialogs->Answer(tbx::mrOk, "връзката е отказана");
    v->btnAct->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("documents", "doc_plugid = 21"), 1);
    // coalesce lets an unset link read as "0" whether the column holds null or 0. The form must
    // agree, with ActId() at 0 and the caption of an unregistered act.
    EXPECT_EQ(Scalar(QString("select coalesce(cntd_actid, 0) from constationdocs where cntd_id=%1").arg(id)), "0");
    EXPECT_EQ(v->ActId(), 0);
    EXPECT_EQ(v->btnAct->text().remove(QLatin1Char('&')), "Акт : Не е регистриран");
}
