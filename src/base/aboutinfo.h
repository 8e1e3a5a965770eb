#pragma once

#include <QString>

#include <functional>

// What the about box tells: the build, the libraries found at run time and
// where this user's data lives, so it can be backed up.
struct AboutFacts
{
    QString version;   // "1.0.0"
    QString qtVersion; // run-time Qt
    QString webEngineVersion;
    QString chromiumVersion;
    QString qpdfVersion;
    QString settingsFile;
    QString browserProfile; // cookies and the browser's other stored data
    QString browserCache;   // the web cache, where the profile keeps it
    QString dataFolder;     // SaveList.dat and the program's other files
};

// What the program knows without its higher layers: the build, Qt, the
// settings file and the data folder.
AboutFacts BasicAboutFacts();

// The about box asks the provider for the facts of this run; the program's
// composition installs one that adds the libraries and the browser profile.
void SetAboutFactsProvider(std::function<AboutFacts()> provider);
AboutFacts ProvidedAboutFacts();

// One line per fact, the title first.
QString AboutText(const AboutFacts &facts);

inline const QString AboutCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("About", "关于"));
inline const QString AboutPurpose = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "About",
    "在内置浏览器中检索欧洲专利，把检索结果整理成专利列表，分析每件专利的PDF页面并批量下载，再把下载的PDF文件合并成一个文件。"));
