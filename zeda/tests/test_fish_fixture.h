#pragma once
// What the fine-ticket tests share: the act tests' host and reference rows
// (subdivisions, departments, positions, employees, ordinances, address
// lists), the ticket kinds of both plugs with their register index, the
// plugs' default ordinance lists, a receivable kind, and the steps a clerk
// takes on the ticket form.

#include "zeda/tests/test_act_fixture.h"

#include "host/context/CashDesk.h"
#include "host/plugrt/WctrExtender.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/fish/uFishDoc.h"
#include "zeda/pundec/PDAddInfo.h"

namespace fishtest {

using acttest::ActHost;

class FishFixture : public acttest::ActFixture {
protected:
    void SetUp() override
    {
        ActFixture::SetUp();
        Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (5, 'Фишове', 'ФШ-'), (6, 'Фишове ОД', 'ОД-')");
        // kinds in id order: the per-kind settings address them by position
        kindTrade = NewValue(25000000, "Фиш за търговия", "regind=5");
        kindClean = NewValue(25000000, "Фиш за чистота", "regind=5");
        kindBare = NewValue(25000000, "Фиш без параметри", QString());
        kindMove = NewValue(26000000, "Фиш за паркиране", "regind=6");
        list25 = NewValue(25000001, "Наредба за търговската дейност", QString());
        list26 = NewValue(26000001, "Наредба за движението", QString());
        takeKind = IntOf("insert into tk_kinds(tkk_name) values ('Глоби с фиш') returning tkk_id");
        tbx::TCashDesk::SetProductsConnected(Db(), true);
    }

    int IntOf(const QString& sql) { return Db().GetDS("q", sql)->Fields(0).AsInteger(); }

    // A form initialised for the user, as the plug makes it.
    zeda::TfrmFishDoc& NewFish(int plugId = 25, int user = 0)
    {
        ActHost& h = Host(user);
        fish.push_back(std::make_unique<zeda::TfrmFishDoc>());
        fish.back()->SetMPSData(plugId == 26);
        fish.back()->SetPlugID(plugId);
        fish.back()->Init(&h);
        return *fish.back();
    }
    void TearDown() override
    {
        fish.clear();
        ActFixture::TearDown();
    }

    // The kind at a position charges the receivable kind (0: none).
    void SetTake(int plugId, int position, int kinds, int take)
    {
        zeda::tPDAIMan set(&Db(), plugId);
        set.ReadfromDB(kinds);
        zeda::tPDAddInfo rec = set.Getaddinfo(position);
        rec.TakeId = take;
        rec.TakeName = take ? QStringLiteral("Глоби с фиш") : QString();
        set.setaddinfo(position, rec);
        set.SavetoDB();
    }
    // The ordinances offered for the kind at a position.
    void SetKindOrdinances(int plugId, int position, int kinds, const QString& ids)
    {
        zeda::tCDAIMan set(&Db(), plugId * 1000000 + 1);
        set.ReadfromDB(kinds, position);
        set.setaddinfo(position, zeda::tCDAddInfo{ids});
        set.SavetoDB(position);
    }

    // Fills a new ticket that passes every check: kind, number, today, the
    // user as author (district and position follow), a person, a
    // description, both ordinances with a provision each and the fine.
    void FillGood(zeda::TfrmFishDoc& f, const QString& number = QStringLiteral("ФШ-0001234"), const QString& fine = QStringLiteral("12.50"))
    {
        Choose(f.cbnFDType, f.PlugID() == 26 ? kindMove : kindTrade);
        f.edFDocNumber->clear();
        Type(f.edFDocNumber, number);
        f.dtpFDocDate->UserSetDate(tbx::Date());
        Type(f.edtCheckObject, "Георги Иванов Петров");
        Type(f.edtCheckObjEGN, "7505051234");
        Type(f.edAddr, "ул. Раковски 10");
        f.mmDescr->setPlainText("Продажба на стоки на неразрешено място");
        const int ord = f.PlugID() == 26 ? list26 : list25;
        Choose(f.Articles()->cbnNaredba, ord);
        AddArticle(*f.Articles(), "5", "2");
        Choose(f.Articles2()->cbnNaredba, ord);
        AddArticle(*f.Articles2(), "31", "1");
        if (f.PlugID() == 26)
            Type(f.edMPSRegNum, "СА1234АВ");
        Type(f.edgloba, fine);
    }
    // Registers a good ticket and gives its id.
    int Register(zeda::TfrmFishDoc& f, const QString& number = QStringLiteral("ФШ-0001234"), const QString& fine = QStringLiteral("12.50"))
    {
        f.SetShowMode(2);
        FillGood(f, number, fine);
        f.btnSave->click();
        return f.CurrentDocId();
    }

    int kindTrade = 0, kindClean = 0, kindBare = 0, kindMove = 0, list25 = 0, list26 = 0, takeKind = 0;
    std::vector<std::unique_ptr<zeda::TfrmFishDoc>> fish;
};

} // namespace fishtest
