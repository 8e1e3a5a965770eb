/*
 * Builds the text of a newer-version notice and the update site's addresses, and VersionCheck
 * fetches the published version file once. request() sends the GET through its uXMLHTTP.
 * onArrived() compares the answer with the build's version and emits newerVersion only when the
 * published one is greater.
 */
#include "shell/versionnotice.h"

#include "net/xmlhttp.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
constexpr qsizetype MaxVersionLength = 20;

// Accepts only ASCII digits, so signs, spaces and other scripts' digits make a part invalid. An
// empty part between dots fails too, so "1..2" is refused.
bool IsDecimalNumber(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString WithSlash(const QString &base)
{
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}
}

float VersionNumber(float major, float minor, float revision)
{
    return major * 10000000.0f + minor * 10000.0f + revision;
}

QString NewerVersionNotice(const QString &published, int buildMajor, int buildMinor, int buildRevision)
{
    const QString text = published.trimmed();
    if (text.isEmpty() || text.size() > MaxVersionLength)
        return {};
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3 || !IsDecimalNumber(parts.at(0)) || !IsDecimalNumber(parts.at(1))
        || !IsDecimalNumber(parts.at(2)))
        return {};
    const float publishedNumber = VersionNumber(parts.at(0).toFloat(), parts.at(1).toFloat(), parts.at(2).toFloat());
    const float buildNumber = VersionNumber(float(buildMajor), float(buildMinor), float(buildRevision));
    // Only a strictly greater number gives a notice. "1.0.12" against build 1.0.12 gives 10000012
    // on both sides and an empty text.
    if (!(publishedNumber > buildNumber))
        return {};
    return QCoreApplication::translate("VersionNotice", "有最新版本：V%1可以下载升级.").arg(text);
}

QString VersionFileAddress(const QString &base, const QString &programName)
{
    return WithSlash(base) + programName + QStringLiteral("/newver.txt");
}

QString ProductPageAddress(const QString &base, const QString &programName)
{
    return WithSlash(base) + programName + QLatin1Char('/');
}

QString ProgramBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

VersionCheck::VersionCheck(QObject *parent, QNetworkAccessManager *manager)
    : QObject(parent)
    , uXMLHTTP2(new uXMLHTTP(this, manager))
{
    uXMLHTTP2->setObjectName(QStringLiteral("uXMLHTTP2"));
    connect(uXMLHTTP2, &uXMLHTTP::OnDateArrived, this, &VersionCheck::onArrived);
}

bool VersionCheck::request(const QString &base)
{
    if (base.trimmed().isEmpty())
        return false; // no update site configured: no check
    const QString program = ProgramBaseName();
    // The product page is stored before the fetch is opened, so it is set even when Open_ refuses
    // the address.
    m_productPage = ProductPageAddress(base.trimmed(), program);
    if (!uXMLHTTP2->Open_(QStringLiteral("GET"), VersionFileAddress(base.trimmed(), program)))
        return false;
    uXMLHTTP2->Send_();
    return true;
}

void VersionCheck::onArrived()
{
    // The whole response text is taken as the version. Anything but a trimmed three-part number
    // yields no signal.
    const QString notice = NewerVersionNotice(uXMLHTTP2->ResponseText(), BuildVersion::major, BuildVersion::minor,
                                              BuildVersion::revision);
    if (!notice.isEmpty())
        emit newerVersion(notice, m_productPage);
}
