// The configuration engine against QSettings in INI format on a file of
// 10,000 keys (100 sections of 100 keys): load, read every key, write every
// key with a new value, save.

#include "config/uDIniFile.h"
#include "files/uFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Sections = 100;
constexpr int KeysPerSection = 100;

QString Section(int s) { return QStringLiteral("Section") + QString::number(s); }
QString Key(int k) { return QStringLiteral("Key") + QString::number(k); }

// The same start file for both engines.
QByteArray StartContent()
{
    QByteArray Text;
    for (int s = 0; s < Sections; ++s) {
        Text += "\r\n[" + Section(s).toLatin1() + "]\r\n";
        for (int k = 0; k < KeysPerSection; ++k)
            Text += Key(k).toLatin1() + '=' + QByteArray::number(s * KeysPerSection + k) + "\r\n";
    }
    return Text;
}

// A fresh copy of the start file for every round, so that neither engine can
// answer from what it cached of the previous round.
class TRoundFiles {
public:
    QString Next()
    {
        const QString Name = FDir.filePath(QStringLiteral("Round%1.ini").arg(FRound++));
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly) || File.write(FContent) != FContent.size())
            qFatal("cannot write the start file");
        return Name;
    }

private:
    QTemporaryDir FDir;
    QByteArray FContent = StartContent();
    int FRound = 0;
};

void TDIniFileRound(benchmark::State& State)
{
    TRoundFiles Files;
    int64_t Sum = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const QString Name = Files.Next();
        State.ResumeTiming();
        TDIniFile Ini(Name);
        for (int s = 0; s < Sections; ++s)
            for (int k = 0; k < KeysPerSection; ++k)
                Sum += Ini.ReadNum(Section(s), Key(k), int32_t(0));
        for (int s = 0; s < Sections; ++s)
            for (int k = 0; k < KeysPerSection; ++k)
                Ini.WriteNum(Section(s), Key(k), int32_t(s - k));
        Ini.RWData(true);
    }
    benchmark::DoNotOptimize(Sum);
}

void QSettingsRound(benchmark::State& State)
{
    TRoundFiles Files;
    int64_t Sum = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const QString Name = Files.Next();
        State.ResumeTiming();
        QSettings Settings(Name, QSettings::IniFormat);
        for (int s = 0; s < Sections; ++s)
            for (int k = 0; k < KeysPerSection; ++k)
                Sum += Settings.value(Section(s) + u'/' + Key(k), 0).toInt();
        for (int s = 0; s < Sections; ++s)
            for (int k = 0; k < KeysPerSection; ++k)
                Settings.setValue(Section(s) + u'/' + Key(k), s - k);
        Settings.sync();
        if (Settings.status() != QSettings::NoError)
            State.SkipWithError("QSettings could not save");
    }
    benchmark::DoNotOptimize(Sum);
}
} // namespace

BENCHMARK(TDIniFileRound)->Unit(benchmark::kMillisecond);
BENCHMARK(QSettingsRound)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication Application(argc, argv); // the engine's save timer needs an event loop's thread
    InitFolders(); // the protected rewrite keeps its copies in TempFolder
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
