#include "platform/ui/FocusOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace tbx {

namespace {

// Controls whose inner parts are theirs alone: the walk takes the control and
// does not look inside.
bool isWholeControl(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QAbstractSlider*>(w);
}

bool takesTab(const QWidget* w)
{
    return !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool reachable(const QWidget* w)
{
    return w && takesTab(w) && w->isEnabled() && w->isVisibleTo(w->window()) && !w->isHidden();
}

class TWalk {
public:
    explicit TWalk(QWidget* root) : root_(root) {}
    QList<QWidget*> out;

    void visit(QWidget* w)
    {
        if (!w || seen_.contains(w) || (w->isWindow() && w != root_))
            return;
        seen_.insert(w);
        if (qobject_cast<QTabBar*>(w))
            return;
        if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tw->count(); ++i)
                visit(tw->widget(i));
            return;
        }
        if (auto* sw = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < sw->count(); ++i)
                visit(sw->widget(i));
            return;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (takesTab(view))
                out << view;
            else
                visitIndexWidgets(view, QModelIndex());
            return;
        }
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            visit(area->widget());
            return;
        }
        if (w != root_ && takesTab(w))
            out << w;
        if (isWholeControl(w))
            return;
        if (w->layout())
            visitLayout(w->layout());
        // What stands outside the layout, by its place on the widget.
        std::vector<QWidget*> rest;
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !seen_.contains(c) && !c->isWindow())
                rest.push_back(c);
        std::stable_sort(rest.begin(), rest.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        for (QWidget* c : rest)
            visit(c);
    }

private:
    void visitItem(QLayoutItem* it)
    {
        if (!it)
            return;
        if (QWidget* w = it->widget())
            visit(w);
        else if (QLayout* l = it->layout())
            visitLayout(l);
    }

    void visitLayout(QLayout* l)
    {
        struct Placed {
            int row, col;
            QLayoutItem* item;
        };
        std::vector<Placed> items;
        if (auto* g = qobject_cast<QGridLayout*>(l)) {
            for (int i = 0; i < g->count(); ++i) {
                int r = 0, c = 0, rs = 0, cs = 0;
                g->getItemPosition(i, &r, &c, &rs, &cs);
                items.push_back({r, c, g->itemAt(i)});
            }
        } else if (auto* f = qobject_cast<QFormLayout*>(l)) {
            for (int i = 0; i < f->count(); ++i) {
                int r = 0;
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                f->getItemPosition(i, &r, &role);
                items.push_back({r, int(role), f->itemAt(i)});
            }
        } else {
            const auto* box = qobject_cast<QBoxLayout*>(l);
            const bool reversed = box && (box->direction() == QBoxLayout::RightToLeft
                                          || box->direction() == QBoxLayout::BottomToTop);
            for (int i = 0; i < l->count(); ++i)
                items.push_back({reversed ? l->count() - i : i, 0, l->itemAt(i)});
        }
        std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        for (const Placed& p : items)
            visitItem(p.item);
    }

    // Editors a view shows in its cells (a property grid), row by row.
    void visitIndexWidgets(QAbstractItemView* view, const QModelIndex& parent)
    {
        QAbstractItemModel* m = view->model();
        if (!m)
            return;
        for (int r = 0; r < m->rowCount(parent); ++r) {
            for (int c = 0; c < m->columnCount(parent); ++c)
                visit(view->indexWidget(m->index(r, c, parent)));
            const QModelIndex ix = m->index(r, 0, parent);
            if (m->hasChildren(ix))
                visitIndexWidgets(view, ix);
        }
    }

    QWidget* root_;
    QSet<QWidget*> seen_;
};

// ------------------------------------------------------------ grids

