#include "host/plugrt/FormPlug.h"

#include "host/comps/Dialogs.h"

namespace tbx {

bool CheckPlugVersion(const QString& plugVersion, const QString& title, const QString& version)
{
    if (SameText(plugVersion, version))
        return true;
    QString text = QStringLiteral("Вероятно работите с по-стара версия на плугина");
    if (!title.isEmpty())
        text += QStringLiteral(" \"") + title + QStringLiteral("\"");
    text += QStringLiteral(".\r\nВерсия изисквана от програмата : ") + plugVersion
            + QStringLiteral(" Версия на базата данни : ") + version;
    MessageDlg(text, mtError, mbOK, 0);
    return false;
}

void SetPlugProcessFormats()
{
    SetDecimalSeparator(QChar('.'));
    SetShortDateFormat(QStringLiteral("dd.mm.yyyy"));
}

TFormPlugBase::TFormPlugBase(TShape shape) : shape_(std::move(shape)) {}
// The form goes with its plug. It leaves the screen first, while it is still
// whole: the focus leaving one of its fields on the way out reaches the
// form's own handlers, which must not run on a half-destroyed form.
TFormPlugBase::~TFormPlugBase()
{
    if (form_)
        form_->hide();
}

void TFormPlugBase::create(tHQExpBase* HQE)
{
    // Set before Make, so the formats already hold while the form is built and initialised.
    if (shape_.SetsProcessFormats)
        SetPlugProcessFormats();
    std::unique_ptr<TDocForm> form = shape_.Make();
    if (shape_.Init)
        shape_.Init(*form, HQE);
    // Published only once the form stands: a failed init leaves nothing half made.
    form_ = std::move(form);
    if (!shape_.Descr.isEmpty())
        Descr = shape_.Descr;
    InputForm = form_.get();
    DisplayTS = form_->DisplaySheet();
    SearchPan = form_->SearchBox();
}

void TFormPlugBase::SetFormBeforeShow(int parent, int)
{
    if (form_ && shape_.ShowNew)
        shape_.ShowNew(*form_, parent);
}

void TFormPlugBase::SetDTSBeforeShow(int docId, int)
{
    if (!form_ || !shape_.ShowStored)
        return;
    shape_.ShowStored(*form_, docId);
    // After the mode is set: the sheet's caption follows it.
    form_->KeepSheetHome();
}

void TFormPlugBase::BackDTS()
{
    if (!form_ || !shape_.GivesSheetBack)
        return;
    // The sheet goes home first, so AfterSheetBack works on a form that has its sheet again.
    form_->GiveSheetBack();
    if (shape_.AfterSheetBack)
        shape_.AfterSheetBack(*form_);
}

void TFormPlugBase::SetSPanBeforeShow()
{
    if (!form_ || !shape_.PrepareSearch)
        return;
    // The home is recorded after this call, so a place changed by PrepareSearch is the one the box
    // returns to.
    shape_.PrepareSearch(*form_);
    form_->KeepSearchHome();
}

bool TFormPlugBase::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    if (shape_.ClearsAddCond) {
        addfields.clear();
        addfrom.clear();
        ttl.clear();
    }
    // With ClearsAddCond set and no AddCond, the host gets three empty strings and AddCondAnswer.
    if (!form_ || !shape_.AddCond)
        return shape_.AddCondAnswer;
    return shape_.AddCond(*form_, addfields, addfrom, ttl);
}

QString TFormPlugBase::GetVer() { return shape_.HasVer ? shape_.Version : QString(); }

void TFormPlugBase::clearcond()
{
    if (form_ && shape_.ClearConditions)
        shape_.ClearConditions(*form_);
}

void TFormPlugBase::BackSPan()
{
    // No shape setting governs this, unlike the sheet's return in BackDTS.
    if (form_)
        form_->GiveSearchBoxBack();
}

} // namespace tbx
