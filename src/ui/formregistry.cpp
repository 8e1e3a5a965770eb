/*
 * Keeps a process-wide list of weak window pointers with their form names. RegisterForm prunes
 * entries whose window is gone before adding one. Lookups skip dead entries, so a destroyed window
 * stops counting without being unregistered.
 */
#include "ui/formregistry.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
struct Entry
{
    QPointer<QWidget> window;
    QString name;
};

QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}
}

void RegisterForm(QWidget *window, const QString &formName)
{
    window->setObjectName(formName);
    entries().removeIf([](const Entry &e) { return e.window.isNull(); });
    entries().append({window, formName});
}

QWidget *LoadedForm(const QString &formName)
{
    for (const Entry &e : entries()) {
        // With two live windows of one name, the one registered first is returned.
        if (e.window && e.name.compare(formName, Qt::CaseInsensitive) == 0)
            return e.window;
    }
    return nullptr;
}

bool FormIsLoaded(const QString &formName)
{
    return LoadedForm(formName) != nullptr;
}

bool LauncherShouldReturn(const QString &closingFormName)
{
    for (const QString &name : {FormNames::Search, FormNames::Download, FormNames::Merge}) {
        if (name.compare(closingFormName, Qt::CaseInsensitive) != 0 && FormIsLoaded(name))
            return false;
    }
    return true;
}
