/*
 * Binds the widgets of a form to database columns: fills them from a row, notices changes, writes
 * values back and builds search conditions from them. Each registered widget has a record whose
 * kind decides how value reads it and setControl fills it. canonical turns the value into text,
 * and FilledText keeps that text as the baseline for later comparison, while Edited and Changed
 * mark what was touched. Controls are registered first, then filled or cleared, then saved by
 * update, which renews the baseline only once the transaction is committed.
 */
#include "host/plugrt/WctrExtender.h"

#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DateEdit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace tbx {

namespace {

TWctrKind guessKind(QWidget* w)
{
    if (!w)
        return wkNone;
    // The order matters: TComboBoxNew and TIntEdit have to be asked before the general QComboBox
    // and QLineEdit, or their check boxes and numbers would be taken for a plain list or plain
    // text. A combo whose text can be typed stands for its text, one with check boxes for the
    // ticked ids, any other for the id of the chosen item.
    if (auto* cn = qobject_cast<TComboBoxNew*>(w))
        return cn->CheckBoxes() ? wkCheckedIds : cn->isEditable() ? wkListText : wkListId;
    if (qobject_cast<TDateEdit*>(w))
        return wkDate;
    if (qobject_cast<QLineEdit*>(w) && w->inherits("tbx::TIntEdit"))
        return wkInteger;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return wkText;
    if (qobject_cast<QCheckBox*>(w))
        return wkCheck;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->isEditable() ? wkListText : wkListId;
    if (qobject_cast<QDateTimeEdit*>(w))
        return wkDate;
    if (qobject_cast<QSpinBox*>(w))
        return wkInteger;
    // Widgets of our own that are not one of the above say what they hold.
    const QVariant k = w->property("tbxValueKind");
    if (k.isValid()) {
        const QString s = k.toString();
        if (s == QLatin1String("date")) return wkDate;
        if (s == QLatin1String("int")) return wkInteger;
        if (s == QLatin1String("id")) return wkListId;
        if (s == QLatin1String("text")) return wkText;
    }
    return wkNone;
}

// Ids of a combo: a combo of our own answers "tbxId"; a plain combo keeps them as item data.
int comboId(QComboBox* cb)
{
    const QVariant own = cb->property("tbxId");
    if (own.isValid())
        return own.toInt();
    const int i = cb->currentIndex();
    if (i < 0)
        return -1;
    bool ok = false;
    const int id = cb->itemData(i).toInt(&ok);
    return ok ? id : -1;
}

void setComboId(QComboBox* cb, int id)
{
    if (cb->property("tbxId").isValid()) {
        cb->setProperty("tbxId", id);
        return;
    }
    // findData gives -1 for an id that is not in the list, so an unknown id leaves nothing chosen.
    cb->setCurrentIndex(id < 0 ? -1 : cb->findData(id));
}

QString dateKey(double d)
{
    // Dates are compared as text to the second, so rounding in the fraction of the day does not
    // count as a change. In this format nn is the minutes and mm the month.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), TDateTime(d));
}

} // namespace

tWctrExtender::tWctrExtender(QObject* owner, TDBBaseMan* db) : QObject(owner), db_(db)
{
    // Each extender gets a query name of its own, wctrext_1, wctrext_2 and so on, so that two
    // extenders on the same database do not share a dataset.
    static int serial = 0;
    qname_ = QStringLiteral("wctrext_%1").arg(++serial);
}

tWctrExtender::~tWctrExtender()
{
    if (db_) {
        // An exception leaving a destructor would end the program, so a failure to free the
        // dataset is swallowed. db_ is not owned and must still exist here.
        try {
            db_->freeDS(qname_);
        } catch (...) {
        }
    }
}

int tWctrExtender::AddSetCtrl2Arr(QWidget* control, const QString& column, const QString& caption, int ctrlId)
{
    return SetCtrldescr(control, column, ctrlId, caption);
}

