// Loads phrase files of 1,000,000 lines in all (about 40 MB of UTF-8) with
// LoadPhraseLists, and reads the same files with std::getline into a vector
// of strings; prints both times and their ratio.

#include "core/uWords.h"
#include "files/uFiles.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// About 40 bytes per line, Czech text with its two-byte letters.
void WritePhrases(const std::string& FileName, int Lines, int Seed)
{
    std::ofstream Out(FileName, std::ios::binary);
    for (int i = 0; i < Lines; ++i)
        Out << "Phrase " << Seed + i << " \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl\n";
}
} // namespace

int main()
{
    constexpr int LinesPerFile = 250000;
    QTemporaryDir Folder;
    DataFolder = Folder.path() + u'/';
    TempFolder = DataFolder;
    std::vector<std::string> Files;
    int64_t Size = 0;
    for (int Number = 0; Number < PhraseFileCount; ++Number)
        for (int Kind = 0; Kind < PhraseKindCount; ++Kind) {
            Files.push_back(PhraseFileName(Kind, Number).toStdString());
            WritePhrases(Files.back(), LinesPerFile, (Number * 2 + Kind) * LinesPerFile);
            Size += int64_t(std::ifstream(Files.back(), std::ios::binary | std::ios::ate).tellg());
        }

    auto Start = TClock::now();
    LoadPhraseLists();
    const double LoadTime = Seconds(Start);
    const int Loaded = PhraseLists[0].Count() + PhraseLists[1].Count();

    Start = TClock::now();
    std::vector<std::string> Lines;
    for (const std::string& File : Files) {
        std::ifstream In(File, std::ios::binary);
        std::string Line;
        while (std::getline(In, Line))
            Lines.push_back(Line);
    }
    const double GetlineTime = Seconds(Start);

    std::printf("files: %zu, %.1f MB\n", Files.size(), double(Size) / 1e6);
    std::printf("LoadPhraseLists:  %d phrases, %.3f s\n", Loaded, LoadTime);
    std::printf("std::getline:     %zu lines, %.3f s\n", Lines.size(), GetlineTime);
    std::printf("ratio LoadPhraseLists/getline: %.2f\n", LoadTime / GetlineTime);
    FreePhraseLists();
    return Loaded == int(Lines.size()) ? 0 : 1;
}
