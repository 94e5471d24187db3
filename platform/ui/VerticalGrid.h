#pragma once
// The vertical (property) grid: one row per value, a caption on the left and an
// editor on the right that is always shown; rows can sit in categories that
// collapse, and can be hidden. The grid keeps the values itself, so code sets a
// row without running the handlers meant for the user (the focused-row change
// is the exception: it also runs when code moves the focus, as the forms expect).

#include <QAbstractListModel>
#include <QBrush>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QKeyEvent;

namespace tbx {

class TDataSet;
class TcxVerticalGrid;

// One item of a list row: its id and its text.
struct TcxListItem {
    long long Id = 0;
    QString Text;
};

// The items of a list row, shared by the row's editor through a model, so that
// loading 30,000 items costs one pass over the dataset.
class TcxComboBoxNewProperties : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TcxComboBoxNewProperties(QObject* parent = nullptr);
    ~TcxComboBoxNewProperties() override;

    // Columns by position: item id and item text.
    void LoadItemsFromDataSet(TDataSet& ds, int idColumn, int textColumn);
    void SetItems(QVector<TcxListItem> items);
    void Clear() { SetItems({}); }
    const QVector<TcxListItem>& GetRealItems() const { return items_; }
    int Count() const { return int(items_.size()); }
    int IndexOfId(long long id) const;   // -1 when there is none
    QString TextOfId(long long id) const;  // "" when there is none
    bool ImmediatePost = false;          // kept for the forms' sake: every choice posts at once

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QVector<TcxListItem> items_;
    QHash<long long, int> index_;
};

// ekSpin: a whole number with arrows; ekMoney: an amount kept in whole
// stotinki (a long long), shown and typed with two decimals; ekButton: a
// button with the row's caption that raises ButtonClicked; ekMulti: several
// editors side by side in one row, each a row of its own (AddSubEditorRow),
// with its caption before it.
// ekDateRange: two dates in one row (a search's from and to, no time); its value
// is a list of two, each a date or null, and null when both are empty.
// ekCheck3: a check box with a third state, "not given" (null), besides 'T' and 'F'.
enum TcxEditorKind { ekText, ekMemo, ekList, ekDate, ekCheck, ekDateRange, ekCheck3, ekSpin, ekMoney, ekButton, ekMulti };

// Two decimals, '.' as the separator: 2500 gives "25.00".
QString StotinkiText(long long stotinki);
// A typed amount ("25", "25.5", "25,50") in stotinki; false when it is none.
bool ParseStotinki(const QString& text, long long& stotinki);

class TcxCategoryRow;

class TcxEditorRow {
public:
    QString Name() const { return name_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TcxEditorKind Kind() const { return kind_; }
    TcxCategoryRow* Category() const { return category_; }

    // NULL = no value. Text and memo rows: text; list: id; date: day count; check: 'T'/'F'.
    QVariant Value() const { return value_; }
    bool IsNull() const { return !value_.isValid() || value_.isNull(); }
    void SetValue(const QVariant& v);   // by code: no user handler runs
    void Clear() { SetValue(QVariant()); }
    QString DisplayText() const;        // what the cell shows

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);
    void SetHint(const QString& h);

    void SetMaxLength(int n);   // text rows; 0 = no limit
    int MaxLength() const { return maxLength_; }
    void SetMemoLines(int n);   // memo rows
    void SetSpinRange(int minimum, int maximum);   // spin rows
    // Text rows: only the digits 0-9 can be typed.
    void SetDigitsOnly(bool on);
    // The row a sub-editor stands in (null for a row of its own), and the sub-editors of a multi row.
    TcxEditorRow* OwnerRow() const { return owner_; }
    const std::vector<TcxEditorRow*>& SubRows() const { return subRows_; }
    QString DateFormat = QStringLiteral("dd.mm.yyyy");
    // The two dates of a date range row (null when not given).
    QVariant RangeFrom() const;
    QVariant RangeTo() const;
    TcxComboBoxNewProperties* Properties() const { return props_; }   // list rows
    QWidget* Editor() const { return editor_; }

private:
    friend class TcxVerticalGrid;
    TcxEditorRow() = default;
    void showValue();
    QString name_, caption_;
    TcxEditorKind kind_ = ekText;
    TcxCategoryRow* category_ = nullptr;
    TcxVerticalGrid* grid_ = nullptr;
    QVariant value_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool showing_ = false;
    int maxLength_ = 0;
    int memoLines_ = 3;
    int spinMin_ = 0, spinMax_ = 2147483647;
    TcxEditorRow* owner_ = nullptr;
    std::vector<TcxEditorRow*> subRows_;
    QPointer<QWidget> subLabel_;
    TcxComboBoxNewProperties* props_ = nullptr;
    QPointer<QWidget> editor_;
    QTreeWidgetItem* item_ = nullptr;
};

