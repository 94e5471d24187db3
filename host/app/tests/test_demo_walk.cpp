// A newcomer's first hour: on a database made by "db-init --demo", with
// nothing set beforehand, the demonstration administrator registers one
// document of every kind the shell lists ("Нов документ", the fewest fields
// the kind needs, "Запис"), and finds it again in the registry and by the
// shell's search. A kind that cannot be registered from the demonstration data
// alone fails the walk with its name.
#include "host/app/HostPlugins.h"
#include "host/app/HostSearch.h"
#include "host/app/MainWindow.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace tbxhost;

namespace {

// What one kind's walk needs: the form the shell shows, the dialogs the
// walk answers and the fields it fills, and the button that saves.
struct TKindWalk {
    // Object name of the form. ShownForm compares it with the visible top-level widgets, so it
    // must match exactly; Walk also puts it in the message when no such form appears.
    QString FormName;
    // Queued before "Нов документ": what opens while the form is made and shown.
    std::function<void(tbx::TScriptedDialogs&)> BeforeShow = nullptr;
    // Fills the form; queues what the save asks.
    std::function<void(QWidget&, tbx::TScriptedDialogs&)> Fill;
    // Object name of the button Walk clicks once Fill has run. Among several buttons of this name
    // the first visible one is taken.
    QString SaveButton = QStringLiteral("btnSave");
    QString SaveInside = QString();   // the save button's container, when the name is not unique
};

// The search goes through the whole subtree and matches both class and name, so a widget of the
// right name but another class counts as missing. The failure is recorded without stopping the
// walk, and the null pointer comes back to the caller, which must test it.
template <class T>
T* Child(QWidget& form, const char* name)
{
    T* w = form.findChild<T*>(QLatin1String(name));
    if (!w)
        ADD_FAILURE() << form.objectName().toStdString() << " has no " << name;
    return w;
}

void Type(QWidget& form, const char* name, const QString& text)
{
    if (auto* e = Child<QLineEdit>(form, name))
        tbxtest::TypeInto(e, text);
}

// The widget is looked up as a plain QWidget because the forms use different editors for long
// text; the casts below then pick the way to fill it. A failed ASSERT leaves this helper only, so
// the caller goes on with its next field.
void Memo(QWidget& form, const char* name, const QString& text)
{
    QWidget* w = form.findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << form.objectName().toStdString() << " has no " << name;
    w->setFocus();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        tbxtest::TypeInto(e, text);
    else
        ADD_FAILURE() << name << " takes no text";
}

// The first item of a list, unless one is chosen already.
void First(QWidget& form, const char* name, bool keep = false)
{
    // With keep set, a list that already has a chosen item (an id of 0 or more) is left as the
    // form opened it. Without it the first item is picked over whatever was chosen.
    auto* c = Child<tbx::TComboBoxNew>(form, name);
    if (!c)
        return;
    // Checked before the keep test, so an empty list fails here even where the form would have
    // been content with its preset value.
    ASSERT_GE(c->Count(), 1) << name << " lists nothing in the demonstration data";
    if (keep && c->Get_ID() >= 0)
        return;
    tbxtest::Pick(c, c->IdAt(0));
}

void Today(QWidget& form, const char* name)
{
    if (auto* d = Child<tbx::TDateEdit>(form, name))
        d->UserSetDate(tbx::Date());
}

// A row of the articles' grid with its article and point.
void AddArticle(QWidget& form, const QString& chlen, const QString& tochka, int panel = 0)
{
    // The articles panels of one form share an object name, so they are told apart by their place
    // in the found list. Index 1 needs at least two panels, which is what the assertion below
    // checks.
    const QList<QWidget*> panels = form.findChildren<QWidget*>("grpOsonovanie");
    ASSERT_GT(panels.size(), panel) << form.objectName().toStdString() << " has no articles panel " << panel;
    QWidget* articles = panels[panel];
    // Searched from the panel and not from the form: with two panels, a search from the form would
    // not say whose ordinance list it found.
    auto* ordinance = Child<tbx::TComboBoxNew>(*articles, "cbnNaredba");
    ASSERT_NE(ordinance, nullptr);
    // An empty list must stop here, since the index below would become min(panel, -1) = -1. With
    // three ordinances panel 1 takes index 1; with a single one it takes min(1, 0) = 0, the same
    // as panel 0.
    ASSERT_GT(ordinance->Count(), 0) << "no ordinance in the demonstration data";
    // a panel of its own takes an ordinance of its own, where there are more
    tbxtest::Pick(ordinance, ordinance->IdAt(std::min(panel, ordinance->Count() - 1)));
    auto* add = articles->findChild<QAbstractButton*>("btnAdd");
    ASSERT_NE(add, nullptr);
    add->click();
    auto* grid = articles->findChild<QTableView*>("dbhntgrdArticles");
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* m = grid->model();
    // The row that btnAdd appended is taken to be the last one, so the count is read after the
    // click. A grid still empty gives -1 and fails the next assertion.
    const int row = m->rowCount() - 1;
    ASSERT_GE(row, 0);
    // Finds the column by its caption, so a change in the order of columns does no harm while a
    // renamed caption fails by name. The text goes straight into the model through the edit role,
    // without opening a cell editor.
    auto cell = [&](const QString& caption, const QString& text) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption) {
                const QModelIndex ix = m->index(row, c);
                grid->setCurrentIndex(ix);
                m->setData(ix, text, Qt::EditRole);
                return;
            }
        ADD_FAILURE() << "the articles have no column " << caption.toStdString();
    };
    cell("Чл.", chlen);
    // An empty point means the article has none, and its cell is then left untouched.
    if (!tochka.isEmpty())
        cell("Т.", tochka);
}

