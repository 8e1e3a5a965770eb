// fuzz_makeseeds DIR: writes the seed inputs that only the program itself
// can make (its kept files, a record) into DIR/<target>/, from rows like the
// tests' own. The text formats' seeds are kept as files in fuzz/corpus.
#include "record/patentrecordfile.h"
#include "download/keptlistfile.h"
#include "search/keptpatentlist.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
// Creates the folder and its parents first. True only when the file opened and every byte was
// written.
bool write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder. Usage errors exit with 2, which keeps them apart
    // from the 1 that a failed write returns.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_makeseeds DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // A row whose state stays at its default, written beside a finished copy of it, so one seed
    // holds rows in both states.
    DownloadItem row;
    row.key = QStringLiteral(
        "https://worldwide.espacenet.com/data/originalDocument?CC=EP&NR=1539777A1&pageNumber=1|http://h/b");
    row.name = QStringLiteral("小部件支架-EP1539777-001");
    row.type = QStringLiteral("pdf");
    row.folder = QStringLiteral("/home/user/12345/");
    row.referer = QStringLiteral("https://worldwide.espacenet.com/publicationDetails/biblio?CC=EP&NR=1539777A1");
    // Copied from row and then changed in key, state, sizes, percent and selection, so the two
    // rows differ only there.
    DownloadItem done = row;
    done.key = QStringLiteral("http://h/done.pdf");
    done.state = DownloadState::Done;
    done.size = done.received = QStringLiteral("1000");
    done.percent = QStringLiteral("100%");
    done.selected = true;
    // Both download-list seeds go into one folder. The empty list gives the fuzzer the encoding of
    // no rows at all.
    bool fine = write(dir.filePath(QStringLiteral("keptdownloadlist")), QStringLiteral("two-rows"),
                      KeptListFile::encode({row, done}))
        && write(dir.filePath(QStringLiteral("keptdownloadlist")), QStringLiteral("empty"), KeptListFile::encode({}));

    // Several fields hold values joined by '|', so the seed carries texts with that character in
    // them.
    PatentRecord patent;
    patent.title = QStringLiteral("Widget mount");
    patent.numberAndDate = QStringLiteral("EP3123456(A1)2017-02-01|EP3123456(B1)2019-05-05");
    patent.status = PatentStatus::Success;
    patent.inventors = QStringLiteral("DOE JOHN|ROE JANE");
    patent.applicants = QStringLiteral("ACME [GB]");
    patent.cpcClasses = QStringLiteral("G03B17/56");
    patent.ipcClasses = QStringLiteral("F16M11/04");
    patent.priorityDate = QStringLiteral("2015-03-02");
    patent.detailUrl = QStringLiteral("https://worldwide.espacenet.com/publicationDetails/biblio?CC=EP&NR=3123456A1");
    patent.familyId = QStringLiteral("54321");
    // The write comes before "&& fine", so each seed is still written after an earlier one failed.
    // "fine && write(...)" would skip it.
    fine = write(dir.filePath(QStringLiteral("keptpatentlist")), QStringLiteral("one-patent"),
                 KeptPatentList::encode({patent}))
        && fine;

    PatentRecordFile record;
    record.number = QStringLiteral("WO2010050748");
    // Brackets, a backslash and non-ASCII letters, which the JSON encoding has to escape or carry
    // through unchanged.
    record.title = QStringLiteral("Mount (quick) \\ caméra 快速");
    record.applicants = {QStringLiteral("ACME [GB]"), QStringLiteral("株式会社 [JP]")};
    record.ipc = {QStringLiteral("G03B17/56")};
    record.cpc = {QStringLiteral("G03B17/56"), QStringLiteral("F16M13/00")};
    // Sections are given as pairs of texts, with the flag set beside them.
    record.hasSections = true;
    record.sections = {{QStringLiteral("BIBLIOGRAPHY"), QStringLiteral("1")},
                       {QStringLiteral("DRAWINGS"), QStringLiteral("5")}};
    // Named record.json in the folder named after the patentrecord target, whose inputs are such
    // files.
    fine = write(dir.filePath(QStringLiteral("patentrecord")), QStringLiteral("record.json"),
                 EncodePatentRecord(record))
        && fine;
    // 0 only when every seed was written.
    return fine ? 0 : 1;
}
