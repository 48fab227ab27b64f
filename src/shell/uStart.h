#pragma once
// Run statistics kept across all runs of the program.

#include "platform/uClock.h"

#include <QString>

#include <cstdint>

class TDIniFile;

extern uint32_t RunCount;        // starts, this one included once read
extern int64_t RunTime;          // ms of all runs; at the end including this one
extern uint32_t StartTick;       // the tick counter at start
extern int64_t PreviousRunTime;  // RunTime as read at start
extern QString LastVersion;      // the version that last wrote the statistics

void InitStart();
// Milliseconds since this run started.
int64_t ThisRunTime();

// Reads or writes the section "Statistics"; Ini may be absent.
void RWStatistics(TDIniFile* Ini, bool Save);
