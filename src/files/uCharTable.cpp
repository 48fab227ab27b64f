/*
 * Fills the one shared character table from the header's classification rules.
 */
#include "files/uCharTable.h"

namespace {
constexpr TCharTable StandardTable()
{
    TCharTable Table{};
    FillCharTable(Table);
    return Table;
}
} // namespace

// Constant-initialized, so other units' static initializers can already read it.
const TCharTable StandardCharTable = StandardTable();
