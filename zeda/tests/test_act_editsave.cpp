// Saving an act whose save failed once: every writer (bound controls,
// articles, follow-up papers, address) keeps what it had to write until the
// save commits, so the second press of "Запис" stores it all, once. Also for
// the registration of a new act, and the edit save writes only what changed.
#include "zeda/tests/test_act_fixture.h"
#include "zeda/tests/address_user.h"

using namespace acttest;
using zeda::TfrmAct;

namespace {

// Types into a row of a vertical grid as a user does, and leaves the row.
void TypeInGrid(tbx::TcxVerticalGrid* grid, tbx::TcxEditorRow* row, const QString& text)
{
    grid->SetFocusedRow(row);
    auto* le = qobject_cast<QLineEdit*>(row->Editor());
    ASSERT_NE(le, nullptr) << row->Name().toStdString();
    le->setText(text);
    emit le->textEdited(text);
    grid->FocusNextRow();
}

class ActEditSave : public ActFixture {
protected:
    // How the injected failure strikes.
    enum TFailure {
        fNone,
        fAtCommit,        // every statement ran; the commit fails
        fLastStatement,   // the statement after the articles and the papers fails
    };

    void InjectOnce(TFailure how)
    {
        // A sequence is not rolled back with the save: the failure comes once.
        Exec("create sequence act_fail_once");
        Exec("create function act_fail_once() returns trigger language plpgsql as $$ begin "
             "if nextval('act_fail_once') = 1 then raise exception 'сървърът отказа записа'; end if; "
             "return new; end $$");
        if (how == fAtCommit)
            Exec("create constraint trigger act_fail_once after update or insert on actdoc deferrable initially deferred "
                 "for each row execute function act_fail_once()");
        if (how == fLastStatement)
            // the correspondent's column is written by the save's own statement,
            // after the bound controls, the address, the papers and the articles
            Exec("create trigger act_fail_once before update of actd_percorid on actdoc "
                 "for each row execute function act_fail_once()");
    }

    // A stored act, registered through the form, shown again for editing.
    TfrmAct& StoredAct(const QString& number = QStringLiteral("АУ-12345"))
    {
        TfrmAct& f = NewForm();
        f.SetShowMode(2);
        FillGoodAct(f, number);
        TypeInGrid(f.Address()->vgAddress, f.Address()->editorNumber, "5");
        f.btnSave->click();
        EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
        EXPECT_GT(f.CurrentActId(), 0);
        actId = f.CurrentActId();
        addressId = Scalar(QString("select actd_addressid from actdoc where actd_id=%1").arg(actId)).toInt();
        return f;
    }

    // What a clerk changes in the stored act: an article more, a follow-up
    // number, the address's number and block, and a witness.
    void ChangeEverything(TfrmAct& f)
    {
        f.btnEdit->click();
        ASSERT_TRUE(f.InEdit());
        AddArticle(*f.Articles(), "21", "4");
        TypeInGrid(f.AddDocs()->cxVGAddDocs, f.AddDocs()->cxvgeExplNum, "О-31");
        TypeInGrid(f.Address()->vgAddress, f.Address()->editorNumber, "17");
        TypeInGrid(f.Address()->vgAddress, f.Address()->editorBlock, "204");
        Type(f.edSecWitnName, "Второ Лице");
    }

    QString Articles()
    {
        return Scalar(QString("select string_agg(da_chlen || '/' || da_tochka, ',' order by da_chlen::int) from docarticles where da_docid=%1").arg(actId));
    }
    QString Stored()
    {
        return Scalar(QString("select concat_ws('|', coalesce(a.actd_explainnumber, ''), coalesce(a.actd_secwitnname, ''), "
                              "coalesce(d.adr_number, ''), coalesce(d.adr_block, '')) "
                              "from actdoc a left join addresses d on d.adr_id = a.actd_addressid where a.actd_id=%1").arg(actId));
    }

    int actId = 0, addressId = 0;
};

} // namespace

TEST_F(ActEditSave, AChangedActIsStoredAtOnceOrOnTheSecondPressAfterAFailure)
{
    const struct Case {
        const char* name;
        TFailure failure;
        const char* number;
    } cases[] = {
        {"succeeding", fNone, "АУ-30001"},
        {"failing at the commit", fAtCommit, "АУ-30002"},
        {"failing in the last statement", fLastStatement, "АУ-30003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure != fNone) {
            // a fresh database state for the trigger of this case
            Exec("drop trigger if exists act_fail_once on actdoc");
            Exec("drop function if exists act_fail_once() cascade");
            Exec("drop sequence if exists act_fail_once");
        }
        dialogs->ClearRecords();
        TfrmAct& f = StoredAct(QString::fromUtf8(c.number));
        ASSERT_EQ(Articles(), "12/3");
        ChangeEverything(f);
        if (c.failure != fNone) {
            InjectOnce(c.failure);
            dialogs->Answer(tbx::mrOk, "Грешка при запис на документ :\r");
            f.btnSave->click();
            EXPECT_TRUE(dialogs->Last().Text.contains("сървърът отказа записа")) << dialogs->Last().Text.toStdString();
            EXPECT_FALSE(Db().InTransaction());
            EXPECT_TRUE(f.InEdit()) << "the form stays in edit with what the clerk changed";
            EXPECT_EQ(Articles(), "12/3") << "nothing of the failed save is stored";
            EXPECT_EQ(Stored(), "||5|");
            EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(actId)), 1);
            EXPECT_EQ(f.Articles()->ArticleCount(), 2);
            dialogs->ClearRecords();
        }
        f.btnSave->click();
        EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
        EXPECT_FALSE(f.InEdit());
        EXPECT_EQ(Articles(), "12/3,21/4") << "the article added before the failure, stored once";
        EXPECT_EQ(Stored(), "О-31|Второ Лице|17|204");
        EXPECT_EQ(Scalar(QString("select actd_addressid from actdoc where actd_id=%1").arg(actId)).toInt(), addressId)
            << "the act's own address row was changed, not a new one made";
        // the form shows what is stored
        EXPECT_EQ(f.Articles()->ArticleCount(), 2);
        EXPECT_EQ(f.AddDocs()->cxvgeExplNum->Value().toString(), "О-31");
        EXPECT_EQ(f.Address()->editorBlock->Value().toString(), "204");
        // a third press after the save writes nothing twice
        f.btnEdit->click();
        f.btnSave->click();
        EXPECT_EQ(Count("docarticles", QString("da_docid=%1").arg(actId)), 2);
    }
}

