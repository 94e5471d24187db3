/*
 * Keeps named lists of phrases in memory, turns them to and from one text, and offers a list in a
 * modal form. A key press goes through prevonkeydown to ShowList, which finds the list's name,
 * opens TfrmHintStr on a copy of the phrases, saves the copy if it was edited and then inserts the
 * chosen phrase into the control. The form itself never touches the holder: it only reports its
 * phrases, the choice and whether anything changed.
 */
#include "host/plugrt/HintStr.h"

#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyConventions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tbx {

namespace {

// One line per phrase: the list's name, a tab, the phrase; tabs, line breaks and
// backslashes inside are written as \t, \n, \r and \\.
QString esc(const QString& s)
{
    // Example: a, tab, b becomes the four characters a\tb, so the only real tab on a stored line
    // is the one getvalues puts after the name.
    QString o;
    o.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('\\')) o += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t')) o += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n')) o += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) o += QStringLiteral("\\r");
        else o += c;
    }
    return o;
}

QString unesc(const QString& s)
{
    QString o;
    o.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A backslash takes the next character with it, so an escaped backslash followed by t
        // gives a backslash and t, not a tab. An unknown escape gives the character itself, and a
        // lone backslash at the end stays.
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            o += n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            o += s[i];
        }
    }
    return o;
}

// A combo box counts only when it is editable, since otherwise it has no line edit. For the two
// multi-line editors Qt gives line breaks in the selection as U+2029, not \n.
QString selectedText(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->selectedText();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->textCursor().selectedText();
    if (auto* te = qobject_cast<QTextEdit*>(w)) return te->textCursor().selectedText();
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) return cb->lineEdit()->selectedText();
    return QString();
}

// Gives false when the widget is of another kind or the read-only test stops it. That test is
// needed because Qt's read-only state holds back the user, not calls such as insert. textEdited is
// emitted so that listeners for typed input also learn of the phrase.
bool insertText(QWidget* w, const QString& s)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) { if (le->isReadOnly()) return false; le->insert(s); emit le->textEdited(le->text()); return true; }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) { if (pe->isReadOnly()) return false; pe->insertPlainText(s); return true; }
    if (auto* te = qobject_cast<QTextEdit*>(w)) { if (te->isReadOnly()) return false; te->insertPlainText(s); return true; }
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) {
        cb->lineEdit()->insert(s);
        emit cb->lineEdit()->textEdited(cb->lineEdit()->text());
        return true;
    }
    return false;
}

} // namespace

void thintstr::setvalues(const QString& stored)
{
    // The stored text replaces all lists, and the save callback is not called.
    lists_.clear();
    const QStringList lines = stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        // Drops the \r of a CRLF line end; a \r inside a phrase is stored escaped, so none is lost
        // here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;   // a line of another layout carries no phrase
        // Lines with the same name add to one list in their stored order. For "frm.a", tab, "x"
        // the tab is at 5, so left(5) is the name and mid(6) the phrase.
        lists_[unesc(line.left(tab))] << unesc(line.mid(tab + 1));
    }
}

QString thintstr::getvalues() const
{
    // QMap runs in key order, so equal lists give equal text whatever order they were set in.
    QString out;
    for (auto it = lists_.cbegin(); it != lists_.cend(); ++it)
        for (const QString& p : it.value())
            out += esc(it.key()) + QLatin1Char('\t') + esc(p) + QLatin1Char('\n');
    return out;
}

bool thintstr::SetPhrases(const QString& key, const QStringList& phrases)
{
    if (phrases.isEmpty())
        lists_.remove(key);
    else
        lists_[key] = phrases;
    // Reset before each attempt, so both values speak only of the latest change.
    lastSaveFailed_ = false;
    lastSaveError_.clear();
    if (!onSave_)
        return true;
    bool ok = false;
    // lists_ has already changed here and stays so even when the save fails. An exception counts
    // as a failed save and leaves its text in lastSaveError_.
    try {
        ok = onSave_(getvalues());
    } catch (const std::exception& e) {
        ok = false;
        lastSaveError_ = ExceptionText(e);
    }
    lastSaveFailed_ = !ok;
    return ok;
}

bool thintstr::IsHotKey(int key, Qt::KeyboardModifiers shift)
{
    // The mask drops the other modifiers: Enter on the numeric keypad also carries KeypadModifier,
    // which would make the comparison fail.
    const Qt::KeyboardModifiers mods = shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == (Qt::ControlModifier | Qt::ShiftModifier);
}

void thintstr::NameHotKey(QWidget* control)
{
    NameKeyInHint(control, QStringLiteral("Ctrl+Shift+Enter – бързи текстове"));
}

QString thintstr::ListKey(const QWidget* control, const QString& listKey)
{
    // A given name goes before the derived one, which lets several fields share a list.
    if (!listKey.trimmed().isEmpty())
        return listKey.trimmed();
    if (!control)
        return QString();
    // A field ed in frmInner, itself inside frmOuter, gives "frmOuter.ed". The names are object
    // names, so renaming a form or field parts it from its stored list.
    QString form;
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget())
        if (p->objectName().startsWith(QLatin1String("frm"), Qt::CaseInsensitive)
            || p->objectName().startsWith(QLatin1String("Tfrm"), Qt::CaseInsensitive))
            form = p->objectName();   // the outermost form wins: an embedded one names itself after its owner
    if (form.isEmpty() && control->window() != control)
        form = control->window()->objectName();
    return form + QLatin1Char('.') + control->objectName();
}