int tWctrExtender::SetCtrldescr(QWidget* control, const QString& columnDescr, int ctrlId, const QString& caption)
{
    auto r = std::make_unique<TWCExtRec>();
    // "phone@update t set x = :self where id = :docid" gives the column phone and, as its own
    // statement, everything after the first @; update runs that statement instead of setting the
    // column in the main row.
    const int at = columnDescr.indexOf(QLatin1Char('@'));
    r->Column = (at < 0 ? columnDescr : columnDescr.left(at)).trimmed();
    r->Statement = at < 0 ? QString() : columnDescr.mid(at + 1);
    r->CtrlId = ctrlId;
    r->Caption = caption;
    r->Control = control;
    // Without a column the control still takes an index, but as wkNone it is left out of filling,
    // saving, searching and change signals.
    r->Kind = r->Column.isEmpty() ? wkNone : guessKind(control);
    recs_.push_back(std::move(r));
    const int index = int(recs_.size()) - 1;
    hook(index);
    TWCExtRec& rec = *recs_.back();
    rec.FilledText = canonical(rec);
    rec.Text = rec.FilledText;
    return index;
}

void tWctrExtender::SetCtrlKind(QWidget* control, TWctrKind kind)
{
    if (TWCExtRec* r = FindByControl(control)) {
        r->Kind = kind;
        // Keeps refreshKinds from guessing the kind again. The baseline is taken anew because the
        // same control reads differently under another kind, an id instead of a text for example.
        r->KindFixed = true;
        r->FilledText = canonical(*r);
    }
}

// A combo's kind follows its settings (check boxes, free text), which forms may
// change after registering it.
void tWctrExtender::refreshKinds()
{
    for (auto& r : recs_)
        if (!r->KindFixed && !r->Column.isEmpty())
            r->Kind = guessKind(r->Control);
}

TWCExtRec* tWctrExtender::Getwcextender(int i)
{
    return i >= 0 && i < Count() ? recs_[size_t(i)].get() : nullptr;
}

TWCExtRec* tWctrExtender::FindByControl(const QWidget* control)
{
    for (auto& r : recs_)
        if (r->Control == control)
            return r.get();
    return nullptr;
}

TWCExtRec* tWctrExtender::FindById(int ctrlId)
{
    for (auto& r : recs_)
        if (r->CtrlId == ctrlId)
            return r.get();
    return nullptr;
}

void tWctrExtender::hook(int index)
{
    QWidget* w = recs_[size_t(index)]->Control;
    if (!w)
        return;
    w->installEventFilter(this);
    // The handler keeps the index, so records must not be removed or reordered once hooked.
    // Signals such as textChanged and valueChanged also fire when code fills the control;
    // setControl raises tbxFilling to keep those from counting as edits by the user.
    auto edited = [this, index] {
        TWCExtRec& r = *recs_[size_t(index)];
        if (!r.Control || r.Control->property("tbxFilling").toBool())
            return;
        r.Edited = true;
    };
    if (auto* cn = qobject_cast<TComboBoxNew*>(w)) {
        connect(cn, &TComboBoxNew::UserChanged, this, edited);
        if (cn->lineEdit()) {
            connect(cn->lineEdit(), &QLineEdit::textEdited, this, edited);
            // When an editable combo loses the focus, the event goes to its line edit, so that is
            // watched too.
            cn->lineEdit()->installEventFilter(this);
        }
    } else if (auto* dt = qobject_cast<TDateEdit*>(w)) {
        connect(dt, &TDateEdit::UserChanged, this, edited);
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        connect(le, &QLineEdit::textEdited, this, edited);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        connect(pe, &QPlainTextEdit::textChanged, this, edited);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        connect(te, &QTextEdit::textChanged, this, edited);
    } else if (auto* ch = qobject_cast<QCheckBox*>(w)) {
        connect(ch, &QCheckBox::clicked, this, edited);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, &QComboBox::activated, this, edited);
        if (cb->lineEdit()) {
            connect(cb->lineEdit(), &QLineEdit::textEdited, this, edited);
            cb->lineEdit()->installEventFilter(this);
        }
    } else if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
        connect(de, &QDateTimeEdit::dateTimeChanged, this, edited);
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
        connect(sp, &QSpinBox::valueChanged, this, edited);
    } else if (w->metaObject()->indexOfSignal("userChanged()") >= 0) {
        // widgets of our own that tell a user's change apart from code's
        connect(w, SIGNAL(userChanged()), this, SLOT(onUserChanged()));
    }
}

void tWctrExtender::onUserChanged()
{
    // Connected by name, this slot has no index and finds the record through sender().
    if (TWCExtRec* r = FindByControl(qobject_cast<QWidget*>(sender())))
        r->Edited = true;
}

