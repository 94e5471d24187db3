// ZEDA's entry points and its eight plugs: names, data versions and their
// error box, process settings, what each plug publishes and gives back,
// GetAddCond and GetVer, ownership of the forms, and the kind rows of ZEDA's SQL.
#include "zeda/ZEDAexp.h"
#include "zeda/registers/frmZEDAVoucher.h"
#include "zeda/act/uAct.h"
#include "zeda/constation/uConstationDoc.h"
#include "zeda/fish/uFishDoc.h"
#include "zeda/pundec/uPunDec.h"
#include "zeda/uZEDABP.h"
#include "zeda/registers/uZEDABlanks.h"
#include "zeda/registers/uZEDAControl.h"

#include "host/context/HQExpBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zeda;

namespace {

// Counts the living top-level widgets that bear this object name. The tests compare a count taken
// before with one taken after, so a form left behind by a failed creation shows up at once; a form
// merely queued for later deletion would still be counted.
int CountTopLevel(const QString& objectName)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName) ++n;
    return n;
}

class ZedaEntry : public tbxtest::DbTest {
protected:
    // The base fixture opens the database first, because the user row, the host context and the
    // package are each built on what comes before them.
    void SetUp() override
    {
        DbTest::SetUp();
        // The decree form warns when no state algorithm is defined.
        Db().ExecSql("insert into fclfvalues (fcval_cid, fcval_key, fcval_text) values (3000002, 1, 'Основен ред')");
        // Whatever the dialog script reports as a failure becomes a non-fatal failure of the
        // running test, so the rest of the test still runs.
        tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        userId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Петров', 1) returning res_id").toInt();
        // a state algorithm stands, so the decree form opens without its warning
        Db().ExecSql("insert into fclfvalues(fcval_cid, fcval_uid, fcval_text) values (3000002, 0, 'Основен алгоритъм')");
        hqe = std::make_unique<tbx::tHQExpBase>(Db(), userId);
        InitDLL(hqe.get());
        // Both settings are process-wide. They start at values that differ from the "." and
        // "dd.mm.yyyy" some plugs set, so a change can be seen and nothing left by an earlier test
        // leaks in.
        tbx::SetDecimalSeparator(QChar(','));
        tbx::SetShortDateFormat(QStringLiteral("d.m.yyyy"));
    }
    // Takes down in the reverse order of SetUp: the package is stopped while the host context it
    // was given still exists, then the host goes, and the database last.
    void TearDown() override
    {
        StopDLL();
        hqe.reset();
        DbTest::TearDown();
    }
    int userId = 0;
    std::unique_ptr<tbx::tHQExpBase> hqe;
};

// What one plug is expected to show after creation. The texts are UTF-8 literals and are compared
// through QString::fromUtf8. An empty ver does not mean an unchecked version: ZEDAActDoc answers
// GetVer with "" and still accepts only Ver_1.1 in its version check.
struct PlugCase {
    const char* name;
    const char* descr;
    const char* formName;
    const char* sheet;
    const char* searchBox;   // "" none
    const char* ver;         // GetVer
    const char* version;     // the class's data version
    const char* title;       // in the version error box
};

// One row for each name CreatePlugin knows here. The two fine ticket rows share the form name
// frmFishDoc, so a count of widgets by that name does not tell them apart, and their box titles
// differ from their descriptions in places.
const PlugCase kPlugs[] = {
    {"ZEDAConstDoc", "Въвеждане на Констативни протоколи", "frmConstationDoc", "tsNewProt", "grpSearch", "Ver_1.1", "Ver_1.1", "Констативни протоколи"},
    {"ZEDAControl", "Контролно санкционна дейност", "frmZEDAControl", "tsInputInfo", "", "", "Ver_1.1", "Контролно санкционна дейност"},
    {"ZEDAActDoc", "Въвеждане на АУАН", "frmAct", "tsNewAct", "bgbActSearch", "", "Ver_1.1", "АУАН"},
    {"PUNITIVEDECREE", "", "frmPunDec", "tsPunDecree", "bgbSearchPunDec", "Ver_1.5", "Ver_1.5", "Наказателни постановления"},
    {"ZEDABlanks", "Регистър Бланки", "frmZEDABlanks", "tsGiven", "", "", "Ver_1.1", "Бланки"},
    {"ZEDAVoucher", "Регистър квитанции", "VoucherForm", "cxVoucherPage", "", "", "Ver_1.1", "Квитанции"},
    {"ZEDAFishDoc", "Въвеждане на Глоби с фиш", "frmFishDoc", "tsNewFDoc", "gbSearch", "Ver_1.1", "Ver_1.1", "Глоби с фиш"},
    {"ZEDAFishMoveDoc", "Въвеждане на Глоби с фиш (ОД)", "frmFishDoc", "tsNewFDoc", "gbSearch", "Ver_1.1", "Ver_1.1", "Глоба с фиш (ОД)"},
};

