/*
 * Compares two ways of ordering texts with a reference. TCollationKeys, used through Sorted, takes
 * the texts one by one and returns their positions in sorted order, which must match a stable sort
 * by QCollator. TCollator compares prepared texts, which must give the same sign as comparing the
 * texts themselves. Equal texts have to keep their order, and very long ones must sort as well.
 */
#include "platform/uCollation.h"

#include <QCollator>
#include <QStringList>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList Sorted(const QLocale& Locale, const QStringList& Texts)
{
    TCollationKeys Keys(Locale);
    Keys.Reserve(size_t(Texts.size()));
    // StableOrder gives positions in the order of the Add calls, so the texts must be added in the
    // order of Texts for the lookup below to fit.
    for (const QString& Text : Texts)
        Keys.Add(Text);
    QStringList Result;
    for (const int32_t Position : Keys.StableOrder())
        Result += Texts[Position];
    return Result;
}

// The keys order as Qt's collation of the same locale compares.
TEST(CollationTest, OrdersAsTheLocaleCompares)
{
    const QStringList Texts = {"chata", "hrad",   "cesta", "čaj",   "Hrad",   "zima",  "ärger", "Apfel",
                               "apfel", "Zucker", "co-op", "coop",  "10",     "9",     "",      "žena",
                               "Über",  "uber",   "straße", "strasse", "Straße", "a b", "ab",  "ä",
                               // Keys alike far beyond their first bytes.
                               "this is my pen and more", "this is my pencil", "this is my pen and less",
                               "this is my pen and more", "This is my pen and more"};
    for (const QLocale& Locale : {QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const QCollator Collator(Locale);
        QStringList Expected = Texts;
        // The reference needs a stable sort too: texts that compare as equal must stay in list
        // order, as StableOrder leaves them, or the two results could differ without an error.
        std::stable_sort(Expected.begin(), Expected.end(),
                         [&](const QString& A, const QString& B) { return Collator.compare(A, B) < 0; });
        EXPECT_EQ(Sorted(Locale, Texts), Expected) << Locale.name().toStdString();
    }
    // Czech puts "ch" after "h".
    EXPECT_EQ(Sorted(QLocale(QLocale::Czech, QLocale::CzechRepublic), {"chata", "hrad", "cesta"}),
              QStringList({"cesta", "hrad", "chata"}));
}

// Reduces a comparison to -1, 0 or 1, because two comparisons may agree in sign but not in size: 5
// and 1 both count as 1, -3 counts as -1.
int Sign(int Value) { return (Value > 0) - (Value < 0); }

// Prepared texts, compared mostly by their first letters' weights, compare
// as the texts themselves do, in languages whose letters pair up ("ch", "aa",
// "cs", "ll") or weigh otherwise, and in the C locale.
TEST(CollationTest, PreparedTextsCompareAsTheLocaleDoes)
{
    // The last line has letters followed by combining marks; a with U+030A is another spelling of
    // å, which is in the list as one character.
    const QStringList Texts = {"chata", "hrad",   "cesta",  "čaj",     "Hrad",    "zima",   "ärger",  "Apfel",
                               "apfel", "co-op",  "coop",   "10",      "9",       "a10",    "a9",     "",
                               "Über",  "uber",   "straße", "strasse", "aa",      "aab",    "ab",     "å",
                               "a b",   "a",      "A",      "a-b",    "a.b",      "cs",      "csak",    "ca",     "lla",    "luz",
                               "ijs",   "iz",     "Istanbul", "ıspanak", "this is my pen", "this is my pencil",
                               "this is my pen and more", "This is my pen and more", "thi\u0301s", "a\u030a"};
    for (const QLocale& Locale :
         {QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Danish, QLocale::Denmark),
          QLocale(QLocale::Hungarian, QLocale::Hungary), QLocale(QLocale::Spanish, QLocale::Spain),
          QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::Dutch, QLocale::Netherlands),
          QLocale(QLocale::Thai, QLocale::Thailand), QLocale::c()}) {
        const TCollator Collator(Locale);
        // Pairs each text with every text in both directions, itself included, so equal results
        // and swapped signs are checked too.
        for (const QString& A : Texts)
            for (const QString& B : Texts)
                EXPECT_EQ(Sign(Collator.Compare(Collator.Prepare(A), Collator.Prepare(B))), Sign(Collator.Compare(A, B)))
                    << Locale.name().toStdString() << ": " << A.toStdString() << " | " << B.toStdString();
    }
}

TEST(CollationTest, CLocaleOrdersByCodeUnitsAndEqualTextsKeepTheirOrder)
{
    // The zero is part of the text: the comparison must not stop there, so the longer text comes
    // after aaaa.
    const QString WithZero = QStringLiteral("aaaa") + QChar(0);
    EXPECT_EQ(Sorted(QLocale::c(), {"b", "a", "B", WithZero, "aaaa", "ab", "a", "ä", ""}),
              QStringList({"", "B", "a", "a", "aaaa", WithZero, "ab", "b", "ä"}));
    TCollationKeys Keys(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* Text : {"same", "other", "same", "Same", "same"})
        Keys.Add(QString::fromLatin1(Text));
    // The text at position 1 sorts first; the three equal texts keep 0, 2, 4, and the capitalised
    // one at 3 follows them.
    EXPECT_EQ(Keys.StableOrder(), std::vector<int32_t>({1, 0, 2, 4, 3}));
}

// Keys alike for millions of bytes sort without a stack that grows with them.
TEST(CollationTest, LongEqualTextsSort)
{
    const QString Long(1'200'000, QChar(u'x'));
    for (const QLocale& Locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Four of the texts agree for 1,200,000 characters. The two equal ones come first, then
        // the one ending in a, then the one ending in b; y is last because x sorts before it.
        const QStringList Texts = {Long, Long + "b", Long, Long + "a", "y"};
        EXPECT_EQ(Sorted(Locale, Texts), QStringList({Long, Long, Long + "a", Long + "b", "y"})) << Locale.name().toStdString();
    }
}

} // namespace
