#pragma once

#include <QString>

#include <optional>

// What the settings dialog shows and edits.
struct OptionValues
{
    int downloadMode = 1; // 1 or 2; anything else leaves the first option chosen
    bool proxyEnabled = false;
    QString proxyHost;
    QString proxyPort;
    bool promptSaveFolder = false;
    QString maxFileSize; // as typed
};

// A main window that shows the download mode (the download window) answers
// this, so the settings dialog can update it while it is loaded.
class DownloadModeDisplay
{
public:
    virtual ~DownloadModeDisplay() = default;
    // Mode 1: label "下载方式：1", thread box disabled. Mode 2: label
    // "下载方式：2", thread box enabled and showing "1".
    virtual void showDownloadMode(int mode) = 0;
};

// Shown translated (context "Options"); the constants hold the Chinese source.
inline const QString ProxyFormatErrorText = QString::fromUtf8(
    QT_TRANSLATE_NOOP("Options", "代理服务器网址或者端口格式不对！"));
inline const QString SizeNotNumberText = QString::fromUtf8(
    QT_TRANSLATE_NOOP("Options", "下载文件大小必须是一个数字（单位：MB）！"));

// The values to show. When the download window has not loaded the shared
// settings yet in this run, they are read from the store first.
OptionValues CurrentOptionValues();

// Applies and stores the values. A size that is not a non-negative number is
// refused with SizeNotNumberText before anything changes (returns false, the
// dialog stays open). An enabled proxy with an empty address or a port that
// is not a number shows ProxyFormatErrorText; the values are stored all the
// same.
bool ApplyOptionValues(const OptionValues &values);

// The "prompt for the save folder" flag lives for the run only.
bool PromptSaveFolderFlag();
