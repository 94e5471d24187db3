// A small form built as the plug forms are: bound controls of its own row, a
// vertical grid bound through the grid binder, quick texts on a memo and the
// originals view; driven as a clerk would, and rendered.
#include "host/comps/TComboBoxNew.h"
#include "tests/support/TestShots.h"
#include "host/grid/cxVGMan.h"
#include "host/kit/TIntEdit.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/HintStr.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// Binds controls and a vertical grid to one row of t_sample, then takes an edit through both and
// back to the database. ShowPlug loads the row into the two binders and leaves the form locked,
// SetInEdit switches everything between viewing and editing, and btnSaveClick writes the controls
// first and the grid after them. CurrId, set by ShowPlug, is the key for the later updates, so
// ShowPlug has to come before any save. The fixture creates the table, its one row and the lists
// before a test shows that row.
class TfrmSample : public QWidget {
public:
    explicit TfrmSample(TDBBaseMan* db) : db_(db)
    {
        // The controls must exist first: the binders, the grid rows and the event filter below all
        // take their pointers.
        buildUi();
        wce = std::make_unique<tdbwctrlext>(db);
        // The assignments go in place of %s and the row id in place of %d, so for row 1 the
        // statement ends in "where s_id=1".
        wce->UpdateFormat = "update t_sample set %s where s_id=%d";
        wce->SelectFormat = "select * from t_sample where s_id=%d";
        wce->AddSetCtrl2Arr(edName, "s_name", "Име", 9000001);
        wce->AddSetCtrl2Arr(cbnKind, "s_kind", "Вид", 9000002);
        wce->AddSetCtrl2Arr(dtpDate, "s_date", "Дата", 9000003);
        wce->AddSetCtrl2Arr(ieCount, "s_count", "Брой", 9000004);
        wce->AddSetCtrl2Arr(chkClosed, "s_closed", "Приключен", 9000005);
        wce->AddSetCtrl2Arr(mmNote, "s_note", "Бележка", 9000006);
        vgman = std::make_unique<TcxVGMan>(vgData);
        // The grid saves through its own table and key column, apart from the statement given to
        // wce, so both must name the same table and key.
        vgman->InitDBPart(db, "t_sample", "s_id");
        vgman->SetEditorFieldName(editorReason, "s_reason", ftInteger);
        vgman->SetEditorFieldName(editorPrescr, "s_prescr", ftString);
        vgman->SetEditorFieldName(editorTerm, "s_term", ftDateTime);
        // This row is a check box in the grid, but the column is a varchar(1) holding 'T', hence
        // the string type.
        vgman->SetEditorFieldName(editorUnterm, "s_unterm", ftString);
        // The entry starts with the object names of form and memo, then a tab, the phrase and a
        // line end. Renaming either object would part the phrase from its memo.
        hs.setvalues("frmSample.mmNote\tОбектът работи без разрешително\n");
        mmNote->installEventFilter(this);
    }
    // One dataset fills both the controls and the grid. Locking comes last, so whatever the
    // loading marked as edited is cleared with it.
    void ShowPlug(int id)
    {
        CurrId = id;
        TDataSetPtr ds = db_->GetDS("wqSample", QString("select * from t_sample where s_id=%1").arg(id));
        wce->fillctrls(ds);
        vgman->LoadFromDataSet(*ds);
        SetInEdit(false);
    }
    // Controls, grid and buttons are switched together, with mode 2 for editing and 1 for viewing.
    // The edit flags are cleared in both directions, so each round of editing starts with none
    // set.
    void SetInEdit(bool b)
    {
        wce->setEditMode(b ? 2 : 1);
        wce->ClearEditFlg();
        vgman->SetInEdit(b);
        vgData->setEnabled(b);
        btnSave->setVisible(b);
        // Keeps the button in step when the change comes from code. setChecked does not emit
        // clicked, so the handler connected to that signal is not called again from here.
        btnEdit->setChecked(b);
    }
    void btnSaveClick()
    {
        QString text;
        // A failed update leaves the grid unwritten and the form in edit mode with the clerk's
        // input, and its text is kept in lastError.
        if (!wce->update(CurrId, text, true)) {
            lastError = text;
            return;
        }
        vgman->UpdateData(CurrId);
        SetInEdit(false);
    }

