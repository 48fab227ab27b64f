#include "shell/uCommon.h"

#include "config/uDIniFile.h"
#include "controls/uColor.h"
#include "controls/uDForm.h"
#include "controls/uTranslateControls.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "lang/uDictionary.h"
#include "platform/uEndSignals.h"
#include "shell/uGlobalOptions.h"
#include "controls/uMenuDraw.h"
#include "shell/uMenus.h"
#include "shell/uMultiIns.h"
#include "shell/uProjectInfo.h"
#include "shell/uSplash.h"
#include "shell/uStart.h"
#include "shell/uStartup.h"
#include "shell/uWebUpdate.h"
#include "values/uDateTime.h"
#include "sound/uSounds.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

namespace {
// Each option's row, named after its TGlobalOption by InitCommon.
struct TCommonOptionRow {
    TGlobalOption Option;
    TVisualStyle Typ;
    int32_t Default, Minimum, Maximum;
};
constexpr TCommonOptionRow CommonOptionRows[GlobalOptionCount] = {
    {goStartMenuIcon, vsCheck, 1, 0, 1},
    {goDesktopIcon, vsCheck, 1, 0, 1},
    {goQuickLaunchIcon, vsCheck, 1, 0, 1},
    {goRunAfterStartUp, vsCheck, 0, 0, 1},
    {goShowSplashScreenWhenApplicationStarts, vsCheck, 1, 0, 1},
    {goWindowBackgroundTexture, vsCheck, 1, 0, 1},
    {goWindowBackgroundColor, vsColor, int32_t(clBtnFace), 0, 0},
    {goAutomaticallyCheckForUpdate, vsCheck, 1, 0, 1},
    {goCheckForUpdateDaysPeriod, vsSpin, 14, 0, 365},
};

constexpr bool RowsInOptionOrder()
{
    for (int i = 0; i < GlobalOptionCount; ++i)
        if (CommonOptionRows[i].Option != i)
            return false;
    return true;
}
static_assert(RowsInOptionOrder(), "CommonOptionRows lists every option at its own ordinal");

QPointer<TDForm> MainWindow;
bool EndRequested = false;

TRWOptions RWCommonOptions() { return TRWOptions(CommonMenu, &TCommonMenu::RWCommon); }
TRWOptions RWLanguageOptions() { return TRWOptions(Dictionary, &TDictionary::RWLanguage); }

// The window's menu bar, else its first pop-up menu.
QWidget* FindMenu(QWidget* Form)
{
    if (auto* Bar = Form->findChild<QMenuBar*>())
        return Bar;
    return Form->findChild<QMenu*>();
}

void BuildCommonMenu(TDForm* MainForm)
{
    QWidget* Menu = MainForm ? FindMenu(MainForm) : nullptr;
    if (!Menu)
        return;
    CommonMenu->BuildCommonMenu(Menu);
    PrepareMenuItems(Menu);
    if (auto* Panel = MainForm->findChild<QWidget*>(QStringLiteral("PanelTool")))
        CreateToolButtons(Menu, Panel);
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
void FreeFileTypes() {}

// A start from the autostart entry, "-Minimized", goes without.
void ShowSplashWhenWanted()
{
    if (CommonParams[goShowSplashScreenWhenApplicationStarts].Num != 0
        && !ProgramCommandLine().contains(QLatin1String("-Minimized")))
        ShowSplash(true);
}

// Asked through the event loop: the parameters are read inside handlers that
// should finish first.
void ExitApplication(const QString&) { QMetaObject::invokeMethod(qApp, RequestProgramEnd, Qt::QueuedConnection); }

void MinimizeApplication(const QString&)
{
    if (TDForm* MainForm = ApplicationMainForm())
        MainForm->setWindowState(MainForm->windowState() | Qt::WindowMinimized);
}
} // namespace

TOption CommonOptions[GlobalOptionCount];
TParam CommonParams[GlobalOptionCount];
double LastUpdate = 0;
TCommonMenu* CommonMenu = nullptr;

void InitCommon()
{
    for (const TCommonOptionRow& Row : CommonOptionRows)
        CommonOptions[Row.Option] = {{}, Row.Typ, Row.Default, Row.Minimum, Row.Maximum, {}};
    InitOptionNames(QMetaEnum::fromType<TGlobalOption>(), CommonOptions);
    SetDefaults(CommonOptions, CommonParams);
    CommonMenu = new TCommonMenu;
    SetFormCommonHook([] {
        return TFormCommon{CommonParams[goWindowBackgroundColor].Num, CommonParams[goWindowBackgroundTexture].Num != 0,
                           GetProjectInfo(piInternalName), ApplicationMainForm()};
    });
}

void FreeCommon()
{
    SetFormCommonHook({});
    FreeGlobal(CommonMenu);
}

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
    ShowSplashWhenWanted();
    CheckForUpdateWhenDue(Now());
}

void CommonForm(TDForm* MainForm)
{
    MainWindow = MainForm;
    RegisterStandardParams();
    ReadCommandLine(ProgramCommandLine());
    BuildCommonMenu(MainForm);
    if (!AppDataFolderExisted)
        ProgramShortcut(skStartMenu, saCreate);
    ReadDesktopStates();
    if (Dictionary && MainForm)
        TranslateForm(*Dictionary, MainForm);
    if (!AppDataFolderExisted)
        ShowGlobalOptions();
    EndSplash(false);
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