// The tourist-object chooser that opens after a form of the objects' kinds
// stands: the first demonstration object found.
void ChooseFirstObject(tbx::TScriptedDialogs& dlg)
{
    // This only queues the handler; it runs when frmObjReport opens. That is why it has to be
    // called from BeforeShow, ahead of the click that creates the form.
    dlg.Modal(
        [](QWidget& chooser) {
            chooser.findChild<QPushButton*>("btnSearch")->click();
            auto* grid = chooser.findChild<tbx::TDataGrid*>("grdResult");
            EXPECT_TRUE(grid && grid->DataSet() && grid->DataSet()->RecordCount() > 0) << "the chooser finds no object";
            // The condition is repeated because EXPECT_TRUE records a failure and goes on, so the
            // row may be selected only where the grid, its data set and a record exist.
            if (grid && grid->DataSet() && grid->DataSet()->RecordCount() > 0)
                grid->SetCurrentDataRow(0);
            chooser.findChild<QPushButton*>("btnChoose")->click();
            return int(tbx::mrNone);
        },
        "frmObjReport");
}

// The walks by the kind's registered name. A kind the shell lists and this
// table does not know fails the walk.
std::map<QString, TKindWalk> Walks()
{
    // The keys are compared with TPlugKind::RegName. The lambdas run long after this function has
    // returned, so they may not capture its locals by reference. Designated initialisers must
    // follow the order of the fields in TKindWalk.
    std::map<QString, TKindWalk> w;
    w["ZEDAActDoc"] = {.FormName = "frmAct",
                       .Fill = [](QWidget& f, tbx::TScriptedDialogs&) {
                           First(f, "cbnActType", true);
                           Type(f, "edActNumber", "АУ-90001");
                           Today(f, "dtpActDate");
                           Type(f, "edActName", "Петър Димитров Иванов");
                           Memo(f, "mmViolDescr", "Търговия без разрешение на открито");
                           First(f, "cbnActRajon", true);
                           AddArticle(f, "12", "3");
                       }};
    w["ZEDAConstDoc"] = {.FormName = "frmConstationDoc",
                         .Fill = [](QWidget& f, tbx::TScriptedDialogs&) {
                             First(f, "cbnFPType", true);
                             // The number field is cleared first, so that nothing the form put
                             // there on opening ends up in the typed number.
                             if (auto* e = Child<QLineEdit>(f, "edPrNumber")) {
                                 e->clear();
                                 tbxtest::TypeInto(e, "КД-0090001");
                             }
                             Today(f, "dtpProtDate");
                             Type(f, "edtCheckObject", "Павилион Витоша");
                             // Here the ordinance alone is chosen and no article row is added. The
                             // list is looked up inside its group, as AddArticle does. A missing
                             // group leaves this lambda at once, with cbnCDSubd still unfilled.
                             QWidget* articles = f.findChild<QWidget*>("grpOsonovanie");
                             ASSERT_NE(articles, nullptr);
                             First(*articles, "cbnNaredba");
                             First(f, "cbnCDSubd", true);
                         }};
    w["PUNITIVEDECREE"] = {.FormName = "frmPunDec",
                           .Fill = [](QWidget& f, tbx::TScriptedDialogs&) {
                               First(f, "cbnPDType");
                               First(f, "cbnAutor", true);
                               Type(f, "edOrder", "Заповед № РД-09-15");
                               Type(f, "edActNum", "АУАН-1");
                               Type(f, "edAName", "Стоян Петров Маринов");
                               Type(f, "edAEGN", "7506061234");
                               Type(f, "edACity", "София");
                               Type(f, "edAAddr", "ул. Шипка 5");
                               Type(f, "edDName", "Стоян Петров Маринов");
                               Type(f, "edDEGN", "7506061234");
                               Type(f, "edDCity", "София");
                               Type(f, "edDAddr", "ул. Шипка 5");
                               Type(f, "edWitn2Name", "Георги Стефанов Илиев");
                               Memo(f, "mmReasons", "Нарушение на Наредбата за обществения ред");
                               Type(f, "edPrice", "200");
                           },
                           .SaveButton = "sbSave"};
    w["OMBRELS"] = {.FormName = "frmOmbrels",
                    .Fill = [](QWidget& f, tbx::TScriptedDialogs&) {
                        First(f, "cbnType");
                        Memo(f, "mmoProcName", "Зимно поддържане на пътната мрежа");
                        First(f, "cbnState");
                        // click() toggles the box as a user would, so the outcome depends on the
                        // state in which the form opens.
                        if (auto* c = Child<QAbstractButton>(f, "chkOfferEnd"))
                            c->click();
                    }};
    w["PELVANE"] = {.FormName = "frmPRHolder",
                    .Fill = [](QWidget& f, tbx::TScriptedDialogs&) {
                        First(f, "cbnPrjType");
                        Type(f, "edPrjName", "Ремонт на читалище");
                        Memo(f, "mmPrjAbout", "Ремонт на покрива и фасадата на читалището");
                        First(f, "cbnFinance");
                        First(f, "cbnStatus");
                    }};
    w["TESSARO"] = {.FormName = "frmCPHolder",
                    .BeforeShow = [](tbx::TScriptedDialogs& dlg) {
                        // Both dialogs come up while the form is being made and shown, so their
                        // answers are queued before the click: first the message whose text is
                        // quoted here, then the object chooser.
                        dlg.Answer(tbx::mrOk, "Не е намерено приложение");
                        ChooseFirstObject(dlg);
                    },
                    .Fill = [](QWidget& f, tbx::TScriptedDialogs& dlg) {
                        First(f, "cbnAuthor", true);
                        if (auto* b = Child<QAbstractButton>(f, "sbManualNum"))
                            b->click();
                        Type(f, "edNumber", "КП0090");
                        dlg.Answer(tbx::mrOk);   // no register program in the demonstration data
                    }};
    w["VNOBJECTS"] = {.FormName = "frmVNOHolder",
                      .BeforeShow = [](tbx::TScriptedDialogs& dlg) {
                          dlg.Answer(tbx::mrOk, "Не е намерено приложение");
                          ChooseFirstObject(dlg);
                      },
                      .Fill = [](QWidget& f, tbx::TScriptedDialogs& dlg) {
                          First(f, "cbnDocType");
                          Memo(f, "mmAbout", "Заявление за категоризация");
                          // Queued while the form is being filled, because the save click follows
                          // Fill directly. If the save does not ask, the answer stays pending and
                          // Walk reports it.
                          dlg.Answer(tbx::mrOk);   // the hand-over to the register says how it went
                      },
                      .SaveInside = "pnlButtons"};
    // Fine tickets of both plugs: the number typed, two ordinances, the fine.
    auto fish = [](bool mps) {
        // mps is captured by value, since the returned walk outlives this call. It changes two
        // things: the typed number and whether the vehicle registration field is filled.
        return TKindWalk{.FormName = "frmFishDoc",
                         .Fill = [mps](QWidget& f, tbx::TScriptedDialogs&) {
                             First(f, "cbnFDType", true);
                             if (auto* e = Child<QLineEdit>(f, "edFDocNumber")) {
                                 e->clear();
                                 tbxtest::TypeInto(e, mps ? "Ф-0090002" : "Ф-0090001");
                             }
                             Today(f, "dtpFDocDate");
                             First(f, "cbnSubd", true);
                             Type(f, "edtCheckObject", "Калина Петрова Ангелова");
                             Memo(f, "mmDescr", "Изхвърляне на отпадъци извън контейнер");
                             // Panel 0 takes the first ordinance and panel 1 the second, if the
                             // demonstration data has more than one. The null QString leaves the
                             // point column empty.
                             AddArticle(f, "3", QString(), 0);
                             AddArticle(f, "4", QString(), 1);
                             if (mps)
                                 Type(f, "edMPSRegNum", "СА0001ВВ");
                             Type(f, "edgloba", "30");
                         }};
    };
    w["ZEDAFishDoc"] = fish(false);
    w["ZEDAFishMoveDoc"] = fish(true);
    return w;
}

