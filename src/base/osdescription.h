#pragma once

#include <QString>

// One line naming the operating system, its version and its word size;
// obtained once at start-up.
QString OSDescription();
