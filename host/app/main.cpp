// tobrix-host: the host shell. "tobrix-host --check" makes every plug of every
// plug-in library once, prints one line per plug and needs no display.
#include "host/app/HostApp.h"

#include <QTextStream>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool check = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) check = true;
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!check && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("tobrix-host: няма графичен дисплей (DISPLAY не е зададен); стартирайте в графична сесия.\n",
                   stderr);
        return 2;
    }
    tbxhost::THostApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobrix-host"));
    if (check) {
        QTextStream out(stdout);
        return tbxhost::RunCheck(out);
    }
    return tbxhost::RunShell();
}
