// Reads a 1,000,000-line UTF-8 file with TFile::Readln into one reused
// string, with std::getline, and with std::getline followed by Qt's two
// decoders; prints the best of five alternating runs of each, the spread
// of the five, the first (cold) run, the best processor time, and the
// ratios to std::getline.

#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uFiles.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {
using TClock = std::chrono::steady_clock;

void WriteLines(const std::string& FileName, int Lines, const char* Text)
{
    std::ofstream Out(FileName, std::ios::binary);
    Out << "\xEF\xBB\xBF";
    for (int i = 0; i < Lines; ++i)
        Out << "Line " << i << ": " << Text << "\r\n";
}

// A reader returns the lines it read.
using TReader = std::function<int(const QString& Name)>;

int ReadWithTFile(const QString& Name)
{
    int Lines = 0;
    TFile File;
    File.Open(Name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN);
    QString Line;
    while (!File.Eof()) {
        File.Readln(Line);
        ++Lines;
    }
    File.Close();
    return Lines;
}

// Every line through Decode, as a program would read text with the
// standard library and convert it with Qt.
int ReadWithGetline(const QString& Name, const std::function<void(const std::string&)>& Decode)
{
    int Lines = 0;
    std::ifstream In(Name.toStdString(), std::ios::binary);
    std::string Line;
    while (std::getline(In, Line)) {
        Decode(Line);
        ++Lines;
    }
    return Lines;
}

struct TTimes {
    const char* Name;
    TReader Read;
    double First = 0; // the cold run, as at start
    double Best = 1e9;
    double Worst = 0;
    double BestCpu = 1e9; // processor time, less disturbed by a busy machine
    int Lines = 0;
};

bool Compare(const char* Title, const QString& Name, int LineCount)
{
    QString Text;
    QStringDecoder Decoder(QStringDecoder::Utf8);
    TTimes Readers[] = {
        {"TFile.Readln", ReadWithTFile},
        {"std::getline", [](const QString& N) { return ReadWithGetline(N, [](const std::string&) {}); }},
        {"getline+QString::fromUtf8",
         [&](const QString& N) {
             return ReadWithGetline(N, [&](const std::string& Line) { Text = QString::fromUtf8(Line); });
         }},
        {"getline+QStringDecoder",
         [&](const QString& N) { return ReadWithGetline(N, [&](const std::string& Line) { Text = Decoder(Line); }); }},
    };
    for (int Run = 0; Run < 5; ++Run)
        for (TTimes& Reader : Readers) {
            const auto Start = TClock::now();
            const std::clock_t CpuStart = std::clock();
            Reader.Lines = Reader.Read(Name);
            Reader.BestCpu = std::min(Reader.BestCpu, double(std::clock() - CpuStart) / CLOCKS_PER_SEC);
            const double Time = std::chrono::duration<double>(TClock::now() - Start).count();
            Reader.First = Run == 0 ? Time : Reader.First;
            Reader.Best = std::min(Reader.Best, Time);
            Reader.Worst = std::max(Reader.Worst, Time);
        }
    std::printf("%s (best of 5, worst in brackets)\n", Title);
    bool AllRead = true;
    for (const TTimes& Reader : Readers) {
        std::printf("  %-26s %.3f s (%.3f)  ratio to getline %.2f; first run %.3f s, ratio %.2f; processor %.3f s, ratio %.2f\n",
                    Reader.Name, Reader.Best, Reader.Worst, Reader.Best / Readers[1].Best, Reader.First,
                    Reader.First / Readers[1].First, Reader.BestCpu, Reader.BestCpu / Readers[1].BestCpu);
        AllRead = AllRead && Reader.Lines == LineCount;
    }
    return AllRead;
}
} // namespace

int main()
{
    InitCharset(); // the decoders the program reads text with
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
