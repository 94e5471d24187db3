// The act form: initialisation, the author list and its department filter,
// the two show modes, the display of a stored act with its edit right, the
// edit state, the input fields and the settings menu.
#include "zeda/tests/test_act_fixture.h"
#include "zeda/common/DeptFilter.h"

#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/WctrExtender.h"

#include <QCalendarWidget>
#include <QScrollArea>

using namespace acttest;
using zeda::TfrmAct;

namespace {

// The texts come in the order of the box, so comparing the result with a list checks the sorting
// as well.
QStringList ItemTexts(tbx::TComboBoxNew* cb)
{
    QStringList out;
    for (const auto& it : cb->IdItems())
        out << it.Text;
    return out;
}

// Adds a way to put an act into the tables without the form, so that display and edit tests do not
// depend on the save.
class ActForm : public ActFixture {
protected:
    // A stored act, as the registration leaves it, written straight into the tables.
    int StoreAct(const QString& number, int creatorId, const QString& creator, int corId = 0, bool wrong = false,
                 const QString& reason = QString(), const QString& dtzav = QStringLiteral("2026-03-05 10:00"))
    {
        // The document goes in first because the act's row takes the document's id as its own key.
        tbx::TParams p;
        p.Add("n", tbx::ftString, number);
        // The search column gets the number as ANum4Search renders it.
        p.Add("s", tbx::ftString, tbx::ANum4Search(number));
        const int doc = Db().GetDS("q", QString("insert into documents(doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                                                "values ($1, $2, 21, '%1', '2026-03-04 09:30') returning doc_id").arg(dtzav),
                                   &p)
                            ->Fields(0).AsInteger();
        tbx::TParams a;
        a.Add("c", tbx::ftString, creator);
        // An empty reason becomes null. The form shows an act with a reason as annulled and one
        // without as in force.
        a.Add("r", tbx::ftString, reason.isEmpty() ? QVariant() : QVariant(reason));
        // The dates differ on purpose of the checks: the act is dated 4 March and registered by
        // default on 5 March, so the "04.03.2026" in the form's info line cannot come from the
        // registration. A creator id of 0 or less is stored as null.
        Db().ExecSql(QString("insert into actdoc(actd_id, actd_type, actd_datetime, actd_creator, actd_creatorid, "
                             "actd_creatorpos, actd_percorid, actd_wrong, actd_rajonid, actd_objkind, actd_rejectreason, "
                             "actd_firstwitnname, actd_secwitnwork, actd_commitdate, actd_violationdescr, actd_servnum) "
                             "values (%1, %2, '2026-03-04 09:30', $1, %3, 2, %4, %5, 3, 1, $2, 'Стоян Стоянов', 'Общината', "
                             "'2026-03-03 21:15', 'Търговия на открито', 'П-7')")
                         .arg(doc).arg(typeNor).arg(creatorId > 0 ? QString::number(creatorId) : QStringLiteral("null"))
                         .arg(corId).arg(wrong ? 1 : 0),
                     &a);
        // This id is the one showplug takes.
        return doc;
    }
};

} // namespace

// ------------------------------------------------------------------ init

struct AuthorCase {
    const char* filter;      // settings value 1
    int dest;                // the user's department
    // True when the author list must hold just the employees of the user's own department.
    bool onlyOwnDepartment;
};

// Combines the stored-act fixture with a parameter, so each case gets a freshly seeded database of
// its own.
class ActAuthorList : public ActForm, public ::testing::WithParamInterface<AuthorCase> {};

TEST_P(ActAuthorList, FollowsTheDepartmentFilter)
{
    const AuthorCase c = GetParam();
    // The setting has to be stored before the form is made, because Init reads it while filling
    // the author list.
    tbx::tdbputget(&Db(), 21000000).dbputvalues(1, QString::fromUtf8(c.filter));
    const int user = NewEmployee("Служител На Отдела", c.dest, 1, 2, "ИК-9");
    TfrmAct& f = NewForm(user);
    const QStringList names = ItemTexts(f.cbnCreator);
    EXPECT_FALSE(names.contains("Напуснал Служител"));   // only active employees
    if (c.onlyOwnDepartment) {
        // The statement is compared character by character, including the double space after
        // "from".
        EXPECT_EQ(f.CreatorListSql(), QString("select res_id,res_txt from  resolutors_nom where res_group = %1 and res_state = 'T'").arg(c.dest));
        // Checks the listed ids against the table itself, so the result is proved as well as the
        // statement's text.
        for (const auto& it : f.cbnCreator->IdItems())
            EXPECT_EQ(Scalar(QString("select res_group from resolutors_nom where res_id = %1").arg(it.Id)).toInt(), c.dest);
        EXPECT_TRUE(names.contains("Служител На Отдела"));
    } else {
        EXPECT_EQ(f.CreatorListSql(), "select res_id,res_txt from  resolutors_nom where  res_state = 'T'");
        // Without a filter the list must be complete, which the equal counts show.
        EXPECT_EQ(names.size(), Count("resolutors_nom", "res_state = 'T'"));
    }
}

// The filter applies only if the user's department is on the list. With "3,5" a user of 3 or 5
// sees that department alone, while a user of 35 sees everyone. The damaged value splits at its
// commas into " 3 ", "x;drop", an empty part and "5", leaving 3 and 5; "abc" leaves nothing and so
// no filter.
INSTANTIATE_TEST_SUITE_P(Cases, ActAuthorList,
                         ::testing::Values(AuthorCase{"3,5", 3, true}, AuthorCase{"3,5", 5, true},
                                           AuthorCase{"3,5", 35, false}, AuthorCase{"", 3, false},
                                           // a damaged value: only its integers count
                                           AuthorCase{" 3 ,x;drop,,5", 3, true}, AuthorCase{"abc", 3, false}),
                         [](const ::testing::TestParamInfo<AuthorCase>& i) {
                             // The index keeps the names unique where departments repeat, and
                             // GoogleTest accepts only letters, digits and underscores here.
                             return "case" + std::to_string(i.index) + "_department" + std::to_string(i.param.dest);
                         });

TEST_F(ActForm, InitLoadsTheListsAndRegistersTheBoundControls)
{
    TfrmAct& f = NewForm();
    // The type with parameters was inserted first, so this order can only come from sorting by
    // text.
    EXPECT_EQ(ItemTexts(f.cbnActType), QStringList({"Акт без параметри", "Акт по наредба"}));   // sorted
    EXPECT_EQ(ItemTexts(f.cbnMakerPost), QStringList({"Инспектор", "Старши инспектор"}));
    EXPECT_EQ(f.cbnActRajon->Count(), 3);
    EXPECT_EQ(f.srcRaj->Count(), 3);
    EXPECT_EQ(ItemTexts(f.cbnObjectKind), QStringList({"Магазин", "Заведение"}));
    EXPECT_EQ(f.srccbnObjectKind->Count(), 2);
    EXPECT_EQ(f.Articles()->cbnNaredba->Count(), 2);
    // The user is Иван Петров of department 3, which gives subdivision 2 and through it district
    // 11.
    EXPECT_EQ(f.CurrentUserInfo().Subdiv, 2);
    EXPECT_EQ(f.CurrentUserInfo().Rajon, 11);
    EXPECT_EQ(f.CurrentUserInfo().Dest, 3);
    EXPECT_EQ(f.CurrentUserInfo().Pos, 1);
    // No late-entry day is stored yet, which the form reports as -1.
    EXPECT_EQ(f.LateDay(), -1);
    // The form is never shown here, so isVisible would be false for each child. isVisibleTo tells
    // whether the control would appear once the form is shown.
    EXPECT_FALSE(f.srcpnlArticles->isVisibleTo(&f));
    // the sub-forms sit in their groups
    EXPECT_TRUE(f.grpAddress->isAncestorOf(f.Address()->pnlAddress));
    EXPECT_TRUE(f.gbViolation->isAncestorOf(f.Articles()->grpOsonovanie));
    EXPECT_TRUE(f.gbAddDocs->isAncestorOf(f.AddDocs()->cxVGAddDocs));
    EXPECT_FALSE(f.AddDocs()->cxVGCRInvitation->Visible());
    EXPECT_TRUE(f.AddDocs()->cxVGCRPDReq->Visible());

    // A sample of the bound controls with column, caption and id. The ids have eight or nine
    // digits and must match exactly as registered.
    struct Bound { QWidget* w; const char* column; const char* caption; int id; };
    const Bound bound[] = {
        {f.cbnCreator, "ActD_CREATOR", "АУАН съставен", 21000103},
        {f.edSecWitnWork, "ActD_SecWITNWork", "Св. 2 месторабота", 210000110},
        {f.edSecWitnPost, "ActD_SecWITNPost", "Св. 2 длъжност", 21000111},
        {f.edSecWitnEGN, "ActD_SecWITNEGN", "Св. 2 ЕГН", 210000112},
        {f.edActPerWork, "ActD_PerWork", "Срещу месторабота", 210000113},
        {f.edActPerPost, "ActD_PerPost", "Серщу длъжност", 21000114},
        {f.Articles()->cbnNaredba, "actd_naredba", "Наредба", 21000125},
        {f.cbnObjectKind, "actd_objkind", "Вид обект", 21000126},
    };
    // Counts the whole registration, not just the sample above; binding another control to the
    // form changes this number.
    EXPECT_EQ(f.Wctr()->Count(), 24);
    for (const Bound& b : bound) {
        tbx::TWCExtRec* r = f.Wctr()->FindById(b.id);
        // Stops the test here because the record is dereferenced below.
        ASSERT_NE(r, nullptr) << b.id;
        EXPECT_EQ(r->Control.data(), b.w) << b.id;
        EXPECT_EQ(r->Column, b.column);
        EXPECT_EQ(r->Caption, b.caption);
    }
    // The eight-digit neighbours of three nine-digit ids must find nothing, so a lookup cannot
    // succeed through a shortened id.
    EXPECT_EQ(f.Wctr()->FindById(21000110), nullptr);
    EXPECT_EQ(f.Wctr()->FindById(21000112), nullptr);
    EXPECT_EQ(f.Wctr()->FindById(21000113), nullptr);
}

// The day is read during Init, so a new form is made after each change of the setting. Text that
// is not a number counts as no setting.
TEST_F(ActForm, LateEntryDayFromTheSettings)
{
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "7");
    EXPECT_EQ(NewForm().LateDay(), 7);
    tbx::tdbputget(&Db(), 21000000).dbputvalues(2, "седми");
    EXPECT_EQ(NewForm().LateDay(), -1);
}

