#include "shell/uUnits.h"

#include "files/uFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "files/uWatch.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"
#include "shell/uCommon.h"
#include "shell/uMultiIns.h"
#include "shell/uProjectInfo.h"
#include "shell/uStart.h"
#include "sysinfo/ufSysInfo.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitStart();
    InitMessages();
    InitMessageWindow();
    InitFolders();
    InitFileModeNames();
    ReadNumberFormatSettings();
    InitCommon();
    InitSysInfo();
}

void FinalizeUnits()
{
    FreeSysInfo();
    FreeCommon();
    FinalizeWatch();
    FreeMessageWindow();
    FreeParams();
    FinalizeSingleInstance();
    FreeProjectInfo();
    // The log outlives everything that may still write to it.
    FreeMainLog();
}
