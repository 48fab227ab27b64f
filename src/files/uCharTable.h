#pragma once
// The kinds of characters that the framework's scanners tell apart.

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

enum TCharType : uint8_t {
    ctLetter, ctLastLetter, ctBlank, ctReturn, ctDollar, ctIllegal, ctNumber, ctNumberPrefix, ctPlus, ctMinus,
    ctExp, ctMul, ctDiv, ctOpen, ctClose, ctPoint, ctComma, ctSemicolon, ctPercent
};

using TCharTable = std::array<TCharType, 256>;

constexpr void FillCharTable(TCharTable& Table)
{
    for (int c = 0; c < 256; ++c) {
        TCharType Type = ctIllegal;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            Type = ctLetter;
        else if (c >= '0' && c <= '9')
            Type = ctNumber;
        else
            switch (c) {
            case '\t': case ' ': Type = ctBlank; break;
            case '\n': case '\r': Type = ctReturn; break;
            case '#': case '$': Type = ctNumberPrefix; break;
            case '%': Type = ctPercent; break;
            case '(': Type = ctOpen; break;
            case ')': Type = ctClose; break;
            case '*': Type = ctMul; break;
            case '+': Type = ctPlus; break;
            case ',': Type = ctComma; break;
            case '-': Type = ctMinus; break;
            case '.': Type = ctPoint; break;
            case '/': Type = ctDiv; break;
            case ';': Type = ctSemicolon; break;
            case '^': Type = ctExp; break;
            default: break;
            }
        Table[size_t(c)] = Type;
    }
}

// Filled before the program starts, read only afterwards; users that need
// another classification change a copy.
extern const TCharTable StandardCharTable;

inline TCharType GetCharType(QChar C, const TCharTable& Table)
{
    return C.unicode() > 255 ? ctIllegal : Table[C.unicode()];
}

// Only a to z change: names and keys compare alike whatever the locale.
inline QChar UpperAscii(QChar C) { return C >= u'a' && C <= u'z' ? QChar(C.unicode() - 32) : C; }

inline QString UpperAscii(QString Text)
{
    for (QChar& C : Text)
        C = UpperAscii(C);
    return Text;
}
