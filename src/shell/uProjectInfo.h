#pragma once
// The program's description of itself: product name, internal name, company,
// versions, web page and more, built into the program.

#include <QString>

#include <array>
#include <cstdint>

enum TProjectInfoName : uint8_t {
    piFileVersion, piFileDescription, piLegalCopyright, piCompanyName, piInternalName, piLegalTrademarks,
    piOriginalFilename, piProductName, piProductVersion, piAuthor, piEMail, piRelease, piWeb
};
constexpr int ProjectInfoNameCount = piWeb + 1;

using TProjectInfoFields = std::array<QString, ProjectInfoNameCount>;

// The key of a field: the member's name without its two-letter prefix
// ("FileVersion", "EMail", ...).
QString ProjectInfoKey(TProjectInfoName ProjectInfoName);

class TProjectInfo {
public:
    // Reads the fields that the build put into the program.
    explicit TProjectInfo(const QString& ApplicationFileName);
    // Takes the fields as a build gives them; an empty one is a missing key.
    TProjectInfo(const QString& ApplicationFileName, const TProjectInfoFields& Fields);

    const QString& ApplicationFileName() const { return FApplicationFileName; }
    const QString& GetProjectInfo(TProjectInfoName ProjectInfoName) const;
    // Fills a missing company name with the maker's and a missing internal
    // name with the executable's name without folder and extension.
    void ApplyDefaults();

private:
    TProjectInfoFields FProjectInfoNames;
    QString FApplicationFileName;
};

// The program's own information, read on the first call.
QString GetProjectInfo(TProjectInfoName ProjectInfoName);
// Unit finalization.
void FreeProjectInfo();
