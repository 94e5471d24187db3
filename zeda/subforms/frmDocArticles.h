#pragma once
// The violated-articles picker: an embedded sub-form that keeps the violated
// provisions of one document (one ordinance, rows of article, paragraph, point
// and section, table docarticles). In search mode it shows a check tree of the
// provisions used so far and turns the checked ones into a search condition.
//
// The owner creates it with no owner, calls Init, moves grpOsonovanie onto one
// of its own controls with GetInfoPanel and hands it back with ReturnInfoPanel
// before freeing the picker.

#include "platform/data/MemTable.h"
#include "platform/ui/PageControl.h"

#include <QGroupBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace tbx {
class TDBBaseMan;
class TParams;
class tHQExpBase;
class TComboBoxNew;
class TDataSetModel;
class TMemTableModel;
}

namespace zeda {

enum TShowMode { daShow = 0, daInsert = 1, daSearch = 2 };

enum TNodeType { ntNaredba, ntChlen, ntAlineq, ntTochka };

// What a node of the search tree stands for.
struct TArticleNodeData {
    int NaredbaId = 0;
    QString Chlen;
    QString Alineq;
    QString Tochka;
    TNodeType NodeType = ntNaredba;
};

class TfrmArticles : public QWidget {
    Q_OBJECT
public:
    // Sender is the ordinance combo that received Ctrl+Enter; the owner opens the
    // classifier editor and reloads that combo.
    using TOnNaredbaKeyDown = std::function<void(tbx::TComboBoxNew* Sender)>;
    using TOnNaredbaChange = std::function<void(tbx::TComboBoxNew* Sender)>;

    TfrmArticles();
    ~TfrmArticles() override;

    void Init(tbx::tHQExpBase* HQE, TShowMode mode);

    // Moves grpOsonovanie onto parent (into its layout when it has one), or back.
    void GetInfoPanel(QWidget* parent);
    void ReturnInfoPanel();

    void LoadNaredba(int id);
    void ClearData();
    void LoadDocArticles(int docId, int purpose = 0);
    // Both write inside the caller's transaction (or one of their own); the rows
    // count as stored only when it commits.
    void SaveDocArticles(int docId, int purpose = 0);
    void UpdateData(int docId);

    // Rows that cannot be stored as they stand: rows but no ordinance chosen.
    // Gives the message to show on cbnNaredba, or "" when the rows can be saved.
    // The owner's check calls it; SaveDocArticles and UpdateData refuse the same.
    QString CheckArticles();
    // Number of rows shown (removed stored rows are not counted); a row being
    // edited is posted first.
    int ArticleCount();

    void SetInEdit(bool b);
    bool InEdit() const { return inEdit_; }

    void InitSearchTree();
    void DeInitSearchTree();
    QString GetSearchCondition(tbx::TParams& params);

    // The plug id whose documents' provisions fill the search tree; -1 = all.
    void SetPlugId(int id) { plugId_ = id; }
    int PlugId() const { return plugId_; }
    // A caption of the owner's own, shown instead of the row count. Set before
    // Init or at any time after.
    void SetGroupCaption(const QString& caption);
    QString GroupCaption() const { return groupCaption_; }

    TShowMode Mode() const { return mode_; }
    // daShow and daInsert show the ordinance, the grid and its buttons; daSearch
    // the check tree and the clear button. The owners switch between the first two.
    void SetMode(TShowMode mode);
    int Purpose() const { return purpose_; }
    tbx::TMemTable& Articles() { return *mtArticles; }
    // The grid's model: one column per shown field of the memory table.
    tbx::TDataSetModel* ArticlesModel() const;

    TOnNaredbaKeyDown OnNaredbaKeyDown;
    TOnNaredbaChange OnNaredbaChange;

    // Components, named as the form names them.
    QGroupBox* grpOsonovanie = nullptr;
    QWidget* pnlNaredba = nullptr;
    QLabel* lblNaredba = nullptr;
    tbx::TComboBoxNew* cbnNaredba = nullptr;
    // A grid with hints over the memory table, whose cells the user edits.
    QTableView* dbhntgrdArticles = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QTreeWidget* srcTree = nullptr;
    QPushButton* btnClear = nullptr;

    // Handlers.
    void btnAddClick();
    void btnRemoveClick();
    void btnClearClick();
    void cbnNaredbaChange();
    void mtArticlesAfterPost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showModeParts();
    void refreshCaption();
    int naredbaId() const;
    QString naredbaText() const;
    int insertRow(int docId, int purpose);   // gives the new row's da_id
    // What a save wrote, by position in the table: taken up on commit.
    struct TWrites {
        bool Filtered = true;
        std::vector<std::pair<int, int>> Inserted;   // position, new da_id
        std::vector<int> Updated, Removed;
        int Purpose = 0;
        int Naredba = -1;
    };
    void settleWrites(TWrites w);
    void reloadGrid();
    void syncCurrentRow();
    void srcTreeItemChanged(QTreeWidgetItem* item, int column);
    QTreeWidgetItem* findNode(TNodeType kind, int naredbaId, const QString& chlen, const QString& alineq) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, const TArticleNodeData& data);
    QString treeSql(const QString& columns, const QString& where, const QString& order) const;

    tbx::tHQExpBase* HQE_ = nullptr;
    tbx::TDBBaseMan* dbMan_ = nullptr;
    std::unique_ptr<tbx::TMemTable> mtArticles;
    tbx::TMemTableModel* model_ = nullptr;
    TShowMode mode_ = daInsert;
    bool inEdit_ = false;
    bool loading_ = false;
    bool treeUpdating_ = false;
    int plugId_ = -1;
    QString groupCaption_;
    int purpose_ = 0;
    // The ordinance the stored rows were loaded with: choosing another one
    // rewrites every stored row.
    int loadedNaredba_ = -1;
    tbx::TWidgetPlace infoHome_;   // where the group stands on this form
    // The group lives on the owner's control while embedded; an owner that freed
    // that control before handing the group back took the group with it.
    QPointer<QGroupBox> grpGuard_;
    std::vector<std::unique_ptr<TArticleNodeData>> nodeData_;
};

} // namespace zeda
