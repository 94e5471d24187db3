// The fine-ticket form's own behaviour before anything is stored: what Init
// loads for each plug, the kind and author changes, the person's lookup, the
// settings menu and the keys of the kind combo.
#include "zeda/tests/test_fish_fixture.h"

#include "host/plugrt/DBPutGet.h"
#include "zeda/common/TimeUtils.h"

#include <QKeyEvent>
#include <QTest>

using namespace fishtest;
using zeda::TfrmFishDoc;

namespace {

class FishForm : public FishFixture {};

} // namespace

TEST_F(FishForm, EachPlugLoadsItsOwnKindsListsAndVehicleGroup)
{
    TfrmFishDoc& a = NewFish(25);
    TfrmFishDoc& b = NewFish(26);
    // kinds in the classifier's id order
    EXPECT_EQ(a.cbnFDType->IdItems().size(), 3u);
    EXPECT_EQ(a.cbnFDType->IdAt(0), kindTrade);
    EXPECT_EQ(a.cbnFDType->IdAt(2), kindBare);
    EXPECT_EQ(b.cbnFDType->Count(), 1);
    EXPECT_EQ(a.cbnSrcFDType->Count(), 3);
    EXPECT_FALSE(a.gbMPS->isVisibleTo(&a));
    EXPECT_TRUE(b.gbMPS->isVisibleTo(&b));
    EXPECT_EQ(a.SearchFieldEntries().size(), 8);
    EXPECT_EQ(b.SearchFieldEntries().size(), 10);
    // the plug's list 1 fills the search's ordinance and, for a kind without its own, both pickers
    EXPECT_EQ(a.srccbNaredba->Count(), 1);
    EXPECT_EQ(a.srccbNaredba->IdAt(0), list25);
    EXPECT_EQ(b.srccbNaredba->IdAt(0), list26);
    EXPECT_EQ(a.srccbnNaredbaReason->Count(), 0);
    a.SetShowMode(2);
    EXPECT_EQ(a.Articles()->cbnNaredba->Get_ID(), list25);   // the only one: chosen
    EXPECT_EQ(a.Articles2()->cbnNaredba->Get_ID(), list25);
    EXPECT_EQ(a.Articles2()->GroupCaption(), "Наредба - Основание");
    // the bound controls with their ids
    tbx::tdbwctrlext* w = a.Wctr();
    ASSERT_EQ(w->Count(), 12);
    EXPECT_NE(w->FindById(200000010), nullptr);
    EXPECT_NE(w->FindById(200000011), nullptr);
    EXPECT_EQ(w->FindById(20000010), nullptr);
    EXPECT_EQ(w->FindById(20000015)->Control, a.mmDescr);
    // a new ticket is typed into
    b.SetShowMode(2);
    EXPECT_FALSE(b.mmDescr->isReadOnly());
    EXPECT_FALSE(b.edMPSRegNum->isReadOnly());
    EXPECT_FALSE(b.edgloba->isReadOnly());
    EXPECT_TRUE(b.cbWrong->isVisibleTo(&b));
    EXPECT_EQ(b.dtpFDocDate->DisplayFormat(), " ");
    EXPECT_EQ(b.dtpCheckTime->time(), QTime(8, 0));
    EXPECT_FALSE(b.pc->isTabVisible(b.pc->indexOf(b.tsSrcFDoc)));
}

TEST_F(FishForm, KindWithoutParametersCannotBeSavedAndKindListsNarrowThePickers)
{
    SetKindOrdinances(25, 1, 3, QString("%1, x ,%2);drop table fishdoc;--").arg(ordRed).arg(ordTrade));
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    Choose(f.cbnFDType, kindBare);
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_EQ(f.cbnFDType->palette().color(QPalette::Text), QColor(255, 0, 0));
    Choose(f.cbnFDType, kindTrade);
    EXPECT_TRUE(f.btnSave->isEnabled());
    EXPECT_EQ(f.edFDocNumber->text(), "ФШ-");
    // a damaged stored list reaches the query as its ids only
    Choose(f.cbnFDType, kindClean);
    EXPECT_EQ(f.KindOrdinances(1), QString::number(ordRed));
    EXPECT_EQ(f.Articles()->cbnNaredba->Count(), 1);
    EXPECT_EQ(f.Articles2()->cbnNaredba->Get_ID(), ordRed);
    EXPECT_EQ(Count("fishdoc"), 0);
}

