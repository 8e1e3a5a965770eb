#pragma once

#include <QString>

// "NN%": the whole part of received / total x 100, computed in integers so
// that a file one byte short of its length never shows "100%".
QString PercentText(qint64 received, qint64 total);
