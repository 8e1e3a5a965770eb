// patentdl download: a list downloaded unattended with the download
// window's scheduler and engines. Its help says what it prints and how it
// ends. Settings are not read: the defaults are those of the store. No
// browser is started: the cookies come only from --load-cookies (kept in
// memory; a line that is no cookie is reported with its number and skipped).
#include "base/linereader.h"
#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "base/tablines.h"
#include "base/terminationsignals.h"
#include "browser/webengine/useragent.h"
#include "base/stderrprompter.h"
#include "cli/commandline.h"
#include "cli/downloadoptions.h"
#include "cli/downloadprogress.h"
#include "cli/opsquotaline.h"
#include "download/cookiefile.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/listfile.h"
#include "download/listrun.h"
#include "download/reservationjournal.h"
#include "download/scheduler.h"
#include "net/downloadclient.h"
#include "net/trustedcertificates.h"
#include "search/opsconnection.h"
#include "shell/programservices.h"
#include "shell/opswiring.h"

#include <QUrl>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <limits>

namespace {
// Declared ahead so that downloadCommand can name it in .run before its definition.
int runDownload(const CommandLine &line);

const Subcommand &downloadCommand()
{
    // The defaults in the help are built from the settings keys' default texts. The threads
    // default is that text plus one, the same sum ParseDownloadOptions uses.
    static const Subcommand command{
        .name = QStringLiteral("download"),
        .usage = QStringLiteral("download [--folder DIR] [--mode 1|2] [--threads 1-6] [--interval S] "
                                "[--policy skip|overwrite|rename] [--max-size MB] [--proxy HOST:PORT] "
                                "[--auto-redownload failed|web|both] [--stop-after-errors] [--load-cookies FILE] "
                                "[--user-agent TEXT] [--ca-certificate FILE] (--list FILE | URL...)"),
        .summary = QStringLiteral("download addresses or a list file unattended, as the download window does"),
        .run = runDownload,
        .options =
            {
                {QStringLiteral("folder"), QStringLiteral("DIR"),
                 QStringLiteral("save into DIR (default: the working folder)"), QStringLiteral("a folder")},
                {QStringLiteral("mode"), QStringLiteral("1|2"),
                 QStringLiteral("1: one connection per file (the proxy's engine), 2: parallel (default: %1)")
                     .arg(Keys::DownloadMode.defaultText())},
                {QStringLiteral("threads"), QStringLiteral("1-6"),
                 QStringLiteral("files downloaded at once (default: %1)")
                     .arg(Keys::ThreadPosition.defaultText().toInt() + 1)},
                {QStringLiteral("interval"), QStringLiteral("S"),
                 QStringLiteral("wait S seconds between files, 0 to %1 (default: 0)")
                     .arg(DownloadScheduler::MaxInterval)},
                {QStringLiteral("policy"), QStringLiteral("skip|overwrite|rename"),
                 QStringLiteral("what to do when the file exists (default: rename)")},
                {QStringLiteral("max-size"), QStringLiteral("MB"),
                 QStringLiteral("largest file in MB, 0 for any (default: %1)").arg(Keys::MaxFileSize.defaultText())},
                {QStringLiteral("proxy"), QStringLiteral("HOST:PORT"),
                 QStringLiteral("the proxy of mode 1 (default: none)")},
                {QStringLiteral("auto-redownload"), QStringLiteral("failed|web|both"),
                 QStringLiteral("download failed rows, web pages or both again once (default: off)")},
                {QStringLiteral("stop-after-errors"),
                 {},
                 QStringLiteral("stop when %1 rows have failed or are web pages (default: off)")
                     .arg(DownloadScheduler::StopAfterErrorCount)},
                {QStringLiteral("load-cookies"), QStringLiteral("FILE"),
                 QStringLiteral("send the cookies of a Netscape cookies file (default: none)")},
                {QStringLiteral("user-agent"), QStringLiteral("TEXT"),
                 QStringLiteral("the User-Agent header (default: the one the program's browser sends)")},
                {QStringLiteral("ca-certificate"), QStringLiteral("FILE"),
                 QStringLiteral("also trust the authorities in a PEM or DER file (default: the system's only)")},
                {QStringLiteral("list"), QStringLiteral("FILE"),
                 QStringLiteral("download the rows of a list file, as \"patentdl analyse\" prints them, - for stdin "
                                "(default: the addresses given)")},
            },
        .notes = {QStringLiteral("Progress goes to stderr (a bar on a terminal, the status line otherwise); when the "
                                 "list has finished, one line per row on stdout, in list order: STATE<TAB>NAME<TAB>"
                                 "TYPE<TAB>SIZE<TAB>RECEIVED<TAB>PERCENT<TAB>TARGETPATH."),
                  QStringLiteral("SIGINT (Ctrl-C) and SIGTERM stop the downloads as \"停止下载\" does: unfinished rows "
                                 "fail, leaving neither partial files nor name reservations, and the result lines are "
                                 "printed. A second Ctrl-C ends at once."),
                  QStringLiteral("Exit status: 0 when every row ended done (state 3), 1 otherwise, 2 on a usage error, "
                                 "130 or 143 when stopped by SIGINT or SIGTERM.")}};
    return command;
}

const Subcommand::Registrar registrar(downloadCommand());

QString absoluteFolder(const QString &folder)
{
    // A relative folder is resolved against the working folder at the time of the call and then
    // cleaned: "out/../x" becomes "<working folder>/x".
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

// Rows of Open Patent Services need the credentials and a token before
// they start; without them nothing is downloaded. SIGINT or SIGTERM ends
// the wait for the token: true then, the caller sees the signal.
bool prepareOpsRows(const DownloadList &list)
{
    bool anyOps = false;
    // Stops at the first row under the OPS base; a list without any such row needs neither
    // credentials nor a token.
    for (int row = 0; row < list.count() && !anyOps; ++row)
        anyOps = IsUnderOpsBase(QUrl(list.at(row).key));
    if (!anyOps)
        return true;
    // Incomplete credentials end the run before any request is sent; the caller then returns 1.
    if (!OpsCredentialsInForce().isComplete()) {
        PrintErr(QStringLiteral("patentdl download: OPS rows need PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET"));
        return false;
    }
    std::optional<QString> error;
    // The connections tied to this local object are dropped when the function returns, so a later
    // signal no longer reaches this quit().
    QObject context;
    TerminationSignals &signalWatch = TerminationSignals::instance();
    QObject::connect(&signalWatch, &TerminationSignals::received, &context, [] { QCoreApplication::quit(); });
    // The callback records the error text and quits the wait.
    PrepareOpsToken(ProgramServices::program().ops(), &context, [&error](const QString &e) {
        error = e;
        QCoreApplication::quit();
    });
    // exec() is skipped when the answer or a signal has already come in, so the wait never starts
    // for something that has already happened.
    if (!error && !signalWatch.receivedSignal())
        QCoreApplication::exec();
    // A signal wins over any error; the caller checks receivedSignal() itself and reports it.
    if (signalWatch.receivedSignal())
        return true;
    // An empty text from the callback means the token is ready.
    if (!error->isEmpty()) {
        PrintErr(QStringLiteral("patentdl download: ") + *error);
        return false;
    }
    return true;
}

// The cookies of a cookies file, read as its lines come (a regular file of
// at most ListFileMaxBytes) and handed to the parser some thousand lines at
// a time; nullopt with the reason in *problem when it can't be read.
std::optional<CookieFile> readCookieFile(const QString &path, QString *problem)
{
    LineReader reader;
    if (!reader.open(path, ListFileMaxBytes())) {
        *problem = reader.problem();
        return std::nullopt;
    }
    // The cookie text is parsed in pieces of 4096 lines, so at most one piece is held as text at a
    // time.
    constexpr int LinesAtOnce = 4096;
    CookieFile file;
    QByteArray chunk; // whole lines joined by "\n"
    int chunkLines = 0;
    const auto parse = [&] {
        const qint64 before = reader.lineNumber() - chunkLines;
        CookieFile part = ReadCookieFile(chunk);
        file.cookies += part.cookies;
        for (CookieFileProblem &skipped : part.problems) {
            skipped.line += int(before);
            file.problems.append(skipped);
        }
        chunk.clear();
        chunkLines = 0;
    };
    QByteArray line;
    for (;;) {
        const LineReader::Step step = reader.next(line);
        if (step == LineReader::Step::Failed) {
            *problem = reader.problem();
            return std::nullopt;
        }
        // Any step other than Line or Failed ends the reading.
        if (step != LineReader::Step::Line)
            break;
        // A newline goes only between lines, none after the last.
        if (chunkLines > 0)
            chunk += '\n';
        chunk += line;
        if (++chunkLines == LinesAtOnce)
            parse();
    }
    // The last piece, which holds fewer than 4096 lines.
    if (chunkLines > 0)
        parse();
    return file;
}

int runDownload(const CommandLine &line)
{
    // Built first, so it is the last local destroyed, on every return below as well.
    const OpsQuotaLineAtEnd quotaAtEnd;
    DownloadOptions options;
    if (const QString problem = ParseDownloadOptions(line, options); !problem.isEmpty())
        return line.usageError(problem);

    if (!options.caCertificateFile.isEmpty()) {
        const QString problem = TrustCertificatesFrom(options.caCertificateFile);
        if (!problem.isEmpty()) {
            PrintErr(QStringLiteral("patentdl download: %1: %2").arg(options.caCertificateFile, problem));
            // A certificate file that cannot be used ends the run with status 2, before the signal
            // handlers are installed or anything is read.
            return 2;
        }
    }
    // Only a warning: the proxy is still stored, and mode 2 leaves it unused.
    if (!options.proxyHost.isEmpty() && options.mode != 1)
        PrintErr(QStringLiteral("patentdl download: the proxy is used in mode 1 only"));
    // Watched before any long work (a list of a million rows, a large
    // cookies file): a signal meanwhile ends the run cleanly once that work
    // is read, instead of killing the process half way.
    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();
    StderrPrompter messages;
    // The prompter points at a local object; the returns after read failures and the end of the
    // run set it back to nullptr.
    setPrompter(&messages);
    const QString folder = absoluteFolder(options.folder);
    // A run killed before it let its name reservations go left them as
    // files that would pass for finished ones.
    ReservationJournal::clearEnded();
    QList<DownloadItem> rows;
    if (!options.listFile.isEmpty()) {
        QString error;
        // StandardInput::Allowed lets the list file be "-" for stdin.
        const auto read = ReadDownloadListFile(options.listFile, folder, &error, StandardInput::Allowed);
        if (!read) {
            PrintErr(QStringLiteral("patentdl download: %1: %2").arg(options.listFile, error));
            setPrompter(nullptr);
            return 2;
        }
        rows = *read;
    } else {
        for (const QString &url : std::as_const(options.urls)) {
            DownloadItem item;
            // Each address is trimmed; its type comes from DefaultTypeOf and its folder is the one
            // absolute --folder.
            item.key = url.trimmed();
            item.type = DefaultTypeOf(item.key);
            item.folder = folder;
            rows.append(item);
        }
    }
    // Rows of one folder share one text of it: a million rows name a handful
    // of folders.
    QHash<QString, QString> folders;
    for (DownloadItem &item : rows) {
        // A row without a name gets one from its key.
        if (item.name.isEmpty())
            item.name = DefaultNameOf(item.key);
        auto known = folders.constFind(item.folder);
        // absoluteFolder runs once per distinct folder: a million rows in two folders make two
        // calls, and every row reuses the stored text.
        if (known == folders.cend())
            known = folders.insert(item.folder, absoluteFolder(item.folder));
        item.folder = *known;
    }

    // The browser's User-Agent is used only when --user-agent was not given.
    DownloadClient client(options.userAgent.value_or(BrowserUserAgentText()));
    if (!options.cookieFile.isEmpty()) {
        QString problem;
        const std::optional<CookieFile> cookies = readCookieFile(options.cookieFile, &problem);
        if (!cookies) {
            PrintErr(QStringLiteral("patentdl download: %1: %2").arg(options.cookieFile, problem));
            setPrompter(nullptr);
            return 2;
        }
        // Each skipped line is reported as FILE:LINE: reason; the cookies that were read are
        // loaded all the same.
        for (const CookieFileProblem &problem : cookies->problems)
            PrintErr(QStringLiteral("patentdl download: %1:%2: %3; line skipped")
                         .arg(options.cookieFile)
                         .arg(problem.line)
                         .arg(problem.reason));
        client.cookieJar()->takeCookies(cookies->cookies);
    }

    RuntimeSettings &runtime = Runtime();
    runtime.downloadMode = qint16(options.mode);
    // On the command line 0 is no limit at all, as the help says; the
    // settings' 0 (which skips every file that is not empty) stays theirs.
    runtime.maxFileSizeMB = options.maxSizeMB > 0 ? options.maxSizeMB : std::numeric_limits<double>::infinity();
    // The proxy is on exactly when a host was given.
    runtime.proxyEnabled = options.proxyHost.isEmpty() ? 0 : 1;
    runtime.proxyHost = options.proxyHost;
    runtime.proxyPort = options.proxyPort;

    DownloadList list;
    AppendDownloadRows(list, rows);
    rows = {}; // the list holds them now
    DownloadScheduler scheduler(list, ProgramServices::program().downloadRules());
    scheduler.setDownloadClient(&client);
    scheduler.context().setPolicy(options.policy);
    scheduler.context().markCompletion();
    // Mode 1 forces a single thread whatever --threads says: --mode 1 --threads 4 runs one file at
    // a time.
    scheduler.setThreadCount(options.mode == 1 ? 1 : options.threads);
    scheduler.setInterval(options.interval);
    scheduler.setStopAfterErrors(options.stopAfterErrors);
    // A redownload of 0, 1 or 2 (failed, web, both) turns it on with that choice; a negative one
    // turns it off, and 0 is passed as the choice.
    scheduler.setAutoRedownload(options.redownload >= 0);
    scheduler.setRedownloadWhat(qMax(0, options.redownload));

    // Each failed row says why on standard error; its columns stay as they are.
    QObject::connect(&scheduler.context(), &DownloadContext::rowFailed, [&list](int row, const QString &reason) {
        if (list.isValidRow(row))
            PrintErr(QStringLiteral("%1: %2").arg(TabSeparatedLine({list.at(row).name}),
                                                  TabSeparatedLine({reason.isEmpty() ? QStringLiteral("?") : reason})));
    });
    DownloadProgressLine progress(list);
    ListRun run(scheduler, ListRun::Rounds::WhileGaining);
    QObject::connect(&run, &ListRun::ticked, [&progress] { progress.update(); });
    // The end of the run quits the event loop started below.
    QObject::connect(&run, &ListRun::ended, [] { QCoreApplication::quit(); });

    int signalStatus = 0;
    // Three checks in order: a signal during the reading, a failed OPS preparation, then a signal
    // while the token was awaited. A signal only records its status and skips the downloads, so
    // the result lines are still printed.
    if (const int signalNumber = signalWatch.receivedSignal()) {
        signalStatus = TerminationSignals::ExitStatusFor(signalNumber);
        PrintErr(QStringLiteral("patentdl download: stopped by signal %1 before any download began").arg(signalNumber));
    } else if (!prepareOpsRows(list)) {
        // prepareOpsRows has already printed the reason.
        return 1;
    } else if (const int signalNumber = signalWatch.receivedSignal()) {
        signalStatus = TerminationSignals::ExitStatusFor(signalNumber);
        PrintErr(QStringLiteral("patentdl download: stopped by signal %1 while the OPS token was awaited")
                     .arg(signalNumber));
    }
    // Connected for as long as the scheduler lives.
    QObject::connect(&signalWatch, &TerminationSignals::received, &scheduler, [&](int signal) {
        // Only the first signal sets the status; a later one stops the run and quits again without
        // changing it.
        if (signalStatus == 0)
            signalStatus = TerminationSignals::ExitStatusFor(signal);
        run.stop();
        QCoreApplication::quit();
    });

    // An empty list, or a signal that came earlier, skips the event loop entirely.
    if (!list.isEmpty() && signalStatus == 0) {
        run.runToEnd();
        QCoreApplication::exec();
    }
    // Runs after the loop whichever way it ended, and before the result lines are printed.
    scheduler.close();
    progress.end();
    setPrompter(nullptr);

    // One line per row, in list order, with the columns the help note gives.
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        PrintOut(TabSeparatedLine({QString::number(int(item.state)), item.name, item.type, item.size, item.received,
                                   item.percent, TargetPath(item)}));
    }
    // A signal's status takes precedence over the outcome of the rows.
    if (signalStatus != 0)
        return signalStatus;
    // 0 only when the run reports every row done.
    return run.allDone() ? 0 : 1;
}
}
