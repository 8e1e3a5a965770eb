#pragma once

#include "base/folders.h"

#include <QString>

class QWidget;

// The folder the picker opens on for a start path: the start path cut just
// after its last separator (a trailing one not counting), the file-system
// root when blank or when that folder does not exist.
QString BrowseStartSelection(const QString &startPath);

// Shows the folder picker. Returns the chosen folder ending in the separator;
// when cancelled, the start path with the separator appended.
QString BrowseForFolder(QWidget *owner, const QString &startPath, const QString &title, bool includeFiles);

// Opens the file's folder in the file manager with the file selected.
bool RevealInFolder(const QString &filePath);

// Opens the file with its associated program, or shows FileMissingText.
void OpenWithDefaultApp(const QString &filePath, QWidget *owner = nullptr);

// Asks the desktop to open a web address in the browser.
bool OpenUrlInBrowser(const QString &address);

// Opens a plain text file in the desktop's text editor ($VISUAL/$EDITOR as
// the fallback).
bool OpenInTextEditor(const QString &filePath);
