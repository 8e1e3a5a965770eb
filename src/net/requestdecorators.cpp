/*
 * Keeps named decorators in a function-local static map and runs them over a request in name
 * order, since QMap iterates by key.
 */
#include "net/requestdecorators.h"

#include <QMap>
#include <QNetworkRequest>

namespace {
QMap<QString, RequestDecorator> &decorators()
{
    static QMap<QString, RequestDecorator> map;
    return map;
}
}

void SetRequestDecorator(const QString &name, RequestDecorator decorator)
{
    if (decorator)
        decorators().insert(name, std::move(decorator));
    else
        decorators().remove(name);
}

void DecorateRequest(QNetworkRequest &request)
{
    for (const RequestDecorator &decorator : std::as_const(decorators()))
        decorator(request);
}
