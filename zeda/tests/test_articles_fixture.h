/*
 * Seeds the tables the articles picker reads and works the form through its own widgets, by key
 * presses, clicks and model edits. SetUp writes a user and three ordinances and keeps their ids;
 * StoreRow ties documents to those ids. Rows for the search mode go in before NewSearchPicker,
 * which builds its tree at once. A test owns the pickers it gets, while hqe_ stays with the
 * fixture and reaches them as a raw pointer. The static steps touch only the picker passed in.
 */
#pragma once
// What the tests of the articles picker share: a host context over the test
// database, three ordinances, documents of a plug id, and the few steps a user
// takes in the picker (choose an ordinance, add a row, type into a cell).

#include "zeda/subforms/frmDocArticles.h"

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/DataSetModel.h"
#include <QPushButton>
#include <QTableView>
#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include "zeda/tests/test_ui_keys.h"
#include <QVBoxLayout>
#include <memory>

namespace zedatest {

// Parts left empty are not typed at all: {"5", "", "", "2"} makes AddRow edit two cells.
struct ArticleRow {
    QString Chlen, Alineq, Tochka, Paragraph;
};

class ArticlesFixture : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        userId_ = Scalar("insert into resolutors_nom(res_txt, res_class) values ('Иван Петров', 1) returning res_id").toInt();
        hqe_ = std::make_unique<tbx::tHQExpBase>(Db(), userId_);
        ordRed_ = NewNaredba("Наредба за обществения ред");
        ordTrade_ = NewNaredba("Наредба за търговията");
        ordNoise_ = NewNaredba("Наредба за шума");
        dialogs_ = std::make_unique<tbx::TScriptedDialogs>();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the context was built over Db(), so it is released before the
        // base class tears down.
        dialogs_.reset();
        hqe_.reset();
        DbTest::TearDown();
    }

    int NewNaredba(const QString& text)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        return Db().GetDS("q", "insert into fclfvalues(fcval_cid, fcval_text) values (108, $1) returning fcval_id", &p)
            ->Fields(0).AsInteger();
    }
    int NewDocument(int plugId)
    {
        return Scalar(QString("insert into documents(doc_plugid) values (%1) returning doc_id").arg(plugId)).toInt();
    }
    int StoreRow(int doc, int naredba, const QString& chlen, const QString& alineq, const QString& tochka,
                 const QString& paragraf, int purpose = 0)
    {
        tbx::TParams p;
        p.Add("c", tbx::ftString, chlen);
        p.Add("a", tbx::ftString, alineq);
        p.Add("t", tbx::ftString, tochka);
        p.Add("p", tbx::ftString, paragraf);
        const QString purposeText = purpose ? QString::number(purpose) : QStringLiteral("null");
        // arg() fills the lowest marker first, so the ids and the purpose land in %1, %2 and %3,
        // while $1 to $4 stay for p in the order of its Add calls. Document 5, ordinance 9 and
        // purpose 0 give values (5, 9, $1, $2, $3, $4, null).
        return Db().GetDS("q", QString("insert into docarticles(da_docid, da_naredba, da_chlen, da_alinej, da_tochka, "
                                       "da_paragraf, da_purpose) values (%1, %2, $1, $2, $3, $4, %3) returning da_id")
                                   .arg(doc).arg(naredba).arg(purposeText),
                          &p)
            ->Fields(0).AsInteger();
    }

    // The owners fill the combo with the ordinances (class 108).
    void FillNaredbi(zeda::TfrmArticles& p)
    {
        // The comparison with '' drops null texts too, since in SQL it does not come out true for
        // them.
        p.cbnNaredba->Init(Db().GetDS("wq", "select fcval_id, fcval_text from fclfvalues where fcval_cid = 108 "
                                            "and fcval_text <> '' order by fcval_id"),
                           0, 1);
    }
    std::unique_ptr<zeda::TfrmArticles> NewInputPicker()
    {
        auto p = std::make_unique<zeda::TfrmArticles>();
        p->Init(hqe_.get(), zeda::daInsert);
        FillNaredbi(*p);
        return p;
    }
    std::unique_ptr<zeda::TfrmArticles> NewSearchPicker(int plugId)
    {
        auto p = std::make_unique<zeda::TfrmArticles>();
        p->Init(hqe_.get(), zeda::daSearch);
        // Has to come before InitSearchTree, which reads the provisions for this plug id; -1 lifts
        // the restriction.
        p->SetPlugId(plugId);
        p->InitSearchTree();
        return p;
    }

    // The user picks an ordinance in the combo.
    static void ChooseNaredba(zeda::TfrmArticles& p, int id)
    {
        tbx::TComboBoxNew* cb = p.cbnNaredba;
        const int target = cb->IndexOfId(id);
        // With a negative target the Up loop below would chase an index the keys may never reach.
        // ASSERT leaves only this helper, so the calling test goes on after a failure.
        ASSERT_GE(target, 0);
        cb->setFocus();
        // From index 0 to target 2 this takes two Downs, and the Up loop has nothing to do.
        while (cb->currentIndex() < target)
            zedatest::KeyClick(cb, Qt::Key_Down);
        while (cb->currentIndex() > target)
            zedatest::KeyClick(cb, Qt::Key_Up);
        ASSERT_EQ(cb->Get_ID(), id);
    }
    // The user types into a cell of the grid (row counted from 0 as shown).
    static void EditCell(zeda::TfrmArticles& p, int row, const QString& field, const QString& text)
    {
        QTableView* g = p.dbhntgrdArticles;
        const int col = p.ArticlesModel()->ColumnOfField(p.Articles().FieldIndex(field));
        ASSERT_GE(col, 0);
        const QModelIndex ix = g->model()->index(row, col);
        ASSERT_TRUE(ix.isValid());
        // A model can accept setData where a view would refuse to open an editor, so the flag is
        // checked separately.
        ASSERT_TRUE(g->model()->flags(ix) & Qt::ItemIsEditable);
        g->setCurrentIndex(ix);
        ASSERT_TRUE(g->model()->setData(ix, text, Qt::EditRole));
    }
    static void SelectGridRow(zeda::TfrmArticles& p, int row)
    {
        QTableView* g = p.dbhntgrdArticles;
        g->setCurrentIndex(g->model()->index(row, 0));
    }
    // Presses Add and types the non-empty parts into the new row.
    static void AddRow(zeda::TfrmArticles& p, const ArticleRow& r)
    {
        p.btnAdd->click();
        // Read after the click: two rows before it make a count of three, and the new row is taken
        // to be the last, index 2.
        const int row = p.dbhntgrdArticles->model()->rowCount() - 1;
        if (!r.Chlen.isEmpty())
            EditCell(p, row, "artChlen", r.Chlen);
        if (!r.Alineq.isEmpty())
            EditCell(p, row, "artAlineq", r.Alineq);
        if (!r.Tochka.isEmpty())
            EditCell(p, row, "artTochka", r.Tochka);
        if (!r.Paragraph.isEmpty())
            EditCell(p, row, "artParagraph", r.Paragraph);
    }
    // What the grid shows, one "a|b|c|d|ordinance" line per row.
    static QStringList GridTexts(zeda::TfrmArticles& p)
    {
        QAbstractItemModel* m = p.dbhntgrdArticles->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // Empty cells keep their separators: a row with article 5 alone reads 5|||| followed
            // by the ordinance.
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data(Qt::DisplayRole).toString();
            out << cells.join('|');
        }
        return out;
    }

    std::unique_ptr<tbx::TScriptedDialogs> dialogs_;
    int userId_ = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe_;
    int ordRed_ = 0, ordTrade_ = 0, ordNoise_ = 0;
};

} // namespace zedatest