// ------------------------------------------------------------------ modes

TEST_F(ActForm, NewActMode)
{
    // A new act starts with its sub-forms already accepting input, and actions meant for a stored
    // act are hidden.
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    EXPECT_EQ(f.pgc->tabText(f.pgc->indexOf(f.tsNewAct)), "Въвеждане на нов АУАН");
    EXPECT_TRUE(f.pgc->isTabVisible(f.pgc->indexOf(f.tsNewAct)));
    EXPECT_FALSE(f.pgc->isTabVisible(f.pgc->indexOf(f.tsSearchAct)));
    EXPECT_FALSE(f.sbReject->isVisibleTo(&f));
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.pnRegInfo->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCancel->isVisibleTo(&f));
    EXPECT_TRUE(f.actWrong->isVisibleTo(&f));
    EXPECT_FALSE(f.btnCreatePunDec->isVisibleTo(&f));
    EXPECT_TRUE(f.orgvAct->isVisibleTo(&f));
    EXPECT_FALSE(f.orgvAct->ReadOnly());
    EXPECT_TRUE(f.cbnActType->isEnabled());
    EXPECT_TRUE(f.edActNumber->isEnabled());
    EXPECT_TRUE(f.dtpActDate->isEnabled());
    EXPECT_TRUE(f.rgSubectType->isEnabled());
    EXPECT_TRUE(f.btnGetMadeBy->isEnabled());
    // A date edit has no empty state of its own; a format of one blank makes it look empty until a
    // date is chosen.
    EXPECT_EQ(f.dtpActDate->DisplayFormat(), " ");   // no act date chosen yet
    EXPECT_FALSE(f.grpAddress->IsMinimized());
    EXPECT_EQ(f.grpAddress->Caption(), "Адрес на нарушение");
    EXPECT_TRUE(f.Address()->InInsert());
    EXPECT_TRUE(f.Articles()->InEdit());
    EXPECT_TRUE(f.AddDocs()->InEdit());
    // the author is the user, with the user's position, subdivision and city district
    EXPECT_EQ(f.cbnCreator->Get_ID(), userId);
    EXPECT_EQ(f.cbnMakerPost->Get_ID(), 1);
    EXPECT_EQ(f.cbnActRajon->Get_ID(), 2);
    EXPECT_EQ(f.Address()->Rajon(), 11);
    // the first type has no registration parameters: "Запис" is hidden, even
    // though the mode showed it before the type rule ran
    EXPECT_EQ(f.cbnActType->Get_ID(), typeBare);
    EXPECT_TRUE(f.RegParams().isEmpty());
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
}

