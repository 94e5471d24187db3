#pragma once
// What the tests of the blank-form and receipt-book registers share: a host
// context over the test database, three districts with a department and
// employees each, blank kinds of both uses, and a clerk's few steps.

#include "host/context/HQExpBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace regtest {

class RegistersFixture : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("insert into subdev(sd_id, sd_text) values (1, 'Централа'), (2, 'Район Младост'), (3, 'Район Люлин'), (4, 'Район Витоша')");
        Db().ExecSql("insert into destination_nom(dest_id, dest_txt, dest_subd) values (1, 'Деловодство', 1), (2, 'Контрол Младост', 2), "
                     "(3, 'Контрол Люлин', 3), (4, 'Контрол Витоша', 4)");
        Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_group, res_state, res_class) values "
                     "(1, 'Мария Петрова', 1, 'T', 2), (2, 'Иван Стоянов', 1, 'T', 2), (6, 'Десислава Тодорова', 2, 'T', 2), "
                     "(7, 'Николай Андреев', 2, 'F', 2), (8, 'Стоян Митев', 3, 'T', 2), (9, 'Радка Ненова', 4, 'T', 2)");
        Db().ExecSql("insert into zedablanktypes(zbt_id, zbt_name, zbt_prefix, zbt_numlength, zbt_checkgiventosubdev, zbt_usetype, zbt_blankprice) values "
                     "(1, 'Бланка АУАН', 'АБ', 7, 'F', null, 0), (2, 'Фиш', 'Ф', 6, 'T', null, 0), (3, 'Кратка', 'К', 2, 'F', null, 0), "
                     "(11, 'Книжка 50', '', 0, 'F', 2, 0.50), (12, 'Книжка 100', '', 0, 'F', 2, 4.00)");
        hqe_ = std::make_unique<tbx::tHQExpBase>(Db(), 1);
        // the separator the ZEDA plugs set for their process
        keepSeparator_ = tbx::DecimalSeparator();
        tbx::SetDecimalSeparator(QChar('.'));
    }
    void TearDown() override
    {
        tbx::SetDecimalSeparator(keepSeparator_);
        hqe_.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<tbx::tHQExpBase> hqe_;
    QTemporaryDir dir_;
    QChar keepSeparator_;
};

} // namespace regtest