QAbstractItemView* tabbingGridOf(QObject* receiver)
{
    auto* w = qobject_cast<QWidget*>(receiver);
    for (; w; w = w->parentWidget()) {
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (v->tabKeyNavigation() && takesTab(v) && v->window()->windowType() != Qt::Popup)
                return v;
            return nullptr;
        }
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// The next (previous) cell after cur that the user may edit, in the order the
// grid shows its rows and columns; invalid when cur is the last (first) one.
QModelIndex nextEditableCell(QAbstractItemView* v, const QModelIndex& cur, bool forward)
{
    QAbstractItemModel* m = v->model();
    if (!m || v->editTriggers() == QAbstractItemView::NoEditTriggers)
        return {};
    const QModelIndex root = v->rootIndex();
    const int rows = m->rowCount(root), cols = m->columnCount(root);
    if (rows <= 0 || cols <= 0)
        return {};
    auto* table = qobject_cast<QTableView*>(v);
    auto logical = [&](int visual) { return table ? table->horizontalHeader()->logicalIndex(visual) : visual; };
    auto visualOf = [&](int col) { return table ? table->horizontalHeader()->visualIndex(col) : col; };
    const int total = rows * cols;
    int pos = cur.isValid() ? cur.row() * cols + visualOf(cur.column()) : (forward ? -1 : total);
    for (pos += forward ? 1 : -1; pos >= 0 && pos < total; pos += forward ? 1 : -1) {
        const int r = pos / cols, c = logical(pos % cols);
        if (c < 0 || (table && (table->isColumnHidden(c) || table->isRowHidden(r))))
            continue;
        const QModelIndex ix = m->index(r, c, root);
        const Qt::ItemFlags f = m->flags(ix);
        if ((f & Qt::ItemIsEditable) && (f & Qt::ItemIsEnabled))
            return ix;
    }
    return {};
}

void tabInGrid(QAbstractItemView* v, bool forward)
{
    const QModelIndex next = nextEditableCell(v, v->currentIndex(), forward);
    if (next.isValid()) {
        // Moving the current cell posts and closes an editor that is open.
        v->setCurrentIndex(next);
        v->scrollTo(next);
        if (!v->hasFocus() && !v->isAncestorOf(QApplication::focusWidget()))
            v->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    // Leaving takes the focus from an open editor, which posts it.
    FocusOutOf(v, forward);
}

// ------------------------------------------------------------ page controls

// The scroll areas around w, innermost first, scroll it into view.
void scrollIntoView(QWidget* w)
{
    if (!w)
        return;
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 10, 10);
}

int shownPages(const QTabWidget* t)
{
    int n = 0;
    for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i) && t->isTabEnabled(i))
            ++n;
    return n;
}

QTabWidget* pageControlFor(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* t = qobject_cast<QTabWidget*>(p); t && t->isVisible() && shownPages(t) > 1)
            return t;
        if (p->isWindow())
            break;
    }
    if (!w)
        return nullptr;
    for (QTabWidget* t : w->window()->findChildren<QTabWidget*>())
        if (t->isVisible() && shownPages(t) > 1)
            return t;
    return nullptr;
}

void turnPage(QTabWidget* t, bool forward)
{
    const int n = t->count();
    int i = t->currentIndex();
    for (int pass = 0; pass < n; ++pass) {
        i = (i + (forward ? 1 : -1) + n) % n;
        if (t->isTabVisible(i) && t->isTabEnabled(i)) {
            t->setCurrentIndex(i);
            break;
        }
    }
    QWidget* page = t->currentWidget();
    if (!page)
        return;
    // The clerk sees which page is up: its strip first, then the field.
    scrollIntoView(t->tabBar());
    QWidget* fw = page->window()->focusWidget();
    if (fw && page->isAncestorOf(fw)) {
        scrollIntoView(fw);
        return;
    }
    QWidget* last = page->focusWidget();
    if (reachable(last))
        last->setFocus(Qt::TabFocusReason);
    else
        FocusFirstInput(page);
}

// ------------------------------------------------------------ the rules

// The form whose order ArrangeTabOrder set, nearest around w.
QWidget* tabRootOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property("tbxTabRoot").toBool())
            return p;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// Tab by the derived order: from the stop that holds `from` (the last of
