// Pictures of the protocol form as a clerk sees it: the three pages of a new
// protocol on an object with its holder, a stored protocol's sheet docked in
// a window as the shell docks it, and the search box; each is checked for
// cut captions, overlapping or cut inputs and the keyboard order.
#include "tessaro/tests/cp_fixture.h"

#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QVBoxLayout>

using namespace tessaro;
using namespace cptest;

namespace {

class CPLook : public CPTest {};

void Shoot(QWidget* w, const QString& name)
{
    QApplication::processEvents();
    const QString path = tbxtest::ShotPath(name);
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
}

} // namespace

TEST_F(CPLook, TheThreePagesOfANewProtocol)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, cptest::kObjId);
    ASSERT_EQ(f.ObjectId(), cptest::kObjId);
    FillProtocol(f, userId, "КП0001");
    const std::pair<QWidget*, const char*> pages[] = {
        {f.tsPersons, "cpholder-new-persons.png"},
        {f.tsFindings, "cpholder-new-findings.png"},
        {f.tsNonconf, "cpholder-new-nonconf.png"},
    };
    for (const auto& [page, name] : pages) {
        SCOPED_TRACE(name);
        f.pcData->SetActivePage(page);
        tbxtest::ExpectLooksRight(&f);
        Shoot(&f, QString::fromLatin1(name));
    }
}

TEST_F(CPLook, AStoredProtocolDockedAsTheShellDocksIt)
{
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(cptest::kProtId, 0);
    QWidget window;
    window.setObjectName("wndDocument");
    new QVBoxLayout(&window);
    tbx::Lend(plug->DisplayTS, &window);
    window.resize(1100, 860);
    window.show();
    tbxtest::ExpectLooksRight(&window);
    Shoot(&window, "cpholder-stored-docked.png");
    plug->Form()->btnEdit->click();
    plug->Form()->pcData->SetActivePage(plug->Form()->tsFindings);
    Shoot(&window, "cpholder-stored-edit.png");
    plug->BackDTS();
}

TEST_F(CPLook, TheSearchBox)
{
    auto plug = MakePlug();
    plug->SetSPanBeforeShow();
    QWidget window;
    window.setObjectName("wndSearch");
    auto* lay = new QVBoxLayout(&window);
    tbx::Lend(plug->SearchPan, &window);
    lay->addStretch();
    window.resize(760, 620);
    window.show();
    tbxtest::ExpectLooksRight(&window);
    Shoot(&window, "cpholder-search.png");
    plug->BackSPan();
}
