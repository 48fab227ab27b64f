/*
 * Keeps run statistics that add up over many runs: starts, running time and file traffic.
 * InitStart must come first, since running time is measured from its tick. RWStatistics then reads
 * the section once at start and writes it at the end, with the same calls working in both
 * directions.
 */
#include "shell/uStart.h"

#include "config/uDIniFile.h"
#include "files/uFile.h"
#include "shell/uProjectInfo.h"

uint32_t RunCount = 0;
int64_t RunTime = 0;
uint32_t StartTick = 0;
int64_t PreviousRunTime = 0;
QString LastVersion;

namespace {
const QString StatisticsSection = QStringLiteral("Statistics");
}

void InitStart() { StartTick = GetTickCount32(); }

// An unsigned difference: a wrap of the counter during the run still counts right.
int64_t ThisRunTime() { return int64_t(uint32_t(GetTickCount32() - StartTick)); }

void RWStatistics(TDIniFile* Ini, bool Save)
{
    // Built from the total read at start, so saving twice doesn't count this run twice: 5000
    // before and 2000 now give 7000. Done even without an Ini.
    if (Save)
        RunTime = PreviousRunTime + ThisRunTime();
    if (!Ini)
        return;
    if (Save)
        LastVersion = GetProjectInfo(piProductVersion);
    else
        LastVersion.clear();
    Ini->RWString(StatisticsSection, QStringLiteral("Version"), LastVersion, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("RunCount"), RunCount, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("RunTime"), RunTime, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("ReadCount"), ReadCount, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("ReadBytes"), ReadBytes, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("WriteCount"), WriteCount, Save);
    Ini->RWNum(StatisticsSection, QStringLiteral("WriteBytes"), WriteBytes, Save);
    if (!Save) {
        // Counts this start after reading, so the next save writes it.
        ++RunCount;
        PreviousRunTime = RunTime;
    }
}
