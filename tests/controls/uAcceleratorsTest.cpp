#include "controls/uAccelerators.h"

#include <gtest/gtest.h>

namespace {

TEST(UniqueAccelerators, MarksStayWhileFreeAndTheOthersTakeAFreeLetter)
{
    struct TCase {
        QStringList Captions;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {{"&OK", "&Cancel", "&Apply"}, {"&OK", "&Cancel", "&Apply"}},
        // Translated titles, which lost the English marks.
        {{"Datei", "Optionen", "Hilfe"}, {"&Datei", "&Optionen", "&Hilfe"}},
        {{"&Min", "C&ur", "&Def", "M&ax"}, {"&Min", "C&ur", "&Def", "M&ax"}},
        // A word's first letter before the others; case does not tell letters apart.
        {{"Abbrechen", "Alle anwenden", "auf"}, {"&Abbrechen", "A&lle anwenden", "a&uf"}},
        {{"&Save", "&Select"}, {"&Save", "S&elect"}},
        // One mark only; "&&" is a plain "&".
        {{"&C&ur", "Fish && Chips"}, {"&Cur", "&Fish && Chips"}},
        // A word's first letter, also with a diacritic, then plain Latin
        // letters; nothing free, no mark.
        {{"Über", "Ühr", "<<", "ab", "ba", "AB"}, {"&Über", "Ü&hr", "<<", "&ab", "&ba", "AB"}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(UniqueAccelerators(Case.Captions), Case.Expected) << qPrintable(Case.Captions.join(u'|'));
}

} // namespace
