/*
 * Checks how phrase files become the two global lists, questions in PhraseLists[0] and answers in
 * PhraseLists[1], and how the room of a list grows. Each fixture test writes its files into a
 * fresh folder standing in for DataFolder, calls LoadPhraseLists and reads the lists back. The
 * lists outlive a test, so they are freed after each one. GrowCapacity is also checked alone, with
 * plain numbers.
 */
#include "core/uWords.h"
#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class PhraseListsTest : public testing::Test {
protected:
    void TearDown() override { FreePhraseLists(); }
    static QStringList Entries(int Kind)
    {
        QStringList Result;
        for (int32_t i = 0; i < PhraseLists[Kind].Count(); ++i)
            Result += PhraseLists[Kind].Phrase(i).toString();
        return Result;
    }

    // Folder has to come before Data, whose initializer takes its path; members are made in the
    // order of their declaration.
    TTestFolder Folder;
    TFolderAt Data{DataFolder, Folder.Path()};
    TMessageAnswers Answers{QStringLiteral("&Ignore")};
};

TEST_F(PhraseListsTest, AllFilesMissingGiveEmptyListsAfterIgnoring)
{
    LoadPhraseLists();
    EXPECT_EQ(PhraseLists[0].Count(), 0);
    EXPECT_EQ(PhraseLists[1].Count(), 0);
    EXPECT_EQ(Answers.Shown().size(), 4u);
}

TEST_F(PhraseListsTest, FilesOfAKindFollowInOrderAndBlankLinesStay)
{
    Folder.Write("Question0.txt", "a\n\nc\n");
    Folder.Write("Question1.txt", "d\r\ne");
    Folder.Write("Answer1.txt", "");
    LoadPhraseLists();
    // The break at the end of a file adds no entry, while the empty line between "a" and "c" does.
    // A last line without a break, "e", counts as well.
    EXPECT_EQ(Entries(0), (QStringList{"a", "", "c", "d", "e"}));
    EXPECT_EQ(PhraseLists[0].Capacity(), 8);
    EXPECT_EQ(PhraseLists[1].Count(), 0) << "a missing and an empty file add nothing";
}

TEST_F(PhraseListsTest, OnlyAnswersPresent)
{
    Folder.Write("Answer0.txt", "Yes\nNo\n");
    LoadPhraseLists();
    EXPECT_EQ(PhraseLists[0].Count(), 0);
    EXPECT_EQ(Entries(1), (QStringList{"Yes", "No"}));
}

TEST_F(PhraseListsTest, CapacityGrowsByPowersOfTwo)
{
    Folder.Write("Question0.txt", "1\n2\n3\n4\n5\n6\n7\n8\n");
    LoadPhraseLists();
    EXPECT_EQ(PhraseLists[0].Capacity(), 8);
    Folder.Write("Question1.txt", "9\n");
    // Loading again replaces the list: both files are read anew and give 8 + 1 = 9 entries, not 8
    // + 9 = 17. The ninth no longer fits into 8, so the room doubles to 16.
    LoadPhraseLists();
    EXPECT_EQ(PhraseLists[0].Count(), 9);
    EXPECT_EQ(PhraseLists[0].Capacity(), 16);
    FreePhraseLists();
    EXPECT_EQ(PhraseLists[0].Capacity(), 0);
    EXPECT_EQ(PhraseLists[0].Count(), 0);
}

TEST_F(PhraseListsTest, NonAsciiTextSurvives)
{
    // The first three bytes are the UTF-8 byte order mark, which must not end up in the first
    // phrase.
    Folder.Write("Question0.txt", "\xEF\xBB\xBFP\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\n");
    LoadPhraseLists();
    EXPECT_EQ(Entries(0), QStringList{QStringLiteral(u"Příliš žluťoučký")});
}

TEST(GrowCapacityTest, Rule)
{
    struct TCase {
        int64_t Length, Needed;
        bool Resize;
        int64_t NewLength;
    };
    const TCase Cases[] = {
        {0, 1, true, 8}, {8, 8, false, 8}, {8, 9, true, 16}, {16, 17, true, 32},
        {0, 0, false, 0}, {16, 0, true, 0}, {32, 5, false, 5}, {0, 1000, true, 1024},
    };
    for (const TCase& Case : Cases) {
        // GrowCapacity changes its second argument, so it gets a copy. With a length of 8 and 9
        // needed it returns true and leaves 16; with 32 and 5 it returns false and leaves the 5
        // untouched.
        int64_t Needed = Case.Needed;
        EXPECT_EQ(GrowCapacity(Case.Length, Needed), Case.Resize) << Case.Length << " " << Case.Needed;
        EXPECT_EQ(Needed, Case.NewLength) << Case.Length << " " << Case.Needed;
    }
}

} // namespace
