#pragma once
// What the tests of the register share: the shared register sample
// (tests/support/RegisterSample.h: a database with an employee and the host
// context, a temporary folder, one tourist object with its address and two
// holders, a constatation protocol, fake register programs) with a register
// document besides.

#include "tests/support/RegisterSample.h"

#include <QThread>
#include <memory>

namespace vnotest {

// Ids of the sample rows (fixed, so that hand-written files can name them).
constexpr int kObjId = 501;          // the object with everything
constexpr int kBareObjId = 502;      // an object with no holder and no address
constexpr int kDocId = 9001;         // a declaration report about kObjId
constexpr int kProtId = 9002;        // a protocol drawn up on kObjId
constexpr int kStatusId = 880003;    // status value (class 13000005, key 7)

class RegisterTest : public tbxtest::RegisterSampleTest {
protected:
    // The shared sample register, with what the register's own tests read
    // besides: the address's and the object's comments, the object's capacity,
    // and a declaration report (document 9001) before the protocol.
    void InsertSampleRegister()
    {
        InsertRegisterObjects();
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880004, 17000000, 1, 'Справка декларация')");
        Exec("update addresses set adr_comment = 'вход от двора' where adr_id = 701");
        Exec("update vnobjects set vnobj_comment = 'Сезонен – само лято, ≥ 40 места', vnobj_capacity = 120 "
             "where vnobj_id = 501");
        Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_about, doc_plugid) values "
             "(9001, 'ТО-15/2024', '2024-03-05 09:30:00', 'Справка декларация за март', 17)");
        Exec("insert into vnodocs (vnod_id, vnod_type, vnod_objid) values (9001, 880004, 501)");
        InsertSampleProtocol();
    }

    // Waits a few seconds at most for a program started without waiting.
    QStringList WaitForCall(const QString& program)
    {
        for (int i = 0; i < 500; ++i) {
            const QStringList call = ProgramCall(program);
            if (call.size() == 3)
                return call;
            QThread::msleep(10);
        }
        return {};
    }
};

// The source folder of the tests' hand-written files.
inline QString DataFile(const QString& name)
{
    return qEnvironmentVariable("TOBRIX_SOURCE_DIR") + QStringLiteral("/vnobjects/tests/data/") + name;
}

} // namespace vnotest
