#pragma once

#include "record/patentrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Answers of the Open Patent Services search (published-data/search/biblio)
// read into patent-list rows. Pure functions over the XML text.

struct OpsSearchPage
{
    bool valid = false;          // false: not a biblio-search answer
    qint64 totalCount = 0;       // total-result-count of the whole search
    QList<PatentRecord> records; // in the service's order
};

// Reads one answer. Each exchange-document becomes one row; one
// exchange-documents wrapper around all of them or one around each are both
// accepted. `base` is the service's base address ("https://ops.epo.org/3.2")
// that the rows' DetailUrl starts with.
OpsSearchPage ParseOpsSearchPage(const QByteArray &xml, const QString &base);

// docdb identity of a publication: country, number and kind ("WO", "2010050748", "A2").
struct OpsDocId
{
    QString country;
    QString number;
    QString kind;
    bool isValid() const { return !country.isEmpty() && !number.isEmpty() && !kind.isEmpty(); }
    // "WO.2010050748.A2", the form the service's publication paths use.
    QString dotted() const;
    // "WO2010050748A2": the publication's number with its kind.
    QString compact() const { return country + number + kind; }
};

// "{base}/rest-services/{path}": a trailing "/" of the base and a leading
// "/" of the path are dropped. Every service address is made this way.
QString OpsRestAddress(const QString &base, const QString &path);

// "{base}/rest-services/published-data/publication/docdb/WO.2010050748.A2/biblio"
QString OpsDetailUrl(const QString &base, const OpsDocId &id);
// A row is an OPS row when its DetailUrl's path holds the docdb publication
// path, whatever base it was made against; then its identity, else invalid.
OpsDocId OpsDocIdFromDetailUrl(const QString &detailUrl);
bool IsOpsDetailUrl(const QString &detailUrl);
// The patent's public page: ".../patent/search?q=pn%3DWO2010050748A2".
QString OpsPublicPage(const OpsDocId &id);

// Field rules, each over already extracted texts.
// "20100506" -> "2010-05-06"; anything that is not eight digits stays as it is.
QString OpsDate(const QString &yyyymmdd);
// "KIM JONG\u2002[KR]" -> "KIM JONG [KR]": runs of white space of any kind become one space.
QString OpsName(const QString &name);
// "G03B  17/00            A I" -> "G03B17/00"; empty when the text holds no group.
QString OpsIpcGroup(const QString &text);
