#pragma once
// The host's document search: its own criteria (number, dates, kind), each
// plug's search box docked on a page of its own, the hits with the extra
// columns the plugs asked for.

#include "host/app/HostSearch.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;

namespace tbx { class tPlugBase; class TDBBaseMan; }

namespace tbxhost {

class THostPlugins;

class TSearchWindow : public QWidget {
    Q_OBJECT
public:
    TSearchWindow(tbx::TDBBaseMan& db, THostPlugins& plugins, QWidget* parent = nullptr);
    ~TSearchWindow() override;

    // Opening a hit: doc id and plug id.
    std::function<void(int, int)> OnOpenDocument;

    void btnSearchClick();
    void btnClearClick();
    void GiveBack();   // BackSPan of every plug, once

    const std::vector<tbx::tPlugBase*>& Plugs() const { return plugs_; }
    const TSearchResult& Result() const { return result_; }

    QGroupBox* grpHost = nullptr;
    QLineEdit* edNumber = nullptr;
    QCheckBox* cbDateFrom = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QCheckBox* cbDateTo = nullptr;
    QDateEdit* dtpTo = nullptr;
    QComboBox* cbKind = nullptr;
    QTabWidget* pcPlugs = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnOpen = nullptr;
    QLabel* lblTitle = nullptr;
    QTableWidget* grdHits = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUi();
    void dockSearchPans();
    std::vector<tbx::tPlugBase*> searchedPlugs(int plugId) const;
    void showHits();
    void openCurrent();

    tbx::TDBBaseMan& db_;
    THostPlugins& plugins_;
    std::vector<tbx::tPlugBase*> plugs_;
    std::vector<QPointer<QWidget>> pans_;
    std::vector<QScrollArea*> areas_;
    TSearchResult result_;
    bool givenBack_ = false;
};

} // namespace tbxhost
