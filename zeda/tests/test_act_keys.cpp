// The act form with the keyboard alone: from a new act to a stored one by key
// presses, the focus path checked against the order the form shows.
#include "zeda/tests/test_act_fixture.h"

#include "platform/ui/FocusOrder.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

using namespace acttest;
using zeda::TfrmAct;
using zedatest::KeyClick;
using zedatest::KeyClicks;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

// A stop as the test names it: the control's name, a row of a property grid
// by its row name.
QString stopName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("<none>");
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant row = p->property("tbxRowEditor");
        if (row.isValid())
            return QStringLiteral("row:") + static_cast<tbx::TcxEditorRow*>(row.value<void*>())->Name();
        if (qobject_cast<const QAbstractItemView*>(p) || !p->objectName().isEmpty())
            return p->objectName().isEmpty() ? QStringLiteral("<view>") : p->objectName();
    }
    return QStringLiteral("<unnamed>");
}

// The group box of the form a stop sits in ("" none).
QString groupOf(const QWidget* w, const QStringList& groups)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (groups.contains(p->objectName()))
            return p->objectName();
    return QString();
}

class ActKeys : public ActFixture {
protected:
    TfrmAct& OpenNewAct()
    {
        TfrmAct& f = NewForm();
        f.SetShowMode(2);
        f.resize(1100, 800);
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    // Tab (Shift+Tab) until the focus comes back to where it started; the
    // stops passed, in order.
    static QList<QWidget*> Round(bool forward = true)
    {
        QList<QWidget*> path;
        QWidget* start = focused();
        for (int i = 0; i < 300; ++i) {
            if (forward)
                QTest::keyClick(focused(), Qt::Key_Tab);
            else
                QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            if (focused() == start)
                return path;
            path << focused();
        }
        ADD_FAILURE() << "Tab never came back to " << stopName(start).toStdString();
        return path;
    }
    static QStringList Names(const QList<QWidget*>& l)
    {
        QStringList out;
        for (QWidget* w : l)
            out << stopName(w);
        return out;
    }
    // Presses Tab until target has the focus; the stops passed on the way.
    static QStringList TabTo(QWidget* target)
    {
        QStringList passed;
        for (int i = 0; i < 200 && focused() != target && !(target && target->isAncestorOf(focused())); ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            passed << stopName(focused());
        }
        EXPECT_TRUE(focused() == target || (target && target->isAncestorOf(focused())))
            << "Tab did not reach " << stopName(target).toStdString() << " past " << passed.join(", ").toStdString();
        return passed;
    }
};

// The order the act shows, top to bottom (a subsequence of the Tab path).
const QStringList kShownOrder = {
    "cbnActType", "edActNumber", "dtpActDate", "cbnCreator", "cbnMakerPost", "cbnActRajon", "cbnObjectKind",
    "actWrong", "edFirstWitnName", "edFirstWitnWork", "edFirstWitnPost", "edFirstWitnEGN", "edSecWitnName",
    "edSecWitnWork", "edSecWitnPost", "edSecWitnEGN", "rbNaturalPerson", "edActName", "edActEGN", "edActCity",
    "edActAddr", "edActPerWork", "edActPerPost", "dtpCommitDate", "dtpCommitTime", "mmViolDescr", "row:editorMun",
    "row:editorCity", "row:editorStreet", "row:editorNumber", "row:editorComment", "cbnNaredba", "dbhntgrdArticles",
    "btnSave"};

const QStringList kGroups = {"grpRegData", "grpWitnes", "grpFirmWitness", "grpCheckData", "grpAddress",
                             "gbViolation", "pnlButton"};

} // namespace

TEST_F(ActKeys, TheFocusPathIsTheOrderTheFormShows)
{
    TfrmAct& f = OpenNewAct();
    // A new act starts on its first input.
    ASSERT_EQ(stopName(focused()), "cbnActType");
    QTest::keyClick(focused(), Qt::Key_Down);   // a type that registers: "Запис" shows
    ASSERT_TRUE(f.btnSave->isVisible());
    const QList<QWidget*> round = QList<QWidget*>{focused()} + Round();
    const QStringList path = Names(round);

    // every stop once, no tab strip, no scroll area
    EXPECT_EQ(QSet<QWidget*>(round.begin(), round.end()).size(), round.size()) << path.join(", ").toStdString();
    for (QWidget* w : round) {
        EXPECT_FALSE(qobject_cast<QTabBar*>(w)) << stopName(w).toStdString();
        EXPECT_FALSE(qobject_cast<QScrollArea*>(w)) << stopName(w).toStdString();
    }
    // the shown order, as a subsequence
    int at = -1;
    for (const QString& name : kShownOrder) {
        const int i = path.indexOf(name, at + 1);
        EXPECT_GT(i, at) << name.toStdString() << " out of order in " << path.join(", ").toStdString();
        at = std::max(at, i);
    }
    // the fields of a group together
    QStringList runs;
    for (QWidget* w : round) {
        const QString g = groupOf(w, kGroups);
        if (!g.isEmpty() && (runs.isEmpty() || runs.back() != g))
            runs << g;
    }
    EXPECT_EQ(runs, kGroups) << runs.join(", ").toStdString();
    // the form's buttons last
    const int firstButton = int(std::find_if(round.begin(), round.end(), [&](QWidget* w) {
                                    return f.pnlButton->isAncestorOf(w);
                                }) - round.begin());
    for (int i = firstButton; i < round.size(); ++i)
        EXPECT_TRUE(f.pnlButton->isAncestorOf(round[i])) << stopName(round[i]).toStdString();
    EXPECT_EQ(path.back(), "btnSave");
    // the kit's order is what Tab walks
    EXPECT_EQ(Names(tbx::ReachableTabStops(&f)), path);
    // and Shift+Tab walks it backwards
    QStringList back = Names(Round(false));
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, path.mid(1));
}