TEST_F(ActForm, TypeChangePrefillsTheNumberAndShowsSave)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    Choose(f.cbnActType, typeNor);
    EXPECT_EQ(f.RegParams(), "regind=4");
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    EXPECT_TRUE(f.sbRegParams->isEnabled());
    EXPECT_EQ(f.edActNumber->text(), "АУ-");
    // Position 3 is the end of "АУ-", so the clerk goes on typing right after the prefix.
    EXPECT_EQ(f.edActNumber->cursorPosition(), 3);
    // Going back to a type without parameters must take the prefix away again, along with the save
    // button.
    Choose(f.cbnActType, typeBare);
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_EQ(f.edActNumber->text(), "");
}

TEST_F(ActForm, AuthorChangeMovesDistrictPositionAndCityDistrict)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    // Мария Георгиева works in department 5: that gives subdivision 3 and district 12, and
    // position 2 comes from her own row.
    Choose(f.cbnCreator, authorId);
    EXPECT_EQ(f.cbnActRajon->Get_ID(), 3);
    EXPECT_EQ(f.cbnMakerPost->Get_ID(), 2);
    EXPECT_EQ(f.Address()->Rajon(), 12);
    // the picker returning nobody empties the box
    HostOf(0).UserAnswers = {0};
    f.btnGetMadeBy->click();
    EXPECT_EQ(f.cbnCreator->Get_ID(), -1);
    EXPECT_EQ(f.cbnCreator->currentText(), "");
    // Picking an employee through the button must have the same effect as choosing in the box:
    // subdivision and position follow.
    HostOf(0).UserAnswers = {userId};
    f.btnGetMadeBy->click();
    EXPECT_EQ(f.cbnCreator->Get_ID(), userId);
    EXPECT_EQ(f.cbnActRajon->Get_ID(), 2);
    EXPECT_EQ(f.cbnMakerPost->Get_ID(), 1);
}

TEST_F(ActForm, DisplayModeShowsTheStoredAct)
{
    const int cor = NewCor("Петър Иванов", "8001011234");
    const int act = StoreAct("АУ-77001", authorId, "Мария Георгиева", cor);
    // The article is stored before the act is shown, since showplug is what loads it into the
    // grid.
    Exec(QString("insert into docarticles(da_docid, da_naredba, da_chlen, da_tochka) values (%1, %2, '12', '3')").arg(act).arg(ordRed));
    TfrmAct& f = NewForm();
    // The mode is set before the act is loaded, as in the other display tests.
    f.SetShowMode(1);
    f.showplug(act);
    EXPECT_EQ(f.pgc->tabText(f.pgc->indexOf(f.tsNewAct)), "Данни за АУАН");
    EXPECT_TRUE(f.pnRegInfo->isVisibleTo(&f));
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCancel->isVisibleTo(&f));
    EXPECT_FALSE(f.rgSubectType->isEnabled());
    EXPECT_FALSE(f.btnGetMadeBy->isEnabled());
    EXPECT_FALSE(f.orgvAct->isVisibleTo(&f));
    EXPECT_FALSE(f.cbnActType->isEnabled());
    EXPECT_FALSE(f.edActNumber->isEnabled());
    EXPECT_FALSE(f.dtpActDate->isEnabled());   // the act date changes only in a new act
    EXPECT_EQ(f.dtpActDate->DisplayFormat(), "dd.MM.yyyy");
    // Combines values from several tables: the type's text, the creator's name from the act, the
    // position for id 2 and the subdivision for id 3.
    EXPECT_EQ(f.lbRegInfo->text(),
              "Акт по наредба издаден на 04.03.2026  от Мария Георгиева на длъжност Старши инспектор  от р-н/сектор Сектор Лозенец");
    EXPECT_EQ(f.lbAnul->text(), "Действащ");
    EXPECT_EQ(f.lbAnul->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(f.lblWrong->isVisibleTo(&f));
    EXPECT_EQ(f.edActNumber->text(), "АУ-77001");
    EXPECT_EQ(f.cbnActType->Get_ID(), typeNor);
    EXPECT_EQ(f.cbnCreator->currentText(), "Мария Георгиева");
    EXPECT_EQ(f.edFirstWitnName->text(), "Стоян Стоянов");
    EXPECT_TRUE(f.edFirstWitnName->isReadOnly());
    EXPECT_EQ(f.edSecWitnWork->text(), "Общината");
    EXPECT_EQ(f.mmViolDescr->toPlainText(), "Търговия на открито");
    // One stored timestamp, 2026-03-03 21:15, is split between the date edit and the time edit.
    EXPECT_EQ(f.dtpCommitDate->QDateValue(), QDate(2026, 3, 3));
    EXPECT_EQ(f.dtpCommitTime->time(), QTime(21, 15));
    EXPECT_EQ(f.edActName->text(), "Петър Иванов");
    EXPECT_TRUE(f.edActName->isReadOnly());
    EXPECT_EQ(f.CorId(), cor);
    EXPECT_EQ(f.Articles()->ArticleCount(), 1);
    EXPECT_EQ(f.AddDocs()->cxvgeServRajNum->Value().toString(), "П-7");
    EXPECT_TRUE(f.grpAddress->IsMinimized());
    EXPECT_TRUE(f.grpAddress->Caption().startsWith("Адрес на нарушение"));
    // a clerk with the edit right may edit and annul
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    EXPECT_TRUE(f.sbReject->isVisibleTo(&f));
}

