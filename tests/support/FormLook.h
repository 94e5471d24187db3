#pragma once
// What a person looking at a form would find wrong, as checks a picture test
// asks of the state it renders:
// - a caption, label, button text, group title, column header or tab text
//   narrower (or, line by line, lower) than its text;
// - two visible inputs lying over each other;
// - an input outside its window, or cut by the group or page around it (the
//   content of a scroll area counts as the window of what it holds);
// - a Tab order that jumps back against the order the form shows its fields
//   (up within a column, or leftwards within a row);
// and ExpectLooksRight, which asks all of them at the window's present size
// and again at the smallest size the window allows.
//
// Each check returns what it found as "objectName: text" lines, empty when the
// form looks right, so a failing test names the control to mend.

#include "platform/ui/FocusOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace tbxtest {

namespace formlook {

inline QString nameOf(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

inline int widestLine(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// Caption text without the '&' that marks an accelerator.
inline QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

// A control a clerk types into, chooses in or presses. The parts a composite
// control is made of (the edit of a combo, the buttons of a tab strip, the
// editors in a grid's cells) are not inputs of their own.
inline bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

inline bool isPartOfAnother(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (isInput(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QHeaderView*>(p))
            return true;
        if (p->isWindow())
            return true;
    }
    return false;
}

// The visible inputs under root, each once, parts of composite controls left out.
inline QList<QWidget*> visibleInputs(QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isInput(w) || !w->isVisibleTo(root) || w->window() != root->window())
            continue;
        if (isPartOfAnother(w, root))
            continue;
        if (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QAbstractItemView*>(w)
            && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
            continue;
        out << w;
    }
    return out;
}

// The widget whose bounds a widget inside it must keep: its window, or the
// content of the scroll area that holds it.
inline bool isScrolledContent(const QWidget* p)
{
    const QWidget* viewport = p->parentWidget();
    if (!viewport)
        return false;
    auto* area = qobject_cast<const QScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport && area->widget() == p;
}

inline QRect rectIn(const QWidget* w, const QWidget* ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// The part of w a person sees, in its window's coordinates: what the groups,
// pages and scroll areas around it leave uncut.
inline QRect shownRect(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect r = rectIn(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= rectIn(p, window);
    return r;
}

// The holder whose coordinates place a and b against each other: the
// innermost scroll content (or window) that holds both.
inline const QWidget* commonPlace(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = a->parentWidget(); p; p = p->parentWidget())
        if ((p->isWindow() || isScrolledContent(p)) && p->isAncestorOf(b))
            return p;
    return a->window();
}

// Where w stands in place: a control inside a scroll area that place holds
// stands where that scroll area stands.
inline QRect rectInPlace(const QWidget* w, const QWidget* place)
{
    const QWidget* stand = w;
    for (const QWidget* p = w->parentWidget(); p && p != place; p = p->parentWidget())
        if (isScrolledContent(p))
            stand = p->parentWidget()->parentWidget();
    return rectIn(stand, place);
}

} // namespace formlook

// Captions that do not fit their widget, as "name: text".
inline QStringList CutCaptions(QWidget* root)
{
    using namespace formlook;
    QStringList cut;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const QString text = shownText(l->text());
        const int lines = int(text.count('\n')) + 1;
        const QRect cr = l->contentsRect();
        if (cr.width() < widestLine(l->fontMetrics(), text) || cr.height() < l->fontMetrics().height() * lines)
            cut << QString("%1: %2").arg(nameOf(l), l->text());
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        if (b->width() < b->minimumSizeHint().width() - 2 || b->height() < b->fontMetrics().height())
            cut << QString("%1: %2").arg(nameOf(b), b->text());
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(root) || g->title().isEmpty())
            continue;
        const int indicator = g->isCheckable() ? 20 : 0;
        if (g->width() < g->fontMetrics().horizontalAdvance(shownText(g->title())) + 16 + indicator)
            cut << QString("%1: %2").arg(nameOf(g), g->title());
    }
    for (QHeaderView* h : root->findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(root) || !h->model() || h->orientation() != Qt::Horizontal)
            continue;
        const QFontMetrics fm(h->font());
        const int last = h->count() - 1;
        for (int i = 0; i <= last; ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const bool stretched = h->stretchLastSection() && h->logicalIndex(h->visualIndex(i)) == i
                && h->visualIndex(i) == last && h->sectionSize(i) >= widestLine(fm, text);
            if (!stretched && h->sectionSize(i) < widestLine(fm, text) + 6)
                cut << QString("%1: %2").arg(nameOf(h->parentWidget() ? h->parentWidget() : h), text);
        }
    }
    for (QTabBar* t : root->findChildren<QTabBar*>()) {
        if (!t->isVisibleTo(root))
            continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QRect r = t->tabRect(i);
            if (r.width() < t->fontMetrics().horizontalAdvance(shownText(t->tabText(i))) + 8)
                cut << QString("%1: %2").arg(nameOf(t->parentWidget() ? t->parentWidget() : t), t->tabText(i));
        }
        // Tabs wider than their strip hide behind the strip's scroll buttons.
        for (QAbstractButton* arrow : t->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (arrow->isVisibleTo(t)) {
                cut << QString("%1: %2").arg(nameOf(t->parentWidget() ? t->parentWidget() : t), QStringLiteral("tabs"));
                break;
            }
    }
    return cut;
}

