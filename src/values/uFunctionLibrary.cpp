#include "values/uFunctionLibrary.h"

#include "values/uEloFunctions.h"
#include "values/uGoniometricFunctions.h"
#include "values/uLogicFunctions.h"
#include "values/uMathFunctions.h"
#include "values/uPhysicsFunctions.h"
#include "values/uStatisticsFunctions.h"

void RegisterFunctionLibrary()
{
    RegisterMathFunctions();
    RegisterPhysicsFunctions();
    RegisterLogicFunctions();
    RegisterGoniometricFunctions();
    RegisterStatisticsFunctions();
    RegisterEloFunctions();
}
