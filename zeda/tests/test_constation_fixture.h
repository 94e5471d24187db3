/*
 * Gives the constatation-document tests a database with known classifier rows and forms that are
 * ready to use. SetUp adds its rows to those of the act fixture and keeps their ids in the fields,
 * NewCd makes a form on a host for the chosen user, and FillGood fills it from those ids. The
 * fixture owns the forms made by NewCd until TearDown, so a test may hold several at once by
 * reference. FillGood needs the rows of SetUp, and a test changes single fields after it to get
 * the case it wants.
 */
#pragma once
// What the constatation-document tests share: the act tests' host and rows,
// the document types of plug 20 with their register index, the reasons,
// statuses and kinds of problem, and the steps a clerk takes on the form.

#include "zeda/constation/uConstationDoc.h"
#include "zeda/tests/test_act_fixture.h"

#include "host/grid/cxVGMan.h"
#include "host/plugrt/WctrExtender.h"
#include "zeda/common/CDAddInfo.h"

namespace cdtest {

using acttest::ActHost;

class CdFixture : public acttest::ActFixture {
protected:
    void SetUp() override
    {
        ActFixture::SetUp();
        // The 5 is what "regind=5" in the parameters of typeKP refers to, so a new document of
        // that type starts its number with this row's prefix; typeBare has no such parameter.
        Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (5, 'Констативни протоколи', 'КП-')");
        typeKP = NewValue(20000000, "Протокол за проверка", "regind=5");
        typeBare = NewValue(20000000, "Протокол без параметри", QString());
        reasonSignal = NewValue(20000001, "Сигнал", QString());
        statusOpen = NewValue(20000002, "Отворен", QString());
        problemRed = NewLinked(20000003, "Замърсяване", ordRed);
        problemTrade = NewLinked(20000003, "Без разрешително", ordTrade);
    }
    void TearDown() override
    {
        // The forms were initialised with pointers to hosts, so they are destroyed before the base
        // class takes its own things down.
        cdforms.clear();
        ActFixture::TearDown();
    }
    int NewLinked(int cls, const QString& text, int master)
    {
        // The text is bound as $1, so quotes in it need no escaping; the two integers are put in
        // by arg(), and "returning" lets the insert be read like a query.
        tbx::TParams p;
        p.Add("t", tbx::ftString, text);
        return Db().GetDS("q", QString("insert into fclfvalues(fcval_cid, fcval_text, fcval_master) values (%1, $1, %2) "
                                       "returning fcval_id").arg(cls).arg(master),
                          &p)
            ->Fields(0).AsInteger();
    }
    // A form initialised for the user, as the plug makes it.
    zeda::TfrmConstationDoc& NewCd(int user = 0, int mode = 2)
    {
        ActHost& h = Host(user);
        cdforms.push_back(std::make_unique<zeda::TfrmConstationDoc>());
        cdforms.back()->Init(&h);
        // Mode 0 leaves the form as Init made it, with no SetShowMode call.
        if (mode)
            cdforms.back()->SetShowMode(mode);
        return *cdforms.back();
    }
    // Fills a new document that passes every check.
    void FillGood(zeda::TfrmConstationDoc& f, const QString& number = QStringLiteral("КП-0000123"))
    {
        Choose(f.cbnFPType, typeKP);
        f.edPrNumber->clear();
        Type(f.edPrNumber, number);
        f.dtpProtDate->UserSetDate(tbx::Date());
        Type(f.edtCheckObject, "Търговска къща ЕООД");
        Type(f.edtCheckObjEIK, "123456789");
        Type(f.edtCarNumber, "СА1234ВВ");
        Type(f.edtCheckComment, "Проверка по сигнал");
        Type(f.edtWitn1Name, "Стоян Стоянов");
        Type(f.edtWitn1EGN, "7001011111");
        Type(f.edtFirmWitn1Name, "Георги Управителев");
        Type(f.edtfirmWitn1EGN, "6505051234");
        Type(f.edtfirmWitn2Name, "Мария Продавачева");
        Choose(f.Articles()->cbnNaredba, ordRed);
        AddArticle(*f.Articles(), "12", "3");
        f.editorCheckReason->SetValue(reasonSignal);
        f.editorCheckConstation->SetValue(QStringLiteral("Търговия без разрешение на открито"));
        f.editorPrescrbText->SetValue(QStringLiteral("Да се премахне сергията"));
        f.editorStatus->SetValue(statusOpen);
        f.editorObjectKind->SetValue(1);
    }
    QString LastBlink() const
    {
        if (dialogs->Blinks().empty())
            return QString();
        const auto& b = dialogs->Blinks().back();
        return b.Control + ": " + b.Text;
    }
    int CdCount() { return int(Count("constationdocs")); }
    int DocCount() { return int(Count("documents", "doc_plugid = 20")); }

    int typeKP = 0, typeBare = 0, reasonSignal = 0, statusOpen = 0, problemRed = 0, problemTrade = 0;
    std::vector<std::unique_ptr<zeda::TfrmConstationDoc>> cdforms;
};

} // namespace cdtest
