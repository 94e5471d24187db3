// The search mode of the articles picker: the check tree of the provisions used
// by documents of one plug id, and the condition the owners run on docarticles.
#include "zeda/tests/test_articles_fixture.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <set>

using namespace tbx;
using namespace zeda;
using namespace zedatest;

namespace {

// The seeded documents overlap on purpose: d1_ and d3_ share one ordinance, d2_, d5_ and d6_
// another, each of these three with its own article. A filter that ignores the plug id or the
// article therefore shows up as an extra node or an extra document.
class ArticlesSearchTest : public ArticlesFixture {
protected:
    void SetUp() override
    {
        ArticlesFixture::SetUp();
        d1_ = NewDocument(21);
        StoreRow(d1_, ordRed_, "1", "2", "3", "");
        StoreRow(d1_, ordRed_, "5", "", "", "");
        d2_ = NewDocument(21);
        StoreRow(d2_, ordTrade_, "7", "1", "", "");
        d3_ = NewDocument(21);
        StoreRow(d3_, ordRed_, "", "4", "", "");     // a paragraph without an article
        StoreRow(d3_, ordRed_, "", "", "9", "");     // a point without either
        d6_ = NewDocument(21);
        StoreRow(d6_, ordTrade_, "8", "", "", "");
        // The two documents of plug id 20 must stay out of a tree built for 21. Article 99 of d5_
        // is the telling one, since its ordinance is in that tree anyway.
        d4_ = NewDocument(20);
        StoreRow(d4_, ordNoise_, "2", "", "", "");
        d5_ = NewDocument(20);
        StoreRow(d5_, ordTrade_, "99", "", "", "");
    }

    // The tree as the user sees it, one line per node, indented by level.
    static QStringList TreeLines(QTreeWidget* t)
    {
        QStringList out;
        // The iterator goes parent first, then its children, so the lines come in display order;
        // collapsed nodes are visited as well.
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            int depth = 0;
            // Counts the ancestors: an ordinance has none and gets no indent, while a point under
            // a paragraph under an article gets three spaces.
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, ' ') + (*it)->text(0);
        }
        return out;
    }
    // Follows the captions down from the top level, taking the first match among siblings. A step
    // that is not found gives nullptr, and so does an empty path.
    static QTreeWidgetItem* Node(QTreeWidget* t, const QStringList& path)
    {
        QTreeWidgetItem* cur = nullptr;
        for (const QString& step : path) {
            QTreeWidgetItem* found = nullptr;
            const int n = cur ? cur->childCount() : t->topLevelItemCount();
            for (int i = 0; i < n && !found; ++i) {
                QTreeWidgetItem* c = cur ? cur->child(i) : t->topLevelItem(i);
                if (c->text(0) == step)
                    found = c;
            }
            if (!found)
                return nullptr;
            cur = found;
        }
        return cur;
    }
    // A click on a node's check box: the view hands the model the toggled state.
    static void ClickCheck(QTreeWidget* t, QTreeWidgetItem* item)
    {
        // Callers pass the result of Node straight in, so a wrong path ends here as a failed
        // assertion instead of a null dereference.
        ASSERT_NE(item, nullptr);
        const Qt::CheckState next = item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        // The item is made current so that its model index can be read back from the tree.
        t->setCurrentItem(item);
        const QModelIndex index = t->currentIndex();
        ASSERT_TRUE(t->model()->setData(index, next, Qt::CheckStateRole));
    }
    // Runs the condition on the server, which also proves that its SQL parses and that the
    // parameters fit the placeholders. The plug id is not part of this query: the second ordinance
    // alone would bring in d5_ too.
    std::set<int> Found(const QString& cond, TParams& params)
    {
        std::set<int> out;
        TDataSetPtr ds = Db().GetDS("q", " select distinct da_docid from docarticles   where " + cond, &params);
        for (ds->First(); !ds->Eof(); ds->Next())
            out.insert(ds->Fields(0).AsInteger());
        return out;
    }

    int d1_ = 0, d2_ = 0, d3_ = 0, d4_ = 0, d5_ = 0, d6_ = 0;
};

} // namespace

