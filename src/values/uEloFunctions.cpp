/*
 * Converts between score fractions and rating differences through one table of 51 steps, and
 * builds averages, performances and rating changes on that. EloDifference reads the table
 * directly; EloScore inverts it by searching EloDifference, so the two stay consistent when the
 * table changes. The functions in the table at the end take their arguments as vectors, use the
 * first value of each, and leave Result empty when there are too few arguments to work with.
 */
#include "values/uEloFunctions.h"

#include "values/uNamespace.h"

#include <cmath>

namespace {
// Rating differences for the score fractions 1.00, 0.99, ..., 0.50.
constexpr int16_t Differences[51] = {765, 677, 589, 538, 501, 470, 444, 422, 401, 383, 368, 351, 336,
                                     322, 309, 296, 284, 273, 262, 251, 240, 230, 220, 211, 202, 193,
                                     184, 175, 166, 158, 149, 141, 133, 125, 117, 110, 102, 95,  87,
                                     80,  72,  65,  57,  50,  43,  36,  29,  21,  14,  7,   0};

void Elo(std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    if (Args.empty())
        return;
    if (Args.size() == 1) {
        Result.assign(1, EloDifference(FirstValue(Args[0])));
        return;
    }
    // The last argument is the score and those before it are ratings. With 1500 and 0.75 the
    // result is 1500 + 193 = 1693.
    long double Sum = 0;
    for (size_t i = 0; i + 1 < Args.size(); ++i)
        Sum += FirstValue(Args[i]);
    Result.assign(1, (Sum + EloDifference(FirstValue(Args.back()))) / (Args.size() - 1));
}

// Without arguments the sum is 0, which gives a score of 0.5.
void ArcElo(std::span<const TVector> Args, TVector& Result)
{
    long double Sum = 0;
    for (const TVector& Arg : Args)
        Sum += FirstValue(Arg);
    Result.assign(1, EloScore(Sum));
}

// With an odd argument count: your rating, then pairs of opponent rating and
// result; gives the performance. With an even count the coefficient comes
// first and the result is the rating change.
void EloChange(std::span<const TVector> Args, TVector& Result)
{
    Result.clear();
    if (Args.size() < 3)
        return;
    // Parity alone picks the mode, so an even count that passed the check above is at least 4 and
    // holds one full pair.
    const bool Performance = Args.size() % 2 == 1;
    const size_t First = Performance ? 0 : 1;
    const long double Rating = FirstValue(Args[First]);
    long double Opponents = 0;
    long double Results = 0;
    int32_t Pairs = 0;
    for (size_t i = First + 1; i + 1 < Args.size(); i += 2) {
        long double Opponent = FirstValue(Args[i]);
        // An opponent without a positive rating drops out together with its result, so both
        // averages cover the same games.
        if (Opponent <= 0)
            continue;
        // For a rating change, an opponent counts as at most 300 points weaker than the player.
        if (!Performance)
            Opponent = std::max(Opponent, Rating - 300);
        Opponents += Opponent;
        Results += FirstValue(Args[i + 1]);
        ++Pairs;
    }
    if (Pairs == 0)
        return;
    const long double AverageOpponent = std::nearbyint(Opponents / Pairs);
    if (Performance) {
        Result.assign(1, AverageOpponent + EloDifference(Results / Pairs));
        return;
    }
    // The expected total is kept to hundredths of a point. Coefficient 20, rating 1500 and a win
    // against 1700 give a difference of -200, a score of 0.24 and a change of (1 - 0.24) * 20 =
    // 15.2.
    const long double Expected = std::nearbyint(EloScore(Rating - AverageOpponent) * Pairs * 100) / 100;
    Result.assign(1, (Results - Expected) * std::nearbyint(FirstValue(Args[0])));
}
} // namespace

long double EloDifference(long double Score)
{
    if (Score <= 0)
        return -Differences[0];
    if (Score >= 1)
        return Differences[0];
    // The table covers only the upper half; lower scores mirror it with the sign turned. 0.75
    // reads index 25 and gives 193, 0.25 reads the same index and gives -193.
    if (Score >= 0.5L)
        return Differences[100 - int(std::nearbyint(100 * Score))];
    if (Score > 0)
        return -Differences[int(std::nearbyint(100 * Score))];
    return 0; // NaN
}

long double EloScore(long double D)
{
    long double Best = 0;
    long double BestDistance = INFINITY;
    for (int i = 0; i <= 100; ++i) {
        const long double Score = i / 100.0L;
        const long double Distance = std::fabs(EloDifference(Score) - D);
        // The strict comparison keeps the lower score on a tie. A NaN difference never compares as
        // less, so the result stays 0.
        if (Distance < BestDistance) {
            Best = Score;
            BestDistance = Distance;
        }
    }
    return Best;
}

namespace {
constexpr const char* Chess = "Chess";

// Three names share EloChange, and the argument count, not the name called, decides what they
// return.
constexpr TFunction Functions[] = {
    {Chess, "Elo", Elo, {"Probably Elo difference for result <0..1>."}},
    {Chess, "ArcElo", ArcElo, {"Probably result <0..1> for Elo difference."}},
    {Chess, "EloC", EloChange,
     {"([Coef.]; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd opponent result...)"}},
    {Chess, "EloDif", EloChange,
     {"Return elo difference (Coef.; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; "
      "2nd opponent result...) ",
      "Elo_rating_system"}},
    {Chess, "EloPerfo", EloChange,
     {"Return Elo performance (Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; "
      "2nd opponent result...) ",
      "Performance_rating_(chess)"}},
};
} // namespace

std::span<const TFunction> EloFunctions() { return Functions; }
