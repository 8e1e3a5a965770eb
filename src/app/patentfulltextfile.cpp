/*
 * Writes a patent's claims and description as indented JSON. Each part becomes an object holding
 * its language and its texts in order. WritePatentFullText writes through QSaveFile, so the file
 * at the path is replaced only when commit succeeds. It returns an empty text on success, else the
 * file's error text.
 */
#include "app/patentfulltextfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
QJsonArray partsValue(const QList<PatentFullText::Part> &parts)
{
    QJsonArray list;
    for (const PatentFullText::Part &part : parts)
        list.append(QJsonObject{{QStringLiteral("lang"), part.lang}, {QStringLiteral("texts"), QJsonArray::fromStringList(part.texts)}});
    return list;
}
}

QString PatentFullTextPath(const QString &folder, const QString &prefix)
{
    // Folder "/a" and prefix "X" give "/a/X.fulltext.json".
    return QDir(folder).filePath(prefix + QStringLiteral(".fulltext.json"));
}

QByteArray EncodePatentFullText(const PatentFullText &text)
{
    const QJsonObject object{{QStringLiteral("number"), text.number},
                             {QStringLiteral("claims"), partsValue(text.claims)},
                             {QStringLiteral("description"), partsValue(text.description)}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString WritePatentFullText(const QString &path, const PatentFullText &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(EncodePatentFullText(text));
    if (!file.commit())
        return file.errorString();
    return {};
}
