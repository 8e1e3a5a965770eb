#pragma once

#include <QByteArray>
#include <QString>

class QNetworkCookie;

// What a cookie must be, wherever it comes from (a server's answer, the
// browser profile, a cookies file), before the jar keeps it or sends it.

// A domain as Qt spells a host (QUrl::host(): lower case, IDNA names shown
// as Qt shows them, an IPv6 address in its short form), with its leading
// dot kept: so a file's ".XN--85X722F.com.cn" or "WwW.example.COM" is found
// for the address Qt gives. Empty when it is not a host name.
// ".CURL.CO.UK" -> ".curl.co.uk", "xn--85x722f.com.cn" -> "食狮.com.cn"
QString CookieDomainAsHost(const QString &domain);

// True for "127.0.0.1", "::1" and other address literals, which match only
// themselves: no cookie of a parent "domain" (".0.1") goes to them.
bool IsAddressLiteral(const QString &host);

// Why a name and value cannot go out in a Cookie header as they are, or
// empty when they can: a control character other than a tab (a bare CR
// starts a header line of its own) or a ";" (which starts another cookie)
// in either, a "=" in the name.
// ("sid", "abc\rX-Injected: yes") -> "the value holds a control character"
QString CookieTextProblem(const QByteArray &name, const QByteArray &value);

// A cookie's size as RFC 6265 counts it against its 4096-byte minimum: its
// name, value and attributes (domain and path; the flags and the expiry are
// a few bytes each).
qsizetype CookieBytes(const QNetworkCookie &cookie);
