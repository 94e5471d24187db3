// The main of every test program: a Qt application, so widget tests can run,
// on the offscreen platform unless one is given.
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifdef TOBRIX_TEST_ENV_DEFAULTS
    for (const QByteArray& pair : QByteArray(TOBRIX_TEST_ENV_DEFAULTS).split('|')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && qEnvironmentVariableIsEmpty(pair.left(eq).constData()))
            qputenv(pair.left(eq).constData(), pair.mid(eq + 1));
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog nobody expected, or an answer nobody asked for, fails the running test.
    tbx::TScriptedDialogs::SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    return RUN_ALL_TESTS();
}
