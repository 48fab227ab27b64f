/*
 * Cuts a character buffer into tokens. ReadInput moves BufRI forward and leaves the kind of the
 * token in InputType, its text in Id and a number's value in InReal and InInteger; the helpers
 * that expect or fetch one token judge that current token before reading on, so one must have been
 * read before they are called. Marks holds an open string or comment, even between calls, while
 * LinesL and LineStart follow the line ends to place messages. AddMes is silent without Messages,
 * and the destructor reports unread input or an unclosed string or block comment.
 */
#include "values/uTokenizer.h"

#include "values/uDateTime.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"
#include "values/uVector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

// Indexed by TInput, so the order must follow that enumeration. ReadInputType decodes the names as
// UTF-8 because the not sign lies outside ASCII.
const std::array<const char*, InputTypeCount> InputTypeNames = {
    "Unknown", "", "end of input", "end of line", "space", "$", "%", "identifier", "Integer", "Real", "Char",
    "string", "+", "-", "*", "/", "^", "**", "(", ")", "[", "]", "{", "}", "<", ">", "=", ",", ";", ".", ":", "!",
    "\"", "\u00AC", ":="};

// Indexed by message id. The first entry is a bare placeholder, through which GiveUp passes its
// reason.
const std::array<const char*, ParserMessageCount> ParserMessageTexts = {
    "%1", "Unit '%1' successfully compiled", "Program '%1' successfully compiled", "%1",
    "Insert 'Space' before '%1'", "Insert 'Space' after '%1'", "'Space' to 'Tab' in start of line",
    "'Tab' to 'Space' in middle of line", "Remove 'blanks' after %1", "Identifier '%1' case mishmash '%2'",
    "Empty command", "%1", "Variable '%1' is declared but never used in '%2'",
    "Text after final 'END.' - ignored by compiler", "Illegal number of parameters (%1)", "%1",
    "Unterminated string", "Illegal character in input file: '%1'", "Identifier expected but '%1' found",
    "Expression expected but '%1' found", "string constant expected but identifier '%1' found",
    "',' or ';' expected but identifier '%1' found", "',' or ':' expected but identifier '%1' found",
    "'%1' expected but '%2' found", "Internal error: %1", "Ordinal variable expected but '%1' found",
    "Undeclared identifier '%1'", "Missing operator or semicolon", "';' expected but '%1' found",
    "Identifier redeclared: '%1", "Program or unit '%1' recursively uses itself", "':' expected but '%1' found",
    "Statements not allowed in interface part", "'begin' expected but '%1' found",
    "Declaration expected but '%1' found", "Program identifier '%1' does not match file name",
    "'program' expected but identifier '%1' found", "Unit identifier '%1' does not match file name",
    "'unit' expected but identifier '%1' found", "'interface' expected but identifier '%1' found",
    "'.' expected but '%1'", "Unexpected end of file in comment started on line %1",
    "Statement expected but end of file found", "Line too long, unused chars",
    "Previous declaration of '%1' was not marked width then 'overload' directive'", "%1",
    "Could not compile used unit '%1'", "Could not compile program '%1'", "File not found: '%1'",
    "Compilation terminated; too many errors", "Compile terminated by user"};

namespace {
// The largest power of ten in the range of an 80-bit extended value. ApplyExponent clamps to it,
// which keeps the power finite and the exponent within int32_t.
constexpr int32_t MaxExponent = 4932;
// Text typed into a field never comes near this; it keeps hostile input from
// burying the field under messages.
constexpr int32_t TooManyMessages = 100;

// Some regions group digits with one of these two characters; ReadMantissa then takes a typed
// ordinary space as a group separator too.
bool IsNoBreakSpace(const QString& S) { return S == QChar(0x00A0) || S == QChar(0x202F); }

// The nearest extended value of a decimal text; none when it is not one or
// lies beyond the extended range.
std::optional<long double> DecimalValue(const std::string& Text)
{
    long double Value = 0;
    const auto Result = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // from_chars stops at the first character it cannot use, so the end pointer is checked as
    // well. An empty text or a lone "-" gives no value, and the callers fall back on their own
    // arithmetic.
    if (Result.ec != std::errc() || Result.ptr != Text.data() + Text.size())
        return std::nullopt;
    return Value;
}

// "%1" and "%2" replaced in one pass, so a parameter that itself holds "%2"
// stays as typed.
QString FillParams(const QString& Text, const QStringList& Params)
{
    QString Result;
    for (qsizetype p = 0; p < Text.size(); ++p) {
        const bool Placeholder = Text[p] == u'%' && p + 1 < Text.size() && (Text[p + 1] == u'1' || Text[p + 1] == u'2');
        const qsizetype Index = Placeholder ? Text[p + 1].unicode() - u'1' : -1;
        // A placeholder without a parameter stays in the text: with one parameter, "%2" has index
        // 1 and is copied as it stands.
        if (Index >= 0 && Index < Params.size()) {
            Result += Params[Index];
            ++p;
        } else
            Result += Text[p];
    }
    return Result;
}
} // namespace