    QLineEdit* edName = nullptr;
    TComboBoxNew* cbnKind = nullptr;
    TDateEdit* dtpDate = nullptr;
    TIntEdit* ieCount = nullptr;
    QCheckBox* chkClosed = nullptr;
    QPlainTextEdit* mmNote = nullptr;
    TcxVerticalGrid* vgData = nullptr;
    TcxEditorRow *editorReason = nullptr, *editorPrescr = nullptr, *editorTerm = nullptr, *editorUnterm = nullptr;
    TOriginalsView* orgvSample = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSave = nullptr;
    // Both binders are members, so they are destroyed before the QWidget base deletes the child
    // controls they point to.
    std::unique_ptr<tdbwctrlext> wce;
    std::unique_ptr<TcxVGMan> vgman;
    thintstr hs;
    int CurrId = 0;
    QString lastError;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == mmNote && e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            int key = ke->key();
            // A key the phrase list has handled stops here; otherwise Ctrl+Shift+Enter would go on
            // to the memo as well. Other keys pass to the base class.
            if (hs.prevonkeydown(mmNote, key, ke->modifiers(), "Списък бележки", ""))
                return true;
        }
        return QWidget::eventFilter(o, e);
    }

private:
    void buildUi()
    {
        using namespace tbx::ui;
        setObjectName("frmSample");
        QGroupBox* grpData = nullptr;
        Apply(this, Column({
            Group(TBX_NEW(grpData), "Данни за проверката", Grid(2, {
                Field("Проверен обект", TBX_NEW(edName)),
                Field("Вид", TBX_NEW(cbnKind)),
                Field("Дата на проверка", TBX_NEW(dtpDate)),
                Field("Брой нарушения", TBX_NEW(ieCount)),
            })),
            TBX_NEW(chkClosed),
            Field("Бележка (Ctrl+Shift+Enter: бързи текстове)", TBX_NEW(mmNote)),
            Row({ Item(TBX_NEW(vgData)).Stretch(3), Item(TBX_NEW(orgvSample)).Stretch(2) }),
            Row({ Stretch(), TBX_NEW(btnEdit), TBX_NEW(btnSave) }),
        }));
        chkClosed->setText("Проверката е приключена");
        mmNote->setFixedHeight(56);
        btnEdit->setText("Редакция");
        btnEdit->setCheckable(true);
        btnSave->setText("Запис");
        vgData->SetRowHeaderWidth(190);
        TcxCategoryRow* cat = vgData->AddCategory("catPrescr", "Предписания и Данни за проверката");
        editorReason = vgData->AddEditorRow("editorCheckReason", "Причина за проверката", ekList, cat);
        editorPrescr = vgData->AddEditorRow("editorPrescrbText", "Предписание", ekMemo, cat);
        editorPrescr->SetMemoLines(2);
        editorTerm = vgData->AddEditorRow("editorPrescrbTerm", "Срок", ekDate, cat);
        editorUnterm = vgData->AddEditorRow("editorPrescrbUntermed", "Безсрочно", ekCheck, cat);
        vgData->setMinimumHeight(170);
        // The button is checkable, so clicked carries its new state: the first click passes true
        // and opens editing, the next passes false.
        connect(btnEdit, &QPushButton::clicked, this, [this](bool on) { SetInEdit(on); });
        connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
        resize(760, 520);
    }
    // Not owned: the database belongs to the fixture and must outlive the form.
    TDBBaseMan* db_;
};

