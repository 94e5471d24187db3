/*
 * Builds a two-tab document form and lends its entry sheet and search group to the base form. The
 * constructor must create the widgets before it lends them. Init then passes the host to the base.
 * The document key is the shared state: SetShowMode sets it to 0 for a new document, and ShowPlug
 * sets it to the id being displayed.
 */
#include "zeda/constation/uConstationDoc.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>

namespace zeda {

TfrmConstationDoc::TfrmConstationDoc(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsNewProt, grpSearch);
}

TfrmConstationDoc::~TfrmConstationDoc() = default;

void TfrmConstationDoc::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmConstationDoc"));
    setWindowTitle(QStringLiteral("Констативни протоколи"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(pgc), {
        Page(TBX_NEW(tsNewProt), QStringLiteral("Въвеждане на нов констативен протокол"), Column({})),
        Page(TBX_NEW(tsSearchProt), QStringLiteral("Търсене на протокол"), Column({
            Group(TBX_NEW(grpSearch), QStringLiteral("Търсене на констативни протоколи"), Column({})),
            Stretch(),
        })),
    }));
}

void TfrmConstationDoc::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
}

void TfrmConstationDoc::SetShowMode(int mode)
{
    KeepShowMode(mode);
    // Tabs are found by their widget, not by a fixed position; a negative index means the sheet is
    // not in pgc, and the tab calls are skipped.
    const int i = pgc->indexOf(tsNewProt);
    if (i >= 0) {
        pgc->setTabText(i, mode == 2 ? QStringLiteral("Въвеждане на нов констативен протокол")
                                     : QStringLiteral("Данни Констативен протокол"));
        pgc->setTabVisible(i, true);
    }
    if (mode == 2) DocKey().Set(0);
    // Only a new document hides the search sheet; the display leaves the tabs as they are.
    const int s = pgc->indexOf(tsSearchProt);
    if (mode == 2 && s >= 0) pgc->setTabVisible(s, false);
}

void TfrmConstationDoc::ShowPlug(int docId)
{
    DocKey().Set(docId);
}

void TfrmConstationDoc::PrepareSearchPan() {}

bool TfrmConstationDoc::GetAddCond(QString&, QString&, QString&)
{
    // No condition is added, and the three output strings keep what the caller put in them.
    return false;
}

void TfrmConstationDoc::ClearConditions() {}

} // namespace zeda
