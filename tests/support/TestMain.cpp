// Every test program runs with a real, headless QApplication.

#include "shell/uUnits.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // QApplication reads the platform when it is built, so this comes first; a value already set
    // wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Google Test's own flags out of argv before Qt sees them.
    testing::InitGoogleTest(&argc, argv);
    QApplication Application(argc, argv);
    InstallUnexpectedMessageHook();
    InitializeUnits();
    const int Result = RUN_ALL_TESTS();
    FinalizeUnits();
    return Result;
}
