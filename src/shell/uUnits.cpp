#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    ReadNumberFormatSettings();
}

void FinalizeUnits() {}
