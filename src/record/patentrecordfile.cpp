/*
 * Converts a patent record to and from JSON and reads and writes it on disk. Encoding stamps the
 * format number and writes every field. "familyId" is written only when non-empty, and "sections"
 * when the record is marked as having them or holds any. Decoding accepts only a JSON object of
 * the expected format with a non-empty number; other fields are read leniently, so a missing or
 * wrong-typed value becomes empty text or an empty list. Reading caps the file's size before
 * decoding.
 */
#include "record/patentrecordfile.h"

#include "base/atomicwrite.h"
#include "base/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The longest record read back: far beyond any patent's, short of a file
// that is not one.
constexpr qint64 LongestRecordBytes = 4 * 1024 * 1024;

QJsonArray texts(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// Items that are not strings are dropped, not converted: ["a", 3, "b"] reads as {"a", "b"}. A
// value that is not an array gives an empty list.
QStringList textsOf(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isString())
            list.append(item.toString());
    }
    return list;
}

QJsonValue startPageValue(const QString &text)
{
    if (text.isEmpty())
        return QJsonValue::Null;
    bool number = false;
    const int page = text.toInt(&number);
    // The round trip keeps text that toInt accepts but would not write back alike, such as "007"
    // or "+5", as a string, so it reads back unchanged.
    if (number && QString::number(page) == text)
        return page;
    return text;
}

QString startPageText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A whole number goes through qint64, so 1234567 reads back as "1234567" and not in the
        // exponent form QString::number(double) gives; 3.5 stays "3.5".
        const qint64 whole = qint64(number);
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    // Null, as written for an empty start page, and any other type read as empty text.
    return {};
}
}

QString PatentRecordPath(const QString &folder, const QString &prefix)
{
    return QDir(folder).filePath(prefix + QStringLiteral(".json"));
}

QByteArray EncodePatentRecord(const PatentRecordFile &r)
{
    QJsonArray publications;
    for (const PatentRecordFile::Publication &p : r.publications)
        publications.append(QJsonObject{{"number", p.number}, {"kind", p.kind}, {"date", p.date}});
    QJsonObject object{
        {"format", PatentRecordFile::Format},
        {"number", r.number},
        {"publications", publications},
        {"title", r.title},
        {"applicants", texts(r.applicants)},
        {"inventors", texts(r.inventors)},
        {"ipc", texts(r.ipc)},
        {"cpc", texts(r.cpc)},
        {"priorityDate", r.priorityDate},
        {"source", r.source},
        {"detailUrl", r.detailUrl},
    };
    if (!r.familyId.isEmpty())
        object.insert(QLatin1String("familyId"), r.familyId);
    // hasSections lets an empty list still be written as "sections": [], which decoding turns back
    // into hasSections, so OPS records round-trip.
    if (r.hasSections || !r.sections.isEmpty()) {
        QJsonArray sections;
        for (const PatentRecordFile::Section &s : r.sections)
            sections.append(QJsonObject{{"name", s.name}, {"startPage", startPageValue(s.startPage)}});
        object.insert(QLatin1String("sections"), sections);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<PatentRecordFile> DecodePatentRecord(const QByteArray &bytes, QString *problem)
{
    auto fail = [problem](const QString &why) -> std::optional<PatentRecordFile> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QCoreApplication::translate("PatentRecordFile", "不是JSON文件"));
    const QJsonObject o = document.object();
    // A missing or non-numeric format reads as -1 and fails, as does a document that is not an
    // object.
    if (!document.isObject() || o.value(QLatin1String("format")).toInt(-1) != PatentRecordFile::Format
        || o.value(QLatin1String("number")).toString().isEmpty())
        return fail(QCoreApplication::translate("PatentRecordFile", "不是本程序的专利记录"));

    PatentRecordFile r;
    r.number = o.value(QLatin1String("number")).toString();
    for (const QJsonValue &item : o.value(QLatin1String("publications")).toArray()) {
        const QJsonObject p = item.toObject();
        r.publications.append({p.value(QLatin1String("number")).toString(), p.value(QLatin1String("kind")).toString(),
                               p.value(QLatin1String("date")).toString()});
    }
    r.title = o.value(QLatin1String("title")).toString();
    r.applicants = textsOf(o.value(QLatin1String("applicants")));
    r.inventors = textsOf(o.value(QLatin1String("inventors")));
    r.ipc = textsOf(o.value(QLatin1String("ipc")));
    r.cpc = textsOf(o.value(QLatin1String("cpc")));
    r.priorityDate = o.value(QLatin1String("priorityDate")).toString();
    r.familyId = o.value(QLatin1String("familyId")).toString();
    r.source = o.value(QLatin1String("source")).toString();
    r.detailUrl = o.value(QLatin1String("detailUrl")).toString();
    // Presence of the key, not its content, sets the flag.
    r.hasSections = o.contains(QLatin1String("sections"));
    for (const QJsonValue &item : o.value(QLatin1String("sections")).toArray()) {
        const QJsonObject s = item.toObject();
        r.sections.append(
            {s.value(QLatin1String("name")).toString(), startPageText(s.value(QLatin1String("startPage")))});
    }
    return r;
}

QString WritePatentRecord(const QString &path, const PatentRecordFile &record)
{
    return WriteFileAtomically(path, EncodePatentRecord(record));
}

std::optional<PatentRecordFile> ReadPatentRecord(const QString &path, QString *problem)
{
    // No file, no record (and nothing to say). A dangling link is no file.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString why;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, LongestRecordBytes, &why);
    // A file over LongestRecordBytes is reported as no record of this program, recognised by
    // comparing the reader's reason with FileTooLargeText; any other read failure passes its own
    // reason on.
    if (!bytes) {
        if (problem)
            *problem = why == FileTooLargeText(LongestRecordBytes)
                ? QCoreApplication::translate("PatentRecordFile", "不是本程序的专利记录")
                : why;
        return std::nullopt;
    }
    // Decoding sets `problem` itself on failure.
    return DecodePatentRecord(*bytes, problem);
}