// One combination of user and act with the edit right expected from it.
struct RightCase {
    const char* name;
    int userClass;       // 2 clerk (may edit), 3 viewer
    bool ownAct;
    bool wrong;
    bool annulled;
    bool mayEdit;
};

class ActEditRight : public ActForm, public ::testing::WithParamInterface<RightCase> {};

TEST_P(ActEditRight, Matrix)
{
    const RightCase c = GetParam();
    const int user = NewEmployee("Проверяващ", 3, 1, c.userClass, "ИК-5");
    // The creator's name is the same in each case, so only the stored id can make the act the
    // user's own.
    const int act = StoreAct("АУ-55501", c.ownAct ? user : authorId, "Някой", 0, c.wrong, c.annulled ? "неправилно съставен" : "");
    TfrmAct& f = NewForm(user);
    f.SetShowMode(1);
    f.showplug(act);
    // Editing and annulling hang on the same right, so both buttons must agree.
    EXPECT_EQ(f.btnEdit->isVisibleTo(&f), c.mayEdit) << c.name;
    EXPECT_EQ(f.sbReject->isVisibleTo(&f), c.mayEdit) << c.name;
    EXPECT_EQ(f.lblWrong->isVisibleTo(&f), c.wrong);
    EXPECT_EQ(f.lbAnul->text(), c.annulled ? "Анулиран" : "Действащ");
    EXPECT_EQ(f.lbAnul->palette().color(QPalette::WindowText), c.annulled ? QColor(255, 0, 0) : QColor(0, 128, 0));
}

