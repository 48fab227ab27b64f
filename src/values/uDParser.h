#pragma once
// The framework's tokenizer and expression parser. It reads a text held in
// memory, splits it into tokens and evaluates arithmetic expressions through
// the function namespace. Problems become messages with line and column; the
// parser never stops on an error and always yields a value.

#include "files/uCharTable.h"
#include "messages/uParserMsg.h"
#include "values/uInputFormat.h"
#include "values/uVector.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

// A short name kept inside a node, so that a node needs no text allocation.
struct TFunctionName {
    static constexpr int MaxLength = 15;
    uint8_t Length = 0;
    char Chars[MaxLength] = {};

    QLatin1String View() const { return QLatin1String(Chars, Length); }
};

// A node of an expression tree: a number node holds Num, a function node its
// arguments, of which any may be absent (unary minus has no left operand).
struct TNode;
using PNode = TNode*;
struct TNode {
    TFunctionName UnitName;
    TFunctionName Operation;
    long double Num = 0;
    std::vector<PNode> Args;

    bool IsNumber() const;
    int32_t ArgCount() const { return int32_t(Args.size()); }
};

// Absent nodes give the empty vector.
TVector EvaluateNode(const TNode* Node);

struct TFunction;

class TDParser {
public:
    // Parses Size characters at Buffer; the caller keeps them alive.
    TDParser(const QChar* Buffer, int32_t Size);
    explicit TDParser(const QString& Line);
    // Reads the whole file as text; a file that cannot be read is reported
    // and parsed as an empty text.
    static std::unique_ptr<TDParser> CreateFromFile(const QString& FileName);
    // Adds what was left unread to Messages.
    ~TDParser();
    TDParser(const TDParser&) = delete;
    TDParser& operator=(const TDParser&) = delete;

    uint32_t BufferIndex() const { return uint32_t(BufRI); }
    uint32_t BufferSize() const { return uint32_t(BufRC); }
    uint32_t LineIndex() const { return uint32_t(LinesL); }

    // Tokens.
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

    // Expressions.
    // The nodes it builds belong to this parser and live until the next
    // ReadFA or the parser's end.
    PNode NodeE(PNode Node);
    long double ReadFA(long double MinVal, long double DefVal, long double MaxVal);
    // The root of the expression the last ReadFA read, if it built one.
    const TNode* Tree() const { return FTree; }
    int32_t ReadSG(int32_t MinVal, int32_t DefVal, int32_t MaxVal);
    // A plain signed decimal integer, without expressions or messages.
    int32_t ReadSGFast(int32_t MinVal, int32_t DefVal, int32_t MaxVal);
    // A duration in milliseconds: «1:30», «2.5» (seconds) or «1:02:03».
    uint32_t ReadMs(uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal);
    long double TokenFloat();
    int32_t TokenInt();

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

private:
    bool MatchesAt(int32_t Index, const QString& S) const;
    TCharType CharClass(QChar C) const;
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

    PNode NodeTerm();
    PNode NodeFactor();
    PNode NodePrimary();
    PNode NodeFunction(const TFunction& Function);
    PNode NodeBracket();
    void ReadArguments(PNode Node);
    static bool IsInfixOperator(QStringView Name);
    PNode NewNode(QStringView Name, int32_t ArgCount);
    PNode NewNumber(long double Value);
    PNode NewOperation(QStringView Name, PNode Left, PNode Right);
    PNode NewUnary(QStringView Name, PNode Argument);
    // Ends parsing of hostile input: the rest of the text is skipped and no
    // further message is added.
    void GiveUp(const QString& Reason);
    bool ArgumentListFollows() const;
    long double InRange(long double Value, long double MinVal, long double MaxVal);

    int32_t FMarkLine = 0; // the line where the open string or comment began
    int32_t FNesting = 0;
    int32_t FNodeCount = 0;
    // Every node of this parser, so that nothing is left behind when an
    // exception passes; a deque keeps their addresses as it grows.
    std::deque<TNode> FNodes;
    PNode FTree = nullptr;
    bool FGaveUp = false;
};