// Builds the whole text of the version box for an exact comparison. The title stands in quotes, a
// CR LF follows, and then both versions share one line: for need Ver_1.1 and given Ver_1.2 it ends
// in "Ver_1.1 Версия на базата данни : Ver_1.2". The given version goes in untrimmed.
QString VersionBox(const QString& title, const QString& need, const QString& given)
{
    return QStringLiteral("Вероятно работите с по-стара версия на плугина \"") + title
           + QStringLiteral("\".\r\nВерсия изисквана от програмата : ") + need
           + QStringLiteral(" Версия на базата данни : ") + given;
}

} // namespace

// The empty string, blanks alone and a null pointer all count as no version, and each creates its
// plug without a check. An unknown name gives null, adds nothing to PlugCount and shows no box;
// "ZEDAActDocX" proves that the whole name is compared and not just its beginning.
TEST_F(ZedaEntry, NamesCompareWithoutLetterCaseAndEmptyVersionSkipsTheCheck)
{
    tbx::TScriptedDialogs dlg;
    tbx::tPlugBase* p = CreatePlugin("zedaactdoc", "");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(dynamic_cast<tZEDAActPlug*>(p), nullptr);
    EXPECT_NE(dynamic_cast<tHQPunDec*>(CreatePlugin("PunitiveDecree", "   ")), nullptr);
    EXPECT_NE(dynamic_cast<tZEDAFishMoveDocPlug*>(CreatePlugin("ZEDAFISHMOVEDOC", nullptr)), nullptr);
    EXPECT_EQ(PlugCount(), 3);
    EXPECT_EQ(CreatePlugin("ZEDAActDocX", ""), nullptr);
    EXPECT_EQ(CreatePlugin("", ""), nullptr);
    EXPECT_EQ(PlugCount(), 3);
    EXPECT_TRUE(dlg.Calls().empty());
}

TEST_F(ZedaEntry, EveryPlugPublishesItsFormSheetAndSearchBox)
{
    for (const auto& c : kPlugs) {
        SCOPED_TRACE(c.name);
        tbx::tPlugBase* p = CreatePlugin(c.name, "");
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->InputForm, nullptr);
        EXPECT_EQ(p->InputForm->objectName(), QString::fromUtf8(c.formName));
        EXPECT_EQ(p->Descr, QString::fromUtf8(c.descr));
        ASSERT_NE(p->DisplayTS, nullptr);
        EXPECT_EQ(p->DisplayTS->objectName(), QString::fromUtf8(c.sheet));
        // Before a host takes them, the sheet and the search box must live inside the plug's own
        // form, since that is where BackDTS and BackSPan return them.
        EXPECT_TRUE(p->InputForm->isAncestorOf(p->DisplayTS));
        if (*c.searchBox) {
            ASSERT_NE(p->SearchPan, nullptr);
            EXPECT_EQ(p->SearchPan->objectName(), QString::fromUtf8(c.searchBox));
            EXPECT_TRUE(p->InputForm->isAncestorOf(p->SearchPan));
        } else {
            EXPECT_EQ(p->SearchPan, nullptr);
        }
        // The base fields stay as the host made them.
        EXPECT_EQ(p->id, 0);
        EXPECT_TRUE(p->Name.isEmpty());
        EXPECT_TRUE(p->Caption.isEmpty());
        EXPECT_FALSE(p->CanUserInp);
        EXPECT_EQ(p->GetVer(), QString::fromUtf8(c.ver));
    }
    // The plugs made in the loop are not freed one by one; the package keeps them, so the eight
    // rows add up to eight.
    EXPECT_EQ(PlugCount(), 8);
}

// The ticket plugs share one form class, and only these two values tell the forms apart. Both
// already hold when CreatePlugin returns. The ids 25 and 26 are the same ones kKinds expects in
// the database rows.
TEST_F(ZedaEntry, FineTicketPlugsSetVehicleDataAndPlugIdBeforeInit)
{
    auto* a = dynamic_cast<tZEDAFishDocPlug*>(CreatePlugin("ZEDAFishDoc", ""));
    auto* b = dynamic_cast<tZEDAFishMoveDocPlug*>(CreatePlugin("ZEDAFishMoveDoc", ""));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->Form()->MPSData());
    EXPECT_EQ(a->Form()->PlugID(), 25);
    EXPECT_TRUE(b->Form()->MPSData());
    EXPECT_EQ(b->Form()->PlugID(), 26);
    EXPECT_NE(a->Form(), b->Form());
}

