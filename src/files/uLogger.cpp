#include "files/uLogger.h"

// Out of line, so that the class's virtual table has one home.
TLogger::~TLogger() = default;
