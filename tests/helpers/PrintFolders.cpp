// Prints the program's folders as it finds them at start, one
// "FOLDER <variable>=<value>" line each, for tests that start it with
// another environment or from another folder.

#include "HelperSupport.h"

#include "files/uFiles.h"

#include <QApplication>

#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    // The program's own kind of application, which takes care of the
    // runtime folder the way the program sees it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    InitHelperMessages();
    InitFolders();
    const std::pair<const char*, QString> Variables[] = {
        {"WorkFolder", WorkFolder}, {"DataFolder", DataFolder}, {"GraphicsFolder", GraphicsFolder},
        {"SoundsFolder", SoundsFolder}, {"TempFolder", TempFolder}, {"AppDataRootFolder", AppDataRootFolder},
        {"AppDataFolder", AppDataFolder}, {"AppDataFolderExisted", AppDataFolderExisted ? "true" : "false"},
        {"MainIniFileName", MainIniFileName}, {"MainLogFileName", MainLogFileName}, {"ExeFileName", ExeFileName},
        {"StartFolder", StartFolder}};
    for (const auto& [Name, Value] : Variables)
        std::printf("FOLDER %s=%s\n", Name, qUtf8Printable(Value));
    return 0;
}
