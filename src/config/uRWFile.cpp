/*
 * A changed name is stored before RWData, which rereads from it.
 */
#include "config/uRWFile.h"

void TRWFile::SetFileName(const QString& Value)
{
    if (Value == FFileName)
        return;
    FFileName = Value;
    RWData(false);
}

bool TRWFile::Open(const QString& FileName)
{
    SetFileName(FileName);
    return true;
}
