#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "files/uParams.h"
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
    FreeParams();
    FinalizeSingleInstance();
    FreeProjectInfo();
}
