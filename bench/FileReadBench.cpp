// Reads a 1,000,000-line UTF-8 file with TFile::Readln into one reused
// string and with std::getline, and prints both times and their ratio.

#include "files/uFile.h"
#include "files/uFiles.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {
using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

void WriteLines(const std::string& FileName, int Lines, const char* Text)
{
    std::ofstream Out(FileName, std::ios::binary);
    Out << "\xEF\xBB\xBF";
    for (int i = 0; i < Lines; ++i)
        Out << "Line " << i << ": " << Text << "\r\n";
}

struct TReadResult {
    double Time;
    int Lines;
    int64_t Units; // characters or bytes
};

TReadResult ReadWithTFile(const QString& Name)
{
    TReadResult Result{0, 0, 0};
    const auto Start = TClock::now();
    TFile File;
    File.Open(Name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN);
    QString Line;
    while (!File.Eof()) {
        File.Readln(Line);
        Result.Units += Line.size();
        ++Result.Lines;
    }
    File.Close(true, false);
    Result.Time = Seconds(Start);
    return Result;
}

TReadResult ReadWithGetline(const QString& Name)
{
    TReadResult Result{0, 0, 0};
    const auto Start = TClock::now();
    std::ifstream In(Name.toStdString(), std::ios::binary);
    std::string Line;
    while (std::getline(In, Line)) {
        Result.Units += int64_t(Line.size());
        ++Result.Lines;
    }
    Result.Time = Seconds(Start);
    return Result;
}

// The best of three alternating runs of each, since the machine is shared.
bool Compare(const char* Title, const QString& Name, int LineCount)
{
    TReadResult Best[2] = {{1e9, 0, 0}, {1e9, 0, 0}};
    for (int Run = 0; Run < 3; ++Run) {
        const TReadResult Results[2] = {ReadWithTFile(Name), ReadWithGetline(Name)};
        for (int i = 0; i < 2; ++i)
            if (Results[i].Time < Best[i].Time)
                Best[i] = Results[i];
    }
    std::printf("%s\n", Title);
    std::printf("  TFile.Readln:  %d lines, %lld characters, %.3f s\n", Best[0].Lines, static_cast<long long>(Best[0].Units), Best[0].Time);
    std::printf("  std::getline:  %d lines, %lld bytes, %.3f s\n", Best[1].Lines, static_cast<long long>(Best[1].Units), Best[1].Time);
    std::printf("  ratio TFile/getline: %.2f\n", Best[0].Time / Best[1].Time);
    return Best[0].Lines == LineCount && Best[1].Lines == LineCount;
}
} // namespace

int main()
{
    constexpr int LineCount = 1000000;
    QTemporaryDir Folder;
    TempFolder = Folder.path() + u'/';
    const QString Ascii = Folder.filePath(QStringLiteral("ascii.txt"));
    const QString Czech = Folder.filePath(QStringLiteral("czech.txt"));
    WriteLines(Ascii.toStdString(), LineCount, "The quick brown fox jumps over the dog");
    // A quarter of the characters take two bytes.
    WriteLines(Czech.toStdString(), LineCount,
               "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
    const bool AsciiRead = Compare("Mostly ASCII lines", Ascii, LineCount);
    const bool CzechRead = Compare("Czech lines", Czech, LineCount);
    return AsciiRead && CzechRead ? 0 : 1;
}
