#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The legacy multi-byte code page of the user's locale: GBK or GB18030 under
// a Chinese legacy locale, UTF-8 under a UTF-8 locale. Text files the user
// sees (SaveList.dat, exported lists) and the name-length rule use it.
QByteArray LegacyCodePageName();
// Tests pin the code page; an empty name restores the locale's.
void SetLegacyCodePageForTesting(const QByteArray &name);

QByteArray LegacyEncode(const QString &text);

// Bytes in a named character set ("GBK", "ISO-8859-1", "utf-8"), as a web
// server declares it; nullopt when the name is not a character set known here.
std::optional<QString> DecodeCharset(const QByteArray &charset, const QByteArray &bytes);
QString LegacyDecode(const QByteArray &bytes);

// The longest leading part of text whose encoding in the given code page
// fits maxBytes, cut only between characters. A character the code page
// cannot represent counts as one byte (it would be written as "?").
QString PrefixWithinBytes(const QString &text, int maxBytes, const QByteArray &codePage);
// How many bytes text takes in the code page.
int EncodedByteCount(const QString &text, const QByteArray &codePage);
