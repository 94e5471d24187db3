// A stored fine ticket: how it is shown, who may edit or annul it, the edit
// save, the receivable made when it is registered and the annulment.
#include "zeda/tests/test_fish_fixture.h"

#include "host/plugrt/DBPutGet.h"
#include "zeda/common/TimeUtils.h"

using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

// Drives the ticket form against a real test database and compares three things after each step:
// the widgets, the rows it leaves and the scripted dialog boxes. A test usually registers a ticket
// through one form call, opens it again by id through Show, and then edits or annuls it there.
// Order matters throughout: settings such as SetTake go in before the save that reads them, and
// dialog answers are queued before the click that opens the box. Results are read back with SQL,
// so a form that merely looks right does not pass.
class FishView : public FishFixture {
protected:
    // Adds a rights row of the ticket plug for one user. The registering right is 'T' in both
    // cases and just the edit right varies, so a difference between two granted users comes from
    // pr_canedit alone. It is a plain insert: a second call for a user does not change the first
    // row.
    void Grant(int user, bool edit)
    {
        Exec(QString("insert into plugrights(pr_plugid, pr_resid, pr_class, pr_canedit, pr_canreg) values (25, %1, 0, '%2', 'T')")
                 .arg(user)
                 .arg(edit ? "T" : "F"));
    }
    // Opens a stored ticket for viewing. Mode 1 is set before ShowPlug loads the row; tests that
    // enter a new ticket use mode 2 instead. The caller gets a reference and does not delete the
    // form.
    TfrmFishDoc& Show(int id, int plug = 25, int user = 0)
    {
        TfrmFishDoc& v = NewFish(plug, user);
        v.SetShowMode(1);
        v.ShowPlug(id);
        return v;
    }
};

} // namespace

TEST_F(FishView, StoredTicketIsShownAsRegistered)
{
    TfrmFishDoc& f = NewFish(25);
    // Register gets just the number here, so the other values checked below, such as the fine of
    // 12.50 and the time 8:00, are the ones the fixture fills in by default.
    const int id = Register(f, "ФШ-0001001");
    ASSERT_GT(id, 0);
    TfrmFishDoc& v = Show(id);
    EXPECT_EQ(v.pc->tabText(v.pc->indexOf(v.tsNewFDoc)), "Данни глоба с фиш");
    EXPECT_EQ(v.edFDocNumber->text(), "ФШ-0001001");
    EXPECT_EQ(v.cbnFDType->Get_ID(), kindTrade);
    EXPECT_EQ(v.edtCheckObject->text(), "Георги Иванов Петров");
    EXPECT_EQ(v.edAddr->text(), "ул. Раковски 10");
    EXPECT_EQ(v.edgloba->text(), "12.50");
    EXPECT_EQ(v.dtpCheckTime->time(), QTime(8, 0));
    EXPECT_EQ(v.dtpFDocDate->QDateValue(), QDate::currentDate());
    EXPECT_EQ(v.Articles()->cbnNaredba->Get_ID(), list25);
    EXPECT_EQ(v.Articles2()->cbnNaredba->Get_ID(), list25);
    EXPECT_EQ(v.Articles()->ArticleCount(), 1);
    EXPECT_EQ(v.Articles2()->ArticleCount(), 1);
    EXPECT_TRUE(v.bgbAddress->IsMinimized());
    EXPECT_TRUE(v.bgbAddress->Caption().startsWith("Адрес на проверка"));
    EXPECT_EQ(v.bgbAddress->focusPolicy(), Qt::StrongFocus);   // folded, it takes the focus and opens on Space
    EXPECT_FALSE(v.bgbRegData->isEnabled());
    // isVisibleTo asks whether the widget would show if the form itself were shown. A plain
    // isVisible would be false for everything on a form that is not on the screen, and these
    // checks would then prove nothing.
    EXPECT_FALSE(v.cbWrong->isVisibleTo(&v));
    EXPECT_FALSE(v.lblWrong->isVisibleTo(&v));
    EXPECT_FALSE(v.lblAnul->isVisibleTo(&v));
    EXPECT_TRUE(v.edgloba->isReadOnly());
    EXPECT_EQ(v.CorId(), 0);   // no statement writes the checked person's id into the row
}