class TcxCategoryRow {
public:
    QString Name() const { return name_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool Expanded() const;
    void SetExpanded(bool e);
    bool Visible() const;
    void SetVisible(bool v);
    const std::vector<TcxEditorRow*>& Rows() const { return rows_; }

private:
    friend class TcxVerticalGrid;
    TcxCategoryRow() = default;
    QString name_, caption_;
    TcxVerticalGrid* grid_ = nullptr;
    std::vector<TcxEditorRow*> rows_;
    QTreeWidgetItem* item_ = nullptr;
};

class TcxVerticalGrid : public QWidget {
    Q_OBJECT
public:
    explicit TcxVerticalGrid(QWidget* parent = nullptr);
    ~TcxVerticalGrid() override;

    TcxCategoryRow* AddCategory(const QString& name, const QString& caption);
    TcxEditorRow* AddEditorRow(const QString& name, const QString& caption, TcxEditorKind kind,
                               TcxCategoryRow* category = nullptr);
    // An editor inside a multi row, after the ones added before.
    TcxEditorRow* AddSubEditorRow(TcxEditorRow* multiRow, const QString& name, const QString& caption, TcxEditorKind kind);
    TcxEditorRow* RowByName(const QString& name) const;
    TcxCategoryRow* CategoryByName(const QString& name) const;
    const std::vector<std::unique_ptr<TcxEditorRow>>& Rows() const { return rows_; }
    const std::vector<std::unique_ptr<TcxCategoryRow>>& Categories() const { return cats_; }

    TcxEditorRow* FocusedRow() const { return focused_; }
    // Makes a row the focused one; the focused-row change runs as when the
    // user moves. The keyboard focus follows only when it is in the grid
    // already: code that sets rows never takes it from another field.
    void SetFocusedRow(TcxEditorRow* row);
    // What Enter and Tab (Shift+Tab backwards) do: the next editable row in
    // screen order; false when the focused row is the last (first) one.
    bool FocusNextRow(bool forward = true);
    void ClearValues();    // every row to NULL

    void SetRowHeaderWidth(int w);
    int RowHeaderWidth() const;
    void ExpandAll();
    void CollapseAll();

    // The brush of a row's value cell; empty = the normal one.
    std::function<QBrush(const TcxEditorRow&)> OnDrawValue;

signals:
    // The focus moved from prev (the row left, may be null) to cur.
    void FocusedRowChanged(tbx::TcxEditorRow* prev, tbx::TcxEditorRow* cur);
    void EditValueChanged(tbx::TcxEditorRow* row);   // the user changed a value
    void ButtonClicked(tbx::TcxEditorRow* row);      // a button row was pressed (click, Enter or Space)
    void CategoryToggled(tbx::TcxCategoryRow* cat);  // the user collapsed or expanded a category
    void EditorKeyDown(tbx::TcxEditorRow* row, QKeyEvent* event); // keys of a row's editor, before the grid

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TcxEditorRow;
    QPalette handedPalette() const;
    void handPalette(QWidget* editor) const;
    void buildEditor(TcxEditorRow* row);
    void userEdited(TcxEditorRow* row, const QVariant& v);
    void setFocusedInternal(TcxEditorRow* row);
    void paintRow(TcxEditorRow* row);
    TcxEditorRow* rowOfEditor(QObject* o) const;
    std::vector<TcxEditorRow*> tabRows() const;
    bool keyboardInside() const;

    QTreeWidget* tree_ = nullptr;
    std::vector<std::unique_ptr<TcxEditorRow>> rows_;
    std::vector<std::unique_ptr<TcxCategoryRow>> cats_;
    TcxEditorRow* focused_ = nullptr;
    // The value the focused row had when the user came to it: Esc puts it back.
    QVariant entryValue_;
};

} // namespace tbx
