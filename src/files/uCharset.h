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
// The same into Text, reusing its memory; false when S held invalid bytes.
bool DecodeUtf8(QByteArrayView S, QString& Text);
QByteArray EncodeUtf8(QStringView S);
// An odd last byte is left out.
void Utf16LeToString(QByteArrayView S, QString& Text);
void ConvertCharset(QByteArray& S, TCharsetCode Source, TCharsetCode Target);

// The "ANSI" text of files, line by line: a line that is valid UTF-8 is
// UTF-8, any other line windows-1250 (files of older installations keep
// working, also where one line was edited by a newer tool). A line ends at
// CR or LF. ANSI text is written as UTF-8.
void AnsiToString(QByteArrayView S, QString& Text);
QString AnsiToString(QByteArrayView S);
QByteArray StringToAnsi(QStringView S);
