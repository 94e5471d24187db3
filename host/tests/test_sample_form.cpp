// A small form built from every UI piece of the host, driven as a clerk
// would: fields typed and chosen, checks that blink, a confirmation, a grid
// chooser, an export, a sheet lent to the host. It is also drawn to a picture
// (/tmp/tbx_sample_form.png) to look at.
#include "host/common/Blink.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "host/common/CheckLists.h"
#include "host/common/KeyFilters.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TDBHintGrid.h"
#include "host/comps/TNewB.h"
#include "host/kit/TIntEdit.h"
#include "platform/data/MemTable.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tbx;

namespace {

// Builds a two-page form over two in-memory tables and drives it through its own buttons, with the
// dialogs answered by a script. The constructor fills the tables first, because the combos and the
// grid are then bound to them. Each button runs a member handler that reads the public controls
// directly, so the test can set a control and click. The docs table is shared by the grid, the
// chooser and the save, and its current row carries the choice from the chooser to the name field.
// The test is one long session in which later steps rely on values left by earlier ones.
class TfrmSample : public QWidget {
public:
    TPageControl* pgc = nullptr;
    QWidget* tsNewDoc = nullptr;
    QWidget* tsSearch = nullptr;
    QGroupBox* grpReg = nullptr;
    QLineEdit* edNumber = nullptr;
    TDateEdit* dtpDate = nullptr;
    TComboBoxNew* cbnRajon = nullptr;
    TComboBoxDB* cbnType = nullptr;
    QLineEdit* edName = nullptr;
    QToolButton* sbObject = nullptr;
    QLineEdit* edEGN = nullptr;
    TIntEdit* edGloba = nullptr;
    TBetterGroupBox* grpAddress = nullptr;
    QLineEdit* edStreet = nullptr;
    TDBHintGrid* grdDocs = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExport = nullptr;
    QToolButton* sbReject = nullptr;
    QGroupBox* grpSearch = nullptr;
    QLineEdit* edSrcName = nullptr;
    TNewB* nbSrcName = nullptr;
    TComboBoxNew* cbnSrcTypes = nullptr;
    TBetterGroupBox* bgbFields = nullptr;
    TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    std::shared_ptr<TMemTable> docs = std::make_shared<TMemTable>();
    std::shared_ptr<TMemTable> types = std::make_shared<TMemTable>();
    // Changed by sbRejectClick when the reason is long enough; a short one leaves the earlier
    // value in place.
    QString rejectReason;

    TfrmSample()
    {
        setObjectName("frmSample");
        setWindowTitle("Глоба с фиш");
        loadLists();
        buildUi();
    }

    void loadLists()
    {
        docs->AddField("fd_id", ftInteger);
        docs->AddField("fd_num", ftString, 20);
        docs->AddField("fd_name", ftString, 100);
        docs->AddField("fd_date", ftDate);
        docs->AddField("fd_globa", ftFloat);
        docs->Open();
        const struct { int id; const char* num; const char* name; TDateTime d; double g; } rows[] = {
            {1, "Ф-000101", "Иван Петров Иванов", EncodeDate(2026, 11, 3), 50},
            {2, "Ф-000102", "Мария Стоянова", EncodeDate(2026, 11, 17), 100},
            {3, "Ф-000103", "ЕТ „Златна рибка“", EncodeDate(2026, 12, 1), 300}};
        for (const auto& r : rows) {
            docs->Append();
            docs->FieldByName("fd_id").SetAsInteger(r.id);
            docs->FieldByName("fd_num").SetAsString(r.num);
            docs->FieldByName("fd_name").SetAsString(QString::fromUtf8(r.name));
            docs->FieldByName("fd_date").SetAsDateTime(r.d);
            docs->FieldByName("fd_globa").SetAsFloat(r.g);
            docs->Post();
        }
        // The id is marked not visible, yet btnSaveClick still fills it by name, so the field has
        // to stay.
        docs->FieldByName("fd_id").SetVisible(false);
        docs->FieldByName("fd_num").SetDisplayLabel("№ на фиш");
        docs->FieldByName("fd_name").SetDisplayLabel("Нарушител");
        docs->FieldByName("fd_date").SetDisplayLabel("Дата");
        docs->FieldByName("fd_globa").SetDisplayLabel("Глоба, лв.");

        types->AddField("id", ftInteger);
        types->AddField("text", ftString, 100);
        types->Open();
        // The ids 3, 5 and 7 differ from the positions 0, 1 and 2, so a mix-up of id and position
        // shows up: Set_ID(5) must give the second text.
        const std::pair<int, const char*> t[] = {{3, "Паркиране"}, {5, "Търговия на открито"}, {7, "Замърсяване"}};
        for (auto [id, text] : t) {
            types->Append();
            types->FieldByName("id").SetAsInteger(id);
            types->FieldByName("text").SetAsString(QString::fromUtf8(text));
            types->Post();
        }
    }

