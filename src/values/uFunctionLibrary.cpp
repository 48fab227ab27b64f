/*
 * Collects the function tables of six units as spans, copying no entries; another unit needs the
 * array size raised here and in the header.
 */
#include "values/uFunctionLibrary.h"

#include "values/uEloFunctions.h"
#include "values/uGoniometricFunctions.h"
#include "values/uLogicFunctions.h"
#include "values/uMathFunctions.h"
#include "values/uPhysicsFunctions.h"
#include "values/uStatisticsFunctions.h"

std::array<std::span<const TFunction>, 6> FunctionLibrary()
{
    return {MathFunctions(), PhysicsFunctions(), LogicFunctions(), GoniometricFunctions(), StatisticsFunctions(),
            EloFunctions()};
}

