// A penal decree drawn up from the shown act: the decree form of this act
// form, prefilled from the act and linked to it.
#include "zeda/act/uAct.h"

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "zeda/pundec/uPunDec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

using namespace tbx;

namespace zeda {

void TfrmAct::btnCreatePunDecClick()
{
    guarded(QStringLiteral("Грешка при създаване на прозорец за регистриране на наказателно постановление "), [&] {
        if (!fActInfo || fActInfo->IsEmpty())
            return;
        // Made once, kept for every later decree, freed with this form; a
        // form whose init failed is not kept
        if (!fPunDec) {
            auto made = std::make_unique<TfrmPunDec>();
            made->init(fHQE);
            fPunDec = std::move(made);
        }
        TfrmPunDec& pd = *fPunDec;
        pd.setShowMode(smInput);
        // The act's offender is both persons of the decree
        pd.SetActCorId(fCorId);
        pd.setPerCorId(fCorId);
        TDataSet& act = *fActInfo;
        auto text = [&](const char* field) { return act.FieldByName(QString::fromLatin1(field)).AsString(); };
        pd.edActNum->setText(text("doc_idtxt"));
        pd.dtpActDate->SetDate(TDateTime(std::floor(act.FieldByName(QStringLiteral("ActD_DATETIME")).AsDateTime().Value)));
        pd.mmAbout->setPlainText(text("actd_violationdescr"));
        // an author typed freely (no id) leaves the writer unchosen
        const TField& creator = act.FieldByName(QStringLiteral("actd_creatorid"));
        pd.cbnActWriter->setidx(creator.IsNull() ? -1 : creator.AsInteger());
        pd.cbnWitn1Name->setidx(-1);
        pd.cbnWitn1Name->setEditText(text("actd_firstwitnname"));
        pd.edWitn1EGN->setText(text("actd_firstwitnegn"));
        pd.edWitn2Name->setText(text("actd_secwitnname"));
        pd.edWitn2EGN->setText(text("actd_secwitnegn"));
        pd.edAWPost->setText(cbnMakerPost->Text());
        pd.setparentId(fActId);
        // The decree form registers the decree itself
        ShowModal(&pd);
    });
}

} // namespace zeda