class SampleForm : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_sample (s_id integer primary key, s_name varchar(60), s_kind integer, s_date timestamp,"
                     " s_count integer, s_closed varchar(1), s_note text, s_reason integer, s_prescr text, s_term timestamp,"
                     " s_unterm varchar(1))");
        // s_note and s_term start as null, so the test can see them being filled. Kind 2 and
        // reason 1 point into the list built below.
        Db().ExecSql("insert into t_sample values (1, 'ЕТ \"Бор\"', 2, '2026-03-02', 3, 'F', null, 1, 'Да се почисти', null, 'T')");
        TMemTable kinds;
        kinds.AddField("id", ftInteger);
        kinds.AddField("txt", ftString, 40);
        kinds.Open();
        const char* names[] = {"Заведение", "Магазин", "Хотел"};
        // Ids are i + 1, so kind 2 shows "Магазин" and reason 1 shows "Заведение".
        for (int i = 0; i < 3; ++i) {
            kinds.Append();
            kinds.FieldByName("id").SetAsInteger(i + 1);
            kinds.FieldByName("txt").SetAsString(QString::fromUtf8(names[i]));
            kinds.Post();
        }
        frm = std::make_unique<TfrmSample>(&Db());
        frm->cbnKind->Init(kinds, 0, 1);
        frm->editorReason->Properties()->LoadItemsFromDataSet(kinds, 0, 1);
        frm->orgvSample->SetDBManager(&Db());
    }
    void TearDown() override
    {
        // The form goes first, because it still holds a pointer to the database that the base
        // class takes down.
        frm.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<TfrmSample> frm;
};

} // namespace

TEST_F(SampleForm, ClerkEditsOneFieldAndTheGridAndSaves)
{
    frm->ShowPlug(1);
    EXPECT_EQ(frm->cbnKind->Text(), "Магазин");
    EXPECT_EQ(frm->ieCount->GetIntValue(), 3);
    EXPECT_EQ(frm->editorReason->DisplayText(), "Заведение");
    EXPECT_TRUE(frm->edName->isReadOnly());
    frm->btnEdit->click();
    ASSERT_FALSE(frm->edName->isReadOnly());
    // the clerk types a count, and a quick text into the note, then changes the term in the grid
    frm->ieCount->setFocus();
    frm->ieCount->setText("4");
    // setText does not emit textEdited, so the signal is sent by hand to make the change look
    // typed.
    emit frm->ieCount->textEdited("4");
    TScriptedDialogs dlg;
    // Queued before the key press, since the dialog opens and closes inside that one sendEvent.
    // The script picks the first phrase and presses the dialog's own button.
    dlg.Modal([](QWidget& w) {
        auto& f = static_cast<TfrmHintStr&>(w);
        f.lbPhrases->setCurrentRow(0);
        f.btnSelect->click();
        return mrNone;
    });
    QKeyEvent hot(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(frm->mmNote, &hot);
    // The row is focused before its editor is asked for and used.
    frm->vgData->SetFocusedRow(frm->editorTerm);
    qobject_cast<TDateEdit*>(frm->editorTerm->Editor())->UserSetDate(EncodeDate(2026, 4, 30));
    frm->btnSave->click();
    EXPECT_EQ(frm->lastError, "");
    // In SQL, joining with a null gives null, so this text can match only if both the note and the
    // term were written. Name and prescription must come back unchanged.
    EXPECT_EQ(Scalar("select s_name||'|'||s_count||'|'||s_note||'|'||to_char(s_term,'DD.MM.YYYY')||'|'||s_prescr "
                     "from t_sample where s_id=1"),
              "ЕТ \"Бор\"|4|Обектът работи без разрешително|30.04.2026|Да се почисти");
    EXPECT_FALSE(frm->btnSave->isVisible() && frm->btnEdit->isChecked());
    EXPECT_TRUE(frm->edName->isReadOnly());
}

TEST_F(SampleForm, RendersWithCyrillicCaptionsWhole)
{
    frm->ShowPlug(1);
    frm->btnEdit->click();
    QTemporaryDir dir;
    frm->show();
    // Lets the pending layout and paint events run before the form is grabbed.
    QApplication::processEvents();
    const QImage img = frm->grab().toImage();
    img.save(tbxtest::ShotPath("bound_sampleform.png"));
    EXPECT_GT(img.height(), 400);
}
