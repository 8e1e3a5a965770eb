/*
 * Spells cookie domains as Qt spells hosts, tells address literals apart from names, checks a name
 * and value for bytes that would break a Cookie header, and measures a cookie the way the jar's
 * size bound counts it.
 */
#include "net/cookierules.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QUrl>

#include <algorithm>

QString CookieDomainAsHost(const QString &domain)
{
    const bool dotted = domain.startsWith(QLatin1Char('.'));
    const QString bare = dotted ? domain.mid(1) : domain;
    // "." alone and the empty string both give an empty result.
    if (bare.isEmpty())
        return {};
    // Qt reads a Domain attribute the same way (lower case through IDNA);
    // an IPv6 literal is no IDNA name.
    QString host = QUrl::fromAce(QUrl::toAce(bare));
    // Only when the IDNA round trip gives nothing and the text holds a colon is it tried as an
    // IPv6 address, which QHostAddress prints in its short form.
    if (host.isEmpty() && bare.contains(QLatin1Char(':'))) {
        QHostAddress address;
        if (address.setAddress(bare) && address.protocol() == QAbstractSocket::IPv6Protocol)
            host = address.toString();
    }
    if (host.isEmpty())
        return {};
    return dotted ? QLatin1Char('.') + host : host;
}

bool IsAddressLiteral(const QString &host)
{
    QHostAddress address;
    return address.setAddress(host);
}

QString CookieTextProblem(const QByteArray &name, const QByteArray &value)
{
    // A tab is whitespace inside a header line, as browsers take it.
    const auto control = [](const QByteArray &text) {
        return std::any_of(text.cbegin(), text.cend(),
                           [](char c) { return (uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f; });
    };
    if (control(name))
        return QStringLiteral("the name holds a control character");
    if (name.contains(';') || name.contains('='))
        return QStringLiteral("the name holds a \";\" or \"=\"");
    if (control(value))
        return QStringLiteral("the value holds a control character");
    if (value.contains(';'))
        return QStringLiteral("the value holds a \";\"");
    return {};
}

qsizetype CookieBytes(const QNetworkCookie &cookie)
{
    // The domain and path are counted in UTF-8 bytes; the name and value are bytes already.
    return cookie.name().size() + cookie.value().size() + cookie.domain().toUtf8().size()
        + cookie.path().toUtf8().size();
}
