/*
 * Holds the texts the program shows and stores about itself, taken from constants of the build. A
 * TProjectInfo is filled with those constants or with given fields, and its constructor brings the
 * two version texts into dotted form. GetProjectInfo makes one shared object on first use,
 * completes a missing company and internal name, and answers from it. FreeProjectInfo drops that
 * object.
 */
#include "shell/uProjectInfo.h"

#include "platform/uEnvironment.h"
#include "uVersionInfo.h"

#include <QFileInfo>

#include <memory>

namespace {
// Indexed by TProjectInfoName, so the order must stay that of the enum.
const char* const MemberNames[ProjectInfoNameCount] = {
    "piFileVersion", "piFileDescription", "piLegalCopyright", "piCompanyName", "piInternalName",
    "piLegalTrademarks", "piOriginalFilename", "piProductName", "piProductVersion", "piAuthor",
    "piEMail", "piRelease", "piWeb"};

const QString DefaultCompanyName = QStringLiteral("Velkor");

std::unique_ptr<TProjectInfo> ProgramInfo;

TProjectInfoFields BuiltInFields()
{
    using namespace VersionInfo;
    // Same order as the enum again; a swapped pair would compile and put texts under the wrong
    // names.
    const char* const Values[ProjectInfoNameCount] = {
        FileVersion, FileDescription, LegalCopyright, CompanyName, InternalName, LegalTrademarks,
        OriginalFilename, ProductName, ProductVersion, Author, EMail, Release, Web};
    TProjectInfoFields Fields;
    for (int i = 0; i < ProjectInfoNameCount; ++i)
        Fields[size_t(i)] = QString::fromUtf8(Values[i]);
    return Fields;
}

// Versions may be written "1, 0, 47, 32"; and a plain build number stands
// under the product version.
void NormalizeVersions(TProjectInfoFields& Fields)
{
    QString& FileVersion = Fields[piFileVersion];
    QString& ProductVersion = Fields[piProductVersion];
    FileVersion.replace(QStringLiteral(", "), QStringLiteral("."));
    ProductVersion.replace(QStringLiteral(", "), QStringLiteral("."));
    if (!FileVersion.contains(u'.') && ProductVersion.contains(u'.'))
        FileVersion = ProductVersion + u'.' + FileVersion;
}
} // namespace

QString ProjectInfoKey(TProjectInfoName ProjectInfoName)
{
    return QString::fromLatin1(MemberNames[ProjectInfoName] + 2);
}

TProjectInfo::TProjectInfo(const QString& ApplicationFileName)
    : TProjectInfo(ApplicationFileName, BuiltInFields())
{
}

TProjectInfo::TProjectInfo(const QString& ApplicationFileName, const TProjectInfoFields& Fields)
    : FProjectInfoNames(Fields), FApplicationFileName(ApplicationFileName)
{
    // Runs for both constructors, because the one without fields delegates to this one.
    NormalizeVersions(FProjectInfoNames);
}

const QString& TProjectInfo::GetProjectInfo(TProjectInfoName ProjectInfoName) const
{
    return FProjectInfoNames[ProjectInfoName];
}

void TProjectInfo::ApplyDefaults()
{
    if (FProjectInfoNames[piCompanyName].isEmpty())
        FProjectInfoNames[piCompanyName] = DefaultCompanyName;
    // Cuts at the last dot alone: "tool.v2.bin" gives "tool.v2".
    if (FProjectInfoNames[piInternalName].isEmpty())
        FProjectInfoNames[piInternalName] = QFileInfo(FApplicationFileName).completeBaseName();
}

QString GetProjectInfo(TProjectInfoName ProjectInfoName)
{
    // The first call comes from the folders' initialization on the main
    // thread, so later readers on other threads find the object complete.
    if (!ProgramInfo) {
        ProgramInfo = std::make_unique<TProjectInfo>(ExecutablePath());
        ProgramInfo->ApplyDefaults();
    }
    // Returns a copy, so callers may keep it past FreeProjectInfo; a call after that builds the
    // object anew.
    return ProgramInfo->GetProjectInfo(ProjectInfoName);
}

void FreeProjectInfo() { ProgramInfo.reset(); }
