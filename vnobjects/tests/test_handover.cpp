// The hand-over to the register program with small fake programs: what the
// program is given, the result codes and the clerk's messages, the send log
// and its readable history, the quick send of an object.
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/exchange/VardaSend.h"
#include "vnobjects/exchange/toexchangexsd.h"
#include "vnobjects/tests/vno_fixture.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include "host/hqbase/TbxCommon.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

using namespace vnobjects;
using namespace vnotest;

namespace {

const QString kSuccess = QStringLiteral("Данните са изпратени успешно към ПП Регистър");
// The tests compare these texts character by character, so spelling and trailing blanks must stay
// the same as in the message shown. The code in brackets is the one that also goes into the log:
// -1, -2 or -3.
const QString kNoProgram = QStringLiteral(
    "Не е намерено приложение за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратениm (Код -1)");
const QString kNotRun = QStringLiteral(
    "Грешка при извикване на приложение за за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени (Код -2) ");
const QString kFailed = QStringLiteral(
    "Грешка при извикване на приложение за за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени (Код -3) ");

class HandOver : public RegisterTest {
protected:
    // The base set-up has to be called by hand because this one overrides it, and it comes before
    // the sample rows go in.
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
    }
    // The road of VNObjects' holder form; each log entry notes how many
    // dialogs had been shown when it was written.
    TVardaHandOver Road(const QString& program)
    {
        TVardaHandOver r;
        r.HQE = hqe.get();
        r.DBMan = &Db();
        r.ProgramPath = program;
        // Holds a pointer to the fixture, so a road must not be used after its test. The count is
        // noted before the entry is written: 1 means the clerk was told first and then the log was
        // written, 0 means the log came first.
        r.SaveVardaSend = [this](int code, int docId, tbx::TDateTime time) {
            dialogsAtLog.push_back(int(dlg.Calls().size()));
            SaveVardaSend(Db(), VNODocsSendLog(), code, docId, time);
        };
        return r;
    }
    // The last code only, as text; a new hand-over replaces it, while the history below grows.
    QString Result() { return Scalar("select vnod_sendvardares from vnodocs where vnod_id = 9001"); }
    QStringList History()
    {
        // A history entry ends in a line break, so the split leaves an empty piece at the end: two
        // entries give three pieces. An empty history gives one empty piece. Removing that last
        // piece makes the size the number of entries in both cases.
        QStringList lines = Scalar("select vnod_sendvardahist from vnodocs where vnod_id = 9001").split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    tbx::TScriptedDialogs dlg;
    // One number per log entry, in order. It lives as long as the fixture, so a test with several
    // passes clears it itself.
    std::vector<int> dialogsAtLog;
};

} // namespace

