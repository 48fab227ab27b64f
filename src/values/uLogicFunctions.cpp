/*
 * Supplies the Logic group of the function table: two constants and seven bitwise operations on
 * 64-bit integers. Each operation is a plain two-operand function that Fold turns into a
 * variable-count entry at compile time. Arguments arrive as real vectors, are rounded to integers
 * for the operation and stored back as reals.
 */
#include "values/uLogicFunctions.h"

#include "values/uNamespace.h"

namespace {
// Shifts take the low 8 bits of the count; 64 and more shift everything out.
uint64_t ShiftCount(int64_t B) { return uint64_t(B) & 0xFF; }

// The mask makes a negative count large: -1 becomes 255 and gives 0, while 256 becomes 0 and
// leaves A as it is.
int64_t Shl(int64_t A, int64_t B) { return ShiftCount(B) >= 64 ? 0 : int64_t(uint64_t(A) << ShiftCount(B)); }
// The unsigned cast shifts zeros in from the left, so shifting -1 right by 63 gives 1.
int64_t Shr(int64_t A, int64_t B) { return ShiftCount(B) >= 64 ? 0 : int64_t(uint64_t(A) >> ShiftCount(B)); }
int64_t And(int64_t A, int64_t B) { return A & B; }
int64_t Or(int64_t A, int64_t B) { return A | B; }
// Folding negates at each step: three zeros give ~(0|0) = -1, then ~(-1|0) = 0.
int64_t Nor(int64_t A, int64_t B) { return ~(A | B); }
int64_t Xor(int64_t A, int64_t B) { return A ^ B; }
int64_t Xnor(int64_t A, int64_t B) { return ~(A ^ B); }

// acc := the first argument; every element of acc is combined with the first
// value of each further argument in turn.
template <int64_t (*Operation)(int64_t, int64_t)>
void Fold(std::span<const TVector> Args, TVector& Result)
{
    // Result must not be one of Args, because it is emptied before they are read.
    Result.clear();
    if (Args.empty())
        return;
    Result = Args[0];
    // A single argument skips the loop and is returned unrounded.
    for (size_t i = 1; i < Args.size(); ++i) {
        const int64_t B = RoundToInt64(FirstValue(Args[i]));
        for (long double& Element : Result)
            Element = static_cast<long double>(Operation(RoundToInt64(Element), B));
    }
}

constexpr const char* Logic = "Logic";

constexpr TFunction Functions[] = {
    {Logic, "false", [](TVector& Result) { Result.assign(1, 0.0L); }},
    {Logic, "true", [](TVector& Result) { Result.assign(1, 1.0L); }},
    {Logic, "shl", Fold<Shl>, SeeArticle("Logical_shift")},
    {Logic, "shr", Fold<Shr>, SeeArticle("Logical_shift")},
    {Logic, "and", Fold<And>, SeeArticle("Bitwise_operation#AND")},
    {Logic, "or", Fold<Or>, SeeArticle("Bitwise_operation#OR")},
    {Logic, "nor", Fold<Nor>, SeeArticle("NOR_gate")},
    {Logic, "xor", Fold<Xor>, SeeArticle("Bitwise_operation#XOR")},
    {Logic, "xnor", Fold<Xnor>, SeeArticle("XNOR_gate")},
};
} // namespace

std::span<const TFunction> LogicFunctions() { return Functions; }