// Runs one ticket through a table of situations. The rows encode this rule: editing needs a ticket
// neither annulled nor wrong and a viewer who is its author or holds the edit right; annulling
// needs all of that plus a generated receivable and a connected receivables product.
TEST_F(FishView, EditAndAnnulRightsFollowTheTicketAndTheUser)
{
    // The first six flags are the situation, the last two the expected buttons. `right` matters
    // just when `author` is false: the "annulled" and "wrong" rows set both, so their viewer is
    // the author, and the buttons vanish because of the ticket's state and not for want of a
    // right.
    struct Case {
        const char* name;
        bool annulled, wrong, right, author, receivable, takeOk;
        bool edit, annul;
    } cases[] = {
        {"author, receivable", false, false, false, true, true, true, true, true},
        {"author, no receivable", false, false, false, true, false, true, true, false},
        {"author, receivables product away", false, false, false, true, true, false, true, false},
        {"edit right, not author", false, false, true, false, true, true, true, true},
        {"neither right nor author", false, false, false, false, true, true, false, false},
        {"annulled", true, false, true, true, true, true, false, false},
        {"wrong", false, true, true, true, true, true, false, false},
    };
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0002002");
    ASSERT_GT(id, 0);
    // The author is given a row without the edit right, so where the author may edit, it is
    // authorship that allows it.
    Grant(userId, false);
    Grant(authorId, true);
    Grant(archivistId, false);
    // A fourth person who never looks at the ticket. As fd_creator in the non-author cases he
    // keeps the viewer from being taken for the author.
    const int other = NewEmployee("Стоян Колев", 3, 1, 2, "ИК-4004");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes all four columns again, so nothing carries over from the case before. A
        // non-null fd_tkgendate is what stands for "has a receivable" here; no row is put into
        // tk_receivables.
        Exec(QString("update fishdoc set fd_anul = %1, fd_wrong = %2, fd_tkgendate = %3, fd_creator = %4 where fd_id = %5")
                 .arg(c.annulled ? "'t'" : "null")
                 .arg(c.wrong ? 1 : 0)
                 .arg(c.receivable ? "localtimestamp" : "null")
                 .arg(c.author ? userId : other)
                 .arg(id));
        // Must be set before Show, because the buttons are checked on the freshly opened form. It
        // is also written in every case, so the one that disconnects the product does not affect
        // the next.
        tbx::TCashDesk::SetProductsConnected(Db(), c.takeOk);
        // the user who looks: the author, one with the edit right, or one with neither
        const int viewer = c.author ? userId : (c.right ? authorId : archivistId);
        TfrmFishDoc& v = Show(id, 25, viewer);
        EXPECT_EQ(v.btnEdit->isVisibleTo(&v), c.edit);
        EXPECT_EQ(v.sbAnul->isVisibleTo(&v), c.annul);
        EXPECT_EQ(v.lblAnul->isVisibleTo(&v), c.annulled);
        EXPECT_EQ(v.lblWrong->isVisibleTo(&v), c.wrong);
    }
}

TEST_F(FishView, TicketOfTheSecondKindShowsItsOwnOrdinanceEvenWhenNoLongerOffered)
{
    // the second kind offers the city ordinances; the first kind none of its own
    SetKindOrdinances(25, 1, 3, QString("%1,%2").arg(ordRed).arg(ordTrade));
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    FillGood(f, "ФШ-0003003");
    Choose(f.cbnFDType, kindClean);
    // Number, ordinances and articles are entered after the kind is chosen, so the test does not
    // depend on what a change of kind does to values already filled in.
    f.edFDocNumber->setText("ФШ-0003003");
    // IndexOfId gives a negative index for an id that is not offered. The second kind must offer
    // its own ordinance and must not offer list25, the one that tickets of the first kind show.
    ASSERT_GE(f.Articles()->cbnNaredba->IndexOfId(ordTrade), 0);
    EXPECT_LT(f.Articles()->cbnNaredba->IndexOfId(list25), 0);
    Choose(f.Articles()->cbnNaredba, ordTrade);
    AddArticle(*f.Articles(), "7", "1");
    Choose(f.Articles2()->cbnNaredba, ordRed);
    AddArticle(*f.Articles2(), "8", "2");
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    // the kind's list no longer holds the violated ordinance
    SetKindOrdinances(25, 1, 3, QString::number(ordRed));
    // The ordinance has to come from the stored ticket now: ordTrade is gone from the kind's list,
    // and a form that looked it up there would show an empty field and lose the value at the next
    // save.
    TfrmFishDoc& v = Show(id);
    EXPECT_EQ(v.Articles()->cbnNaredba->Get_ID(), ordTrade);
    EXPECT_EQ(v.Articles()->cbnNaredba->Text(), "Наредба за търговията");
    EXPECT_EQ(v.Articles2()->cbnNaredba->Get_ID(), ordRed);
    // an edit keeps both
    v.btnEdit->click();
    ASSERT_TRUE(v.InEdit());
    v.mmDescr->setPlainText("Продажба на стоки без касова бележка");
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit());
    // Articles() is stored in fd_naredba and Articles2() in fd_reason. The parts are joined with
    // ||, which gives null as soon as one part is null, so an ordinance lost in the edit cannot go
    // unnoticed.
    EXPECT_EQ(Scalar(QString("select fd_naredba || '|' || fd_reason || '|' || fd_violdesc from fishdoc where fd_id=%1").arg(id)),
              QString("%1|%2|Продажба на стоки без касова бележка").arg(ordTrade).arg(ordRed));
}

