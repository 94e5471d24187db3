/*
 * Builds the project form and switches it between registering a project and showing a stored one.
 * The constructor lays out the pages and lends two parts through TDocForm. setShowMode clears the
 * number, key and captions, and ShowPlug then fills them from one row of documents.
 */
#include "pelvane/projects/PRholder.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

#include <QGroupBox>
#include <QLabel>

namespace pelvane {

TfrmPRHolder::TfrmPRHolder(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    // Both pointers are null until buildUi has run, so this call comes second.
    SetLentParts(tsINShow, bgbSearch);
}

TfrmPRHolder::~TfrmPRHolder() = default;

void TfrmPRHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPRHolder"));
    setWindowTitle(QStringLiteral("Проекти"));
    resize(860, 600);
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsINShow), QStringLiteral("Нов Проект"), Column({
            Group(TBX_NEW(grpProject), QStringLiteral("Регистриране на проект"), Form({
                Field(QStringLiteral("Номер"), TBX_NEW(lblNumber)),
            })),
            Stretch(),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Проекти Търсене"), Column({
            Group(TBX_NEW(bgbSearch), QStringLiteral("Търсене по критерии свързани с проекти"), Column({})),
            Stretch(),
        })),
    }));
}

void TfrmPRHolder::init(tbx::tHQExpBase* HQE) { InitDocForm(HQE); }

void TfrmPRHolder::setShowMode(tShowMode mode)
{
    KeepShowMode(mode);
    DocKey().Set(0);
    lblNumber->clear();
    pcHolder->SetSheetVisible(tsINShow, mode == smShow);
    pcHolder->SetSheetVisible(tsSearch, false);
    pcHolder->SetActivePage(tsINShow);
    grpProject->setTitle(mode == smInput ? QStringLiteral("Регистриране на проект") : QStringLiteral("Проект"));
    // Puts back the caption that an earlier ShowPlug may have replaced with a project number.
    pcHolder->setTabText(pcHolder->indexOf(tsINShow), QStringLiteral("Нов Проект"));
}

void TfrmPRHolder::ShowPlug(int docId)
{
    auto ds = fDBMan->GetDS(QString(), tbx::FormatSql(QStringLiteral("select doc_idtxt from documents where doc_id=%d"),
                                                      {docId}));
    // Returns before any caption changes, so an unknown key keeps the state left by setShowMode:
    // no number and key 0.
    if (ds->IsEmpty())
        return;
    lblNumber->setText(ds->Fields(0).AsString());
    // A doc_idtxt of 12 gives the title "Проект № 12" and the tab "Проект №12".
    grpProject->setTitle(QStringLiteral("Проект № ") + lblNumber->text());
    pcHolder->setTabText(pcHolder->indexOf(tsINShow), QStringLiteral("Проект №") + lblNumber->text());
    DocKey().Set(docId);
}

void TfrmPRHolder::prepareSearchpan() {}

void TfrmPRHolder::clearconditions() {}

// Returns false without filling the texts, so no extra search condition comes from here.
bool TfrmPRHolder::getAddCond(QString&, QString&, QString&) { return false; }

} // namespace pelvane
