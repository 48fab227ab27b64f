#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitMessages();
    InitFolders();
    ReadNumberFormatSettings();
}

void FinalizeUnits() {}
