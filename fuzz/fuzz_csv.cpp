// The CSV reader: records keep their column count, hold no line breaks and
// end with the text; records written back quoted read back the same.
#include "FuzzSupport.h"
#include "lang/uCSVFile.h"

#include <QList>

namespace {
using TRecords = QList<QStringList>;

// Reads to the end, using the step of LineIndex to tell a record from a call that found none. Such
// a call is accepted only if it left the index alone and reached the end, so the loop can't spin
// without progress.
TRecords ReadRecords(TCSVFile& File, const QString& FileName, qsizetype TextSize)
{
    FUZZ_CHECK(File.Open(FileName));
    TRecords Records;
    while (!File.Eof()) {
        const int32_t Before = File.LineIndex();
        const QStringList Fields = File.ReadLine();
        // A record needs a line of its own.
        FUZZ_CHECK(Records.size() <= TextSize);
        if (File.LineIndex() == Before + 1)
            Records += Fields;
        else
            FUZZ_CHECK(File.LineIndex() == Before && File.Eof());
    }
    return Records;
}

// Low byte first after the mark: U+0159 becomes 59 01.
QByteArray Utf16LeWithBom(const QString& Text)
{
    QByteArray Bytes("\xFF\xFE", 2);
    for (const QChar C : Text) {
        Bytes += char(C.unicode() & 0xFF);
        Bytes += char(C.unicode() >> 8);
    }
    return Bytes;
}

// Every field quoted, so separators, quotes and a leading "#" stay data.
QByteArray WriteRecords(const TRecords& Records)
{
    QString Text;
    for (const QStringList& Fields : Records) {
        QStringList Quoted;
        // A field a"b is written as "a""b", and an empty one as "".
        for (const QString& Field : Fields)
            Quoted += u'"' + QString(Field).replace(u'"', QStringLiteral("\"\"")) + u'"';
        Text += Quoted.join(u',') + u'\n';
    }
    return Utf16LeWithBom(Text);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    // The first byte sets up the reader and the rest is the file: 0x83 is 131, so one column (131
    // % 5) with AcceptRemark on.
    const int32_t ColumnCount = Data[0] % 5;
    const QByteArray Bytes = FuzzBytes(Data + 1, Size - 1);

    static const QString Input = FuzzTempFile(QStringLiteral("input.csv"));
    static const QString Output = FuzzTempFile(QStringLiteral("output.csv"));
    FuzzWriteFile(Input, Bytes);

    TCSVFile File(ColumnCount);
    File.AcceptRemark = Data[0] & 0x80;
    const TRecords Records = ReadRecords(File, Input, Bytes.size());
    for (const QStringList& Fields : Records) {
        // With 0 columns a record may have any number of fields but at least one.
        FUZZ_CHECK(ColumnCount == 0 ? !Fields.isEmpty() : Fields.size() == ColumnCount);
        for (const QString& Field : Fields)
            FUZZ_CHECK(!Field.contains(u'\n') && !Field.contains(u'\r'));
    }
    // Reading past the end must still give a full record of empty fields, or an empty list for 0
    // columns.
    FUZZ_CHECK(File.ReadLine() == QStringList(ColumnCount));

    if (ColumnCount == 0) {
        FuzzWriteFile(Output, WriteRecords(Records));
        TCSVFile Again(0);
        // N input bytes let at most N + 1 records through the first reading, so a limit of 2N + 2
        // can't stop a correct second one.
        FUZZ_CHECK(ReadRecords(Again, Output, Bytes.size() * 2 + 2) == Records);
    }
    return 0;
}
