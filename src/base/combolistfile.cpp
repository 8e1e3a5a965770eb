/*
 * Reads and writes the small list files behind combo boxes, decoding and encoding through the
 * legacy code page; a read caps each line at MaxLineBytes and a write replaces the file
 * atomically.
 */
#include "base/combolistfile.h"

#include "base/atomicwrite.h"
#include "base/folders.h"
#include "base/legacytext.h"

#include <QFile>

namespace {
// Keeps a binary file without line breaks from being read whole as one line.
constexpr qint64 MaxLineBytes = 64 * 1024;
}

std::optional<QStringList> ReadComboList(const QString &path)
{
    if (!FileExists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    QStringList items;
    int counted = 0;
    while (!file.atEnd()) {
        const QString line = LegacyDecode(file.readLine(MaxLineBytes)).trimmed();
        if (line.isEmpty())
            continue;
        // Only non-blank lines count, repeats included, so the 101st such line ends the read even
        // when most lines before it were duplicates.
        if (++counted > ComboListLimit)
            break;
        if (!items.contains(line, Qt::CaseInsensitive))
            items.append(line);
    }
    return items;
}

bool WriteComboList(const QStringList &items, const QString &path)
{
    QByteArray bytes;
    const QStringList lines = items.isEmpty() ? QStringList{QString()} : items;
    for (const QString &item : lines)
        bytes.append(LegacyEncode(item) + "\r\n");
    return WriteFileAtomically(path, bytes).isEmpty();
}
