/*
 * Builds a test case name from an index padded to two digits and the alphanumeric runs of a
 * printed value.
 */
#include "support/CaseNames.h"

#include <cctype>

std::string CaseName(std::size_t Index, const std::string& Printed)
{
    std::string Name = (Index < 10 ? "0" : "") + std::to_string(Index);
    bool PendingSeparator = true;
    for (const unsigned char Char : Printed) {
        if (!std::isalnum(Char)) {
            PendingSeparator = true;
            continue;
        }
        // Added only before a kept character, so trailing punctuation leaves no "_".
        if (PendingSeparator)
            Name += '_';
        PendingSeparator = false;
        Name += static_cast<char>(Char);
    }
    return Name;
}
