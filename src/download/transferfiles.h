#pragma once

#include <QString>

// File and text rules both engines apply to a download's target.

// A file whose owner may not write it: the program treats it as read-only
// and never replaces it.
bool IsReadOnlyFile(const QString &path);

// Clears the way for a new file at path: true when no file is there any more.
// A read-only file is left in place (and false returned).
bool RemoveForReplacement(const QString &path);

// The parallel engine's name reservation: creates the file with the two bytes
// 01 00 so that the next slot started in the same tick sees the name taken.
// An existing file is left as it is (it reserves the name already and may be
// the user's file that only a finished download replaces). False when no file
// is at path afterwards.
bool ReservePlaceholder(const QString &path);

// "NN%": the whole part of received / total x 100, computed in integers so
// that a file one byte short of its length never shows "100%".
QString PercentText(qint64 received, qint64 total);

// A byte count or a Content-Length value as the list shows it: plain
// decimal, without exponent.
QString ByteCountText(double bytes);
