// The INI loader: every line starting with "[" is a section and every other
// line after the first section a key; the text saved from the model loads
// into the same model and saves to the same text; lookups find the first of
// each name, also after removals.
#include "FuzzSupport.h"
#include "config/uDIniFile.h"

#include <QFile>
#include <QRegularExpression>

namespace {
struct TShape {
    int32_t Sections = 0;
    int32_t Keys = 0;
};

QStringList Lines(const QString& Text) { return Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))); }

TShape ShapeOfText(const QString& Text)
{
    TShape Shape;
    for (const QString& Line : Lines(Text))
        if (Line.startsWith(u'['))
            ++Shape.Sections;
        else if (!Line.isEmpty() && Shape.Sections > 0)
            ++Shape.Keys;
    return Shape;
}

QStringList SectionNames(TDIniFile& Ini)
{
    QStringList Names;
    for (int32_t s = 0; s < Ini.SectionCount(); ++s)
        Names += Ini.GetSectionName(s);
    return Names;
}

// The keys of the first section of the name; a loaded key's name ends at
// its first "=".
QStringList KeyNames(TDIniFile& Ini, const QString& Section)
{
    QStringList Lines;
    Ini.ReadSection(Section, Lines);
    for (QString& Line : Lines)
        Line.truncate(Line.indexOf(u'='));
    return Lines;
}

// Every lookup finds the first section of its name and, in the first
// section of each name, the first key of its name.
bool LookupsFindTheFirst(TDIniFile& Ini)
{
    const QStringList Sections = SectionNames(Ini);
    for (const QString& Section : Sections) {
        const int32_t First = int32_t(Sections.indexOf(Section));
        if (Ini.GetSectionIndex(Section) != First)
            return false;
        const QStringList Keys = KeyNames(Ini, Section);
        for (const QString& Key : Keys)
            if (Ini.GetValueIndex(First, Key) != Keys.indexOf(Key))
                return false;
    }
    return true;
}

// Removes the first key of every section and every second section, each by
// name, so that repeated names move up to be the first.
void RemoveSome(TDIniFile& Ini)
{
    const QStringList Sections = SectionNames(Ini);
    for (const QString& Section : Sections)
        if (const QStringList Keys = KeyNames(Ini, Section); !Keys.isEmpty())
            Ini.DeleteValue(Section, Keys.front());
    for (qsizetype s = 0; s < Sections.size(); s += 2)
        Ini.DeleteSection(Sections[s]);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Never created: the models live in memory only.
    static const QString FileName = FuzzTempFile(QStringLiteral("never.ini"));
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));

    TDIniFile First(FileName);
    First.LoadFromText(Text);
    const QString Saved = First.SaveToText();
    const TShape Expected = ShapeOfText(Text);
    const TShape Written = ShapeOfText(Saved);
    FUZZ_CHECK(First.SectionCount() == Expected.Sections);
    FUZZ_CHECK(Written.Sections == Expected.Sections && Written.Keys == Expected.Keys);

    TDIniFile Second(FileName);
    Second.LoadFromText(Saved);
    FUZZ_CHECK(SectionNames(Second) == SectionNames(First));
    FUZZ_CHECK(Second.SaveToText() == Saved);
    FUZZ_CHECK(LookupsFindTheFirst(Second));
    RemoveSome(Second);
    FUZZ_CHECK(LookupsFindTheFirst(Second));
    FUZZ_CHECK(!QFile::exists(FileName));
    return 0;
}