TEST_F(ActKeys, AFoldedGroupAndTheOtherPageArePassedOver)
{
    TfrmAct& f = OpenNewAct();
    f.grpAddress->SetMinimized(true);
    const QStringList path = Names(Round());
    EXPECT_FALSE(path.contains("row:editorCity")) << path.join(", ").toStdString();
    EXPECT_GT(path.indexOf("cbnNaredba"), path.indexOf("mmViolDescr"));
    EXPECT_FALSE(path.contains("edCarNumber"));
    f.grpAddress->SetMinimized(false);
    EXPECT_TRUE(Names(Round()).contains("row:editorCity"));
}

TEST_F(ActKeys, CtrlTabTurnsTheActsPages)
{
    TfrmAct& f = OpenNewAct();
    struct Case {
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QWidget* page;
        const char* focus;
    };
    const Case cases[] = {
        {f.edFirstWitnName, Qt::Key_Tab, Qt::ControlModifier, f.ts2, "edCarNumber"},
        {f.cbnActType, Qt::Key_Tab, Qt::ControlModifier, f.ts2, "edCarNumber"},   // from above the pages
        {f.mmViolDescr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, f.ts2, "edCarNumber"},
        {f.Articles()->dbhntgrdArticles, Qt::Key_Tab, Qt::ControlModifier, f.ts2, "edCarNumber"},   // the grid lets it go
    };
    for (const Case& c : cases) {
        f.pcActPages->setCurrentWidget(f.ts1);
        c.from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focused(), c.key, c.mods);
        EXPECT_EQ(f.pcActPages->currentWidget(), c.page) << stopName(c.from).toStdString();
        EXPECT_EQ(stopName(focused()), c.focus) << stopName(c.from).toStdString();
        // the page's strip and the field are in view of the scrolled sheet
        for (QWidget* w : {static_cast<QWidget*>(f.pcActPages->tabBar()), focused()}) {
            const QRect r(w->mapTo(f.sbxAct->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(f.sbxAct->viewport()->rect().contains(r)) << stopName(w).toStdString() << " from "
                                                                  << stopName(c.from).toStdString();
        }
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.pcActPages->currentWidget(), f.ts1);
        EXPECT_TRUE(f.ts1->isAncestorOf(focused())) << stopName(focused()).toStdString();
    }
    // The search sheet's tab is hidden while a new act is entered: never a page of Ctrl+Tab.
    f.edCarNumber->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.pgc->currentWidget(), f.tsNewAct);
    }
}

TEST_F(ActKeys, TheNumberKeepsItsPrefix)
{
    TfrmAct& f = OpenNewAct();
    QTest::keyClick(focused(), Qt::Key_Down);   // the second type has a register index
    ASSERT_EQ(f.cbnActType->Get_ID(), typeNor);
    ASSERT_EQ(f.edActNumber->text(), "АУ-");
    TabTo(f.edActNumber);
    EXPECT_FALSE(f.edActNumber->hasSelectedText());
    EXPECT_EQ(f.edActNumber->cursorPosition(), 3);
    QTest::keyClicks(focused(), "777");
    EXPECT_EQ(f.edActNumber->text(), "АУ-777");
    // Shift+Tab back into it does the same
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), f.edActNumber);
    EXPECT_FALSE(f.edActNumber->hasSelectedText());
    EXPECT_EQ(f.edActNumber->cursorPosition(), 6);
}

TEST_F(ActKeys, ChoosingTheAuthorLeavesTheFocusOnIt)
{
    TfrmAct& f = OpenNewAct();
    TabTo(f.cbnCreator);
    QWidget* on = focused();
    // the next employees down the list, until the one of Lozenets
    for (int i = 0; i < 10 && f.cbnCreator->Get_ID() != authorId; ++i) {
        QTest::keyClick(focused(), Qt::Key_Down);
        EXPECT_EQ(focused(), on) << "step " << i;
    }
    ASSERT_EQ(f.cbnCreator->Get_ID(), authorId);
    EXPECT_EQ(f.cbnActRajon->Get_ID(), 3);
    EXPECT_EQ(f.Address()->editorRajon->Value().toInt(), 12) << "the address follows the author";
    EXPECT_EQ(focused(), on);
}

