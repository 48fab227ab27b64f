// The configuration engine against QSettings in INI format, best of five
// runs with their spread, and the ratios:
// - a round over 10,000 keys (100 sections of 100 keys): load, read every
//   key, write every key with a new value, save;
// - load and read every key of 1,000 to 1,000,000 keys, all in one section
//   and in sections of 100 keys, which shows how a lookup grows with the
//   keys of a section and with the sections.

#include "BenchSupport.h"
#include "config/uDIniFile.h"
#include "files/uCharset.h"
#include "files/uFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {
constexpr int Runs = 5;

// The names of a file of Sections sections of KeysPerSection keys, made
// before the timing, so that both engines are timed on their own work.
struct TShape {
    TShape(int SectionCount, int KeysPerSection)
    {
        for (int s = 0; s < SectionCount; ++s)
            Sections += QStringLiteral("Section") + QString::number(s);
        for (int k = 0; k < KeysPerSection; ++k)
            Keys += QStringLiteral("Key") + QString::number(k);
        for (const QString& Section : Sections)
            for (const QString& Key : Keys)
                Paths += Section + u'/' + Key;
    }
    QByteArray Content() const
    {
        QByteArray Text;
        int Value = 0;
        for (const QString& Section : Sections) {
            Text += "\r\n[" + Section.toLatin1() + "]\r\n";
            for (const QString& Key : Keys)
                Text += Key.toLatin1() + '=' + QByteArray::number(Value++) + "\r\n";
        }
        return Text;
    }
    QStringList Sections;
    QStringList Keys;
    QStringList Paths; // QSettings' names: section/key
};

// A fresh copy of the start file before every run, so that neither engine
// can answer from what it cached of the run before.
class TStartFile {
public:
    explicit TStartFile(const TShape& Shape) : FContent(Shape.Content()) {}
    void Renew()
    {
        FName = FDir.filePath(QStringLiteral("Run%1.ini").arg(FRun++));
        QFile::remove(FDir.filePath(QStringLiteral("Run%1.ini").arg(FRun - 2)));
        QFile File(FName);
        if (!File.open(QIODevice::WriteOnly) || File.write(FContent) != FContent.size())
            qFatal("cannot write the start file");
    }
    const QString& Name() const { return FName; }

private:
    QTemporaryDir FDir;
    QByteArray FContent;
    QString FName;
    int FRun = 0;
};

int64_t Sum = 0; // what was read, so that no read is left out

void ReadOurs(TDIniFile& Ini, const TShape& Shape)
{
    for (const QString& Section : Shape.Sections)
        for (const QString& Key : Shape.Keys)
            Sum += Ini.ReadNum(Section, Key, int32_t(0));
}

void ReadTheirs(QSettings& Settings, const TShape& Shape)
{
    for (const QString& Path : Shape.Paths)
        Sum += Settings.value(Path, 0).toInt();
}

void CompareRound()
{
    const TShape Shape(100, 100);
    TStartFile OursFile(Shape), TheirsFile(Shape);
    Compare(Runs,
            {"TDIniFile round, 100 x 100",
             [&] {
                 TDIniFile Ini(OursFile.Name());
                 ReadOurs(Ini, Shape);
                 int Value = 0;
                 for (const QString& Section : Shape.Sections)
                     for (const QString& Key : Shape.Keys)
                         Ini.WriteNum(Section, Key, int32_t(Value--));
                 Ini.RWData(true);
             },
             [&] { OursFile.Renew(); }},
            {"QSettings round",
             [&] {
                 QSettings Settings(TheirsFile.Name(), QSettings::IniFormat);
                 ReadTheirs(Settings, Shape);
                 int Value = 0;
                 for (const QString& Path : Shape.Paths)
                     Settings.setValue(Path, Value--);
                 Settings.sync();
                 if (Settings.status() != QSettings::NoError)
                     qFatal("QSettings could not save");
             },
             [&] { TheirsFile.Renew(); }});
}

void CompareRead(int SectionCount, int KeysPerSection)
{
    const TShape Shape(SectionCount, KeysPerSection);
    TStartFile OursFile(Shape), TheirsFile(Shape);
    const QByteArray Name = QByteArray("TDIniFile read, ") + QByteArray::number(SectionCount) + " x "
                            + QByteArray::number(KeysPerSection);
    Compare(Runs,
            {Name.constData(),
             [&] {
                 TDIniFile Ini(OursFile.Name());
                 ReadOurs(Ini, Shape);
             },
             [&] { OursFile.Renew(); }},
            {"QSettings read",
             [&] {
                 QSettings Settings(TheirsFile.Name(), QSettings::IniFormat);
                 ReadTheirs(Settings, Shape);
             },
             [&] { TheirsFile.Renew(); }});
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication Application(argc, argv); // the engine's save timer needs an event loop's thread
    InitCharset(); // the decoders the program reads text with
    InitFolders(); // the protected rewrite keeps its copies in TempFolder
    std::printf("Best of %d runs (+ the spread of the worst run over the best)\n", Runs);
    CompareRound();
    for (const int Keys : {1'000, 10'000, 100'000, 1'000'000}) {
        CompareRead(1, Keys);
        CompareRead(Keys / 100, 100);
    }
    if (Sum == 42)
        std::printf("\n");
    return 0;
}
