// The UTF-8 decoder: it agrees with Qt's decoder on what is valid and on the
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
    QByteArray Bytes = FuzzBytes(Data, Size);
    QString Text;
    const bool Valid = DecodeUtf8(Bytes, Text);
    FUZZ_CHECK(Text == DecodeUtf8(QByteArrayView(Bytes)));

    // The text ends at the first zero byte.
    if (const qsizetype Zero = Bytes.indexOf('\0'); Zero >= 0)
        Bytes.truncate(Zero);
    QStringDecoder Reference(QStringDecoder::Utf8,
                             QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString Expected = Reference.decode(Bytes);
    FUZZ_CHECK(Valid == !Reference.hasError());
    if (Valid)
        FUZZ_CHECK(Text == Expected);

    const QByteArray Encoded = EncodeUtf8(Text);
    const QString Again = DecodeUtf8(Encoded);
    FUZZ_CHECK(Again == Text);
    FUZZ_CHECK(EncodeUtf8(Again) == Encoded);
    return 0;
}
