#pragma once

#include "demo/demoopsload.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The demo service's imitation of Open Patent Services under "/3.2": a
// token for any key and secret, search/biblio over the demo catalogue,
// images inquiries and one-page PDFs, the throttling header on every answer
// and the quota headers on every answer of its data (DemoOpsLoad). Switches
// imitate a spent quota, an expired token and lights that follow the load.
struct DemoOpsFaults
{
    bool refuseCredentials = false; // every token request answers 401
    bool expireTokens = false;      // the next request with a token finds it expired (once)
    int expireEvery = 0;            // >0: every token expires after that many requests
    int tokenLifeSeconds = 1199;    // the lifetime a token answer gives
    QString quota;                  // "", "hour" or "week": page images answer 403
    bool imagesBlack = false;       // page images answer 403, images=black, Retry-After 60000
    int resultCount = 60;           // results of every search
    bool ignoreRange = false;       // a search answers with every result from the range's start on
    bool lightsUnderLoad = false;   // a service's light turns yellow or red when asked too often (DemoOpsLoad)
    bool fastLights = false;        // every light allows fifty times as many requests (long runs in tests)
};

class DemoOps
{
public:
    struct Request
    {
        QByteArray method;
        QString path;  // "/3.2/rest-services/..."
        QString query; // fully encoded, without "?"
        QByteArray authorization;
        QByteArray range; // X-OPS-Range
        QByteArray body;
    };
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "application/xml; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    static const QString Prefix; // "/3.2"

    static bool Handles(const QString &path);
    Answer answer(const Request &request);

    DemoOpsFaults &faults() { return m_faults; }
    DemoOpsLoad &load() { return m_load; }
    int tokenRequests() const { return m_tokenRequests; }
    int imageRequests() const { return m_imageRequests; }
    // Requests for service data that came without a token.
    int bareRequests() const { return m_bareRequests; }

private:
    Answer token(const Request &request);
    Answer search(const Request &request);
    Answer images(const QString &dotted);
    Answer pageImage(const QString &link, const QString &query);
    // The full-text inquiry, claims and description of an EP or WO
    // publication; what is "fulltext", "claims" or "description".
    Answer fullText(const QString &dotted, const QString &what);
    bool tokenAccepted(const Request &request);
    QByteArray throttling() const;

    DemoOpsFaults m_faults;
    DemoOpsLoad m_load;
    QSet<QByteArray> m_tokens;
    int m_tokenRequests = 0;
    int m_imageRequests = 0;
    int m_bareRequests = 0;
    QHash<QByteArray, int> m_tokenUses;
};
