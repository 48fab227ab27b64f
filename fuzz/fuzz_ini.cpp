// The INI loader: every line starting with "[" is a section and every other
// line after the first section a key; the text saved from the model loads
// into the same model and saves to the same text.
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
    FUZZ_CHECK(!QFile::exists(FileName));
    return 0;
}
