#include "base/filenames.h"

#include "base/legacytext.h"

#include <QFile>
#include <QRegularExpression>

namespace {
constexpr int LegacyNameBytes = 400;
constexpr int KeptEndBytes = 40;

QString withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The last part of text within maxBytes of the code page, cut between characters.
QString SuffixWithinBytes(const QString &text, int maxBytes, const QByteArray &codePage)
{
    qsizetype start = text.size();
    int bytes = 0;
    while (start > 0) {
        const qsizetype width = start >= 2 && text.at(start - 1).isLowSurrogate()
                && text.at(start - 2).isHighSurrogate()
            ? 2
            : 1;
        const int size = EncodedByteCount(text.mid(start - width, width), codePage);
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        start -= width;
    }
    return text.mid(start);
}

QString withoutOuterDots(const QString &name)
{
    qsizetype first = 0;
    while (first < name.size() && name.at(first) == QLatin1Char('.'))
        ++first;
    qsizetype last = name.size();
    while (last > first && name.at(last - 1) == QLatin1Char('.'))
        --last;
    return name.mid(first, last - first);
}

QString cleanedName(const QString &text, bool keepLeadingDots)
{
    QString name = text;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);

    // Line breaks, tabs, NUL, escape sequences: no control character
    // belongs in a file name (or in a line that prints one).
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // The bidirectional controls reorder what is shown: "x\u202Egnp.exe.pdf"
    // shows as "xfdp.exe.png". None belongs in a name.
    name.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
    });

    qsizetype dots = 0;
    while (keepLeadingDots && dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    const QString lead = name.left(dots);
    // Dots alone (".", "..") name no folder of their own.
    name = withoutOuterDots(name.mid(dots));
    if (name.isEmpty() || dots >= NameByteBudget)
        return {};
    name = ShortenedName(name, LegacyNameBytes - int(dots), LegacyCodePageName());
    // The file system counts bytes of its own encoding (UTF-8 here). A cut
    // may end at a dot, which goes too, so that a second cleaning keeps the
    // name as it is.
    name = withoutOuterDots(ShortenedName(name, NameByteBudget - int(dots)));
    return name.isEmpty() ? QString() : lead + name;
}
}

QString SafeFileName(const QString &text)
{
    return cleanedName(text, false);
}

QString SafeFolderName(const QString &text)
{
    return cleanedName(text, true);
}

QString ShortenedName(const QString &name, int maxBytes, const QByteArray &codePage)
{
    if (EncodedByteCount(name, codePage) <= maxBytes)
        return name;
    // "-EP1539777" and "-001" at the end: the patent's number and the page.
    static const QRegularExpression numbered(QStringLiteral("-[A-Z]{2}[0-9][A-Z0-9]*(-[0-9]{3,})?$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const QString kept = withoutTrailingSpaces(match.hasMatch() ? match.captured(0)
                                                                : SuffixWithinBytes(name, KeptEndBytes, codePage));
    const int room = maxBytes - EncodedByteCount(kept, codePage);
    if (room <= 0)
        return withoutTrailingSpaces(SuffixWithinBytes(kept, maxBytes, codePage));
    const QString head = match.hasMatch() ? name.left(match.capturedStart(0)) : name;
    return withoutTrailingSpaces(PrefixWithinBytes(head, room, codePage)) + kept;
}

QString Utf8PrefixWithin(const QString &text, int maxBytes)
{
    return PrefixWithinBytes(text, maxBytes, QByteArrayLiteral("UTF-8"));
}

qsizetype LastSeparatorIndex(const QString &path)
{
#ifdef Q_OS_WIN
    return qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
#else
    return path.lastIndexOf(QLatin1Char('/'));
#endif
}
