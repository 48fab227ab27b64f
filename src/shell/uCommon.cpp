#include "shell/uCommon.h"

#include "config/uDIniFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "lang/uDictionary.h"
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
    // Only the one instance writes the log.
    CreateMainLog();
    MainIni = new TDIniFile(MainIniFileName);
    // The dictionary reads the chosen language; windows created from here on
    // can be translated.
    Dictionary = new TDictionary;
}

void CommonForm(TDForm* MainForm)
{
    MainWindow = MainForm;
    RegisterStandardParams();
    ReadCommandLine(ProgramCommandLine());
    if (Dictionary && MainForm)
        Dictionary->TranslateForm(MainForm);
}

void CommonFree()
{
    delete MainWindow.data();
    MainWindow = nullptr;
    // Cleared first: whatever runs while it goes finds no dictionary.
    TDictionary* FreedDictionary = Dictionary;
    Dictionary = nullptr;
    delete FreedDictionary;
    TDIniFile* Ini = MainIni;
    MainIni = nullptr;
    delete Ini;
    // Last, so that everything freed before can still be logged.
    FreeMainLog();
}

TDForm* ApplicationMainForm() { return MainWindow.data(); }
