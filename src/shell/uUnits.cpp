#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "files/uWatch.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    ReadNumberFormatSettings();
}

void FinalizeUnits()
{
    FinalizeWatch();
}
