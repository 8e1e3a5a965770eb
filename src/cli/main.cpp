#include "app/appidentity.h"
#include "app/exitpath.h"
#include "app/formregistry.h"
#include "app/mainwindows.h"
#include "app/qttranslations.h"
#include "app/terminationsignals.h"
#include "app/uifont.h"
#include "cli/subcommands.h"
#include "download/downloadwindow.h"
#include "search/searchhost.h"
#include "shell/composition.h"
#include "shell/launcher.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <memory>

namespace {
const char *const GeneralUsage =
    "usage: patentdl [--search-host URL] [--ops-host URL] [--download-list FILE | --version | help | SUBCOMMAND [ARGS...]]";

bool displayAvailable()
{
#ifdef Q_OS_LINUX
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

int printHelp()
{
    PrintOut(QString::fromLatin1(GeneralUsage));
    PrintOut(QString());
    PrintOut(QStringLiteral("Without arguments patentdl opens the launcher window."));
    PrintOut(QString());
    PrintOut(QStringLiteral("Subcommands:"));
    QList<Subcommand> sorted = Subcommands();
    std::sort(sorted.begin(), sorted.end(), [](const Subcommand &a, const Subcommand &b) { return a.name < b.name; });
    PrintOut(QStringLiteral("  %1%2").arg(QStringLiteral("help"), -14).arg(QStringLiteral("list the subcommands")));
    for (const Subcommand &command : std::as_const(sorted))
        PrintOut(QStringLiteral("  %1%2").arg(command.name, -14).arg(command.summary));
    PrintOut(QStringLiteral("  %1%2").arg(QStringLiteral("--version"), -14).arg(QStringLiteral("print the version")));
    return 0;
}

int runGui(int argc, char **argv, const std::function<int()> &body, bool offscreenWithoutDisplay = false)
{
    if (!displayAvailable()) {
        if (!offscreenWithoutDisplay) {
            PrintErr(QStringLiteral("patentdl: no display available (set DISPLAY, or QT_QPA_PLATFORM=offscreen)"));
            return 1;
        }
        // Subcommands show no window: their browser panes run offscreen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The browser panes share GL contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ApplyApplicationIdentity();
    ApplyUiFont();
    InstallQtTranslations();
    // Ended from outside (at logout, say) or by Ctrl-C: the download list is
    // kept, downloads stop as "停止下载" does and merges under way clean up,
    // all on the same signal; no question is asked. Then the program ends.
    if (TerminationSignals::instance().install()) {
        QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &app,
                         [](int signalNumber) { ExitPath::terminate(TerminationSignals::ExitStatusFor(signalNumber)); },
                         Qt::QueuedConnection);
    }
    return body();
}
}

int main(int argc, char **argv)
{
    // --search-host URL, --ops-host URL: the services for this run only.
    while (argc > 1) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        if (option != QLatin1String("--search-host") && option != QLatin1String("--ops-host"))
            break;
        if (argc < 3) {
            PrintErr(QString::fromLatin1(GeneralUsage));
            return 2;
        }
        if (option == QLatin1String("--search-host"))
            SetSearchServiceHostForRun(QString::fromLocal8Bit(argv[2]));
        else
            SetOpsServiceHostForRun(QString::fromLocal8Bit(argv[2]));
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    // OPS credentials of the environment serve every run, windows included.
    ComposeProgram();
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    // --download-list FILE: the launcher's start, then the download window
    // with the file's rows imported.
    if (first == QLatin1String("--download-list")) {
        if (argc != 3) {
            PrintErr(QString::fromLatin1(GeneralUsage));
            return 2;
        }
        const QString listFile = QString::fromLocal8Bit(argv[2]);
        QFile readable(listFile);
        if (!readable.open(QIODevice::ReadOnly)) {
            PrintErr(QStringLiteral("patentdl: cannot read %1: %2").arg(listFile, readable.errorString()));
            return 1;
        }
        readable.close();
        return runGui(1, argv, [&] {
            fCover launcher;
            launcher.load();
            launcher.hide();
            auto *downloads = qobject_cast<fFileDownload *>(MainWindows::instance().show(FormNames::Download));
            if (downloads)
                downloads->importListFile(listFile);
            return QApplication::exec();
        });
    }

    if (argc == 1) {
        return runGui(argc, argv, [] {
            fCover launcher;
            launcher.load();
            return QApplication::exec();
        });
    }
    if (first == QLatin1String("--version")) {
        PrintOut(QStringLiteral("patentdl ") + QString::fromLatin1(BuildVersion::text));
        return 0;
    }
    if (first == QLatin1String("help") || first == QLatin1String("--help") || first == QLatin1String("-h"))
        return printHelp();

    const Subcommand *command = FindSubcommand(first);
    if (!command) {
        PrintErr(QString::fromLatin1(GeneralUsage));
        return 2;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (command->needsGui)
        return runGui(argc, argv, [&] { return command->run(args); }, true);
    QCoreApplication app(argc, argv);
    ApplyApplicationIdentity();
    return command->run(args);
}
