/*
 * Turns a parsed download command line into DownloadOptions. It first fills in defaults from the
 * settings keys' default texts and the working folder, then checks each option that was given and
 * overwrites its field. It returns at the first bad option with the message that runDownload
 * passes to usageError, or an empty text when all are valid. Fields set before a fault keep their
 * new values. A --list file and positional addresses exclude each other, and one of the two is
 * required.
 */
#include "cli/downloadoptions.h"

#include "base/settingskeys.h"
#include "cli/commandline.h"
#include "download/numerictext.h"
#include "download/parallelengine.h"
#include "download/scheduler.h"

#include <QDir>

namespace {
// Like CommandLine::number but for any text; here it checks the port after the colon of --proxy.
std::optional<int> intIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}
} // namespace

QString ParseDownloadOptions(const CommandLine &line, DownloadOptions &options)
{
    options.mode = Keys::DownloadMode.defaultText().toInt();
    // The settings' default plus one, the same sum the help text shows.
    options.threads = Keys::ThreadPosition.defaultText().toInt() + 1;
    options.policy = DuplicatePolicyFromText(Keys::DuplicatePolicy.defaultText());
    options.maxSizeMB = Keys::MaxFileSize.defaultText().toDouble();
    options.folder = QDir::currentPath();
    options.stopAfterErrors = line.isSet(QStringLiteral("stop-after-errors"));
    options.urls = line.positional();
    // Returns whether the option was given and, if so, loads its text into value, which every
    // option below reuses.
    const auto given = [&line](const char *name, QString &value) {
        if (!line.isSet(QLatin1String(name)))
            return false;
        value = line.value(QLatin1String(name));
        return true;
    };

    QString value;
    if (given("folder", value)) {
        // "--folder=" gives an empty value, which is refused here.
        if (value.isEmpty())
            return QStringLiteral("--folder needs a folder");
        options.folder = value;
    }
    if (line.isSet(QStringLiteral("mode"))) {
        const auto mode = line.number(QStringLiteral("mode"), 1, 2);
        if (!mode)
            return QStringLiteral("--mode needs 1 or 2");
        options.mode = *mode;
    }
    if (line.isSet(QStringLiteral("threads"))) {
        const auto threads = line.number(QStringLiteral("threads"), 1, ParallelEngine::MaxSlots);
        if (!threads)
            return QStringLiteral("--threads needs a number from 1 to %1").arg(ParallelEngine::MaxSlots);
        options.threads = *threads;
    }
    if (line.isSet(QStringLiteral("interval"))) {
        const auto interval = line.number(QStringLiteral("interval"), 0, DownloadScheduler::MaxInterval);
        if (!interval)
            return QStringLiteral("--interval needs seconds from 0 to %1").arg(DownloadScheduler::MaxInterval);
        options.interval = *interval;
    }
    if (given("policy", value)) {
        static const QStringList words{QStringLiteral("skip"), QStringLiteral("overwrite"), QStringLiteral("rename")};
        // An exact, case-sensitive match: "Skip" is refused.
        const qsizetype at = words.indexOf(value);
        if (at < 0)
            return QStringLiteral("--policy needs skip, overwrite or rename");
        options.policy = at == 0 ? DuplicatePolicy::Skip
            : at == 1            ? DuplicatePolicy::Overwrite
                                 : DuplicatePolicy::Rename;
    }
    if (given("max-size", value)) {
        const std::optional<double> size = NumberInText(value);
        // Negative sizes are refused and 0 is allowed; runDownload reads 0 as no limit.
        if (!size || *size < 0)
            return QStringLiteral("--max-size needs a number of MB, 0 or more");
        options.maxSizeMB = *size;
    }
    if (given("proxy", value)) {
        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
        // The last colon splits the text, so a host may contain colons: "::1:8080" gives host
        // "::1" and port "8080". A colon at 0 (":8080") or no colon at all is refused.
        if (colon <= 0 || !intIn(value.mid(colon + 1), 1, 65535))
            return QStringLiteral("--proxy needs HOST:PORT with a port from 1 to 65535");
        options.proxyHost = value.left(colon);
        options.proxyPort = value.mid(colon + 1);
    }
    if (given("auto-redownload", value)) {
        static const QStringList words{QStringLiteral("failed"), QStringLiteral("web"), QStringLiteral("both")};
        // The index is what gets stored: failed 0, web 1, both 2; an unknown word gives -1 and an
        // error.
        options.redownload = int(words.indexOf(value));
        if (options.redownload < 0)
            return QStringLiteral("--auto-redownload needs failed, web or both");
    }
    if (given("load-cookies", value)) {
        if (value.isEmpty())
            return QStringLiteral("--load-cookies needs a file");
        options.cookieFile = value;
    }
    if (given("user-agent", value)) {
        // A value of only spaces is refused, but a valid one is stored as given, untrimmed.
        if (value.trimmed().isEmpty())
            return QStringLiteral("--user-agent needs a text");
        options.userAgent = value;
    }
    if (given("ca-certificate", value)) {
        if (value.isEmpty())
            return QStringLiteral("--ca-certificate needs a file");
        options.caCertificateFile = value;
    }
    const bool haveList = given("list", value);
    if (haveList) {
        if (value.isEmpty())
            return QStringLiteral("--list needs a file");
        options.listFile = value;
    }
    // Exactly one source of rows: a list file or addresses, never both.
    if (haveList && !options.urls.isEmpty())
        return QStringLiteral("--list and addresses together; give one or the other");
    if (!haveList && options.urls.isEmpty())
        return QStringLiteral("nothing to download: give addresses or --list FILE");
    // An empty text means success; the caller tests isEmpty().
    return {};
}
