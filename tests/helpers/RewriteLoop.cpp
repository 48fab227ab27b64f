// Rewrites a file until it is killed: RewriteLoop <file>. Each rewrite holds
// 20,000 lines of "a" or, the next time, of "b", and prints "done" when it
// is complete.

#include "HelperSupport.h"

#include "files/uFile.h"
#include "files/uFiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication Application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: RewriteLoop <file>\n");
        return 2;
    }
    InitHelperMessages();
    InitFolders();
    InitFileModeNames();
    const QString Target = QString::fromLocal8Bit(argv[1]);
    for (int Round = 0;; ++Round) {
        TFile File;
        if (!File.Open(Target, fmRewrite))
            return 1;
        const QString Line(60, Round % 2 ? u'b' : u'a');
        for (int i = 0; i < 20000; ++i)
            File.Writeln(Line);
        if (!File.Close())
            return 1;
        std::printf("done\n");
        std::fflush(stdout);
    }
}
