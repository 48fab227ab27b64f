// Text files through TFile: the byte order mark chooses the charset, lines
// end with the file, hold no line breaks, and lines written in UTF-8 or
// UTF-16LE read back the same.
#include "FuzzSupport.h"
#include "files/uFile.h"

#include <QList>

namespace {
// The charset whose mark starts the bytes first in recognition order.
TFileCharset MarkedCharset(const QByteArray& Bytes)
{
    for (int c = fcUTF8; c < FileCharsetCount; ++c) {
        const std::string_view Mark = ByteOrderMarks[size_t(c)];
        if (Bytes.startsWith(QByteArrayView(Mark.data(), qsizetype(Mark.size()))))
            return TFileCharset(c);
    }
    return fcAnsi;
}

bool Readable(TFileCharset Charset) { return Charset == fcAnsi || Charset == fcUTF8 || Charset == fcUTF16LE; }

QStringList ReadLines(const QString& FileName, TFileCharset& Charset)
{
    TFile File;
    FUZZ_CHECK(File.Open(FileName, fmReadOnly));
    Charset = File.Charset;
    QStringList Lines;
    QString Line;
    while (!File.Eof()) {
        FUZZ_CHECK(Lines.size() <= File.FileSize());
        File.Readln(Line);
        if (!Readable(Charset))
            return {};
        FUZZ_CHECK(!Line.contains(u'\n') && !Line.contains(u'\r'));
        Lines += Line;
    }
    FUZZ_CHECK(File.Close());
    return Lines;
}

void WriteLines(const QString& FileName, TFileCharset Charset, const QStringList& Lines)
{
    TFile File;
    File.Charset = Charset;
    // In place: the synced copy of a protected rewrite adds nothing to what
    // is checked here and would slow every run down.
    File.SetProtection(false);
    FUZZ_CHECK(File.Open(FileName, fmRewrite));
    for (const QString& Line : Lines)
        FUZZ_CHECK(File.Writeln(Line));
    FUZZ_CHECK(File.Close());
}

// UTF-8 holds any text but lone surrogates, and a zero ends the text.
bool FitsUtf8(const QStringList& Lines)
{
    for (const QString& Line : Lines)
        if (Line.contains(QChar(0)) || !QStringView(Line).isValidUtf16())
            return false;
    return true;
}

void CheckRewritten(const QString& FileName, TFileCharset Charset, const QStringList& Lines)
{
    WriteLines(FileName, Charset, Lines);
    TFileCharset Read;
    FUZZ_CHECK(ReadLines(FileName, Read) == Lines);
    FUZZ_CHECK(Read == Charset);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const QString Input = FuzzTempFile(QStringLiteral("input.txt"));
    static const QString Output = FuzzTempFile(QStringLiteral("output.txt"));
    const QByteArray Bytes = FuzzBytes(Data, Size);
    FuzzWriteFile(Input, Bytes);

    TFileCharset Charset;
    const QStringList Lines = ReadLines(Input, Charset);
    FUZZ_CHECK(Charset == MarkedCharset(Bytes));
    if (!Readable(Charset))
        return 0;
    CheckRewritten(Output, fcUTF16LE, Lines);
    if (FitsUtf8(Lines))
        CheckRewritten(Output, fcUTF8, Lines);
    return 0;
}
