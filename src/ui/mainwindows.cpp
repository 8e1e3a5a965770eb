/*
 * Holds the launcher, the per-name window factories and the exit steps in one process-wide
 * instance. window() reuses a form already loaded under the name, or else builds one from its
 * factory or a placeholder and registers it. exitProgram hides the launcher and runs the exit
 * steps in the order they were added.
 */
#include "ui/mainwindows.h"

#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/placeholderwindow.h"

#include <QApplication>
#include <QWidget>

MainWindows &MainWindows::instance()
{
    // Created on first use and kept until the process ends.
    static MainWindows windows;
    return windows;
}

void MainWindows::setLauncher(QWidget *launcher)
{
    m_launcher = launcher;
}

void MainWindows::setFactory(const QString &formName, Factory factory)
{
    // Keys are lower-cased, so "Download" and "download" reach the same factory.
    m_factories.insert(formName.toLower(), std::move(factory));
}

QWidget *MainWindows::window(const QString &formName)
{
    if (QWidget *loaded = LoadedForm(formName))
        return loaded;
    const auto factory = m_factories.constFind(formName.toLower());
    QWidget *created = factory != m_factories.constEnd() ? (*factory)() : new PlaceholderWindow(formName);
    RegisterForm(created, formName);
    return created;
}

QWidget *MainWindows::show(const QString &formName)
{
    QWidget *shown = window(formName);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

void MainWindows::mainWindowClosed(const QString &formName)
{
    if (m_launcher && LauncherShouldReturn(formName))
        m_launcher->show();
}

void MainWindows::addExitStep(std::function<void()> step)
{
    m_exitSteps.append(std::move(step));
}

void MainWindows::exitProgram()
{
    if (m_launcher)
        m_launcher->hide();
    ExitPath::keep();
    for (const auto &step : std::as_const(m_exitSteps))
        step();
    // Ends at once: the other windows' close steps do not run.
    QCoreApplication::exit(0);
}
