#include "shell/uCommon.h"

#include "config/uConfigInterim.h"
#include "config/uDIniFile.h"
#include "files/uParams.h"
#include "shell/uDForm.h"
#include "shell/uMultiIns.h"

#include <QPointer>

#include <cstdio>
#include <cstdlib>

namespace {
QPointer<TDForm> MainWindow;
}

void CommonCreate(bool ReducedStart)
{
    if (!ReducedStart && !InitSingleInstance()) {
        // The running instance has this command line; nothing of ours needs
        // an orderly end yet, and Qt's statics must not be torn down under a
        // live application object.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    MainIni = new TDIniFile(Interim::MainIniFileName());
}

void CommonForm(TDForm* MainForm)
{
    MainWindow = MainForm;
    RegisterStandardParams();
    ReadCommandLine(ProgramCommandLine());
}

void CommonFree()
{
    delete MainWindow.data();
    MainWindow = nullptr;
    TDIniFile* Ini = MainIni;
    MainIni = nullptr;
    delete Ini;
}

TDForm* ApplicationMainForm() { return MainWindow.data(); }
