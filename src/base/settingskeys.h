#pragma once

#include <QString>

// Every section, key and default the program keeps, in one place.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue; // nullptr: never read, so no default
    QString sectionText() const { return QString::fromUtf8(section); }
    QString keyText() const { return QString::fromUtf8(key); }
    QString defaultText() const { return defaultValue ? QString::fromUtf8(defaultValue) : QString(); }
};

namespace Keys {
// "设置"
inline constexpr SettingKey MaxFileSize{"设置", "文件最大值", "10"};
inline constexpr SettingKey DownloadMode{"设置", "下载方式", "2"};
inline constexpr SettingKey ProxyEnabled{"设置", "代理服务器有效", "0"};
inline constexpr SettingKey ProxyHost{"设置", "代理服务器网址", ""};
inline constexpr SettingKey ProxyPort{"设置", "代理服务器端口", ""};
// The windows' language: "zh", "en" or "system" (the menu "界面语言 / Language").
inline constexpr SettingKey InterfaceLanguage{"设置", "InterfaceLanguage", "zh"};
inline constexpr SettingKey AskSaveFolderOnHarvest{"设置", "提取网页信息时提示下载保存路径", nullptr};
inline constexpr SettingKey SaveFolder{"设置", "下载文件保存路径", nullptr};       // default: DefaultSaveFolder()
inline constexpr SettingKey LastTreeFolder{"设置", "最后一次打开的目录", nullptr}; // default: ProgramDataFolder()
// "下载"
inline constexpr SettingKey ThreadPosition{"下载", "线程", "2"};
// Bytes a body must bring in any 120 s after its headers (0: off).
inline constexpr SettingKey StallMinimumBytes{"下载", "StallMinimumBytes", "1024"};
// "专利下载"
inline constexpr SettingKey DuplicatePolicy{"专利下载", "重复文件名设置", "重命名"};
// "fPatentWebEuropean"
inline constexpr SettingKey AnalysisTimeoutPosition{"fPatentWebEuropean", "combo1", "2"};
inline constexpr SettingKey RateLimitDelayPosition{"fPatentWebEuropean", "combo2", "5"};
// The menu entry "启动时恢复上次的专利列表" ("1" checked, "0" not)
inline constexpr SettingKey RestorePatentList{"fPatentWebEuropean", "启动时恢复上次的专利列表", "1"};
// The menu entry "同时获取全文（权利要求书和说明书）" ("1" checked, "0" not)
inline constexpr SettingKey AnalyseFullText{"fPatentWebEuropean", "同时获取全文", "0"};
// The search service's scheme and host: a deployment setting, no dialog edits it.
inline constexpr SettingKey SearchServiceHost{"fPatentWebEuropean", "SearchServiceHost",
                                              "https://worldwide.espacenet.com"};
// "OPS": the Open Patent Services source. The secret never lives here: it is
// in the keyring, or, where no keyring answers and the user chose so
// ("1"; "0": for one run only), in a file of its own beside this one.
inline constexpr SettingKey OpsServiceHost{"OPS", "OpsServiceHost", "https://ops.epo.org/3.2"};
inline constexpr SettingKey OpsConsumerKey{"OPS", "OpsConsumerKey", ""};
inline constexpr SettingKey OpsSecretInFile{"OPS", "OpsSecretInFile", "0"};
// "每个同族只保留一个": the publishing authorities preferred, in order, comma-separated.
inline constexpr SettingKey OpsFamilyAuthorities{"OPS", "OpsFamilyAuthorities", "EP,WO,US,GB"};
// "fFileDownload": window placement (twips)
inline constexpr SettingKey PlacementScreen{"fFileDownload", "分辨率", "000"};
inline constexpr SettingKey PlacementTop{"fFileDownload", "上", "100"};
inline constexpr SettingKey PlacementLeft{"fFileDownload", "左", "100"};
inline constexpr SettingKey PlacementWidth{"fFileDownload", "宽", "15000"};
inline constexpr SettingKey PlacementHeight{"fFileDownload", "高", "10000"};
// "fFileDownload": joining each patent's pages as its downloads finish
inline constexpr SettingKey AutoPageJoin{"fFileDownload", "下载完成后自动按专利合并", "0"};
// "按专利合并": the options of the per-patent join, for the window and the automatic join
inline constexpr SettingKey PageJoinOverwrite{"按专利合并", "覆盖已有文件", "0"};
inline constexpr SettingKey PageJoinTrashPages{"按专利合并", "合并后删除页面文件", "0"};
// "生成可搜索的文字层（OCR）" of both joins, and Tesseract's languages for it
// ("eng+deu"; empty: by each patent's office).
inline constexpr SettingKey PageJoinOcr{"按专利合并", "生成可搜索的文字层", "0"};
inline constexpr SettingKey OcrLanguages{"按专利合并", "OcrLanguages", ""};
// "fFileDownload": the menu entry "启动时恢复上次的下载列表" ("1" checked, "0" not)
inline constexpr SettingKey RestoreDownloadList{"fFileDownload", "启动时恢复上次的下载列表", "1"};
// "fCover": the update site (scheme, host and path prefix ending in "/"), a
// deployment setting; empty: no version check at all.
inline constexpr SettingKey UpdateBaseAddress{"fCover", "UpdateBaseAddress", ""};
// "Form_Copy_Move"
inline constexpr SettingKey CopyTargetFolder{"Form_Copy_Move", "目的文件夹", nullptr}; // default: ProgramDataFolder()
inline constexpr SettingKey CopyOpIndex{"Form_Copy_Move", "OpIndex", "4"};
}

// The folder the program writes its own files to (SaveList.dat, defaults).
QString ProgramDataFolder();
// The first-run proposal of the save-folder dialog, ending in the separator.
QString DefaultSaveFolder();

// Typed access through the shared store.
QString ReadSetting(const SettingKey &key);
QString ReadSetting(const SettingKey &key, const QString &defaultValue);
int ReadIntSetting(const SettingKey &key);
double ReadDoubleSetting(const SettingKey &key);
void WriteSetting(const SettingKey &key, const QString &value);