// The right needs a clerk's class or an own act, and an act that is neither wrong nor annulled. A
// viewer may therefore edit an own act, but loses that right once it is annulled; being a clerk
// does not help with a wrong act either.
INSTANTIATE_TEST_SUITE_P(Cases, ActEditRight,
                         ::testing::Values(RightCase{"clerk", 2, false, false, false, true},
                                           RightCase{"viewer", 3, false, false, false, false},
                                           RightCase{"viewer, own act", 3, true, false, false, true},
                                           RightCase{"clerk, wrong act", 2, false, true, false, false},
                                           RightCase{"clerk, annulled act", 2, false, false, true, false},
                                           RightCase{"viewer, own annulled act", 3, true, false, true, false}),
                         [](const ::testing::TestParamInfo<RightCase>& i) {
                             // Turns the case's text into a valid test name: "viewer, own act"
                             // becomes "viewer__own_act". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// Entering the edit state must unlock the form and its three sub-forms together, and cancelling
// must bring back the stored values.
TEST_F(ActForm, EditStateAndItsCancel)
{
    const int act = StoreAct("АУ-66001", authorId, "Мария Георгиева");
    TfrmAct& f = NewForm();
    f.SetShowMode(1);
    f.showplug(act);
    f.btnEdit->click();
    EXPECT_TRUE(f.InEdit());
    EXPECT_TRUE(f.btnEdit->isChecked());
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCancel->isVisibleTo(&f));
    EXPECT_FALSE(f.edFirstWitnName->isReadOnly());
    EXPECT_TRUE(f.AddDocs()->InEdit());
    EXPECT_TRUE(f.Address()->InEdit());
    EXPECT_TRUE(f.Articles()->InEdit());
    // The act date stays locked even while editing; it can be set only for a new act.
    EXPECT_FALSE(f.dtpActDate->isEnabled());
    Type(f.edFirstWitnName, "Друго Име");
    f.sbCancel->click();
    EXPECT_FALSE(f.InEdit());
    EXPECT_FALSE(f.btnEdit->isChecked());
    // The stored name is back and the typed one is gone, so cancelling discards input instead of
    // just locking the field.
    EXPECT_EQ(f.edFirstWitnName->text(), "Стоян Стоянов");
    EXPECT_TRUE(f.edFirstWitnName->isReadOnly());
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    // pressing the toggle again leaves the edit state
    f.btnEdit->click();
    // The first click enters the edit state and the second leaves it without the cancel button.
    f.btnEdit->click();
    EXPECT_FALSE(f.InEdit());
}

// The second form loads its act after the first. If the two shared any current act, the first form
// would now report number АУ-20002.
TEST_F(ActForm, TwoFormsKeepTheirOwnAct)
{
    const int a = StoreAct("АУ-10001", authorId, "Мария Георгиева");
    const int b = StoreAct("АУ-20002", userId, "Иван Петров");
    TfrmAct& f1 = NewForm();
    TfrmAct& f2 = NewForm();
    f1.SetShowMode(1);
    f1.showplug(a);
    f2.SetShowMode(1);
    f2.showplug(b);
    // The information is dereferenced in the next lines, so the test must stop if it was not
    // loaded.
    ASSERT_TRUE(f1.ActInfo());
    EXPECT_EQ(f1.ActInfo()->FieldByName("doc_idtxt").AsString(), "АУ-10001");
    EXPECT_EQ(f2.ActInfo()->FieldByName("doc_idtxt").AsString(), "АУ-20002");
    EXPECT_EQ(f1.CurrentActId(), a);
    // the first form's edit right is still decided by its own act
    EXPECT_TRUE(f1.btnEdit->isVisibleTo(&f1));
}

TEST_F(ActForm, NewActAfterDisplayStartsClean)
{
    // The quoted firm name makes the subject type 1 while the act is shown, so the later check for
    // 0 proves a real reset.
    const int act = StoreAct("АУ-30003", authorId, "Мария Георгиева", NewCor("Фирма \"Алфа\" ООД", "123456789"));
    TfrmAct& f = NewForm();
    f.SetShowMode(1);
    f.showplug(act);
    f.SetShowMode(2);
    EXPECT_EQ(f.CurrentActId(), 0);
    EXPECT_EQ(f.CorId(), 0);
    EXPECT_EQ(f.edActNumber->text(), "");
    EXPECT_EQ(f.edActName->text(), "");
    EXPECT_EQ(f.edFirstWitnName->text(), "");
    EXPECT_EQ(f.mmViolDescr->toPlainText(), "");
    EXPECT_EQ(f.SubjectType(), 0);
    EXPECT_EQ(f.pcActPages->currentIndex(), 0);
    EXPECT_EQ(f.Articles()->ArticleCount(), 0);
    EXPECT_FALSE(f.edActName->isReadOnly());
    EXPECT_TRUE(f.dtpActDate->isEnabled());
    // The displayed act had another author; the new one starts with the user again.
    EXPECT_EQ(f.cbnCreator->Get_ID(), userId);
}

// ------------------------------------------------------------------ input fields

struct CorCase {
    const char* name;
    const char* molname;
    // 1 for a firm, 0 for a person.
    int expectedType;
};

class ActSetCorId : public ActForm, public ::testing::WithParamInterface<CorCase> {};

// Names are picked by position, so the array must keep the order and number of the cases below; a
// further case needs its own entry here. The correspondents' names themselves hold quotes and
// spaces, which test names do not allow.
std::string CorCaseName(const ::testing::TestParamInfo<CorCase>& i)
{
    const char* names[] = {"quoted_name", "molname_of_four", "molname_of_three", "person"};
    return names[i.index];
}

// The type is worked out from the correspondent's data, and captions and panels must follow it.
TEST_P(ActSetCorId, SubjectTypeFollowsTheCorrespondent)
{
    const CorCase c = GetParam();
    const int cor = NewCor(QString::fromUtf8(c.name), "121212", QString::fromUtf8(c.molname));
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    f.setcorid(cor);
    EXPECT_EQ(f.CorId(), cor);
    EXPECT_EQ(f.edActName->text(), QString::fromUtf8(c.name));
    EXPECT_EQ(f.edActEGN->text(), "121212");
    EXPECT_EQ(f.edActCity->text(), "София");
    EXPECT_EQ(f.edActAddr->text(), "ул. Витоша 1");
    EXPECT_EQ(f.SubjectType(), c.expectedType);
    EXPECT_EQ(f.sbFindCorByEGN->text(), c.expectedType ? "ЕИК" : "ЕГН");
    EXPECT_EQ(f.gbAddress->title(), c.expectedType ? "Седалище и адрес на управление" : "Адрес");
    EXPECT_EQ(f.pnActFirmInfo->isVisibleTo(&f), c.expectedType == 1);
    EXPECT_EQ(f.pnActPerInfo->isVisibleTo(&f), c.expectedType == 0);
}

// A quoted name means a firm, and so does a molname of four characters, as "Иван". With three, as
// "Иво", or with none, the subject is a person.
INSTANTIATE_TEST_SUITE_P(Cases, ActSetCorId,
                         ::testing::Values(CorCase{"ЕТ \"Бор\"", "", 1}, CorCase{"Бор ООД", "Иван", 1},
                                           CorCase{"Бор", "Иво", 0}, CorCase{"Петър Петров", "", 0}),
                         CorCaseName);

TEST_F(ActForm, SetCorIdZeroEmptiesTheOffender)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    // Starts from a firm, so that the subject type has something to fall back from.
    f.setcorid(NewCor("ЕТ \"Бор\"", "1"));
    f.setcorid(0);
    EXPECT_EQ(f.CorId(), 0);
    EXPECT_EQ(f.edActName->text(), "");
    EXPECT_EQ(f.edActEGN->text(), "");
    EXPECT_EQ(f.edActCity->text(), "");
    EXPECT_EQ(f.edActAddr->text(), "");
    EXPECT_EQ(f.SubjectType(), 0);
    f.setcorid(987654);   // no such correspondent: empty fields
    EXPECT_EQ(f.edActName->text(), "");
}

