#include "download/keptdownloadlist.h"

#include "base/listkeeper.h"
#include "base/regularfile.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/reservationjournal.h"
#include "download/keptlistfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {
// Removes the part files ("<name>.XXXXXX.part") that bodies were being
// written to for these targets when the program ended. Names are matched
// literally, never as a pattern ("a[001].pdf" is a name, not a character
// class), and each folder is read once however many rows it holds.
void removePartFiles(const QStringList &targets)
{
    QHash<QString, QSet<QString>> namesByFolder;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        namesByFolder[info.absolutePath()].insert(info.fileName());
    }
    constexpr qsizetype SuffixLength = sizeof(".XXXXXX.part") - 1;
    for (auto folder = namesByFolder.cbegin(); folder != namesByFolder.cend(); ++folder) {
        const QDir dir(folder.key());
        for (const QString &part : dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
            if (part.size() > SuffixLength && part.at(part.size() - SuffixLength) == QLatin1Char('.')
                && folder->contains(part.left(part.size() - SuffixLength)))
                QFile::remove(dir.filePath(part));
        }
    }
}
}

QString KeptDownloadList::defaultPath()
{
    return ProgramDataFolder() + QStringLiteral("/downloadlist.session");
}

KeptDownloadList::KeptDownloadList(DownloadList &list, const QString &path, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_journal(path + QStringLiteral(".journal"))
{
    // A copy of the list holds every row the journal has recorded so far.
    auto snapshot = [this, &list]() -> std::function<QByteArray()> {
        m_writesJournaled.enqueue(m_journal.appended());
        QList<DownloadItem> rows;
        rows.reserve(list.count());
        for (int row = 0; row < list.count(); ++row)
            rows.append(list.at(row));
        return [rows = std::move(rows)] { return KeptListFile::encode(rows); };
    };
    m_keeper = new ListKeeper(path,
                              {tr(DamagedText.toUtf8().constData()), tr(NewerText.toUtf8().constData()),
                               tr(NotKeptText.toUtf8().constData())},
                              snapshot, this);
    // A list of a million rows takes half a second to copy: timed writes copy
    // it a slice per turn of the event loop, so the window never stalls.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&list, signal, this, [this] { ++m_shape; });
    connect(&list, &QAbstractItemModel::rowsMoved, this, [this] { ++m_shape; });
    connect(&list, &QAbstractItemModel::layoutChanged, this, [this] { ++m_shape; });
    connect(&list, &QAbstractItemModel::modelReset, this, [this] { ++m_shape; });
    m_keeper->setSlicer([this](bool startOver) -> std::optional<std::function<QByteArray()>> {
        if (startOver || m_sliceShape != m_shape) {
            m_slice.clear();
            m_slice.reserve(m_list.count());
            m_sliceShape = m_shape;
            m_sliceJournaled = m_journal.appended();
        }
        const int end = std::min(m_list.count(), int(m_slice.size()) + SliceRows);
        for (int row = int(m_slice.size()); row < end; ++row)
            m_slice.append(m_list.at(row));
        if (m_slice.size() < m_list.count())
            return std::nullopt;
        m_writesJournaled.enqueue(m_sliceJournaled);
        return [rows = std::exchange(m_slice, {})] { return KeptListFile::encode(rows); };
    });
    connect(m_keeper, &ListKeeper::statusMessage, this, &KeptDownloadList::statusMessage);
    connect(m_keeper, &ListKeeper::saved, this, &KeptDownloadList::onSaved);
}

void KeptDownloadList::onSaved(bool ok)
{
    const quint64 journaled = m_writesJournaled.isEmpty() ? 0 : m_writesJournaled.dequeue();
    if (ok)
        m_journal.forgetThrough(journaled);
    emit saved(ok);
}

KeptDownloadList::~KeptDownloadList() = default;

QString KeptDownloadList::path() const
{
    return m_keeper->path();
}

void KeptDownloadList::setSaveDelayMs(int ms)
{
    m_keeper->setSaveDelayMs(ms);
}

bool KeptDownloadList::keeping() const
{
    return m_keeper->keeping();
}

void KeptDownloadList::watch()
{
    m_keeper->watch(m_list);
    m_journal.start(std::exchange(m_carried, {}));
    connect(&m_list, &DownloadList::finishedRowChanged, this, [this](int row) { m_journal.append(m_list.at(row)); });
}

QHash<QString, DownloadItem> KeptDownloadList::readJournal()
{
    const FinishedJournal::ReadResult read = FinishedJournal::read(m_journal.path());
    QHash<QString, DownloadItem> last;
    for (const DownloadItem &row : read.rows)
        last.insert(row.key, row);
    if (read.status == FinishedJournal::ReadStatus::Ok)
        return last;
    const QString aside = m_journal.path() + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile::rename(m_journal.path(), aside);
    const QString &text = read.status == FinishedJournal::ReadStatus::NewerVersion ? JournalNewerText
        : read.status == FinishedJournal::ReadStatus::NotRegular                   ? JournalNotRegularText
                                                                                   : JournalDamagedText;
    emit statusMessage(tr(text.toUtf8().constData()).arg(QFileInfo(aside).fileName()));
    return last;
}

int KeptDownloadList::restore()
{
    // Reservations of runs that ended without letting them go (killed)
    // would be taken for finished files.
    ReservationJournal::clearEnded();
    const QHash<QString, DownloadItem> finished = readJournal();
    int restored = 0;
    m_keeper->restore([this, &restored, &finished](const QByteArray &bytes) {
        const KeptListFile::ReadResult read = KeptListFile::decode(bytes);
        if (read.status != KeptListFile::ReadStatus::Ok)
            return read.status;
        QStringList unfinished;
        QList<DownloadItem> rows;
        rows.reserve(read.rows.size());
        for (const DownloadItem &kept : read.rows) {
            // Finished after the list's last write, and its file is there.
            const auto journaled = kept.state == DownloadState::Done ? finished.cend() : finished.constFind(kept.key);
            if (journaled != finished.cend() && journaled->state == DownloadState::Done) {
                DownloadItem named = *journaled;
                CleanNameAndType(named);
                if (IsRegularFile(TargetPath(named))) {
                    rows.append(*journaled);
                    m_carried.append(*journaled);
                    continue;
                }
            }
            // A waiting row may have been started after the last save: what
            // it left goes as a downloading row's does.
            if (kept.state == DownloadState::Downloading || kept.state == DownloadState::Waiting) {
                DownloadItem named = kept;
                CleanNameAndType(named);
                unfinished.append(TargetPath(named));
            }
            rows.append(KeptListFile::restoredRow(kept));
        }
        restored = m_list.appendRows(rows);
        removePartFiles(unfinished);
        return KeptListFile::ReadStatus::Ok;
    });
    return restored;
}

bool KeptDownloadList::saveNow()
{
    return m_keeper->saveNow();
}
