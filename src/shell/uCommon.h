#pragma once
// The framework's start and end around the program's main window, and the
// common settings every program of the framework keeps.

#include "config/uOptions.h"

#include <QObject>

#include <cstdint>

class TDForm;

// The nine common options, in their stored order; their names are the keys.
namespace TGlobalOptions {
Q_NAMESPACE
enum TGlobalOption : uint8_t {
    goStartMenuIcon,
    goDesktopIcon,
    goQuickLaunchIcon,
    goRunAfterStartUp,
    goShowSplashScreenWhenApplicationStarts,
    goWindowBackgroundTexture,
    goWindowBackgroundColor,
    goAutomaticallyCheckForUpdate,
    goCheckForUpdateDaysPeriod,
};
Q_ENUM_NS(TGlobalOption)
} // namespace TGlobalOptions
using namespace TGlobalOptions;
constexpr int GlobalOptionCount = goCheckForUpdateDaysPeriod + 1;

extern TOption CommonOptions[GlobalOptionCount];
extern TParam CommonParams[GlobalOptionCount];
extern double LastUpdate; // the last version check; 0 for never

// The common menu (uMenus), created by InitCommon.
class TCommonMenu;
extern TCommonMenu* CommonMenu;

void InitCommon();
void FreeCommon();

void CommonCreate(bool ReducedStart);
void CommonForm(TDForm* MainForm);
void CommonFree();
// "Help", "Minimized" and "Exit"; registered by CommonForm.
void RegisterStandardParams();

// Ends the program as "Exit" does, whatever is open: the main window is
// closed, every event loop (modal windows and questions included) returns,
// and the main loop does not start when it has not yet. The end then runs
// CommonFree as usual (final save, "Finished" in the log).
void RequestProgramEnd();
bool ProgramEndRequested();

// The main window handed to CommonForm; null before and after.
TDForm* ApplicationMainForm();