TEST_F(ActForm, OffenderLookup)
{
    const int cor = NewCor("Георги Георгиев", "7505051234");
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    ActHost& h = HostOf(0);
    Type(f.edActName, "Георги");
    // The answer must be queued before the click, because the chooser returns at once.
    h.CorAnswers = {cor};
    f.sbFindCorName->click();
    ASSERT_EQ(h.CorCalls.size(), 1u);
    EXPECT_EQ(h.CorCalls[0].Key, "Георги");
    EXPECT_EQ(h.CorCalls[0].Kind, 0);
    EXPECT_EQ(f.CorId(), cor);
    EXPECT_EQ(f.edActEGN->text(), "7505051234");
    // The first lookup filled the EGN edit, so the second button has a key to pass although nobody
    // typed one.
    h.CorAnswers = {cor};
    f.sbFindCorByEGN->click();
    EXPECT_EQ(h.CorCalls[1].Key, "7505051234");
    EXPECT_EQ(h.CorCalls[1].Kind, 1);
    // Ctrl+Enter in the name edit presses the name button, in the EGN edit the EGN button
    const int other = NewCor("Георги Иванов", "6606061234");
    Type(f.edActName, "Георги И");
    h.CorAnswers = {other};
    // This uses the main Enter key; the EGN edit below is tried with the keypad's. Qt reports them
    // as different keys, and both must work.
    zedatest::KeyClick(f.edActName, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(h.CorCalls.size(), 3u);
    EXPECT_EQ(h.CorCalls[2].Key, "Георги И");
    EXPECT_EQ(h.CorCalls[2].Kind, 0);
    EXPECT_EQ(f.CorId(), other);
    EXPECT_EQ(f.edActName->text(), "Георги Иванов");
    Type(f.edActEGN, "7505051234");
    h.CorAnswers = {cor};
    zedatest::KeyClick(f.edActEGN, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(h.CorCalls.size(), 4u);
    EXPECT_EQ(h.CorCalls[3].Key, "7505051234");
    EXPECT_EQ(h.CorCalls[3].Kind, 1);
    EXPECT_EQ(f.CorId(), cor);
    // Enter alone opens nothing
    zedatest::KeyClick(f.edActName, Qt::Key_Return);
    // The count is still 4: without Ctrl the key must not reach the chooser.
    EXPECT_EQ(h.CorCalls.size(), 4u);
}

TEST_F(ActForm, OffenderLookupWhileEditingOpensTheCurrentCorrespondent)
{
    const int cor = NewCor("Георги Георгиев", "7505051234");
    const int other = NewCor("Друг Човек", "1111");
    const int act = StoreAct("АУ-40004", authorId, "Мария Георгиева", cor);
    TfrmAct& f = NewForm();
    f.SetShowMode(1);
    f.showplug(act);
    ActHost& h = HostOf(0);
    f.sbFindCorName->click();   // not editing: nothing opens
    EXPECT_TRUE(h.CorCalls.empty());
    f.btnEdit->click();
    // Two answers for two clicks, used front to back: the first click changes to the other person,
    // the second changes back.
    h.CorAnswers = {other, cor};
    f.sbFindCorByEGN->click();
    EXPECT_EQ(f.CorId(), other);
    f.sbFindCorName->click();
    ASSERT_EQ(h.CorCalls.size(), 2u);
    // While editing, the key is the id of the current correspondent and not the typed text. The
    // second call carries the new id, which shows that the first choice took effect.
    EXPECT_EQ(h.CorCalls[0].Key, QString::number(cor));
    EXPECT_EQ(h.CorCalls[0].Kind, 3);
    EXPECT_EQ(h.CorCalls[1].Key, QString::number(other));
    EXPECT_EQ(h.CorCalls[1].Kind, 3);
    EXPECT_EQ(f.CorId(), cor);
}

TEST_F(ActForm, WitnessPicker)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    // The choice is scripted by id, and the second argument is text expected in the dialog.
    dialogs->ChooseId(authorId, "Служител");
    f.sbSelectSecW->click();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Caption, "Изберете служител");
    EXPECT_EQ(dialogs->Calls()[0].Items, ItemTexts(f.cbnCreator));   // the author box's items
    EXPECT_EQ(f.edSecWitnName->text(), "Мария Георгиева");
    EXPECT_EQ(f.edSecWitnPost->text(), "Старши инспектор");
    // The employee's card number goes into the EGN edit, as an employee's row here carries no EGN.
    EXPECT_EQ(f.edSecWitnEGN->text(), "ИК-2002");
    EXPECT_EQ(f.edSecWitnWork->text(), "ЗЕ - ДА");
    // The button of the second witness must leave the first one alone.
    EXPECT_EQ(f.edFirstWitnName->text(), "");
    // A cancelled picker changes nothing, so the name stays empty.
    dialogs->Cancel();
    f.sbSelectFirstW->click();
    EXPECT_EQ(f.edFirstWitnName->text(), "");
}

TEST_F(ActForm, CommitTimeGoesIntoTheCommitDate)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    f.dtpCommitDate->UserSetDate(tbx::EncodeDate(2026, 2, 10));
    // Setting the time must update the date edit too: its value becomes 10 February 2026, 18:40,
    // one moment held in one control.
    f.dtpCommitTime->setTime(QTime(18, 40));
    EXPECT_EQ(f.dtpCommitDate->dateTime(), QDateTime(QDate(2026, 2, 10), QTime(18, 40)));
}

