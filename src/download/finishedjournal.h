#pragma once

#include "download/downloaditem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The rows that finished since the kept list was last written, so that a
// program killed before its next write does not fetch them again. Each row
// that becomes done (or changes or leaves done) is appended as one record,
// handed to the system before the row shows done; a record is forgotten once
// a write of the kept list that holds its row has landed.
//
// The file: a header ("PDJL", version, both 4 bytes big-endian), then per
// record its length (4 bytes) and the row as a one-row kept list (its own
// checksum), so a record cut by a kill or damaged on disk costs that record
// only.
class FinishedJournal
{
public:
    enum class ReadStatus {
        Ok,           // read whole (a missing file is an empty journal)
        Damaged,      // records cut or damaged, or not a journal: the good ones are read
        NewerVersion, // written by a newer program: nothing read
        NotRegular,   // a FIFO, device or folder: never opened
    };
    struct ReadResult
    {
        ReadStatus status = ReadStatus::Ok;
        QList<DownloadItem> rows; // in the order they were written
    };
    // The most a journal may hold: far more than rows finish between two
    // writes of the list; a larger file is taken as damaged.
    static constexpr qint64 MaxBytes = 256LL * 1024 * 1024;

    explicit FinishedJournal(QString path);
    ~FinishedJournal();
    FinishedJournal(const FinishedJournal &) = delete;
    FinishedJournal &operator=(const FinishedJournal &) = delete;

    QString path() const { return m_path; }
    static ReadResult read(const QString &path);

    // Replaces the file by a journal holding `rows` (rows taken from the
    // last journal that are not yet in the kept list), written whole before
    // it takes the place of the old one, and opens it for appending. False
    // when it cannot be written (nothing is journaled then).
    bool start(const QList<DownloadItem> &rows = {});
    // Appends the row; false when it could not be written whole (the file
    // then stays as it was).
    bool append(const DownloadItem &row);
    // Records appended since start(), those given to it included: a write of
    // the list begun now holds the rows of all of them.
    quint64 appended() const { return m_first + quint64(m_records.size()); }
    // The rows of the first `count` records are in a list write that has
    // landed: they leave the journal.
    void forgetThrough(quint64 count);
    bool isOpen() const { return m_fd >= 0; }

private:
    bool rewrite();
    void close();

    const QString m_path;
    int m_fd = -1;
    bool m_started = false;      // a journal that could not be opened is tried again
    quint64 m_first = 0;         // the number of m_records' first record
    QList<QByteArray> m_records; // records not yet known to be in the list
};
