// The decree's whole road as a clerk takes it in the shell: "Нов документ" on
// "НП" opens the decree form of the loaded plug-in, the decree is filled and
// saved, the shell docks the stored decree in a document window, and the
// decree is moved through its states there.
#include "zeda/tests/test_pundec_fixture.h"

#include "host/app/DocumentWindow.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "tests/support/ShellRoad.h"

#include <QApplication>
#include <QListWidget>

using namespace pdtest;
using namespace tbxhost;

namespace {

class PunDecRoad : public PDFixture {
protected:
    void SetUp() override
    {
        PDFixture::SetUp();
        SeedAlgorithm(7, 0);
        plugins = std::make_unique<THostPlugins>();
        plugins->LoadFolder(PluginFolder());
        ASSERT_TRUE(plugins->LoadErrors().isEmpty()) << plugins->LoadErrors().join("\n").toStdString();
        host = &Host();
        plugins->InitAll(host);
        plugins->ReadKinds(Db());
    }
    void TearDown() override
    {
        plugins.reset();
        PDFixture::TearDown();
    }
    template <class T>
    static T* Child(QWidget* root, const char* name)
    {
        T* w = root->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Pick(QWidget* root, const char* name, int id)
    {
        auto* cb = Child<tbx::TComboBoxNew>(root, name);
        const int i = cb->IndexOfId(id);
        ASSERT_GE(i, 0) << name;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    std::unique_ptr<THostPlugins> plugins;
    PDHost* host = nullptr;
};

} // namespace

TEST_F(PunDecRoad, NewDecreeFromTheShellIsSavedShownAndMovedThroughItsStates)
{
    THostMainWindow w(*host, *plugins);
    w.show();
    // the kind "НП" in the shell's list, then "Нов документ"
    QListWidget* kinds = w.lstKinds;
    const int row = tbxtest::KindRow(kinds, "Наказателни постановления");
    ASSERT_GE(row, 0);
    kinds->setCurrentRow(row);
    w.btnNewDoc->click();
    QWidget* form = tbxtest::ShownWindow("frmPunDec");
    ASSERT_NE(form, nullptr);

    Pick(form, "cbnPDType", typeFine);
    Pick(form, "cbnAutor", authorId);
    Type(Child<QLineEdit>(form, "edOrder"), "Заповед РД-7");
    Type(Child<QLineEdit>(form, "edActNum"), "АУ-901");
    // the offender typed by hand becomes a correspondent at the save
    Type(Child<QLineEdit>(form, "edAName"), "Васил Тодоров");
    Type(Child<QLineEdit>(form, "edAEGN"), "6602021234");
    Child<QLineEdit>(form, "edACity")->setText("Пловдив");
    Child<QLineEdit>(form, "edAAddr")->setText("ул. Марица 3");
    Type(Child<QLineEdit>(form, "edWitn2Name"), "Иван Иванов");
    Child<QPlainTextEdit>(form, "mmAbout")->setPlainText("Складиране на отпадъци");
    Child<QPlainTextEdit>(form, "mmReasons")->setPlainText("чл. 53 от ЗАНН");
    Type(Child<QLineEdit>(form, "edPrice"), "200");
    Child<QPushButton>(form, "sbSave")->click();
    EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Texts().join(" | ").toStdString();
    const int id = Int("select max(pdec_id) from punitivedecree");
    ASSERT_GT(id, 0);
    EXPECT_EQ(Row(QString("select doc_plugid || '|' || doc_idtxt || '|' || doc_price from documents where doc_id = %1").arg(id)), "3|НП-1|200");
    EXPECT_EQ(Row(QString("select c.cor_name || '|' || (p.pdec_personid = p.pdec_actperid) from punitivedecree p join coresp c on c.cor_id = "
                          "p.pdec_actperid where p.pdec_id = %1").arg(id)),
              "Васил Тодоров|true");
    // the form now shows the decree, with "Въвеждане" for the next one
    EXPECT_TRUE(Child<QPushButton>(form, "sbRegisterNew")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(form, "sbSave")->isVisible());
    form->close();

    // the stored decree docked by the shell, moved on in its state component
    TDocumentWindow* dw = w.OpenDocument(id, 3);
    ASSERT_NE(dw, nullptr);
    QWidget* sheet = dw->Sheet();
    ASSERT_EQ(sheet->objectName(), "tsPunDecree");
    auto* state = Child<tbx::tstatman>(sheet, "PDState");
    EXPECT_EQ(Child<QLabel>(sheet, "lbState")->text(), "Образувано");
    EXPECT_EQ(Child<QLineEdit>(sheet, "edAName")->text(), "Васил Тодоров");
    ASSERT_EQ(state->NextStates(), (std::vector<int>{sServed, sAppealed}));
    dialogs->DateInput(tbx::EncodeDate(2026, 3, 9), "Получено на :");
    EXPECT_TRUE(state->ChooseNext(0));
    EXPECT_TRUE(state->ChooseNext(0));
    EXPECT_EQ(Row(QString("select string_agg(stl_state::text, ',' order by stl_id) from statelog where stl_docid = %1").arg(id)),
              QString("%1,%2,%3").arg(sOpened).arg(sServed).arg(sPaid));
    EXPECT_EQ(Child<QLabel>(sheet, "lbState")->text(), "Платено");
    EXPECT_EQ(Child<QLabel>(sheet, "LbPokanaDate")->text(), "09.03.2026");
    dw->close();
    w.CloseAll();
}
