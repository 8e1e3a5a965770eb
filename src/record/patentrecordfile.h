#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The record of one patent kept beside its page files as "<prefix>.json"
// (UTF-8 JSON): written when the patent is analysed, read when its pages are
// joined. The machine-readable counterpart of the joined PDF.
struct PatentRecordFile
{
    static constexpr int Format = 1;

    struct Publication
    {
        QString number; // "WO2010050748"
        QString kind;   // "A2"
        QString date;   // "2010-05-06"
        bool operator==(const Publication &) const = default;
    };
    struct Section
    {
        QString name;      // as the service writes it: "CLAIMS"
        QString startPage; // as the service writes it; empty when it gave none
        bool operator==(const Section &) const = default;
    };

    QString number; // the compact publication number the page names use
    QList<Publication> publications;
    QString title;
    QStringList applicants;
    QStringList inventors;
    QStringList ipc;
    QStringList cpc;
    QString priorityDate;
    QString familyId; // written only when known
    QString source;   // "web" or "ops"
    QString detailUrl;
    QList<Section> sections;  // written for OPS rows, in the service's order
    bool hasSections = false; // an empty list is written too (OPS rows); a non-empty one always is

    bool operator==(const PatentRecordFile &) const = default;
};

// "<prefix>.json" in the folder.
QString PatentRecordPath(const QString &folder, const QString &prefix);

// The file's text. A start page that is a plain number is written as a JSON
// number, any other text as a string, none as null.
QByteArray EncodePatentRecord(const PatentRecordFile &record);

// nullopt, with the reason in `problem`, for a file that is not JSON, not an
// object, of another format or without a number.
std::optional<PatentRecordFile> DecodePatentRecord(const QByteArray &bytes, QString *problem = nullptr);

// Writes the file atomically (a complete file or the old one), replacing a
// link at the path rather than writing its target; the reason on failure,
// else empty.
QString WritePatentRecord(const QString &path, const PatentRecordFile &record);

// The file at path: nullopt when there is none. A file that cannot be read
// or decoded gives nullopt with the reason in `problem`.
std::optional<PatentRecordFile> ReadPatentRecord(const QString &path, QString *problem);