TEST_F(ArticlesSearchTest, TreeHoldsOnlyProvisionsOfThePlugIdEachUnderItsParent)
{
    auto picker = NewSearchPicker(21);
    // A paragraph or point stored without an article hangs directly under its ordinance, after the
    // articles: hence "ал. 4" and "т. 9" at one space.
    EXPECT_EQ(TreeLines(picker->srcTree),
              QStringList({"Наредба за обществения ред", " Чл. 1", "  ал. 2", "   т. 3", " Чл. 5", " ал. 4", " т. 9",
                           "Наредба за търговията", " Чл. 7", "  ал. 1", " Чл. 8"}));
    for (QTreeWidgetItemIterator it(picker->srcTree); *it; ++it) {
        EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << (*it)->text(0).toStdString();
    }
    EXPECT_FALSE(picker->srcTree->expandsOnDoubleClick());

    // Without a plug id every document kind counts.
    auto all = NewSearchPicker(-1);
    // Lifting the restriction adds article 99 to an ordinance already shown, and the third
    // ordinance with its article 2.
    EXPECT_EQ(TreeLines(all->srcTree),
              QStringList({"Наредба за обществения ред", " Чл. 1", "  ал. 2", "   т. 3", " Чл. 5", " ал. 4", " т. 9",
                           "Наредба за търговията", " Чл. 7", "  ал. 1", " Чл. 8", " Чл. 99", "Наредба за шума",
                           " Чл. 2"}));
    EXPECT_NE(Node(all->srcTree, {"Наредба за шума", "Чл. 2"}), nullptr);
    EXPECT_NE(Node(all->srcTree, {"Наредба за търговията", "Чл. 99"}), nullptr);
    EXPECT_EQ(Node(picker->srcTree, {"Наредба за шума"}), nullptr);

    // Given back, the tree frees its nodes; built again, it reads the rows anew.
    picker->DeInitSearchTree();
    EXPECT_EQ(picker->srcTree->topLevelItemCount(), 0);
    // The new point lies below a paragraph the first tree already had, so finding it later shows
    // that the branch was read again.
    StoreRow(d2_, ordTrade_, "7", "1", "6", "");
    picker->InitSearchTree();
    EXPECT_NE(Node(picker->srcTree, {"Наредба за търговията", "Чл. 7", "ал. 1", "т. 6"}), nullptr);
}