// Pairs of visible inputs that lie over each other, as "a / b".
inline QStringList OverlappingInputs(QWidget* root)
{
    using namespace formlook;
    const QList<QWidget*> inputs = visibleInputs(root);
    QStringList out;
    for (int i = 0; i < inputs.size(); ++i) {
        const QRect a = shownRect(inputs[i]).adjusted(1, 1, -1, -1);
        if (a.isEmpty())
            continue;
        for (int j = i + 1; j < inputs.size(); ++j) {
            if (inputs[i]->isAncestorOf(inputs[j]) || inputs[j]->isAncestorOf(inputs[i]))
                continue;
            const QRect b = shownRect(inputs[j]).adjusted(1, 1, -1, -1);
            if (a.intersects(b))
                out << QString("%1 / %2").arg(nameOf(inputs[i]), nameOf(inputs[j]));
        }
    }
    return out;
}

// Visible inputs that stand wholly or partly outside what holds them: their
// window, the content of their scroll area, or a group or page on the way
// (which would cut them), as "name: holder".
inline QStringList OutsideWindow(QWidget* root)
{
    using namespace formlook;
    QStringList out;
    for (QWidget* w : visibleInputs(root)) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect r = rectIn(w, p);
            if (!p->rect().adjusted(-1, -1, 1, 1).contains(r)) {
                out << QString("%1: %2").arg(nameOf(w), nameOf(p));
                break;
            }
            if (p->isWindow() || isScrolledContent(p))
                break;
        }
    }
    // A sheet's scroll box scrolls down only: a sideways scroll bar means the
    // fields at its right stand cut at the window's size.
    QList<QScrollArea*> areas = root->findChildren<QScrollArea*>();
    if (auto* self = qobject_cast<QScrollArea*>(root))
        areas.prepend(self);
    for (QScrollArea* a : areas)
        if ((a == root || a->isVisibleTo(root)) && a->horizontalScrollBar()->isVisibleTo(a))
            out << QString("%1: %2").arg(nameOf(a), QStringLiteral("sideways scroll bar"));
    return out;
}

// The stops Tab walks through, in its order: the derived order where the kit
// arranged one, otherwise Qt's focus chain of the window.
namespace formlook {

inline bool isKitArranged(const QWidget* root)
{
    for (const QWidget* p = root; p; p = p->parentWidget())
        if (p->property("tbxTabRoot").toBool())
            return true;
    return false;
}

} // namespace formlook

inline QList<QWidget*> TabChain(QWidget* root)
{
    using namespace formlook;
    if (isKitArranged(root))
        return tbx::ReachableTabStops(root);
    QList<QWidget*> out;
    QWidget* window = root->window();
    QWidget* w = window;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == window)
            break;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled()
            || w->focusProxy() || !root->isAncestorOf(w) || isPartOfAnother(w, window))
            continue;
        // The page strip is reached by Ctrl+Tab, a scroll area scrolls by itself.
        if (qobject_cast<QTabBar*>(w) || (qobject_cast<QAbstractScrollArea*>(w) && !isInput(w)))
            continue;
        if (!out.contains(w))
            out << w;
    }
    return out;
}

// Steps of the Tab order that go back against what the form shows: to a field
// wholly above the last one in its column, or to its left in the same row, as
// "from -> to".
inline QStringList TabOrderOutOfPlace(QWidget* root)
{
    using namespace formlook;
    const QList<QWidget*> chain = TabChain(root);
    QStringList out;
    for (int i = 1; i < chain.size(); ++i) {
        const QWidget* place = commonPlace(chain[i - 1], chain[i]);
        const QRect a = rectInPlace(chain[i - 1], place);
        const QRect b = rectInPlace(chain[i], place);
        const bool sameColumn = b.left() < a.right() && a.left() < b.right();
        const bool above = b.bottom() < a.top();
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        const bool leftOf = b.right() < a.left();
        if ((above && sameColumn) || (sameRow && leftOf && !above))
            out << QString("%1 -> %2").arg(nameOf(chain[i - 1]), nameOf(chain[i]));
    }
    return out;
}

namespace formlook {

inline void settle(QWidget* window)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    if (window->layout())
        window->layout()->activate();
}

inline void expectAll(QWidget* window, const char* where)
{
    const auto report = [&](const char* what, const QStringList& found) {
        EXPECT_TRUE(found.isEmpty()) << window->objectName().toStdString() << ", " << where << ", " << what
                                     << ":\n  " << found.join("\n  ").toStdString();
    };
    report("cut captions", CutCaptions(window));
    report("overlapping inputs", OverlappingInputs(window));
    report("inputs outside their window", OutsideWindow(window));
    report("Tab order against the layout", TabOrderOutOfPlace(window));
}

} // namespace formlook

// The smallest size the user can give the window.
inline QSize SmallestSize(QWidget* window)
{
    QSize s = window->minimumSize();
    if (s.width() <= 0 || s.height() <= 0)
        s = s.expandedTo(window->minimumSizeHint());
    return s.expandedTo(QSize(1, 1));
}

// Every check at the window's present size, then at its smallest; the window
// gets its size back afterwards. A window not shown yet is shown (offscreen
// in tests), since layouts place their widgets only then.
inline void ExpectLooksRight(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    formlook::settle(window);
    formlook::expectAll(window, "at its size");
    const QSize was = window->size();
    const QSize smallest = SmallestSize(window);
    if (smallest != was) {
        window->resize(smallest);
        formlook::settle(window);
        formlook::expectAll(window, "at its smallest size");
        window->resize(was);
        formlook::settle(window);
    }
}

} // namespace tbxtest
