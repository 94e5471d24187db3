#include "host/app/DocumentWindow.h"

#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/plugrt/PlugBase.h"
#include "platform/ui/PageControl.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace tbxhost {

TDocumentWindow::TDocumentWindow(THostPlugins& plugins, tbx::tPlugBase* plug, int docId, const QString& title,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), plugins_(plugins), plug_(plug), sheet_(plug->DisplayTS), docId_(docId)
{
    setObjectName(QStringLiteral("DocumentWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    if (sheet_) {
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
    if (givenBack_) return;
    givenBack_ = true;
    Guarded(QStringLiteral("Грешка при връщане на документа"), [&] { plug_->BackDTS(); });
    // A sheet its plug did not take back goes home all the same: it must not
    // die with this window.
    if (sheet_ && tbx::IsLent(sheet_)) tbx::TakeBack(sheet_);
    plugins_.Release(plug_);
}

void TDocumentWindow::closeEvent(QCloseEvent* e)
{
    GiveBack();
    e->accept();
}

} // namespace tbxhost
