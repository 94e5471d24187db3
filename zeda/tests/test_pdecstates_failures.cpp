// Every kind of statement the state-algorithm editor runs, made to fail by a
// trigger: the administrator sees the operation's own message, nothing of the
// operation stays written, and the tree and the list show what they showed.
#include "zeda/tests/test_pdecstates_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace pdstest;

namespace {

using TStep = std::function<void(StatesFixture& t, zeda::TfrmPDecStates& f, tbx::TScriptedDialogs& d)>;

// The trigger is set by table and event, so one user action can appear in several cases, each
// failing at a different statement. prepare may be nullptr, but act is called unchecked and has to
// be given.
struct FailCase {
    const char* name;
    const char* table;
    const char* event;    // INSERT, UPDATE or DELETE
    const char* message;  // the operation's message
    bool withText;        // the failure's text follows the message
    TStep prepare;        // picks and selects, and answers the operation's own questions
    TStep act;            // the press, the menu item or the drop
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// The fixture's steps, open to the cases.
class StatesFailures : public StatesFixture, public ::testing::WithParamInterface<FailCase> {
public:
    using StatesFixture::Choose;
    using StatesFixture::MenuOn;
    using StatesFixture::Node;
    using StatesFixture::PickState;
    using StatesFixture::Type;
    using StatesFixture::step;
};

// The steps in the table receive a StatesFixture&, through which the helpers are not open to them.
// The cast holds because the test passes its own *this, which is a StatesFailures.
StatesFailures& T(StatesFixture& t) { return static_cast<StatesFailures&>(t); }

TEST_P(StatesFailures, ShowTheMessageAndLeaveNothingHalfWritten)
{
    const FailCase& c = GetParam();
    SeedDecreeAlgorithm();
    NewSlot(1, 1, 2, 203, sSpare, 3, 0);
    auto& f = OpenForm(1);
    // Runs before the trigger exists, so whatever a case sets up here cannot be refused. Dialog
    // answers queued here also stand ahead of the one for the failure.
    if (c.prepare)
        c.prepare(*this, f, *dialogs);
    Exec("create function tbx_refuse() returns trigger language plpgsql as $$ begin raise exception 'отказано от базата'; end $$");
    // A row trigger fires only when the statement touches a row. If the action matched none, no
    // failure would be shown and the queued answer would stay pending.
    Exec(QString("create trigger tbx_refuse before %1 on %2 for each row execute function tbx_refuse()").arg(c.event, c.table));
    // the text of the trigger's failure, as any statement it stops gives it
    Exec("create table tbx_probe (x integer)");
    // PostgreSQL keeps trigger names per table, so the probe can reuse the name and the function.
    Exec("create trigger tbx_refuse before insert on tbx_probe for each row execute function tbx_refuse()");
    QString failure;
    try {
        Exec("insert into tbx_probe values (1)");
    } catch (const tbx::EDatabaseError& e) {
        failure = e.Message();
    }
    // Had the probe insert gone through, failure would be empty and the expected text would shrink
    // to the operation's message alone.
    ASSERT_TRUE(failure.contains("отказано от базата")) << failure.toStdString();

    // The snapshots are taken after prepare and right before act, so a difference found later can
    // come only from the action itself.
    const QString rows = Dump();
    const QStringList tree = TreeTexts();
    const QStringList list = ListTexts();
    // Three shapes come out of this: message plus failure text, message alone when withText is
    // false, and failure text alone for the drops whose message is "".
    const QString expected = QString::fromUtf8(c.message) + (c.withText ? failure : QString());
    // Queued before act, because the dialog opens and must be answered while act is still running.
    // With withText the database's words are the fragment given, since the message itself may be
    // empty.
    dialogs->Answer(tbx::mrOk, c.withText ? QString("отказано от базата") : QString::fromUtf8(c.message));
    c.act(*this, f, *dialogs);
    // Zero means that the answers queued by prepare, such as the confirmation of a group's
    // deletion, were used up as well.
    EXPECT_EQ(dialogs->Pending(), 0) << "the operation showed no failure";
    EXPECT_EQ(dialogs->Last().Kind, tbx::TDialogKind::Message);
    EXPECT_EQ(dialogs->Last().Text, expected);
    EXPECT_EQ(dialogs->Last().Buttons, tbx::mbOK);
    EXPECT_EQ(Dump(), rows);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_EQ(ListTexts(), list);
    // A failed operation has to close its transaction too; equal rows alone would not show one
    // left open.
    EXPECT_FALSE(Db().InTransaction());
}

const char* const kAddState = "Грешка при добавяне на състояние ";

// Creating a group is failed once at pndstates and once at pndstgroups, and deleting one at three
// statements over the same two tables. Whichever write comes first, the failure of another must
// take it back, and the comparison of the dumps checks that.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatesFailures,
    ::testing::Values(
        FailCase{"AddState", "pndstates", "insert", kAddState, true, nullptr,
                 [](auto& t, auto& f, auto&) {
                     // The trigger is already in place when this types the text, as the case has
                     // no prepare; the refused insert comes from the click.
                     T(t).Type(f.edStateTXT, "Ново състояние");
                     f.btnAdd->click();
                 }},
        FailCase{"ChangeState", "pndstates", "update", "Грешка при промяна на състояние ", true,
                 [](auto& t, auto& f, auto&) {
                     T(t).PickState("Платено");
                     T(t).Type(f.edStateTXT, "Платено изцяло");
                 },
                 [](auto&, auto& f, auto&) { f.btEdit->click(); }},
        FailCase{"NewGroupItsRow", "pndstates", "insert", "Грешка при добавяне на група", false,
                 [](auto&, auto&, auto& d) { d.Input("Съд"); }, [](auto&, auto& f, auto&) { f.btnNewGrp->click(); }},
        FailCase{"NewGroupItsHeader", "pndstgroups", "insert", "Грешка при добавяне на група", false,
                 [](auto&, auto&, auto& d) { d.Input("Съд"); }, [](auto&, auto& f, auto&) { f.btnNewGrp->click(); }},
        FailCase{"AttachState", "pndstgroups", "insert", kAddState, true, [](auto& t, auto&, auto&) { T(t).PickState("Връчено"); },
                 [](auto& t, auto& f, auto&) { f.tvStateGroupsDragDrop(f.lstStates, T(t).Node("Плащане")); }},
        FailCase{"StateIntoSlot", "pndstgroups", "update", "", true, [](auto& t, auto&, auto&) { T(t).PickState("Връчено"); },
                 [](auto& t, auto& f, auto&) { f.tvStateGroupsDragDrop(f.lstStates, T(t).Node("Платено")); }},
        FailCase{"NextGroup", "pndstgroups", "update", "", true,
                 [](auto& t, auto& f, auto&) { f.tvStateGroups->setCurrentItem(T(t).Node("Начало")); },
                 [](auto& t, auto& f, auto&) { f.tvStateGroupsDragDrop(f.tvStateGroups, T(t).Node("Платено")); }},
        FailCase{"ServiceStep", "pndstgroups", "update", "", true,
                 [](auto& t, auto& f, auto&) {
                     // Copied into a local and captured by value: the callback is kept by the form
                     // and can be called during act, when prepare and its reference parameters are
                     // gone.
                     const int s = T(t).step;
                     f.OnGetSPUid = [s] { return s; };
                 },
                 [](auto& t, auto& f, auto&) {
                     // The view has no model and so no selection to read; the case supplies the
                     // step through OnGetSPUid. Being a local, it lives only as long as this drop
                     // call needs it.
                     QTreeView stv;
                     stv.setObjectName("STV");
                     f.tvStateGroupsDragDrop(&stv, T(t).Node("Платено"));
                 }},
        FailCase{"EndState", "pndstgroups", "update", "Грешка при промяна на следваща група състояния", false, nullptr,
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Връчено"), f.miSetEnd); }},
        FailCase{"Action", "pndstgroups", "update", "Грешка при задаване на действие ", true,
                 [](auto&, auto&, auto& d) { d.ChooseId(3); },
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Връчено"), f.miAction); }},
        FailCase{"DeleteSlot", "pndstgroups", "delete", "Грешка при изтриване на състояние ", true, nullptr,
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Обжалвано"), f.miDel); }},
        FailCase{"DeleteGroupReopening", "pndstgroups", "update", "Грешка при изтриване на група състояния ", true,
                 [](auto&, auto&, auto& d) { d.Answer(tbx::mrYes, "Продължение"); },
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Плащане"), f.miDel); }},
        FailCase{"DeleteGroupSlots", "pndstgroups", "delete", "Грешка при изтриване на група състояния ", true,
                 [](auto&, auto&, auto& d) { d.Answer(tbx::mrYes, "Продължение"); },
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Плащане"), f.miDel); }},
        FailCase{"DeleteGroupItsRow", "pndstates", "delete", "Грешка при изтриване на група състояния ", true,
                 [](auto&, auto&, auto& d) { d.Answer(tbx::mrYes, "Продължение"); },
                 [](auto& t, auto& f, auto&) { T(t).MenuOn(T(t).Node("Плащане"), f.miDel); }},
        FailCase{"NewAlgorithm", "fclfvalues", "insert", "Грешка при добавяне на алгоритъм", true,
                 [](auto&, auto&, auto& d) { d.Input("Бърз ред"); }, [](auto&, auto& f, auto&) { f.btnAddAlg->click(); }}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

} // namespace
