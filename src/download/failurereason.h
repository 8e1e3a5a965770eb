#pragma once

#include <QString>

class QNetworkReply;

// Why a row failed, in the program's words: what the command line says on
// standard error for each failed row ("NAME: reason"). The row's columns
// say what they always said; these texts are said beside them.
namespace FailureReason {
inline const QString Certificate = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "证书无效：%1"));
inline const QString Refused = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "连接被拒绝"));
inline const QString HostNotFound = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "找不到服务器"));
inline const QString Closed = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "连接被服务器断开"));
inline const QString TimedOut = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "超时"));
inline const QString Stalled = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "传输停滞"));
inline const QString RedirectRefused = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "重定向被拒绝"));
inline const QString BadAddress = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "地址无效"));
inline const QString TwoFramings = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "应答同时带有长度和分块传输"));
inline const QString HeadersTooLong = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "应答头超过 64 KB"));
inline const QString Empty = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "应答为空"));
inline const QString Incomplete = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "应答不完整"));
inline const QString LongerThanDeclared = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "应答比声明的长度长"));
inline const QString NotWritten = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "文件无法写入"));
inline const QString NoFolder = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "无法创建文件夹"));
inline const QString ReadOnlyTarget = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "目标文件只读"));
inline const QString Cancelled = QStringLiteral(QT_TRANSLATE_NOOP("FailureReason", "下载取消"));

// "HTTP 404" for an error status, else the reply's network error in the
// words above, else the network layer's own text; empty for a reply that
// did not fail.
QString Of(const QNetworkReply &reply);
}
