/*
 * Turns a tree of Item descriptions into Qt layouts and installs them on widgets. The factory
 * functions fill in nodes; nothing is laid out until Apply calls Build, which walks the tree
 * through addTo for boxes and fillGrid for grids. Groups and sheets are widgets with content of
 * their own, so widgetOf calls Apply again for what lies inside them. The last part serves scroll
 * boxes and caption colours, with a follower object that keeps a scroll box wide enough for its
 * content.
 */
#include "Layout.h"

#include "platform/ui/FocusOrder.h"
#include "platform/ui/WheelGuard.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tbx::ui {

Item::Item(QWidget* w) : d_(std::make_shared<Data>()) { d_->widget = w; }
Item::~Item() = default;
// A copy shares the same Data, so a size or stretch set through one copy shows in the others. This
// makes passing items by value and in initializer lists cheap.
Item::Item(const Item&) = default;
Item& Item::operator=(const Item&) = default;

// Read by addTo, so the factor counts for an item in a column or row; fillGrid ignores it for its
// cells.
Item& Item::Stretch(int factor) { d_->stretch = factor; return *this; }
// Width and Height take effect on plain widget items, the one kind widgetOf hands to sizeWidget.
Item& Item::Width(int w) { d_->width = w; return *this; }
Item& Item::Height(int h) { d_->height = h; return *this; }

namespace {
Item make(Item::Kind k, std::initializer_list<Item> children = {})
{
    auto d = std::make_shared<Item::Data>();
    d->kind = k;
    d->children.assign(children.begin(), children.end());
    return Item(d);
}

// A group box or a sheet: a widget with its caption around one item.
Item captioned(Item::Kind k, QWidget* w, const QString& caption, const Item& content)
{
    Item it = make(k, {content});
    // The cast is legal because make created the Data as a non-const object, and the node is still
    // fresh, so no other item sees the change.
    auto& d = const_cast<Item::Data&>(it.data());
    d.widget = w;
    d.text = caption;
    return it;
}

constexpr int kMargin = 6;
constexpr int kGap = 6;

// A width or height of zero or less leaves that side to the layout.
void sizeWidget(const Item::Data& d)
{
    if (!d.widget)
        return;
    if (d.width > 0)
        d.widget->setFixedWidth(d.width);
    if (d.height > 0)
        d.widget->setFixedHeight(d.height);
}

// Declared ahead because the two call each other: addTo needs widgetOf, which gets back to addTo
// through Apply and Build.
QWidget* widgetOf(const Item& it);

QLabel* labelOf(const Item::Data& d)
{
    if (d.label)
        return d.label;
    auto* l = new QLabel(d.text);
    return l;
}

void addTo(QBoxLayout* box, const Item& it)
{
    const auto& d = it.data();
    switch (d.kind) {
    case Item::Kind::Stretch:
        // A factor of 0 would give a spring that yields to any other stretch, so it becomes 1.
        box->addStretch(d.stretch > 0 ? d.stretch : 1);
        return;
    case Item::Kind::Spacing:
        box->addSpacing(d.size);
        return;
    case Item::Kind::Column:
    case Item::Kind::Row:
    case Item::Kind::Form:
    case Item::Kind::Grid:
    case Item::Kind::Field:
        box->addLayout(Build(it), d.stretch);
        return;
    default:
        box->addWidget(widgetOf(it), d.stretch);
        return;
    }
}

// Each place takes two grid columns, label then field. With columns = 2, the fourth item (n = 3)
// lands in row 1, label in column 2 and field in column 3.
void fillGrid(QGridLayout* g, const std::vector<Item>& fields, int columns)
{
    int n = 0;
    for (const Item& f : fields) {
        const auto& d = f.data();
        const int row = n / columns;
        const int col = (n % columns) * 2;
        if (d.kind == Item::Kind::Field) {
            QLabel* l = labelOf(d);
            g->addWidget(l, row, col, Qt::AlignLeft | Qt::AlignVCenter);
            const Item& field = d.children.front();
            const auto& fd = field.data();
            if (fd.kind == Item::Kind::Widget || fd.kind == Item::Kind::Group || fd.kind == Item::Kind::Pages) {
                QWidget* w = widgetOf(field);
                // The buddy lets the label's Alt+letter move the focus to the field. A field that
                // is itself a layout has no single widget to name and gets none.
                l->setBuddy(w);
                g->addWidget(w, row, col + 1);
            } else {
                g->addLayout(Build(field), row, col + 1);
            }
        } else if (d.kind == Item::Kind::Stretch || d.kind == Item::Kind::Spacing) {
            // an empty place in the grid
        } else if (d.kind == Item::Kind::Widget || d.kind == Item::Kind::Group || d.kind == Item::Kind::Pages) {
            // An item without a label covers both the label and the field column.
            g->addWidget(widgetOf(f), row, col, 1, 2);
        } else {
            g->addLayout(Build(f), row, col, 1, 2);
        }
        // Stretch and Spacing items count too; that is how they leave a place empty.
        ++n;
    }
    // Spare width goes to the field columns (1, 3, ...), so the labels stay at their natural
    // width.
    for (int c = 0; c < columns; ++c)
        g->setColumnStretch(c * 2 + 1, 1);
}

QWidget* widgetOf(const Item& it)
{
    const auto& d = it.data();
    switch (d.kind) {
    case Item::Kind::Widget:
        sizeWidget(d);
        return d.widget;
    case Item::Kind::Group: {
        auto* box = qobject_cast<QGroupBox*>(d.widget);
        // A null caption keeps the title the box already has; the Group overload without a caption
        // relies on this.
        if (!d.text.isNull())
            box->setTitle(d.text);
        Apply(box, d.children.front());
        return box;
    }
    case Item::Kind::Pages: {
        auto* tabs = qobject_cast<QTabWidget*>(d.widget);
        for (const Item& p : d.children) {
            const auto& pd = p.data();
            Apply(pd.widget, pd.children.front());
            tabs->addTab(pd.widget, pd.text);
        }
        return tabs;
    }
    default: {
        auto* w = new QWidget;
        Apply(w, it);
        w->layout()->setContentsMargins(0, 0, 0, 0);
        return w;
    }
    }
}
} // namespace