bool tWctrExtender::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        if (w && !FindByControl(w) && w->parentWidget())
            w = w->parentWidget();   // the line edit inside an editable combo
        if (w)
            ControlExit(w);
    }
    return QObject::eventFilter(watched, event);
}

void tWctrExtender::ControlExit(QWidget* control)
{
    // The loop goes over every record because one control may be registered for several columns.
    for (int i = 0; i < Count(); ++i) {
        TWCExtRec& r = *recs_[size_t(i)];
        if (r.Control != control || r.Kind == wkNone)
            continue;
        // Edited catches input that ended at the old value, differs catches a value set by code.
        // Edited is not taken back here, so an edited control signals again at each exit until a
        // fill, a clear or a commit resets it.
        const bool differs = canonical(r) != r.FilledText;
        if (r.Edited || differs) {
            r.Changed = true;
            // Text is what the user sees: for a combo of ids the item's words, while FilledText
            // holds the id.
            r.Text = r.Control ? [&] {
                if (auto* cn = qobject_cast<TComboBoxNew*>(r.Control.data())) return cn->Text();
                if (auto* cb = qobject_cast<QComboBox*>(r.Control.data())) return cb->currentText();
                if (auto* de = qobject_cast<QDateTimeEdit*>(r.Control.data())) return de->text();
                return canonical(r);
            }() : QString();
            emit ControlChanged(i);
        }
    }
}

QString tWctrExtender::canonical(const TWCExtRec& r) const
{
    const QVariant v = value(r);
    if (!v.isValid() || v.isNull())
        return QString();
    if (r.Kind == wkDate)
        return dateKey(v.toDouble());
    return v.toString();
}

QVariant tWctrExtender::value(const TWCExtRec& r) const
{
    QWidget* w = r.Control;
    if (!w)
        return {};
    switch (r.Kind) {
    case wkNone:
        return {};
    case wkText: {
        QString s;
        if (auto* le = qobject_cast<QLineEdit*>(w)) s = le->text();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) s = pe->toPlainText();
        else if (auto* te = qobject_cast<QTextEdit*>(w)) s = te->toPlainText();
        else s = w->property("text").toString();
        // An empty field is no value, so update passes null on, not an empty string.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case wkCheck:
        // A check box always has a value, so a new row gets F for an unticked box too.
        if (auto* ch = qobject_cast<QCheckBox*>(w))
            return QString(ch->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
        return {};
    case wkCheckedIds: {
        const QString ids = qobject_cast<TComboBoxNew*>(w) ? qobject_cast<TComboBoxNew*>(w)->GetCheckedIds() : QString();
        return ids.isEmpty() ? QVariant() : QVariant(ids);
    }
    case wkListId: {
        int id = -1;
        if (auto* cn = qobject_cast<TComboBoxNew*>(w)) id = cn->Get_ID();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) id = comboId(cb);
        else id = w->property("tbxId").isValid() ? w->property("tbxId").toInt() : -1;
        // Id 0 is a valid choice; only negative ids mean none.
        return id < 0 ? QVariant() : QVariant(id);
    }
    case wkListText: {
        QString s;
        if (auto* cn = qobject_cast<TComboBoxNew*>(w)) s = cn->Text();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) s = cb->currentText();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case wkDate: {
        if (auto* te = qobject_cast<TDateEdit*>(w))
            return te->HasDate() ? QVariant(te->Date().Value) : QVariant();
        if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
            // A QDateTimeEdit cannot be empty, so the property tbxNoDate marks that the date shown
            // does not count.
            if (de->property("tbxNoDate").toBool())
                return {};
            return TDateTime::FromQDateTime(de->dateTime()).Value;
        }
        const QVariant d = w->property("tbxDate");   // day count; invalid = no date
        return d.isValid() && !d.isNull() ? QVariant(d.toDouble()) : QVariant();
    }
    case wkInteger: {
        // A QSpinBox has no empty state: 0 is a value here. In a QLineEdit, text that is no whole
        // number reads as no value, the same as an empty field.
        if (auto* sp = qobject_cast<QSpinBox*>(w)) return sp->value();
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            bool ok = false;
            const long long n = le->text().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : QVariant();
        }
        const QVariant v = w->property("tbxInt");
        return v.isValid() && !v.isNull() ? QVariant(v.toLongLong()) : QVariant();
    }
    }
    return {};
}

