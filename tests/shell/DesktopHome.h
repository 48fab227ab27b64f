#pragma once
// A home of the test's own for the desktop entries, the launcher and the
// autostart entry: the desktop's folders point into a fresh folder while it
// lives, and the common options and the program's path are put back after.

#include "files/uFiles.h"
#include "shell/uCommon.h"
#include "support/TestSupport.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <vector>

class TDesktopHome {
public:
    TDesktopHome()
    {
        for (const char* Name : EnvironmentNames)
            FSaved.push_back(qgetenv(Name));
        qputenv("HOME", Path().toUtf8());
        qputenv("XDG_DATA_HOME", (Path() + QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (Path() + QStringLiteral("config")).toUtf8());
        std::copy(std::begin(CommonParams), std::end(CommonParams), FSavedParams);
    }
    ~TDesktopHome()
    {
        for (size_t i = 0; i < std::size(EnvironmentNames); ++i)
            qputenv(EnvironmentNames[i], FSaved[i]);
        std::copy(std::begin(FSavedParams), std::end(FSavedParams), CommonParams);
        ExeFileName = FSavedExe;
    }
    TDesktopHome(const TDesktopHome&) = delete;
    TDesktopHome& operator=(const TDesktopHome&) = delete;

    // The home folder, ending with "/".
    QString Path() const { return FFolder.Path(); }

private:
    static constexpr const char* EnvironmentNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    TTestFolder FFolder;
    std::vector<QByteArray> FSaved;
    TParam FSavedParams[GlobalOptionCount];
    QString FSavedExe = ExeFileName;
};
