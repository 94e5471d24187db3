// A clerk's program cut down to a registration that never ends: it registers
// a document under a typed number inside a transaction (so the number's lock
// is held), says "locked <server pid>" on its output and then waits in a long
// statement until it is killed. The tests kill it to see what the server
// does with the session of a client that vanished.
// Usage: tobrix_dbprobe <connection string> <number>
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: tobrix_dbprobe <connection string> <number>\n", stderr);
        return 2;
    }
    try {
        tbx::TDBBaseMan db(QString::fromUtf8(argv[1]));
        tbx::tHQDocbase doc(db);
        const QString number = QString::fromUtf8(argv[2]);
        db.starttransaction();
        doc.ClearParams();
        doc.setPlugId(21);
        doc.setIdTXT(number);
        doc.TypedNumberHolders(number);
        doc.insertDoc(true);
        std::printf("locked %d\n", db.BackendPid());
        std::fflush(stdout);
        db.ExecSql(QStringLiteral("select pg_sleep(600)"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