TEST_F(FishForm, AuthorListFollowsTheDepartmentFilterAndTheAuthorFillsDistrictAndPosition)
{
    tbx::tdbputget(&Db(), 25000000).dbputvalues(1, "3,35");
    TfrmFishDoc& f = NewFish(25);   // the user's department 3 is filtered
    EXPECT_TRUE(f.AuthorListSql().contains("res_group = 3"));
    EXPECT_EQ(f.cbnMadeBy->IndexOfId(authorId), -1);
    EXPECT_EQ(f.cbnMadeBy->IndexOfId(archivistId), -1);
    EXPECT_GE(f.cbnMadeBy->IndexOfId(userId), 0);
    EXPECT_EQ(f.cbnMadeBy->Count(), 1);   // the active employees of department 3 only
    TfrmFishDoc& g = NewFish(25, authorId);   // department 5 is not: every active employee
    EXPECT_FALSE(g.AuthorListSql().contains("res_group"));
    EXPECT_GE(g.cbnMadeBy->IndexOfId(userId), 0);
    g.SetShowMode(2);
    EXPECT_EQ(g.cbnMadeBy->Get_ID(), authorId);
    EXPECT_EQ(g.cbnSubd->Get_ID(), 3);
    EXPECT_EQ(g.cbnMakerPost->Get_ID(), 2);
    Choose(g.cbnMadeBy, userId);
    EXPECT_EQ(g.cbnSubd->Get_ID(), 2);
    EXPECT_EQ(g.cbnMakerPost->Get_ID(), 1);
    // the employee picker
    HostOf(1).UserAnswers.push_back(archivistId);
    g.btnGetMadeBy->click();
    EXPECT_EQ(g.cbnMadeBy->Get_ID(), archivistId);
}

TEST_F(FishForm, CheckedPersonIsLookedUpByEgnThenByName)
{
    const int cor = NewCor("Стефан Илиев Стефанов", "6612121234");
    TfrmFishDoc& f = NewFish(25);
    f.SetShowMode(2);
    ActHost& h = HostOf(0);
    h.CorAnswers = {cor};
    Type(f.edtCheckObjEGN, "6612");
    f.btnCheckObject->click();
    ASSERT_EQ(h.CorCalls.size(), 1u);
    EXPECT_EQ(h.CorCalls[0].Kind, 1);
    EXPECT_EQ(f.edtCheckObject->text(), "Стефан Илиев Стефанов");
    EXPECT_EQ(f.edtCheckObjEGN->text(), "6612121234");
    EXPECT_EQ(f.edAddr->text(), "ул. Витоша 1");
    EXPECT_EQ(f.CorId(), cor);
    f.edtCheckObjEGN->clear();
    h.CorAnswers = {0};
    f.btnCheckObject->click();
    EXPECT_EQ(h.CorCalls.back().Kind, 0);
    EXPECT_EQ(f.CorId(), cor);   // nothing chosen: unchanged
    // registered, the chosen person is the document's correspondent; none is made
    const long long cors = Count("coresp");
    FillGood(f, "ФШ-0000880");
    f.edtCheckObject->setText("Стефан Илиев Стефанов");
    f.btnSave->click();
    ASSERT_GT(f.CurrentDocId(), 0);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(Count("doccor", QString("dc_docid=%1 and dc_corid=%2").arg(f.CurrentDocId()).arg(cor)), 1);
}