TEST_F(ArticlesSearchTest, CheckingAnOrdinanceUnchecksItsBranchAndComparesTheOrdinanceAlone)
{
    auto picker = NewSearchPicker(21);
    QTreeWidget* t = picker->srcTree;
    ClickCheck(t, Node(t, {"Наредба за обществения ред", "Чл. 1"}));
    ClickCheck(t, Node(t, {"Наредба за обществения ред", "Чл. 1", "ал. 2", "т. 3"}));
    // Checking the point three levels down has left its article checked: a check does not clear
    // the nodes above it.
    EXPECT_EQ(Node(t, {"Наредба за обществения ред", "Чл. 1"})->checkState(0), Qt::Checked);
    ClickCheck(t, Node(t, {"Наредба за обществения ред"}));
    int checked = 0;
    // The comparison adds 1 or 0. Two nodes of the branch were checked before the ordinance, so a
    // total of 1 means both were cleared.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        checked += (*it)->checkState(0) == Qt::Checked;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(Node(t, {"Наредба за обществения ред"})->checkState(0), Qt::Checked);

    TParams params;
    const QString cond = picker->GetSearchCondition(params);
    EXPECT_EQ(cond, "((da_naredba=$1))");
    ASSERT_EQ(params.Count(), 1);
    // The suffix is the number of the checked node's group, from 0, whereas the $ placeholders
    // count from 1.
    EXPECT_EQ(params[0].Name, "da_naredba0");
    EXPECT_EQ(params[0].DataType, ftInteger);
    EXPECT_EQ(Found(cond, params), std::set<int>({d1_, d3_}));

    // A second click takes the check away again.
    ClickCheck(t, Node(t, {"Наредба за обществения ред"}));
    TParams none;
    // With nothing checked the condition is empty and must not be put after a bare "where"; that
    // is why Found is not called here.
    EXPECT_EQ(picker->GetSearchCondition(none), "");
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ArticlesSearchTest, OrdinancePlusAnArticleOfAnotherFindsExactlyTheirDocuments)
{
    auto picker = NewSearchPicker(21);
    QTreeWidget* t = picker->srcTree;
    ClickCheck(t, Node(t, {"Наредба за обществения ред"}));
    ClickCheck(t, Node(t, {"Наредба за търговията", "Чл. 7"}));
    TParams params;
    const QString cond = picker->GetSearchCondition(params);
    // Each checked node gives one bracketed group, joined by "or", and the placeholders run on
    // across groups: $1 for the first, $2 and $3 for the second.
    EXPECT_EQ(cond, "((da_naredba=$1))or((da_naredba=$2)and(da_chlen=$3))");
    ASSERT_EQ(params.Count(), 3);
    EXPECT_EQ(params[1].Name, "da_naredba1");
    EXPECT_EQ(params[2].Name, "da_chlen1");
    // The article travels as text and without its caption prefix: the node reads "Чл. 7", the
    // parameter holds "7".
    EXPECT_EQ(params[2].DataType, ftString);
    EXPECT_EQ(params[2].AsString(), "7");
    // d6 has the same ordinance but another article; d4 and d5 are other ordinances or articles.
    EXPECT_EQ(Found(cond, params), std::set<int>({d1_, d2_, d3_}));
}

TEST_F(ArticlesSearchTest, DeeperNodesCompareEveryPartTheyCarry)
{
    auto picker = NewSearchPicker(21);
    QTreeWidget* t = picker->srcTree;
    struct Case {
        QStringList path;
        QString cond;
        std::set<int> found;
    };
    // Parts a node lacks are left out of the condition, not compared with an empty value: "ал. 4"
    // has no article above it, so da_chlen does not appear.
    const std::vector<Case> cases = {
        {{"Наредба за обществения ред", "Чл. 1", "ал. 2", "т. 3"},
         "((da_naredba=$1)and(da_chlen=$2)and(da_alinej=$3)and(da_tochka=$4))", {d1_}},
        {{"Наредба за обществения ред", "ал. 4"}, "((da_naredba=$1)and(da_alinej=$2))", {d3_}},
        {{"Наредба за обществения ред", "т. 9"}, "((da_naredba=$1)and(da_tochka=$2))", {d3_}},
        {{"Наредба за търговията", "Чл. 8"}, "((da_naredba=$1)and(da_chlen=$2))", {d6_}},
    };
    for (const Case& c : cases) {
        // The cases share one picker; a check left from the previous case would add a second "or"
        // group to the condition.
        picker->btnClear->click();
        ClickCheck(t, Node(t, c.path));
        TParams params;
        const QString cond = picker->GetSearchCondition(params);
        EXPECT_EQ(cond, c.cond) << c.path.join('/').toStdString();
        EXPECT_EQ(Found(cond, params), c.found) << c.path.join('/').toStdString();
    }
    // The clear button leaves nothing checked; so does clearing the picker.
    picker->btnClear->click();
    TParams params;
    EXPECT_EQ(picker->GetSearchCondition(params), "");
    ClickCheck(t, Node(t, {"Наредба за търговията"}));
    // A node is checked just before this, so the empty condition that follows is the work of
    // ClearData and not of the earlier button press.
    picker->ClearData();
    EXPECT_EQ(picker->GetSearchCondition(params), "");
}
