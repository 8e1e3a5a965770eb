#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QWidget>

// The three main windows (search, download, merge): each exists once, is
// created the first time anything touches it, stays loaded while hidden, and
// brings the launcher back when it closes and neither other is loaded.
class MainWindows final : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    static MainWindows &instance();

    void setLauncher(QWidget *launcher);
    QWidget *launcher() const { return m_launcher; }

    // Installs the window a form name stands for.
    void setFactory(const QString &formName, Factory factory);

    // The window, created if needed but not shown.
    QWidget *window(const QString &formName);
    // Shows (creating if needed), raises and activates the window.
    QWidget *show(const QString &formName);

    // Called by a main window at the end of its close.
    void mainWindowClosed(const QString &formName);

    // Steps run by "退出软件" before the process ends (cache clearing).
    void addExitStep(std::function<void()> step);
    void exitProgram();

private:
    MainWindows() = default;
    Q_DISABLE_COPY_MOVE(MainWindows)

    QPointer<QWidget> m_launcher;
    QHash<QString, Factory> m_factories;
    QList<std::function<void()>> m_exitSteps;
};
