#include "PageControl.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tbx {

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}
TPageControl::~TPageControl() = default;

int TPageControl::AddSheet(QWidget* sheet, const QString& caption) { return addTab(sheet, caption); }

void TPageControl::SetSheetVisible(QWidget* sheet, bool visible)
{
    const int i = indexOf(sheet);
    if (i >= 0)
        setTabVisible(i, visible);
}

bool TPageControl::SheetVisible(QWidget* sheet) const
{
    const int i = indexOf(sheet);
    return i >= 0 && isTabVisible(i);
}

namespace {

// Where a lent widget came from, kept by its holder.
class TLendHolder : public QWidget {
public:
    TLendHolder(QWidget* host, QWidget* w) : QWidget(host), w_(w)
    {
        setObjectName(QStringLiteral("lent_") + w->objectName());
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
    }

    ~TLendHolder() override
    {
        // The host's window goes first: the widget goes home rather than with it.
        if (w_ && w_->parentWidget() == this)
            sendHome();
    }

    void remember()
    {
        QWidget* parent = w_->parentWidget();
        wasVisible = !w_->isHidden();
        geometry = w_->geometry();
        // A sheet of a page control sits in its stack.
        if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                pages = tabs;
                tabIndex = tabs->indexOf(w_);
                caption = tabs->tabText(tabIndex);
                hint = tabs->tabToolTip(tabIndex);
                icon = tabs->tabIcon(tabIndex);
                tabVisible = tabs->isTabVisible(tabIndex);
                tabEnabled = tabs->isTabEnabled(tabIndex);
                wasCurrent = tabs->currentIndex() == tabIndex;
                tabs->removeTab(tabIndex);
                return;
            }
        home = parent;
        if (parent && parent->layout()) {
            QLayout* l = parent->layout();
            layoutIndex = l->indexOf(w_);
            if (auto* box = qobject_cast<QBoxLayout*>(l)) {
                boxLayout = box;
                stretch = box->stretch(layoutIndex);
            } else if (auto* grid = qobject_cast<QGridLayout*>(l)) {
                gridLayout = grid;
                grid->getItemPosition(layoutIndex, &gRow, &gCol, &gRowSpan, &gColSpan);
            }
            l->removeWidget(w_);
        }
    }

    void sendHome()
    {
        QWidget* w = w_;
        w_ = nullptr;
        layout()->removeWidget(w);
        if (pages) {
            const int at = std::min(tabIndex, pages->count());
            const int i = pages->insertTab(at, w, icon, caption);
            pages->setTabToolTip(i, hint);
            pages->setTabVisible(i, tabVisible);
            pages->setTabEnabled(i, tabEnabled);
            if (wasCurrent)
                pages->setCurrentIndex(i);
            return;
        }
        if (!home) {
            // The home went while the widget was lent: nothing would own it.
            w->setParent(nullptr);
            w->deleteLater();
            return;
        }
        w->setParent(home);
        if (boxLayout)
            boxLayout->insertWidget(std::min(layoutIndex, boxLayout->count()), w, stretch);
        else if (gridLayout)
            gridLayout->addWidget(w, gRow, gCol, gRowSpan, gColSpan);
        else
            w->setGeometry(geometry);
        w->setVisible(wasVisible);
    }

    QPointer<QWidget> w_;
    // sheet of a page control
    QPointer<QTabWidget> pages;
    int tabIndex = -1;
    QString caption, hint;
    QIcon icon;
    bool tabVisible = true, tabEnabled = true, wasCurrent = false;
    // box on a form
    QPointer<QWidget> home;
    QPointer<QBoxLayout> boxLayout;
    QPointer<QGridLayout> gridLayout;
    int layoutIndex = -1, stretch = 0, gRow = 0, gCol = 0, gRowSpan = 1, gColSpan = 1;
    QRect geometry;
    bool wasVisible = true;
};

TLendHolder* holderOf(const QWidget* w)
{
    return w ? dynamic_cast<TLendHolder*>(w->parentWidget()) : nullptr;
}

} // namespace

QWidget* Lend(QWidget* w, QWidget* host)
{
    if (!w)
        return nullptr;
    if (holderOf(w))
        TakeBack(w);   // lent again: from home, so home is remembered right
    auto* holder = new TLendHolder(host, w);   // owned by the host's window
    holder->remember();
    holder->layout()->addWidget(w);
    w->show();
    if (host)
        if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
            box->addWidget(holder, 1);
    holder->show();
    return holder;
}

bool TakeBack(QWidget* w)
{
    TLendHolder* holder = holderOf(w);
    if (!holder)
        return false;
    holder->sendHome();
    holder->deleteLater();
    return true;
}

bool IsLent(const QWidget* w) { return holderOf(w) != nullptr; }

} // namespace tbx
