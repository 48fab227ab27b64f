#pragma once
// The framework's tokenizer: it reads a text held in memory and splits it
// into tokens (numbers in every base and format, identifiers, strings,
// symbols, comments). Problems become messages with line and column; it
// never stops on an error.

#include "files/uCharTable.h"
#include "messages/uParserMsg.h"
#include "values/uInputFormat.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <string>

enum TCommentMark : uint8_t { maNone, maString, maLocal, maGlobalP, maGlobalA };

enum TInput : uint8_t {
    itUnknown, itEmpty, itEOI, itReturn, itSpaceTab, itDollar, itPercent, itIdent, itInteger, itReal, itChar,
    itString, itPlus, itMinus, itMul, itDiv, itPower, itPower2, itLeftParenthesis, itRightParenthesis,
    itLeftSquareBracket, itRightSquareBracket, itLeftCurlyBracket, itRightCurlyBracket, itLess, itGreater,
    itEqual, itComma, itSemicolon, itPeriod, itColon, itExclamation, itQuote, itNotSign, itAssign
};
constexpr int InputTypeCount = itAssign + 1;

// The name of each token kind in "expected" messages.
extern const std::array<const char*, InputTypeCount> InputTypeNames;

constexpr int ParserMessageCount = 51;
extern const std::array<const char*, ParserMessageCount> ParserMessageTexts;

// The messages the readers add, as indexes into ParserMessageTexts.
enum TParserMessageId : int32_t {
    meRange = 11, meParameterCount = 14, meNumber = 15, meUnterminatedString = 16, meIllegalCharacter = 17,
    meExpressionExpected = 19, meStringExpected = 20, meCommaOrSemicolon = 21, meExpected = 23,
    meUndeclared = 26, meSemicolon = 28, meColon = 31, mePeriod = 40, meOpenComment = 41,
    meEndOfFile = 42, meUnusedChars = 43, meTooManyErrors = 49
};


inline constexpr long double MaxExtended = 1.1e4932L;
// The nearest 32-bit integer, the range's end beyond it.
int32_t SaturatedInt32(long double X);

class TTokenizer {
public:
    // Reads Size characters at Buffer; the caller keeps them alive.
    TTokenizer(const QChar* Buffer, int32_t Size);
    explicit TTokenizer(const QString& Line);
    // Adds what was left unread to Messages.
    ~TTokenizer();
    TTokenizer(const TTokenizer&) = delete;
    TTokenizer& operator=(const TTokenizer&) = delete;

    uint32_t BufferIndex() const { return uint32_t(BufRI); }
    uint32_t BufferSize() const { return uint32_t(BufRC); }
    uint32_t LineIndex() const { return uint32_t(LinesL); }

    void ReadInput();
    QString NextToken();
    int32_t SourcePos() const { return BufRI; }
    bool Compare(const QString& S);
    void SkipBlanks();
    void Skip(int32_t CharCount);
    void SkipLine();
    void ReadToChar(QChar C);
    void ReadToString(const QString& S);
    void ReadToNewLine();
    void NextLine();
    bool ReadInputType(TInput I);
    QString ReadConstS();
    void ReadSemicolon();
    void ReadCommaSemicolon();
    void ReadPeriod();
    void ReadColon();
    int32_t GetInt();
    int32_t GetIntE();
    QString GetStr();
    double GetDate();
    bool TokenSymbolIs(const QString&) const { return false; }
    void LetterCharTable();

    void AddMes(int32_t MesId, const QStringList& Params = {});

    // Fields.
    uint32_t StartBufRI = 0;
    TCommentMark Marks = maNone;
    QString BufString;
    const QChar* BufR = nullptr;
    int32_t BufRI = 0;
    int32_t BufRC = 0;
    int32_t LineStart = 0;
    int32_t LinesL = 0;
    bool LineBegin = true;
    int32_t BracketDepth = 0;
    bool FTerminated = false;
    TInputFormat InputFormat = ifIO;
    TParserMessages* Messages = nullptr;
    TCharTable CharTable;
    TInput InputType = itEmpty;
    QString Id;
    long double InReal = 0;
    int32_t InInteger = 0;
    bool EnableMarks = false;
    bool EnableString = false;
    bool EnableReturn = false;
    bool FloatNumber = true;
    int32_t EnableSpace = 0;
    QString StringSep = QStringLiteral("'");
    QString LineMark = QStringLiteral("//");
    QString GlobalMarkS0 = QStringLiteral("{");
    QString GlobalMarkF0 = QStringLiteral("}");
    QString GlobalMarkS1 = QStringLiteral("(*");
    QString GlobalMarkF1 = QStringLiteral("*)");
    int32_t MaxIdentSize = 0x7FFFFFFF;
    QString DecimalSep = QStringLiteral(".");
    QString ThousandSep = QStringLiteral(",");
    // The regional minus sign ("\u2212", or "-" with a direction mark), read as
    // "-"; empty when only "-" is one.
    QString NegativeSign;
    // A separator of clock fields read like ":" inside a number («1.05.03»);
    // empty when only ":" is one.
    QString TimeSep;

protected:
    TCharType CharClass(QChar C) const;
    // Ends parsing of hostile input: the rest of the text is skipped and no
    // further message is added.
    void GiveUp(const QString& Reason);
    bool GaveUp() const { return FGaveUp; }

private:
    bool MatchesAt(int32_t Index, const QString& S) const;
    void SetId(int32_t From);
    void LineEnd();
    bool ReadStringSep();
    bool ReadMark();
    void ReadSymbol();
    void ReadIdentifier();
    void ReadNumber();
    struct TMantissa {
        long double Value = 0;
        // The mantissa as decimal text ("-12.5"), when it is a plain decimal
        // number that an exponent may join.
        std::string Plain;
    };
    TMantissa ReadMantissa(int Base);
    void ApplyExponent(long double& Value, const std::string& Plain, long double Exponent);
    bool ExpectToken(bool Found, int32_t MesId);


    int32_t FMarkLine = 0; // the line where the open string or comment began
    bool FGaveUp = false;
};
