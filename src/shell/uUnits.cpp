#include "shell/uUnits.h"

#include "files/uFiles.h"

void InitializeUnits()
{
    InitFolders();
}

void FinalizeUnits() {}