TEST_F(ActKeys, FromNewActToStoredActByKeys)
{
    TfrmAct& f = OpenNewAct();
    const QDate day = QDate::currentDate().addDays(-1);
    QStringList passed;
    auto typeInto = [&](QWidget* target, const QString& text) {
        passed << TabTo(target);
        KeyClicks(focused(), text);
    };

    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_EQ(f.cbnActType->Get_ID(), typeNor);
    typeInto(f.edActNumber, "12345");
    EXPECT_EQ(f.edActNumber->text(), "АУ-12345");
    typeInto(f.dtpActDate, day.toString("dd.MM.yyyy"));
    EXPECT_EQ(f.dtpActDate->QDateValue(), day);
    typeInto(f.edFirstWitnName, "Стоян Стоянов");
    typeInto(f.edFirstWitnEGN, "7001011111");
    typeInto(f.edActName, "Петър Димитров Иванов");
    typeInto(f.edActEGN, "8001011234");
    typeInto(f.edActCity, "София");
    typeInto(f.edActAddr, "ул. Шипка 5");
    typeInto(f.mmViolDescr, "Търговия без разрешение");
    EXPECT_EQ(f.pcActPages->currentWidget(), f.ts1);

    // the ordinance, then a provision typed into the grid
    zeda::TfrmArticles& art = *f.Articles();
    passed << TabTo(art.cbnNaredba);
    for (int i = 0; i < 5 && art.cbnNaredba->Get_ID() != ordRed; ++i)
        QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_EQ(art.cbnNaredba->Get_ID(), ordRed);
    passed << TabTo(art.btnAdd);
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(art.dbhntgrdArticles->isAncestorOf(focused())) << stopName(focused()).toStdString();
    // the cells as the grid is tabbed: article, paragraph, point, section, then out
    KeyClicks(focused(), "12");
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Tab);
    KeyClicks(focused(), "3");
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_FALSE(art.dbhntgrdArticles->isAncestorOf(focused()) || focused() == art.dbhntgrdArticles)
        << "Tab after the last cell leaves the grid";
    EXPECT_EQ(art.ArticleCount(), 1);

    // past the rest of the page to "Запис", and Space on it
    passed << TabTo(f.btnSave);
    for (const QString& n : passed)
        EXPECT_FALSE(n.startsWith("edCar")) << "page 2 is not on the way while page 1 is shown";
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(dialogs->Failures().isEmpty());
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();

    const int id = f.CurrentActId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(id)), "АУ-12345");
    EXPECT_EQ(Scalar(QString("select concat_ws('|', actd_datetime::date, actd_firstwitnname, actd_firstwitnegn, "
                             "actd_violationdescr, actd_naredba) from actdoc where actd_id=%1").arg(id)),
              QString("%1|Стоян Стоянов|7001011111|Търговия без разрешение|%2").arg(day.toString("yyyy-MM-dd")).arg(ordRed));
    EXPECT_EQ(Scalar(QString("select string_agg(da_chlen || '/' || da_tochka, ',') from docarticles where da_docid=%1").arg(id)),
              "12/3");
    EXPECT_EQ(Scalar(QString("select cor_name || '|' || cor_egn from coresp c join actdoc a on a.actd_percorid = c.cor_id "
                             "where a.actd_id=%1").arg(id)),
              "Петър Димитров Иванов|8001011234");
    // The stored act shows, and the clerk goes on from "Нов АУАН".
    EXPECT_EQ(f.ShowMode(), 1);
    EXPECT_EQ(focused(), f.sbNewAct);
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(f.ShowMode(), 2);
    EXPECT_EQ(stopName(focused()), "cbnActType") << "a fresh act starts on its first input";
}

// The keys the form offers are named in the hints of their controls; the type
// editor only for the class that may open it.
TEST_F(ActKeys, TheHintsNameTheKeysTheControlsOffer)
{
    const int admin = NewEmployee("Админ Администраторов", 3, 1, 1, "ИК-4004");
    TfrmAct& a = NewForm(admin);
    EXPECT_EQ(a.cbnActType->toolTip(), "Ctrl+Enter – редакция на видовете актове");
    EXPECT_EQ(a.edActName->toolTip(), "Ctrl+Enter – търсене на нарушителя по име");
    EXPECT_EQ(a.edActEGN->toolTip(), "Ctrl+Enter – търсене на нарушителя по ЕГН");
    EXPECT_EQ(a.Articles()->cbnNaredba->toolTip(), "Ctrl+Enter – редакция на наредбите");
    // a hint the form gives stays on its first line
    EXPECT_EQ(a.mmObjection->toolTip(), "Възражения към акта  (на мястото на съставяне)");

    TfrmAct& clerk = NewForm();
    EXPECT_EQ(clerk.cbnActType->toolTip(), "");
    EXPECT_EQ(clerk.edActName->toolTip(), "Ctrl+Enter – търсене на нарушителя по име");
}