TEST_F(HandOver, TheProgramsAnswerIsLogged)
{
    struct Case { const char* name; const char* body; int code; bool success; };
    // A code other than 0 from the program is logged as it is, and no dialog comes. In the last
    // case $$ is the script's own process number, so it ends itself with SIGTERM, signal 15, and
    // the code is 128 + 15 = 143.
    const Case cases[] = {
        {"taken", "exit 0", 0, true},
        {"refused", "exit 3", 3, false},
        // Ended by a signal nobody sent: an outside failure, 128 + the signal.
        {"killed", "kill -TERM $$\nsleep 5", 128 + SIGTERM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the history so that the entry of this pass is the only one; without it the size
        // below would grow with the passes.
        Exec("update vnodocs set vnod_sendvardahist = null where vnod_id = 9001");
        dlg.ClearRecords();
        if (c.success)
            dlg.Answer(tbx::mrOk, kSuccess);
        const QString program = FakeProgram(QString::fromLatin1(c.name) + ".sh", QString::fromLatin1(c.body));
        const tbx::TDateTime before = tbx::Now();
        EXPECT_EQ(HandOverToVarda(Road(program), kDocId, kObjId, edtDeclaration), c.code);
        EXPECT_EQ(int(dlg.Calls().size()), c.success ? 1 : 0);
        EXPECT_EQ(Result(), QString::number(c.code));
        const QStringList history = History();
        ASSERT_EQ(history.size(), 1);
        EXPECT_TRUE(history[0].endsWith(";" + QString::number(c.code)));
        const tbx::TDateTime sent = Db().GetDS(QString(), "select vnod_sendvardadate from vnodocs where vnod_id = 9001")
                                        ->Fields(0).AsDateTime();
        // The date column and the history line must carry the same moment. Two separate readings
        // of the clock could differ by a second.
        EXPECT_EQ(history[0], tbx::strdttms(sent) + ";" + QString::number(c.code));
        // A TDateTime counts in days, so 1.0 / 86400 is one second. The slack allows for a stored
        // time cut to whole seconds.
        EXPECT_GE(sent.Value, before.Value - 1.0 / 86400);

        // One argument: the exchange file in the temporary folder (a blank in
        // its path), started in the program's own folder.
        const QStringList call = ProgramCall(program);
        // The fake program notes three things: how many arguments it got, the first of them, and
        // the folder it was started in.
        ASSERT_EQ(call.size(), 3);
        EXPECT_EQ(call[0], "1");
        EXPECT_EQ(QFileInfo(call[1]).absolutePath(), QFileInfo(Temp()).absoluteFilePath());
        EXPECT_TRUE(call[1].contains(' '));
        // The canonical paths follow symbolic links, so the comparison also holds when the
        // temporary folder is reached through one.
        EXPECT_EQ(QFileInfo(call[2]).canonicalFilePath(), QFileInfo(QFileInfo(program).absolutePath()).canonicalFilePath());
        // Made exclusively, for the user alone.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(call[1]).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The file is still there after the hand-over has returned; the program's end does not
        // remove it.
        TXMLDocExchange x = LoadDocExchange(call[1]);
        EXPECT_EQ(x.DocNumber(), "ТО-15/2024");
        EXPECT_EQ(x.DocType(), edtDeclaration);
    }
}

TEST_F(HandOver, NoProgramAtThePathIsToldBeforeTheLogEntry)
{
    // No path set, a path where nothing stands, and a path that is a folder: all three count as no
    // program.
    for (const QString& path : {QString(), Temp() + "/няма.sh", Temp()}) {
        SCOPED_TRACE(path.toStdString());
        dialogsAtLog.clear();
        dlg.ClearRecords();
        dlg.Answer(tbx::mrOk, kNoProgram);
        EXPECT_EQ(HandOverToVarda(Road(path), kDocId, kObjId, edtDeclaration), vsNoProgram);
        // One dialog had been shown when the entry was written. Here the clerk is told first, the
        // reverse of the order for codes -2 and -3.
        ASSERT_EQ(dialogsAtLog, std::vector<int>{1});
        EXPECT_EQ(dlg.Calls().at(0).Text, kNoProgram);
        EXPECT_EQ(Result(), "-1");
    }
}

TEST_F(HandOver, AProgramThatCannotStartIsMinusTwo)
{
    const QString program = FakeProgram("plain.sh", "exit 0");
    // Without the right to execute, the file still exists. It therefore passes the check of the
    // path and fails only at the start, which gives -2 and not -1.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    dlg.Answer(tbx::mrOk, kNotRun);
    EXPECT_EQ(HandOverToVarda(Road(program), kDocId, kObjId, edtDeclaration), vsNotRun);
    EXPECT_EQ(dialogsAtLog, std::vector<int>{0});   // logged, then told
    EXPECT_EQ(dlg.Calls().at(0).Text, kNotRun);
    EXPECT_EQ(Result(), "-2");
}

TEST_F(HandOver, PastTheTimeLimitTheProgramAndItsChildAreEnded)
{
    // The script starts a child, writes the child's process number beside itself and waits. $0 is
    // the script's own path, which is how the test finds the number again.
    const QString program = FakeProgram("slow.sh", "sleep 60 &\necho $! > \"$0.child\"\nwait");
    TVardaHandOver road = Road(program);
    // Three minutes by default, the same 180 seconds that the waiting notice names. It is read
    // before the test shortens it.
    EXPECT_EQ(road.TimeoutMs, 180000u);
    road.TimeoutMs = 500;
    dlg.Answer(tbx::mrOk, kNotRun);
    // Running out of time gives the same code and message as a program that could not start; the
    // log does not tell the two apart.
    EXPECT_EQ(HandOverToVarda(road, kDocId, kObjId, edtDeclaration), vsNotRun);
    EXPECT_EQ(Result(), "-2");
    QFile childFile(program + ".child");
    ASSERT_TRUE(childFile.open(QIODevice::ReadOnly));
    const int child = childFile.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    bool ended = false;
    // At most 500 looks 10 ms apart, so about five seconds, because a process does not vanish the
    // instant it is killed. That is far below the child's 60 seconds, so it cannot have ended by
    // itself.
    for (int i = 0; i < 500 && !ended; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        // No stat file means the process is gone. A Z after the bracket that closes the command
        // name means it has ended and only waits to be collected by its parent, which counts as
        // ended too.
        ended = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        if (!ended)
            QThread::msleep(10);
    }
    EXPECT_TRUE(ended);
}

TEST_F(HandOver, WithoutAnExchangeFileTheProgramIsNotStarted)
{
    const QString program = FakeProgram("never.sh", "exit 0");
    dlg.Answer(tbx::mrOk, kFailed);
    // Neither the document nor the argument now leads to an object: the column is null and 777777
    // is in no sample row. So no exchange file can be made and the hand-over stops before the
    // start.
    Exec("update vnodocs set vnod_objid = null where vnod_id = 9001");
    EXPECT_EQ(HandOverToVarda(Road(program), kDocId, 777777, edtDeclaration), vsFailed);
    EXPECT_EQ(dialogsAtLog, std::vector<int>{0});
    EXPECT_EQ(Result(), "-3");
    EXPECT_TRUE(ProgramCall(program).isEmpty());
    // The name holder made for the file is not left behind empty.
    EXPECT_TRUE(QDir(Temp()).entryList({"*.xml"}, QDir::Files).isEmpty());
}

TEST_F(HandOver, AFailureToLogMinusThreeReachesTheCaller)
{
    const QString program = FakeProgram("ok.sh", "exit 0");
    TVardaHandOver road = Road(program);
    int attempts = 0;
    // Throws on both calls. The program's code 0 cannot be logged, so the hand-over tries to log
    // -3 instead, and the second exception is the one that reaches the caller.
    road.SaveVardaSend = [&](int, int, tbx::TDateTime) {
        ++attempts;
        throw tbx::EDatabaseError(QStringLiteral("връзката е прекъсната"));
    };
    EXPECT_THROW(HandOverToVarda(road, kDocId, kObjId, edtDeclaration), tbx::EDatabaseError);
    EXPECT_EQ(attempts, 2);   // the program's code, then -3
    // The clerk sees no message at all, not even the one for success, although the program itself
    // answered 0.
    EXPECT_TRUE(dlg.Calls().empty());
}

TEST_F(HandOver, ThreeHandOversGiveThreeLinesInOrder)
{
    const QString taken = FakeProgram("taken.sh", "exit 0");
    const QString refused = FakeProgram("refused.sh", "exit 3");
    // Two answers for three hand-overs: the refused one shows no dialog.
    dlg.Answer(tbx::mrOk, kSuccess).Answer(tbx::mrOk, kNoProgram);
    HandOverToVarda(Road(taken), kDocId, kObjId, edtDeclaration);
    HandOverToVarda(Road(refused), kDocId, kObjId, edtDeclaration);
    HandOverToVarda(Road(Temp() + "/няма.sh"), kDocId, kObjId, edtDeclaration);
    const QStringList history = History();
    ASSERT_EQ(history.size(), 3);
    EXPECT_TRUE(history[0].endsWith(";0"));
    EXPECT_TRUE(history[1].endsWith(";3"));
    EXPECT_TRUE(history[2].endsWith(";-1"));
    // The column holds the latest code only, while the three history lines above keep them all.
    EXPECT_EQ(Result(), "-1");
}

TEST_F(HandOver, TheReadableHistory)
{
    const tbx::TDateTime t1 = tbx::EncodeDate(2024, 3, 5) + tbx::EncodeTime(9, 30, 0);
    const tbx::TDateTime t2 = tbx::EncodeDate(2024, 3, 6) + tbx::EncodeTime(10, 0, 5);
    const tbx::TDateTime t3 = tbx::EncodeDate(2024, 3, 7) + tbx::EncodeTime(11, 15, 0);
    // Written straight to the log, without a program, so that the times are fixed and the whole
    // text can be compared.
    SaveVardaSend(Db(), VNODocsSendLog(), 0, kDocId, t1);
    SaveVardaSend(Db(), VNODocsSendLog(), 3, kDocId, t2);
    SaveVardaSend(Db(), VNODocsSendLog(), -2, kDocId, t3);
    QString text = "не се пипа";
    ASSERT_TRUE(GetVardaSendHistory(Db(), VNODocsSendLog(), kDocId, text));
    // The first block comes from the last code and time, the lines below it from the history,
    // oldest first. 0 is a success and shows no code there, a negative code is an internal error,
    // a positive one an outside error. The current state puts the code after blanks, the history
    // after a colon.
    const QString want = QStringLiteral(
        "Актуално състояние\r\n"
        "Дата : 07.03.2024 11:15:00  |  Статус : Неуспешен обмен на данни - вътрешна грешка   -2 \r\n"
        "-----------------------------------\r\n"
        "\r\n"
        "Дата : 05.03.2024 09:30:00  |  Статус : Успешен обмен на данни \r\n"
        "Дата : 06.03.2024 10:00:05  |  Статус : Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) : 3 \r\n"
        "Дата : 07.03.2024 11:15:00  |  Статус : Неуспешен обмен на данни - вътрешна грешка : -2 \r\n");
    EXPECT_EQ(text, want);
    EXPECT_TRUE(dlg.Calls().empty());
}

TEST_F(HandOver, HistoryLinesAsTheyStand)
{
    struct Case { const char* stored; const char* line; };
    // For 128;x the five characters taken are the whole rest, second semicolon included, and the
    // text is shown as found. A line without any semicolon is passed on unchanged.
    const Case cases[] = {
        // Not a number: read as 9999, an outside failure, shown as it stands.
        {"05.03.2024 09:30:00;abc", "Дата : 05.03.2024 09:30:00  |  Статус : Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) : abc "},
        // The code part is the five characters after the first ';'.
        {"05.03.2024;128;x", "Дата : 05.03.2024  |  Статус : Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) : 128;x "},
        {"05.03.2024;-3", "Дата : 05.03.2024  |  Статус : Неуспешен обмен на данни - вътрешна грешка : -3 "},
        {"ръчна бележка", "ръчна бележка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Db().ExecSql("update vnodocs set vnod_sendvardadate = '2024-03-05 09:30:00', vnod_sendvardares = 0, "
                     "vnod_sendvardahist = '" + QString::fromUtf8(c.stored) + "' where vnod_id = 9001");
        QString text;
        ASSERT_TRUE(GetVardaSendHistory(Db(), VNODocsSendLog(), kDocId, text));
        const QStringList lines = text.split("\r\n");
        // Six pieces: the heading, the current state, the dashes, a blank line, the one history
        // line, and the empty piece after the last line break. The history line is therefore at
        // place 4.
        ASSERT_EQ(lines.size(), 6);
        // Built from the code and date columns, not from the stored line, so it is the same in all
        // four cases. Here a success does show its 0.
        EXPECT_EQ(lines[1], "Дата : 05.03.2024 09:30:00  |  Статус : Успешен обмен на данни 0 ");
        EXPECT_EQ(lines[4], QString::fromUtf8(c.line));
    }
}

TEST_F(HandOver, ADocumentNeverHandedOverHasNoHistory)
{
    dlg.Answer(tbx::mrOk, "Не е намерана информация за изпращане на данни на КП към ПП Регистър")
        .Answer(tbx::mrOk, "Не е намерана информация");
    QString text = "не се пипа";
    // False means the caller's text was not touched, so it must not be shown as a history. A
    // document that does not exist is answered in the same way, with its own message.
    EXPECT_FALSE(GetVardaSendHistory(Db(), VNODocsSendLog(), kDocId, text));
    EXPECT_EQ(text, "не се пипа");
    EXPECT_FALSE(GetVardaSendHistory(Db(), VNODocsSendLog(), 123456, text));
    EXPECT_EQ(text, "не се пипа");
}

TEST_F(HandOver, TheQuickSendStartsTheProgramAndLogsNothing)
{
    const QString program = FakeProgram("quick.sh", "exit 0");
    dlg.Answer(tbx::mrOk, "Данните за обекта бяха изпратени към Регистър");
    ExportObjectToVarda(Road(program), kObjId);
    // The quick send does not wait for the program to end, so the script may not have written its
    // notes yet and the test has to wait for them.
    const QStringList call = WaitForCall(program);
    ASSERT_EQ(call.size(), 3);
    EXPECT_EQ(call[0], "1");
    // Started in the folder of the file.
    EXPECT_EQ(QFileInfo(call[2]).canonicalFilePath(), QFileInfo(Temp()).canonicalFilePath());
    TXMLDocExchange x = LoadDocExchange(call[1]);
    EXPECT_EQ(x.DocType(), edtObject);
    EXPECT_EQ(x.object().ObjTobrixID(), kObjId);
    // Asked with HasChild and not with the getter, which would add the missing element and read it
    // as empty.
    EXPECT_FALSE(x.HasChild("DocNumber"));
    EXPECT_TRUE(dialogsAtLog.empty());
    EXPECT_EQ(Scalar("select count(*) from vnodocs where vnod_sendvardadate is not null"), "0");
}

TEST_F(HandOver, TheQuickSendSaysWhatStoppedIt)
{
    const QString program = FakeProgram("quick.sh", "exit 0");
    // One answer for each stop, in the order of the checks: no object chosen, no program at the
    // path, no exchange file for the object. The second text has no code, unlike the hand-over's,
    // since nothing is logged here.
    dlg.Answer(tbx::mrOk, "Не сте избрали обект")
        .Answer(tbx::mrOk, "Не е намерено приложение за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени")
        .Answer(tbx::mrOk, kFailed);
    ExportObjectToVarda(Road(program), 0);
    ExportObjectToVarda(Road(Temp() + "/няма.sh"), kObjId);
    ExportObjectToVarda(Road(program), 777777);
    ASSERT_EQ(dlg.Calls().size(), 3u);
    EXPECT_EQ(dlg.Calls().at(1).Text,
              "Не е намерено приложение за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени");
    // Each stop comes before the program would start.
    EXPECT_TRUE(ProgramCall(program).isEmpty());
}

TEST_F(HandOver, TheHostShowsThatItWaitsAndTakesNoOtherInput)
{
    // Long enough for several looks at 300 ms and for the counter of seconds to reach 1.
    const QString program = FakeProgram("slow.sh", "sleep 1.5\nexit 0");
    QWidget host;
    host.setObjectName("host");
    host.show();
    struct TSeen {
        QString Title, Text;
        bool Modal = false;
        bool StillThereAfterEscape = false;
    };
    std::vector<TSeen> seen;
    // Timers keep running during the wait: the host's own loop turns.
    QTimer look;
    look.setInterval(300);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // The timer can also fire when no dialog is up, or a different one; only the waiting
        // notice is examined.
        if (!w || w->objectName() != "VardaWaitNotice")
            return;
        TSeen s;
        // The look of the notice is checked and pictured once, the first time it is seen.
        if (seen.empty()) {
            tbxtest::ExpectLooksRight(w);
            EXPECT_TRUE(w->grab().save(tbxtest::ShotPath("vno-handover-wait.png")));
        }
        s.Title = w->windowTitle();
        s.Text = w->findChild<QLabel*>("lblWait")->text();
        s.Modal = w->isModal();
        // Escape and a close do not end the wait.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so with the close below both attempts are
        // over when visibility is read.
        QApplication::sendEvent(w, &esc);
        w->close();
        s.StillThereAfterEscape = w->isVisible();
        seen.push_back(s);
    });
    look.start();
    dlg.Answer(tbx::mrOk, kSuccess);
    // Does not return until the program has ended; the timer's function above runs inside this
    // call.
    EXPECT_EQ(HandOverToVarda(Road(program), kDocId, kObjId, edtDeclaration), 0);
    look.stop();
    EXPECT_EQ(Result(), "0");
    // ASSERT, because front() and back() below need an entry. Two looks also show that the notice
    // outlived the Escape and the close of the first.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().Title, "Изпращане към ПП Регистър");
    EXPECT_TRUE(seen.front().Text.startsWith("Изчаква се ПП Регистър да приеме данните..."));
    EXPECT_TRUE(seen.front().Text.contains("(най-много 180)"));
    // Looks come at about 300, 600, 900 and 1200 ms, so the last one falls after the first full
    // second and the counter must have moved.
    EXPECT_TRUE(seen.back().Text.contains("Изминали секунди: 1")) << seen.back().Text.toStdString();
    for (const TSeen& s : seen) {
        EXPECT_TRUE(s.Modal);
        EXPECT_TRUE(s.StillThereAfterEscape);
    }
    // The notice is gone with the wait, before the success message came.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dlg.Texts(), QStringList{kSuccess});
}
