#pragma once
// A languages folder of the tests' own: the program's work folder points to a
// temporary folder while it lives.

#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <QDir>

class TLanguagesFolder {
public:
    TLanguagesFolder() { QDir().mkpath(Folder.File(QStringLiteral("Languages"))); }

    void AddLanguage(const QString& Name, const QByteArray& Csv) const
    {
        Folder.Write(QStringLiteral("Languages/") + Name + QStringLiteral(".csv"), Csv);
    }

    TTestFolder Folder;

private:
    TFolderAt FAt{WorkFolder, Folder.Path()};
};

// The shipped dictionaries, copied into a languages folder of the tests' own.
struct TShippedLanguages : TLanguagesFolder {
    TShippedLanguages()
    {
        Folder.CopyFiles(SourcePath(QStringLiteral("assets/Languages")), QStringLiteral("Languages"));
    }
};