    void buildUi()
    {
        using namespace tbx::ui;
        // The widget members are null until this call has run, so every setText, Init and connect
        // below has to come after it.
        Apply(this, Column({
            Pages(TBX_NEW(pgc), {
                Page(TBX_NEW(tsNewDoc), "Въвеждане на нова глоба с фиш", Column({
                    Group(TBX_NEW(grpReg), "Регистрационни данни", Grid(2, {
                        Field("№ на фиш", TBX_NEW(edNumber)),
                        Field("Дата", TBX_NEW(dtpDate)),
                        Field("Район", TBX_NEW(cbnRajon)),
                        Field("Вид глоба", TBX_NEW(cbnType)),
                        Field("Нарушител", Row({TBX_NEW(edName), TBX_NEW(sbObject)})),
                        Field("ЕГН", TBX_NEW(edEGN)),
                        Field("Глоба", Row({TBX_NEW(edGloba), Label("лв."), Stretch()})),
                    })),
                    Group(TBX_NEW(grpAddress), "Място на нарушението", Form({
                        Field("Бул./Ул.", TBX_NEW(edStreet)),
                    })),
                    Item(TBX_NEW(grdDocs)).Stretch(1),
                    Row({TBX_NEW(sbReject), Stretch(), TBX_NEW(btnExport), TBX_NEW(btnSave)}),
                })),
                Page(TBX_NEW(tsSearch), "Търсене", Column({
                    Group(TBX_NEW(grpSearch), "Търсене на глоби с фиш", Form({
                        Field("Нарушител", Row({TBX_NEW(edSrcName), TBX_NEW(nbSrcName)})),
                        Field("Вид глоба", TBX_NEW(cbnSrcTypes)),
                    })),
                    Group(TBX_NEW(bgbFields), "Включване на допълнителни полета за Глоби с фиш", Column({
                        TBX_NEW(clbFields),
                        Row({TBX_NEW(sbSelectAll), TBX_NEW(sbDeselectAll), TBX_NEW(sbReverseSelect), Stretch()}),
                    })),
                    Stretch(),
                })),
            }),
        }));
        sbObject->setText("...");
        sbObject->setToolTip("Избор на нарушител от списъка");
        sbReject->setText("Анулиране");
        btnSave->setText("Запис");
        btnExport->setText("Към Ексел");
        sbSelectAll->setText("  Всички");
        sbDeselectAll->setText("Изчисти");
        sbReverseSelect->setText("Обратно");
        edNumber->setMaxLength(20);
        // The filter is tested with typed keys: "80a01-011234" sent key by key leaves "8001011234"
        // in the field.
        SetKeyFilter(edEGN, kfOnlyDigit);

        // The district ids start at 1, and checkdata takes a negative id as nothing chosen.
        cbnRajon->SetItems({{1, "Одесос"}, {2, "Приморски"}, {3, "Младост"}, {4, "Владислав Варненчик"}});
        // 0 and 1 are the positions of id and text in types, in the order loadLists added them.
        // Swapping those AddField calls would swap key and caption in both combos. This combo gets
        // the shared table itself, and the test relies on a choice moving the current record of
        // that table.
        cbnType->Init(types, 0, 1);
        cbnSrcTypes->Init(*types, 0, 1);
        cbnSrcTypes->SetCheckBoxes(true);
        grdDocs->SetDataSet(docs);
        grdDocs->SetColumnHint("fd_name", "Лице или фирма, на които е съставен фишът");
        grdDocs->setMinimumHeight(130);
        clbFields->SetColumns(3);
        const char* fields[] = {"Номер на фиш", "Дата", "Нарушител", "Вид глоба", "Глоба", "Район",
                                "Адрес", "Описание", "Съставил"};
        // The bound 9 must equal the length of the fields array: a larger one reads past its end,
        // a smaller one drops names. The ids run from 100 to 108, apart from the positions 0 to 8,
        // so the id lists in the test cannot be mistaken for positions.
        for (int i = 0; i < 9; ++i)
            clbFields->AddItem(QString::fromUtf8(fields[i]), 100 + i);
        clbFields->setMinimumHeight(80);

        connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
        connect(sbReject, &QToolButton::clicked, this, [this] { sbRejectClick(); });
        connect(sbObject, &QToolButton::clicked, this, [this] { sbObjectClick(); });
        connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
        // Folding puts the street into the caption and unfolding puts the plain title back. The
        // title therefore stands in three places, the layout above, the Restored handler and
        // grpAddressMinimize, and the three texts must agree.
        connect(grpAddress, &TBetterGroupBox::Minimized, this, [this] { grpAddressMinimize(); });
        connect(grpAddress, &TBetterGroupBox::Restored, this, [this] { grpAddress->SetCaption("Място на нарушението"); });
        connect(sbSelectAll, &QToolButton::clicked, this, [this] { clbSelectAllChecks(clbFields); });
        connect(sbDeselectAll, &QToolButton::clicked, this, [this] { clbClearSelectedChecks(clbFields); });
        connect(sbReverseSelect, &QToolButton::clicked, this, [this] { clbReverseChecks(clbFields); });
    }

