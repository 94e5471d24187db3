/*
 * Moves widgets between their home and a host's window and back. PlaceOf notes where a widget
 * stands, Lend wraps it in a holder that keeps this note, and TakeBack has the holder restore it
 * through PutBack. No list of lent widgets exists: a widget is lent exactly while its parent is a
 * TLendHolder. PlaceOnto moves a widget without a holder, so its caller must take PlaceOf
 * beforehand and keep the result.
 */
#include "PageControl.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tbx {

// Every tab stays readable: no tab hides behind scroll arrows and no caption
// is shortened, so the page control asks for the width all its tabs need.
TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
}
TPageControl::~TPageControl() = default;

int TPageControl::AddSheet(QWidget* sheet, const QString& caption) { return addTab(sheet, caption); }

void TPageControl::SetSheetVisible(QWidget* sheet, bool visible)
{
    // A lent sheet has no tab, so its index is -1: the call then changes nothing, and SheetVisible
    // gives false.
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

QTabWidget* pagesOf(const QWidget* w)
{
    // A sheet of a page control sits in its stack.
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
        return qobject_cast<QTabWidget*>(stack->parentWidget());
    return nullptr;
}

// Where a lent widget came from, kept by its holder.
class TLendHolder : public QWidget {
public:
    TLendHolder(QWidget* host, QWidget* w) : QWidget(host), w_(w)
    {
        setObjectName(QStringLiteral("lent_") + w->objectName());
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
    }

    // Runs before QWidget's own destructor deletes the children, so the widget can still be moved
    // out. After TakeBack w_ is null and nothing is left to do.
    ~TLendHolder() override
    {
        // The host's window goes first: the widget goes home rather than with it.
        if (w_ && w_->parentWidget() == this)
            sendHome();
    }

    // Must run before the widget joins the holder's layout; from then on PlaceOf would see a lent
    // widget and give an empty place.
    void remember()
    {
        place_ = PlaceOf(w_);
        if (place_.pages)
            place_.pages->removeTab(place_.tabIndex);
        else if (place_.layoutIndex >= 0)
            w_->parentWidget()->layout()->removeWidget(w_);
    }

    void sendHome()
    {
        QWidget* w = w_;
        // Cleared first, so that the destructor does not send the widget home a second time.
        w_ = nullptr;
        layout()->removeWidget(w);
        if (!PutBack(w, place_)) {
            // The home went while the widget was lent: nothing would own it.
            w->setParent(nullptr);
            w->deleteLater();
        }
    }

    QPointer<QWidget> w_;
    TWidgetPlace place_;
};

TLendHolder* holderOf(const QWidget* w)
{
    // TLendHolder has no Q_OBJECT, so qobject_cast cannot be used for it.
    return w ? dynamic_cast<TLendHolder*>(w->parentWidget()) : nullptr;
}

} // namespace

QWidget* Lend(QWidget* w, QWidget* host)
{
    if (!w)
        return nullptr;
    if (holderOf(w))
        TakeBack(w);   // lent again: from home, so home is remembered right
    // With a null host the holder has no parent and shows as a window of its own.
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
    // Deletion waits for the event loop; until then the emptied holder stays in the host.
    holder->deleteLater();
    return true;
}

bool IsLent(const QWidget* w) { return holderOf(w) != nullptr; }

TWidgetPlace PlaceOf(QWidget* w)
{
    TWidgetPlace p;
    if (!w || holderOf(w))
        return p;
    // A widget not yet shown counts as visible unless it was hidden on purpose.
    p.wasVisible = !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
    p.geometry = w->geometry();
    if (QTabWidget* tabs = pagesOf(w)) {
        p.pages = tabs;
        p.tabIndex = tabs->indexOf(w);
        p.caption = tabs->tabText(p.tabIndex);
        p.hint = tabs->tabToolTip(p.tabIndex);
        p.icon = tabs->tabIcon(p.tabIndex);
        p.tabVisible = tabs->isTabVisible(p.tabIndex);
        p.tabEnabled = tabs->isTabEnabled(p.tabIndex);
        p.wasCurrent = tabs->currentIndex() == p.tabIndex;
        return p;
    }
    QWidget* parent = w->parentWidget();
    p.home = parent;
    if (parent && parent->layout()) {
        QLayout* l = parent->layout();
        // Gives -1 for a widget the layout does not hold directly; PutBack then goes by the
        // geometry.
        p.layoutIndex = l->indexOf(w);
        if (auto* box = qobject_cast<QBoxLayout*>(l)) {
            p.boxLayout = box;
            p.stretch = box->stretch(p.layoutIndex);
        } else if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            p.gridLayout = grid;
            grid->getItemPosition(p.layoutIndex, &p.gRow, &p.gCol, &p.gRowSpan, &p.gColSpan);
        }
    }
    return p;
}

bool PutBack(QWidget* w, const TWidgetPlace& place)
{
    if (!w)
        return false;
    if (QTabWidget* pages = place.pages) {
        if (pages->indexOf(w) >= 0)
            return true;
        // Tabs may have gone meanwhile, so the index is capped: a sheet from index 4 returns to a
        // control with 2 tabs at index 2, the end.
        const int i = pages->insertTab(std::min(place.tabIndex, pages->count()), w, place.icon, place.caption);
        pages->setTabToolTip(i, place.hint);
        pages->setTabVisible(i, place.tabVisible);
        pages->setTabEnabled(i, place.tabEnabled);
        if (place.wasCurrent)
            pages->setCurrentIndex(i);
        return true;
    }
    QWidget* home = place.home;
    // A sheet's place never has a home set, so a sheet whose page control was destroyed ends here
    // too.
    if (!home)
        return false;
    QLayout* l = home->layout();
    // The right parent alone is not enough: a widget that had a place in the layout but has
    // dropped out of it is put in again.
    if (w->parentWidget() == home && (!l || place.layoutIndex < 0 || l->indexOf(w) >= 0))
        return true;
    w->setParent(home);
    if (place.layoutIndex >= 0 && place.boxLayout)
        place.boxLayout->insertWidget(std::min(place.layoutIndex, place.boxLayout->count()), w, place.stretch);
    else if (place.layoutIndex >= 0 && place.gridLayout)
        place.gridLayout->addWidget(w, place.gRow, place.gCol, place.gRowSpan, place.gColSpan);
    else
        w->setGeometry(place.geometry);
    // Comes last because setParent hides the widget.
    w->setVisible(place.wasVisible);
    return true;
}

void PlaceOnto(QWidget* w, QWidget* target)
{
    if (!w || !target)
        return;
    if (QWidget* parent = w->parentWidget())
        if (QLayout* l = parent->layout())
            l->removeWidget(w);
    // A lent widget leaves its holder here, and the holder's destructor then lets it be, as it is
    // no longer the parent.
    w->setParent(target);
    if (!target->layout()) {
        auto* lay = new QVBoxLayout(target);
        lay->setContentsMargins(0, 0, 0, 0);
    }
    target->layout()->addWidget(w);
    w->show();
}

// For a lent widget the holder's own note counts and the given place is not used.
bool GiveBackHome(QWidget* w, const TWidgetPlace& place) { return TakeBack(w) || PutBack(w, place); }

} // namespace tbx
