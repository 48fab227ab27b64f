// Saves new generations of an INI file until it is killed:
// IniSaveLoop <file>. Every key of a save holds the generation number, one
// more than the file held before; the protected rewrite's copies go to
// "tmp/" beside the file.

#include "HelperSupport.h"

#include "config/uDIniFile.h"
#include "files/uFiles.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication Application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: IniSaveLoop <file>\n");
        return 2;
    }
    InitHelperMessages();
    InitFileModeNames();
    const QString FileName = QString::fromLocal8Bit(argv[1]);
    TempFolder = FileName.left(FileName.lastIndexOf(u'/') + 1) + QStringLiteral("tmp/");
    QDir().mkpath(TempFolder);
    TDIniFile Ini(FileName);
    const int32_t Sections = Ini.SectionCount();
    for (int32_t Generation = Ini.ReadNum(QStringLiteral("Section0"), QStringLiteral("Key0"), int32_t(0)) + 1;;
         ++Generation) {
        for (int32_t s = 0; s < Sections; ++s) {
            const QString Section = QStringLiteral("Section") + QString::number(s);
            const int32_t Keys = Ini.GetSection(Section)->KeyCount;
            for (int32_t k = 0; k < Keys; ++k)
                Ini.WriteNum(Section, QStringLiteral("Key") + QString::number(k), Generation);
        }
        Ini.RWData(true);
    }
}
