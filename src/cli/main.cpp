#include "base/appidentity.h"
#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/interfacelanguage.h"
#include "base/linereader.h"
#include "base/terminationsignals.h"
#include "ui/uifont.h"
#include "ui/windowhelpers.h"
#include "cli/commandline.h"
#include "cli/globaloptions.h"
#include "download/ui/downloadwindow.h"
#include "download/listfile.h"
#include "search/opsconnection.h"
#include "search/searchhost.h"
#include "shell/composition.h"
#include "shell/launcher.h"
#include "shell/programservices.h"
#include "shell/windowscopy.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {
const char *const GeneralUsage =
    "usage: patentdl [--search-host URL] [--ops-host URL] [--language zh|en] [--download-list FILE | --version | "
    "--help | --help-all | help [SUBCOMMAND] | SUBCOMMAND [ARGS...]]";

bool displayAvailable()
{
#ifdef Q_OS_LINUX
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

QString generalHelp()
{
    QStringList lines{
        QString::fromLatin1(GeneralUsage),
        QString(),
        QStringLiteral("Collects European patent documents: search, analyse, batch download, merge PDFs."),
        QStringLiteral("Without arguments patentdl opens the launcher window."),
        QStringLiteral("The windows run as one copy per data folder: a later start hands --download-list to it, or"),
        QStringLiteral("raises its launcher, and ends."),
        QString(),
        QStringLiteral("Options:")};
    const QList<std::pair<QString, QString>> options{
        {QStringLiteral("--search-host URL"), QStringLiteral("use the search service at URL for this run")},
        {QStringLiteral("--ops-host URL"), QStringLiteral("use Open Patent Services at URL for this run")},
        {QStringLiteral("--language zh|en"),
         QStringLiteral("the windows' language for this run (default: the menu's choice)")},
        {QStringLiteral("--download-list FILE"),
         QStringLiteral("open the download window with the rows of a list file")},
        {QStringLiteral("--version"), QStringLiteral("print the version and exit")},
        {QStringLiteral("-h, --help"), QStringLiteral("print this help and exit")},
        {QStringLiteral("--help-all"), QStringLiteral("print this help and every subcommand's, and exit")},
    };
    for (const auto &[option, text] : options)
        lines += QStringLiteral("  %1  %2").arg(option, -20).arg(text);
    lines += QString();
    lines += QStringLiteral("Subcommands:");
    lines += QStringLiteral("  %1  %2")
                 .arg(QStringLiteral("help [SUBCOMMAND]"), -20)
                 .arg(QStringLiteral("list the subcommands, or print one's help"));
    for (const Subcommand &command : Subcommands())
        lines += QStringLiteral("  %1  %2").arg(command.name, -20).arg(command.summary);
    lines += QString();
    lines += QStringLiteral("Run 'patentdl SUBCOMMAND --help' for the options of one subcommand.");
    return lines.join(QLatin1Char('\n'));
}

// The general help, then every subcommand's under a heading of its own.
QString allHelp()
{
    QStringList parts{generalHelp()};
    for (const Subcommand &command : Subcommands())
        parts += QStringLiteral("patentdl %1:\n").arg(command.name) + HelpText(command, HelpLayout::Section);
    return parts.join(QStringLiteral("\n\n"));
}

int unknownSubcommand(const QString &name)
{
    const QString nearest = NearestSubcommand(name);
    PrintErr(QStringLiteral("patentdl: unknown subcommand %1%2")
                 .arg(name, nearest.isEmpty() ? QString() : QStringLiteral("; did you mean %1?").arg(nearest)));
    QStringList names;
    for (const Subcommand &command : Subcommands())
        names += command.name;
    PrintErr(QStringLiteral("subcommands: help, ") + names.join(QStringLiteral(", ")));
    PrintErr(QStringLiteral("Try 'patentdl --help' for more information."));
    return 2;
}

int generalUsageError(const QString &reason)
{
    PrintErr(QStringLiteral("patentdl: ") + reason);
    PrintErr(QString::fromLatin1(GeneralUsage));
    PrintErr(QStringLiteral("Try 'patentdl --help' for more information."));
    return 2;
}

// The windows' language for this run (--language), else the stored choice.
std::optional<InterfaceLanguage> &languageForRun()
{
    static std::optional<InterfaceLanguage> language;
    return language;
}

// SIGINT and SIGTERM are watched from the start of every subcommand, so
// that none ends half way through its cleanup; each ends its own waits on
// them. Stopped by one, it exits with 130 or 143 whatever it would
// have returned.
int runSubcommand(const Subcommand &command, const CommandLine &line)
{
    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();
    // A request held back by the service's lights says so, once per wait.
    ProgramServices::program().ops().onWaitText([](const QString &text) {
        if (!text.isEmpty())
            PrintErr(text);
    });
    const int status = command.run(line);
    if (const int signalNumber = signalWatch.receivedSignal())
        return TerminationSignals::ExitStatusFor(signalNumber);
    return status;
}

// What this start of the windows hands to a copy that runs already.
HandOverRequest &windowsRequest()
{
    static HandOverRequest request;
    return request;
}

// The services and the windows' language for this run only; a copy of the
// windows that runs already is asked for the same.
void applyForRun(const GlobalOptions &options)
{
    if (const std::optional<QString> host = options.searchHost()) {
        SetSearchServiceHostForRun(*host);
        windowsRequest().searchHost = *host;
    }
    if (const std::optional<QString> host = options.opsHost()) {
        SetOpsServiceHostForRun(*host);
        windowsRequest().opsHost = *host;
    }
    if (const std::optional<LanguageChoice> choice = options.language()) {
        languageForRun() = ResolveLanguage(*choice, QLocale::system());
        windowsRequest().language = LanguageCode(*languageForRun());
    }
}

enum class Shows { Windows, Subcommand };

int runGui(int argc, char **argv, const std::function<int()> &body, Shows shows = Shows::Windows)
{
    const bool offscreenWithoutDisplay = shows == Shows::Subcommand;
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
    InstallWindowHelpers();
    ApplyUiFont();
    // A subcommand's output never changes with the windows' language.
    const InterfaceLanguage language = InstallInterfaceLanguage(
        shows == Shows::Subcommand
            ? InterfaceLanguage::Chinese
            : languageForRun().value_or(ResolveLanguage(StoredLanguageChoice(), QLocale::system())));
    // The windows run as one copy per data folder; a later start hands its
    // request to that copy and ends. Subcommands write no kept list and run
    // alongside.
    WindowsCopyStart copy;
    if (shows == Shows::Windows) {
        copy = StartWindowsCopy(windowsRequest(), language);
        if (!copy.line.isEmpty())
            PrintErr(copy.line);
        if (copy.exitStatus)
            return *copy.exitStatus;
    }
    // Ended from outside (at logout, say) or by Ctrl-C: the download list is
    // kept, downloads stop as "停止下载" does and merges under way clean up,
    // all on the same signal; no question is asked. Then the program ends.
    if (TerminationSignals::instance().install()) {
        QObject::connect(
            &TerminationSignals::instance(), &TerminationSignals::received, &app,
            [](int signalNumber) { ExitPath::terminate(TerminationSignals::ExitStatusFor(signalNumber)); },
            Qt::QueuedConnection);
    }
    return body();
}
}

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    GlobalOptions options;
    const GlobalOptions::Outcome outcome = options.parse(arguments);
    if (outcome == GlobalOptions::Outcome::UsageError)
        return generalUsageError(options.error());
    if (outcome == GlobalOptions::Outcome::Run)
        applyForRun(options);
    // OPS credentials of the environment serve every run, windows included.
    ComposeProgram();
    switch (outcome) {
    case GlobalOptions::Outcome::Version:
        PrintOut(QStringLiteral("patentdl ") + QString::fromLatin1(BuildVersion::text));
        return 0;
    case GlobalOptions::Outcome::HelpAll:
        PrintOut(allHelp());
        return 0;
    case GlobalOptions::Outcome::Help:
        PrintOut(generalHelp());
        return 0;
    case GlobalOptions::Outcome::Run:
    case GlobalOptions::Outcome::UsageError:
        break;
    }
    // The application sees the program and, from the subcommand's name on,
    // the arguments the global options left: the last ones of the line.
    const QStringList rest = options.rest();
    const int consumed = argc - 1 - int(rest.size());
    argv[consumed] = argv[0];
    argv += consumed;
    argc -= consumed;

    // --download-list FILE: the launcher's start, then the download window
    // with the file's rows imported.
    if (const std::optional<QString> downloadList = options.downloadList()) {
        const QString listFile = *downloadList;
        if (LineReader readable; !readable.open(listFile, ListFileMaxBytes())) {
            PrintErr(QStringLiteral("patentdl: cannot read %1: %2").arg(listFile, readable.problem()));
            return 1;
        }
        windowsRequest().downloadList = QFileInfo(listFile).absoluteFilePath();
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
    const QString first = rest.constFirst();
    if (first == QLatin1String("help") && argc == 2) {
        PrintOut(generalHelp());
        return 0;
    }
    if (first == QLatin1String("help")) {
        const QString name = rest.at(1);
        const Subcommand *command = FindSubcommand(name);
        if (!command)
            return unknownSubcommand(name);
        if (argc > 3)
            return generalUsageError(QStringLiteral("help takes one subcommand; %1 is more").arg(rest.at(2)));
        PrintOut(HelpText(*command));
        return 0;
    }
    const Subcommand *command = FindSubcommand(first);
    if (!command)
        return unknownSubcommand(first);
    const QStringList args = rest.mid(1);
    // The help and usage errors come before anything starts.
    CommandLine line(*command);
    switch (line.parse(args)) {
    case CommandLine::Outcome::Help:
        PrintOut(HelpText(*command));
        return 0;
    case CommandLine::Outcome::UsageError:
        return line.usageError(line.error());
    case CommandLine::Outcome::Run:
        break;
    }
    if (command->needsGui)
        return runGui(
            argc, argv, [&] { return runSubcommand(*command, line); }, Shows::Subcommand);
    QCoreApplication app(argc, argv);
    ApplyApplicationIdentity();
    return runSubcommand(*command, line);
}
