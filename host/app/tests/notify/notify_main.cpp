// An exception that escapes a handler reaches the shell's application object:
// it is shown in a message box and the event loop goes on. Needs its own
// program, as it is the application object under test.
#include "host/app/HostApp.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

int failures = 0;
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

class TThrowing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) throw tbx::EDatabaseError(QStringLiteral("връзката прекъсна"));
        return QObject::event(e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tbxhost::THostApplication app(argc, argv);
    tbx::TScriptedDialogs::SetFailureHandler([](const QString& t) {
        std::fprintf(stderr, "FAILED: %s\n", t.toUtf8().constData());
        ++failures;
    });
    {
        tbx::TScriptedDialogs dlg;
        dlg.Answer(tbx::mrOk, QStringLiteral("връзката прекъсна"));
        dlg.Answer(tbx::mrOk, QStringLiteral("бутонът се счупи"));

        TThrowing obj;
        QEvent ev(QEvent::User);
        QCoreApplication::sendEvent(&obj, &ev);

        // A button whose handler throws, pressed with the mouse.
        QPushButton button(QStringLiteral("Запис"));
        bool after = false;
        QObject::connect(&button, &QPushButton::clicked, [] { throw tbx::EValidationError(QStringLiteral("бутонът се счупи")); });
        button.resize(120, 30);
        button.show();
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);

        // The loop still runs.
        QTimer::singleShot(0, [&] { after = true; QCoreApplication::quit(); });
        QCoreApplication::exec();
        Check(after, "the event loop went on after the exceptions");
        Check(dlg.Calls().size() == 2, "both exceptions were shown");
        if (dlg.Calls().size() == 2) {
            Check(dlg.Calls()[0].MsgType == tbx::mtError, "shown as an error");
            Check(dlg.Calls()[0].Text == QStringLiteral("Грешка :\rвръзката прекъсна"), "text of the first");
        }
    }
    if (failures == 0) std::puts("notify test ok");
    return failures == 0 ? 0 : 1;
}
