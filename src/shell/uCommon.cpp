#include "shell/uCommon.h"

#include "config/uConfigInterim.h"
#include "config/uDIniFile.h"
#include "shell/uDForm.h"

#include <QPointer>

namespace {
QPointer<TDForm> MainWindow;
}

void CommonCreate(bool /*ReducedStart*/) { MainIni = new TDIniFile(Interim::MainIniFileName()); }

void CommonForm(TDForm* MainForm) { MainWindow = MainForm; }

void CommonFree()
{
    delete MainWindow.data();
    MainWindow = nullptr;
    TDIniFile* Ini = MainIni;
    MainIni = nullptr;
    delete Ini;
}