    // Checks number, date and district in that order and stops at the first that fails, so one
    // save gives at most one warning. The first three saves in the test depend on this order.
    bool checkdata()
    {
        // Spaces at the ends do not count towards the length: "Ф-000104" has 8 characters and
        // passes, while four characters inside blanks fail.
        if (edNumber->text().trimmed().size() < 5) {
            BlinkControl(edNumber, "Въведете номер на фиша!", 255, 3);
            return false;
        }
        // A display format of a single space stands for a date not yet entered. Once the test has
        // set a date through UserSetDate, the next save gets past this check and stops at the
        // district.
        if (dtpDate->DisplayFormat() == " ") {
            BlinkControl(dtpDate, "Не сте въвели дата на въвеждане на фиша", 255, 3);
            return false;
        }
        if (cbnRajon->Get_ID() < 0) {
            BlinkControl(cbnRajon, "Изберете район", 255, 3);
            return false;
        }
        return true;
    }

    // Both early returns come before docs->Append, so a failed check or a declined question leaves
    // the table untouched. An exception from any step ends in a message to the clerk instead of
    // leaving the handler.
    void btnSaveClick()
    {
        try {
            if (!checkdata())
                return;
            // Any result other than mrYes counts as a refusal.
            if (MessageDlg("Да се запише ли глобата с фиш?", mtConfirmation, mbYes | mbNo, 0) != mrYes)
                return;
            docs->Append();
            docs->FieldByName("fd_id").SetAsInteger(docs->RecordCount());
            docs->FieldByName("fd_num").SetAsString(edNumber->text());
            docs->FieldByName("fd_name").SetAsString(edName->text());
            docs->FieldByName("fd_date").SetAsDateTime(dtpDate->Date());
            // The edit gives a whole number and the field is a float, so 150 is read back as
            // 150.0.
            docs->FieldByName("fd_globa").SetAsFloat(edGloba->GetIntValue());
            docs->Post();
            // The row was written to the table directly, not through the grid; the test expects
            // the grid to have gone from 3 rows to 4 after this.
            grdDocs->Refresh();
            // Success uses the same blink as the warnings and is told apart by its colour value
            // and by 4 blinks instead of 3. The test reads both.
            BlinkControl(edName, "Генерирано е задължение в Ревента  на " + edName->text(), 32768, 4);
        } catch (const std::exception& e) {
            ShowMessage("Грешка при запис на документ :\r" + ExceptionText(e));
        }
    }

    void sbRejectClick()
    {
        QString reason;
        InputQuery("Причина за анулиране", "причина", reason);
        // The length alone decides: an empty text or "abc" blinks and returns, while five
        // characters are enough to be kept.
        if (reason.size() < 5) {
            BlinkControl(sbReject, "Къса причина", 255, 3);
            return;
        }
        rejectReason = reason;
    }

    // The chooser works on docs itself, so after a confirmed choice the current record is the
    // chosen one and its name can be read at once.
    void sbObjectClick()
    {
        if (DTGridDLG(*docs, "Избор на нарушител", "Изберете ред и натиснете \"OK\"", {600, {}}))
            edName->setText(docs->FieldByName("fd_name").AsString());
        // Record numbers count from 1 and grid rows from 0: the third record has RecNo 3 and
        // becomes grid row 2. This runs after a cancelled choice too, so grid and table point at
        // the same row either way.
        grdDocs->SetCurrentDataRow(docs->RecNo() - 1);
    }

