// The demonstration database as scripts/db-init --demo makes it, with nothing
// set beforehand: the clerk enters fine tickets of both plugs and finds the
// stored ones.
#include "zeda/fish/uFishDoc.h"

#include "host/app/HostSearch.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "zeda/ZEDAexp.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/tests/test_ui_keys.h"
#include "zeda/uZEDABP.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using zeda::TfrmFishDoc;

namespace {

// Qt emits activated only when a user picks an item, so setting the index alone would leave
// handlers bound to that signal unrun. The helper emits it by hand, after the index is set, so
// that a handler reading the combo sees the new choice.
void Choose(tbx::TComboBoxNew* cb, int index)
{
    ASSERT_LT(index, cb->Count());
    cb->setCurrentIndex(index);
    emit cb->activated(index);
}

// Clicking the add button must append the new row at the end, because the last row is the one
// filled. The provision goes in through the grid's model with EditRole, the way a cell editor
// commits it.
void AddArticle(zeda::TfrmArticles& p, const QString& chlen)
{
    p.btnAdd->click();
    QTableView* g = p.dbhntgrdArticles;
    const int row = g->model()->rowCount() - 1;
    const int col = p.ArticlesModel()->ColumnOfField(p.Articles().FieldIndex("artChlen"));
    const QModelIndex ix = g->model()->index(row, col);
    g->setCurrentIndex(ix);
    g->model()->setData(ix, chlen, Qt::EditRole);
}

} // namespace

TEST(FishDemo, ClerkRegistersTicketsOfBothPlugsAndFindsTheStoredOnes)
{
    // Declared first so that it is destroyed last, after the connection and the host context that
    // use it.
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    ASSERT_TRUE(init.waitForFinished(120000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    QString conn = database.ConnInfo();
    // The user is swapped for tobrix_clerk, so everything after the script runs with the clerk's
    // database rights: "host=h user=a port=1" becomes "host=h port=1 user=tobrix_clerk".
    conn.replace(QRegularExpression(" user=\\S+"), "");
    tbx::TDBBaseMan db(conn + " user=tobrix_clerk");
    tbx::tHQExpBase hqe(db, tbx::tHQExpBase::FindUserByRole(db));
    tbx::TScriptedDialogs dialogs;

    for (int plug : {25, 26}) {
        SCOPED_TRACE(plug);
        TfrmFishDoc f;
        // The vehicle flag and the plug id are set before Init, which loads the kinds and lists of
        // that plug.
        f.SetMPSData(plug == 26);
        f.SetPlugID(plug);
        f.Init(&hqe);
        f.SetShowMode(2);
        // two kinds, each registrable; the plug's own ordinances are offered
        ASSERT_EQ(f.cbnFDType->Count(), 2);
        // The loop ends with index 1 chosen, so the ticket saved below is of the second kind; the
        // receivable count after the save relies on this.
        for (int i = 0; i < 2; ++i) {
            Choose(f.cbnFDType, i);
            EXPECT_TRUE(f.btnSave->isEnabled());
            EXPECT_EQ(f.edFDocNumber->text(), "Ф-");
            EXPECT_EQ(f.Articles()->cbnNaredba->Count(), 2);
        }
        f.edFDocNumber->setText(plug == 26 ? "Ф-0000202" : "Ф-0000201");
        f.dtpFDocDate->UserSetDate(tbx::Date());
        f.cbnSubd->setidx(1);
        zedatest::TypeInto(f.edtCheckObject, "Калина Петрова Ангелова");
        f.mmDescr->setPlainText("Изхвърляне на отпадъци извън контейнер");
        Choose(f.Articles()->cbnNaredba, 0);
        AddArticle(*f.Articles(), "3");
        Choose(f.Articles2()->cbnNaredba, 1);
        AddArticle(*f.Articles2(), "4");
        if (plug == 26)
            zedatest::TypeInto(f.edMPSRegNum, "СА0001ВВ");
        zedatest::TypeInto(f.edgloba, "30");
        f.btnSave->click();
        // No answers are scripted, so a dialog raised during entry or saving fails here and its
        // text is printed.
        EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Texts().join(" | ").toStdString();
        const int id = f.CurrentDocId();
        EXPECT_GT(id, 0);
        // the second kind of plug 25 raises "Глоби с фиш"; that of plug 26 none
        EXPECT_EQ(db.GetDS("", QString("select count(*) from tk_receivables where tkr_docid = %1 and tkr_kind = 2").arg(id))
                      ->Fields(0).AsInteger(),
                  plug == 25 ? 1 : 0);
    }

    // the stored demonstration tickets and the new ones, found through the plugs
    InitDLL(&hqe);
    // Each plug registered one ticket above, so two rows mean that one more came from the
    // demonstration data.
    for (const char* name : {"ZEDAFishDoc", "ZEDAFishMoveDoc"}) {
        SCOPED_TRACE(name);
        tbx::tPlugBase* p = CreatePlugin(name, "");
        ASSERT_NE(p, nullptr);
        p->SetSPanBeforeShow();
        tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(db, {p}, tbxhost::THostCriteria{});
        EXPECT_EQ(r.Rows->RecordCount(), 2);
    }
    tbx::tPlugBase* viewer = CreatePlugin("ZEDAFishMoveDoc", "");
    const int stored = db.GetDS("", "select doc_id from documents where doc_idtxt = 'Ф-0000102'")->Fields(0).AsInteger();
    viewer->SetDTSBeforeShow(stored, 0);
    // The viewer is held as a plain plug, so its controls are reached by object name; renaming
    // them in the form breaks these lookups.
    EXPECT_EQ(viewer->DisplayTS->findChild<QLineEdit*>("edMPSRegNum")->text(), "СВ4512КН");
    EXPECT_EQ(viewer->DisplayTS->findChild<QLineEdit*>("edgloba")->text(), "20");
    StopDLL();
}
