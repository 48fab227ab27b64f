#pragma once
// The framework's typed readers: a number, an integer or a duration from a
// text, evaluated as an expression of the language, "MIN" and "MAX" giving
// the bounds, a value out of range clamped with a message. They always yield
// a value.

#include "values/uExpressionTree.h"

#include <QString>

#include <cstdint>
#include <memory>

class TDParser : public TExpressionParser {
public:
    using TExpressionParser::TExpressionParser;
    // Reads the whole file as text; a file that cannot be read is reported
    // and parsed as an empty text.
    static std::unique_ptr<TDParser> CreateFromFile(const QString& FileName);

    long double ReadFA(long double MinVal, long double DefVal, long double MaxVal);
    int32_t ReadSG(int32_t MinVal, int32_t DefVal, int32_t MaxVal);
    // A plain signed decimal integer, without expressions or messages.
    int32_t ReadSGFast(int32_t MinVal, int32_t DefVal, int32_t MaxVal);
    // A duration in milliseconds: «1:30», «2.5» (seconds) or «1:02:03».
    uint32_t ReadMs(uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal);
    long double TokenFloat();
    int32_t TokenInt();

private:
    bool ArgumentListFollows() const;
    long double InRange(long double Value, long double MinVal, long double MaxVal);
};
