/*
 * Parses expressions by recursive descent and evaluates the resulting tree. Precedence follows the
 * call chain: NodeE takes sums and comparisons, NodeTerm products and infix functions, NodeFactor
 * powers, NodePrimary operands with their postfix signs. Each of them starts at the current token
 * and leaves the first token it can't use as the current one, so a token must have been read
 * before ReadTree. Errors are reported and leave null nodes, which EvaluateNode turns into empty
 * vectors. The nodes belong to FNodes and are linked by plain pointers.
 */
#include "values/uExpressionTree.h"

#include "values/uNamespace.h"
#include "values/uOutputFormat.h"

#include <span>

namespace {
// Text typed into a field never comes near these; they keep the recursive
// parse and evaluation far from the end of the stack on hostile input.
constexpr int32_t MaxNesting = 256;
constexpr int32_t MaxNodes = 4096;

bool IsOpenBracket(TInput I) { return I == itLeftParenthesis || I == itLeftSquareBracket || I == itLeftCurlyBracket; }

// The kind of bracket is not compared with the opening one, so «(1]» is accepted.
bool IsCloseBracket(TInput I)
{
    return I == itRightParenthesis || I == itRightSquareBracket || I == itRightCurlyBracket;
}

// May list only tokens that NodePrimary handles as operands, because NodeE calls NodeTerm again as
// long as it has no node and sees one of these. Plus and minus are absent: NodeE takes them as
// operators, with or without a left operand.
bool IsOperandStart(TInput I)
{
    return I == itInteger || I == itReal || I == itIdent || I == itNotSign || IsOpenBracket(I);
}

// Lowers the count on every way out of NodePrimary, also when an exception passes.
class TNestingGuard {
public:
    explicit TNestingGuard(int32_t& Nesting) : FNesting(Nesting) { ++FNesting; }
    ~TNestingGuard() { --FNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int32_t& FNesting;
};
} // namespace

// Nodes.

bool TNode::IsNumber() const { return Operation.View() == QLatin1String("Number"); }

// Each visited node ends up as exactly one entry in Values. For «2+3*4» the list grows to 2, 3, 4;
// Mul replaces the last two by 12, then Plus replaces 2 and 12 by 14.
TVector EvaluateNode(const TNode* Node)
{
    // Arguments before their node, from lists of its own rather than by
    // recursion: a chain of operators («1+1+…», «1!!…») is as deep as it is
    // long. The arguments of a node are the last values when it is done.
    struct TPending {
        const TNode* Node;
        size_t Next;
    };
    // Room for a typed expression at once, instead of growing step by step.
    constexpr size_t TypicalDepth = 16;
    std::vector<TPending> Pending;
    std::vector<TVector> Values;
    Pending.reserve(TypicalDepth);
    Values.reserve(TypicalDepth);
    const auto Visit = [&](const TNode* Next) {
        if (!Next)
            Values.emplace_back();
        else if (Next->IsNumber())
            Values.push_back({Next->Num});
        else
            Pending.push_back({Next, 0});
    };
    Visit(Node);
    while (!Pending.empty()) {
        TPending& Top = Pending.back();
        if (Top.Next < Top.Node->Args.size()) {
            // Next is advanced before Visit runs, since Visit may enlarge Pending and leave Top
            // dangling.
            Visit(Top.Node->Args[Top.Next++]);
            continue;
        }
        // Copied out because pop_back ends the life of Top.
        const TNode* Done = Top.Node;
        Pending.pop_back();
        const size_t Count = Done->Args.size();
        TVector Result;
        // The span points into Values, so the result goes to a variable of its own and the
        // arguments are removed only after the call.
        CallFunction(Done->Operation.View(), std::span<const TVector>(Values.data() + Values.size() - Count, Count),
                     Result);
        Values.resize(Values.size() - Count);
        Values.push_back(std::move(Result));
    }
    // One value is left, that of the root; for a null root it is the empty vector.
    return std::move(Values.back());
}

// Expressions.

PNode TExpressionParser::NewNode(QStringView Name, int32_t ArgCount)
{
    // A node is returned even past the limit, so callers need no null check; testing GaveUp()
    // keeps the message from being repeated.
    if (++FNodeCount > MaxNodes && !GaveUp())
        GiveUp(TranslateText(QStringLiteral("Expression too long.")));
    TNode& Node = FNodes.emplace_back();
    // Longer names are cut to 15 characters. The longest operator name used here, GreaterOrEqual,
    // has 14.
    const qsizetype Length = std::min<qsizetype>(Name.size(), TFunctionName::MaxLength);
    Node.Operation.Length = uint8_t(Length);
    for (qsizetype i = 0; i < Length; ++i)
        Node.Operation.Chars[i] = Name[i].toLatin1();
    // The new entries are null, which means an absent operand until the caller fills them.
    Node.Args.resize(size_t(ArgCount));
    return &Node;
}

PNode TExpressionParser::NewNumber(long double Value)
{
    PNode Node = NewNode(u"Number", 0);
    Node->Num = Value;
    return Node;
}

PNode TExpressionParser::NewOperation(QStringView Name, PNode Left, PNode Right)
{
    PNode Node = NewNode(Name, 2);
    Node->Args[0] = Left;
    Node->Args[1] = Right;
    return Node;
}

PNode TExpressionParser::NewUnary(QStringView Name, PNode Argument)
{
    PNode Node = NewNode(Name, 1);
    Node->Args[0] = Argument;
    return Node;
}

// Node is the left operand so far, null at the start. Plus, minus and the comparisons share one
// level and group to the left: «5-2-1» is (5-2)-1, and «1=2+3» is (1=2)+3. A leading minus gets a
// null left operand and takes a whole term, so «-2^2» is the negative of 4.
PNode TExpressionParser::NodeE(PNode Node)
{
    for (;;) {
        QStringView Operation;
        switch (InputType) {
        case itPlus:
            Operation = u"Plus";
            break;
        case itMinus:
            Operation = u"Minus";
            break;
        case itEqual:
            Operation = u"Equal";
            break;
        case itLess:
        case itGreater: {
            const bool Less = InputType == itLess;
            // The sign after < or > decides the operator. If it is no =, the token just read
            // already begins the right operand, so the shared ReadInput below has to be skipped.
            ReadInput();
            if (InputType == itEqual)
                Operation = Less ? u"LessOrEqual" : u"GreaterOrEqual";
            else {
                Node = NewOperation(Less ? u"Less" : u"Greater", Node, NodeTerm());
                continue;
            }
            break;
        }
        case itRightParenthesis:
        case itRightSquareBracket:
        case itRightCurlyBracket:
            --BracketDepth;
            // The closing bracket stays the current token; NodeBracket or ReadArguments reads past
            // it.
            return Node;
        default:
            // A second operand right after a complete one ends the expression instead of joining
            // it.
            if (Node || !IsOperandStart(InputType))
                return Node;
            Node = NodeTerm();
            continue;
        }
        ReadInput();
        Node = NewOperation(Operation, Node, NodeTerm());
    }
}

PNode TExpressionParser::NodeTerm()
{
    PNode Node = NodeFactor();
    for (;;) {
        // The operator's node is made before the next token is read, because ReadInput replaces
        // Id, which holds an infix function's name. Operators group to the left: «8/4/2» is
        // (8/4)/2 = 1.
        PNode Operation;
        if (InputType == itMul)
            Operation = NewNode(u"Mul", 2);
        else if (InputType == itDiv)
            Operation = NewNode(u"Div", 2);
        else if (InputType == itIdent && IsInfixOperator(Id))
            Operation = NewNode(Id, 2);
        else
            return Node;
        ReadInput();
        Operation->Args[0] = Node;
        Operation->Args[1] = NodeFactor();
        Node = Operation;
    }
}

bool TExpressionParser::IsInfixOperator(QStringView Name)
{
    const TFunction* Function = FindFunction(Name, 2);
    return Function && Function->ArgCount == 2;
}

// Both operands are primaries, and a factorial belongs to its primary, so «2^3!» is 2^6 = 64.
PNode TExpressionParser::NodeFactor()
{
    PNode Node = NodePrimary();
    if (InputType != itPower && InputType != itPower2)
        return Node;
    ReadInput();
    return NewOperation(u"Power", Node, NodePrimary());
}

PNode TExpressionParser::NodePrimary()
{
    // Brackets, arguments and repeated «not» all recurse through this method, so this one test
    // bounds the depth of the whole parse.
    if (FNesting >= MaxNesting) {
        GiveUp(TranslateText(QStringLiteral("Expression nested too deeply.")));
        return nullptr;
    }
    const TNestingGuard Guard(FNesting);
    PNode Node = nullptr;
    switch (InputType) {
    case itIdent:
        if (const TFunction* Function = FindFunction(QStringView(Id), VariableArgCount))
            Node = NodeFunction(*Function);
        else {
            // The unknown name is read past so that parsing can go on; its node stays null.
            AddMes(meUndeclared, {Id});
            ReadInput();
        }
        break;
    case itInteger:
    case itReal:
        Node = NewNumber(InReal);
        ReadInput();
        break;
    case itLeftParenthesis:
    case itLeftSquareBracket:
    case itLeftCurlyBracket:
        Node = NodeBracket();
        break;
    case itNotSign:
        ReadInput();
        // The operand is a primary with its factorials but without a power: «not 3!» is not(3!),
        // while «not 2^3» is (not 2)^3.
        Node = NewUnary(u"not", NodePrimary());
        break;
    default:
        AddMes(meExpressionExpected, {Id});
        return nullptr;
    }
    while (InputType == itExclamation) {
        Node = NewUnary(u"fact", Node);
        ReadInput();
    }
    return Node;
}

PNode TExpressionParser::NodeFunction(const TFunction& Function)
{
    // Takes the name from Id before ReadInput replaces it. The argument list is optional, and a
    // wrong count is reported but still gives a node.
    PNode Node = NewNode(Id, 0);
    ReadInput();
    if (IsOpenBracket(InputType))
        ReadArguments(Node);
    if (Function.ArgCount != VariableArgCount && Function.ArgCount != Node->ArgCount())
        AddMes(meParameterCount, {NumberToText(Node->ArgCount())});
    return Node;
}

// Starts on the opening bracket and reads past the closing one. Separators are merely skipped, so
// «max(1;;2)» and «max(1 2)» both have two arguments.
void TExpressionParser::ReadArguments(PNode Node)
{
    ReadInput();
    for (;;) {
        switch (InputType) {
        case itRightParenthesis:
        case itRightSquareBracket:
        case itRightCurlyBracket:
            ReadInput();
            return;
        case itComma:
        case itSemicolon:
        case itEmpty:
            ReadInput();
            break;
        case itEOI:
            AddMes(meExpected, {QStringLiteral("')', ',' or expression"), Id});
            return;
        default: {
            // An unchanged position together with a null argument means that NodeE consumed
            // nothing; without the skip below the loop would stay on that token. The null argument
            // is stored too and counts in the check of NodeFunction.
            const int32_t Start = BufRI;
            PNode Argument = NodeE(nullptr);
            // A token that starts no expression is reported and skipped; one
            // whose error was reported already is not reported again.
            if (!Argument && BufRI == Start) {
                AddMes(meExpressionExpected, {Id});
                ReadInput();
            }
            Node->Args.push_back(Argument);
        }
        }
    }
}

// A missing closing bracket is reported, but the inner expression is still returned and evaluated.
PNode TExpressionParser::NodeBracket()
{
    ++BracketDepth;
    ReadInput();
    PNode Node = NodeE(nullptr);
    if (!Node)
        AddMes(meExpressionExpected, {QString()});
    if (IsCloseBracket(InputType))
        ReadInput();
    else
        AddMes(meExpected, {QStringLiteral(")"), Id});
    return Node;
}

// Makes every PNode handed out before invalid, so FTree is reset along with the nodes.
void TExpressionParser::ClearTree()
{
    FTree = nullptr;
    FNodes.clear();
}

// Does not free earlier nodes; a caller clears the old tree first, as ReadFA does. The result is
// null when no expression starts at the current token.
const TNode* TExpressionParser::ReadTree()
{
    FTree = NodeE(nullptr);
    return FTree;
}
