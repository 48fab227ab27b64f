#include "shell/uUnits.h"

#include "files/uFile.h"
#include "files/uFiles.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    InitFileModeNames();
    ReadNumberFormatSettings();
}

void FinalizeUnits() {}