TFieldType tWctrExtender::CtrlFieldType(int i) const
{
    // Unlike Getwcextender, which gives null, at throws for an index out of range.
    switch (recs_.at(size_t(i))->Kind) {
    case wkCheckedIds:
        return ftString;
    case wkListId:
    case wkInteger:
        return ftInteger;
    case wkDate:
        return ftDateTime;
    default:
        return ftString;
    }
}

QVariant tWctrExtender::CtrlValue(int i) const
{
    return value(*recs_.at(size_t(i)));
}

void tWctrExtender::setControl(TWCExtRec& r, const QVariant& v, TFieldType srcType)
{
    QWidget* w = r.Control;
    if (!w || r.Kind == wkNone)
        return;
    const bool null = !v.isValid() || v.isNull();
    w->setProperty("tbxFilling", true);
    switch (r.Kind) {
    case wkNone:
        break;
    case wkText: {
        const QString s = null ? QString() : v.toString();
        if (auto* le = qobject_cast<QLineEdit*>(w)) { le->setText(s); le->setCursorPosition(0); }
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setPlainText(s);
        else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setPlainText(s);
        else w->setProperty("text", s);
        break;
    }
    case wkCheck:
        if (auto* ch = qobject_cast<QCheckBox*>(w))
            ch->setChecked(!null && v.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        break;
    case wkCheckedIds:
        if (auto* cn = qobject_cast<TComboBoxNew*>(w))
            cn->SetCheckedItemsbyids(null ? QString() : v.toString());
        break;
    case wkListId: {
        const int id = null ? -1 : v.toInt();
        if (auto* cn = qobject_cast<TComboBoxNew*>(w)) cn->setidx(id);
        else if (auto* cb = qobject_cast<QComboBox*>(w)) setComboId(cb, id);
        else w->setProperty("tbxId", id);
        break;
    }
    case wkListText:
        if (auto* cn = qobject_cast<TComboBoxNew*>(w)) {
            const QString s = null ? QString() : v.toString();
            const int i = s.isEmpty() ? -1 : cn->findText(s);
            cn->SetItemIndex(i);
            if (i < 0 && cn->isEditable())
                cn->setEditText(s);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            const QString s = null ? QString() : v.toString();
            // The index is set before the text, since a change of index rewrites the edit line. A
            // text missing from the list can be shown only by an editable combo; any other is left
            // with nothing chosen.
            const int i = s.isEmpty() ? -1 : cb->findText(s);
            cb->setCurrentIndex(i);
            if (i < 0 && cb->isEditable())
                cb->setEditText(s);
        }
        break;
    case wkDate:
        if (auto* te = qobject_cast<TDateEdit*>(w)) {
            if (null) te->Clear();
            else te->SetDate(TDateTime(v.toDouble()));
        } else if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
            // For null the date shown stays as it was; the property alone says there is none.
            de->setProperty("tbxNoDate", null);
            if (!null)
                de->setDateTime(TDateTime(v.toDouble()).ToQDateTime());
        } else {
            w->setProperty("tbxDate", null ? QVariant() : QVariant(v.toDouble()));
        }
        break;
    case wkInteger:
        if (auto* sp = qobject_cast<QSpinBox*>(w)) sp->setValue(null ? 0 : v.toInt());
        else if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(null ? QString() : QString::number(v.toLongLong()));
        else w->setProperty("tbxInt", null ? QVariant() : QVariant(v.toLongLong()));
        break;
    }
    (void)srcType;
    w->setProperty("tbxFilling", false);
}

void tWctrExtender::setEditMode(int mode)
{
    mode_ = mode;
    const bool ro = mode == 1;
    for (auto& r : recs_) {
        QWidget* w = r->Control;
        if (w)
            SetShowLocked(w, ro);
    }
}

void tWctrExtender::ClearControls()
{
    refreshKinds();
    for (auto& r : recs_) {
        setControl(*r, QVariant(), ftUnknown);
        // Read back after clearing, because an emptied control need not read as empty: an unticked
        // check box gives F.
        r->FilledText = canonical(*r);
        r->Text = r->FilledText;
        r->Changed = false;
        r->Edited = false;
    }
}

void tWctrExtender::ClearEditFlg()
{
    for (auto& r : recs_) {
        // Takes the current contents as the new baseline without writing them; Text keeps its old
        // words.
        r->FilledText = canonical(*r);
        r->Changed = false;
        r->Edited = false;
    }
}

