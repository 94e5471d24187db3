/*
 * Carries a document form from its show to a committed save. Two event filters installed by the
 * constructor do the work around events: one starts watching the inputs, questions a close and
 * queues the step for after the show, the other sets Tab order and focus for the form and its lent
 * parts. Edits set unsaved_, which makes a close ask first. RegisterNew and SaveStored both go
 * through runRoad, which runs the caller's work in one transaction and clears unsaved_ only at the
 * commit. InitDocForm must come before any save, and SetLentParts once the layout stands.
 */
#include "host/plugrt/DocForm.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace tbx {

TDocStoredNotifier::~TDocStoredNotifier() = default;

TDocStoredNotifier& DocStoredNotifier()
{
    // Built on the first call and shared by all forms, so one connection hears of documents stored
    // by any of them.
    static TDocStoredNotifier n;
    return n;
}

// Watches the form from outside its own event handlers, so that a form that
// overrides closeEvent or showEvent still gets what every form gets.
class TDocFormWatch : public QObject {
public:
    explicit TDocFormWatch(TDocForm* form) : QObject(form), form_(form) { form->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != form_)
            return false;
        if (e->type() == QEvent::Show) {
            // Repeated at each show, so inputs created since the last one are picked up too.
            form_->watchInputs();
            ApplyKeyConventions(form_->window());
            form_->queueAfterShow();
        } else if (e->type() == QEvent::Close && !form_->ConfirmClose()) {
            // Both steps are needed: ignore() tells Qt that the close was refused, and returning
            // true keeps the event from a form's own closeEvent, which could accept it again.
            e->ignore();
            return true;
        }
        return false;
    }

private:
    TDocForm* form_;
};

// Gives a form, or a part of it the host shows, its Tab order and the focus
// on its first input when it shows.
class TFocusKeeper : public QObject {
public:
    // Installs itself nowhere: the constructor puts it on the form, SetLentParts on the lent
    // parts.
    explicit TFocusKeeper(TDocForm* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType())
            form_->partShown(static_cast<QWidget*>(watched));
        return false;
    }

private:
    TDocForm* form_;
};

TDocForm::TDocForm(QWidget* parent) : QWidget(parent)
{
    installEventFilter(new TFocusKeeper(this));
    // Qt runs the filter installed last first, so on a show the inputs are watched and the key
    // conventions applied before the focus keeper arranges the Tab order.
    new TDocFormWatch(this);
}

bool TDocForm::ConfirmClose()
{
    if (!unsaved_)
        return true;
    // Losing typed input cannot be undone: "Не" is the default.
    if (MessageDlg(QStringLiteral("Въведените данни не са записани. Да се затвори ли формата?"), mtConfirmation, mbYesNo, 0,
                   mbNo)
        != mrYes)
        return false;
    // The user agreed to the loss, so a further close does not ask again.
    unsaved_ = false;
    return true;
}

void TDocForm::watchInputs()
{
    // A dynamic property on the widget itself marks it as connected; without it each show would
    // add another connection.
    const char* const watched = "tbxInputWatched";
    auto mark = [this] { unsaved_ = true; };
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->property(watched).toBool())
            continue;
        w->setProperty(watched, true);
        // textEdited, activated and clicked come from the user only, so a loader that fills fields
        // leaves unsaved_ alone. The two multi-line edits have just textChanged, which code
        // triggers as well; there the focus tells typing from loading.
        if (auto* ed = qobject_cast<QLineEdit*>(w))
            connect(ed, &QLineEdit::textEdited, this, mark);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            connect(pe, &QPlainTextEdit::textChanged, this, [this, pe] {
                if (pe->hasFocus())
                    unsaved_ = true;
            });
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            connect(te, &QTextEdit::textChanged, this, [this, te] {
                if (te->hasFocus())
                    unsaved_ = true;
            });
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            connect(cb, &QComboBox::activated, this, mark);
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, mark);
    }
}

