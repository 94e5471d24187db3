// A decree's changes that stand whole or not at all, driven as a clerk drives
// them with a statement failing at the end: the receivable with its mark, the
// price change, a state with its action's writes; every box comes after the
// transaction ended.
#include "zeda/tests/test_pundec_pay_fixture.h"
#include "zeda/tests/test_dialog_watch.h"

#include "host/comps/HostDialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace pdpaytest;
using tbx::mrOk;
using tbx::mrYes;

namespace {

class PundecWhole : public PayFixture {
protected:
    void SetUp() override
    {
        PayFixture::SetUp();
        watch = std::make_unique<tbxtest::TTransactionWatch>(std::vector<tbx::TDBBaseMan*>{&Db()});
    }
    void TearDown() override
    {
        EXPECT_TRUE(watch->OpenedInTransaction.empty()) << "a box opened inside a transaction: "
                                                        << watch->OpenedInTransaction.front().toStdString();
        watch.reset();
        PayFixture::TearDown();
    }
    // A trigger refusing the statements that match when.
    void Refuse(const QString& table, const QString& when, const QString& text)
    {
        Exec(QString("create or replace function w_refuse() returns trigger language plpgsql as $$ begin raise exception '%1'; end $$").arg(text));
        Exec(QString("create trigger w_refuse %1 on %2 for each row execute function w_refuse()").arg(when, table));
    }
    void Heal(const QString& table) { Exec(QString("drop trigger w_refuse on %1").arg(table)); }
    long long Live(int id) { return Count("tk_receivables", QString("tkr_docid = %1 and not tkr_anul").arg(id)); }

    std::unique_ptr<tbxtest::TTransactionWatch> watch;
};

} // namespace

// The old receivable's annulment, the new receivable and the decree's mark:
// the mark refused leaves the old receivable live and the old mark, says so,
// and the state is entered all the same; the next try makes exactly one.
TEST_F(PundecWhole, AReceivableWhoseMarkFailsLeavesTheOldOneAndItsMark)
{
    const int id = Generated();
    const QString mark = Col(id, "pdec_tkgendate::text");
    ASSERT_NE(mark, "");
    Refuse("punitivedecree", "before update of pdec_tkgendate", "маркировката е заключена");
    auto again = [&] {
        dialogs->Answer(mrYes, "генерираете ново?").Answer(mrYes, "анулирате").Input("Отменено от съда", "Причина");
    };
    again();
    dialogs->Answer(mrOk, "грешка при редакция на НП\rERROR:  маркировката е заключена");
    EXPECT_TRUE(Press(sTake)) << "the receivable never refuses the state";
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 1);
    EXPECT_EQ(Live(id), 1) << "the annulment went back with the rest";
    EXPECT_EQ(Col(id, "pdec_tkgendate::text"), mark);
    EXPECT_EQ(StateRows(id, sTake), 2);
    Heal("punitivedecree");
    again();
    EXPECT_TRUE(Press(sTake));
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 2);
    EXPECT_EQ(Live(id), 1);
    EXPECT_NE(Col(id, "pdec_tkgendate::text"), mark);
}

// The receivable's price and the document's fine change together; a fine
// below what was paid is refused.
TEST_F(PundecWhole, APriceChangeStandsWholeAndNeverBelowThePaidSum)
{
    const int id = Generated();
    Exec(QString("update punitivedecree set pdec_paysum = 30 where pdec_id = %1").arg(id));
    auto price = [&] { return Scalar("select tkr_price::text from tk_receivables") + "|" + Scalar(QString("select doc_price from documents where doc_id = %1").arg(id)); };
    dialogs->Input("20", "Глоба[лв.]");
    dialogs->Answer(mrOk, "Новата стойност на глобата (20.00 лв.) е по-малка от вече платената сума (30.00 лв.)");
    pd->tbbChangePrice->click();
    EXPECT_EQ(price(), "50.00|50");

    Refuse("documents", "before update of doc_price", "глобата е заключена");
    dialogs->Input("40", "Глоба[лв.]");
    dialogs->Answer(mrOk, "грешка при редакция на НП\rERROR:  глобата е заключена");
    pd->tbbChangePrice->click();
    EXPECT_EQ(dialogs->Last().MsgType, tbx::mtError);
    EXPECT_EQ(price(), "50.00|50") << "the receivable's price went back with the fine";
    Heal("documents");
    dialogs->Input("30", "Глоба[лв.]");
    pd->tbbChangePrice->click();
    EXPECT_EQ(price(), "30.00|30") << "the paid sum itself is allowed";
    EXPECT_EQ(dialogs->Pending(), 0);
}

