#pragma once

#include <QString>

// The parallel engine's name reservations (the two bytes 01 00 under a
// target's name while its body is on the way), recorded as they are made
// and let go, so that a run that was killed (a crash, an out-of-memory kill,
// a power cut) leaves nothing that a later run takes for a finished file.
// Only a reservation that a journal names is ever cleared, and only while it
// still holds those two bytes: a file is never judged by its bytes alone.
//
// Each run keeps a journal of its own in one folder ("<pid>-XXXXXX.reserved"
// in the program's data folder), locked (flock) for as long as it runs; a
// journal whose lock nobody holds belongs to a run that has ended. Records:
// one byte ('+' reserved, '-' let go), the path's UTF-8 length (4 bytes,
// big-endian) and the path.
class ReservationJournal
{
public:
    // The folder in the program's data folder.
    static QString defaultFolder();

    explicit ReservationJournal(QString folder = defaultFolder());
    ~ReservationJournal(); // the journal of a run that ended well goes with it
    ReservationJournal(const ReservationJournal &) = delete;
    ReservationJournal &operator=(const ReservationJournal &) = delete;

    // Before the reservation is made: false when it could not be recorded
    // (the reservation is still made; a kill would then leave it).
    bool reserving(const QString &path);
    // The reservation is gone (removed, or the body took its place).
    void released(const QString &path);

    // Clears what the journals of ended runs name as still reserved: the
    // reservation files (still the two bytes) are removed, then the
    // journals. Journals of runs still going are left alone. The number of
    // files removed.
    static int clearEnded(const QString &folder = defaultFolder());

private:
    bool open();
    bool append(char op, const QString &path);

    const QString m_folder;
    QString m_path;
    int m_fd = -1;
    bool m_tried = false;
};
