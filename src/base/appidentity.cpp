/*
 * Sets an empty organization name, the fixed untranslated title as the application name, and the
 * build version.
 */
#include "base/appidentity.h"

#include "base/apptitle.h"
#include "version.h"

#include <QCoreApplication>

void ApplyApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(AppTitle());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(BuildVersion::text));
}