void tWctrExtender::fillctrls(TDataSet& ds)
{
    refreshKinds();
    for (auto& r : recs_) {
        if (r->Kind == wkNone)
            continue;
        // An empty dataset and a missing column are handled alike: the control is cleared, so
        // nothing of the row shown before remains.
        TField* f = ds.IsEmpty() ? nullptr : ds.FindField(r->Column);
        if (!f) {
            setControl(*r, QVariant(), ftUnknown);
        } else if (f->IsNull()) {
            setControl(*r, QVariant(), f->DataType());
        } else if (r->Kind == wkDate) {
            setControl(*r, f->AsDateTime().Value, f->DataType());
        } else if (r->Kind == wkListId || r->Kind == wkInteger) {
            setControl(*r, f->AsLargeInt(), f->DataType());
        } else {
            setControl(*r, f->AsString(), f->DataType());
        }
        // Read back from the control, not from the field: a null number puts 0 into a QSpinBox and
        // the baseline is then 0, so a box nobody touched is not written. Text keeps the field's
        // own wording.
        r->FilledText = canonical(*r);
        r->Text = f ? f->AsString() : QString();
        r->Changed = false;
        r->Edited = false;
    }
}

bool tWctrExtender::FillCtrls(int id)
{
    if (!db_)
        throw EProgramError(QStringLiteral("Свързаните полета нямат връзка с базата данни"));
    // SelectFormat must have a place for the id. The same query name is used at every fill.
    // Without a row the controls are cleared and the result is false.
    TDataSetPtr ds = db_->GetDS(qname_, FormatSql(SelectFormat, {id}));
    fillctrls(*ds);
    return !ds->IsEmpty();
}

bool tWctrExtender::changedNow(const TWCExtRec& r) const
{
    // The comparison also finds a change in a control that still has the focus and has not passed
    // through ControlExit.
    return r.Changed || r.Edited || canonical(r) != r.FilledText;
}

bool tWctrExtender::IsChanged(int i) const
{
    const TWCExtRec& r = *recs_.at(size_t(i));
    return r.Kind != wkNone && changedNow(r);
}

bool tWctrExtender::IsChanged(const QWidget* control) const
{
    for (int i = 0; i < Count(); ++i)
        if (recs_[size_t(i)]->Control == control)
            return IsChanged(i);
    return false;
}

bool tWctrExtender::update(int id, QString& text, bool edit)
{
    text.clear();
    if (!db_) {
        text = QStringLiteral("Свързаните полета нямат връзка с базата данни");
        return false;
    }
    refreshKinds();
    std::vector<int> written;
    try {
        TParams params;
        QString sets;
        struct Own { QString sql; std::unique_ptr<TParams> params; };
        std::vector<Own> own;
        QStringList captions;
        for (int i = 0; i < Count(); ++i) {
            TWCExtRec& r = *recs_[size_t(i)];
            if (r.Kind == wkNone || r.Column.isEmpty())
                continue;
            const QVariant v = value(r);
            const bool null = !v.isValid() || v.isNull();
            // An edit writes what changed, including fields that were emptied; a new row writes
            // every field that has a value, changed or not.
            if (edit ? !changedNow(r) : null)
                continue;
            const TFieldType t = CtrlFieldType(i);
            if (r.Statement.isEmpty()) {
                if (!sets.isEmpty())
                    sets += QStringLiteral(", ");
                sets += db_->addprmval(params, r.Column, t, v, mmEquals);
            } else {
                // Each statement has parameters of its own, since every one of them names its
                // value self and is executed apart.
                Own o{QString(), std::make_unique<TParams>()};
                const QString ph = TDBBaseMan::addprmvalPNM(*o.params, QStringLiteral("self"), t, v);
                // Two notations are accepted. With :self the placeholder and, for :docid, the id
                // are put in by name, so document 12 turns :docid into 12; :docid is replaced only
                // in a statement that also has :self. Otherwise FormatSql fills in the placeholder
                // first and the id second.
                if (r.Statement.contains(QLatin1String(":self"), Qt::CaseInsensitive)) {
                    o.sql = r.Statement;
                    o.sql.replace(QLatin1String(":self"), ph, Qt::CaseInsensitive);
                    o.sql.replace(QLatin1String(":docid"), QString::number(id), Qt::CaseInsensitive);
                } else {
                    o.sql = FormatSql(r.Statement, {ph, id});
                }
                own.push_back(std::move(o));
            }
            captions << r.Caption;
            written.push_back(i);
        }
        // Nothing to write is a success with an empty text and opens no transaction.
        if (written.empty())
            return true;
        // The row and its own statements go together: a half-written edit would show
        // the user values that are not all stored.
        TTransactionGuard guard(*db_, txJoin);
        if (!sets.isEmpty())
            db_->ExecSql(FormatSql(UpdateFormat, {sets, id}), &params);
        for (Own& o : own)
            db_->ExecSql(o.sql, o.params.get());
        guard.Commit();
        // On success text carries the captions of the written fields, on failure the error's text,
        // so callers must look at the result first.
        text = captions.join(QLatin1Char(';'));
    } catch (const std::exception& e) {
        text = ExceptionText(e);
        return false;
    }
    settleWritten(written);
    return true;
}

