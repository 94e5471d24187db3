/*
 * Borrows a plug's sheet for the life of a window and returns it exactly once. The constructor
 * lends the sheet to the window; closing or destroying the window leads to GiveBack, which returns
 * the sheet first and then releases the plug. The plug and the two references must outlive the
 * window.
 */
#include "host/app/DocumentWindow.h"

#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/PlugBase.h"
#include "platform/ui/PageControl.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tbxhost {

TDocumentWindow::TDocumentWindow(THostPlugins& plugins, tbx::tHQExpBase& hqe, tbx::tPlugBase* plug, int docId,
                                 const QString& title, const QString& header, QWidget* parent)
    : QWidget(parent, Qt::Window), plugins_(plugins), hqe_(hqe), plug_(plug), sheet_(plug->DisplayTS), docId_(docId)
{
    setObjectName(QStringLiteral("DocumentWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    lblHeader = new QLabel(header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont f = lblHeader->font();
    f.setBold(true);
    lblHeader->setFont(f);
    bar->addWidget(lblHeader, 1);
    btnCard = new QPushButton(QStringLiteral("Карта на документа"), this);
    btnCard->setObjectName(QStringLiteral("btnCard"));
    bar->addWidget(btnCard);
    lay->addLayout(bar);
    connect(btnCard, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Грешка при показване на документа"), [this] { btnCardClick(); }); });
    if (sheet_) {
        // A plug without a sheet still gets its window, with just the header bar.
        tbx::Lend(sheet_, this);
        resize(sheet_->sizeHint().expandedTo(QSize(900, 650)));
    }
}

TDocumentWindow::~TDocumentWindow()
{
    GiveBack();
}

void TDocumentWindow::GiveBack()
{
    // closeEvent and the destructor both come here; the flag is set before any call out, so a
    // nested call returns at once too.
    if (givenBack_) return;
    givenBack_ = true;
    // Guarded keeps an exception from leaving the destructor and lets the steps below run even if
    // BackDTS fails.
    Guarded(QStringLiteral("Грешка при връщане на документа"), [&] { plug_->BackDTS(); });
    // A sheet its plug did not take back goes home all the same: it must not
    // die with this window.
    if (sheet_ && tbx::IsLent(sheet_)) tbx::TakeBack(sheet_);
    plugins_.Release(plug_);
}

void TDocumentWindow::btnCardClick()
{
    hqe_.ShowDocumentInfo(docId_);
}

void TDocumentWindow::closeEvent(QCloseEvent* e)
{
    GiveBack();
    e->accept();
}

} // namespace tbxhost
