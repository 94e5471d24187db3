// A registered decree moved through the states of its algorithm: each move
// with its state-log row, the receipt-date action and its refusal, an action
// that is not offered yet, the manual change, the history and the annulment.
#include "zeda/tests/test_pundec_fixture.h"

#include <QAction>
#include <QMenu>

using namespace pdtest;
using zeda::TfrmPunDec;

namespace {

class PunDecStates : public PDFixture {
protected:
    // Served receives the notice (7), appealed goes to court (2, not offered yet).
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm(7, 2);
    }
    TfrmPunDec& Registered()
    {
        TfrmPunDec& f = NewForm();
        FillGood(f);
        f.sbSave->click();
        EXPECT_GT(f.CurrentId(), 0) << dialogs->Texts().join(" | ").toStdString();
        return f;
    }
    // The state rows of the decree in the order they were written.
    QString Log(int id)
    {
        return Row(QString("select string_agg(stl_state::text, ',' order by stl_id) from statelog where stl_docid = %1 and stl_type = 1003").arg(id));
    }
    QString Current(int id)
    {
        return Row(QString("select stl_state from statelog where stl_docid = %1 and stl_type = 1003 and stl_num = 0 and stl_cnt = 0").arg(id));
    }
    int Position(const TfrmPunDec& f, int state)
    {
        const std::vector<int> next = f.PDState->NextStates();
        for (size_t i = 0; i < next.size(); ++i)
            if (next[i] == state)
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(PunDecStates, EachMoveWritesItsRowAndTheActionDecides)
{
    TfrmPunDec& f = Registered();
    const int id = f.CurrentId();
    EXPECT_EQ(Log(id), QString::number(sOpened));
    EXPECT_EQ(f.PDState->NextStates(), (std::vector<int>{sServed, sAppealed}));

    // the court case dialog cancelled: refused, nothing written
    dialogs->Cancel();
    EXPECT_FALSE(f.PDState->ChooseNext(Position(f, sAppealed)));
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(Log(id), QString::number(sOpened));
    EXPECT_EQ(f.PDState->statusId(), sOpened);

    // the receipt date cancelled: refused, nothing written
    dialogs->Cancel("Получено на :");
    EXPECT_FALSE(f.PDState->ChooseNext(Position(f, sServed)));
    EXPECT_EQ(Log(id), QString::number(sOpened));
    EXPECT_EQ(Row(QString("select (pdec_dtreceived is null)::text from punitivedecree where pdec_id = %1").arg(id)), "true");

    // given: stored, shown, and the state entered
    dialogs->DateInput(tbx::EncodeDate(2026, 3, 9), "Получено на :");
    EXPECT_TRUE(f.PDState->ChooseNext(Position(f, sServed)));
    EXPECT_EQ(Row(QString("select pdec_dtreceived::date::text from punitivedecree where pdec_id = %1").arg(id)), "2026-03-09");
    EXPECT_EQ(f.LbPokanaDate->text(), "09.03.2026");
    EXPECT_EQ(Log(id), QString("%1,%2").arg(sOpened).arg(sServed));
    EXPECT_EQ(Current(id), QString::number(sServed));
    EXPECT_EQ(f.lbState->text(), "Връчено");

    // group 3 follows; after it the end
    EXPECT_EQ(f.PDState->NextStates(), std::vector<int>{sPaid});
    EXPECT_TRUE(f.PDState->ChooseNext(0));
    EXPECT_EQ(Current(id), QString::number(sPaid));
    EXPECT_TRUE(f.PDState->NextStates().empty());
}

TEST_F(PunDecStates, AnUnknownActionStillWritesTheRowAndAFailedRowKeepsTheState)
{
    Exec(QString("update pndstgroups set pndstgr_actionid = 99 where pndstgr_stid = %1").arg(sServed));
    TfrmPunDec& f = Registered();
    const int id = f.CurrentId();
    EXPECT_TRUE(f.PDState->ChooseNext(Position(f, sServed)));
    EXPECT_EQ(Current(id), QString::number(sServed));
    // the state log refuses: the message, and the state stays as it was
    Exec("create function stl_fail() returns trigger language plpgsql as $$ begin raise exception 'дневникът е пълен'; end $$");
    Exec("create trigger stl_fail before insert on statelog for each row execute function stl_fail()");
    dialogs->Answer(tbx::mrOk, "Грешка при редактиране :");
    EXPECT_FALSE(f.PDState->ChooseNext(0));
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_TRUE(dialogs->Last().Text.contains("дневникът е пълен"));
    EXPECT_EQ(f.PDState->statusId(), sServed);
}

TEST_F(PunDecStates, ManualChangeRunsTheActionFirstThenWritesTheMarkerAndTheState)
{
    TfrmPunDec& f = Registered();
    const int id = f.CurrentId();
    PDHost& h = HostOf(f);
    // nothing chosen: nothing changes
    h.StateChoice = 0;
    f.miChangeState->trigger();
    EXPECT_EQ(Log(id), QString::number(sOpened));
    EXPECT_EQ(h.StateItems.size(), 4u);
    // the chosen state's action refuses: nothing written, nothing shown
    h.StateChoice = sServed;
    dialogs->Cancel("Получено на :");
    f.miChangeState->trigger();
    EXPECT_EQ(Log(id), QString::number(sOpened));
    EXPECT_EQ(f.PDState->statusId(), sOpened);
    // allowed: the marker, then the state
    h.StateChoice = sPaid;
    f.miChangeState->trigger();
    EXPECT_EQ(Log(id), QString("%1,%2,%3").arg(sOpened).arg(tbx::tstatman::cManChngStateId).arg(sPaid));
    EXPECT_EQ(Current(id), QString::number(sPaid));
    EXPECT_EQ(f.PDState->statusId(), sPaid);
    // the history is always there
    f.N1->trigger();
    EXPECT_EQ(h.StateLogCalls, std::vector<int>{id});
    // a user who may not change states gets no manual change
    f.applyStateRights("9999");
    f.ppmStatesPopup();
    EXPECT_FALSE(f.miChangeState->isEnabled());
}

TEST_F(PunDecStates, AnnulmentNeedsAReasonAndClosesTheDecreeOnce)
{
    TfrmPunDec& f = Registered();
    const int id = f.CurrentId();
    PDHost& h = HostOf(f);
    h.TakesOk = true;
    Exec("insert into tk_kinds(tkk_id, tkk_name) values (1, 'Глоби')");
    Exec(QString("insert into tk_receivables(tkr_docid, tkr_kind, tkr_price) values (%1, 1, 150)").arg(id));
    Exec(QString("update punitivedecree set pdec_tkgendate = localtimestamp where pdec_id = %1").arg(id));
    f.ShowPD(id);
    ASSERT_TRUE(f.pnTKActions->isVisibleTo(&f));
    ASSERT_TRUE(f.tbbAnul->isEnabled());
    struct Case {
        bool Cancel;
        QString Reason;
    } blanks[] = {{true, ""}, {false, "  abc   "}};
    for (const Case& c : blanks) {
        if (c.Cancel)
            dialogs->Cancel("Причина");
        else
            dialogs->Input(c.Reason, "Причина");
        dialogs->Answer(tbx::mrOk, "НП не е анулирано - липсва причина!");
        f.tbbAnul->click();
        EXPECT_EQ(dialogs->Pending(), 0);
        EXPECT_EQ(Log(id), QString::number(sOpened));
    }
    dialogs->Input("платено в брой", "Причина");
    f.tbbAnul->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    const int anul = tbx::tstatman::cAnulStateId;
    EXPECT_EQ(Log(id), QString("%1,%2,%2").arg(sOpened).arg(anul));
    EXPECT_EQ(Row(QString("select tkr_anul || '|' || tkr_anulreason from tk_receivables where tkr_docid = %1").arg(id)), "true|платено в брой");
    EXPECT_EQ(Row(QString("select (doc_dtclose is not null)::text from documents where doc_id = %1").arg(id)), "true");
    EXPECT_TRUE(f.lbCloseDate->text().startsWith("Приключено на "));
    // closed: no second annulment, no manual change, the history stays
    EXPECT_FALSE(f.tbbAnul->isEnabled());
    f.ppmStatesPopup();
    EXPECT_FALSE(f.miChangeState->isEnabled());
    EXPECT_TRUE(f.N1->isEnabled());
    f.tbbAnul->click();
    EXPECT_EQ(Log(id), QString("%1,%2,%2").arg(sOpened).arg(anul));
}
