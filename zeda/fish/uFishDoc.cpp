/*
 * Builds the ticket form from an entry tab and a search tab, and lends the entry sheet and the
 * search group to the base form once they exist. Init passes the host on. SetShowMode captions the
 * entry tab for a new or displayed ticket, and the document key ends up as 0 for a new one or as
 * the id given to ShowPlug.
 */
#include "zeda/fish/uFishDoc.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>

namespace zeda {

TfrmFishDoc::TfrmFishDoc(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsNewFDoc, gbSearch);
}

TfrmFishDoc::~TfrmFishDoc() = default;

void TfrmFishDoc::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmFishDoc"));
    setWindowTitle(QStringLiteral("Глоби с фиш"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(pc), {
        Page(TBX_NEW(tsNewFDoc), QStringLiteral("Въвеждане на глоба с фиш"), Column({})),
        Page(TBX_NEW(tsSrcFDoc), QStringLiteral("Търсене на глоба с фиш"), Column({
            Group(TBX_NEW(gbSearch), QStringLiteral("Търсене - Глоби с фиш"), Column({})),
            Stretch(),
        })),
    }));
}

void TfrmFishDoc::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
}

void TfrmFishDoc::SetShowMode(int mode)
{
    KeepShowMode(mode);
    const int i = pc->indexOf(tsNewFDoc);
    if (i >= 0) {
        pc->setTabText(i, mode == 2 ? QStringLiteral("Въвеждане на нова глоба с фиш")
                                    : QStringLiteral("Данни глоба с фиш"));
        pc->setTabVisible(i, true);
    }
    // Key 0 marks a ticket without an id yet; in display mode the key is left alone, so ShowPlug
    // may set it.
    if (mode == 2) DocKey().Set(0);
    // Only a new document hides the search sheet; the display leaves the tabs as they are.
    const int s = pc->indexOf(tsSrcFDoc);
    if (mode == 2 && s >= 0) pc->setTabVisible(s, false);
}

void TfrmFishDoc::ShowPlug(int docId)
{
    DocKey().Set(docId);
}

void TfrmFishDoc::PrepareSearchPan() {}

bool TfrmFishDoc::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

} // namespace zeda
