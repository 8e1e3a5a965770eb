/*
 * Keeps the download list in a session file between runs through a ListKeeper that the object
 * owns. The constructor hands the keeper a snapshot function that copies the rows when called and
 * returns a closure encoding that copy with SessionFile::encode. restore decodes the kept bytes,
 * deletes the placeholder and part files left by rows that were downloading or waiting, and
 * appends each row through SessionFile::restoredRow. The other members pass straight to the
 * keeper.
 */
#include "download/listsession.h"

#include "app/listkeeper.h"
#include "app/settingskeys.h"
#include "download/downloadlist.h"
#include "download/sessionfile.h"
#include "download/transferfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The part file a body was being written to when the program ended, if it
// has a name.
void removePartFiles(const QString &target)
{
    const QFileInfo info(target);
    // Matches the target's name followed by a dot, any six characters and ".part", for example
    // "a.pdf.1x2y3z.part"; the Hidden filter lets hidden part files match too.
    const QString pattern = info.fileName() + QStringLiteral(".??????.part");
    const QDir folder = info.absoluteDir();
    for (const QString &part : folder.entryList({pattern}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(part));
}
}

QString DownloadListSession::defaultPath()
{
    return ProgramDataFolder() + QStringLiteral("/downloadlist.session");
}

DownloadListSession::DownloadListSession(DownloadList &list, const QString &path, QObject *parent)
    : QObject(parent)
    , m_list(list)
{
    // The list is captured by reference and copied only when the snapshot is called; the returned
    // closure encodes that copy, not the live list.
    auto snapshot = [&list]() -> std::function<QByteArray()> {
        QList<DownloadItem> rows;
        rows.reserve(list.count());
        for (int row = 0; row < list.count(); ++row)
            rows.append(list.at(row));
        return [rows = std::move(rows)] { return SessionFile::encode(rows); };
    };
    m_keeper = new ListKeeper(path, {DamagedText, NewerText, NotKeptText}, snapshot, this);
    connect(m_keeper, &ListKeeper::statusMessage, this, &DownloadListSession::statusMessage);
    connect(m_keeper, &ListKeeper::saved, this, &DownloadListSession::saved);
}

DownloadListSession::~DownloadListSession() = default;

QString DownloadListSession::path() const
{
    return m_keeper->path();
}

void DownloadListSession::setSaveDelayMs(int ms)
{
    m_keeper->setSaveDelayMs(ms);
}

bool DownloadListSession::keeping() const
{
    return m_keeper->keeping();
}

void DownloadListSession::watch()
{
    m_keeper->watch(m_list);
}

int DownloadListSession::restore()
{
    int restored = 0;
    m_keeper->restore([this, &restored](const QByteArray &bytes) {
        const SessionFile::ReadResult read = SessionFile::decode(bytes);
        // A status other than Ok goes back to the keeper and no row is appended.
        if (read.status != SessionFile::ReadStatus::Ok)
            return read.status;
        for (const DownloadItem &kept : read.rows) {
            // A waiting row may have been started after the last save: what
            // it left goes as a downloading row's does.
            if (kept.state == DownloadState::Downloading || kept.state == DownloadState::Waiting) {
                const QString target = TargetPath(kept);
                RemovePlaceholder(target);
                removePartFiles(target);
            }
            // Rows that append refuses are not counted.
            if (m_list.append(SessionFile::restoredRow(kept)))
                ++restored;
        }
        return SessionFile::ReadStatus::Ok;
    });
    // restored holds what the callback appended before restore returned; 0 when nothing was read.
    return restored;
}

bool DownloadListSession::saveNow()
{
    return m_keeper->saveNow();
}
