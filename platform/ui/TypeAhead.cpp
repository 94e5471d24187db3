/*
 * Puts a searching popup on a closed, non-editable combo box. An event filter on the combo turns a
 * printable key into a popup whose line edit starts with that character, and text changes refilter
 * a proxy over the combo's own model. The same filter watches the line edit, sends Up, Down and
 * the page keys to the list and acts on Enter, Tab and Esc. A choice is mapped back to a row of
 * the combo's model, the popup closes, and then the callback or the combo's activated signals
 * carry the row on.
 */
#include "TypeAhead.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include <algorithm>

namespace tbx {
namespace {

const char* const kName = "tbxTypeAhead";

class TTypeAhead : public QObject {
public:
    TTypeAhead(QComboBox* combo, std::function<void(int)> choose)
        : QObject(combo), combo_(combo), choose_(std::move(choose))
    {
        setObjectName(QLatin1String(kName));
        combo->installEventFilter(this);
    }

    QWidget* Popup() const { return popup_; }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (watched == combo_)
            return comboKey(ke);
        // popup_ empties itself when the popup is destroyed, so testing it first keeps a leftover
        // edit_ from being matched after a click outside closed the popup.
        if (popup_ && watched == edit_)
            return finderKey(ke);
        return false;
    }

private:
    bool comboKey(QKeyEvent* ke)
    {
        if (combo_->isEditable() || !combo_->isEnabled() || combo_->count() == 0)
            return false;
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Enter, Esc and Tab carry control characters or no text and so stay with the combo; a
        // space is printable and opens the finder.
        const QString t = ke->text();
        if (t.isEmpty() || !t[0].isPrint())
            return false;
        open(t);
        return true;
    }

    bool finderKey(QKeyEvent* ke)
    {
        switch (ke->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(list_, ke);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool back = ke->key() == Qt::Key_Backtab;
            chooseCurrent();
            // Tab goes on from the combo, as it would without the finder.
            QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, ke->modifiers());
            QCoreApplication::sendEvent(combo_, &tab);
            return true;
        }
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
        }
    }

    void open(const QString& first)
    {
        close();
        auto* popup = new QFrame(combo_, Qt::Popup);
        popup->setObjectName(QStringLiteral("typeAheadPopup"));
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setFrameShape(QFrame::StyledPanel);
        auto* lay = new QVBoxLayout(popup);
        lay->setContentsMargins(2, 2, 2, 2);
        lay->setSpacing(2);
        edit_ = new QLineEdit(popup);
        edit_->setObjectName(QStringLiteral("edTypeAhead"));
        list_ = new QListView(popup);
        list_->setObjectName(QStringLiteral("lvTypeAhead"));
        list_->setUniformItemSizes(true);
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setFocusPolicy(Qt::NoFocus);
        proxy_ = new QSortFilterProxyModel(popup);
        proxy_->setSourceModel(combo_->model());
        proxy_->setFilterKeyColumn(combo_->modelColumn());
        proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
        list_->setModel(proxy_);
        list_->setModelColumn(combo_->modelColumn());
        lay->addWidget(edit_);
        lay->addWidget(list_, 1);
        edit_->installEventFilter(this);
        QObject::connect(edit_, &QLineEdit::textChanged, popup, [this](const QString& t) { filter(t); });
        QObject::connect(list_, &QListView::clicked, popup, [this](const QModelIndex& ix) { chooseProxyRow(ix.row()); });
        popup_ = popup;
        popup->resize(std::max(combo_->width(), 360), 280);
        popup->move(combo_->mapToGlobal(QPoint(0, combo_->height())));
        popup->show();
        edit_->setFocus();
        // Setting the text comes last: textChanged must already be connected and popup_ set,
        // because this first change runs filter(), which selects a row and sizes the popup. The
        // cursor ends up behind the character, ready for the next one.
        edit_->setText(first);
    }

    void filter(const QString& t)
    {
        proxy_->setFilterFixedString(t);
        if (proxy_->rowCount() > 0)
            list_->setCurrentIndex(proxy_->index(0, combo_->modelColumn()));
        // As high as the found items need, up to a dozen of them.
        const int rows = std::clamp(proxy_->rowCount(), 1, 12);
        // With 40 matches of 20 pixels and a line edit of 24 the height is 24 + 12 * 20 + 14 =
        // 278. With none, there is no row to measure and the font gives the height of one.
        const int rowHeight = proxy_->rowCount() > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 4;
        if (popup_)
            popup_->resize(popup_->width(), edit_->sizeHint().height() + rows * rowHeight + 14);
    }

    void chooseCurrent()
    {
        const QModelIndex ix = list_->currentIndex();
        if (ix.isValid() && proxy_->rowCount() > 0)
            chooseProxyRow(ix.row());
        else
            close();
    }

    void chooseProxyRow(int proxyRow)
    {
        // If source rows 3 and 8 passed the filter, proxy row 1 maps to 8. The mapping comes
        // before close(), since closing the popup schedules the deletion of the proxy with it.
        const int row = proxy_->mapToSource(proxy_->index(proxyRow, combo_->modelColumn())).row();
        close();
        combo_->setFocus();
        if (row < 0)
            return;
        if (choose_) {
            choose_(row);
            return;
        }
        // setCurrentIndex() alone does not raise activated, which listeners take as the user's
        // choice, so both signals are raised by hand.
        combo_->setCurrentIndex(row);
        emit combo_->activated(row);
        emit combo_->textActivated(combo_->itemText(row));
    }

    void close()
    {
        // popup_ is cleared first so that a nested call finds nothing to close. If the popup has
        // already gone, edit_ went with it and is just reset, not touched.
        QFrame* popup = popup_;
        popup_ = nullptr;
        if (popup) {
            if (edit_)
                edit_->removeEventFilter(this);
            popup->close();
            // The combo takes the keys again at once, not when the popup is gone.
            if (combo_->isVisible()) {
                combo_->window()->activateWindow();
                combo_->setFocus(Qt::PopupFocusReason);
            }
        }
        edit_ = nullptr;
    }

    QComboBox* combo_;
    std::function<void(int)> choose_;
    QPointer<QFrame> popup_;
    QLineEdit* edit_ = nullptr;
    QListView* list_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
};

} // namespace

void InstallTypeAhead(QComboBox* combo, std::function<void(int row)> choose)
{
    // A second call for the same combo does nothing, so the callback given first stays in force.
    if (!combo || combo->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    new TTypeAhead(combo, std::move(choose));
}

QWidget* TypeAheadPopup(const QComboBox* combo)
{
    if (!combo)
        return nullptr;
    auto* t = dynamic_cast<TTypeAhead*>(combo->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    return t ? t->Popup() : nullptr;
}

} // namespace tbx
