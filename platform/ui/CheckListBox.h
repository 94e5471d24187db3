#pragma once
// The check list: items with a tick and an id each, laid out in one or more
// columns (the extra result fields of the searches come in three).

#include <QListWidget>

namespace tbx {

class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);
    ~TCheckListBox() override;

    // Adds an item; without an id the item's id is its position.
    int AddItem(const QString& text, int id = -1, bool checked = false);
    int Count() const { return count(); }
    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    // Every item ticked (or none); every tick turned over.
    void SetAllChecked(bool on);
    void InvertChecked();
    int ItemId(int i) const;
    QString ItemText(int i) const;
    // Columns the items are laid out in, row by row.
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    // Wide enough for its columns of the longest caption, and high enough for
    // every row of its items: nothing needs scrolling.
    void ShowEveryItem();

signals:
    // The user ticked or unticked an item.
    void ClickCheck(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();
    int columns_ = 1;
    bool byCode_ = false;
};

} // namespace tbx
