#pragma once

#include <QString>

// A row's Key holds one address or up to three alternatives joined by "|".

// 选择url: the address the engines fetch, the text before the first "|" (the
// whole Key without one).
QString 选择url(const QString &key);

// 对调url: rotates the alternatives so that the next attempt fetches the next
// one: a|b gives b|a, a|b|c gives c|a|b; one address or more than three
// alternatives come back unchanged. Every "|" separates, empty alternatives
// included.
QString 对调url(const QString &key);
