#pragma once

#include <QString>
#include <QtGlobal>

// One patent of the patent list, keyed by DetailUrl.
struct PatentRecord
{
    QString title;
    QString numberAndDate; // "EP3123456(A1)2017-02-01|EP3123456(B1)2019-05-05"
    QString status;        // empty, or one of PatentStatus
    QString inventors;     // names joined by "|"
    QString applicants;
    QString cpcClasses;
    QString ipcClasses;
    QString priorityDate;
    QString detailUrl; // the key; never shown
    QString familyId;  // the patent family's id (OPS rows); empty when not known
    bool selected = false;
};

// The outcomes of analysing a row. They are kept in the list's file, in the
// record files and printed by the command line as they are; a view shows
// them through QCoreApplication::translate("PatentStatus", ...).
namespace PatentStatus {
inline const QString Success = QStringLiteral(QT_TRANSLATE_NOOP("PatentStatus", "成功"));
inline const QString NoPdf = QStringLiteral(QT_TRANSLATE_NOOP("PatentStatus", "无PDF"));
inline const QString Failed = QStringLiteral(QT_TRANSLATE_NOOP("PatentStatus", "分析失败"));
// Analysed and queued, but the patent's record file could not be written.
inline const QString SuccessRecordNotKept = QStringLiteral(QT_TRANSLATE_NOOP("PatentStatus", "成功（专利记录未保存）"));
// Analysed, queued and recorded, but the full text that was asked for could
// not be had or kept.
inline const QString SuccessFullTextMissing = QStringLiteral(QT_TRANSLATE_NOOP("PatentStatus", "成功（全文未获取）"));
}

// Success with or without its record file.
inline bool IsSuccessStatus(const QString &status)
{
    return status == PatentStatus::Success || status == PatentStatus::SuccessRecordNotKept
        || status == PatentStatus::SuccessFullTextMissing;
}
