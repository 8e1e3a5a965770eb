#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class PartFile;

// The transfer work both engines do alike: one GET, its body streamed into a
// part file beside the target, and the reply let go so that nothing of it
// arrives afterwards. What a transfer's events mean for a row is the
// engines' business.

// Qt refused to follow a redirect (https to http, or one too many): the
// headers the reply holds are the redirect's, not the file's.
bool IsRefusedRedirect(QNetworkReply::NetworkError error);

// Larger than the 文件大小上限 option (in MB): such a file is skipped.
bool ExceedsSizeLimit(double bytes);

class Transfer
{
public:
    // receiver: the object the engine connects the reply's signals to;
    // dropping the reply cuts those connections.
    explicit Transfer(QObject &receiver);
    // Aborts a reply still running and removes an uncommitted part file.
    ~Transfer();

    // Sends the GET (a reply not yet dropped must not be running). The reply
    // reads no further ahead of the part file than DownloadReadBufferBytes.
    QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkRequest &request);
    QNetworkReply *reply() const { return m_reply; }

    // Dropping a reply that has not finished aborts it, unless LetFinish
    // says every byte is in: it then ends by itself, so that its connection
    // can be kept for the next download. Either way it is deleted later.
    enum class Ending { Abort, LetFinish };
    void dropReply(Ending ending = Ending::Abort);

    // Opens the part file for target and counts the body from zero. False
    // when the file cannot be made; no body is kept then.
    bool openBody(const QString &target);
    bool hasBody() const { return m_body != nullptr; }
    QString target() const { return m_target; }
    // Moves what the reply has ready into the part file: the bytes moved
    // (0 without a reply or a body), or -1 when the file did not take them
    // (disk full or gone).
    qint64 readBody();
    // The body's bytes so far; still known once the body is committed or
    // discarded.
    qint64 written() const { return m_written; }
    // The part file takes the target's place. The body is let go either way;
    // a part file that could not be moved is removed.
    bool commitBody();
    // Removes the part file: nothing is written to the target.
    void discardBody();

private:
    Q_DISABLE_COPY_MOVE(Transfer)

    QObject &m_receiver;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<PartFile> m_body;
    QString m_target;
    qint64 m_written = 0;
};