TEST_F(ActForm, CtrlEnterOnTheTypeOpensTheClassifierForAdministratorsOnly)
{
    // Class 1 is the administrator; the default clerk has class 2.
    const int admin = NewEmployee("Администратор", 3, 1, 1, "ИК-1");
    TfrmAct& clerk = NewForm();
    TfrmAct& boss = NewForm(admin);
    for (TfrmAct* f : {&clerk, &boss}) {
        f->SetShowMode(2);
        // The form has to be shown because a hidden window's control does not get the keyboard
        // focus.
        f->show();
        f->cbnActType->setFocus();
        zedatest::KeyClick(f->cbnActType, Qt::Key_Return, Qt::ControlModifier);
        f->hide();
    }
    // Hosts are numbered in the order of NewForm: 0 belongs to the clerk, 1 to the administrator.
    EXPECT_TRUE(HostOf(0).FclfCalls.empty());
    ASSERT_EQ(HostOf(1).FclfCalls.size(), 1u);
    EXPECT_EQ(HostOf(1).FclfCalls[0].first, 21000000);
    EXPECT_EQ(HostOf(1).FclfCalls[0].second, "Видове Актове");
}

TEST_F(ActForm, CtrlEnterOnTheTypeRefillsItSortedAsInit)
{
    const int admin = NewEmployee("Администратор", 3, 1, 1, "ИК-1");
    TfrmAct& f = NewForm(admin);
    f.SetShowMode(2);
    Choose(f.cbnActType, typeNor);
    // the administrator adds a type in the classifier editor; by id it comes last
    int added = 0;
    // Runs inside the host's EditfixedFCLF, so the row appears while the editor is open. Its id is
    // the highest, but by text it belongs between the other two types.
    HostOf(0).FclfEdit = [&] { added = NewValue(21000000, "Акт за шума", QString()); };
    f.show();
    f.cbnActType->setFocus();
    zedatest::KeyClick(f.cbnActType, Qt::Key_Return, Qt::ControlModifier);
    f.hide();
    ASSERT_GT(added, 0);
    EXPECT_EQ(ItemTexts(f.cbnActType), QStringList({"Акт без параметри", "Акт за шума", "Акт по наредба"}));
    EXPECT_EQ(f.cbnActType->Get_ID(), typeNor);   // the chosen type stays chosen
    // the same list a form starting now shows
    EXPECT_EQ(ItemTexts(f.cbnActType), ItemTexts(NewForm(admin).cbnActType));
}

TEST_F(ActForm, ActAndCommitDatesStepNoFurtherThanToday)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    f.show();
    const QDate today = QDate::currentDate();
    for (tbx::TDateEdit* d : {f.dtpActDate, f.dtpCommitDate}) {
        // Names the control in a failure message, since the same checks run for both date edits.
        SCOPED_TRACE(d->objectName().toStdString());
        d->setFocus();
        d->UserSetDate(tbx::TDateTime::FromQDate(today.addYears(-1)));
        // Up then steps the year: from a year ago the first press reaches today, and the second
        // would pass it and must change nothing.
        d->setCurrentSection(QDateTimeEdit::YearSection);
        zedatest::KeyClick(d, Qt::Key_Up);
        EXPECT_EQ(d->QDateValue().toString(Qt::ISODate), today.toString(Qt::ISODate));
        zedatest::KeyClick(d, Qt::Key_Up);
        EXPECT_EQ(d->QDateValue().toString(Qt::ISODate), today.toString(Qt::ISODate));
        // The calendar sits in a popup window of its own; it is opened so that its limit is read
        // in the state the clerk sees.
        QWidget* dropDown = d->calendarWidget()->window();
        dropDown->show();
        EXPECT_EQ(d->calendarWidget()->maximumDate().toString(Qt::ISODate), today.toString(Qt::ISODate));
        dropDown->hide();
    }
    f.hide();
}

// ------------------------------------------------------------------ settings menu

TEST_F(ActForm, DepartmentFilterSetting)
{
    tbx::tdbputget store(&Db(), 21000000);
    // The middle part is no integer and is dropped, so the chooser receives two departments, 3 and
    // 5.
    store.dbputvalues(1, "3,x,5");
    TfrmAct& f = NewForm();
    ActHost& h = HostOf(0);
    h.DestAnswer = "5, 7";
    f.miFilterDests->trigger();
    EXPECT_EQ(h.DestCaption, "Изберете отдели, на които да се филтрират служителите");
    ASSERT_EQ(h.DestItems.size(), 2u);
    EXPECT_EQ(h.DestItems[0].Text, "Отдел контрол");
    // The answer "5, 7" is stored without its blank, as a plain comma-separated list.
    EXPECT_EQ(store.dbgetvalues(1), "5,7");
    // emptying a list that held departments asks first; No keeps it
    h.DestAnswer = "";
    // The question is answered with No first and Yes after it, so both outcomes are seen on the
    // same stored list.
    dialogs->Answer(tbx::mrNo, "Ще бъдат премахнати всички избрани отдели от списъка за филтриране!");
    f.miFilterDests->trigger();
    EXPECT_EQ(store.dbgetvalues(1), "5,7");
    dialogs->Answer(tbx::mrYes, "Ще бъдат премахнати");
    f.miFilterDests->trigger();
    EXPECT_EQ(store.dbgetvalues(1), "");
    // an empty list hands no items and asks nothing
    h.DestAnswer = "";
    // The stored list is already empty and no answer is scripted: nothing would be removed, so no
    // question is expected.
    f.miFilterDests->trigger();
    EXPECT_TRUE(h.DestItems.empty());
}

