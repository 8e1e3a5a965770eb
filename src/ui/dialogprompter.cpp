/*
 * Answers each Prompter call with a static Qt dialog parented to the active window, or to none
 * when no window is active. Message boxes and the text input carry the shown app title as caption.
 * A cancelled dialog maps to nullopt, or to false for a question.
 */
#include "ui/dialogprompter.h"

#include "base/apptitle.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QWidget *owner()
{
    return QApplication::activeWindow();
}
}

void DialogPrompter::info(const QString &text)
{
    QMessageBox::information(owner(), ShownAppTitle(), text);
}

void DialogPrompter::error(const QString &text)
{
    QMessageBox::critical(owner(), ShownAppTitle(), text);
}

bool DialogPrompter::ask(const QString &text)
{
    // Closing the box without choosing Yes counts as No.
    return QMessageBox::question(owner(), ShownAppTitle(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::input(const QString &prompt, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), ShownAppTitle(), prompt, QLineEdit::Normal, defaultText, &ok);
    // The ok flag, not the text, tells a cancel from an accepted empty text, which comes back as
    // an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> DialogPrompter::saveFile(const QString &title, const QString &filter, const QString &startPath)
{
    const QString path = QFileDialog::getSaveFileName(owner(), title, startPath, filter);
    // QFileDialog returns an empty path on cancel, and that empty path becomes nullopt here.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QStringList> DialogPrompter::openFiles(const QString &title, const QString &filter,
                                                     const QString &startPath)
{
    const QStringList paths = QFileDialog::getOpenFileNames(owner(), title, startPath, filter);
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<QString> DialogPrompter::pickFolder(const QString &title, const QString &startPath, bool includeFiles)
{
    QFileDialog::Options options;
    // Without includeFiles the picker shows folders only.
    if (!includeFiles)
        options |= QFileDialog::ShowDirsOnly;
    const QString path = QFileDialog::getExistingDirectory(owner(), title, startPath, options);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