    void btnExportClick()
    {
        tSaveDialog sd;
        // The test names the file "глоби" without an extension and expects "глоби.xlsx", which
        // comes from this setting.
        sd.DefaultExt = ".xlsx";
        sd.Filter = "Excel|*.xlsx";
        if (sd.Execute())
            ExportGridToExcel(*grdDocs, sd.FileName, "Глоби");
    }

    // An empty street leaves the plain title, so no lone colon hangs at its end; otherwise the
    // title, " : " and the street are joined.
    void grpAddressMinimize()
    {
        QString caption = "Място на нарушението";
        if (!edStreet->text().isEmpty())
            caption += " : " + edStreet->text();
        grpAddress->SetCaption(caption);
    }
};

// Sends one key press for each character, so key filters and the control's own key handling take
// part, which setText would bypass. The key code is 0 and the character travels in the event's
// text, so code that looks at the key code alone would not recognise it.
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST(UiPiecesSampleForm, AClerkFillsChecksSavesChoosesExportsAndTheFormIsDrawn)
{
    // Declared before the form, so it is destroyed after it and covers each dialog the form may
    // open. Answers have to be queued before the click that needs them, because the click does not
    // return until the dialog is done.
    TScriptedDialogs dlg;
    TfrmSample f;
    // The form gets a fixed size and is really shown, because the later checks on visibility and
    // geometry need a laid-out window.
    f.resize(760, 640);
    f.show();

    // Saving an empty form blinks the number first.
    f.btnSave->click();
    // An ASSERT, not an EXPECT, because the next lines index the first blink and must not run on
    // an empty list.
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "edNumber");
    EXPECT_EQ(dlg.Blinks()[0].Colour, 255);

    typeText(f.edNumber, "Ф-000104");
    f.btnSave->click();
    // Blinks pile up over the whole session, so from here on the newest one is read.
    EXPECT_EQ(dlg.Blinks().back().Control, "dtpDate");
    EXPECT_EQ(dlg.Blinks().back().Text, "Не сте въвели дата на въвеждане на фиша");

    f.dtpDate->UserSetDate(EncodeDate(2026, 12, 18));
    f.btnSave->click();
    EXPECT_EQ(dlg.Blinks().back().Control, "cbnRajon");

    f.cbnRajon->Set_ID(2);
    f.cbnType->Set_ID(5);
    // Choosing by id has moved the shared types table to the record with id 5.
    EXPECT_EQ(f.types->FieldByName("text").AsString(), "Търговия на открито");
    typeText(f.edEGN, "80a01-011234");
    EXPECT_EQ(f.edEGN->text(), "8001011234");
    f.edGloba->SetIntValue(150);

    // The offender is chosen from the grid; the chosen row stays current.
    dlg.ChooseRow(2, "Изберете ред");
    // The scripted row counts from 0, so row 2 is the third record loaded.
    f.sbObject->click();
    EXPECT_EQ(f.edName->text(), "ЕТ „Златна рибка“");
    EXPECT_EQ(f.grdDocs->CurrentDataRow(), 2);

    // Declining the confirmation writes nothing; confirming adds the row.
    dlg.Answer(mrNo, "Да се запише ли");
    // All checks pass by now, so this click gets as far as the question and the scripted refusal
    // is used up here.
    f.btnSave->click();
    EXPECT_EQ(f.docs->RecordCount(), 3);
    dlg.Answer(mrYes, "Да се запише ли");
    f.btnSave->click();
    ASSERT_EQ(f.docs->RecordCount(), 4);
    EXPECT_EQ(f.grdDocs->RowCount(), 4);
    // The new row was appended at the end, so the table is moved there before its fields are read.
    f.docs->Last();
    EXPECT_EQ(f.docs->FieldByName("fd_num").AsString(), "Ф-000104");
    EXPECT_EQ(f.docs->FieldByName("fd_globa").AsFloat(), 150.0);
    EXPECT_EQ(dlg.Blinks().back().Colour, 32768);
    EXPECT_EQ(dlg.Blinks().back().Count, 4);

    // A short reason blinks on the button; a good one is kept.
    dlg.Input("abc").Input("грешно съставен");
    // The two queued inputs are used in order: this click takes the three-letter one and the
    // second click takes the good one.
    f.sbReject->click();
    EXPECT_EQ(dlg.Blinks().back().Control, "sbReject");
    EXPECT_EQ(dlg.Blinks().back().Text, "Къса причина");
    f.sbReject->click();
    EXPECT_EQ(f.rejectReason, "грешно съставен");

