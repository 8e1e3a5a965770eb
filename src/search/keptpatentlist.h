#pragma once

#include "record/patentrecord.h"

#include <QList>
#include <QObject>
#include <QString>

class ListKeeper;
class PatentList;

// Keeps the search window's patent list in its session file between runs
// (title, number and date, analysis status, people, classes, priority date,
// address), through a ListKeeper: delayed writes on a worker, a damaged or
// newer file set aside and never overwritten.
class KeptPatentList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeptPatentList)

public:
    // The session file in the program's data folder.
    static QString defaultPath();

    KeptPatentList(PatentList &list, const QString &path, QObject *parent = nullptr);
    ~KeptPatentList() override;

    QString path() const;
    void setSaveDelayMs(int ms);

    // Appends the kept rows with their analysis status (rows whose address is
    // already there are skipped); the number of rows restored. The reason
    // for nothing goes to statusMessage().
    int restore();
    // Starts watching the list for changes.
    void watch();
    // Writes the list now, after any write in flight.
    bool saveNow();

    // Translated when the session starts.
    inline static const QString DamagedText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptPatentList", "上次的专利列表文件已损坏，已改名为 %1，列表从空开始"));
    inline static const QString NewerText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptPatentList", "上次的专利列表来自较新版本的程序，未载入，已改名为 %1"));
    inline static const QString NotKeptText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptPatentList", "专利列表无法保存：%1，关闭后不会保留"));

    // The file's bytes for rows, and back (Ok only for an intact file).
    static QByteArray encode(const QList<PatentRecord> &rows);
    static bool decode(const QByteArray &bytes, QList<PatentRecord> &rows);

signals:
    void statusMessage(const QString &text);

private:
    PatentList &m_list;
    ListKeeper *m_keeper;
};
