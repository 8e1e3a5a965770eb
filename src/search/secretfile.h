#pragma once

#include <QString>

#include <optional>

// A secret kept in a file of its own, for a desktop without a keyring: a
// regular file of this user, mode 0600, holding the secret in UTF-8. Never
// the settings file. A file in any other form is refused, not repaired.

// A secret is a few dozen characters; anything longer is not ours.
inline constexpr qint64 SecretFileMaxBytes = 4 * 1024;

// The secret, when path is a regular file (not a link) owned by this user,
// of mode exactly 0600, holding 1 byte to SecretFileMaxBytes of UTF-8; one
// line end at its end is dropped (a file written by hand). Else nullopt
// with one of the texts below in *problem. Never waits on a FIFO, and
// judges what it opened, so nothing can be swapped in between.
std::optional<QString> ReadSecretFile(const QString &path, QString *problem = nullptr);

// Writes the secret to a fresh file created with mode 0600 beside path and
// renames it over path: no one else can read it at any moment, not even
// empty, and a reader finds the old secret or the new one whole. A link at
// path is replaced, its target left alone. False with the reason in *problem.
bool WriteSecretFile(const QString &path, const QString &secret, QString *problem = nullptr);

// Removes the file (a link at path: the link); true when nothing is left.
bool RemoveSecretFile(const QString &path);

// The reasons, each naming the file.
namespace SecretFileText {
QString missing(const QString &path);
QString link(const QString &path);
QString notRegular(const QString &path);
QString notOwner(const QString &path);
// mode as four octal digits: "0644"
QString wrongMode(const QString &path, uint mode);
QString empty(const QString &path);
QString tooLarge(const QString &path);
QString notUtf8(const QString &path);
QString unreadable(const QString &path, const QString &reason);
QString unwritable(const QString &path, const QString &reason);
}