TEST_F(ActForm, RegistrationParametersOfTheType)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    ASSERT_EQ(f.cbnActType->Get_ID(), typeBare);
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    HostOf(0).InfoAnswer = "regind=4";
    // Accepting the editor stores the parameters with the type and applies the type rule again,
    // which brings the save button up without choosing the type anew.
    f.miRegParam->trigger();
    EXPECT_EQ(HostOf(0).InfoCaption, "Акт без параметри");
    EXPECT_EQ(f.RegParams(), "regind=4");
    EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
    EXPECT_EQ(Scalar(QString("select fcval_dii from fclfvalues where fcval_id=%1").arg(typeBare)), "regind=4");
    // in display mode "Запис" stays hidden
    f.SetShowMode(1);
    // The host still answers "regind=4", so the editor is accepted once more; the show mode must
    // outweigh the type's parameters.
    f.miRegParam->trigger();
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
}

TEST_F(ActForm, CtrlEnterOnTheOrdinanceReloadsIt)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    // The hook is called directly below instead of through a key press, so it has to be set.
    ASSERT_TRUE(f.Articles()->OnNaredbaKeyDown);
    // Inserted after the form filled its list. The box holding 3 items at the end, two from the
    // fixture and this one, proves the reload.
    NewValue(108, "Наредба за шума", QString());
    f.Articles()->OnNaredbaKeyDown(f.Articles()->cbnNaredba);
    ASSERT_EQ(HostOf(0).FclfCalls.size(), 1u);
    EXPECT_EQ(HostOf(0).FclfCalls[0].first, 108);
    EXPECT_EQ(HostOf(0).FclfCalls[0].second, "Наредба");
    EXPECT_EQ(f.Articles()->cbnNaredba->Count(), 3);
}

TEST_F(ActForm, LateEntryDaySetting)
{
    tbx::tdbputget store(&Db(), 21000000);
    store.dbputvalues(2, "5");
    TfrmAct& f = NewForm();
    // 0 and 32 lie just outside the days of a month. Each must be refused with a message, leaving
    // both the form's value and the stored one at 5.
    for (int bad : {0, 32}) {
        // Two boxes open in turn, the number entry and then the message, so both answers are
        // scripted before the action is triggered.
        dialogs->Number(bad, "Крайна дата");
        dialogs->Answer(tbx::mrOk, "Въведената стойност не е коректна!");
        f.N1->trigger();
        EXPECT_EQ(f.LateDay(), 5);
        EXPECT_EQ(store.dbgetvalues(2), "5");
    }
    dialogs->Number(12, "Крайна дата");
    f.N1->trigger();
    EXPECT_EQ(dialogs->Last().Caption, "Въвеждане на закъснели документи");
    // The entry starts from the day in force, which is still 5 after the two refusals.
    EXPECT_EQ(dialogs->Last().InitialNumber, 5);
    EXPECT_EQ(f.LateDay(), 12);
    EXPECT_EQ(store.dbgetvalues(2), "12");
    dialogs->Cancel();
    f.N1->trigger();
    EXPECT_EQ(f.LateDay(), 12);
}

TEST_F(ActForm, DeptListParsing)
{
    EXPECT_EQ(zeda::ParseDeptList("3,5"), (std::vector<int>{3, 5}));
    // Split at commas this gives " 3 ", a blank, "x", "5;1" and "3". Blanks around a number are
    // ignored, "5;1" is dropped whole, and the repeated 3 is kept once.
    EXPECT_EQ(zeda::ParseDeptList(" 3 , ,x,5;1,3"), (std::vector<int>{3}));
    EXPECT_TRUE(zeda::ParseDeptList("").empty());
    // A part must be an integer from end to end; it is not cut down to its leading 1.
    EXPECT_TRUE(zeda::ParseDeptList("1) or (1=1").empty());
}

// ------------------------------------------------------------------ lifecycle

TEST_F(ActForm, CreateAndDestroyAfterBothModesAndALentSearchBox)
{
    const int act = StoreAct("АУ-50005", authorId, "Мария Георгиева");
    // Round 0 takes the lent sheets back before the form is destroyed; round 1 destroys the form
    // while they still sit in other windows.
    for (int round = 0; round < 2; ++round) {
        // The host comes from the fixture and outlives the form, while the form is held locally so
        // that the test can destroy it at a chosen moment.
        ActHost& h = Host();
        auto f = std::make_unique<TfrmAct>();
        f->Init(&h);
        f->SetShowMode(2);
        f->SetShowMode(1);
        f->showplug(act);
        f->preparesearchpan();
        f->sbNaredbaTree->click();
        // the host docks the sheet and the search box into windows of its own
        QWidget hostWindow;
        // A layout made with a parent installs itself there and belongs to it, so the pointer need
        // not be kept.
        new QVBoxLayout(&hostWindow);
        QWidget searchWindow;
        new QVBoxLayout(&searchWindow);
        tbx::Lend(f->tsNewAct, &hostWindow);
        tbx::Lend(f->bgbActSearch, &searchWindow);
        hostWindow.show();
        searchWindow.show();
        // Lets the show and layout events run, so the sheets are really settled in the foreign
        // windows before they leave them.
        QApplication::processEvents();
        if (round == 0) {
            // handed back before the form goes
            EXPECT_TRUE(tbx::TakeBack(f->tsNewAct));
            EXPECT_TRUE(tbx::TakeBack(f->bgbActSearch));
            EXPECT_GE(f->pgc->indexOf(f->tsNewAct), 0);
            // Deferred deletions wait for an event loop, which the test does not run, so they are
            // delivered by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        f.reset();   // round 1: the form goes while its sheets are lent
        // Neither window may keep an edit of the form that is gone, whether its sheet was taken
        // back or still lent.
        EXPECT_TRUE(hostWindow.findChildren<QLineEdit*>().isEmpty());
        EXPECT_TRUE(searchWindow.findChildren<QLineEdit*>().isEmpty());
    }
}
