// The command-line reader. Any line: every handler gets a value taken from
// the line itself, at most one call per piece. A line rebuilt from arguments
// the way the program rebuilds its own (quotes around those with spaces):
// each argument reaches its handler unchanged.
#include "FuzzSupport.h"
#include "files/uParams.h"

namespace {
const QString Name = QStringLiteral("Name");
QStringList NamedValues;
QStringList NumberValues;

void ReadArbitraryLine(const QString& Line)
{
    ReadCommandLine(Line);
    FUZZ_CHECK(NamedValues.size() + NumberValues.size() <= Line.count(u' '));
    for (const QString& Value : NamedValues)
        FUZZ_CHECK(Line.contains(Value));
    for (const QString& Value : NumberValues)
        FUZZ_CHECK(Line.contains(Value) && Value[0] >= u'0' && Value[0] <= u'9');
}

// One argument "-Name=<value>" per line of the text, values without quotes.
void ReadRebuiltLine(const QString& Text)
{
    const QStringList Values = QString(Text).remove(u'"').split(u'\n');
    QString Line = QStringLiteral("program");
    for (const QString& Value : Values) {
        const QString Argument = u'-' + Name + u'=' + Value;
        Line += u' ' + (Argument.contains(u' ') ? u'"' + Argument + u'"' : Argument);
    }
    ReadCommandLine(Line);
    FUZZ_CHECK(NamedValues == Values);
    FUZZ_CHECK(NumberValues.isEmpty());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    RegisterParam(Name, QStringLiteral("Named value"), [](const QString& Value) { NamedValues += Value; });
    RegisterParam(QStringLiteral("--number"), QStringLiteral("Number"),
                  [](const QString& Value) { NumberValues += Value; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    NamedValues.clear();
    NumberValues.clear();
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
    if (Data[0] & 1)
        ReadRebuiltLine(Text);
    else
        ReadArbitraryLine(Text);
    return 0;
}
