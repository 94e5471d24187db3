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
#include <QStackedWidget>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <tuple>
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
const char* const assignedProperty = "tbxAcceleratorAssigned";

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

static bool hasLetters(const QAbstractButton* b)
{
    if (b->property(NoAcceleratorProperty).toBool())
        return false;
    const QString plain = PlainCaption(b->text());
    return std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

static QList<QWidget*> AcceleratorScope(const QWidget* w)
{
    QList<QWidget*> pages;
    for (QWidget* p = w->parentWidget(), *child = const_cast<QWidget*>(w); p && !child->isWindow();
         child = p, p = p->parentWidget())
        if (qobject_cast<QStackedWidget*>(p))
            pages.prepend(child);
    return pages;
}

bool SharesAcceleratorScope(const QWidget* a, const QWidget* b)
{
    const QList<QWidget*> pa = AcceleratorScope(a), pb = AcceleratorScope(b);
    const qsizetype n = std::min(pa.size(), pb.size());
    return std::equal(pa.begin(), pa.begin() + n, pb.begin());
}

bool HasCaption(const QAbstractButton* b)
{
    return (qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b)) && hasLetters(b);
}

void AssignAccelerators(QWidget* window)
{
    if (!window)
        return;
    QSet<QChar> menus;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (const QChar c = AcceleratorOf(a->text()); !c.isNull())
                menus.insert(c);
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && hasLetters(b))
            buttons.push_back(b);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const QAbstractButton* a, const QAbstractButton* b) { return rank(a) < rank(b); });
    // The letters taken by the buttons one can reach together with b: those
    // outside every page, and those on b's own pages. Buttons on two pages of
    // one page control are never shown together and may share a letter.
    std::vector<std::pair<QAbstractButton*, QChar>> given;
    auto usedBeside = [&](const QAbstractButton* b) {
        QSet<QChar> used = menus;
        for (const auto& [other, c] : given)
            if (SharesAcceleratorScope(b, other))
                used.insert(c);
        return used;
    };
    std::vector<QAbstractButton*> pending;
    for (QAbstractButton* b : buttons) {
        // A letter this routine gave earlier is given again from scratch;
        // one the form's author wrote stays when it is free.
        const QChar c = b->property(assignedProperty).toBool() ? QChar() : AcceleratorOf(b->text());
        if (!c.isNull() && !usedBeside(b).contains(c))
            given.emplace_back(b, c);
        else
            pending.push_back(b);
    }
    // Short captions have the fewest letters to choose from: they choose first.
    auto letters = [](const QAbstractButton* b) {
        QSet<QChar> l;
        for (QChar c : PlainCaption(b->text()))
            if (c.isLetterOrNumber())
                l.insert(c.toUpper());
        return l.size();
    };
    // Buttons before check boxes; those outside the pages (which every page
    // shares) before those on a page.
    auto key = [&](const QAbstractButton* b) {
        return std::make_tuple(rank(b) == 2, AcceleratorScope(b).size(), letters(b));
    };
    std::stable_sort(pending.begin(), pending.end(),
                     [&](const QAbstractButton* a, const QAbstractButton* b) { return key(a) < key(b); });
    auto give = [&](QAbstractButton* b, QChar letter) {
        const QString plain = PlainCaption(b->text());
        QSet<QChar> others;   // every letter but the wanted one counts as used
        for (QChar c : plain)
            if (c.toUpper() != letter)
                others.insert(c.toUpper());
        const QString text = letter.isNull() ? QString(plain).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                             : marked(plain, others);
        if (text != b->text())
            b->setText(text);
        b->setProperty(assignedProperty, true);
    };
    for (QAbstractButton* b : pending) {
        QSet<QChar> used = usedBeside(b);
        QChar chosen;
        for (QChar c : PlainCaption(b->text()))
            if (c.isLetterOrNumber() && !used.contains(c.toUpper())) {
                chosen = c.toUpper();
                break;
            }
        // Every letter is taken: a button that holds one of them and has a
        // free letter of its own moves over to it.
        for (qsizetype i = 0; chosen.isNull() && i < PlainCaption(b->text()).size(); ++i) {
            const QChar want = PlainCaption(b->text())[i].toUpper();
            if (!want.isLetterOrNumber() || menus.contains(want))
                continue;
            std::vector<size_t> holders;
            for (size_t k = 0; k < given.size(); ++k)
                if (given[k].second == want && SharesAcceleratorScope(b, given[k].first))
                    holders.push_back(k);
            if (holders.size() != 1)
                continue;
            QAbstractButton* h = given[holders[0]].first;
            given[holders[0]].second = QChar();   // h looks for another letter
            const QSet<QChar> hUsed = usedBeside(h);
            QChar alt;
            for (QChar c : PlainCaption(h->text()))
                if (c.isLetterOrNumber() && c.toUpper() != want && !hUsed.contains(c.toUpper())) {
                    alt = c.toUpper();
                    break;
                }
            if (alt.isNull()) {
                given[holders[0]].second = want;
                continue;
            }
            given[holders[0]].second = alt;
            give(h, alt);
            chosen = want;
        }
        if (!chosen.isNull()) {
            give(b, chosen);
            given.emplace_back(b, chosen);
        } else {
            give(b, QChar());
        }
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

namespace {
// The key lines are kept apart from the hint, so a hint set later keeps them.
constexpr const char* KeyHintsProperty = "tbxKeyHints";

void showHint(QWidget* control, const QString& hint, const QStringList& keys)
{
    QStringList lines;
    if (!hint.isEmpty())
        lines << hint;
    lines << keys;
    control->setToolTip(lines.join(QLatin1Char('\n')));
}
} // namespace

void NameKeyInHint(QWidget* control, const QString& keyLine)
{
    if (!control || keyLine.isEmpty())
        return;
    QStringList keys = control->property(KeyHintsProperty).toStringList();
    if (keys.contains(keyLine))
        return;
    // The hint as it was before its keys (all of it when it was set anew since).
    QString hint = control->toolTip();
    const QString named = keys.join(QLatin1Char('\n'));
    if (!keys.isEmpty() && hint.endsWith(named)) {
        hint.chop(named.size());
        if (hint.endsWith(QLatin1Char('\n')))
            hint.chop(1);
    }
    keys << keyLine;
    control->setProperty(KeyHintsProperty, keys);
    showHint(control, hint, keys);
}

} // namespace tbx
