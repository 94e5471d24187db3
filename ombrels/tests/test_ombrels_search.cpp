// The procurement search box as the host's search uses it: the criteria
// narrow the search hits, the ticked fields become result columns, and the
// readable summary says what was asked.
#include "ombrels/tests/ombrels_fixture.h"

#include "host/comps/TNewB.h"
#include "platform/ui/CheckListBox.h"

#include <QGroupBox>

using namespace ombrels;
using namespace omtest;

namespace {

// Three procurements with known ids are laid out so that each criterion separates them: 9101 and
// 9103 share a type, 9101 and 9102 begin with the same word, and 9103 has no offer deadline.
class OmbrelsSearch : public OmbrelsTest {
protected:
    void SetUp() override
    {
        OmbrelsTest::SetUp();
        Db().ExecSql("insert into documents (doc_id, doc_idtxt, doc_numsrc, doc_dtzav, doc_plugid) values "
                     "(9101, 'ОП-1/2024', 'ОП-1/2024', '2024-04-01', 14), (9102, 'ОП-2/2024', 'ОП-2/2024', '2024-04-02', 14), "
                     "(9103, 'ОП-3/2024', 'ОП-3/2024', '2024-04-03', 14)");
        Db().ExecSql(QString("insert into ombrels (om_id, om_type, om_procname, om_dtofferend) values "
                             "(9101, %1, 'Ремонт на улици', '2024-05-10 15:00'), (9102, %2, 'Ремонт на училище', '2024-05-20 10:00'), "
                             "(9103, %1, 'Доставка на храни', null)")
                         .arg(kOpenType).arg(kBareType));
        plug->SetSPanBeforeShow();
        f = plug->Form();
        Db().ExecSql("delete from " + Db()._USHName);
        // The flag says whether the table already holds hits. Unset, the search fills the table;
        // set, it keeps only those hits that also match.
        Db()._USHUsed = false;
    }
    // Ordered by id, so the result can be compared with a plain list whatever order the search
    // wrote them in.
    std::vector<int> Hits()
    {
        std::vector<int> out;
        auto ds = Db().GetDS("hits", "select did from " + Db()._USHName + " order by did");
        for (ds->First(); !ds->Eof(); ds->Next())
            out.push_back(ds->Fields(0).AsInteger());
        return out;
    }
    // The box keeps its criteria from one search to the next, so each case starts by emptying them
    // and by setting both match buttons back to state 0, the beginning of the text.
    void Clear()
    {
        f->cbbSrcType->SetAllChecked(false);
        f->edtSrcNumber->clear();
        f->edtSrcProc->clear();
        f->chkEndDate->setChecked(false);
        tbxtest::SetMatch(f->nwbSrcNumber, 0);
        tbxtest::SetMatch(f->nwbSrcProcName, 0);
    }
    TfrmOmbrels* f = nullptr;
    QString fields, from, title;
};

} // namespace

TEST_F(OmbrelsSearch, TheBox)
{
    EXPECT_EQ(f->bgbSearch->title(), "Търсене по критерий, свързани с обществени поръчки");
    EXPECT_EQ(f->cbbSrcType->Count(), 2);
    ASSERT_EQ(f->clbFields->Count(), 7);
    QStringList captions;
    // A plus after the caption marks a field that is ticked from the start, so one list checks the
    // order, the captions and the defaults.
    for (int i = 0; i < 7; ++i)
        captions << f->clbFields->ItemText(i) + (f->clbFields->Checked(i) ? "+" : "");
    EXPECT_EQ(captions, QStringList({"ОП Тип+", "ОП Номер", "ОП Дата на регистриране", "ОП Процедура+",
                                     "ОП Номер на решение на общински съвет", "ОП Номер на заповед", "ОП Номер на сключен договор"}));
    EXPECT_EQ(f->clbFields->Columns(), 3);
    EXPECT_EQ(f->nwbSrcNumber->State(), 0);
    EXPECT_EQ(f->nwbSrcProcName->State(), 0);
    EXPECT_EQ(f->sbSelectAll->toolTip(), "Избира всички полета");
}

