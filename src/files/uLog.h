#pragma once
// The program-wide log.

#include "messages/uTypes.h"

class TLog;
extern TLog* MainLog;

void MainLogAdd(const QString& Line, TMessageLevel MessageLevel);
bool MainLogAccepts(TMessageLevel MessageLevel);
