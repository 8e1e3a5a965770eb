#pragma once

#include "shell/handovermessages.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The windows run as one copy per data folder. The copy that runs holds a
// lock file beside the kept lists and answers later starts on a local
// socket named after the folder, which only this user can reach; a later
// start hands its request over (HandOverToRunningCopy) instead of opening
// windows of its own that would overwrite the lists.
class SingleCopy final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleCopy)

public:
    enum class Claim {
        Claimed,     // this start is the copy that runs
        HeldByOther, // another copy runs
        NoLock,      // the lock file cannot be made (its error says why)
    };

    // How long a start that has connected has to send its request.
    static constexpr int ReadDeadlineMs = 5000;
    // Starts answered at once; more are turned away until one is done.
    static constexpr int MaxConnections = 8;

    explicit SingleCopy(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleCopy() override;

    static QString lockFilePath(const QString &dataFolder);
    // A socket in the user's runtime folder, named after a hash of the
    // data folder (its canonical path), so each folder has its own.
    static QString serverName(const QString &dataFolder);

    // Takes the lock (one left by a copy that has gone is taken over: no
    // age makes a lock stale, only its process's end) and listens, after
    // removing a socket a killed copy left. Tries once, without waiting.
    Claim claim();
    QString serverName() const { return m_serverName; }
    // Why claim() gave NoLock, or why the socket does not listen.
    QString error() const { return m_error; }
    bool listening() const;
    // The process that holds the lock, 0 when unknown.
    qint64 holder() const;

    // What the running copy answers a request: a refusal, or nothing to
    // take it. Without one every request is taken.
    void setDecision(std::function<std::optional<HandOverRefusal>(const HandOverRequest &)> decide);
    void setReadDeadlineMs(int ms) { m_readDeadlineMs = ms; }

signals:
    // A request taken, once its answer is on the way.
    void handedOver(const HandOverRequest &request);

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);

    const QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    std::function<std::optional<HandOverRefusal>(const HandOverRequest &)> m_decide;
    int m_readDeadlineMs = ReadDeadlineMs;
    int m_connections = 0;
    QString m_error;
};
