#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The machine text of a patent's claims and description as the service
// gives it, kept beside its record as "<prefix>.fulltext.json" (UTF-8 JSON):
// {"number", "claims": [{"lang", "texts"}], "description": [{"lang", "texts"}]}.
// Claims: one text per claim, in order; description: one per paragraph;
// only the languages the service has. The joins never read it.
struct PatentFullText
{
    struct Part
    {
        QString lang; // as the service writes it: "EN", "de"
        QStringList texts;
        bool operator==(const Part &) const = default;
    };
    QString number;
    QList<Part> claims;
    QList<Part> description;

    bool isEmpty() const { return claims.isEmpty() && description.isEmpty(); }
    bool operator==(const PatentFullText &) const = default;
};

// "<prefix>.fulltext.json" in the folder.
QString PatentFullTextPath(const QString &folder, const QString &prefix);
QByteArray EncodePatentFullText(const PatentFullText &text);
// Writes the file atomically (a complete file or the old one), replacing a
// link at the path rather than writing its target; the reason on failure,
// else empty.
QString WritePatentFullText(const QString &path, const PatentFullText &text);
