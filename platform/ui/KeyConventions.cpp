#include "KeyConventions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

#include <vector>

namespace tbx {

QChar AcceleratorOf(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;   // "&&" is a plain ampersand
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

QString PlainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            out += caption[i + 1];   // "&&" gives one '&', "&З" gives 'З'
            ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {
// Push buttons first: they carry the window's actions; then tool buttons, then
// the check boxes and radio buttons.
int rank(const QAbstractButton* b)
{
    if (qobject_cast<const QPushButton*>(b))
        return 0;
    if (qobject_cast<const QToolButton*>(b))
        return 1;
    return 2;
}

// The caption with a mark before the first free letter, a word's first letter
// preferred; the caption unchanged when every letter of it is taken.
QString marked(const QString& plain, QSet<QChar>& used)
{
    std::vector<int> order;
    for (int i = 0; i < plain.size(); ++i)
        if (plain[i].isLetterOrNumber() && (i == 0 || !plain[i - 1].isLetterOrNumber()))
            order.push_back(i);
    for (int i = 0; i < plain.size(); ++i)
        if (plain[i].isLetterOrNumber() && !(i == 0 || !plain[i - 1].isLetterOrNumber()))
            order.push_back(i);
    QString escaped = plain;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (int i : order) {
        const QChar up = plain[i].toUpper();
        if (used.contains(up))
            continue;
        used.insert(up);
        // Each '&' before position i became two.
        const int at = i + int(plain.left(i).count(QLatin1Char('&')));
        return escaped.left(at) + QLatin1Char('&') + escaped.mid(at);
    }
    return escaped;
}

class TEnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            return false;
        if ((ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || !b->hasFocus() || !b->isEnabled() || !b->isVisible())
            return false;
        b->click();
        return true;
    }
};
} // namespace

void AssignAccelerators(QWidget* window)
{
    if (!window)
        return;
    QSet<QChar> used;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (const QChar c = AcceleratorOf(a->text()); !c.isNull())
                used.insert(c);
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && !PlainCaption(b->text()).trimmed().isEmpty())
            buttons.push_back(b);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const QAbstractButton* a, const QAbstractButton* b) { return rank(a) < rank(b); });
    std::vector<QAbstractButton*> pending;
    for (QAbstractButton* b : buttons) {
        const QChar c = AcceleratorOf(b->text());
        if (!c.isNull() && !used.contains(c))
            used.insert(c);
        else
            pending.push_back(b);
    }
    for (QAbstractButton* b : pending) {
        const QString text = marked(PlainCaption(b->text()), used);
        if (text != b->text())
            b->setText(text);
    }
}

void ApplyKeyConventions(QWidget* window)
{
    static QObject* enter = nullptr;
    if (!enter && qApp) {
        enter = new TEnterPressesButtons(qApp);
        qApp->installEventFilter(enter);
    }
    AssignAccelerators(window);
}

} // namespace tbx