TEST_F(FishView, EditSaveChecksTheFieldsAndWritesAMovedDateToTheDocument)
{
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0004004");
    ASSERT_GT(id, 0);
    TfrmFishDoc& v = Show(id);
    v.btnEdit->click();
    ASSERT_TRUE(v.btnSave->isVisibleTo(&v));
    // the checks of the fields hold the edit too
    v.edtCheckObject->clear();
    // Drops the records of the registration and the opening, so the blink found next belongs to
    // this save.
    dialogs->ClearRecords();
    v.btnSave->click();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Не сте въвели данни в полето \"Проверено лице\"");
    EXPECT_TRUE(v.InEdit());
    Type(v.edtCheckObject, "Георги Петров");
    v.edgloba->setText("abc");
    // The earlier blink is still on record, but back() reads the latest one, and its text differs
    // from the first, so a stale record could not pass. The rejected text is quoted in the message
    // as typed.
    v.btnSave->click();
    EXPECT_EQ(dialogs->Blinks().back().Text, "Некоректна стойност за глоба (abc)!");
    // a moved date and time, a new fine
    v.edgloba->setText("30");
    const QDate yesterday = QDate::currentDate().addDays(-1);
    v.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(yesterday));
    v.dtpCheckTime->setTime(QTime(14, 15));
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit());
    // Two widgets feed one column: the date picker gives the day and the time field the 14:15,
    // joined in fd_date. The fine typed as 30 comes back as 30.00.
    EXPECT_EQ(Scalar(QString("select concat_ws('|', fd_checkobj, fd_globa, to_char(fd_date, 'YYYY-MM-DD HH24:MI')) from fishdoc where fd_id=%1").arg(id)),
              QString("Георги Петров|30.00|%1 14:15").arg(yesterday.toString("yyyy-MM-dd")));
    EXPECT_EQ(Scalar(QString("select doc_dtcor::date::text from documents where doc_id=%1").arg(id)), yesterday.toString("yyyy-MM-dd"));
}

// ------------------------------------------------------------------ receivable

TEST_F(FishView, RegisteredTicketOfAChargedKindGetsItsReceivable)
{
    // The charge has to be set for the kind before Register, since the receivable is made during
    // that save.
    SetTake(25, 0, 3, takeKind);   // "Фиш за търговия" charges, "Фиш за чистота" does not
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0005005", "12.50");
    ASSERT_GT(id, 0);
    // Two numbers go into the receivable: tkr_docnumber is the document's own doc_idtxt, while
    // tkr_actnumber is the number typed on the ticket. The payer must be known here (tkr_corid > 0
    // prints as t), although the ticket row itself keeps no person id.
    EXPECT_EQ(Scalar(QString("select concat_ws('|', tkr_kind, tkr_price, tkr_kindtext, tkr_docnumber, tkr_actnumber, tkr_corid > 0, "
                             "to_char(tkr_actdate, 'HH24:MI')) from tk_receivables where tkr_docid=%1").arg(id)),
              QString("%1|12.50|Фиш за търговия|%2|ФШ-0005005|t|08:00")
                  .arg(takeKind)
                  .arg(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id))));
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_tkgendate is not null").arg(id)), 1);
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Генерирано е задължение в Ревента  на Георги Иванов Петров  за 12.50");

    // Mode 2 turns the same form to a new ticket. The later check that the new id is greater than
    // the first one proves that a second document was made and the first was not saved again.
    f.SetShowMode(2);
    FillGood(f, "ФШ-0005006");
    Choose(f.cbnFDType, kindClean);
    f.edFDocNumber->setText("ФШ-0005006");
    Choose(f.Articles()->cbnNaredba, list25);
    Choose(f.Articles2()->cbnNaredba, list25);
    f.btnSave->click();
    const int other = f.CurrentDocId();
    ASSERT_GT(other, id);
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid=%1").arg(other)), 0);
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_tkgendate is null").arg(other)), 1);
}