bool thintstr::prevonkeydown(QWidget* control, int& key, Qt::KeyboardModifiers shift, const QString& caption,
                             const QString& listKey)
{
    if (!control || !IsHotKey(key, shift))
        return false;
    // The key counts as used even when the user closes the list without choosing.
    key = 0;
    ShowList(control, caption, listKey);
    return true;
}

bool thintstr::ShowList(QWidget* control, const QString& caption, const QString& listKey)
{
    const QString k = ListKey(control, listKey);
    TfrmHintStr frm(caption, Phrases(k), selectedText(control));
    const int res = ShowModal(&frm);
    // Edits are saved whichever way the form was closed; only the insertion below depends on mrOk.
    if (frm.ListChanged() && !SetPhrases(k, frm.Phrases())) {
        const QString prefix = QStringLiteral("Списъкът с текстове не беше записан");
        MessageDlg(lastSaveError_.isEmpty() ? prefix : prefix + QStringLiteral(" :\r") + lastSaveError_, mtError, mbOK, 0);
    }
    if (res == mrOk && !frm.Chosen().isEmpty())
        return insertText(control, frm.Chosen());
    return false;
}

// ------------------------------------------------------------ list form

TfrmHintStr::TfrmHintStr(const QString& caption, const QStringList& phrases, const QString& proposal, QWidget* parent)
    : QDialog(parent), phrases_(phrases)
{
    // Must come first: the next two lines use the widgets it makes.
    buildUi(caption);
    edPhrase->setText(proposal);
    refill(phrases_.isEmpty() ? -1 : 0);
}

TfrmHintStr::~TfrmHintStr() = default;

void TfrmHintStr::buildUi(const QString& caption)
{
    setObjectName(QStringLiteral("frmHintStr"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Бързи текстове") : caption);
    auto* lay = new QVBoxLayout(this);
    lblCaption = new QLabel(caption, this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lay->addWidget(lblCaption);
    lbPhrases = new QListWidget(this);
    lbPhrases->setObjectName(QStringLiteral("lbPhrases"));
    lbPhrases->setWordWrap(true);
    lay->addWidget(lbPhrases, 1);
    edPhrase = new QLineEdit(this);
    edPhrase->setObjectName(QStringLiteral("edPhrase"));
    edPhrase->setPlaceholderText(QStringLiteral("Текст за добавяне или промяна"));
    lay->addWidget(edPhrase);
    auto* bar = new QHBoxLayout();
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter in the edit line would otherwise
        // press one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
    };
    button(btnSelect, "btnSelect", QStringLiteral("Избери"));
    button(btnAdd, "btnAdd", QStringLiteral("Добави"));
    button(btnChange, "btnChange", QStringLiteral("Промени"));
    button(btnDelete, "btnDelete", QStringLiteral("Изтрий"));
    bar->addStretch();
    button(btnClose, "btnClose", QStringLiteral("Затвори"));
    lay->addLayout(bar);
    resize(520, 360);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnChange, &QPushButton::clicked, this, [this] { btnChangeClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(this, mrCancel); });
    connect(lbPhrases, &QListWidget::itemDoubleClicked, this, [this] { btnSelectClick(); });
    // The row is -1 when no phrase is current; the edit line then keeps its text.
    connect(lbPhrases, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < phrases_.size())
            edPhrase->setText(phrases_[row]);
    });
}

void TfrmHintStr::refill(int current)
{
    // The list is rebuilt from phrases_, so row n always shows phrases_[n], which the button
    // handlers rely on when they index by row.
    lbPhrases->clear();
    lbPhrases->addItems(phrases_);
    if (current >= 0 && current < phrases_.size())
        lbPhrases->setCurrentRow(current);
}

void TfrmHintStr::btnSelectClick()
{
    const int row = lbPhrases->currentRow();
    if (row < 0 || row >= phrases_.size())
        return;
    // The choice is the stored phrase of the row, not what stands in the edit line.
    chosen_ = phrases_[row];
    SetModalResult(this, mrOk);
}

void TfrmHintStr::btnAddClick()
{
    // Blank text and a phrase already listed are ignored; the comparison is case-sensitive.
    const QString s = edPhrase->text().trimmed();
    if (s.isEmpty() || phrases_.contains(s))
        return;
    phrases_ << s;
    changed_ = true;
    refill(int(phrases_.size()) - 1);
}

void TfrmHintStr::btnChangeClick()
{
    const int row = lbPhrases->currentRow();
    const QString s = edPhrase->text().trimmed();
    // An unchanged phrase is left alone, so it causes no needless save.
    if (row < 0 || row >= phrases_.size() || s.isEmpty() || phrases_[row] == s)
        return;
    phrases_[row] = s;
    changed_ = true;
    refill(row);
}

void TfrmHintStr::btnDeleteClick()
{
    const int row = lbPhrases->currentRow();
    if (row < 0 || row >= phrases_.size())
        return;
    phrases_.removeAt(row);
    changed_ = true;
    // The next phrase moves into the freed row and is selected. Deleting row 2 of three gives
    // qMin(2, 1) = 1, the new last row; deleting the only one gives -1, no selection.
    refill(qMin(row, int(phrases_.size()) - 1));
}

} // namespace tbx
