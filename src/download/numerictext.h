#pragma once

#include <QString>

#include <cmath>
#include <optional>

// The value of a text that reads as a finite decimal number, spaces around it
// allowed ("42", " 7 ", "-5", "1.5", "1e3"); nothing otherwise.
inline std::optional<double> NumberInText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
