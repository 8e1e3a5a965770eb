#include "download/sniff.h"

#include "base/legacytext.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {
constexpr qint64 FullHeadBytes = 10240;
constexpr qint64 ReducedHeadBytes = 1024;
constexpr qint64 TailBytes = 128;
constexpr qint64 WebPageBelow = 200 * 1024;
constexpr qint64 KeyValueTextBelow = 3 * 1024;

struct Pattern
{
    int offset = 0;
    QByteArrayView bytes;
    int lastOffset() const { return offset + int(bytes.size()) - 1; }
};

template <size_t N> constexpr Pattern at(int offset, const char (&bytes)[N])
{
    return {offset, QByteArrayView(bytes, qsizetype(N - 1))};
}

struct Signature
{
    std::array<Pattern, 3> parts;
    const char *word;

    int lastOffset() const
    {
        int last = 0;
        for (const Pattern &part : parts)
            last = qMax(last, part.lastOffset());
        return last;
    }
};

// Checked in this order; the first match wins.
const Signature Signatures[] = {
    {{at(0, "%PDF")}, "pdf"},
    {{at(0, "\xC8\x00\x00\x00")}, "caj"},
    {{at(0, "CAJ\x00")}, "kdh"},
    {{at(0, "KDH ")}, "kdh"},
    {{at(0, "HN\x00\x00")}, "nh"},
    {{at(0, "II*\x00")}, "tif"},
    {{at(0, "{\\rtf")}, "rtf"},
    {{at(0, "MZ")}, "exe"},
    {{at(0, "Rar!")}, "rar"},
    {{at(0, "PK\x03\x04\x14\x00\x00\x00\x08")}, "zip"},
    {{at(0, "PK\x03\x04\x14\x00\x06\x00\x08\x00")}, "docx"},
    {{at(0, "CWS\x06")}, "swf"},
    {{at(0, ".RMF")}, "rm"},
    {{at(0, "\x30\x26\xB2\x75\x8E")}, "wma"},
    {{at(0, "ID3\x03")}, "mp3"},
    {{at(0, "\x89PNG\r\n\x1A\n")}, "png"},
    {{at(0, "GIF89a")}, "gif"},
    {{at(0, "\xFF\xD8\xFF\xE1"), at(6, "Exif"), at(12, "MM\x00\x2A")}, "jpg"},
    {{at(0, "\xFF\xD8\xFF\xE0\x00\x10"), at(6, "JFIF")}, "jpg"},
};

// Compound documents: the stream at 512 tells the three office formats apart.
constexpr Pattern CompoundHeader = at(0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
constexpr Pattern WordStream = at(512, "\xEC\xA5\xC1\x00");
constexpr Pattern ExcelStream = at(512, "\x09\x08\x10\x00");
constexpr int PowerPointOffset = 515;
constexpr char PowerPointByte = char(0xF0);

bool matches(const QByteArray &buffer, const Pattern &pattern)
{
    return pattern.bytes.isEmpty()
        || QByteArrayView(buffer).sliced(pattern.offset, pattern.bytes.size()) == pattern.bytes;
}

struct Verdict
{
    QString word;
    bool ended = false; // a test needed a byte past the buffer: stop there
};

// Each test needs every byte it looks at; the buffer's last byte (the zero
// after a short file's end) still counts as one.
Verdict testSignatures(const QByteArray &buffer)
{
    const int last = int(buffer.size()) - 1;
    for (const Signature &signature : Signatures) {
        if (signature.lastOffset() > last)
            return {{}, true};
        if (matches(buffer, signature.parts[0]) && matches(buffer, signature.parts[1])
            && matches(buffer, signature.parts[2]))
            return {QString::fromLatin1(signature.word), false};
    }
    if (CompoundHeader.lastOffset() > last)
        return {{}, true};
    if (!matches(buffer, CompoundHeader))
        return {};
    if (PowerPointOffset > last)
        return {{}, true};
    if (matches(buffer, WordStream))
        return {QStringLiteral("doc"), false};
    if (matches(buffer, ExcelStream))
        return {QStringLiteral("xls"), false};
    if (buffer.at(PowerPointOffset) == PowerPointByte)
        return {QStringLiteral("ppt"), false};
    return {};
}

// Lower-cases A-Z only. For the words searched here that matches a search
// that ignores letter case: no other character folds to one of their letters.
QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

QByteArray asciiLower(QByteArray bytes)
{
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return bytes;
}

bool has(const QByteArray &text, const char *word)
{
    return text.contains(word);
}

bool has(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word));
}

// The text tests take the words from the text in the legacy code page. Each
// ASCII character of that text comes from the same byte of the file, next to
// its neighbours' bytes, so a word missing from the raw bytes is missing from
// the text too: the bytes are searched first, and the (slow) decoding only
// runs when they hold every word a test needs.
template <typename Text> bool looksLikeWebPage(const Text &lowered)
{
    return (has(lowered, "<html ") || has(lowered, "html>"))
        && (has(lowered, "<title>") || has(lowered, "<head>") || has(lowered, "<body>"));
}

template <typename Text> bool looksLikeKeyValueText(const Text &lowered)
{
    for (const char *key : {"a1=", "a2=", "b1=", "b2=", "c1=", "c2=", "d1=", "d2=", "[target]", "doctype="}) {
        if (!has(lowered, key))
            return false;
    }
    return true;
}

bool isWebPage(const QByteArray &head)
{
    return looksLikeWebPage(asciiLower(head)) && looksLikeWebPage(asciiLower(LegacyDecode(head)));
}

bool isKeyValueText(const QByteArray &head)
{
    return looksLikeKeyValueText(asciiLower(head)) && looksLikeKeyValueText(asciiLower(LegacyDecode(head)));
}

QString sniff(const QString &path, qint64 headLimit, bool textTests, SniffStats *stats)
{
    // Only regular files: a pipe or device could block the reader or never end.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (stats)
        ++stats->filesOpened;

    const qint64 length = file.size();
    // The first min(L, limit) + 1 bytes; past the end of the file they read
    // as zero.
    QByteArray head(qsizetype(qMin(length, headLimit) + 1), '\0');
    const qint64 got = file.read(head.data(), qMin(length, headLimit + 1));
    if (got < 0)
        return {};
    if (stats)
        stats->bytesRead += got;

    const Verdict verdict = testSignatures(head);
    if (verdict.ended || !verdict.word.isEmpty() || !textTests)
        return verdict.word;

    if (length > TailBytes) {
        // An ID3 version 1 tag: "TAG" opens the last 128 bytes.
        QByteArray tail;
        if (got == length) {
            tail = head.sliced(qsizetype(length - TailBytes), 3);
        } else {
            if (!file.seek(length - TailBytes))
                return {};
            tail = file.read(3);
            if (stats)
                stats->bytesRead += tail.size();
        }
        if (tail == "TAG")
            return QStringLiteral("mp3");
    }
    if (length < WebPageBelow && isWebPage(head))
        return QStringLiteral("htm");
    // Small enough to be wholly in the buffer already.
    if (length < KeyValueTextBelow && isKeyValueText(head.left(qsizetype(got))))
        return QStringLiteral("caa");
    return {};
}
}

QString 打开文件判断文件类型(const QString &path, SniffStats *stats)
{
    return sniff(path, FullHeadBytes, true, stats);
}

QString SniffFileTypeReduced(const QString &path)
{
    return sniff(path, ReducedHeadBytes, false, nullptr);
}

QString SniffFileTypeReduced(const QString &path, SniffStats *stats)
{
    return sniff(path, ReducedHeadBytes, false, stats);
}
