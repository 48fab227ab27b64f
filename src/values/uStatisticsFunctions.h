#pragma once
// Means, spread and extremes over the arguments of a call.

#include "values/uVector.h"

#include <span>

struct TFunction;

// Element-wise sum of all arguments; empty for none.
TVector StatisticsSum(std::span<const TVector> Args);
// The sum divided by the argument count; empty for none.
TVector StatisticsAvg(std::span<const TVector> Args);
// Population variance, element-wise; empty for fewer than 2 arguments.
TVector Variance0(std::span<const TVector> Args);

std::span<const TFunction> StatisticsFunctions();