TEST_F(FishView, RefusedReceivableIsToldAndLeavesTheTicketUncharged)
{
    SetTake(25, 0, 3, takeKind);
    // The setting still names the kind, but the kind is inactive, so the refusal comes from the
    // receivables side at the moment of the save.
    Exec(QString("update tk_kinds set tkk_active = false where tkk_id = %1").arg(takeKind));
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    FillGood(f, "ФШ-0006006");
    // The answer is queued first because the box opens inside click(). Its text is just a part of
    // the message, and Pending() being 0 afterwards proves that the box really appeared.
    dialogs->Answer(tbx::mrOk, "Не е генерирано вземане");
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("tk_receivables"), 0);
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_tkgendate is null").arg(id)), 1);
}

TEST_F(FishView, ChangedFineFollowsTheReceivableOrTheEditIsRefused)
{
    SetTake(25, 0, 3, takeKind);
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0007007", "20");
    ASSERT_GT(id, 0);
    TfrmFishDoc& v = Show(id);
    v.btnEdit->click();
    v.edgloba->setText("25.40");
    v.btnSave->click();
    // The edit changes the price of the existing receivable together with the fine. Had the two
    // drifted apart, the person would be charged an amount that the ticket does not show.
    EXPECT_EQ(Scalar(QString("select tkr_price::text from tk_receivables where tkr_docid=%1").arg(id)), "25.40");
    EXPECT_EQ(Scalar(QString("select fd_globa::text from fishdoc where fd_id=%1").arg(id)), "25.40");
    // a receivable annulled in the receivables product takes no new price: nothing is saved
    Exec(QString("update tk_receivables set tkr_anul = true, tkr_anuldate = localtimestamp, tkr_anulreason = 'в Ревента' where tkr_docid=%1").arg(id));
    TfrmFishDoc& w = Show(id);
    w.btnEdit->click();
    w.edgloba->setText("99");
    // A second, harmless change goes along with the refused fine. The old description found
    // afterwards shows that the save is refused as a whole and not just for the fine.
    w.mmDescr->setPlainText("Описание, което не се записва");
    dialogs->Answer(tbx::mrOk, "не прие новата стойност на глобата");
    w.btnSave->click();
    EXPECT_TRUE(w.InEdit());
    EXPECT_EQ(Scalar(QString("select fd_globa::text || '|' || fd_violdesc from fishdoc where fd_id=%1").arg(id)),
              "25.40|Продажба на стоки на неразрешено място");
}

// ------------------------------------------------------------------ annulment

TEST_F(FishView, AnnulmentNeedsAReasonAndTakesReceivableTicketAndDocumentTogether)
{
    SetTake(25, 0, 3, takeKind);
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0008008");
    ASSERT_GT(id, 0);
    TfrmFishDoc& v = Show(id);
    ASSERT_TRUE(v.sbAnul->isVisibleTo(&v));
    // No: nothing
    dialogs->Answer(tbx::mrNo, "ще бъде анулиран");
    v.sbAnul->click();
    // Three reasons that must fail. "кря" has three letters but six bytes in UTF-8, so a count of
    // bytes would let it through; the five blanks are as long as the accepted "Дубъл", so the
    // blanks must not count.
    for (const char* reason : {"кря", "    ", "     "}) {
        SCOPED_TRACE(reason);
        // The boxes are queued in the order in which they open: the confirmation, the question for
        // the reason, then the complaint about it.
        dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input(QString::fromUtf8(reason), "причина")
            .Answer(tbx::mrOk, "липсва(кратка) причина");
        v.sbAnul->click();
    }
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_anul is null").arg(id)), 1);
    EXPECT_EQ(Count("tk_receivables", "tkr_anul"), 0);
    // the receivable product refuses (its receivable is gone already): nothing changes, the clerk is told
    Exec(QString("update tk_receivables set tkr_anul = true, tkr_anuldate = localtimestamp, tkr_anulreason = 'в Ревента' where tkr_docid=%1").arg(id));
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input("Грешен адрес", "причина").Answer(tbx::mrOk, "не е анулирано");
    v.sbAnul->click();
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_anul is null").arg(id)), 1);
    EXPECT_EQ(Count("documents", QString("doc_id=%1 and doc_dtclose is null").arg(id)), 1);
    // Makes the receivable valid again, so that the last attempt differs from the refused one on
    // this point and can go through.
    Exec(QString("update tk_receivables set tkr_anul = false, tkr_anuldate = null, tkr_anulreason = null where tkr_docid=%1").arg(id));
    // five characters pass
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input("Дубъл", "причина");
    v.sbAnul->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Scalar(QString("select fd_anul || '|' || fd_anulreason from fishdoc where fd_id=%1").arg(id)), "T|Дубъл");
    EXPECT_EQ(Count("documents", QString("doc_id=%1 and doc_dtclose is not null").arg(id)), 1);
    // The reason typed once for the ticket is also written to the receivable. Ticket, document and
    // receivable have to change together, or a closed ticket could still be collected.
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid=%1 and tkr_anul and tkr_anulreason = 'Дубъл'").arg(id)), 1);
    EXPECT_TRUE(v.lblAnul->isVisibleTo(&v));
    EXPECT_FALSE(v.btnEdit->isVisibleTo(&v));
    EXPECT_FALSE(v.sbAnul->isVisibleTo(&v));
}