int32_t SaturatedInt32(long double X)
{
    // Clamped while still 64 bits wide, since narrowing first would wrap: 3000000000 becomes
    // 2147483647.
    return int32_t(std::clamp<int64_t>(RoundToInt64(X), std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Construction.

TTokenizer::TTokenizer(const QChar* Buffer, int32_t Size)
    : BufR(Buffer), BufRC(std::max(Size, 0)), CharTable(StandardCharTable)
{
}

// BufString holds the line, so BufR stays valid after the caller's string is gone. The constructor
// above borrows its buffer, which must outlive the tokenizer.
TTokenizer::TTokenizer(const QString& Line) : BufString(Line), CharTable(StandardCharTable)
{
    BufR = BufString.constData();
    BufRC = int32_t(std::min<qsizetype>(BufString.size(), std::numeric_limits<int32_t>::max()));
}

// The closing check of a parse. Messages must still exist at this point if it is set.
TTokenizer::~TTokenizer()
{
    if (!Messages)
        return;
    if (BufRI > BufRC)
        AddMes(meEndOfFile);
    // Reaching the end of the buffer is not enough: the last token must have been consumed too, so
    // that InputType is itEOI. GetInt on «5» does this by reading on after the number.
    if (InputType != itEOI || BufRI < BufRC)
        AddMes(meUnusedChars);
    // A line comment may end with the text; a string or block comment may not.
    if (Marks == maString || Marks == maGlobalP || Marks == maGlobalA)
        AddMes(meOpenComment, {NumberToText(FMarkLine + 1)});
}

// Messages.

void TTokenizer::AddMes(int32_t MesId, const QStringList& Params)
{
    if (!Messages || FGaveUp || MesId < 0 || MesId >= ParserMessageCount)
        return;
    // Translated before filling: the filled pieces are the user's own text.
    QString Text = FillParams(TranslateText(QLatin1String(ParserMessageTexts[size_t(MesId)])), Params);
    // The hexadecimal code identifies characters that look alike or cannot be seen: «é» adds "
    // ($E9)".
    if (MesId == meIllegalCharacter && !Id.isEmpty())
        Text += QStringLiteral(" ($") + QString::number(Id[0].unicode(), 16).toUpper() + u')';
    const int32_t Column = BufRI - LineStart;
    // The marked range ends at the read position and is as long as Id: three characters ending at
    // column 7 give 4 to 7. Just after a line end the column is 0 while Id may still hold text, so
    // the start is held at 0 instead of wrapping as an unsigned number.
    const uint32_t X0 = uint32_t(std::max<qsizetype>(Column - Id.size(), 0));
    const uint32_t X1 = uint32_t(std::max(Column, 0));
    Messages->Add(0, uint32_t(LinesL), X0, X1, Text, mlError);
    // FTerminated is set so that the closing message is added once, however many later calls find
    // the count at the limit.
    if (Messages->Count() >= TooManyMessages && !FTerminated) {
        FTerminated = true;
        Messages->Add(0, uint32_t(LinesL), X0, X1, TranslateText(QLatin1String(ParserMessageTexts[meTooManyErrors])),
                      mlFatalError);
    }
}

void TTokenizer::GiveUp(const QString& Reason)
{
    // The reason goes first, because AddMes drops everything once FGaveUp is set. Moving to the
    // end with itEOI then stops loops that read until the end of input.
    AddMes(0, {Reason});
    FGaveUp = true;
    BufRI = BufRC;
    InputType = itEOI;
    Id.clear();
}

// Characters.

bool TTokenizer::MatchesAt(int32_t Index, const QString& S) const
{
    // An empty string matches nowhere, so an unset mark or separator switches its feature off. The
    // length test also allows an index at or past the end of the buffer.
    const qsizetype Length = S.size();
    if (Length == 0 || Index + Length > BufRC)
        return false;
    if (Length == 1)
        return BufR[Index] == S[0];
    return QStringView(BufR + Index, Length) == S;
}

TCharType TTokenizer::CharClass(QChar C) const { return GetCharType(C, CharTable); }

// Copies from From up to BufRI, so BufRI must already stand behind the token.
void TTokenizer::SetId(int32_t From) { Id.setUnicode(BufR + From, BufRI - From); }

void TTokenizer::LineEnd()
{
    // CR LF counts as one line end, a lone CR or LF as one each. The caller makes sure that a
    // character is left at BufRI.
    if (BufR[BufRI] == u'\r' && BufRI + 1 < BufRC && BufR[BufRI + 1] == u'\n')
        ++BufRI;
    ++BufRI;
    ++LinesL;
    LineBegin = true;
    LineStart = BufRI;
}

// After this call operators and punctuation no longer split words: «a+b» is one identifier.
// Blanks, line ends and digits keep their classes.
void TTokenizer::LetterCharTable()
{
    CharTable.fill(ctLetter);
    CharTable['\t'] = CharTable[' '] = ctBlank;
    CharTable['\n'] = CharTable['\r'] = ctReturn;
    for (int c = '0'; c <= '9'; ++c)
        CharTable[c] = ctNumber;
}

// Tokens.

void TTokenizer::ReadInput()
{
    Id.resize(0);
    InReal = 0;
    InInteger = 0;
    InputType = itEmpty;
    if (BufRI >= BufRC) {
        InputType = itEOI;
        return;
    }
    // Taken before blanks and comments are skipped, so it marks where the call began, not the
    // first character of the token.
    StartBufRI = uint32_t(BufRI);
    bool BlankSeen = false; // a blank or line end read by this call
    while (BufRI < BufRC) {
        const QChar C = BufR[BufRI];
        const TCharType Class = CharClass(C);
        if (Class == ctBlank && Marks == maNone) {
            // From 2 on, a run of blanks is one token, and Id holds just its first character.
            if (EnableSpace >= 2) {
                Id = C;
                while (BufRI < BufRC && CharClass(BufR[BufRI]) == ctBlank)
                    ++BufRI;
                InputType = itSpaceTab;
                return;
            }
            if (EnableSpace == 1) {
                // With 1, a single blank merely separates, and each further one stands for an
                // empty field: «a b» gives two tokens, while a second blank between them puts one
                // itSpaceTab in the middle. The second blank is left unread, to start the next
                // call.
                if (BlankSeen)
                    return;
                BlankSeen = true;
                InputType = itSpaceTab;
            }
            ++BufRI;
            continue;
        }
        if (Class == ctReturn) {
            // A separator directly before a line end means an empty last field. The line end stays
            // unread for the next call, and GetIntE turns the itEmpty into 0.
            if (EnableSpace == 1 && BlankSeen) {
                InputType = itEmpty;
                return;
            }
            LineEnd();
            if (Marks == maString) {
                // The string's text so far stays the token.
                Marks = maNone;
                AddMes(meUnterminatedString);
                return;
            }
            if (Marks == maLocal)
                Marks = maNone;
            if (EnableSpace == 1) {
                BlankSeen = true;
                InputType = itSpaceTab;
            } else
                InputType = itReturn;
            // Without EnableReturn the loop goes on, and the next token overwrites the kind set
            // here.
            if (EnableReturn)
                return;
            continue;
        }
        LineBegin = false;
        // Inside a comment the string separator is ordinary text. Inside a string this test comes
        // before the marks, so the closing separator is seen first.
        if (EnableString && MatchesAt(BufRI, StringSep) && Marks != maLocal && Marks != maGlobalP
            && Marks != maGlobalA) {
            if (ReadStringSep())
                return;
            continue;
        }
        if (EnableMarks && ReadMark())
            continue;
        if (Marks == maNone) {
            // The regional minus may be longer than one character or classed as a letter in
            // CharTable, so it is tested before the class is used. The class test further down
            // relies on the order of TCharType: whatever lies above ctLastLetter is a symbol.
            if (MatchesAt(BufRI, NegativeSign)) {
                const int32_t From = BufRI;
                BufRI += int32_t(NegativeSign.size());
                InputType = itMinus;
                SetId(From);
            } else if (Class == ctNumber || Class == ctNumberPrefix)
                ReadNumber();
            else if (Class > ctLastLetter)
                ReadSymbol();
            else
                ReadIdentifier();
            return;
        }
        if (Marks == maString)
            Id += C;
        ++BufRI;
    }
    // The text ended inside a string. What was gathered is still returned as the token, and Marks
    // stays maString for the destructor to report.
    if (Marks == maString) {
        if (Id.size() == 1)
            InputType = itChar;
        return;
    }
    // Only blanks, line ends or comments were left.
    InputType = itEOI;
}

// Returns true when the string is complete; false after an opening or a doubled separator, where
// ReadInput has to go on collecting.
bool TTokenizer::ReadStringSep()
{
    const int32_t Length = int32_t(StringSep.size());
    if (Marks == maNone) {
        Marks = maString;
        FMarkLine = LinesL;
        InputType = itString;
        BufRI += Length;
        return false;
    }
    // A doubled separator stands for itself: with an apostrophe as separator, «'it''s'» gives
    // «it's».
    if (MatchesAt(BufRI + Length, StringSep)) {
        Id += StringSep;
        BufRI += 2 * Length;
        return false;
    }
    BufRI += Length;
    Marks = maNone;
    if (Id.size() == 1)
        InputType = itChar;
    return true;
}

bool TTokenizer::ReadMark()
{
    // Comments do not nest: inside one, no opening mark is recognised, and each block kind ends
    // with its own closing mark.
    const bool Open = Marks == maNone || Marks == maString;
    const auto Take = [&](const QString& Mark, TCommentMark NewMarks) {
        BufRI += int32_t(Mark.size());
        // Inside a string the mark is only dropped from its text.
        if (Marks != maString) {
            Marks = NewMarks;
            FMarkLine = LinesL;
        }
        return true;
    };
    if (Open && MatchesAt(BufRI, GlobalMarkS0))
        return Take(GlobalMarkS0, maGlobalP);
    if (Open && MatchesAt(BufRI, GlobalMarkS1))
        return Take(GlobalMarkS1, maGlobalA);
    if ((Marks == maGlobalP && MatchesAt(BufRI, GlobalMarkF0)) || (Marks == maGlobalA && MatchesAt(BufRI, GlobalMarkF1))) {
        // The length is taken before Marks is reset, because Marks selects which closing mark was
        // found.
        BufRI += int32_t((Marks == maGlobalP ? GlobalMarkF0 : GlobalMarkF1).size());
        Marks = maNone;
        return true;
    }
    // Tested last, so a block mark that begins with the same characters as LineMark wins.
    if (Open && MatchesAt(BufRI, LineMark))
        return Take(LineMark, maLocal);
    return false;
}

void TTokenizer::ReadSymbol()
{
    const int32_t From = BufRI;
    const char16_t C = BufR[BufRI].unicode();
    // The null at the end of the buffer matches no second character, so a final "*" or ":" is read
    // as a single symbol.
    const char16_t Next = BufRI + 1 < BufRC ? BufR[BufRI + 1].unicode() : u'\0';
    ++BufRI;
    switch (C) {
    case u'!': InputType = itExclamation; break;
    case u'"': InputType = itQuote; break;
    case u'$': InputType = itDollar; break;
    case u'%': InputType = itPercent; break;
    case u'(': InputType = itLeftParenthesis; break;
    case u')': InputType = itRightParenthesis; break;
    case u'*':
        InputType = Next == u'*' ? itPower2 : itMul;
        BufRI += Next == u'*';
        break;
    case u'+': InputType = itPlus; break;
    case u',': InputType = itComma; break;
    case u'-': InputType = itMinus; break;
    case u'.': InputType = itPeriod; break;
    case u':':
        InputType = Next == u'=' ? itAssign : itColon;
        BufRI += Next == u'=';
        break;
    case u';': InputType = itSemicolon; break;
    case u'<': InputType = itLess; break;
    case u'=': InputType = itEqual; break;
    case u'>': InputType = itGreater; break;
    case u'[': InputType = itLeftSquareBracket; break;
    case u']': InputType = itRightSquareBracket; break;
    case u'^': InputType = itPower; break;
    case u'{': InputType = itLeftCurlyBracket; break;
    case u'}': InputType = itRightCurlyBracket; break;
    case u'\u00AC': InputType = itNotSign; break;
    case u'/': InputType = itDiv; break;
    // An unknown character is consumed all the same, so reading moves on; Id keeps it for the
    // caller.
    default: InputType = itEmpty; break;
    }
    SetId(From);
}

void TTokenizer::ReadIdentifier()
{
    const int32_t From = BufRI;
    // A longer name is cut at MaxIdentSize and its rest becomes the next token.
    while (BufRI < BufRC && BufRI - From < MaxIdentSize) {
        const TCharType Class = CharClass(BufR[BufRI]);
        if (Class != ctLetter && Class != ctLastLetter && Class != ctNumber)
            break;
        ++BufRI;
        // A ctLastLetter character belongs to the identifier but closes it, even when letters
        // follow.
        if (Class == ctLastLetter)
            break;
    }
    InputType = itIdent;
    SetId(From);
}

// A prefix chooses the base: «#101» is 5, «$FF» and «0xFF» are 255, «0o17» is 15. The mantissa and
// an optional exponent follow.
void TTokenizer::ReadNumber()
{
    const int32_t From = BufRI;
    int Base = 10;
    const QChar Next = BufRI + 1 < BufRC ? BufR[BufRI + 1] : QChar();
    if (BufR[BufRI] == u'#') {
        Base = 2;
        ++BufRI;
    } else if (BufR[BufRI] == u'$') {
        Base = 16;
        ++BufRI;
    } else if (BufR[BufRI] == u'0' && (Next == u'x' || Next == u'X')) {
        Base = 16;
        BufRI += 2;
    } else if (BufR[BufRI] == u'0' && (Next == u'o' || Next == u'O')) {
        Base = 8;
        BufRI += 2;
    }
    const TMantissa Mantissa = ReadMantissa(Base);
    long double Value = Mantissa.Value;
    const bool HasExponent = BufRI < BufRC && (BufR[BufRI] == u'e' || BufR[BufRI] == u'E');
    long double Exponent = 0;
    if (HasExponent) {
        ++BufRI;
        // The exponent is read like a mantissa, so it may have a sign. Without digits it is 0, and
        // «2e» is 2.
        Exponent = ReadMantissa(10).Value;
    }
    // Must come before ApplyExponent, whose messages take their column range from Id.
    SetId(From);
    if (HasExponent)
        ApplyExponent(Value, Mantissa.Plain, Exponent);
    // Fractions get this kind too: InReal holds the full value, InInteger the rounded one, limited
    // to the 32-bit range.
    InputType = itInteger;
    InReal = Value;
    InInteger = SaturatedInt32(Value);
}

// Reads sign, digits, separators, clock parts and a percent sign. Plain returns the decimal text
// for ApplyExponent to read again; it stays empty where that text is not the value, as with
// another base, a clock text or a percentage.
TTokenizer::TMantissa TTokenizer::ReadMantissa(int Base)
{
    TMantissa Result;
    bool Negative = false;
    if (BufRI < BufRC && (BufR[BufRI] == u'+' || BufR[BufRI] == u'-')) {
        Negative = BufR[BufRI] == u'-';
        ++BufRI;
    }
    // A point also serves as decimal separator beside the regional one, unless it groups
    // thousands: «1.234» is then 1234.
    const bool PointIsDecimal = FloatNumber && ThousandSep != QLatin1String(".");
    const bool NoBreakGroups = IsNoBreakSpace(ThousandSep);
    long double Value = 0;
    long double Carry = 0;
    long double Scale = 1;
    bool Fraction = false;
    bool Carried = false;
    std::string Decimal = Negative ? "-" : "";
    while (BufRI < BufRC) {
        const QChar C = BufR[BufRI];
        // ":" carries the part read so far: «1:30» is 90. Clock texts hold no
        // group separators, so the time separator comes first where the two
        // are alike.
        const int32_t Clock = MatchesAt(BufRI, TimeSep) ? int32_t(TimeSep.size()) : C == u':' ? 1 : 0;
        if (Clock > 0) {
            // Each part is worth 60 of the next: «1:30:15» carries 60, then (60 + 30) * 60 = 5400,
            // and ends as 5415.
            Carry = (Carry + Value) * 60;
            Value = 0;
            Carried = true;
            BufRI += Clock;
            continue;
        }
        if (!Fraction && MatchesAt(BufRI, DecimalSep)) {
            Fraction = true;
            Decimal += '.';
            BufRI += int32_t(DecimalSep.size());
            continue;
        }
        if (C == u'.' && PointIsDecimal) {
            // A further point is passed over without a second one in Decimal, which would make
            // that text unreadable: «1.2.3» gives 1.23.
            if (!Fraction)
                Decimal += '.';
            Fraction = true;
            ++BufRI;
            continue;
        }
        const bool Group = MatchesAt(BufRI, ThousandSep);
        // Group sizes are not checked, so the separator is skipped wherever it stands between
        // digits. With a no-break space as separator, «1 234» typed with an ordinary space is
        // 1234.
        if (Group || (NoBreakGroups && C == u' ')) {
            // A blank after the separator ends the number: «Max(1, 2)».
            const int32_t After = BufRI + (Group ? int32_t(ThousandSep.size()) : 1);
            if (After < BufRC && BufR[After] == u' ')
                break;
            BufRI = After;
            continue;
        }
        // Decimal digits are not tested against a smaller base: «#2» is 2.
        const int Digit = DigitValue(C, std::max(Base, 10));
        if (Digit >= 0) {
            // For digits above 9 this gives no decimal character, which has no effect since
            // Decimal is used in base 10 alone.
            Decimal += char('0' + Digit);
            if (Fraction) {
                // Fractions work in the other bases as well: «#0.1» is 1 / 2 = 0.5.
                Scale *= Base;
                Value += Digit / Scale;
            } else
                Value = Value * Base + Digit;
        } else
            break;
        ++BufRI;
    }
    // Digit by digit the fraction gathers rounding errors; the decimal text
    // read whole gives the nearest value, so a written number reads back as
    // itself.
    if (Base == 10 && !Carried) {
        // Decimal includes the sign, which is applied once at the end, hence the absolute value
        // here. A text without digits or beyond the range keeps the sum gathered in the loop.
        Value = std::abs(DecimalValue(Decimal).value_or(Value));
        Result.Plain = Decimal;
    }
    Value += Carry;
    if (BufRI < BufRC && BufR[BufRI] == u'%') {
        Value /= 100;
        // The decimal text still says 50 for «50%», and ApplyExponent would bring that back in
        // place of 0.5.
        Result.Plain.clear();
        ++BufRI;
    }
    Result.Value = Negative ? -Value : Value;
    return Result;
}

void TTokenizer::ApplyExponent(long double& Value, const std::string& Plain, long double Exponent)
{
    if (std::fabs(Exponent) > MaxExponent) {
        Exponent = std::copysign(static_cast<long double>(MaxExponent), Exponent);
        AddMes(meNumber, {TranslateText(QStringLiteral("Exponent out of range."))});
    }
    const long double Factor = std::pow(10.0L, Exponent);
    // Zero stays zero with any exponent, though one out of range has been reported by now.
    if (Value == 0)
        return;
    // Dividing the limit avoids an overflow in the test itself. On failure the value stays without
    // its exponent: «5e4932» reports the error and remains 5.
    if (Factor > 1 && std::fabs(Value) > MaxExtended / Factor) {
        AddMes(meNumber, {TranslateText(QStringLiteral("Value out of range."))});
        return;
    }
    // A whole exponent joins the decimal text for one correctly rounded reading.
    std::optional<long double> Exact;
    // Powers such as 0.1 are already rounded, so multiplying would round twice; «7e-1» is read
    // again as a whole and gives the nearest value to 0.7. Fractional exponents and values without
    // a decimal text use the product.
    if (!Plain.empty() && std::trunc(Exponent) == Exponent)
        Exact = DecimalValue(Plain + 'e' + std::to_string(int32_t(Exponent)));
    Value = Exact.value_or(Value * Factor);
}

QString TTokenizer::NextToken()
{
    ReadInput();
    return Id;
}

bool TTokenizer::Compare(const QString& S)
{
    if (!MatchesAt(BufRI, S))
        return false;
    // On a match BufRI stops on the last character of S, not behind it; InputType and Id keep the
    // previous token.
    BufRI += int32_t(S.size()) - 1;
    return true;
}

void TTokenizer::SkipBlanks()
{
    while (BufRI < BufRC) {
        const char16_t C = BufR[BufRI].unicode();
        // Compares character codes instead of using CharTable, so a changed table has no effect
        // here. A null character counts as blank.
        if (C != 0 && C != 9 && C != 10 && C != 11 && C != 13 && C != 32)
            return;
        ++BufRI;
    }
}

void TTokenizer::Skip(int32_t CharCount) { BufRI = std::min(BufRC, BufRI + std::max(CharCount, 0)); }

void TTokenizer::SkipLine()
{
    // CR and LF are tested besides the class, so the line ends here whatever CharTable says.
    while (BufRI < BufRC && CharClass(BufR[BufRI]) != ctReturn && BufR[BufRI] != u'\n' && BufR[BufRI] != u'\r')
        ++BufRI;
    if (BufRI < BufRC)
        LineEnd();
    // Set at the end of the text too, so NextLine accepts a last line without a line end.
    InputType = itReturn;
    Id.clear();
}

void TTokenizer::ReadToChar(QChar C)
{
    Id.clear();
    while (BufRI < BufRC && BufR[BufRI] != C) {
        const int32_t From = BufRI;
        if (BufR[BufRI] == u'\n' || BufR[BufRI] == u'\r')
            LineEnd();
        else
            ++BufRI;
        // Copied from the buffer after the step, so a CR LF passed by LineEnd enters Id whole. C
        // itself is passed but not stored.
        Id += QStringView(BufR + From, BufRI - From);
    }
    if (BufRI < BufRC)
        ++BufRI;
}

void TTokenizer::ReadToString(const QString& S)
{
    const QStringView Rest(BufR + BufRI, BufRC - BufRI);
    const qsizetype Found = S.isEmpty() ? -1 : Rest.indexOf(S);
    // If S is empty or missing, the whole rest becomes Id. Otherwise Id ends before S, and reading
    // goes on behind it.
    if (Found < 0) {
        Id = Rest.toString();
        BufRI = BufRC;
        return;
    }
    Id = Rest.left(Found).toString();
    BufRI += int32_t(Found + S.size());
}

// Skipping starts at BufRI. When the current token is itReturn, that is already the next line, and
// this line is the one dropped.
void TTokenizer::ReadToNewLine()
{
    SkipLine();
    ReadInput();
}

// Reads on even after the message, unlike ReadInputType, which leaves an unexpected token in place
// for the caller to try otherwise.
void TTokenizer::NextLine()
{
    if (InputType != itReturn)
        AddMes(meExpected, {QLatin1String(InputTypeNames[itReturn]), Id});
    ReadInput();
}

bool TTokenizer::ReadInputType(TInput I)
{
    if (InputType == I) {
        ReadInput();
        return true;
    }
    AddMes(meExpected, {QString::fromUtf8(InputTypeNames[I]), Id});
    return false;
}

// Found is the caller's test of the current token. On failure the token stays current, so the next
// check sees it again.
bool TTokenizer::ExpectToken(bool Found, int32_t MesId)
{
    if (Found)
        ReadInput();
    else
        AddMes(MesId, {QString()});
    return Found;
}

QString TTokenizer::ReadConstS()
{
    // Saved first, because a successful ExpectToken reads the next token into Id.
    const QString Text = Id;
    return ExpectToken(InputType == itChar || InputType == itString, meStringExpected) ? Text : QString();
}

void TTokenizer::ReadSemicolon() { ExpectToken(InputType == itSemicolon, meSemicolon); }

void TTokenizer::ReadCommaSemicolon()
{
    ExpectToken(InputType == itComma || InputType == itSemicolon, meCommaOrSemicolon);
}

void TTokenizer::ReadPeriod() { ExpectToken(InputType == itPeriod, mePeriod); }

void TTokenizer::ReadColon() { ExpectToken(InputType == itColon, meColon); }

int32_t TTokenizer::GetInt()
{
    int32_t Result = 0;
    if (InputType == itInteger)
        Result = InInteger;
    else
        AddMes(meExpected, {QLatin1String(InputTypeNames[itInteger]), Id});
    // Reads on after a wrong token too, so a loop over fields keeps moving; that field counts as
    // 0.
    ReadInput();
    return Result;
}

// An empty field counts as 0 without a message; other tokens go through GetInt.
int32_t TTokenizer::GetIntE()
{
    if (InputType != itEmpty)
        return GetInt();
    ReadInput();
    return 0;
}

QString TTokenizer::GetStr()
{
    const QString Result = Id;
    ReadInput();
    return Result;
}

double TTokenizer::GetDate()
{
    // Id is converted whatever the kind of the token, so the date must have been read as one
    // token, such as a quoted string.
    const double Result = TextToDate(Id, InputFormat);
    ReadInput();
    return Result;
}