// Builds a database of its own for the test by running the db-init script, then connects as the
// administrator that script made. The plug-ins are loaded from the real folder on top of that
// connection.
class DemoWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        QProcess init;
        // start() returns at once, so the result is read after waitForFinished, which allows three
        // minutes. It is also false when the script could not be started at all, hence errorString
        // there and the standard error output for a non-zero exit code.
        init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
        ASSERT_TRUE(init.waitForFinished(180000)) << init.errorString().toStdString();
        ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
        QString conn = database.ConnInfo();
        // The connection string names the test database's own user. The pattern takes the blank,
        // the key and its value, so "host=h user=u dbname=d" becomes "host=h dbname=d" before the
        // administrator is appended.
        conn.replace(QRegularExpression(" user=\\S+"), "");
        db = std::make_unique<tbx::TDBBaseMan>(conn + " user=tobrix_admin");
        const int admin = tbx::tHQExpBase::FindUserByRole(*db);
        ASSERT_GT(admin, 0);
        hqe = std::make_unique<tbx::tHQExpBase>(*db, admin);
        ASSERT_EQ(hqe->GetUserClass(), 1);
        // Failures of scripted dialogs are collected instead of failing on the spot, so that Walk
        // can name the kind in whose course they came up. The former handler is kept for TearDown.
        previousHandler = tbx::TScriptedDialogs::SetFailureHandler([this](const QString& t) { unexpected << t; });
        plugins = std::make_unique<THostPlugins>();
        plugins->LoadFolder(PluginFolder());
        ASSERT_TRUE(plugins->LoadErrors().isEmpty()) << plugins->LoadErrors().join("\n").toStdString();
        plugins->InitAll(hqe.get());
        plugins->ReadKinds(*db);
    }
    void TearDown() override
    {
        // The installed handler captures this, so it must be taken out before the fixture is
        // destroyed.
        tbx::TScriptedDialogs::SetFailureHandler(previousHandler);
        // Released in the reverse of the order of creation: the plug-ins were given the raw hqe
        // pointer, and hqe was built on the connection.
        plugins.reset();
        hqe.reset();
        db.reset();
    }
    // First column of the first row as text. No row gives an empty string, which toInt() turns
    // into 0, so callers can treat 0 as "nothing found".
    QString Scalar(const QString& sql)
    {
        auto ds = db->GetDS(QString(), sql);
        return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    }
    QWidget* ShownForm(const QString& name)
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == name && t->isVisible())
                return t;
        return nullptr;
    }

    // Closes the form; true when it asked whether to drop unsaved input (then
    // answered yes).
    bool CloseAsked(QWidget* form)
    {
        bool asked = false;
        // A form that closes without a question leaves the queued answer unused, which is a normal
        // outcome here. The silent handler keeps that out of the unexpected list, and the inner
        // block ends the life of the script while this handler is still in place.
        const auto keep = tbx::TScriptedDialogs::SetFailureHandler([](const QString&) {});
        {
            tbx::TScriptedDialogs closing;
            closing.Answer(tbx::mrYes, "не са записани");
            form->close();
            // The single queued answer has been used up exactly when the form asked its question.
            asked = closing.Pending() == 0;
        }
        tbx::TScriptedDialogs::SetFailureHandler(keep);
        return asked;
    }

    // Walks one kind; empty when its document was registered and found, else
    // what stopped it.
    QString Walk(THostMainWindow& w, const TPlugKind& kind, const TKindWalk& walk)
    {
        tbx::TScriptedDialogs dlg;
        // The list belongs to the fixture and is shared by the walks; without clearing it one
        // kind's dialogs would be charged to the next.
        unexpected.clear();
        int row = -1;
        for (int i = 0; i < w.lstKinds->count(); ++i)
            if (w.lstKinds->item(i)->text() == kind.Caption)
                row = i;
        if (row < 0)
            return "the shell does not list it";
        // The highest id before the walk is the mark for recognising the new document. With 12
        // here, a document saved as 13 counts as new; an empty table gives 0.
        const int before = Scalar("select coalesce(max(doc_id), 0) from documents").toInt();
        if (walk.BeforeShow)
            walk.BeforeShow(dlg);
        w.lstKinds->setCurrentRow(row);
        w.btnNewDoc->click();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QWidget* form = ShownForm(walk.FormName);
        if (!form)
            return "\"Нов документ\" shows no " + walk.FormName + "; dialogs: " + dlg.Texts().join(" | ");
        // A failed ASSERT inside Fill does not come back as a value. It is recorded as a test
        // failure, and the walk still presses the save button.
        walk.Fill(*form, dlg);
        QWidget* inside = walk.SaveInside.isEmpty() ? form : form->findChild<QWidget*>(walk.SaveInside);
        QAbstractButton* save = nullptr;
        // Buttons of the same name may also sit on hidden pages of the form, so the first visible
        // one is taken. A missing container leaves save null and is reported like a missing
        // button.
        if (inside)
            for (QAbstractButton* b : inside->findChildren<QAbstractButton*>(walk.SaveButton))
                if (!save && b->isVisible())
                    save = b;
        if (!save)
            return "the form has no " + walk.SaveButton;
        // click() does nothing on a disabled button, so without this test the walk would end in a
        // less helpful "nothing registered".
        if (!save->isEnabled())
            return walk.SaveButton + " is disabled";
        // pressed with the mouse, as a clerk does: the button takes the focus
        save->setFocus(Qt::MouseFocusReason);
        save->click();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // From here on findings are gathered, so one run can report several. An empty string at
        // the end means success.
        QString why;
        if (!unexpected.isEmpty())
            why += " unanswered: " + unexpected.join(" | ");
        // An answer left over means that a dialog the walk expects did not open, and it counts as
        // a failure even when the document was registered.
        if (dlg.Pending() > 0)
            why += QString(" %1 answer(s) not asked for").arg(dlg.Pending());
        // Both conditions are needed: the id says that the row is new, and the plug id that it is
        // of the walked kind. No match gives 0.
        const int id = Scalar(QString("select coalesce(max(doc_id), 0) from documents where doc_id > %1 and doc_plugid = %2")
                                  .arg(before)
                                  .arg(kind.PlugId))
                           .toInt();
        if (id <= 0) {
            why += " nothing registered";
            if (!dlg.Blinks().empty())
                why += "; " + dlg.Blinks().back().Control + ": " + dlg.Blinks().back().Text;
            why += "; dialogs: " + dlg.Texts().join(" | ");
            // The form is closed on failure too, so that ShownForm cannot find it in a later walk.
            // Its answer is ignored, because unsaved input is to be expected here.
            CloseAsked(form);
            return why;
        }
        if (CloseAsked(form))
            why += " after its save the form still asks whether to drop unsaved input";
        const QString number = Scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(id));
        if (number.trimmed().isEmpty())
            why += " registered without a number";
        // the registry, filtered by the kind
        w.cbKindFilter->setCurrentIndex(w.cbKindFilter->findData(kind.PlugId));
        w.btnRefresh->click();
        bool listed = false;
        for (int r = 0; r < w.grdDocuments->rowCount(); ++r)
            listed = listed || (w.grdDocuments->item(r, 1) && w.grdDocuments->item(r, 1)->text() == number);
        if (!listed)
            why += " not in the registry";
        // the shell's search by the number
        THostCriteria c;
        // The hits are compared by document id and not by number, so another document that merely
        // matches the typed number does not pass for the new one.
        c.Number = number;
        TSearchResult found = RunDocumentSearch(*db, {}, c);
        bool hit = false;
        for (found.Rows->First(); !found.Rows->Eof(); found.Rows->Next())
            hit = hit || found.Rows->Fields(0).AsInteger() == id;
        if (!hit)
            why += " not found by the search for " + number;
        return why.trimmed();
    }

    // Declared first and therefore destroyed last, after the connection that uses it.
    tbxtest::TestDatabase database;
    std::unique_ptr<tbx::TDBBaseMan> db;
    std::unique_ptr<tbx::tHQExpBase> hqe;
    std::unique_ptr<THostPlugins> plugins;
    QStringList unexpected;
    tbx::TScriptedDialogs::TFailureHandler previousHandler;
};

} // namespace

TEST_F(DemoWalk, EveryListedKindIsRegisteredFromTheDemonstrationDataAlone)
{
    const std::map<QString, TKindWalk> walks = Walks();
    // The window refers to hqe and plugins of the fixture. As a local of the test body it is gone
    // before TearDown releases them.
    THostMainWindow w(*hqe, *plugins);
    w.show();
    int walked = 0;
    for (const TPlugKind& kind : plugins->Kinds()) {
        if (kind.IsRegister)
            continue;
        // The table is searched by registered name, while Walk finds the row in the shell by
        // caption.
        const auto it = walks.find(kind.RegName);
        if (it == walks.end()) {
            ADD_FAILURE() << kind.Caption.toStdString() << ": the shell lists it, and the walk does not know it";
            continue;
        }
        QString why;
        // An exception becomes this kind's reason, so the remaining kinds are still walked.
        try {
            why = Walk(w, kind, it->second);
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(why.isEmpty()) << kind.Caption.toStdString() << ": " << why.toStdString();
        ++walked;
    }
    // The table above has nine entries. Without this check an empty list of kinds would pass,
    // since the loop would have nothing to fail on.
    EXPECT_GE(walked, 9);
    w.CloseAll();
}
