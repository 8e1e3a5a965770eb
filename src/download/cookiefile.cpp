/*
 * Turns the text of a Netscape cookies file into QNetworkCookie objects and a list of per-line
 * problems. Each line loses a trailing CR. A "#HttpOnly_" prefix is stripped and marks the cookie
 * HTTP-only, and any other '#' line or blank line is skipped. The seven tab-separated fields are
 * then checked in a fixed order, and the first failing check records the 1-based line number and a
 * reason, then moves on to the next line. The domain loses one leading dot and is normalised, and
 * the include-subdomains flag alone decides whether a dot is put back.
 */
#include "download/cookiefile.h"

#include "net/cookierules.h"

#include <QDateTime>

#include <optional>

namespace {
const QByteArray HttpOnlyPrefix = "#HttpOnly_";

// TRUE or FALSE, letter case ignored.
std::optional<bool> flag(const QByteArray &field)
{
    // Surrounding blanks and letter case are ignored, so " true " counts as TRUE.
    const QByteArray word = field.trimmed().toUpper();
    if (word == "TRUE")
        return true;
    if (word == "FALSE")
        return false;
    return std::nullopt;
}
}

CookieFile ReadCookieFile(const QByteArray &text)
{
    CookieFile file;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int number = int(index) + 1;
        QByteArray line = lines.at(index);
        if (line.endsWith('\r'))
            line.chop(1);
        bool httpOnly = false;
        // The prefix is tested before the comment test, because a prefixed line starts with '#'
        // and would otherwise be skipped as a comment.
        if (line.startsWith(HttpOnlyPrefix)) {
            httpOnly = true;
            line.remove(0, HttpOnlyPrefix.size());
        } else if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) {
            continue;
        }
        auto problem = [&](const QString &reason) { file.problems.append({number, reason}); };

        QList<QByteArray> fields = line.split('\t');
        // Some writers leave out the tab before an empty value.
        if (fields.size() == 6)
            fields.append(QByteArray());
        if (fields.size() != 7) {
            problem(QStringLiteral("%1 fields where 7 are expected").arg(fields.size()));
            continue;
        }
        QString domain = QString::fromUtf8(fields.at(0)).trimmed();
        const std::optional<bool> subdomains = flag(fields.at(1));
        const QString path = QString::fromUtf8(fields.at(2)).trimmed();
        const std::optional<bool> secure = flag(fields.at(3));
        bool expiryOk = false;
        // Empty or non-digit text fails the conversion. A negative number such as -1 is rejected
        // by the check below.
        const qint64 expiry = fields.at(4).trimmed().toLongLong(&expiryOk);
        const QByteArray name = fields.at(5);
        const QByteArray value = fields.at(6);

        if (domain.isEmpty() || domain == QLatin1String(".")) {
            problem(QStringLiteral("no domain"));
            continue;
        }
        if (!subdomains) {
            problem(QStringLiteral("the include-subdomains flag is not TRUE or FALSE"));
            continue;
        }
        if (!secure) {
            problem(QStringLiteral("the secure flag is not TRUE or FALSE"));
            continue;
        }
        if (!expiryOk || expiry < 0) {
            problem(QStringLiteral("the expiry is not a number of seconds"));
            continue;
        }
        if (name.trimmed().isEmpty()) {
            problem(QStringLiteral("no cookie name"));
            continue;
        }
        // Sent as they are, such a name or value would add a header line or
        // a cookie the file never named.
        if (const QString wrong = CookieTextProblem(name, value); !wrong.isEmpty()) {
            problem(wrong);
            continue;
        }
        // Only one dot is removed here. Whether the cookie covers subdomains comes from the flag,
        // not from this dot.
        if (domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
        // Other programs keep the server's spelling (".CURL.CO.UK") or a
        // name's ASCII form (".xn--85x722f.com.cn").
        domain = CookieDomainAsHost(domain);
        // A normalised domain that is empty or still starts with a dot is rejected here.
        if (domain.isEmpty() || domain.startsWith(QLatin1Char('.'))) {
            problem(QStringLiteral("the domain is not a host name"));
            continue;
        }

        QNetworkCookie cookie(name, value);
        // With TRUE, example.org becomes .example.org. With FALSE, it stays host-only.
        cookie.setDomain(*subdomains ? QLatin1Char('.') + domain : domain);
        cookie.setPath(path.isEmpty() ? QStringLiteral("/") : path);
        cookie.setSecure(*secure);
        cookie.setHttpOnly(httpOnly);
        // An expiry of 0 leaves the cookie without a date, so it is a session cookie. Positive
        // values are read as UTC seconds since the epoch.
        if (expiry > 0)
            cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC));
        file.cookies.append(cookie);
    }
    return file;
}
