// The UTF-8 and ANSI decoder: it agrees with Qt's decoder on what is valid and on the
// text of valid bytes, and decoding what it encodes changes nothing more.
#include "FuzzSupport.h"
#include "files/uCharset.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Bytes = FuzzBytes(Data, Size);
    QString Text;
    const bool Valid = DecodeUtf8(Bytes, Text);
    FUZZ_CHECK(Text == DecodeUtf8(QByteArrayView(Bytes)));

    QStringDecoder Reference(QStringDecoder::Utf8,
                             QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString Expected = Reference.decode(Bytes);
    FUZZ_CHECK(Valid == !Reference.hasError());
    if (Valid)
        FUZZ_CHECK(Text == Expected);

    // ANSI text is decoded line by line: valid UTF-8, else windows-1250.
    QString Lines;
    qsizetype LineStart = 0;
    for (qsizetype i = 0; i <= Bytes.size(); ++i)
        if (i == Bytes.size() || Bytes[i] == '\n' || Bytes[i] == '\r') {
            QByteArray Line = Bytes.mid(LineStart, i - LineStart);
            if (!Line.isValidUtf8())
                ConvertCharset(Line, ccWindows1250, ccUtf8);
            Lines += DecodeUtf8(Line);
            if (i < Bytes.size())
                Lines += QLatin1Char(Bytes[i]);
            LineStart = i + 1;
        }
    FUZZ_CHECK(AnsiToString(Bytes) == Lines);

    const QByteArray Encoded = EncodeUtf8(Text);
    const QString Again = DecodeUtf8(Encoded);
    FUZZ_CHECK(Again == Text);
    FUZZ_CHECK(EncodeUtf8(Again) == Encoded);
    return 0;
}
