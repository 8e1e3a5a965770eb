/*
 * Converts text to and from the legacy code page through iconv. The code page is the pinned name
 * when one is set, otherwise the locale's code set read once; UTF-8 skips iconv, and every other
 * conversion goes through UTF-8 and convert, which substitutes for what it cannot convert.
 */
#include "base/legacytext.h"

#include <QStringView>

#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>

namespace {
QByteArray g_pinned;

QByteArray localeCodePage()
{
    // Computed on first use only, so a later change of the locale is not seen.
    static const QByteArray name = [] {
        // Read the locale's code set without disturbing the program's locale.
        const char *previous = std::setlocale(LC_CTYPE, nullptr);
        const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
        std::setlocale(LC_CTYPE, "");
        QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper();
        std::setlocale(LC_CTYPE, saved.constData());
        // Only the Chinese legacy sets are taken; GB2312 is read as GBK, its superset, and any
        // other code set as UTF-8.
        if (codeset == "GBK" || codeset == "GB2312" || codeset == "GB18030" || codeset == "BIG5"
            || codeset == "BIG5-HKSCS")
            return codeset == "GB2312" ? QByteArray("GBK") : codeset;
        return QByteArray("UTF-8");
    }();
    return name;
}

bool isUtf8(const QByteArray &codePage)
{
    // Exact upper-case names only: a pinned "utf-8" would be handed to iconv.
    return codePage == "UTF-8" || codePage == "UTF8";
}

// Converts with iconv; unconvertible input becomes "?" on encoding and
// U+FFFD on decoding rather than failing the whole text.
QByteArray convert(const QByteArray &from, const QByteArray &to, const QByteArray &input, bool toUnicode)
{
    iconv_t cd = iconv_open(to.constData(), from.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return input;
    QByteArray out;
    out.reserve(input.size() * 2 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        // E2BIG only means the buffer is full: its bytes are already appended and the loop
        // converts on.
        if (rc == size_t(-1) && errno != E2BIG) {
            if (toUnicode) {
                out.append("\xEF\xBF\xBD");
                // One input byte is dropped for each replacement character.
                ++in;
                --inLeft;
            } else {
                // Skip one UTF-8 sequence and write "?" in its place.
                unsigned char lead = static_cast<unsigned char>(*in);
                size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                len = qMin(len, inLeft);
                out.append('?');
                in += len;
                inLeft -= len;
            }
        }
    }
    iconv_close(cd);
    return out;
}
}

QByteArray LegacyCodePageName()
{
    return g_pinned.isEmpty() ? localeCodePage() : g_pinned;
}

// An empty name returns to the locale's code page.
void SetLegacyCodePageForTesting(const QByteArray &name)
{
    g_pinned = name;
}

QByteArray LegacyEncode(const QString &text)
{
    const QByteArray codePage = LegacyCodePageName();
    if (isUtf8(codePage))
        return text.toUtf8();
    return convert("UTF-8", codePage, text.toUtf8(), false);
}

QString LegacyDecode(const QByteArray &bytes)
{
    const QByteArray codePage = LegacyCodePageName();
    if (isUtf8(codePage))
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(convert(codePage, "UTF-8", bytes, true));
}

std::optional<QString> DecodeCharset(const QByteArray &charset, const QByteArray &bytes)
{
    // Only plain names: iconv reads suffixes such as "//IGNORE" as options.
    if (charset.isEmpty() || charset.size() > 40)
        return std::nullopt;
    for (const char c : charset) {
        if (!QChar::isLetterOrNumber(uchar(c)) && c != '-' && c != '_' && c != '.' && c != ':')
            return std::nullopt;
    }
    const QByteArray name = charset.toUpper();
    if (isUtf8(name))
        return QString::fromUtf8(bytes);
    // Opened once to test the name, since convert would hand back the undecoded bytes for a
    // charset iconv does not know.
    iconv_t probe = iconv_open("UTF-8", name.constData());
    if (probe == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    iconv_close(probe);
    return QString::fromUtf8(convert(name, "UTF-8", bytes, true));
}

int EncodedByteCount(const QString &text, const QByteArray &codePage)
{
    // Counts after substitution: a character the code page lacks counts as the single byte of "?".
    return int(isUtf8(codePage) ? text.toUtf8().size() : convert("UTF-8", codePage, text.toUtf8(), false).size());
}

QString PrefixWithinBytes(const QString &text, int maxBytes, const QByteArray &codePage)
{
    const auto encodedSize = [&](const QString &part) { return EncodedByteCount(part, codePage); };
    if (encodedSize(text) <= maxBytes)
        return text;
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A high surrogate with a unit after it is taken as a pair; characters are encoded one at
        // a time, so "ab中" in GBK within 3 bytes gives "ab", as 中 takes two bytes there.
        const qsizetype width = (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
        const QString character = text.mid(end, width);
        const int bytes = encodedSize(character);
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        end += width;
    }
    return text.left(end);
}
