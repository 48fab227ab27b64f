// Conversion of an old-format log: the header, then one entry of three
// fields for every non-empty old line, its date-time coming back unchanged
// from the escaped first field.
#include "FuzzSupport.h"
#include "files/uEscape.h"
#include "files/uLog.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Old = FuzzUtf16(Data, Size);
    const QString Converted = ConvertOldLogText(Old);
    FUZZ_CHECK(Converted.startsWith(LogHeaderLine));
    FUZZ_CHECK(!IsOldLogText(Converted));

    // Not split by a regular expression: those need valid UTF-16.
    const QStringList OldLines = QString(Old).replace(u'\r', u'\n').split(u'\n', Qt::SkipEmptyParts);
    QStringList Entries = Converted.sliced(LogHeaderLine.size()).split(QStringLiteral("\r\n"));
    FUZZ_CHECK(Entries.takeLast().isEmpty());
    FUZZ_CHECK(Entries.size() == OldLines.size());
    for (qsizetype i = 0; i < Entries.size(); ++i) {
        const QStringList Fields = Entries[i].split(u'\t');
        FUZZ_CHECK(Fields.size() == 3 && Fields[1] == QStringLiteral("I"));
        FUZZ_CHECK(!Entries[i].contains(u'\r') && !Entries[i].contains(u'\n'));
        const qsizetype Tab = OldLines[i].indexOf(u'\t');
        FUZZ_CHECK(RemoveEscape(Fields[0]) == (Tab < 0 ? QString() : OldLines[i].mid(Tab + 1)));
    }
    return 0;
}
