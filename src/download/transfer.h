#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class PartFile;

// The transfer work both engines do alike: one GET, its body streamed into a
// part file beside the target, and the reply let go so that nothing of it
// arrives afterwards. What a transfer's events mean for a row is the
// engines' business.

// Larger than the 文件大小上限 option (in MB): such a file is skipped.
bool ExceedsSizeLimit(double bytes);
// The most bytes a file may have under that option.
qint64 SizeLimitBytes();

class Transfer
{
public:
    // receiver: the object the engine connects the reply's signals to;
    // dropping the reply cuts those connections.
    explicit Transfer(QObject &receiver);
    // Aborts a reply still running and removes an uncommitted part file.
    ~Transfer();

    // Sends the GET (a reply not yet dropped must not be running) and has
    // wire connect the engine to the reply. The reply reads no further ahead
    // of the part file than DownloadReadBufferBytes.
    //
    // Redirects are followed here, each by a new request built as a first
    // request to that address is (that host's cookies and request
    // decorators only: Qt would copy the first request's Cookie and
    // Authorization headers into it, whatever host it goes to); wire is
    // called again for the new reply. At most MaxRedirects in all, and
    // never from https to http.
    using Wire = std::function<void(QNetworkReply *reply)>;
    QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkRequest &request, Wire wire);
    QNetworkReply *reply() const { return m_reply; }
    // The reply ended because a redirect was refused (https to http, or one
    // too many): the headers it holds are the redirect's, not the file's.
    bool refusedRedirect() const;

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
    // The body keeps only its first bytes (a body that outgrew the size
    // limit keeps what the limit allows). False when the file refused.
    bool keepOnly(qint64 bytes);
    // The part file takes the target's place. The body is let go either way;
    // a part file that could not be moved is removed.
    bool commitBody();
    // Removes the part file: nothing is written to the target.
    void discardBody();

private:
    Q_DISABLE_COPY_MOVE(Transfer)

    void send(const QNetworkRequest &request);
    void onRedirected(const QUrl &target);

    QObject &m_receiver;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkRequest m_request; // as the engine made it: no cookie, no decoration
    Wire m_wire;
    QUrl m_url; // where the current reply went
    int m_redirects = 0;
    bool m_refused = false;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<PartFile> m_body;
    QString m_target;
    qint64 m_written = 0;
};
