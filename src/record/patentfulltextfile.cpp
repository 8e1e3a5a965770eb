/*
 * Serialises a patent's full text to indented JSON and writes it atomically to a path built from
 * the page prefix. Each part becomes an object with its language and its list of texts.
 */
#include "record/patentfulltextfile.h"

#include "base/atomicwrite.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QJsonArray partsValue(const QList<PatentFullText::Part> &parts)
{
    QJsonArray list;
    // Parts keep their given order; an empty list is written as [], so the key is always present.
    for (const PatentFullText::Part &part : parts)
        list.append(QJsonObject{{QStringLiteral("lang"), part.lang},
                                {QStringLiteral("texts"), QJsonArray::fromStringList(part.texts)}});
    return list;
}
}

QString PatentFullTextPath(const QString &folder, const QString &prefix)
{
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
    // The writer's reason on failure is passed on; empty means the file was written.
    return WriteFileAtomically(path, EncodePatentFullText(text));
}