TEST_F(FishView, FailedCloseUndoesTheWholeAnnulment)
{
    SetTake(25, 0, 3, takeKind);
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0009009");
    ASSERT_GT(id, 0);
    TfrmFishDoc& v = Show(id);
    // The trigger raises only when doc_dtclose is being filled, so other updates of documents
    // still pass and it is the closing step of the annulment that fails.
    Exec("create function fish_test_noclose() returns trigger language plpgsql as $$ begin "
         "if new.doc_dtclose is not null then raise exception 'затворено за тест'; end if; return new; end $$");
    Exec("create trigger fish_test_noclose before update on documents for each row execute function fish_test_noclose()");
    dialogs->Answer(tbx::mrYes, "ще бъде анулиран").Input("Грешен адрес", "причина").Answer(tbx::mrOk, "Грешка при редакция на Глоба с фиш");
    v.sbAnul->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_anul is null").arg(id)), 1);
    // The receivable must be valid again too. If its annulment were committed apart from the
    // document's closing, this count would be 1.
    EXPECT_EQ(Count("tk_receivables", "tkr_anul"), 0);
    EXPECT_FALSE(v.lblAnul->isVisibleTo(&v));
}

namespace {

// A receivables product that fails while it makes the receivable.
class FailingTakeHost : public ActHost {
public:
    using ActHost::ActHost;
    // Throws before anything is written, standing for a product that breaks down, unlike one that
    // refuses by its own rules. The parameters have no names because none is read; `override`
    // makes the build fail if the host's signature changes.
    int TKInsert(int, int, const QString&, const QString&, tbx::TDateTime, const QString&, double, tbx::TDateTime, int, int,
                 const QString&, tbx::TDateTime, const QString&, int) override
    {
        throw tbx::EDatabaseError("Ревента не отговаря");
    }
};

} // namespace

TEST_F(FishView, FailingReceivableIsToldAsNotGeneratedAndTheTicketStays)
{
    SetTake(25, 0, 3, takeKind);
    // The form is built by hand to get this host in place of the fixture's. The host is declared
    // before the form, so it is destroyed after it and the form's pointer stays valid to the end.
    FailingTakeHost h(Db(), userId);
    TfrmFishDoc f;
    f.SetPlugID(25);
    f.Init(&h);
    f.SetShowMode(2);
    FillGood(f, "ФШ-0006600");
    dialogs->Answer(tbx::mrOk, "Не е генерирано вземане");
    f.btnSave->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count("fishdoc", QString("fd_id=%1 and fd_tkgendate is null").arg(id)), 1);
    EXPECT_EQ(Count("tk_receivables"), 0);
}

TEST_F(FishView, EditMovingTheDateToAnEarlierMonthFollowsTheLateEntryRule)
{
    TfrmFishDoc& f = NewFish(25);
    const int id = Register(f, "ФШ-0006700");
    ASSERT_GT(id, 0);
    // The form reads this option as LateDay(), checked just below, so it is written before Show
    // opens the ticket. Registration came earlier and is not affected by it.
    tbx::tdbputget(&Db(), 25000000).dbputvalues(2, "1");
    TfrmFishDoc& v = Show(id);
    ASSERT_EQ(v.LateDay(), 1);
    v.btnEdit->click();
    const QDate srv = zeda::GetSrvDate(&Db()).ToQDate();
    // The day before the first of the server's month, so always the last day of the month before:
    // from 15 March it gives the end of February, and from January it crosses into the old year.
    v.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(QDate(srv.year(), srv.month(), 1).addDays(-1)));
    dialogs->ClearRecords();
    v.btnSave->click();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Не може да регистрирате Фиш от миналия месец!");
    EXPECT_TRUE(v.InEdit());
    EXPECT_EQ(Scalar(QString("select (doc_dtcor::date = current_date)::text from documents where doc_id=%1").arg(id)), "true");
    // an unmoved date is never held, whatever the day
    v.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(QDate::currentDate()));
    v.btnSave->click();
    EXPECT_FALSE(v.InEdit());
}