// The version is compared without regard to letter case but with its spaces: "VER_1.1" passes,
// while " Ver_1.1" and "Ver_1.1 " are refused. Each class checks against its own version, so
// Ver_1.1 is right for the act and wrong for the decree.
TEST_F(ZedaEntry, VersionCheckAndItsErrorBox)
{
    struct Case {
        const char* name;
        const char* ver;
        bool created;
        const char* title;   // box expected when not created
        const char* need;
    } cases[] = {
        {"ZEDAActDoc", "ver_1.1", true, "", ""},
        {"ZEDAActDoc", "VER_1.1", true, "", ""},
        {"ZEDAActDoc", "Ver_1.2", false, "АУАН", "Ver_1.1"},
        {"ZEDAActDoc", " Ver_1.1", false, "АУАН", "Ver_1.1"},   // only the emptiness test trims
        {"ZEDAActDoc", "Ver_1.1 ", false, "АУАН", "Ver_1.1"},
        {"PUNITIVEDECREE", "Ver_1.1", false, "Наказателни постановления", "Ver_1.5"},
        {"PUNITIVEDECREE", "ver_1.5", true, "", ""},
        {"ZEDAConstDoc", "Ver_2", false, "Констативни протоколи", "Ver_1.1"},
        {"ZEDAControl", "Ver_2", false, "Контролно санкционна дейност", "Ver_1.1"},
        {"ZEDABlanks", "Ver_2", false, "Бланки", "Ver_1.1"},
        {"ZEDAVoucher", "Ver_2", false, "Квитанции", "Ver_1.1"},
        {"ZEDAFishDoc", "Ver_2", false, "Глоби с фиш", "Ver_1.1"},
        {"ZEDAFishMoveDoc", "Ver_2", false, "Глоба с фиш (ОД)", "Ver_1.1"},
        {"zedafishmovedoc", "Ver_1.1", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / '" + c.ver + "'");
        tbx::TScriptedDialogs dlg;
        // An answer is scripted only for the rows that must bring up the box; an accepted version
        // must leave the list of calls empty.
        if (!c.created) dlg.Answer(tbx::mrOk);
        // Accepted plugs from earlier rows stay alive, so both counts are taken anew for each row
        // and compared as differences.
        const int before = PlugCount();
        const int widgetsBefore = QApplication::topLevelWidgets().size();
        tbx::tPlugBase* p = CreatePlugin(c.name, c.ver);
        if (c.created) {
            EXPECT_NE(p, nullptr);
            EXPECT_EQ(PlugCount(), before + 1);
            EXPECT_TRUE(dlg.Calls().empty());
        } else {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(PlugCount(), before);
            EXPECT_EQ(QApplication::topLevelWidgets().size(), widgetsBefore);   // no form was made
            // A fatal check, because the next line reads the first call and there would be none to
            // read if no box had appeared.
            ASSERT_EQ(dlg.Calls().size(), 1u);
            const auto& box = dlg.Calls()[0];
            EXPECT_EQ(box.Kind, tbx::TDialogKind::Message);
            EXPECT_EQ(box.MsgType, tbx::mtError);
            EXPECT_EQ(box.Buttons, tbx::TMsgDlgButtons(tbx::mbOK));
            // The box repeats the version just as it was given: for " Ver_1.1" two spaces stand
            // after the last colon, one from the text and one from the value.
            EXPECT_EQ(box.Text, VersionBox(QString::fromUtf8(c.title), QString::fromUtf8(c.need),
                                           QString::fromUtf8(c.ver)));
        }
    }
}

// The check works without a plug: a refusal shows the box and returns false, and PlugCount stays
// at 0 throughout. Ver_1.5, accepted by the decree class, is refused by the act class.
TEST_F(ZedaEntry, CheckVersionIsAClassFunction)
{
    tbx::TScriptedDialogs dlg;
    EXPECT_TRUE(tZEDAActPlug::CheckVersion("vEr_1.1"));
    EXPECT_TRUE(tHQPunDec::CheckVersion("Ver_1.5"));
    dlg.Answer(tbx::mrOk, "Версия на базата данни : Ver_1.5");
    EXPECT_FALSE(tZEDAActPlug::CheckVersion("Ver_1.5"));
    EXPECT_EQ(PlugCount(), 0);
}

TEST_F(ZedaEntry, OnlyConstatationAndPenalDecreePlugsSetTheProcessFormats)
{
    for (const auto& c : kPlugs) {
        SCOPED_TRACE(c.name);
        // Set back before each plug because the settings outlive it. ZEDAConstDoc is the first
        // row, and without this its "." would still stand for the plugs after it that set nothing.
        tbx::SetDecimalSeparator(QChar(','));
        tbx::SetShortDateFormat(QStringLiteral("d.m.yyyy"));
        ASSERT_NE(CreatePlugin(c.name, ""), nullptr);
        // The names are compared as QString, since == on two const char pointers would compare
        // addresses and not letters.
        const bool sets = QString::fromUtf8(c.name) == "ZEDAConstDoc" || QString::fromUtf8(c.name) == "PUNITIVEDECREE";
        EXPECT_EQ(tbx::DecimalSeparator(), sets ? QChar('.') : QChar(','));
        EXPECT_EQ(tbx::ShortDateFormat(), sets ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("d.m.yyyy"));
    }
    // Never restored: a later act plug leaves what the decree set.
    ASSERT_NE(CreatePlugin("PUNITIVEDECREE", ""), nullptr);
    ASSERT_NE(CreatePlugin("ZEDAActDoc", ""), nullptr);
    EXPECT_EQ(tbx::ShortDateFormat(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(tbx::DecimalSeparator(), QChar('.'));
}

// The three strings are passed in filled and read back after the call. The result does not tell
// whether they changed: ZEDAActDoc returns false yet puts its join in the second string, while
// ZEDAVoucher returns true and leaves all three as they were.
TEST_F(ZedaEntry, GetAddCondPerPlug)
{
    struct Case {
        const char* name;
        bool result;
        bool clears;   // the plug empties the three strings before asking its form
    } cases[] = {
        {"ZEDAControl", false, false}, {"ZEDABlanks", false, false}, {"ZEDAVoucher", true, false},
        {"ZEDAActDoc", false, false},  {"PUNITIVEDECREE", true, false},
        {"ZEDAConstDoc", false, true}, {"ZEDAFishDoc", true, true}, {"ZEDAFishMoveDoc", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tbx::tPlugBase* p = CreatePlugin(c.name, "");
        ASSERT_NE(p, nullptr);
        // All three start non-empty, so a plug that empties or replaces a string can be told from
        // one that leaves it alone.
        QString f = "x.a=Поле", fr = "left join x", t = "критерии";
        EXPECT_EQ(p->GetAddCond(f, fr, t), c.result);
        if (c.clears && QString(c.name).startsWith("ZEDAFish")) {
            // emptied, then the ticket form's answer: every search keeps its kind
            // and joins the ticket's row, with no criteria filled
            EXPECT_EQ(f, "");
            // Only the join itself is fixed here; trimming lets the form put blanks or line breaks
            // around it.
            EXPECT_EQ(fr.trimmed(), "left join fishdoc fd on fd.fd_id=d.Doc_Id");
            EXPECT_EQ(t, "");
        } else if (QString(c.name) == "ZEDAConstDoc") {
            // emptied by the plug; the form answers with the join of its own
            // table and no columns or criteria, none being filled
            EXPECT_EQ(f, "");
            EXPECT_EQ(fr.trimmed(), "left join ConstationDocs cntd on cntd.cntd_id=d.Doc_Id");
            EXPECT_EQ(t, "");
        } else if (c.clears) {
            EXPECT_TRUE(f.isEmpty() && fr.isEmpty() && t.isEmpty());
        } else if (QString(c.name) == "ZEDAActDoc") {
            // passed as they come: the act form gives its columns and joins, and
            // leaves the readable criteria alone when nothing was filled
            EXPECT_EQ(f, "");
            EXPECT_EQ(fr.trimmed(), "LEFT JOIN actdoc ad on ad.actd_id=d.Doc_Id");
            EXPECT_EQ(t, "критерии");
        } else if (QString(c.name) == "PUNITIVEDECREE") {
            // the decree form always narrows (to decrees) and answers with its
            // own columns, joins and criteria, none of them filled here
            EXPECT_EQ(f, "");
            EXPECT_EQ(fr.trimmed(), "left join PunitiveDecree on Pdec_Id=d.Doc_Id");
            EXPECT_EQ(t, "");
        } else {
            // ZEDAControl, ZEDABlanks and ZEDAVoucher end here: they hand the strings back
            // untouched, whatever they return.
            EXPECT_EQ(f, "x.a=Поле");
            EXPECT_EQ(fr, "left join x");
            EXPECT_EQ(t, "критерии");
        }
    }
}

// SetFormBeforeShow readies a form for entering a new document and SetDTSBeforeShow for showing
// the one whose id is given. Both are called in turn on the same plug, so the second must also
// undo what the first did to modes, tabs and captions.
TEST_F(ZedaEntry, ShowCallsReachTheFormsInTheirModes)
{
    auto* act = dynamic_cast<tZEDAActPlug*>(CreatePlugin("ZEDAActDoc", ""));
    act->SetFormBeforeShow(9, 4);
    EXPECT_EQ(act->Form()->ShowMode(), 2);
    auto* pgc = act->Form()->pgc;
    EXPECT_EQ(pgc->tabText(pgc->indexOf(act->Form()->tsNewAct)), "Въвеждане на нов АУАН");
    EXPECT_FALSE(pgc->isTabVisible(pgc->indexOf(act->Form()->tsSearchAct)));
    act->SetDTSBeforeShow(41, 4);
    EXPECT_EQ(act->Form()->ShowMode(), 1);
    EXPECT_EQ(pgc->tabText(pgc->indexOf(act->Form()->tsNewAct)), "Данни за АУАН");
    EXPECT_EQ(act->Form()->CurrentActId(), 41);

    auto* pd = dynamic_cast<tHQPunDec*>(CreatePlugin("PUNITIVEDECREE", ""));
    // For a new decree the first argument is the parent document, read back as ParentId; in
    // SetDTSBeforeShow below, the first argument is the decree itself, read back as CurrentId.
    pd->SetFormBeforeShow(17, 3);
    EXPECT_EQ(pd->Form()->ShowMode(), smInput);
    auto* pcHolder = pd->Form()->pcHolder;
    EXPECT_FALSE(pcHolder->isTabVisible(pcHolder->indexOf(pd->Form()->tsPunDecree)));   // a new decree shows no tabs
    EXPECT_FALSE(pcHolder->isTabVisible(pcHolder->indexOf(pd->Form()->tsPDSearch)));
    EXPECT_EQ(pd->Form()->ParentId(), 17);
    pd->SetDTSBeforeShow(23, 3);
    EXPECT_EQ(pd->Form()->ShowMode(), smShow);
    // The entering mode has just hidden this tab, so showing a decree has to bring it back and
    // cannot rely on the form's first state.
    EXPECT_TRUE(pcHolder->isTabVisible(pcHolder->indexOf(pd->Form()->tsPunDecree)));
    EXPECT_EQ(pd->Form()->CurrentId(), 23);

    auto* cd = dynamic_cast<tZEDAFindProtPlug*>(CreatePlugin("ZEDAConstDoc", ""));
    cd->SetFormBeforeShow(0, 0);
    EXPECT_EQ(cd->Form()->ShowMode(), 2);
    cd->SetDTSBeforeShow(5, 0);
    EXPECT_EQ(cd->Form()->ShowMode(), 1);
    EXPECT_EQ(cd->Form()->CurrentDocId(), 5);

    // The cast to tZEDAFishDocPlug works for ZEDAFishMoveDoc only because the class of the latter
    // derives from it; the calls below rest on that.
    auto* fd = dynamic_cast<tZEDAFishDocPlug*>(CreatePlugin("ZEDAFishMoveDoc", ""));
    fd->SetFormBeforeShow(0, 0);
    EXPECT_EQ(fd->Form()->ShowMode(), 2);
    fd->SetDTSBeforeShow(6, 0);
    EXPECT_EQ(fd->Form()->ShowMode(), 1);
    EXPECT_EQ(fd->Form()->CurrentDocId(), 6);

    // The control form has one mode for both calls.
    auto* ctl = dynamic_cast<tZEDAControlPlug*>(CreatePlugin("ZEDAControl", ""));
    ctl->SetFormBeforeShow(0, 0);
    EXPECT_EQ(ctl->Form()->ShowMode(), 1);
    ctl->SetDTSBeforeShow(3, 0);
    EXPECT_EQ(ctl->Form()->ShowMode(), 1);
}

namespace {
// The plugs whose sheet and search box the host docks: the sheet's page
// control and the sheet the search box lives on.
struct DockCase {
    const char* name;
    const char* pageControl;
    const char* searchHome;
};
// These are the rows of kPlugs that have a search box. The names are those of child widgets,
// looked up or compared by object name, so renaming one in a form breaks these tests.
const DockCase kDockCases[] = {
    {"ZEDAConstDoc", "pgc", "tsSearchProt"},
    {"ZEDAActDoc", "pgc", "tsSearchAct"},
    {"PUNITIVEDECREE", "pcHolder", "tsPDSearch"},
    {"ZEDAFishDoc", "pc", "tsSrcFDoc"},
    {"ZEDAFishMoveDoc", "pc", "tsSrcFDoc"},
};
} // namespace

// Follows the sheet and the search box out to a host window and back, first through Lend and then
// by plain reparenting. With three tabs, for example, the count goes from 3 to 2 and to 3 again,
// and the sheet must be at index 0.
TEST_F(ZedaEntry, LentSheetsAndSearchBoxesComeBackHome)
{
    for (const auto& c : kDockCases) {
        SCOPED_TRACE(c.name);
        tbx::tPlugBase* p = CreatePlugin(c.name, "");
        ASSERT_NE(p, nullptr);
        auto* pc = p->InputForm->findChild<QTabWidget*>(QString::fromUtf8(c.pageControl));
        ASSERT_NE(pc, nullptr);
        const int tabs = pc->count();
        p->SetDTSBeforeShow(12, 0);
        {
            // A Qt widget deletes its children when it is destroyed, so BackDTS has to be called
            // before this window goes out of scope, or the sheet would die with it.
            QWidget hostWindow;
            new QVBoxLayout(&hostWindow);
            tbx::Lend(p->DisplayTS, &hostWindow);
            EXPECT_EQ(pc->indexOf(p->DisplayTS), -1);
            EXPECT_EQ(pc->count(), tabs - 1);
            EXPECT_TRUE(hostWindow.isAncestorOf(p->DisplayTS));
            p->BackDTS();
            EXPECT_FALSE(tbx::IsLent(p->DisplayTS));
            EXPECT_EQ(pc->indexOf(p->DisplayTS), 0);
            EXPECT_EQ(pc->count(), tabs);
        }
        QPointer<QWidget> sheet = p->DisplayTS;
        EXPECT_FALSE(sheet.isNull());

        p->SetSPanBeforeShow();
        {
            QWidget searchWindow;
            new QVBoxLayout(&searchWindow);
            tbx::Lend(p->SearchPan, &searchWindow);
            EXPECT_TRUE(searchWindow.isAncestorOf(p->SearchPan));
            p->BackSPan();
            EXPECT_EQ(p->SearchPan->parentWidget()->objectName(), QString::fromUtf8(c.searchHome));
        }
        EXPECT_TRUE(p->InputForm->isAncestorOf(p->SearchPan));
        // A host that moved the sheet without lending it gets it back as well.
        {
            QWidget other;
            auto* lay = new QVBoxLayout(&other);
            // Adding the sheet to another layout gives it a new parent, and the tab widget drops
            // the page by itself.
            lay->addWidget(p->DisplayTS);
            EXPECT_EQ(pc->count(), tabs - 1);
            // removeWidget only ends the layout's hold on the sheet. Its parent is still the other
            // window, so BackDTS has to fetch it from there.
            lay->removeWidget(p->DisplayTS);
            p->BackDTS();
            EXPECT_EQ(pc->indexOf(p->DisplayTS), 0);
        }
        // Giving back twice changes nothing.
        p->BackDTS();
        p->BackSPan();
        EXPECT_EQ(pc->count(), tabs);
    }
}

// A host that takes the sheet or the search box without lending them gets
// them back as they stood: tab place, caption, hint, and the box's place among
// what else its sheet holds.
TEST_F(ZedaEntry, SheetAndSearchBoxTakenWithoutLendingComeBackAsTheyStood)
{
    for (const auto& c : kDockCases) {
        SCOPED_TRACE(c.name);
        tbx::tPlugBase* p = CreatePlugin(c.name, "");
        ASSERT_NE(p, nullptr);
        auto* pc = p->InputForm->findChild<QTabWidget*>(QString::fromUtf8(c.pageControl));
        ASSERT_NE(pc, nullptr);
        // A hint is put on the tab first because QTabWidget forgets the caption and hint of a page
        // that leaves it; the plug has to remember both and set them again.
        pc->setTabToolTip(pc->indexOf(p->DisplayTS), QStringLiteral("Подсказка на листа"));
        p->SetDTSBeforeShow(12, 0);
        // Read after SetDTSBeforeShow, which may change the caption, so the comparison is with the
        // state the host found when it took the sheet.
        const int at = pc->indexOf(p->DisplayTS);
        ASSERT_GE(at, 0);
        const QString caption = pc->tabText(at);
        {
            QWidget other;
            auto* lay = new QVBoxLayout(&other);
            lay->addWidget(p->DisplayTS);
            ASSERT_EQ(pc->indexOf(p->DisplayTS), -1);
            p->BackDTS();
        }
        ASSERT_EQ(pc->indexOf(p->DisplayTS), at);
        EXPECT_EQ(pc->tabText(at), caption);
        EXPECT_EQ(pc->tabToolTip(at), QStringLiteral("Подсказка на листа"));
        EXPECT_TRUE(pc->isTabVisible(at));

        // Something stands below the box on its sheet: the box comes back above it.
        QWidget* home = p->SearchPan->parentWidget();
        ASSERT_NE(home, nullptr);
        ASSERT_EQ(home->objectName(), QString::fromUtf8(c.searchHome));
        // The box's place can be told only in a box layout, which insertWidget below needs as
        // well.
        auto* homeLay = qobject_cast<QBoxLayout*>(home->layout());
        ASSERT_NE(homeLay, nullptr);
        const int boxAt = homeLay->indexOf(p->SearchPan);
        ASSERT_GE(boxAt, 0);
        auto* below = new QLabel(QStringLiteral("под търсенето"), home);
        // With the box at 0 the label stands at 1. When the box is taken, the label moves up to 0,
        // so simply appending the box on return would leave it at 1, under the label; it must be
        // inserted at its old index.
        homeLay->insertWidget(boxAt + 1, below);
        p->SetSPanBeforeShow();
        {
            QWidget other;
            auto* lay = new QVBoxLayout(&other);
            lay->addWidget(p->SearchPan);
            ASSERT_NE(p->SearchPan->parentWidget(), home);
            p->BackSPan();
        }
        ASSERT_EQ(p->SearchPan->parentWidget(), home);
        EXPECT_EQ(homeLay->indexOf(p->SearchPan), boxAt);
        EXPECT_EQ(homeLay->indexOf(below), boxAt + 1);
        // Changing a widget's parent hides it in Qt, so the box must be shown again. isHidden asks
        // about the box alone, while isVisible would also need the form to be on screen.
        EXPECT_FALSE(p->SearchPan->isHidden());
    }
}

TEST_F(ZedaEntry, TwoPlugsOfOneNameHaveTwoForms)
{
    auto* a = CreatePlugin("ZEDAActDoc", "");
    auto* b = CreatePlugin("ZEDAActDoc", "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->InputForm, b->InputForm);
    EXPECT_NE(a->DisplayTS, b->DisplayTS);
    auto* x = dynamic_cast<tZEDABlanksPlug*>(CreatePlugin("ZEDABlanks", ""));
    auto* y = dynamic_cast<tZEDABlanksPlug*>(CreatePlugin("ZEDABlanks", ""));
    ASSERT_TRUE(x && y);
    EXPECT_NE(x->Form(), y->Form());
    // Only the newest form can be reached through this variable, so code that means a certain
    // plug's form must go through its Form().
    EXPECT_EQ(frmZEDABlanks, y->Form());   // the unit variable holds the last one
}

TEST_F(ZedaEntry, EachBlanksPlugFreesOnlyItsOwnForm)
{
    // The plugs are made directly and not through CreatePlugin, so the test owns them and chooses
    // the order in which they are freed.
    auto first = std::make_unique<tZEDABlanksPlug>();
    first->create(hqe.get());
    auto second = std::make_unique<tZEDABlanksPlug>();
    second->create(hqe.get());
    // A QPointer turns null when its widget is destroyed, which lets the test ask about forms
    // after their plugs are gone.
    QPointer<QWidget> f1 = first->InputForm, f2 = second->InputForm;
    EXPECT_EQ(frmZEDABlanks, second->Form());
    second.reset();
    EXPECT_TRUE(f2.isNull());
    EXPECT_FALSE(f1.isNull());   // the other plug's live form stays
    // When the form it names is freed, the variable becomes null; it does not fall back to the
    // first plug's form, though that one still lives.
    EXPECT_EQ(frmZEDABlanks, nullptr);
    first->DisplayTS->setObjectName("stillUsable");
    first.reset();
    EXPECT_TRUE(f1.isNull());

    // Freed in the other order: the unit variable keeps the live last form.
    auto a = std::make_unique<tZEDABlanksPlug>();
    a->create(hqe.get());
    auto b = std::make_unique<tZEDABlanksPlug>();
    b->create(hqe.get());
    // This form is no longer the one in the variable, so freeing it must leave the variable alone;
    // clearing it without a comparison would lose the live form of b.
    a.reset();
    EXPECT_EQ(frmZEDABlanks, b->Form());
    b.reset();
    EXPECT_EQ(frmZEDABlanks, nullptr);
}

TEST_F(ZedaEntry, StopDLLFreesEveryPlugAndForm)
{
    std::vector<QPointer<QWidget>> forms;
    for (const auto& c : kPlugs) {
        tbx::tPlugBase* p = CreatePlugin(c.name, "");
        ASSERT_NE(p, nullptr);
        forms.emplace_back(p->InputForm);
    }
    // A second plug of a name already made, so the count is the eight rows plus one, and stopping
    // must free both act forms.
    forms.emplace_back(CreatePlugin("ZEDAActDoc", "")->InputForm);
    EXPECT_EQ(PlugCount(), 9);
    StopDLL();
    EXPECT_EQ(PlugCount(), 0);
    for (const auto& f : forms) EXPECT_TRUE(f.isNull());
    EXPECT_EQ(frmZEDABlanks, nullptr);
    EXPECT_EQ(CreatePlugin("ZEDAActDoc", ""), nullptr);   // nothing is made after StopDLL
    StopDLL();                                            // a second stop is harmless
    // The package can be started again with the same host after a stop, and it then makes plugs as
    // before.
    InitDLL(hqe.get());
    EXPECT_NE(CreatePlugin("ZEDAActDoc", ""), nullptr);
}

namespace {
// A host whose database manager is not there: every form's init fails.
class TBrokenHost : public tbx::tHQExpBase {
public:
    using tbx::tHQExpBase::tHQExpBase;
    // The host is otherwise a working one, so a plug gets as far as asking for the manager before
    // the exception strikes.
    tbx::TDBBaseMan* GetDBManager() override { throw tbx::EDatabaseError(QStringLiteral("няма връзка")); }
};
} // namespace

// The exception must reach the caller of CreatePlugin, and by then neither the plug may be counted
// nor its form be alive. The form has to be destroyed at once, since no event loop runs between
// the throw and the count.
TEST_F(ZedaEntry, FailedFormInitLeavesNothingHalfMade)
{
    TBrokenHost broken(Db(), userId);
    // SetUp has already started the package with the good host, so it is stopped before it is
    // given the broken one.
    StopDLL();
    InitDLL(&broken);
    for (const auto& c : kPlugs) {
        SCOPED_TRACE(c.name);
        const int before = CountTopLevel(QString::fromUtf8(c.formName));
        EXPECT_THROW(CreatePlugin(c.name, ""), tbx::EDatabaseError);
        EXPECT_EQ(PlugCount(), 0);
        EXPECT_EQ(CountTopLevel(QString::fromUtf8(c.formName)), before);
    }
    EXPECT_EQ(frmZEDABlanks, nullptr);
    // The broken host is a local of this test and is gone before TearDown runs. The package must
    // let go of it here; it is then started with the fixture's host again, so that TearDown finds
    // its usual state.
    StopDLL();
    InitDLL(hqe.get());
}

namespace {
// The rows ZEDA's SQL gives the host: the kinds and registers the shell lists,
// and the text a document registered under each plug id carries.
struct KindCase {
    const char* regName;
    int plugId;          // 0: a register without a plug id
    const char* caption;
    bool isRegister;
    const char* docText; // "" for a register that registers no documents
};

const KindCase kKinds[] = {
    {"ZEDAActDoc", 21, "АУАН", false, "АУАН"},
    {"ZEDAConstDoc", 20, "Констативни протоколи", false, "Констативен документ"},
    {"PUNITIVEDECREE", 3, "Наказателни постановления", false, "НП"},
    {"ZEDAFishDoc", 25, "Глоби с фиш", false, "Фиш"},
    {"ZEDAFishMoveDoc", 26, "Глоби с фиш (ОД)", false, "Фиш"},
    {"ZEDAControl", 22, "Контролно санкционна дейност", true, "Контрол"},
    {"ZEDABlanks", 0, "Регистър Бланки", true, ""},
    {"ZEDAVoucher", 0, "Регистър квитанции", true, ""},
};
} // namespace

TEST_F(ZedaEntry, EveryPlugIsListedWithTheVersionItAccepts)
{
    // Together with the lookup of every name below, the equal count proves that the library has no
    // further rows in the table.
    EXPECT_EQ(Count("hq_plugkinds", "pk_library = 'libzeda.so'"), long(std::size(kKinds)));
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.regName);
        auto row = Db().GetDS(QString(), QStringLiteral("select pk_library, pk_plugid, pk_caption, pk_register, pk_version "
                                                        "from hq_plugkinds where pk_regname = '%1'").arg(c.regName));
        ASSERT_EQ(row->RecordCount(), 1);
        EXPECT_EQ(row->FieldByName("pk_library").AsString(), "libzeda.so");
        EXPECT_EQ(row->FieldByName("pk_plugid").AsInteger(), c.plugId);
        EXPECT_EQ(row->FieldByName("pk_caption").AsString(), QString::fromUtf8(c.caption));
        EXPECT_EQ(row->FieldByName("pk_register").AsString(), c.isRegister ? "T" : "F");
        // The shell makes the plug with the recorded version: it must pass the
        // plug's own check, without the version box.
        tbx::TScriptedDialogs dlg;
        // Kept in a named array because constData points into it and the bytes must last through
        // the call to CreatePlugin.
        const QByteArray version = row->FieldByName("pk_version").AsString().toUtf8();
        EXPECT_NE(CreatePlugin(c.regName, version.constData()), nullptr);
        EXPECT_TRUE(dlg.Calls().empty());
    }
    // Every plug id of a kind has its plug row, where the state rights are kept.
    EXPECT_EQ(Count("hq_plugkinds k", "k.pk_library = 'libzeda.so' and k.pk_plugid is not null "
                                      "and not exists (select 1 from plugins p where p.pl_id = k.pk_plugid)"),
              0);
}

TEST_F(ZedaEntry, DocumentsRegisteredUnderEachPlugIdCarryTheKindsText)
{
    for (const auto& c : kKinds) {
        // Skips ZEDABlanks and ZEDAVoucher, whose id is 0. ZEDAControl is a register too but has
        // id 22, so a document is inserted for it as well.
        if (c.plugId <= 0)
            continue;
        SCOPED_TRACE(c.regName);
        tbx::tHQDocbase& d = *hqe->GetHQDoc();
        // Cleared before each insert so that no parameter set for the kind before is carried into
        // this document.
        d.ClearParams();
        d.setUserId(userId);
        d.setPlugId(c.plugId);
        d.setIdTXT(QStringLiteral("П-%1").arg(c.plugId));
        const int id = d.insertDoc(true);
        ASSERT_GT(id, 0);
        // The test sets only the user, the plug id and the number, such as П-21, and never this
        // text, so it must follow from the plug id. Ids 25 and 26 both give "Фиш".
        EXPECT_EQ(Scalar(QStringLiteral("select doc_txttype from documents where doc_id=%1").arg(id)),
                  QString::fromUtf8(c.docText));
    }
}