Item Column(std::initializer_list<Item> items) { return make(Item::Kind::Column, items); }
Item Row(std::initializer_list<Item> items) { return make(Item::Kind::Row, items); }
Item Form(std::initializer_list<Item> fields) { return make(Item::Kind::Form, fields); }

Item Grid(int columns, std::initializer_list<Item> fields)
{
    Item it = make(Item::Kind::Grid, fields);
    // At least one column, since fillGrid divides by this number.
    const_cast<Item::Data&>(it.data()).columns = std::max(1, columns);
    return it;
}

Item Field(const QString& label, Item field)
{
    Item it = make(Item::Kind::Field, {field});
    const_cast<Item::Data&>(it.data()).text = label;
    return it;
}

Item Field(QLabel* label, Item field)
{
    Item it = make(Item::Kind::Field, {field});
    const_cast<Item::Data&>(it.data()).label = label;
    return it;
}

Item Group(QGroupBox* box, const QString& caption, Item content)
{
    return captioned(Item::Kind::Group, box, caption, content);
}

Item Group(const QString& caption, Item content) { return Group(new QGroupBox, caption, content); }

Item Group(QGroupBox* box, Item content) { return Group(box, QString(), content); }

Item Pages(QTabWidget* pages, std::initializer_list<Item> sheets)
{
    Item it = make(Item::Kind::Pages, sheets);
    const_cast<Item::Data&>(it.data()).widget = pages;
    return it;
}

Item Page(QWidget* sheet, const QString& caption, Item content)
{
    return captioned(Item::Kind::Page, sheet, caption, content);
}

Item Page(const QString& caption, Item content) { return Page(new QWidget, caption, content); }

Item Stretch(int factor)
{
    Item it = make(Item::Kind::Stretch);
    const_cast<Item::Data&>(it.data()).stretch = factor;
    return it;
}

Item Spacing(int pixels)
{
    Item it = make(Item::Kind::Spacing);
    const_cast<Item::Data&>(it.data()).size = pixels;
    return it;
}

Item Label(const QString& text) { return Item(new QLabel(text)); }