    // Export of the grid to a workbook the clerk names.
    QTemporaryDir dir;
    dlg.File(dir.filePath("глоби"));
    f.btnExport->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("глоби.xlsx")));

    // The address box folds with the address in its caption.
    f.edStreet->setText("бул. Сливница 12");
    // Folding from code must raise the same Minimized signal as the clerk's own click, since the
    // caption is built in its handler.
    f.grpAddress->SetMinimized(true);
    EXPECT_EQ(f.grpAddress->Caption(), "Място на нарушението : бул. Сливница 12");

    // The search sheet: a match button, a ticked type list and the field list.
    f.nbSrcName->click();
    EXPECT_EQ(f.nbSrcName->State(), 1);
    f.cbnSrcTypes->SetCheckedItemsbyids("3,7");
    EXPECT_EQ(f.cbnSrcTypes->GetCheckedIds(), "3,7");
    f.sbSelectAll->click();
    EXPECT_EQ(clbGetCheckedIds(f.clbFields), "100,101,102,103,104,105,106,107,108");
    // All nine entries are ticked at this point, so reversing leaves none and the id list is
    // empty.
    f.sbReverseSelect->click();
    EXPECT_EQ(clbGetCheckedIds(f.clbFields), "");

    // The host docks the search sheet and gives it back.
    {
        // The host lives only to the closing brace. Its destruction must hand the sheet back and
        // not delete it with its other children, as f.tsSearch is used again below.
        QWidget host;
        new QVBoxLayout(&host);
        Lend(f.tsSearch, &host);
        EXPECT_EQ(f.pgc->count(), 1);
    }
    EXPECT_EQ(f.pgc->count(), 2);
    EXPECT_EQ(f.pgc->tabText(1), "Търсене");

    // The picture: the input sheet with a red hint on the number.
    dlg.SetShowBlinks(true);
    f.grpAddress->SetMinimized(false);
    // Date and district are still set, but the number is checked first, so emptying it alone
    // brings the blink back to edNumber.
    f.edNumber->clear();
    f.btnSave->click();
    const QPixmap shot = f.grab();
    EXPECT_TRUE(shot.save(tbxtest::ShotPath("sample_form.png")));
    // The hint is on top, right at the number, and covers neither it nor any other field.
    auto* hint = f.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // The search covered direct children of the form alone, so captions inside the pages are not
    // found by mistake. The pointer is used down to the end of the test, hence the ASSERT.
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Въведете номер на фиша!");
    // The hint is a child of the form, so its geometry is in form coordinates; the field's
    // rectangle is mapped into the same ones before they are compared.
    const QRect num(f.edNumber->mapTo(&f, QPoint(0, 0)), f.edNumber->size());
    EXPECT_FALSE(hint->geometry().intersects(num));
    // Grown by 6 pixels on each side the hint must touch the field, while ungrown it must not.
    // Together the two checks allow a small gap and no overlap.
    EXPECT_TRUE(hint->geometry().adjusted(-6, -6, 6, 6).intersects(num)) << "the hint stands beside its field";
    for (QWidget* w : std::initializer_list<QWidget*>{f.dtpDate, f.cbnRajon, f.cbnType, f.edName, f.edEGN, f.edGloba})
        EXPECT_FALSE(hint->geometry().intersects(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())))
            << "the hint covers " << w->objectName().toStdString();
    f.pgc->setCurrentWidget(f.tsSearch);
    // The reversal above left nothing ticked, so the picture shows exactly the first and the fifth
    // entry ticked.
    f.clbFields->SetChecked(0, true);
    f.clbFields->SetChecked(4, true);
    EXPECT_TRUE(f.grab().save(tbxtest::ShotPath("sample_form_search.png")));
    tbxtest::ExpectLooksRight(&f);

    EXPECT_FALSE(hint->isVisible());   // the hint went with its page
    const QWidget* fields[] = {f.edNumber, f.dtpDate, f.cbnRajon, f.cbnType, f.edName, f.edEGN, f.edGloba};
    // The input sheet is hidden now, but its fields keep the geometry of their last layout. Each
    // pair is compared in both orders, and a field is not compared with itself because it would
    // always overlap.
    for (const QWidget* a : fields)
        for (const QWidget* b : fields)
            if (a != b)
                EXPECT_FALSE(QRect(a->mapTo(&f, QPoint()), a->size()).intersects(QRect(b->mapTo(&f, QPoint()), b->size())))
                    << a->objectName().toStdString() << " / " << b->objectName().toStdString();
    // Nothing scripted may be left over: an unused answer would mean that an expected dialog did
    // not open.
    EXPECT_EQ(dlg.Pending(), 0);
}
