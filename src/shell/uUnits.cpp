#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "values/uFunctionLibrary.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    ReadNumberFormatSettings();
    RegisterFunctionLibrary();
}

void FinalizeUnits() {}
