#pragma once
// The system's description of an errno value.

#include <QString>

// In the user's language; empty for a code the system does not know (glibc
// would describe those as "Unknown error N").
QString ErrnoText(int ErrorCode);
