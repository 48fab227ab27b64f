#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "files/uParams.h"
#include "files/uWatch.h"
#include "shell/uMultiIns.h"
#include "shell/uProjectInfo.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    ReadNumberFormatSettings();
}

void FinalizeUnits()
{
    FinalizeWatch();
    FreeParams();
    FinalizeSingleInstance();
    FreeProjectInfo();
}
