// The projects form on the shell's road: "Проекти", "Нов документ", the
// "Нов Проект" sheet typed and "Запис"; the registry listing the project; the
// stored project opened in the shell's document window, edited, its team
// chosen; and the shell's search with the projects' box in it.
#include "pelvane/tests/prholder_fixture.h"

#include "host/app/DocumentWindow.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "host/app/SearchWindow.h"
#include "tests/support/ShellRoad.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace prtest;

namespace {

using PRRoad = ProjectTest;

template <class T>
T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST_F(PRRoad, FromTheShellsNewDocumentToTheStoredProjectItsEditAndItsTeam)
{
    // A shell whose database registers the projects alone: its search makes
    // no plug of another plug-in.
    Exec("delete from hq_plugkinds where pk_regname <> 'PELVANE'");
    tbxhost::THostPlugins plugins;
    ASSERT_NO_FATAL_FAILURE(tbxtest::LoadShellPlugins(plugins, hqe.get(), Db()));
    {
        tbxhost::THostMainWindow w(*hqe, plugins);
        w.show();
        const int row = tbxtest::KindRow(w.lstKinds, "Проекти");
        ASSERT_GE(row, 0);
        w.lstKinds->setCurrentRow(row);
        w.btnNewDoc->click();
        Settle();
        // the form of the plug-in the shell loaded, reached by its names
        QWidget* f = tbxtest::ShownWindow("frmPRHolder");
        ASSERT_NE(f, nullptr);
        auto* tabs = Child<QTabWidget>(f, "pcHolder");
        EXPECT_EQ(tabs->tabText(tabs->indexOf(Child<QWidget>(f, "tsINShow"))), "Нов Проект");
        EXPECT_EQ(Child<QGroupBox>(f, "grpProject")->title(), "Регистриране на проект");
        Pick(Child<tbx::TComboBoxNew>(f, "cbnPrjType"), kType);
        Type(Child<QLineEdit>(f, "edPrjName"), "Зелени дворове");
        Type(Child<QPlainTextEdit>(f, "mmPrjAbout"), "Озеленяване на междублокови пространства");
        Type(Child<QLineEdit>(f, "edPlace"), "ж.к. Младост");
        Child<QPushButton>(f, "btnSave")->click();
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        const int id = Int("select plv_id from pelvane where plv_name = 'Зелени дворове'");
        ASSERT_GT(id, 0);
        EXPECT_EQ(Scalar(QString("select doc_plugid || '|' || doc_idtxt || '|' || doc_about from documents where doc_id = %1").arg(id)),
                  "15|ПР-1|Озеленяване на междублокови пространства");
        EXPECT_EQ(Scalar(QString("select plv_place from pelvane where plv_id = %1").arg(id)), "ж.к. Младост");
        EXPECT_EQ(Child<QGroupBox>(f, "grpProject")->title(), "Проект № ПР-1");
        EXPECT_EQ(tabs->tabText(tabs->indexOf(Child<QWidget>(f, "tsINShow"))), "Проект №ПР-1");
        // the registry lists it at once
        bool listed = false;
        for (int r = 0; r < w.grdDocuments->rowCount(); ++r)
            listed = listed || w.grdDocuments->item(r, 1)->text() == "ПР-1";
        EXPECT_TRUE(listed);
        // "Документ" closes the form and opens the document's card
        dlg.Modal([](QWidget&) { return int(tbx::mrOk); });
        auto* document = Child<QPushButton>(f, "btnDocument");
        ASSERT_TRUE(document->isVisible());
        document->click();
        EXPECT_FALSE(f->isVisible());

        // the stored project in the shell's document window
        tbxhost::TDocumentWindow* dw = w.OpenDocument(kStoredId, 15);
        ASSERT_NE(dw, nullptr);
        QWidget* sheet = dw->Sheet();
        ASSERT_EQ(sheet->objectName(), "tsINShow");
        EXPECT_EQ(Child<QGroupBox>(sheet, "grpProject")->title(), "Проект № ПР-9");
        EXPECT_EQ(Child<QLabel>(sheet, "lblClose")->text(), "Проектът не е приключен");
        auto* edit = Child<QPushButton>(sheet, "btnEdit");
        ASSERT_TRUE(edit->isVisible());
        edit->click();
        EXPECT_EQ(Child<QGroupBox>(sheet, "grpProject")->title(), "Редактиране данни на Проект № ПР-9");
        Type(Child<QLineEdit>(sheet, "edPlace"), "гр. София, район Средец");
        dlg.CheckIds({petya});
        Child<QPushButton>(sheet, "btnTeam")->click();
        EXPECT_EQ(Scalar("select tsk_resid from hq_tasks where tsk_docid = 8201"), QString::number(petya));
        Child<QPushButton>(sheet, "btnSave")->click();
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        EXPECT_EQ(Scalar("select plv_place || '|' || plv_empl from pelvane where plv_id = 8201"),
                  QString("гр. София, район Средец| %1,%2,%3").arg(georgi).arg(maria).arg(petya));
        EXPECT_EQ(Child<QGroupBox>(sheet, "grpProject")->title(), "Проект № ПР-9");
        dw->close();

        // the shell's search holds the projects' box
        tbxhost::TSearchWindow* s = w.OpenSearch();
        ASSERT_NE(s, nullptr);
        QGroupBox* box = nullptr;
        for (QGroupBox* g : s->findChildren<QGroupBox*>("bgbSearch"))
            if (g->title() == "Търсене по критерии свързани с проекти")
                box = g;
        ASSERT_NE(box, nullptr);
        Type(Child<QLineEdit>(box, "edSrcName"), "Зелени");
        s->btnSearchClick();
        ASSERT_EQ(s->grdHits->rowCount(), 1);
        EXPECT_EQ(s->grdHits->item(0, 1)->text(), "ПР-1");
        s->close();
        w.CloseAll();
    }
    plugins.StopAll();
}