// The layout returned has no parent yet: the caller must add it to another layout or set it on a
// widget, which is also when the widgets in it get their parent. Margins are zero at this level,
// so nested rows and columns add no inset of their own.
QLayout* Build(const Item& root)
{
    const auto& d = root.data();
    switch (d.kind) {
    case Item::Kind::Column:
    case Item::Kind::Row: {
        QBoxLayout* box = d.kind == Item::Kind::Column ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                       : static_cast<QBoxLayout*>(new QHBoxLayout);
        box->setSpacing(kGap);
        box->setContentsMargins(0, 0, 0, 0);
        for (const Item& c : d.children)
            addTo(box, c);
        return box;
    }
    case Item::Kind::Form:
    case Item::Kind::Grid: {
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(kGap);
        g->setContentsMargins(0, 0, 0, 0);
        fillGrid(g, d.children, d.kind == Item::Kind::Form ? 1 : d.columns);
        return g;
    }
    case Item::Kind::Field: {
        auto* g = new QGridLayout;
        g->setContentsMargins(0, 0, 0, 0);
        // A field standing alone becomes a one-row grid, so it gets its label and buddy from the
        // same code as in a form.
        fillGrid(g, {root}, 1);
        return g;
    }
    default: {
        auto* box = new QVBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        addTo(box, root);
        return box;
    }
    }
}

void Apply(QWidget* target, const Item& root)
{
    if (!target)
        return;
    // Every form laid out here scrolls past its fields with the wheel and
    // keeps the keyboard rules.
    InstallWheelGuard();
    InstallKeyboardRules();
    QLayout* lay = Build(root);
    lay->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Qt refuses a second layout on a widget, so the old one must go first. Deleting a layout
    // leaves its widgets alive.
    delete target->layout();
    target->setLayout(lay);
}

namespace {
// Keeps a scroll box as wide as its content's smallest width. It lives with
// the content and looks the box up anew each time: while the box is being
// destroyed it is no scroll box any more, and nothing is done.
class TWidthFollower : public QObject {
public:
    TWidthFollower(QScrollArea* area, QWidget* content) : QObject(content), area_(area) {}
    void follow()
    {
        auto* area = qobject_cast<QScrollArea*>(area_.data());
        QWidget* content = area ? area->widget() : nullptr;
        // The box may have been given another widget since; the follower of the former content
        // must then leave the width alone.
        if (!content || content != parent())
            return;
        // The bar's width is reserved even while it is hidden, so its appearing does not cover the
        // content. A content minimum of 300, a bar of 16 and a frame of 1 give 300 + 16 + 2 = 318.
        const int bar = area->verticalScrollBar()->sizeHint().width();
        const int frame = 2 * area->frameWidth();
        area->setMinimumWidth(content->minimumSizeHint().width() + bar + frame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A layout request comes when the content's smallest size may have changed. The event is
        // passed on, as the content still has to handle it.
        if (watched == parent() && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show))
            follow();
        return false;
    }

private:
    // Held as a plain QObject so that the cast in follow decides at each use whether it is still a
    // scroll box.
    QPointer<QObject> area_;
};
} // namespace

// Child labels inherit this colour from the box unless they have one of their own; call
// KeepLabelColours first where they should keep theirs.
void SetCaptionColour(QGroupBox* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, colour);
    box->setPalette(p);
}

void KeepLabelColours(QWidget* box)
{
    for (QLabel* l : box->findChildren<QLabel*>()) {
        QPalette p = l->palette();
        // Not a no-op: setting the colour, even to the same value, marks it as the label's own, so
        // a later change of the box's palette no longer reaches it.
        p.setColor(QPalette::WindowText, p.color(QPalette::WindowText));
        l->setPalette(p);
    }
}

// The area must already hold its content; otherwise nothing is done.
void ScrollsDownOnly(QScrollArea* area)
{
    if (!area || !area->widget())
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* follower = new TWidthFollower(area, area->widget());
    area->widget()->installEventFilter(follower);
    // Measures once now, without waiting for the first event.
    follower->follow();
}

void HoldInSheetScroll(QScrollArea* area, QWidget* content)
{
    area->setWidget(content);
    area->setWidgetResizable(true);
    // The frame goes before ScrollsDownOnly, which counts the frame's width in its first
    // measurement.
    area->setFrameShape(QFrame::NoFrame);
    ScrollsDownOnly(area);
}

} // namespace tbx::ui