// What was written counts as filled only once it is committed: after a
// rollback every control keeps its marks and the next save writes it again.
void tWctrExtender::settleWritten(const std::vector<int>& written)
{
    // The contents are copied now, because the user may go on typing before a joined transaction
    // ends. What was typed since then differs from the copy and still counts as changed.
    std::vector<QString> values;
    values.reserve(recs_.size());
    for (auto& r : recs_)
        values.push_back(canonical(*r));
    db_->OnTransactionEnd(this, [this, values, written](bool committed) {
        // Values and records are matched by index, so the copy is dropped when a control was
        // registered in the meantime.
        if (!committed || values.size() != recs_.size())
            return;
        for (size_t i = 0; i < recs_.size(); ++i) {
            TWCExtRec& r = *recs_[i];
            r.FilledText = values[i];
            r.Changed = false;
            r.Edited = false;
        }
        for (int i : written)
            recs_[size_t(i)]->Text = values[size_t(i)];
    });
}

QString tWctrExtender::GetSearchCond(TParams& params, int mode)
{
    refreshKinds();
    if (!db_)
        throw EProgramError(QStringLiteral("Свързаните полета нямат връзка с базата данни"));
    QStringList conds;
    for (int i = 0; i < Count(); ++i) {
        TWCExtRec& r = *recs_[size_t(i)];
        if (r.Kind == wkNone || r.Column.isEmpty())
            continue;
        QVariant v = value(r);
        // Empty controls set no condition; when all are empty the result is an empty text, and
        // there is no leading "and" in any case.
        if (!v.isValid() || v.isNull())
            continue;
        switch (r.Kind) {
        case wkCheck:
            // Only a ticked box narrows the search; an unticked one sets no condition, it does not
            // ask for F.
            if (v.toString() == QLatin1String("T"))
                conds << QStringLiteral("(%1)").arg(db_->addprmval(params, r.Column, ftString, v, mmEquals));
            break;
        case wkText:
        case wkListText: {
            const QString s = v.toString().trimmed();
            if (!s.isEmpty())
                conds << QStringLiteral("(%1)").arg(db_->addprmval(params, r.Column, ftString, s, mode));
            break;
        }
        case wkCheckedIds:
        {
            // ids go into the text only as integers
            const std::vector<int> ids = CommaTextToIds(v.toString());
            if (!ids.empty())
                conds << QStringLiteral("(%1 in (%2))").arg(r.Column, IdsToCommaText(ids));
            break;
        }
        case wkDate: {
            // The time is dropped and the whole day searched: 100.5 gives the range from 100 to
            // 100.99999, the day's last second.
            const double day = DateOf(TDateTime(v.toDouble())).Value;
            const QString lo = TDBBaseMan::addprmvalPNM(params, r.Column + QStringLiteral("_min"), ftDateTime, day);
            const QString hi = TDBBaseMan::addprmvalPNM(params, r.Column + QStringLiteral("_max"), ftDateTime,
                                                       day + 1.0 - 1.0 / 86400.0);
            conds << TDBBaseMan::SQLBetween(r.Column, lo, hi);
            break;
        }
        default:
            // Ids and numbers are compared for equality whatever mode says.
            conds << QStringLiteral("(%1)").arg(db_->addprmval(params, r.Column, CtrlFieldType(i), v, mmEquals));
        }
    }
    return conds.join(QStringLiteral(" and "));
}

tdbwctrlext::tdbwctrlext(TDBBaseMan* db, QObject* owner) : tWctrExtender(owner, db) {}
tdbwctrlext::~tdbwctrlext() = default;

} // namespace tbx
