// The program's entry.

#include "core/uMain.h"
#include "core/uWords.h"
#include "shell/uCommon.h"
#include "shell/uMultiIns.h"
#include "shell/uUnits.h"
#include "values/uRandom.h"

#include <QApplication>

#include <chrono>

int main(int argc, char* argv[])
{
    // A second start hands its command line over before anything needs a
    // display, so that "Tarvin -Exit" works from a script or an ssh session.
    {
        QCoreApplication Console(argc, argv);
        if (!ClaimSingleInstance())
            return 1;
    }
    // Qt needs its application object before any unit creates a widget or
    // reads the desktop's settings, so it comes next.
    QApplication Application(argc, argv);
    InitializeUnits();
    // The title; not the display name, which X11 would append to every caption.
    QApplication::setApplicationName(QStringLiteral("Tarvin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvin"));
    Randomize(std::mt19937::result_type(std::chrono::steady_clock::now().time_since_epoch().count()));
    LoadPhraseLists();
    CommonCreate(false);
    fMain = new TfMain;
    CommonForm(fMain);
    // Shown only now, translated and with its menu, and not behind the
    // messages of the start.
    if (!ProgramEndRequested()) {
        fMain->show();
        QApplication::exec();
    }
    FreePhraseLists();
    // The framework frees the main window; the program's reference goes first.
    fMain = nullptr;
    CommonFree();
    FinalizeUnits();
    return 0;
}
