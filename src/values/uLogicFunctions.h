#pragma once
// Boolean constants and bitwise folds over 64-bit integers.

void RegisterLogicFunctions();
