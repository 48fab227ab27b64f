/*
 * Builds the table of physical entries: C gives the speed of light in metres per second, and
 * Gravity gives standard gravity when called without an argument.
 */
#include "values/uPhysicsFunctions.h"

#include "values/uNamespace.h"

namespace {
constexpr long double StandardGravity = 9.80665L;
constexpr long double EarthRadius = 6378000; // metres

void Gravity(std::span<const TVector> Args, TVector& Result)
{
    // Cleared first, so that a distance of zero or below leaves an empty result.
    Result.clear();
    if (Args.empty()) {
        Result.assign(1, StandardGravity);
        return;
    }
    const long double Distance = FirstValue(Args[0]);
    if (Distance > 0)
        Result.assign(1, StandardGravity / (Distance / EarthRadius));
}

constexpr const char* Physics = "Physics";

constexpr TFunction Functions[] = {
    {Physics, "C", [](TVector& Result) { Result.assign(1, 299792458.0L); }, SeeArticle("Speed_of_light")},
    {Physics, "Gravity", Gravity, SeeArticle("Standard_gravity")},
};
} // namespace

std::span<const TFunction> PhysicsFunctions() { return Functions; }
