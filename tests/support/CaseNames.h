#pragma once
// Readable, stable names for the cases of value-parameterised suites.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// "03_fact_5": the case's place (so names stay unique) and its printed text
// with every run of characters other than letters and digits made one "_".
std::string CaseName(std::size_t Index, const std::string& Printed);

// Names each case after what its PrintTo shows of it.
struct TPrintedCaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& Info) const
    {
        return CaseName(Info.index, testing::PrintToString(Info.param));
    }
};