TDocForm::~TDocForm()
{
    // What the host still holds comes home once and goes with the form; a part
    // the host moved without lending it is freed here, never left behind.
    for (QPointer<QWidget>* part : {&sheet_, &searchBox_}) {
        // The QPointer is null when the part was never set or has already been destroyed.
        if (!*part)
            continue;
        TakeBack(*part);
        // A part back under the form is left to QWidget's destructor; deleting is for one that
        // still stands elsewhere.
        if (*part && !isAncestorOf(*part))
            delete part->data();
    }
}

void TDocForm::SetLentParts(QWidget* sheet, QWidget* searchBox)
{
    sheet_ = sheet;
    searchBox_ = searchBox;
    sheetHome_ = PlaceOf(sheet);
    searchHome_ = PlaceOf(searchBox);
    auto* keeper = findChild<TFocusKeeper*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* part : {sheet, searchBox})
        if (part && keeper)
            part->installEventFilter(keeper);
}

void TDocForm::partShown(QWidget* part)
{
    if (part == this) {
        // The form opens as a window of its own.
        if (isWindow()) {
            // Only for a form that is a window itself; one embedded in another window leaves that
            // window's order and focus alone.
            ArrangeTabOrder(this);
            FocusFirstInput();
        }
        return;
    }
    if (part->window() == window())
        return;   // a page of the form at home: the form's own order holds
    // Docked in a host window: the part keeps its order there, and starts on
    // its first input unless the clerk is in it already.
    ArrangeTabOrder(part);
    // The window's focusWidget() is remembered even while the window is inactive, so a clerk's
    // place in the part is kept.
    const QWidget* fw = part->window()->focusWidget();
    if (!fw || !part->isAncestorOf(fw))
        tbx::FocusFirstInput(part);
}

void TDocForm::FocusFirstInput()
{
    // A sheet on a page that is not current is hidden within its window, and then the whole form
    // is searched instead.
    QWidget* scope = sheet_ && sheet_->isVisibleTo(sheet_->window()) ? sheet_.data() : this;
    if (!tbx::FocusFirstInput(scope) && scope != this)
        tbx::FocusFirstInput(this);
}

void TDocForm::KeepSheetHome()
{
    // While the sheet is lent its place is the host's, and recording that would lose the way home.
    if (sheet_ && !IsLent(sheet_))
        sheetHome_ = PlaceOf(sheet_);
}

void TDocForm::KeepSearchHome()
{
    if (searchBox_ && !IsLent(searchBox_))
        searchHome_ = PlaceOf(searchBox_);
}

bool TDocForm::GiveSheetBack() { return sheet_ && GiveBackHome(sheet_, sheetHome_); }
bool TDocForm::GiveSearchBoxBack() { return searchBox_ && GiveBackHome(searchBox_, searchHome_); }

TFocusBack::TFocusBack(QWidget* form, QTabWidget* pages)
    : keep_(form->window()->focusWidget()), pages_(pages), page_(pages ? pages->currentIndex() : -1)
{
}

TFocusBack::~TFocusBack()
{
    // The page comes first: a field on a page that is not current is invisible, and the test below
    // would skip it.
    if (pages_)
        pages_->setCurrentIndex(page_);
    if (keep_ && keep_->isVisible() && keep_->isEnabled())
        keep_->setFocus(Qt::OtherFocusReason);
}

void SetNumberTyped(QLineEdit* number, QWidget* regDate, bool typed)
{
    number->setReadOnly(!typed);
    regDate->setEnabled(typed);
}

void HandNumberPressed(const QAbstractButton* button, QLineEdit* number, const std::function<void(bool)>& setTyped)
{
    const bool typed = button->isChecked();
    setTyped(typed);
    if (typed)
        number->setFocus();
}

bool ShowCloseDate(QLabel* label, TDateTime closeDate, const QString& openText)
{
    // An empty date or 31.12.1979 counts as open, 01.01.1980 already as closed.
    const bool closed = closeDate >= EncodeDate(1980, 1, 1);
    QFont font = label->font();
    font.setBold(closed);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, closed ? QColor(0, 0x80, 0) : QColor(255, 0, 0));
    label->setPalette(p);
    // "на" in Cyrillic: a Latin "na" in the middle of a Bulgarian label reads as a misprint.
    label->setText(closed ? QStringLiteral("Приключен на ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), closeDate)
                          : openText);
    return closed;
}

