#include "files/uLog.h"

// Interim form: there is no log yet, so nothing is written.

TLog* MainLog = nullptr;

void MainLogAdd(const QString& /*Line*/, TMessageLevel /*MessageLevel*/) {}

bool MainLogAccepts(TMessageLevel /*MessageLevel*/) { return MainLog != nullptr; }
