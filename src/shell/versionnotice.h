#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class uXMLHTTP;

// A version as one number: major x 10,000,000 + minor x 10,000 + revision,
// in single precision. The weights overlap once a part has more than four
// digits (1.10000.0 counts as more than 2.0.0), and above 2^24 neighbouring
// revisions fall together (2.0.1 equals 2.0.0).
float VersionNumber(float major, float minor, float revision);

// The notice for a published version text, or an empty text when it is not
// a newer version: "  2.1.0 " against build 1.0.12 ->
// "有最新版本：V2.1.0可以下载升级.". The text, trimmed, must be at most 20
// characters and three runs of decimal digits separated by ".".
QString NewerVersionNotice(const QString &published, int buildMajor, int buildMinor, int buildRevision);

// "https://updates.example/" + "patentdl" -> "https://updates.example/patentdl/newver.txt".
QString VersionFileAddress(const QString &base, const QString &programName);
// "https://updates.example/" + "patentdl" -> "https://updates.example/patentdl/".
QString ProductPageAddress(const QString &base, const QString &programName);

// The executable's file name without its extension.
QString ProgramBaseName();

// Asks the update site once for the newest published version. Nothing waits
// for the answer; a failed or odd answer does nothing at all.
class VersionCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionCheck)
public:
    explicit VersionCheck(QObject *parent = nullptr, QNetworkAccessManager *manager = nullptr);

    // Sends the version request below base. An empty base sends nothing and
    // returns false, as does an address the fetcher refuses.
    bool request(const QString &base);

signals:
    // A newer version is published: the notice text and the product page.
    void newerVersion(const QString &notice, const QString &productPage);

private:
    void onArrived();

    uXMLHTTP *uXMLHTTP2;
    QString m_productPage;
};
