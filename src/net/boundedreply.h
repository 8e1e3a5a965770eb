#pragma once

#include <QtGlobal>

class QNetworkReply;

// A cap on a reply whose body is read whole into memory: once its declared
// length or the bytes that arrived exceed maxBytes, the reply is aborted
// (its body is then incomplete) and ExceedsBound says so. What it holds
// goes past the bound by what one turn of the event loop brings at most.
// Without it a server could fill the memory with one answer.
void BoundReply(QNetworkReply *reply, qint64 maxBytes);
bool ExceedsBound(const QNetworkReply &reply);