TEST_F(OmbrelsSearch, Criteria)
{
    struct Case {
        const char* name;
        std::function<void(TfrmOmbrels&)> set;
        std::vector<int> hits;
        QString title;
    };
    // The number is typed with spaces around it and must be trimmed. The quote has to reach the
    // server as text: it finds nothing, and raises no error. The deadline runs from 10 May to 10
    // May, both at midnight, and still finds 9101 at 15:00, so the upper end covers the whole day;
    // 9102 falls later and 9103 has no date. Two criteria together must both hold.
    const std::vector<Case> cases = {
        {"type", [](TfrmOmbrels& f) { tbxtest::Tick(f.cbbSrcType, kOpenType); }, {9101, 9103}, "Вид ОП : Открита процедура"},
        {"number", [](TfrmOmbrels& f) { tbxtest::TypeInto(f.edtSrcNumber, " ОП-2 "); }, {9102}, " ОП № Започващ ОП-2"},
        {"number, equal", [](TfrmOmbrels& f) {
             tbxtest::TypeInto(f.edtSrcNumber, "ОП-1/2024");
             tbxtest::SetMatch(f.nwbSrcNumber, 2);
         }, {9101}, " ОП № " + tbx::TNewB::StateText(2) + " ОП-1/2024"},
        {"procedure", [](TfrmOmbrels& f) { tbxtest::TypeInto(f.edtSrcProc, "ремонт"); }, {9101, 9102}, " Процедура - име Започващ ремонт"},
        {"procedure, contains; quote", [](TfrmOmbrels& f) {
             tbxtest::TypeInto(f.edtSrcProc, "у'л");
             tbxtest::SetMatch(f.nwbSrcProcName, 1);
         }, {}, " Процедура - име " + tbx::TNewB::StateText(1) + " у'л"},
        {"offer deadline to the end of its last day", [](TfrmOmbrels& f) {
             f.chkEndDate->setChecked(true);
             f.dtpSrcOfrB->SetDate(tbx::TDateTime::FromQDateTime(QDateTime(QDate(2024, 5, 10), QTime(0, 0))));
             f.dtpSrcOfrE->SetDate(tbx::TDateTime::FromQDateTime(QDateTime(QDate(2024, 5, 10), QTime(0, 0))));
         }, {9101}, " ОП - Срок Оферта между 10.05.2024 и 10.05.2024"},
        {"type and procedure", [](TfrmOmbrels& f) {
             tbxtest::Tick(f.cbbSrcType, kBareType);
             tbxtest::TypeInto(f.edtSrcProc, "Ремонт");
         }, {9102}, "Вид ОП : Пряко договаряне; Процедура - име Започващ Ремонт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Db().ExecSql("delete from " + Db()._USHName);
        Db()._USHUsed = false;
        c.set(*f);
        ASSERT_TRUE(plug->GetAddCond(fields, from, title));
        EXPECT_TRUE(Db()._USHUsed);
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_EQ(title, c.title);
        // A query refused by the server would raise a message, so this separates an honest empty
        // result from a failed search.
        EXPECT_TRUE(dlg.Calls().empty());
    }
}

// With nothing asked the search returns false and leaves the table and its flag alone, so hits
// from elsewhere would stay as they are.
TEST_F(OmbrelsSearch, NoCriterionTouchesNothing)
{
    Clear();
    // Ticked types with no text shown add nothing.
    EXPECT_FALSE(plug->GetAddCond(fields, from, title));
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(Hits(), std::vector<int>{});
}

// All three procurements match the number. 9102 is still left out because it was not among the
// earlier hits, and 77 drops out because it is no procurement: the search removes hits here and
// adds none.
TEST_F(OmbrelsSearch, FilledHitsAreNarrowed)
{
    Db().ExecSql("insert into " + Db()._USHName + " values (9101), (9103), (77)");
    Db()._USHUsed = true;
    tbxtest::TypeInto(f->edtSrcNumber, "ОП");
    ASSERT_TRUE(plug->GetAddCond(fields, from, title));
    EXPECT_EQ(Hits(), std::vector<int>({9101, 9103}));
}

TEST_F(OmbrelsSearch, ResultFieldsAndJoins)
{
    tbxtest::TypeInto(f->edtSrcNumber, "ОП");
    ASSERT_TRUE(plug->GetAddCond(fields, from, title));
    // Each ticked field is written as a column and its caption, with semicolons between them. The
    // type is stored as an id, so its text needs a second join; the procedure name sits in the
    // procurement's own table.
    EXPECT_EQ(fields, " NMOrderType.FCVal_text as OrderType=ОП Тип;OM_PROCNAME=ОП Процедура");
    EXPECT_EQ(from.simplified(), "left join OMBRELS on OM_ID=d.DOC_Id left join fclfvalues NMOrderType on NMOrderType.FCVal_ID=OM_TYPE");
    // None ticked: no fields, the procurement's join alone.
    f->sbDeselectAll->click();
    ASSERT_TRUE(plug->GetAddCond(fields, from, title));
    EXPECT_EQ(fields, "");
    EXPECT_EQ(from.simplified(), "left join OMBRELS on OM_ID=d.DOC_Id");
    f->sbSelectAll->click();
    ASSERT_TRUE(plug->GetAddCond(fields, from, title));
    EXPECT_TRUE(fields.contains("OM_CONTRACT=ОП Номер на сключен договор"));
}

// The 400 letters and the caption before them are cut to 300 characters in all; the criterion
// itself still searches with the full text.
TEST_F(OmbrelsSearch, ReadableTextIsCut)
{
    tbxtest::TypeInto(f->edtSrcProc, QString(400, QChar(u'р')));
    ASSERT_TRUE(plug->GetAddCond(fields, from, title));
    EXPECT_EQ(title.size(), 300);
}

// Renaming the column makes the search's own query fail on the server. The flag must stay unset,
// or the next search would narrow a table that was never properly filled.
TEST_F(OmbrelsSearch, FailureIsShownAndLeavesTheHitsUnmarked)
{
    Db().ExecSql("alter table ombrels rename column om_procname to om_procname_old");
    tbxtest::TypeInto(f->edtSrcProc, "Ремонт");
    dlg.Answer(tbx::mrOk, "Грешка при търсене в обществени поръчки \r\n");
    EXPECT_FALSE(plug->GetAddCond(fields, from, title));
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_FALSE(Db()._USHUsed);
}
