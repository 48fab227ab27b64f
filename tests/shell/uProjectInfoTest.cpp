/*
 * Checks how the program's version fields are read, named and completed. The free functions are
 * asked about the running program itself, while the cases on versions and defaults build their own
 * TProjectInfo from a path and a set of fields. Versions come out normalized without a further
 * call; the defaults are filled in by ApplyDefaults.
 */
#include "shell/uProjectInfo.h"
#include "shell/uProjectVersion.h"
#include "support/TestSupport.h"
#include "uVersionInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectInfoTest, ProgramDescribesItselfWithItsBuiltInFields)
{
    EXPECT_EQ(GetProjectInfo(piProductName), "Tarvin");
    EXPECT_EQ(GetProjectInfo(piInternalName), "Tarvin");
    EXPECT_EQ(GetProjectInfo(piCompanyName), "Velkor");
    EXPECT_EQ(GetProjectInfo(piFileVersion), VersionInfo::FileVersion);
    // CompareVersion gives 0 for equal versions, so the two spellings need not match as text,
    // unlike the file version above.
    EXPECT_EQ(CompareVersion(GetProjectInfo(piProductVersion), QLatin1String(VersionInfo::ProductVersion)), 0);
    EXPECT_EQ(GetProjectInfo(piRelease), "2011-01-17 22:01:27");
    EXPECT_TRUE(GetProjectInfo(piAuthor).isEmpty());
    EXPECT_TRUE(GetProjectInfo(piWeb).startsWith(QStringLiteral("https://")));
}

TEST(ProjectInfoTest, KeysAreTheMemberNamesWithoutPrefix)
{
    // The position is the enum value, so the keys must stand in the order of TProjectInfoName.
    const char* const Keys[ProjectInfoNameCount] = {
        "FileVersion", "FileDescription", "LegalCopyright", "CompanyName", "InternalName", "LegalTrademarks",
        "OriginalFilename", "ProductName", "ProductVersion", "Author", "EMail", "Release", "Web"};
    for (int i = 0; i < ProjectInfoNameCount; ++i)
        EXPECT_EQ(ProjectInfoKey(TProjectInfoName(i)), Keys[i]);
}

struct TVersionFieldsCase {
    const char* FileVersion;
    const char* ProductVersion;
    const char* ExpectedFile;
    const char* ExpectedProduct;
};

TEST(ProjectInfoTest, VersionFieldsAreNormalized)
{
    // Commas with spaces become dots. A lone build number is put behind the product version: "47"
    // with "1, 0" gives "1.0.47", but with an empty product version it stays "47".
    const TVersionFieldsCase Cases[] = {
        {"1, 0, 47, 32", "1, 0, 47, 32", "1.0.47.32", "1.0.47.32"},
        {"47", "1.0", "1.0.47", "1.0"},
        {"47", "1, 0", "1.0.47", "1.0"},
        {"47", "", "47", ""},
    };
    for (const TVersionFieldsCase& Case : Cases) {
        TProjectInfoFields Fields;
        Fields[piFileVersion] = QString::fromLatin1(Case.FileVersion);
        Fields[piProductVersion] = QString::fromLatin1(Case.ProductVersion);
        const TProjectInfo Info(QStringLiteral("/opt/tool/Tool"), Fields);
        EXPECT_EQ(Info.GetProjectInfo(piFileVersion), Case.ExpectedFile) << Case.FileVersion;
        EXPECT_EQ(Info.GetProjectInfo(piProductVersion), Case.ExpectedProduct) << Case.ProductVersion;
    }
}

TEST(ProjectInfoTest, MissingCompanyAndInternalNamesGetDefaults)
{
    // Just the last suffix of the file name is cut, so "Tool.v2.bin" gives "Tool.v2"; the dot in
    // the folder's name plays no part.
    TProjectInfo Info(QStringLiteral("/opt/my.tools/Tool.v2.bin"), TProjectInfoFields{});
    Info.ApplyDefaults();
    EXPECT_EQ(Info.ApplicationFileName(), "/opt/my.tools/Tool.v2.bin");
    EXPECT_EQ(Info.GetProjectInfo(piCompanyName), "Velkor");
    EXPECT_EQ(Info.GetProjectInfo(piInternalName), "Tool.v2");

    TProjectInfoFields Fields;
    Fields[piCompanyName] = QStringLiteral("Other");
    Fields[piInternalName] = QStringLiteral("Inner");
    TProjectInfo Given(QStringLiteral("/opt/Tool"), Fields);
    Given.ApplyDefaults();
    EXPECT_EQ(Given.GetProjectInfo(piCompanyName), "Other");
    EXPECT_EQ(Given.GetProjectInfo(piInternalName), "Inner");
}

} // namespace
