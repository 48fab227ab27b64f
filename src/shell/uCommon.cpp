#include "shell/uCommon.h"

#include "config/uDIniFile.h"
#include "controls/uColor.h"
#include "controls/uDForm.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "lang/uDictionary.h"
#include "platform/uEndSignals.h"
#include "shell/uMultiIns.h"
#include "shell/uProjectInfo.h"
#include "shell/uStart.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
const TCommonOption DesignedCommonOptions[GlobalOptionCount] = {
    {"StartMenuIcon", true, 1, 0, 0},
    {"DesktopIcon", true, 1, 0, 0},
    {"QuickLaunchIcon", true, 1, 0, 0},
    {"RunAfterStartUp", true, 0, 0, 0},
    {"ShowSplashScreenWhenApplicationStarts", true, 1, 0, 0},
    {"WindowBackgroundTexture", true, 1, 0, 0},
    {"WindowBackgroundColor", false, clBtnFace, INT32_MIN, INT32_MAX},
    {"AutomaticallyCheckForUpdate", true, 1, 0, 0},
    {"CheckForUpdateDaysPeriod", false, 14, 0, 365},
};

const QString OptionsSection = QStringLiteral("Options");
const QString GlobalOptionsSection = QStringLiteral("Global Options");
// Keys of older releases that still give the defaults of their options.
const QString ViewSplashScreenKey = QStringLiteral("ViewSplashScreen");
const QString AutomaticallyCheckForUpdateKey = QStringLiteral("AutomaticallyCheckForUpdate");

QPointer<TDForm> MainWindow;
bool EndRequested = false;

TRWOptions RWCommonOptions() { return TRWOptions(CommonMenu, &TCommonMenu::RWCommon); }
TRWOptions RWLanguageOptions() { return TRWOptions(Dictionary, &TDictionary::RWLanguage); }

void TakeOlderDefault(const QString& Key, TGlobalOption Option)
{
    if (MainIni->ValueExists(OptionsSection, Key))
        CommonOptions[Option].Default = MainIni->ReadNum(OptionsSection, Key, int32_t(1));
}

void RWGlobalOptions(bool Save)
{
    for (int i = 0; i < GlobalOptionCount; ++i) {
        const TCommonOption& Option = CommonOptions[i];
        int32_t& Value = CommonParams[i];
        if (!Save)
            Value = Option.Default;
        MainIni->RWNum(GlobalOptionsSection, QString::fromLatin1(Option.Name), Value, Save);
        if (!Save)
            Value = Option.Check ? Value & 1 : std::clamp(Value, Option.Minimum, Option.Maximum);
    }
}

template <class T>
void FreeGlobal(T*& Reference)
{
    // Cleared first: whatever runs while it goes finds it absent.
    T* Object = Reference;
    Reference = nullptr;
    delete Object;
}

// Steps of the start and the end whose windows and services come with their
// own units; each is called in its place.
void ShowSplashWindow() {}
void CheckForUpdateWhenDue() {}
void BuildCommonMenu(TDForm* /*MainForm*/) {}
void CreateStartMenuShortcutOnFirstRun() {}
void ReadShortcutStates() {}
void OpenGlobalOptionsOnFirstRun() {}
void EndSplashWindow() {}
void FreeSounds() {}
void FreeFileTypes() {}

// Asked through the event loop: the parameters are read inside handlers that
// should finish first.
void ExitApplication(const QString&) { QMetaObject::invokeMethod(qApp, RequestProgramEnd, Qt::QueuedConnection); }

void MinimizeApplication(const QString&)
{
    if (TDForm* MainForm = ApplicationMainForm())
        MainForm->setWindowState(MainForm->windowState() | Qt::WindowMinimized);
}
} // namespace

TCommonOption CommonOptions[GlobalOptionCount];
int32_t CommonParams[GlobalOptionCount];
double LastUpdate = 0;
TCommonMenu* CommonMenu = nullptr;

void TCommonMenu::RWCommon(bool Save)
{
    if (!MainIni)
        return;
    if (!Save) {
        TakeOlderDefault(ViewSplashScreenKey, goShowSplashScreenWhenApplicationStarts);
        TakeOlderDefault(AutomaticallyCheckForUpdateKey, goAutomaticallyCheckForUpdate);
    } else {
        MainIni->DeleteValue(OptionsSection, ViewSplashScreenKey);
        MainIni->DeleteValue(OptionsSection, AutomaticallyCheckForUpdateKey);
    }
    RWStatistics(MainIni, Save);
    RWGlobalOptions(Save);
    MainIni->RWDateTime(OptionsSection, QStringLiteral("LastUpdate"), LastUpdate, Save);
}

void InitCommon()
{
    std::copy(std::begin(DesignedCommonOptions), std::end(DesignedCommonOptions), CommonOptions);
    for (int i = 0; i < GlobalOptionCount; ++i)
        CommonParams[i] = CommonOptions[i].Default;
    CommonMenu = new TCommonMenu;
}

void FreeCommon() { FreeGlobal(CommonMenu); }

void CommonCreate(bool ReducedStart)
{
    if (!ReducedStart) {
        if (!InitSingleInstance()) {
            // The running instance has this command line; nothing of ours
            // needs an orderly end yet, and Qt's statics must not be torn
            // down under a live application object.
            std::fflush(nullptr);
            std::_Exit(1);
        }
        HandleEndSignals(RequestProgramEnd);
        CreateMainLog(GetProjectInfo(piInternalName), GetProjectInfo(piFileVersion));
    }
    MainIni = new TDIniFile(MainIniFileName);
    MainIni->RegisterRW(RWCommonOptions());
    Dictionary = new TDictionary;
    if (ReducedStart)
        return;
    ShowSplashWindow();
    CheckForUpdateWhenDue();
}

void CommonForm(TDForm* MainForm)
{
    MainWindow = MainForm;
    RegisterStandardParams();
    ReadCommandLine(ProgramCommandLine());
    if (MainForm)
        BuildCommonMenu(MainForm);
    if (!AppDataFolderExisted)
        CreateStartMenuShortcutOnFirstRun();
    ReadShortcutStates();
    if (Dictionary && MainForm)
        Dictionary->TranslateForm(MainForm);
    if (!AppDataFolderExisted)
        OpenGlobalOptionsOnFirstRun();
    EndSplashWindow();
}

void CommonFree()
{
    if (MainIni) {
        MainIni->UnregisterRW(RWCommonOptions());
        if (Dictionary)
            MainIni->UnregisterRW(RWLanguageOptions());
    }
    FreeSounds();
    FreeFileTypes();
    delete MainWindow.data();
    MainWindow = nullptr;
    FreeGlobal(Dictionary);
    FreeGlobal(MainIni);
    // Last, so that everything freed before can still be logged.
    FreeMainLog();
}

void RequestProgramEnd()
{
    EndRequested = true;
    // Its own close handling runs, but a refusal does not keep the program.
    if (MainWindow)
        MainWindow->close();
    // Unlike quit(), also ends the modal loops of a start that has not reached
    // the main loop yet; loops started from now on return at once.
    QCoreApplication::exit(0);
}

bool ProgramEndRequested() { return EndRequested; }

void RegisterStandardParams()
{
    RegisterHelpParam();
    RegisterParam(QStringLiteral("Minimized"), QStringLiteral("Minimizes application"), MinimizeApplication);
    RegisterParam(QStringLiteral("Exit"), QStringLiteral("Exits program"), ExitApplication);
}

TDForm* ApplicationMainForm() { return MainWindow.data(); }
