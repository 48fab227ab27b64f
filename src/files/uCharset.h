#pragma once
// Text between program strings and bytes: UTF-8, the single-byte Central
// European code pages and the conversion table between them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

enum TCharsetCode : uint8_t { ccAscii, ccWindows1250, ccIbm852, ccIso88592, ccUtf8 };
constexpr int CharsetCodeCount = ccUtf8 + 1;

extern const char* const CharsetNames[CharsetCodeCount];

// 12 rows of 128 bytes: row (Target, Source) for Target ccAscii..ccIso88592
// and Source ccWindows1250..ccIso88592 starts at (Target * 3 + Source - 1) *
// 128; entry k is the target byte for the source byte 128 + k.
constexpr int ConversionRowLength = 128;
constexpr int ConversionRowCount = 12;
extern const std::array<uint8_t, ConversionRowCount * ConversionRowLength> ConversionTable;

// The UTF-8 text of S, zero bytes included; invalid bytes become U+FFFD.
QString DecodeUtf8(QByteArrayView S);
// The same into Text behind its first At code units, reusing its memory;
// false when S held invalid bytes.
bool DecodeUtf8(QByteArrayView S, QString& Text, qsizetype At = 0);
QByteArray EncodeUtf8(QStringView S);
// An odd last byte is left out.
void Utf16LeToString(QByteArrayView S, QString& Text, qsizetype At = 0);
void ConvertCharset(QByteArray& S, TCharsetCode Source, TCharsetCode Target);

// The "ANSI" text of files, line by line: a line that is valid UTF-8 is
// UTF-8, any other line windows-1250 (files of older installations keep
// working, also where one line was edited by a newer tool). A line ends at
// CR or LF. ANSI text is written as UTF-8.
void AnsiToString(QByteArrayView S, QString& Text, qsizetype At = 0);
QString AnsiToString(QByteArrayView S);
QByteArray StringToAnsi(QStringView S);

// Decodes the line from Begin up to the first CR or LF, or End, as
// DecodeUtf8 or, with AnsiLines, as AnsiToString does, onto Out, which has
// room for End - Begin code units; moves Out behind the text and returns
// where the line stopped. Valid turns false on invalid UTF-8.
const char* DecodeLine(const char* Begin, const char* End, char16_t*& Out, bool AnsiLines, bool& Valid);
// The common line, valid UTF-8 ending with LF or CR LF before End, the same
// way onto Out; returns where the next line starts. Any other line returns
// nullptr, with Out as it was and its room written over.
const char* DecodeLineAndBreak(const char* Begin, const char* End, char16_t*& Out);

// The ways runs of text are decoded many bytes at a time: runs of ASCII
// sixteen bytes at a time, also two-byte sequences with byte shuffles, and
// both 64 bytes at a time with AVX-512. Without SSE2 every byte is decoded
// by itself.
enum TRunDecoding : uint8_t { rdAsciiRuns, rdTwoByteRuns, rdWideRuns };
constexpr int RunDecodingCount = rdWideRuns + 1;
// Decodes with Decoding, or the nearest way before it that the processor
// has, and returns the way taken: tests check each way.
TRunDecoding SetRunDecoding(TRunDecoding Decoding);
// Starts the decoders with the last way the processor has; until then they
// decode plain ASCII runs.
void InitCharset();

// The code units that fit behind the first At of Text without moving it.
inline qsizetype FreeTextRoom(const QString& Text, qsizetype At)
{
    // The string's own free space: Qt may keep some in front of the text.
    return Text.isDetached() ? Text.size() - At + Text.data_ptr().freeSpaceAtEnd() : 0;
}
// Moves Text's first At code units to memory with room for Units more.
void GrowTextRoom(QString& Text, qsizetype At, qsizetype Units);
// Memory for Units code units behind the first At of Text, which it keeps,
// so that text is decoded in place; Text owns it alone. The caller sets
// Text's size once it is written (see SetTextSize).
inline char16_t* TextRoom(QString& Text, qsizetype At, qsizetype Units)
{
    if (FreeTextRoom(Text, At) < Units)
        GrowTextRoom(Text, At, Units);
    return reinterpret_cast<char16_t*>(Text.data()) + At;
}
// Sets the size of Text, whose room from TextRoom holds Size code units and
// the terminating zero behind them: QString::resize is a library call, which
// costs more than a short line's decoding.
inline void SetTextSize(QString& Text, qsizetype Size)
{
    Text.data_ptr().size = Size;
    Text.data_ptr().data()[Size] = u'\0';
}
