/*
 * Converts hand-over requests and answers to and from JSON objects stamped with a version key, and
 * reads them back strictly: an absent text field is unset, while a present one that is not a
 * string rejects the whole object. RefusalFor compares a read request with the running copy's
 * settings, hosts after serviceUrl has tidied them.
 */
#include "shell/handovermessages.h"

#include <QDir>
#include <QJsonValue>
#include <QUrl>

namespace {
// A message of another version of the program is not read as this one's.
constexpr QLatin1String VersionKey("patentdl-hand-over");
constexpr int Version = 1;

constexpr QLatin1String SearchHostKey("search-host");
constexpr QLatin1String OpsHostKey("ops-host");
constexpr QLatin1String LanguageKey("language");
constexpr QLatin1String DownloadListKey("download-list");
constexpr QLatin1String AnswerByKey("answer-by");
constexpr QLatin1String RefusedKey("refused");
constexpr QLatin1String RunningKey("running");
constexpr QLatin1String AskedKey("asked");

bool isOurs(const QJsonObject &object)
{
    // toInt(-1) makes a missing or non-numeric version fail, since -1 is never Version.
    return object.value(VersionKey).toInt(-1) == Version;
}

// Absent: nothing; present, a string: the string; else the field is bad.
bool readText(const QJsonObject &object, QLatin1String key, std::optional<QString> &text)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    text = value.toString();
    return true;
}

void putText(QJsonObject &object, QLatin1String key, const std::optional<QString> &text)
{
    if (text)
        object.insert(key, *text);
}

// As the hosts are taken for a run: spaces and trailing slashes aside.
QUrl serviceUrl(QString text)
{
    text = text.trimmed();
    // Example: a host given with a leading space and two trailing slashes compares equal to the
    // same host written bare.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text);
}

bool sameService(const QString &running, const QString &asked)
{
    return serviceUrl(running) == serviceUrl(asked);
}
}

QJsonObject RequestToJson(const HandOverRequest &request)
{
    QJsonObject object{{VersionKey, Version}};
    putText(object, SearchHostKey, request.searchHost);
    putText(object, OpsHostKey, request.opsHost);
    putText(object, LanguageKey, request.language);
    // An empty list is left out, not sent: RequestFromJson reads an absent list as empty but
    // rejects an empty string.
    if (!request.downloadList.isEmpty())
        object.insert(DownloadListKey, request.downloadList);
    object.insert(AnswerByKey, request.answerBy);
    return object;
}

std::optional<HandOverRequest> RequestFromJson(const QJsonObject &object)
{
    if (!isOurs(object))
        return std::nullopt;
    HandOverRequest request;
    std::optional<QString> list;
    if (!readText(object, SearchHostKey, request.searchHost) || !readText(object, OpsHostKey, request.opsHost)
        || !readText(object, LanguageKey, request.language) || !readText(object, DownloadListKey, list))
        return std::nullopt;
    // Any language besides zh and en rejects the whole request.
    if (request.language && *request.language != QLatin1String("zh") && *request.language != QLatin1String("en"))
        return std::nullopt;
    // The running copy's working folder is not the one the path was given in.
    if (list && (list->isEmpty() || QDir::isRelativePath(*list)))
        return std::nullopt;
    request.downloadList = list.value_or(QString());
    const QJsonValue answerBy = object.value(AnswerByKey);
    // A missing or non-numeric answer-by rejects the request, so a taken request always carries a
    // deadline.
    if (!answerBy.isDouble())
        return std::nullopt;
    request.answerBy = answerBy.toInteger();
    return request;
}

QJsonObject AnswerToJson(const HandOverAnswer &answer)
{
    QJsonObject object{{VersionKey, Version}};
    // Only a refusal adds fields, so an answer holding just the version key means the request was
    // taken.
    if (answer.refusal) {
        object.insert(RefusedKey, answer.refusal->option);
        object.insert(RunningKey, answer.refusal->running);
        object.insert(AskedKey, answer.refusal->asked);
    }
    return object;
}

std::optional<HandOverAnswer> AnswerFromJson(const QJsonObject &object)
{
    if (!isOurs(object))
        return std::nullopt;
    std::optional<QString> option;
    std::optional<QString> running;
    std::optional<QString> asked;
    if (!readText(object, RefusedKey, option) || !readText(object, RunningKey, running)
        || !readText(object, AskedKey, asked))
        return std::nullopt;
    HandOverAnswer answer;
    // A refusal is known by its option alone; a missing running or asked value becomes an empty
    // string.
    if (option)
        answer.refusal = HandOverRefusal{*option, running.value_or(QString()), asked.value_or(QString())};
    return answer;
}

std::optional<HandOverRefusal> RefusalFor(const HandOverRequest &request, const RunningCopyFacts &running)
{
    // The options are checked in this order and only the first mismatch is reported; one the
    // request leaves unset is never compared.
    if (request.searchHost && !sameService(running.searchHost, *request.searchHost))
        return HandOverRefusal{QStringLiteral("--search-host"), running.searchHost, *request.searchHost};
    if (request.opsHost && !sameService(running.opsHost, *request.opsHost))
        return HandOverRefusal{QStringLiteral("--ops-host"), running.opsHost, *request.opsHost};
    // The language is compared as plain text, without the trimming the hosts get.
    if (request.language && *request.language != running.language)
        return HandOverRefusal{QStringLiteral("--language"), running.language, *request.language};
    return std::nullopt;
}
