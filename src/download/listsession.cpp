#include "download/listsession.h"

#include "app/settingskeys.h"
#include "download/downloadlist.h"
#include "download/sessionfile.h"
#include "download/transferfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr int SaveDelayMs = 2000;

// Writes bytes to path atomically; an empty text on success.
QString writeAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

// The part file a body was being written to when the program ended, if it
// has a name.
void removePartFiles(const QString &target)
{
    const QFileInfo info(target);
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
    , m_path(path)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(SaveDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DownloadListSession::onTimer);
    m_writer.setMaxThreadCount(1); // writes land in the order they were taken
}

DownloadListSession::~DownloadListSession()
{
    m_writer.waitForDone();
}

void DownloadListSession::watch()
{
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_list, signal, this, &DownloadListSession::onChanged);
    connect(&m_list, &QAbstractItemModel::dataChanged, this, &DownloadListSession::onChanged);
    connect(&m_list, &QAbstractItemModel::modelReset, this, &DownloadListSession::onChanged);
    connect(&m_list, &QAbstractItemModel::layoutChanged, this, &DownloadListSession::onChanged);
}

int DownloadListSession::restore()
{
    QFile file(m_path);
    if (!file.exists())
        return 0;
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        readable = file.error() == QFileDevice::NoError;
        file.close();
    }
    const SessionFile::ReadResult read = readable ? SessionFile::decode(bytes) : SessionFile::ReadResult{};
    if (read.status != SessionFile::ReadStatus::Ok) {
        const QString aside = setAside();
        const QString shown = aside.isEmpty() ? QFileInfo(m_path).fileName() : QFileInfo(aside).fileName();
        emit statusMessage((read.status == SessionFile::ReadStatus::NewerVersion ? NewerText : DamagedText).arg(shown));
        return 0;
    }
    int restored = 0;
    for (const DownloadItem &kept : read.rows) {
        if (kept.state == DownloadState::Downloading) {
            const QString target = TargetPath(kept);
            RemovePlaceholder(target);
            removePartFiles(target);
        }
        if (m_list.append(SessionFile::restoredRow(kept)))
            ++restored;
    }
    return restored;
}

QString DownloadListSession::setAside()
{
    const QString aside = m_path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (QFile::rename(m_path, aside))
        return aside;
    m_blocked = true;
    return {};
}

void DownloadListSession::onChanged()
{
    m_dirty = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void DownloadListSession::onTimer()
{
    if (!m_dirty || m_blocked)
        return;
    m_dirty = false;
    QList<DownloadItem> rows;
    rows.reserve(m_list.count());
    for (int row = 0; row < m_list.count(); ++row)
        rows.append(m_list.at(row));
    const QString path = m_path;
    m_writer.start([this, rows = std::move(rows), path] {
        const QString error = writeAtomically(path, SessionFile::encode(rows));
        QMetaObject::invokeMethod(this, [this, error] { onWritten(error.isEmpty(), error); }, Qt::QueuedConnection);
    });
}

bool DownloadListSession::saveNow()
{
    m_timer.stop();
    m_writer.waitForDone();
    if (m_blocked)
        return false;
    m_dirty = false;
    QList<DownloadItem> rows;
    rows.reserve(m_list.count());
    for (int row = 0; row < m_list.count(); ++row)
        rows.append(m_list.at(row));
    const QString error = writeAtomically(m_path, SessionFile::encode(rows));
    onWritten(error.isEmpty(), error);
    return error.isEmpty();
}

void DownloadListSession::onWritten(bool ok, const QString &error)
{
    if (!ok && m_keeping)
        emit statusMessage(NotKeptText.arg(error));
    else if (ok && !m_keeping)
        emit statusMessage(QString());
    m_keeping = ok;
    emit saved(ok);
}
