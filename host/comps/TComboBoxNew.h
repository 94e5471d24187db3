#pragma once
// Combo boxes whose items carry ids. Filled from a dataset in one go (fast
// with tens of thousands of items), typing finds an item, and with check boxes
// several items are ticked. Code that sets the choice (setidx, SetItemIndex)
// raises no change event; Set_ID does, as the forms rely on it; the user's own
// choice raises both Changed and UserChanged.

#include "platform/data/DataSet.h"
#include "platform/ui/DialogService.h"

#include <QAbstractListModel>
#include <QComboBox>

namespace tbx {

// The items of a combo with ids, with their check marks.
class TIdListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TIdListModel(QObject* parent = nullptr);
    ~TIdListModel() override;
    void SetItems(TIdItemList items);
    void Append(int id, const QString& text);
    const TIdItemList& Items() const { return items_; }
    void SetCheckable(bool on);
    bool Checkable() const { return checkable_; }
    bool Checked(int row) const { return row >= 0 && row < int(checks_.size()) && checks_[size_t(row)]; }
    void SetChecked(int row, bool on);
    void SetAllChecked(bool on);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TIdItemList items_;
    std::vector<char> checks_;
    bool checkable_ = false;
};

class TComboBoxNew : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBoxNew(QWidget* parent = nullptr);
    ~TComboBoxNew() override;

    // Items from the rows of a dataset: ids from one column, texts from
    // another (by index or by name). Nothing is chosen afterwards.
    virtual void Init(TDataSet& ds, int idColumn, int textColumn);
    void Init(TDataSet& ds, const QString& idField, const QString& textField);
    void Init(const TDataSetPtr& ds, int idColumn, int textColumn);
    void SetItems(const TIdItemList& items);
    void AddItem(int id, const QString& text);
    void ClearItems();
    const TIdItemList& IdItems() const { return model_->Items(); }
    int Count() const { return int(model_->Items().size()); }
    int IdAt(int index) const;
    int IndexOfId(int id) const;

    // The chosen item's id, -1 when none. With check boxes: the first ticked id, -1 when none.
    int Get_ID() const;
    // Chooses the item with this id (none when no item has it) and raises Changed.
    // With check boxes: that item becomes the only ticked one.
    void Set_ID(int id);
    // Chooses the item with this id (-1 or an unknown id: none), without events.
    // With check boxes: that item alone ticked, -1 none ticked.
    void setidx(int id);
    // Chooses by position (-1 none), without events.
    void SetItemIndex(int index);
    int ItemIndex() const { return currentIndex(); }
    // The text shown: the chosen item's (or the typed one with free text); with
    // check boxes the ticked items' texts joined by ", ".
    QString Text() const;

    // Check boxes on the items: the popup stays open while the user ticks.
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return model_->Checkable(); }
    bool Checked(int index) const { return model_->Checked(index); }
    void SetCheckedItem(int index, bool checked);
    void SetAllChecked(bool checked);
    // The ticked ids as a comma list ("3,7"), "" when none.
    QString GetCheckedIds() const;
    std::vector<int> CheckedIdList() const;
    // The ticked texts joined by ", "; GetCheckedItemsQ quotes each ('a','b').
    QString GetCheckedItems() const;
    QString GetCheckedItemsQ() const;
    // Ticks exactly the items whose ids are in the comma list; no events.
    void SetCheckedItemsbyids(const QString& ids);

    // Lets the user type a text that is no item (Get_ID -1 then); typing also
    // offers the items that contain the typed text.
    void SetAllowFreeText(bool on);

    void showPopup() override;
    void hidePopup() override;

signals:
    // The choice changed by the user, or by Set_ID.
    void Changed();
    // The choice changed by the user only.
    void UserChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // After the choice moved (by the user or by Set_ID).
    virtual void choiceChanged() {}

private:
    void setCurrentSilently(int index);
    void userToggled(int row);
    TIdListModel* model_;
    bool keepPopup_ = false;
};

// The same combo over a dataset that it keeps: the chosen item's row is the
// dataset's current row.
class TComboBoxDB : public TComboBoxNew {
    Q_OBJECT
public:
    explicit TComboBoxDB(QWidget* parent = nullptr);
    ~TComboBoxDB() override;
    using TComboBoxNew::Init;
    void Init(TDataSet& ds, int idColumn, int textColumn) override;
    void Init(const TDataSetPtr& ds, int idColumn, int textColumn);
    TDataSet* DataSet() const { return ds_ ? ds_.get() : raw_; }

protected:
    void choiceChanged() override;

private:
    TDataSetPtr ds_;
    TDataSet* raw_ = nullptr;
    int idColumn_ = 0;
};

} // namespace tbx