// them forward, the first backward) to the next one outside it. A window
// goes round; a part lent to another window hands over at its ends.
bool moveInRoot(QWidget* root, QWidget* from, QWidget* focus, bool forward)
{
    const QList<QWidget*> stops = ReachableTabStops(root);
    auto holds = [&](QWidget* s) { return s == from || from->isAncestorOf(s) || s->isAncestorOf(focus); };
    int at = -1;
    for (int i = 0; i < stops.size(); ++i)
        if (holds(stops[i])) {
            at = i;
            if (!forward)
                break;
        }
    if (at < 0)
        return false;
    const int n = int(stops.size());
    for (int step = 1; step <= n; ++step) {
        int i = at + (forward ? step : -step);
        if (i < 0 || i >= n) {
            if (!root->isWindow())
                return false;
            i = (i + n) % n;
        }
        if (holds(stops[i]))
            continue;
        stops[i]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool inItemView(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

class TKeyboardRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            // Every window a clerk opens walks its fields as it shows them,
            // whether or not it stands on the form kit, and whatever was
            // moved into it after it was built (borrowed panels, lent boxes).
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet))
                ArrangeTabOrder(w);
            return false;
        }
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return false;
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods & Qt::AltModifier)
            return false;
        const bool forward = k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        auto* w = static_cast<QWidget*>(watched);
        if (mods & Qt::ControlModifier) {
            if (QTabWidget* t = pageControlFor(w)) {
                turnPage(t, forward);
                return true;
            }
            return false;
        }
        if (QAbstractItemView* v = tabbingGridOf(w)) {
            tabInGrid(v, forward);
            return true;
        }
        if (inItemView(w))
            return false;   // an editor in a cell: its grid moves on
        if (QWidget* root = tabRootOf(w); root && moveInRoot(root, w, w, forward))
            return true;
        // A date or time field moves between its parts by the arrows and the
        // typed separators; Tab goes on to the next field.
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<QDateTimeEdit*>(p)) {
                if (inItemView(p))
                    return false;   // a cell of a grid: the grid moves on
                FocusOutOf(p, forward);
                return true;
            }
        return false;
    }
};

void scrollFocusIntoView(QWidget*, QWidget* now) { scrollIntoView(now); }

class TPrefixKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* le = qobject_cast<QLineEdit*>(watched);
        if (!le || e->type() != QEvent::FocusIn)
            return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return false;
        // The edit's own focus-in selects the whole text on Tab: let it run,
        // then put the cursor after the text.
        static_cast<QObject*>(le)->event(e);
        le->deselect();
        le->end(false);
        return true;
    }
};

} // namespace

QList<QWidget*> VisualTabStops(QWidget* root)
{
    if (!root)
        return {};
    TWalk walk(root);
    walk.visit(root);
    return walk.out;
}

QList<QWidget*> ReachableTabStops(QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w : VisualTabStops(root))
        if (reachable(w))
            out << w;
    return out;
}

void ArrangeTabOrder(QWidget* root)
{
    if (!root)
        return;
    InstallKeyboardRules();
    // The page strip is reached by Ctrl+Tab, the scroll area scrolls by itself.
    for (QTabWidget* t : root->findChildren<QTabWidget*>())
        t->tabBar()->setFocusPolicy(Qt::NoFocus);
    if (auto* t = qobject_cast<QTabWidget*>(root))
        t->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QScrollArea* a : root->findChildren<QScrollArea*>())
        a->setFocusPolicy(Qt::NoFocus);
    // Tab inside root walks the derived order itself (the chain Qt keeps goes
    // astray round controls that make their parts late, an editable combo's
    // edit); the chain is set too, for what reaches it past root's ends.
    root->setProperty("tbxTabRoot", true);
    const QList<QWidget*> stops = VisualTabStops(root);
    for (int i = 1; i < stops.size(); ++i)
        if (stops[i - 1]->window() == stops[i]->window())
            QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QWidget* FirstInput(QWidget* root)
{
    for (QWidget* w : VisualTabStops(root))
        if (reachable(w))
            return w;
    return nullptr;
}

bool FocusFirstInput(QWidget* root)
{
    QWidget* w = FirstInput(root);
    if (!w)
        return false;
    w->setFocus(Qt::TabFocusReason);
    return true;
}

bool FocusOutOf(QWidget* from, bool forward)
{
    if (!from)
        return false;
    if (QWidget* root = tabRootOf(from); root && root != from && moveInRoot(root, from, from, forward))
        return true;
    // From the last (first) of from's own stops: the chain runs on from there.
    const QList<QWidget*> own = ReachableTabStops(from);
    QWidget* const start = own.isEmpty() ? from : (forward ? own.last() : own.first());
    QWidget* w = start;
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return false;
        if (w == from || w->isWindow() || from->isAncestorOf(w) || !reachable(w))
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void KeepPrefixOnFocus(QLineEdit* edit)
{
    if (!edit || edit->property("tbxKeepPrefix").toBool())
        return;
    edit->setProperty("tbxKeepPrefix", true);
    edit->installEventFilter(new TPrefixKeeper(edit));
}

void InstallKeyboardRules()
{
    static QPointer<TKeyboardRules> rules;
    if (rules || !qApp)
        return;
    rules = new TKeyboardRules(qApp);
    qApp->installEventFilter(rules);
    QObject::connect(qApp, &QApplication::focusChanged, rules, &scrollFocusIntoView);
}

} // namespace tbx
