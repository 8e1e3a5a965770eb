#pragma once

#include "base/runtimesettings.h"

#include <QString>
#include <QTemporaryFile>

struct DownloadItem;

// File and text rules both engines apply to a download's target.

// A file whose owner may not write it: the program treats it as read-only
// and never replaces it.
bool IsReadOnlyFile(const QString &path);

// The parallel engine's name reservation: creates the file with the two bytes
// 01 00 so that the next slot started in the same tick sees the name taken.
// An existing file is left as it is (it reserves the name already and may be
// the user's file that only a finished download replaces). False when no file
// is at path afterwards; created says whether this call made the file.
bool ReservePlaceholder(const QString &path, bool *created = nullptr);
// Removes the reservation made by ReservePlaceholder, unless the file is no
// longer the two bytes it wrote.
void RemovePlaceholder(const QString &path);
// A regular file (not a link) that holds exactly the reservation's bytes.
bool IsReservation(const QString &path);

// A byte count or a Content-Length value as the list shows it: plain
// decimal, without exponent.
QString ByteCountText(double bytes);

// The single-connection engine's target once the headers are in: Name
// cleaned, Folder made (with a trailing separator), Type = extension unless
// that is empty, the path by the policy (a free name under rename, the plain
// path otherwise; the new Name is stored in item). An existing file at the
// path is left in place: only a whole body replaces it (PartFile::commit),
// and one the user may not write is refused (CannotReplace).
struct PreparedTarget
{
    enum Outcome { Ready, NoFolder, CannotReplace };
    Outcome outcome = Ready;
    QString path;
    qint64 existingLength = 0; // of the file that could not be replaced
};
PreparedTarget PrepareTarget(DownloadItem &item, const QString &extension, DuplicatePolicy policy);

// A body on its way to disk: a temporary file beside the target
// ("<target>.XXXXXX.part") that takes the target's place only once complete,
// so a partial body never sits under the target's name. Nothing here waits
// for the disk (no sync): the event loop keeps turning.
class PartFile
{
public:
    explicit PartFile(const QString &target);
    ~PartFile(); // an uncommitted file is removed

    bool open();
    // Writes everything the source has ready, through one buffer kept for
    // the whole transfer (a fresh buffer per piece costs more than the copy).
    // The bytes written, or -1 when the file did not take them.
    qint64 writeFrom(QIODevice &source);
    qint64 size() const { return m_written; }
    // Cuts the file to its first bytes (no more than it holds).
    bool truncate(qint64 bytes);
    QString target() const { return m_target; }
    // Moves the file over the target, replacing whatever is there.
    bool commit();
    void discard();

private:
    Q_DISABLE_COPY_MOVE(PartFile)

    QString m_target;
    QTemporaryFile m_file;
    qint64 m_written = 0;
    QByteArray m_piece;
};
