// Loads phrase files of 1,000,000 lines in all (about 40 MB of UTF-8) with
// LoadPhraseLists, reads the same files with std::getline into a vector of
// strings, and with std::getline and Qt's two decoders into a list of
// strings; prints the best of five alternating runs of each, the spread of
// the five, the first (cold) run, the best processor time, and the ratios
// to std::getline.
//
// Usage: PhraseListsBench [lines], 1,000,000 by default, in four files.

#include "core/uWords.h"
#include "files/uCharset.h"
#include "files/uFiles.h"

#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

// About 40 bytes per line, Czech text with its two-byte letters.
void WritePhrases(const std::string& FileName, int Lines, int Seed)
{
    std::ofstream Out(FileName, std::ios::binary);
    for (int i = 0; i < Lines; ++i)
        Out << "Phrase " << Seed + i << " \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl\n";
}

// Every line of the files through Keep; returns the lines read.
int ReadWithGetline(const std::vector<std::string>& Files, const std::function<void(const std::string&)>& Keep)
{
    int Lines = 0;
    for (const std::string& File : Files) {
        std::ifstream In(File, std::ios::binary);
        std::string Line;
        while (std::getline(In, Line)) {
            Keep(Line);
            ++Lines;
        }
    }
    return Lines;
}

struct TTimes {
    const char* Name;
    std::function<int()> Load; // returns the lines loaded
    double First = 0; // the cold run, as at start
    double Best = 1e9;
    double Worst = 0;
    double BestCpu = 1e9; // processor time, less disturbed by a busy machine
    int Lines = 0;
};
} // namespace

int main(int argc, char* argv[])
{
    InitCharset(); // the decoders the program reads text with
    const int LinesPerFile = std::max(1, (argc > 1 ? std::atoi(argv[1]) : 1'000'000) / (PhraseFileCount * PhraseKindCount));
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

    // Each run builds its lists afresh, as at start.
    QStringDecoder Decoder(QStringDecoder::Utf8);
    TTimes Loaders[] = {
        {"LoadPhraseLists",
         [] {
             FreePhraseLists();
             LoadPhraseLists();
             return PhraseLists[0].Count() + PhraseLists[1].Count();
         }},
        {"std::getline",
         [&] {
             std::vector<std::string> Lines;
             return ReadWithGetline(Files, [&](const std::string& Line) { Lines.push_back(Line); });
         }},
        {"getline+QString::fromUtf8",
         [&] {
             QStringList Lines;
             return ReadWithGetline(Files, [&](const std::string& Line) { Lines += QString::fromUtf8(Line); });
         }},
        {"getline+QStringDecoder",
         [&] {
             QStringList Lines;
             return ReadWithGetline(Files, [&](const std::string& Line) { Lines += Decoder(Line); });
         }},
    };
    for (int Run = 0; Run < 5; ++Run)
        for (TTimes& Loader : Loaders) {
            const auto Start = TClock::now();
            const std::clock_t CpuStart = std::clock();
            Loader.Lines = Loader.Load();
            Loader.BestCpu = std::min(Loader.BestCpu, double(std::clock() - CpuStart) / CLOCKS_PER_SEC);
            const double Time = std::chrono::duration<double>(TClock::now() - Start).count();
            Loader.First = Run == 0 ? Time : Loader.First;
            Loader.Best = std::min(Loader.Best, Time);
            Loader.Worst = std::max(Loader.Worst, Time);
        }

    std::printf("files: %zu, %.1f MB (best of 5, worst in brackets)\n", Files.size(), double(Size) / 1e6);
    bool AllLoaded = true;
    for (const TTimes& Loader : Loaders) {
        std::printf("  %-26s %d lines, %.2f ms (%.2f)  ratio to getline %.2f; first run %.2f ms, ratio %.2f; "
                    "processor %.2f ms, ratio %.2f\n",
                    Loader.Name, Loader.Lines, Loader.Best * 1e3, Loader.Worst * 1e3, Loader.Best / Loaders[1].Best,
                    Loader.First * 1e3, Loader.First / Loaders[1].First, Loader.BestCpu * 1e3,
                    Loader.BestCpu / Loaders[1].BestCpu);
        AllLoaded = AllLoaded && Loader.Lines == Loaders[1].Lines;
    }
    FreePhraseLists();
    return AllLoaded ? 0 : 1;
}
