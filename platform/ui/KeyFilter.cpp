/*
 * Runs typed text through a callback before an edit sees it. InstallKeyFilter hangs a filter
 * object on the edit as its child, in place of an earlier one. Its eventFilter then passes a key
 * press on, swallows it, or sends a changed one instead.
 */
#include "KeyFilter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tbx {
namespace {

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QObject* parent, TKeyFilter f) : QObject(parent), filter_(std::move(f))
    {
        setObjectName(QStringLiteral("tbxKeyFilter"));
    }

    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        const QString text = ke->text();
        if (text.isEmpty() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (text.size() == 1 && !text.at(0).isPrint())
            return false;
        QString out;
        for (QChar ch : text) {
            QChar k = ch;
            filter_(k);
            if (!k.isNull())
                out += k;
        }
        if (out == text)
            return false;
        if (out.isEmpty())
            return true;   // refused
        // Changed (for example '.' to the decimal separator): deliver the changed text.
        QKeyEvent changed(QEvent::KeyPress, 0, ke->modifiers(), out);
        // The sent event comes through this filter again, so the callback must leave its own
        // output alone: '.' becomes ',' and the second pass finds ',' unchanged and lets it in.
        QCoreApplication::sendEvent(watched, &changed);
        return true;
    }

private:
    TKeyFilter filter_;
};

} // namespace

void InstallKeyFilter(QWidget* edit, TKeyFilter filter)
{
    if (!edit)
        return;
    QWidget* target = edit;
    // In an editable combo the typing goes to its inner line edit.
    if (auto* cb = qobject_cast<QComboBox*>(edit); cb && cb->lineEdit())
        target = cb->lineEdit();
    // Only our own filter object: the edit's other children are its internals.
    for (QObject* child : target->children())
        if (auto* old = dynamic_cast<KeyFilterObject*>(child)) {
            target->removeEventFilter(old);
            // Deleted later, since deleting it here would change the child list this loop walks.
            old->deleteLater();
        }
    if (filter)
        target->installEventFilter(new KeyFilterObject(target, std::move(filter)));
}

} // namespace tbx