TEST_F(ActEditSave, ANewActFailingAtTheCommitIsRegisteredWholeOnTheSecondPress)
{
    TfrmAct& f = NewForm();
    f.SetShowMode(2);
    FillGoodAct(f);
    AddArticle(*f.Articles(), "21", "4");
    TypeInGrid(f.AddDocs()->cxVGAddDocs, f.AddDocs()->cxvgeExplNum, "О-31");
    TypeInGrid(f.Address()->vgAddress, f.Address()->editorNumber, "17");
    const long long docs = Count("documents"), adrs = Count("addresses"), cors = Count("coresp");
    InjectOnce(fAtCommit);
    dialogs->Answer(tbx::mrOk, "сървърът отказа записа");
    f.btnSave->click();
    EXPECT_EQ(f.ShowMode(), 2);
    EXPECT_EQ(f.CurrentActId(), 0);
    EXPECT_EQ(f.CorId(), 0) << "the correspondent made in the failed registration is gone";
    EXPECT_EQ(Count("documents"), docs);
    EXPECT_EQ(Count("addresses"), adrs);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_EQ(f.Address()->CurrentAddressId(), 0) << "no current address that was rolled back";

    f.btnSave->click();
    EXPECT_EQ(dialogs->Calls().size(), 1u) << dialogs->Texts().join(" | ").toStdString();
    actId = f.CurrentActId();
    ASSERT_GT(actId, 0);
    EXPECT_EQ(f.ShowMode(), 1);
    EXPECT_EQ(Count("documents"), docs + 1);
    EXPECT_EQ(Count("addresses"), adrs + 1);
    EXPECT_EQ(Count("coresp"), cors + 1);
    EXPECT_EQ(Articles(), "12/3,21/4");
    EXPECT_EQ(Scalar(QString("select concat_ws('|', a.actd_explainnumber, d.adr_number, a.actd_firstwitnname) from actdoc a "
                             "left join addresses d on d.adr_id = a.actd_addressid where a.actd_id=%1").arg(actId)),
              "О-31|17|Стоян Стоянов");
}

TEST_F(ActEditSave, TheEditSaveWritesTheCommitDateOnlyWhenItChanged)
{
    TfrmAct& f = StoredAct();
    // another clerk corrects the commit date meanwhile
    Exec(QString("update actdoc set actd_commitdate = '2026-01-20 08:15' where actd_id=%1").arg(actId));
    f.btnEdit->click();
    Type(f.edCarNumber, "СА9999ВВ");
    f.btnSave->click();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const QString commit = QString("select to_char(actd_commitdate, 'YYYY-MM-DD HH24:MI') from actdoc where actd_id=%1").arg(actId);
    EXPECT_EQ(Scalar(commit), "2026-01-20 08:15") << "a column nobody changed here is not overwritten";
    EXPECT_EQ(Scalar(QString("select actd_carnumber from actdoc where actd_id=%1").arg(actId)), "СА9999ВВ");

    // the clerk changes the time: the date and the time are written together
    f.btnEdit->click();
    f.dtpCommitTime->setTime(QTime(19, 5));
    f.btnSave->click();
    EXPECT_EQ(Scalar(commit), "2026-01-20 19:05");
    // and the date
    f.btnEdit->click();
    f.dtpCommitDate->setFocus();
    f.dtpCommitDate->UserSetDate(tbx::EncodeDate(2026, 1, 18));
    f.btnSave->click();
    EXPECT_EQ(Scalar(commit), "2026-01-18 19:05");
}

// An edit checks what it changes as a new act is checked: a commit date
// after today is refused there too, and nothing is written.
TEST_F(ActEditSave, AnEditedCommitDateAfterTodayIsRefused)
{
    TfrmAct& f = StoredAct();
    const QString commit = QString("select to_char(actd_commitdate, 'YYYY-MM-DD') from actdoc where actd_id=%1").arg(actId);
    const QString before = Scalar(commit);
    f.btnEdit->click();
    f.dtpCommitDate->setFocus();
    f.dtpCommitDate->SetDate(tbx::Date() + 1.0);
    f.mmViolDescr->setFocus();
    f.btnSave->click();
    ASSERT_FALSE(dialogs->Blinks().empty());
    EXPECT_EQ(dialogs->Blinks().back().Control, "dtpCommitDate");
    EXPECT_EQ(dialogs->Blinks().back().Text, "Датата на извършване не може да бъде след днешната!");
    EXPECT_EQ(Scalar(commit), before);
    EXPECT_FALSE(f.btnSave->isHidden()) << "the act stays in its edit";
}
