/*
 * Builds the protocol form, fills it from a stored document and passes that document to the
 * register program. A caller runs init first, which keeps the program path used by every later
 * hand-over, then setShowMode, which empties the fields and the document key, and then showplug,
 * which fills them. The two buttons work on the key and object id that showplug left behind. The
 * hand-over reports its result through a callback into SaveVardaSend, and the history button reads
 * the same log columns back.
 */
#include "tessaro/protocol/ucpholder.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/exchange/TOExpImp.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace tessaro {

// The key column tts_id holds the document's own doc_id, as the join in showplug relies on, so a
// document id is enough to find its log row. The values fill the struct by position, so their
// order must follow its fields.
vnobjects::TVardaSendLog ProtocolSendLog()
{
    return {QStringLiteral("totessaro"), QStringLiteral("tts_id"), QStringLiteral("tts_sendvardadate"),
            QStringLiteral("tts_sendvardares"), QStringLiteral("tts_sendvardahist")};
}

TfrmCPHolder::TfrmCPHolder(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    // Must follow buildUi: until then both pointers are still null.
    SetLentParts(tsInput, grpSrcProt);
}

TfrmCPHolder::~TfrmCPHolder() = default;

void TfrmCPHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmCPHolder"));
    setWindowTitle(QStringLiteral("Констативни протоколи"));
    resize(860, 600);
    // The search box stands in a column inside the scroll box, its home.
    auto* searchHome = new QWidget;
    searchHome->setObjectName(QStringLiteral("scrlbxSearchContent"));
    // The criteria group has an empty column, so the search box offers no fields; the stretch
    // below keeps it at the top.
    Apply(searchHome, Column({
        Group(TBX_NEW(grpSrcProt), QStringLiteral("Критерии по констативни протоколи"), Column({})),
        Stretch(),
    }));
    TBX_NEW(scrlbxSearch);
    scrlbxSearch->setWidgetResizable(true);
    // The scroll area takes ownership of the column, and with it of the search box standing in it.
    scrlbxSearch->setWidget(searchHome);
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsInput), QStringLiteral("Данни за констативен протокол"), Column({
            Group(TBX_NEW(grpHeader), QStringLiteral("Регистриране на Констативен протокол"), Grid(2, {
                Field(QStringLiteral("Номер"), TBX_NEW(lblNumber)),
                Field(QStringLiteral("от"), TBX_NEW(lblProtDate)),
            })),
            Field(QStringLiteral("Обект"), TBX_NEW(lblObject)),
            Stretch(),
            Row({Stretch(), TBX_NEW(btnSend2Register), TBX_NEW(btnSendInfo)}),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Критерии"), Column({scrlbxSearch})),
    }));
    btnSend2Register->setText(QStringLiteral("Към Регистър"));
    btnSendInfo->setText(QStringLiteral("Изпр."));
    connect(btnSend2Register, &QPushButton::clicked, this, &TfrmCPHolder::btnSend2RegisterClick);
    connect(btnSendInfo, &QPushButton::clicked, this, &TfrmCPHolder::btnSendInfoClick);
}

void TfrmCPHolder::init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    fProgramPath = vnobjects::ReadVardaProgramPath(*fDBMan);
    // A missing program only brings a message: the form stays usable for viewing, and the path is
    // kept as it was read.
    if (!QFileInfo(fProgramPath).isFile())
        tbx::ShowMessage(QStringLiteral("Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за "
                                        "констативни протоколи НЯМА да бъдат изпратени къв ПП Регистър"));
}

void TfrmCPHolder::clearInput()
{
    lblNumber->clear();
    lblProtDate->clear();
    lblObject->clear();
    fObjId = 0;
    // With the key at 0, btnSend2RegisterClick sends nothing until showplug sets a real document.
    DocKey().Set(0);
}

void TfrmCPHolder::setShowMode(tShowMode mode)
{
    KeepShowMode(mode);
    // Clears on every mode change, so showplug has to come after this call; in the other order the
    // shown protocol would be wiped.
    clearInput();
    pcHolder->SetSheetVisible(tsInput, mode == smShow);
    pcHolder->SetSheetVisible(tsSearch, false);
    pcHolder->SetActivePage(tsInput);
    grpHeader->setTitle(QStringLiteral("Регистриране на Констативен протокол"));
    btnSend2Register->setVisible(mode == smShow);
    btnSendInfo->setVisible(mode == smShow);
}

void TfrmCPHolder::showplug(int docId)
{
    // The left join keeps a document that has no TOTessaro row: number and date still come, only
    // the object columns are NULL.
    auto ds = fDBMan->GetDS(
        QStringLiteral("DTTS"),
        tbx::FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtclose, d.doc_str1, d.doc_about, "
                                      "d.doc_dtcor, t.tts_objid, t.tts_objname from documents d "
                                      "left join TOTessaro t on t.tts_id=d.doc_id where d.doc_id=%d"),
                       {docId}));
    if (!ds->IsEmpty()) {
        lblNumber->setText(ds->FieldByName(QStringLiteral("doc_idtxt")).AsString());
        lblProtDate->setText(tbx::strdt(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime()));
        lblObject->setText(ds->FieldByName(QStringLiteral("tts_objname")).AsString());
        fObjId = ds->FieldByName(QStringLiteral("tts_objid")).AsInteger();
        // Set only when a row was found, so after setShowMode an unknown id leaves the key at 0.
        DocKey().Set(docId);
    }
    fDBMan->freeDS(QStringLiteral("DTTS"));
    grpHeader->setTitle(QStringLiteral("Документ № ") + lblNumber->text());
}

void TfrmCPHolder::prepareSearchpan() {}

void TfrmCPHolder::clearconditions() {}

// Returns false and leaves the three strings untouched, since there are no search fields to build
// a condition from.
bool TfrmCPHolder::getAddCond(QString&, QString&, QString&) { return false; }

void TfrmCPHolder::ExportCP2Varda(int DocID, int ObjID)
{
    // The callback captures this, so the form has to live until the hand-over has reported. The
    // object id travels beside the document id, and edtProtocol marks the kind of document.
    vnobjects::HandOverToVarda({fHQE, fDBMan, fProgramPath, vnobjects::kVardaTimeoutMs,
                                [this](int code, int docId, tbx::TDateTime time) { SaveVardaSend(code, docId, time); }},
                               DocID, ObjID, vnobjects::edtProtocol);
}

void TfrmCPHolder::SaveVardaSend(int Code, int DocID, tbx::TDateTime Time)
{
    vnobjects::SaveVardaSend(*fDBMan, ProtocolSendLog(), Code, DocID, Time);
}

void TfrmCPHolder::GetVardaSendHistory(int DocID, QString& Text)
{
    vnobjects::GetVardaSendHistory(*fDBMan, ProtocolSendLog(), DocID, Text);
}

void TfrmCPHolder::btnSend2RegisterClick()
{
    guarded(QString(), [&] {
        if (DocId() > 0)
            ExportCP2Varda(DocId(), fObjId);
    });
}

void TfrmCPHolder::btnSendInfoClick()
{
    guarded(QString(), [&] {
        QString text;
        GetVardaSendHistory(DocId(), text);
        // No text means no dialog.
        if (!text.isEmpty())
            tbx::ShowMessage(text);
    });
}

} // namespace tessaro
