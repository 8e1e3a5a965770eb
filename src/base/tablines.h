#pragma once

#include <QString>
#include <QStringList>

// One line of TAB-separated fields, as the command line prints and reads
// them: every control character inside a field (TAB, line breaks, NUL, ESC)
// becomes a space, so a line always holds exactly its fields and nothing
// in it can steer a terminal.
QString TabSeparatedLine(const QStringList &fields);
