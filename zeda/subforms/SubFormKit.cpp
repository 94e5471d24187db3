/*
 * Builds the embedded sub-forms in one call each, from creation and database connection to docking
 * in the caller's panel, and copies an author's district, department and position into the fields
 * of a document. The builders hand over ownership through the returned pointer, while the search
 * articles go into a member that the form already holds.
 */
#include "zeda/subforms/SubFormKit.h"

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/common/UserInfo.h"

#include <QString>
#include <QWidget>

namespace zeda {

void FillFromAuthor(tbx::TDBBaseMan& db, int userId, TfrmAddress* address, tbx::TComboBoxNew* subdiv, tbx::TComboBoxNew* post)
{
    const TUserInfo u = ReadUserInfo(db, userId);
    address->SetRajon(u.Rajon);
    subdiv->setidx(u.Subdiv);
    post->setidx(u.Pos);
}

std::unique_ptr<TfrmAddress> NewEntryAddress(tbx::TDBBaseMan* db, QWidget* dock, int minHeight)
{
    auto f = std::make_unique<TfrmAddress>();
    f->init(db);
    f->DockAddressPanel(dock);
    f->SetDefaultMunicipality(217);
    f->SetShowButtons(false);
    f->vgAddress->setMinimumHeight(minHeight);
    return f;
}

std::unique_ptr<TfrmAddress> NewSearchAddress(tbx::TDBBaseMan* db, QWidget* dock, int minHeight)
{
    auto f = std::make_unique<TfrmAddress>();
    f->init(db);
    f->SetShowMode(asmSearch);
    f->DockAddressPanel(dock);
    f->vgAddress->setMinimumHeight(minHeight);
    return f;
}

std::unique_ptr<TfrmAddDocHolder> NewAddDocs(tbx::TDBBaseMan* db, const QString& table, const QString& idColumn, QWidget* dock)
{
    auto f = std::make_unique<TfrmAddDocHolder>(db);
    f->initdbpart(table, idColumn);
    f->getVG(dock);
    return f;
}

void ShowSearchArticles(std::unique_ptr<TfrmArticles>& member, tbx::tHQExpBase* hqe, QWidget* panel, int plugId)
{
    panel->show();
    if (member)
        return;
    member = std::make_unique<TfrmArticles>();
    member->Init(hqe, daSearch);
    member->GetInfoPanel(panel);
    // Init sets the plug id back to -1, so it is set after Init, and before InitSearchTree, whose
    // queries filter by it.
    member->SetPlugId(plugId);
    member->InitSearchTree();
}

} // namespace zeda
