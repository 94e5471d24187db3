/*
 * Builds the procurement form and switches it between a new document and a stored one. The
 * constructor lays out the pages and registers the lent parts with TDocForm, and init passes the
 * host context on to it. setShowMode empties the form, after which ShowPlug fills it from one row
 * of documents.
 */
#include "ombrels/procurement/uOmbrels.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

namespace ombrels {

TfrmOmbrels::TfrmOmbrels(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    // Must follow buildUi, which creates both widgets.
    SetLentParts(tsINShow, bgbSearch);
}

TfrmOmbrels::~TfrmOmbrels() = default;

void TfrmOmbrels::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmOmbrels"));
    setWindowTitle(QStringLiteral("Обществени поръчки"));
    resize(860, 600);
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsINShow), QStringLiteral("Обществена поръчка"), Column({
            Pages(TBX_NEW(pgcLots), {
                Page(TBX_NEW(tsOMInfo), QStringLiteral("Обществена поръчка - данни"), Column({
                    Group(TBX_NEW(grpOMData), QStringLiteral("Данни за обществена поръчка"), Form({
                        Field(QStringLiteral("Номер"), TBX_NEW(lblNumber)),
                    })),
                    Stretch(),
                })),
                Page(TBX_NEW(tsLots), QStringLiteral("Обособени позиции"), Column({Stretch()})),
                Page(TBX_NEW(tsBuyerProfile), QStringLiteral("Профил на купувача"), Column({Stretch()})),
            }),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Критерий за търсене"), Column({
            Group(TBX_NEW(bgbSearch), QStringLiteral("Търсене по критерий, свързани с обществени поръчки"),
                  Column({})),
            Stretch(),
        })),
    }));
    // Both tabs stay hidden: the mode chooses the page.
    pcHolder->tabBar()->hide();
}

void TfrmOmbrels::init(tbx::tHQExpBase* HQE) { InitDocForm(HQE); }

void TfrmOmbrels::setShowMode(tShowMode mode)
{
    KeepShowMode(mode);
    // Key 0 means that no document is shown; ShowPlug sets the real one.
    DocKey().Set(0);
    lblNumber->clear();
    pcHolder->SetActivePage(tsINShow);
    pgcLots->SetSheetVisible(tsBuyerProfile, mode == smShow);
}

void TfrmOmbrels::ShowPlug(int docId)
{
    auto ds = fDBMan->GetDS(QString(), tbx::FormatSql(QStringLiteral("select doc_idtxt from documents where doc_id=%d"),
                                                      {docId}));
    // Nothing is reset here: a missing document leaves an empty form only because setShowMode ran
    // just before.
    if (ds->IsEmpty())
        return;
    lblNumber->setText(ds->Fields(0).AsString());
    DocKey().Set(docId);
}

void TfrmOmbrels::prepareSearchpan() {}

void TfrmOmbrels::clearconditions() {}

// Returns false and leaves the three texts untouched, so this form adds nothing to a search.
bool TfrmOmbrels::getAddCond(QString&, QString&, QString&) { return false; }

} // namespace ombrels
