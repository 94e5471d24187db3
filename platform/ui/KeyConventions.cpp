#include "KeyConventions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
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

// The keys of a keyboard, named by what the Latin layout gives on each, and
// the Cyrillic letter each gives under the two Bulgarian layouts a clerk
// uses: the phonetic one and the standard (BDS) one.
struct TKeyLetters {
    char key;
    char16_t phonetic, standard;
};
constexpr TKeyLetters keyboard[] = {
    {'Q', u'Я', 0},    {'W', u'В', u'У'}, {'E', u'Е', u'Е'}, {'R', u'Р', u'И'}, {'T', u'Т', u'Ш'},
    {'Y', u'Ъ', u'Щ'}, {'U', u'У', u'К'}, {'I', u'И', u'С'}, {'O', u'О', u'Д'}, {'P', u'П', u'З'},
    {'[', u'Ш', u'Ц'}, {'A', u'А', u'Ь'}, {'S', u'С', u'Я'}, {'D', u'Д', u'А'}, {'F', u'Ф', u'О'},
    {'G', u'Г', u'Ж'}, {'H', u'Х', u'Г'}, {'J', u'Й', u'Т'}, {'K', u'К', u'Н'}, {'L', u'Л', u'В'},
    {';', 0, u'М'},    {'\'', 0, u'Ч'},   {'Z', u'З', u'Ю'}, {'X', u'Ь', u'Й'}, {'C', u'Ц', u'Ъ'},
    {'V', u'Ж', u'Э'}, {'B', u'Б', u'Ф'}, {'N', u'Н', u'Х'}, {'M', u'М', u'П'}, {',', 0, u'Р'},
    {'.', 0, u'Л'},    {'/', 0, u'Б'},    {'`', u'Ч', 0},    {'\\', u'Ю', 0},   {']', u'Щ', 0},
};

// The keys that type a letter, the phonetic layout's first: a Latin letter or
// digit is its own key, a Cyrillic one has a key in each Bulgarian layout.
QList<QChar> keysOf(QChar letter)
{
    const QChar up = letter.toUpper();
    QList<QChar> keys;
    if (up.unicode() < 0x80) {
        keys << up;
        return keys;
    }
    for (const TKeyLetters& k : keyboard)
        if (k.phonetic == up.unicode())
            keys << QChar(k.key);
    for (const TKeyLetters& k : keyboard)
        if (k.standard == up.unicode() && !keys.contains(QChar(k.key)))
            keys << QChar(k.key);
    return keys;
}

// Whether two accelerator letters share a key under one of the layouts.
bool sharesKey(QChar a, QChar b)
{
    if (a.toUpper() == b.toUpper())
        return true;
    const QList<QChar> ka = keysOf(a);
    for (QChar k : keysOf(b))
        if (ka.contains(k))
            return true;
    return false;
}

// How close an accelerator letter is to the key pressed: 0 the same letter,
// 1 typed on the same key under the phonetic layout, 2 under the standard
// one, -1 on another key.
int closeness(QChar pressed, QChar accelerator)
{
    if (pressed.toUpper() == accelerator.toUpper())
        return 0;
    // Two Cyrillic letters: the clerk typed in a Bulgarian layout, and meant
    // that letter.
    if (pressed.unicode() >= 0x80 && accelerator.unicode() >= 0x80)
        return -1;
    const QList<QChar> kp = keysOf(pressed), ka = keysOf(accelerator);
    for (int i = 0; i < ka.size(); ++i)
        if (kp.contains(ka[i]))
            return i == 0 && kp.indexOf(ka[i]) == 0 ? 1 : 2;
    return -1;
}

// The letter an Alt+key press names: the Latin key, or the Cyrillic letter
// the layout gave.
QChar pressedLetter(const QKeyEvent* ke)
{
    const int key = ke->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key);
    if (key >= 0x400 && key < 0x500)
        return QChar(key).toUpper();
    for (const TKeyLetters& k : keyboard)
        if (key == k.key)
            return QChar(k.key);
    return QChar();
}

// Alt with the key of a letter presses the control whose accelerator is that
// letter under whichever layout the keyboard is in: the Latin key under
// which a Bulgarian layout has the letter, or the Cyrillic letter that lies
// on a Latin caption's key. Qt itself answers a press of the very letter; what
// reaches this filter found no control of that letter.
class TLayoutFreeAccelerators : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (mods != Qt::AltModifier || ke->isAutoRepeat())
            return false;
        const QChar pressed = pressedLetter(ke);
        if (pressed.isNull())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window || !window->isVisible())
            return false;
        int best = 3;
        QAbstractButton* button = nullptr;
        QLabel* label = nullptr;
        auto consider = [&](QChar acc, QAbstractButton* b, QLabel* l) {
            if (acc.isNull())
                return;
            const int c = closeness(pressed, acc);
            if (c < 0 || c >= best)
                return;
            best = c;
            button = b;
            label = l;
        };
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window && b->isVisible() && b->isEnabled())
                consider(AcceleratorOf(b->text()), b, nullptr);
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->window() == window && l->isVisible() && l->buddy() && l->buddy()->isEnabled())
                consider(AcceleratorOf(l->text()), nullptr, l);
        if (best == 0 || best == 3)
            return false;   // the letter itself is Qt's; no control has that key
        if (button) {
            if (button->focusPolicy() != Qt::NoFocus)
                button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        } else if (label) {
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }
};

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
        // A letter on a key no other accelerator uses under any layout first,
        // so that Alt with that key names one button whatever the layout.
        for (QChar c : PlainCaption(b->text()))
            if (c.isLetterOrNumber() && std::none_of(used.begin(), used.end(), [&](QChar u) { return sharesKey(c, u); })) {
                chosen = c.toUpper();
                break;
            }
        for (QChar c : PlainCaption(b->text()))
            if (chosen.isNull() && c.isLetterOrNumber() && !used.contains(c.toUpper())) {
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
        qApp->installEventFilter(new TLayoutFreeAccelerators(qApp));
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
