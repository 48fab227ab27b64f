#include "shell/uUnits.h"

#include "controls/fFind.h"
#include "controls/uDButton.h"
#include "controls/uDForm.h"
#include "controls/uDImage.h"
#include "controls/uDIniControls.h"
#include "controls/uDView.h"
#include "controls/uGColor.h"
#include "controls/uMenuDraw.h"
#include "controls/uTranslateControls.h"
#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "files/uWatch.h"
#include "lang/uDictionary.h"
#include "messages/uGetInt.h"
#include "messages/uGetStr.h"
#include "messages/uGetTime.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"
#include "shell/uCommon.h"
#include "shell/uMultiIns.h"
#include "shell/uProjectInfo.h"
#include "shell/uSplash.h"
#include "shell/uStart.h"
#include "sound/fSounds.h"
#include "sound/uSounds.h"
#include "sound/uWave.h"
#include "sysinfo/ufSysInfo.h"
#include "values/uOutputFormat.h"

namespace {
// The window base class sits above the settings and the dictionary, and the
// widgets above the dictionary, which reach them through these.
void InstallWindowHooks()
{
    SetFirstPlacement(TDForm::CenterPoint);
    SetLanguageChosen(ShowChosenLanguage);
    SetChangeCaption([](QWidget* Form, const std::function<QString(const QString&)>& Change) {
        auto* DForm = qobject_cast<TDForm*>(Form);
        if (DForm)
            DForm->SetCaption(Change(DForm->Caption()));
        return DForm != nullptr;
    });
}

// Lower units show their windows through these: a message, the find window
// on Ctrl+F of a grid view, the sounds window following its settings, and the
// two windows of the picture view's zoom menu.
void InstallPresenters()
{
    SetMsgPresenter(MsgDlgEx);
    SetFindPresenter(ShowFindWindow);
    SetSoundsWindowHooks({ReloadSoundsForm, CloseSoundsForm});
    SetZoomToPresenter([](TZoomToRequest& Request) {
        return GetNumber(Request.Caption, Request.Value, Request.Min, Request.Default, Request.Max, Request.Apply);
    });
    SetGrateColorPresenter([](TGrateColorRequest& Request) {
        return GetColor(Request.Caption, Request.Color, Request.Default, Request.Apply);
    });
}
} // namespace

void InitializeUnits()
{
    InitCharset();
    InstallApplicationStyle();
    InstallWindowHooks();
    InstallPresenters();
    InitStart();
    InitMessages();
    InitFolders();
    InitFileModeNames();
    ReadNumberFormatSettings();
    InitCommon();
    InitDButton();
    InitSysInfo();
    InitWave();
}

void FinalizeUnits()
{
    SetFindPresenter({});
    FreeFindWindow();
    FreeSysInfo();
    FreeSplash();
    FreeCommon();
    // Joins the player thread before anything it may log to goes.
    FreeSounds();
    FinalizeWatch();
    FreeGetInt();
    FreeGColor();
    FreeGetStr();
    FreeGetTime();
    FreeMessageWindow();
    FreeParams();
    FinalizeSingleInstance();
    FreeProjectInfo();
    // The log outlives everything that may still write to it.
    FreeMainLog();
}