// A state the log refuses keeps none of its action's writes: no receipt
// date, no receivable, no mark.
TEST_F(PundecWhole, ARefusedStateKeepsNoneOfItsActionsWrites)
{
    const int id = NewDecree(typeTake, "50");
    auto& f = Show(id);
    Refuse("statelog", "before insert", "дневникът е заключен");
    for (const int state : {sReceived, sInAction}) {
        SCOPED_TRACE(state);
        dialogs->DateInput(tbx::EncodeDate(2026, 3, 10), "Получено на :");
        dialogs->Answer(mrOk, "Грешка при редактиране :ERROR:  дневникът е заключен");
        EXPECT_FALSE(Press(state));
        EXPECT_EQ(dialogs->Pending(), 0);
        EXPECT_EQ(Col(id, "pdec_dtreceived"), "");
        EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 0);
        EXPECT_EQ(Col(id, "pdec_tkgendate::text"), "");
        EXPECT_EQ(f.LbPokanaDate->text(), "Не е получена");
        EXPECT_FALSE(f.pnTKActions->isVisibleTo(&f));
        EXPECT_TRUE(dialogs->Blinks().empty());
    }
    Heal("statelog");
    dialogs->DateInput(tbx::EncodeDate(2026, 3, 10), "Получено на :");
    EXPECT_TRUE(Press(sInAction));
    EXPECT_EQ(StateRows(id, sInAction), 1);
    EXPECT_EQ(Col(id, "to_char(pdec_dtreceived, 'YYYY-MM-DD')"), "2026-03-10");
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 1);
    EXPECT_TRUE(f.pnTKActions->isVisibleTo(&f));
}

// The annulment: the receivable, both rows and the close stand together; a
// row that fails is told once, with its cause.
TEST_F(PundecWhole, AnAnnulmentWhoseRowFailsIsToldOnceAndLeavesEverything)
{
    const int id = Generated();
    Refuse("statelog", "before insert", "дневникът е заключен");
    dialogs->Input("Отменено от съда", "Причина");
    dialogs->Answer(mrOk, "грешка при редакция на НП\rERROR:  дневникът е заключен");
    pd->tbbAnul->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_TRUE(dialogs->Texts().filter("Транзакцията е отменена").isEmpty());
    EXPECT_EQ(Live(id), 1);
    EXPECT_EQ(Scalar(QString("select doc_dtclose is null from documents where doc_id = %1").arg(id)), "True");
}

// The annulment is open to a clerk who may not move states by hand.
TEST_F(PundecWhole, TheAnnulmentIsOpenToAClerkWhoMayNotMoveStates)
{
    const int id = Generated();
    pd->applyStateRights("999");
    ASSERT_TRUE(pd->PDState->ReadOnly());
    pd->ShowPD(id);
    EXPECT_TRUE(pd->tbbAnul->isEnabled());
    dialogs->Input("Отменено от съда", "Причина");
    pd->tbbAnul->click();
    EXPECT_EQ(Live(id), 0);
    EXPECT_EQ(Scalar(QString("select doc_dtclose is not null from documents where doc_id = %1").arg(id)), "True");
}

// Typed texts take at most what their columns hold: a longer comment is
// given back to the clerk to shorten, never lost to the server's refusal.
TEST_F(PundecWhole, FreeTextsTakeAtMostTheirColumnsLength)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    EXPECT_EQ(f.edAWPost->maxLength(), 250);
    ASSERT_TRUE(f.cbnActWriter->lineEdit() && f.cbnWitn1Name->lineEdit());
    EXPECT_EQ(f.cbnActWriter->lineEdit()->maxLength(), 250);
    EXPECT_EQ(f.cbnWitn1Name->lineEdit()->maxLength(), 250);

    const QString tooLong(601, QChar(u'б'));
    QString given;
    dialogs->Modal([&](QWidget& w) {
        auto& d = static_cast<tbx::THostTextDialog&>(w);
        d.mmText->setPlainText(tooLong);
        d.btnOK->click();
        return tbx::mrNone;
    }, "HostTextDialog");
    dialogs->Answer(mrOk, "Текстът е дълъг 601 знака, а се записват най-много 600");
    dialogs->Modal([&](QWidget& w) {
        auto& d = static_cast<tbx::THostTextDialog&>(w);
        given = d.mmText->toPlainText();
        d.mmText->setPlainText(tooLong.left(600));
        d.btnOK->click();
        return tbx::mrNone;
    }, "HostTextDialog");
    f.mmCommentDblClick();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(given, tooLong) << "what was typed comes back whole";
    EXPECT_EQ(Col(id, "length(pdec_comment)"), "600");
}

// The decree in a window of its own closes on "Отказ" with the modal result cancel.
TEST_F(PundecWhole, CancelGivesTheModalResultCancel)
{
    auto& f = Show(NewDecree(typeOrd, "50"));
    ASSERT_EQ(f.window(), &f);
    f.sbCancel->click();
    EXPECT_EQ(tbx::ModalResult(&f), tbx::mrCancel);
}
