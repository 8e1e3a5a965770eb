#pragma once

#include <QString>

// 从网络文件Header获取ContentDisposition: the value of the first
// Content-Disposition line of a raw header block (lines separated by CR LF,
// status line first), trimmed; empty when there is none.
QString 从网络文件Header获取ContentDisposition(const QString &rawHeaders);

// 从下载头信息ContentDisposition获取文件名: the extension of the file name
// that a Content-Disposition value suggests (only its leading run of letters,
// case kept, at most five letters), or empty. Only the plain filename=
// parameter is read; the starred form is not.
QString 从下载头信息ContentDisposition获取文件名(const QString &value);
