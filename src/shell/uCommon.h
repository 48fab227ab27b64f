#pragma once
// The framework's start and end around the program's main window, and the
// common settings every program of the framework keeps.

#include <cstdint>

class TDForm;

// The nine common options, in their stored order.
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
constexpr int GlobalOptionCount = goCheckForUpdateDaysPeriod + 1;

// A common option: its key, whether it is a check box, and its range.
struct TCommonOption {
    const char* Name;
    bool Check;
    int32_t Default;
    int32_t Minimum;
    int32_t Maximum;
};

extern TCommonOption CommonOptions[GlobalOptionCount];
extern int32_t CommonParams[GlobalOptionCount];
extern double LastUpdate; // the last version check; 0 for never

// Holds the state of the common menu; its RWCommon reads and writes the
// common settings and the run statistics.
class TCommonMenu {
public:
    void RWCommon(bool Save);
};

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
