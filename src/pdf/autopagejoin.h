#pragma once

#include "pdf/pagejoinprocess.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class DownloadList;

// "下载完成后自动按专利合并": watches the download list and, when the last
// row of a patent reaches Done and every row of it is a finished PDF, joins
// the patent's files in page order into "<prefix>.pdf" in its folder. One
// join at a time; each patent is joined once. A patent with a failed row or
// a web page waits until downloading it again makes it whole.
class AutoPageJoin final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoPageJoin)
public:
    explicit AutoPageJoin(DownloadList &list, QObject *parent = nullptr);
    ~AutoPageJoin() override;

    // Off: nothing is watched for joining (the queued names are still kept).
    // Rows already done when it is switched on count as done before it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setProgram(const QString &program) { m_join->setProgram(program); }
    bool isJoining() const { return m_join->isRunning(); }
    // The Name each row had when it was added, by Key.
    const QHash<QString, QString> &queuedNames() const { return m_queuedNames; }

signals:
    // A join ended: the output path and how.
    void joined(const QString &output, const PageJoinResult &result);
    // The status bar's text about it.
    void statusText(const QString &text);

private:
    void rowsInserted(int first, int last);
    void rowsChanged(int first, int last);
    void check();
    void startNext();
    void joinEnded(const PageJoinResult &result);

    struct Patent
    {
        QString folder;
        QString prefix;
        bool operator==(const Patent &other) const = default;
    };
    friend size_t qHash(const Patent &patent, size_t seed)
    {
        return qHash(patent.folder + QChar(0) + patent.prefix, seed);
    }

    DownloadList &m_list;
    PageJoinProcess *m_join;
    bool m_enabled = false;
    bool m_checkQueued = false;
    QHash<QString, QString> m_queuedNames; // Key -> Name when the row was added
    QSet<QString> m_doneKeys;              // rows seen Done
    QList<Patent> m_toCheck;
    QList<PageJoinJob> m_pending;
    QSet<Patent> m_joined; // started once: never again
    QString m_current;     // the output of the join under way
};

// The status bar texts of the automatic join.
// "正在自动合并：NAME 识别文字 k/n 页": a join's text layer under way.
QString AutoJoinRecognisingText(const QString &outputName, int done, int total);
QString AutoJoinDoneText(const QString &outputName, const QString &sizeText);
QString AutoJoinFailedText(const QString &outputName, const PageJoinResult &result);
