#pragma once
// The expression language's tree: nodes of numbers and of functions with
// their arguments, built from the tokens by precedence and evaluated through
// the function namespace.

#include "values/uTokenizer.h"
#include "values/uVector.h"

#include <QLatin1String>

#include <cstdint>
#include <deque>
#include <vector>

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

class TExpressionParser : public TTokenizer {
public:
    using TTokenizer::TTokenizer;

    // The nodes it builds belong to this parser and live until the next
    // tree is read or the parser's end.
    PNode NodeE(PNode Node);
    // The root of the expression last read, if it built one.
    const TNode* Tree() const { return FTree; }

protected:
    // Frees the nodes of the last tree.
    void ClearTree();
    // Reads an expression from the current token on and keeps its root.
    const TNode* ReadTree();

private:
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

    int32_t FNesting = 0;
    int32_t FNodeCount = 0;
    // Every node of this parser, so that nothing is left behind when an
    // exception passes; a deque keeps their addresses as it grows.
    std::deque<TNode> FNodes;
    PNode FTree = nullptr;
};
