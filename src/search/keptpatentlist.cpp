/*
 * Converts the patent list's rows to and from the bytes of the session file, and connects a
 * ListKeeper to the PatentList it keeps. encode writes each record's ten texts in the order fields
 * gives, through KeptFile::putText, and wraps the body in a frame with the magic, FormatVersion
 * and the row count. decodeFrame accepts versions 1 and 2, reads nine texts a row for version 1
 * and ten for version 2, and hands rows back only when the whole body was read exactly. The
 * constructor gives the keeper a snapshot factory, and restore turns the kept bytes back into rows
 * appended to the list.
 */
#include "search/keptpatentlist.h"

#include "base/keptfile.h"
#include "base/listkeeper.h"
#include "base/settingskeys.h"
#include "base/showntext.h"
#include "search/patentlist.h"

#include <QCoreApplication>

#include <array>

namespace {
constexpr quint32 Magic = 0x50504C53; // "PPLS"
// 1: nine texts a row; 2: the family id after them.
constexpr quint32 OldestVersion = 1;
constexpr quint32 FormatVersion = 2;

// The texts of a record in the file's order.
template <typename Record> auto fields(Record &row)
{
    // decodeFrame reads a version 1 row by dropping the last entry of this array, so familyId must
    // stay last; moving it would misread old files.
    return std::array{&row.title,      &row.numberAndDate, &row.status,       &row.inventors, &row.applicants,
                      &row.cpcClasses, &row.ipcClasses,    &row.priorityDate, &row.detailUrl, &row.familyId};
}

KeptFile::ReadStatus decodeFrame(const QByteArray &bytes, QList<PatentRecord> &rows)
{
    const KeptFile::Frame frame = KeptFile::unframe(bytes, Magic, OldestVersion, FormatVersion);
    // Any status but Ok from unframe is passed back as it is, and rows is left untouched.
    if (frame.status != KeptFile::ReadStatus::Ok)
        return frame.status;
    KeptFile::Reader in(frame.body);
    QList<PatentRecord> read;
    read.reserve(KeptFile::RecordsToReserve(frame, 9 * 4)); // at least nine texts' lengths
    for (quint32 i = 0; i < frame.count; ++i) {
        PatentRecord row;
        auto texts = fields(row);
        // For example, version 1 gives 10 - 1 = 9 texts and leaves familyId empty, while version 2
        // gives all 10.
        const qsizetype held = frame.version == 1 ? qsizetype(texts.size()) - 1 : qsizetype(texts.size());
        for (qsizetype i = 0; i < held; ++i) {
            // One text the reader fails on makes the whole file Damaged; rows that were already
            // read are dropped with it.
            if (!in.text(*texts[i]))
                return KeptFile::ReadStatus::Damaged;
        }
        read.append(row);
    }
    // Bytes left after frame.count rows mean the count and the body disagree, so the file counts
    // as Damaged.
    if (!in.atEnd())
        return KeptFile::ReadStatus::Damaged;
    // The caller's rows change only here, after every row was read.
    rows = std::move(read);
    return KeptFile::ReadStatus::Ok;
}
}

QString KeptPatentList::defaultPath()
{
    return ProgramDataFolder() + QStringLiteral("/patentlist.session");
}

QByteArray KeptPatentList::encode(const QList<PatentRecord> &rows)
{
    QByteArray body;
    // A capacity hint only; the QByteArray still grows past it when the rows are longer.
    body.reserve(rows.size() * 512);
    for (const PatentRecord &row : rows) {
        for (const QString *text : fields(row))
            KeptFile::putText(body, *text);
    }
    return KeptFile::frame(Magic, FormatVersion, quint32(rows.size()), body);
}

bool KeptPatentList::decode(const QByteArray &bytes, QList<PatentRecord> &rows)
{
    // Collapses the status to a bool, so a damaged file and a newer one look the same to the
    // caller.
    return decodeFrame(bytes, rows) == KeptFile::ReadStatus::Ok;
}

KeptPatentList::KeptPatentList(PatentList &list, const QString &path, QObject *parent)
    : QObject(parent)
    , m_list(list)
{
    // The rows are copied when snapshot is called, so the returned encoder works on a fixed copy
    // and can run after the list has changed.
    auto snapshot = [&list]() -> std::function<QByteArray()> {
        QList<PatentRecord> rows;
        rows.reserve(list.count());
        for (int row = 0; row < list.count(); ++row)
            rows.append(list.at(row));
        return [rows = std::move(rows)] { return encode(rows); };
    };
    m_keeper = new ListKeeper(path,
                              {ShownText("KeptPatentList", DamagedText), ShownText("KeptPatentList", NewerText),
                               ShownText("KeptPatentList", NotKeptText)},
                              snapshot, this);
    connect(m_keeper, &ListKeeper::statusMessage, this, &KeptPatentList::statusMessage);
}

KeptPatentList::~KeptPatentList() = default;

QString KeptPatentList::path() const
{
    return m_keeper->path();
}

void KeptPatentList::setSaveDelayMs(int ms)
{
    m_keeper->setSaveDelayMs(ms);
}

int KeptPatentList::restore()
{
    int restored = 0;
    // restored stays 0 unless the bytes decode; the status is returned so the keeper can act on a
    // damaged or newer file.
    m_keeper->restore([this, &restored](const QByteArray &bytes) {
        QList<PatentRecord> rows;
        const KeptFile::ReadStatus status = decodeFrame(bytes, rows);
        if (status == KeptFile::ReadStatus::Ok)
            restored = m_list.addRecords(rows, PatentList::KeepStatus);
        return status;
    });
    return restored;
}

void KeptPatentList::watch()
{
    m_keeper->watch(m_list);
}

bool KeptPatentList::saveNow()
{
    return m_keeper->saveNow();
}
