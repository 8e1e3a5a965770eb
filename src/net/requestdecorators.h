#pragma once

#include <QString>

#include <functional>

class QNetworkRequest;

// Changes the engines make to some requests before they are sent (the OPS
// access token for addresses under its base), in one place. A decorator must
// leave requests it does not concern untouched. Installing under a name
// replaces that name's decorator; an empty function removes it.
using RequestDecorator = std::function<void(QNetworkRequest &request)>;
void SetRequestDecorator(const QString &name, RequestDecorator decorator);
// Runs every installed decorator over the request.
void DecorateRequest(QNetworkRequest &request);