void TDocForm::AfterShow(std::function<void()> step)
{
    afterShow_ = std::move(step);
    // A form already visible gets no show event to start the step, so it is queued here.
    if (afterShow_ && isVisible())
        queueAfterShow();
}

void TDocForm::queueAfterShow()
{
    // One queued call is enough: it reads afterShow_ when it runs, so a step replaced meanwhile
    // runs in its latest form, and a cancelled one not at all.
    if (!afterShow_ || afterShowQueued_)
        return;
    afterShowQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        afterShowQueued_ = false;
        // Hidden again before its turn came: it waits for the next show.
        if (!afterShow_ || !isVisible())
            return;
        // Moved out and cleared before the call, so the step runs once and may itself set a new
        // one through AfterShow.
        const auto step = std::move(afterShow_);
        afterShow_ = {};
        step();
    }, Qt::QueuedConnection);
}

void TDocForm::PostClose()
{
    // This is an ordinary close, so unsaved input still brings up the question. Qt drops the
    // queued call if the form is destroyed first.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TDocForm::RewriteDocCors(int docId, const std::vector<int>& corIds)
{
    if (!fDBMan)
        throw EProgramError(QStringLiteral("Формата няма връзка с базата данни"));
    TTransactionGuard tr(*fDBMan, txJoin);
    fDBMan->ExecSql(FormatSql(QStringLiteral("delete from doccor where dc_docid=%d"), {docId}));
    // Counts only the ids written, so skipped ones leave no gap: {7, 0, 9} gives 7 order 0 and 9
    // order 1. An empty list leaves the document without links; repeated ids are not filtered.
    int order = 0;
    for (const int corId : corIds)
        if (corId > 0)
            fDBMan->ExecSql(FormatSql(QStringLiteral("insert into doccor (dc_docid, dc_corid, dc_order) values (%d, %d, %d)"),
                                      {docId, corId, order++}));
    tr.Commit();
}

void TDocForm::InitDocForm(tHQExpBase* HQE)
{
    fHQE = HQE;
    // HQE must not be null. Until this has run fDBMan is null, and the saves raise an error.
    fDBMan = HQE->GetDBManager();
}

void TDocForm::guarded(const QString& prefix, const std::function<void()>& handler)
{
    HandlerEdge(prefix, handler);
}

bool TDocForm::runRoad(const QString& failurePrefix, const std::function<bool()>& work)
{
    if (!fDBMan)
        throw EProgramError(QStringLiteral("Формата няма връзка с базата данни"));
    return SaveInOneTransaction(*fDBMan, failurePrefix, [&] {
        // A refusal leaves before the notice is set up, so nobody is told of a document that was
        // not stored.
        if (!work())
            return false;
        // Told when the outermost transaction committed, not before.
        fDBMan->OnTransactionEnd(this, [id = QPointer<TDocForm>(this)](bool committed) {
            // With a joined transaction the end may come long after this call, when the form may
            // be gone; hence the QPointer. After a rollback unsaved_ stays set, and closing still
            // asks.
            if (!committed || !id)
                return;
            id->unsaved_ = false;
            emit DocStoredNotifier().DocumentStored(id->DocId());
        });
        return true;
    });
}

bool TDocForm::RegisterNew(const QString& failurePrefix, const std::function<int()>& registerDoc,
                           const std::function<void()>& writeRows)
{
    return runRoad(failurePrefix, [&] {
        const int id = registerDoc();
        if (id <= 0)
            return false;
        // Must precede writeRows, whose writers read the id from the key: if registerDoc gave 57,
        // DocId() is 57 when the first row is written.
        docKey_.Registered(*fDBMan, id);
        writeRows();
        return true;
    });
}

bool TDocForm::SaveStored(const QString& failurePrefix, const std::function<void()>& writeRows)
{
    // The work never refuses, so only an exception from writeRows or a failing transaction stops
    // it. The key is not touched: it must already hold the document, since the notice sends
    // DocId().
    return runRoad(failurePrefix, [&] {
        writeRows();
        return true;
    });
}

} // namespace tbx
