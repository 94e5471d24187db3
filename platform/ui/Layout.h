#pragma once
// A small declarative layout helper, so that buildUi() reads top to bottom
// like the page a clerk sees:
//
//     using namespace tbx::ui;
//     Apply(this, Column({
//         Group(TBX_NEW(grpReg), "Регистрационни данни", Grid(2, {
//             Field("Номер", TBX_NEW(edActNumber)),
//             Field("Дата", TBX_NEW(dtpActDate)),
//             Field("Вид", TBX_NEW(cbnActType)),
//         })),
//         Pages(TBX_NEW(pgc), {
//             Page(TBX_NEW(ts1), "Първа страница", Form({ Field("Бележка", TBX_NEW(mmNote)) })),
//         }),
//         Row({ Stretch(), TBX_NEW(btnSave), TBX_NEW(btnCancel) }),
//     }));
//
// Widgets get their parent when the layout is applied; nothing is leaked.

#include <QString>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

class QWidget;
class QLabel;
class QGroupBox;
class QTabWidget;
class QLayout;
class QScrollArea;
class QColor;

namespace tbx::ui {

// One piece of a layout: a widget, a column, a row, a form of label and field
// pairs, a grid of such pairs, a group box, pages, a stretch or a spacing.
class Item {
public:
    Item(QWidget* w);   // NOLINT: a widget stands for itself
    ~Item();
    Item(const Item&);
    Item& operator=(const Item&);

    enum class Kind { Widget, Column, Row, Form, Grid, Group, Pages, Page, Field, Stretch, Spacing };
    struct Data;
    explicit Item(std::shared_ptr<Data> d) : d_(std::move(d)) {}
    const Data& data() const { return *d_; }

    // The stretch factor of this piece in its row or column.
    Item& Stretch(int factor);
    // Fixed width / height of a widget piece.
    Item& Width(int w);
    Item& Height(int h);

private:
    std::shared_ptr<Data> d_;
};

struct Item::Data {
    Kind kind = Kind::Widget;
    QWidget* widget = nullptr;          // Widget; Group: the box; Pages: the page control; Page: the sheet
    QString text;                       // Field: the label; Group/Page: the caption
    QLabel* label = nullptr;            // Field: an existing label
    std::vector<Item> children;
    int columns = 1;                    // Grid: pairs per row
    int stretch = 0;
    int size = 0;                       // Spacing
    int width = 0, height = 0;
};

Item Column(std::initializer_list<Item> items);
Item Row(std::initializer_list<Item> items);
// Label and field pairs, one per line.
Item Form(std::initializer_list<Item> fields);
// Label and field pairs, `columns` pairs per line.
Item Grid(int columns, std::initializer_list<Item> fields);
// A field with its label; the field may be a widget or a row of them.
Item Field(const QString& label, Item field);
Item Field(QLabel* label, Item field);
// A group box with a caption around its content (a new box, or one of the form's).
Item Group(const QString& caption, Item content);
Item Group(QGroupBox* box, const QString& caption, Item content);
Item Group(QGroupBox* box, Item content);
// Pages of a page control; each page is a sheet with its caption and content.
Item Pages(QTabWidget* pages, std::initializer_list<Item> sheets);
Item Page(QWidget* sheet, const QString& caption, Item content);
Item Page(const QString& caption, Item content);
Item Stretch(int factor = 1);
Item Spacing(int pixels);
// A plain text.
Item Label(const QString& text);

// Lays the item out on the widget (a widget item is put in a column).
void Apply(QWidget* target, const Item& root);

// The caption of a group box in a colour of its own (a form's edit state
// shows in it). The labels inside keep theirs once KeepLabelColours ran over
// the box after its layout was built: a box's text colour would pass to them.
void SetCaptionColour(QGroupBox* box, const QColor& colour);
void KeepLabelColours(QWidget* box);

// A scroll box of a sheet scrolls down only: it is always as wide as what it
// holds needs, so no field stands cut at its right edge behind a sideways
// scroll bar; the window around it asks for that width. Called once the
// area holds its content (setWidget).
void ScrollsDownOnly(QScrollArea* area);
// A sheet's scroll box as every sheet has it: it holds and widens its
// content, has no frame and scrolls down only.
void HoldInSheetScroll(QScrollArea* area, QWidget* content);
// The layout of an item, for a widget that lays out its own way.
QLayout* Build(const Item& root);

// Creates a widget into a member and names it after the member:
// TBX_NEW(edActNumber) makes a new QLineEdit (the member's type) whose
// objectName is "edActNumber". Its parent comes with the layout.
template <class T>
T* Named(T*& member, const char* name)
{
    member = new T();
    member->setObjectName(QString::fromLatin1(name));
    return member;
}
#define TBX_NEW(member) ::tbx::ui::Named(member, #member)

} // namespace tbx::ui