TEST_F(FishForm, KindsEditorIsTheAdministratorsAndReloadsInIdOrder)
{
    const int admin = NewEmployee("Администратор", 7, 1, 1, "ИК-9");
    TfrmFishDoc& clerk = NewFish(25);
    clerk.SetShowMode(2);
    EXPECT_FALSE(clerk.btnTune->isVisibleTo(&clerk));
    QTest::keyClick(clerk.cbnFDType, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(HostOf(0).FclfCalls.empty());

    TfrmFishDoc& f = NewFish(25, admin);
    f.SetShowMode(2);
    EXPECT_TRUE(f.btnTune->isVisibleTo(&f));
    EXPECT_TRUE(f.miTKSelect->isEnabled());
    ActHost& h = HostOf(1);
    h.FclfEdit = [&] { NewValue(25000000, "Фиш за реклама", "regind=5"); };
    Choose(f.cbnFDType, kindClean);
    QTest::keyClick(f.cbnFDType, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(h.FclfCalls.size(), 1u);
    EXPECT_EQ(h.FclfCalls[0].first, 25000000);
    EXPECT_EQ(h.FclfCalls[0].second, "Видове Фишове с глоба");
    ASSERT_EQ(f.cbnFDType->Count(), 4);
    EXPECT_EQ(f.cbnFDType->IdAt(0), kindTrade);
    EXPECT_EQ(f.cbnFDType->ItemIndex(), 1);   // the kind stays chosen, at its place
    EXPECT_EQ(f.cbnSrcFDType->Count(), 3);    // the search's kinds are not reloaded
}

TEST_F(FishForm, SettingsMenuChoosesReceivableOrdinancesAndDepartments)
{
    const int admin = NewEmployee("Администратор", 7, 1, 1, "ИК-9");
    TfrmFishDoc& f = NewFish(25, admin);
    ActHost& h = HostOf(0);
    f.SetShowMode(2);
    // no kind chosen: the receivable is not asked for
    f.cbnFDType->setidx(-1);
    dialogs->ClearRecords();
    f.miTKSelect->trigger();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Text, "Изберете тип глоба с фиш!");
    // the receivable of the second kind
    Choose(f.cbnFDType, kindClean);
    dialogs->ChooseId(takeKind, "Вид вземане");
    f.miTKSelect->trigger();
    {
        zeda::tPDAIMan set(&Db(), 25);
        set.ReadfromDB(3);
        EXPECT_EQ(set.Getaddinfo(1).TakeId, takeKind);
        EXPECT_EQ(set.Getaddinfo(0).TakeId, 0);
    }
    // cancelled with one standing: asked, kept on No, cleared on Yes
    dialogs->Cancel().Answer(tbx::mrNo, "Да се премахне ли текущото вземане?");
    f.miTKSelect->trigger();
    {
        zeda::tPDAIMan set(&Db(), 25);
        set.ReadfromDB(3);
        EXPECT_EQ(set.Getaddinfo(1).TakeId, takeKind);
    }
    dialogs->Cancel().Answer(tbx::mrYes, "Да се премахне ли текущото вземане?");
    f.miTKSelect->trigger();
    {
        zeda::tPDAIMan set(&Db(), 25);
        set.ReadfromDB(3);
        EXPECT_EQ(set.Getaddinfo(1).TakeId, 0);
    }
    // the kind's ordinances
    dialogs->CheckIds({ordRed, ordTrade}, "Наредби");
    f.miNaredba->trigger();
    EXPECT_EQ(f.KindOrdinances(1), QString("%1,%2").arg(ordRed).arg(ordTrade));
    EXPECT_EQ(f.Articles()->cbnNaredba->Count(), 2);
    // departments of the author filter: ids only are stored; emptying asks first
    h.DestAnswer = "3, 5,x";
    f.miFilterDests->trigger();
    EXPECT_EQ(tbx::tdbputget(&Db(), 25000000).dbgetvalues(1), "3,5");
    h.DestAnswer = "";
    dialogs->Answer(tbx::mrNo, "Ще бъдат премахнати всички избрани отдели");
    f.miFilterDests->trigger();
    EXPECT_EQ(tbx::tdbputget(&Db(), 25000000).dbgetvalues(1), "3,5");
    EXPECT_EQ(h.DestItems.size(), 2u);
    // the registration parameters of the kind
    h.InfoAnswer = "regind=4";
    f.miRegParam->trigger();
    EXPECT_TRUE(h.InfoCaption.startsWith("Настройка на параметри за регистрация Фиш за чистота"));
}

namespace {

// A host that records the card it is asked to show.
class CardHost : public ActHost {
public:
    using ActHost::ActHost;
    std::vector<int> Cards;
    void ShowDocumentInfo(int docId) override { Cards.push_back(docId); }
};

} // namespace

TEST_F(FishForm, ViewTicketClosesTheFormAndOpensTheHostsCard)
{
    CardHost h(Db(), userId);
    TfrmFishDoc f;
    f.SetPlugID(25);
    f.Init(&h);
    f.SetShowMode(2);
    f.show();
    FillGood(f, "ФШ-0000990");
    f.btnSave->click();
    const int id = f.CurrentDocId();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(f.btnShowFD->isVisible());
    f.btnShowFD->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(h.Cards, (std::vector<int>{id}));
}

TEST_F(FishForm, ClosingTheDatePickerOnAnEarlierMonthWarnsPastTheLateDay)
{
    tbx::tdbputget(&Db(), 25000000).dbputvalues(2, "1");
    TfrmFishDoc& f = NewFish(25);
    EXPECT_EQ(f.LateDay(), 1);
    f.SetShowMode(2);
    const QDate srv = zeda::GetSrvDate(&Db()).ToQDate();
    f.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(QDate(srv.year(), srv.month(), 1).addDays(-1)));
    dialogs->Answer(tbx::mrOk, "Не може да регистрирате Фиш от миналия месец!");
    emit f.dtpFDocDate->CloseUp();
    EXPECT_EQ(dialogs->Pending(), 0);
    f.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(srv));
    emit f.dtpFDocDate->CloseUp();   // this month: nothing to say
    // a user of subdivision 1 is never held
    const int head = NewEmployee("Началник", 7, 1, 2, "ИК-7");
    TfrmFishDoc& g = NewFish(25, head);
    EXPECT_EQ(g.CurrentUserInfo().Subdiv, 1);
    g.SetShowMode(2);
    g.dtpFDocDate->UserSetDate(tbx::TDateTime::FromQDate(QDate(srv.year(), srv.month(), 1).addDays(-1)));
    EXPECT_TRUE(g.CheckDate());
}
