#include "shell/uUnits.h"

#include "files/uFiles.h"
#include "messages/uMsgDlg.h"
#include "values/uOutputFormat.h"

void InitializeUnits()
{
    InitFolders();
    ReadNumberFormatSettings();
}

void FinalizeUnits() { FreeMessageWindow(); }
