#pragma once
// The INI configuration engine: the whole file in memory as ordered sections
// of ordered key/value texts, loaded at the first access and written whole.

#include "config/uDFile.h"
#include "files/uWatch.h"
#include "messages/uTypes.h"
#include "values/uInputFormat.h"

#include <QHash>
#include <QMetaEnum>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

// The window states a form position stores, with the member names written
// to the file.
namespace TFormStates {
Q_NAMESPACE
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)
} // namespace TFormStates
using TFormStates::TWindowState;

// The marks below say what the program itself changed since the file was
// last loaded or saved: a save over a file that another program changed
// meanwhile writes only those changes over the file's new content.
struct TIniKey : TStringPair {
    bool Dirty = false; // added or given another value
};
using TKeys = std::vector<TIniKey>;
// Each name's first position in a list of names, so that lookups take
// constant time whatever the size of the list.
using TFirstIndex = QHash<QString, int32_t>;

struct TIniSection {
    int32_t KeyCount = 0;
    QString Name;
    TKeys Keys; // its size is the capacity; KeyCount entries are in use
    TFirstIndex FirstKey;
    bool Added = false;   // made by the program
    bool Emptied = false; // its keys removed by the program
};
using PIniSection = TIniSection*;

// A settings owner's procedure, reading its settings (false) or writing them.
using TRWOptions = TBoundMethod<bool>;

// The key of a numbered entry: "Width" and 2 give "Width2".
QString NumberKey(const QString& Prefix, int64_t Index);
// The key a component's settings are stored under, derived from its name.
QString MenuItemKey(const QString& Name);
QString ControlKey(const QString& Name);
// "TWindowState" gives "WindowState".
QString EnumKey(const QMetaEnum& Type);

class TDIniFile : public TDFile {
public:
    explicit TDIniFile(const QString& FileName);
    ~TDIniFile() override;

    // Save false empties the model and reads every registered owner's
    // settings anew; true lets every owner write and saves the file.
    void RWData(bool Save) override;

    // Adds the file's content to the model; a missing file counts as empty.
    void LoadFromFile(const QString& FileName);
    // Adds the sections and keys of an INI text to the model.
    void LoadFromText(QStringView Text);
    // The model as the file holds it (without the byte order mark).
    QString SaveToText() const;

    bool InMemory() const { return FInMemory; }
    bool FileSaved() const { return FFileSaved; }
    // The file exists but could not be loaded: the run goes on with the
    // defaults and the file is never written.
    bool Refused() const override;

    // Model
    void FreeData();
    void AddSection(const QString& Section);
    void EmptySection(const QString& Section);
    void DeleteSection(const QString& Section);
    void DeleteValue(const QString& Section, const QString& Ident);
    void AddValue(int32_t SectionIndex, const QString& Ident);
    int32_t SectionCount();
    int32_t GetSectionIndex(const QString& Section);
    PIniSection GetSection(const QString& Section);
    QString GetSectionName(int32_t SectionIndex) const;
    int32_t GetValueIndex(int32_t SectionIndex, const QString& Ident);
    int32_t GetValueIndex(PIniSection Section, const QString& Ident) const;
    QString GetKeyValue(int32_t SectionIndex, int32_t ValueIndex) const;
    bool SectionExists(const QString& Section);
    bool ValueExists(const QString& Section, const QString& Ident);
    void ReadSection(const QString& Section, QStringList& Strings);

    // Typed values
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    bool ReadBool(const QString& Section, const QString& Ident, bool Default);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    int32_t ReadNum(const QString& Section, const QString& Ident, int32_t Default);
    int64_t ReadNum(const QString& Section, const QString& Ident, int64_t Default);
    // A text that is no number gives Default and WarnUnreadable: a value
    // edited by hand costs only itself.
    long double ReadNum(const QString& Section, const QString& Ident, long double Default);
    // Tells that the stored text of Ident cannot be read and Default is used.
    void WarnUnreadable(const QString& Section, const QString& Ident, const QString& Default);
    void WriteNum(const QString& Section, const QString& Ident, int32_t Value);
    void WriteNum(const QString& Section, const QString& Ident, int64_t Value);
    void WriteNum(const QString& Section, const QString& Ident, long double Value);
    void WriteNum(const QString& Section, const QString& Ident, double Value);
    double ReadDate(const QString& Section, const QString& Ident, double Default);
    void WriteDate(const QString& Section, const QString& Ident, double Value);
    double ReadTime(const QString& Section, const QString& Ident, double Default);
    void WriteTime(const QString& Section, const QString& Ident, double Value);
    // A missing key reads as 0, not as Default; an empty one as Default.
    double ReadDateTime(const QString& Section, const QString& Ident, double Default);
    void WriteDateTime(const QString& Section, const QString& Ident, double Value);

    // Registered settings owners
    void RegisterRW(const TRWOptions& RWOptions);
    void UnregisterRW(const TRWOptions& RWOptions);
    const std::vector<TRWOptions>& RWList() const { return FRWList; }

    // One call reads (Save false, the current value as the default) or writes.
    void RWBool(const QString& Section, const QString& Ident, bool& Value, bool Save);
    // Integers up to 16 bits and signed 32-bit ones go through the 32-bit
    // read, unsigned 32-bit and 64-bit ones through the 64-bit read, reals
    // through the extended one; each is cut to its width.
    template <class T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
    void RWNum(const QString& Section, const QString& Ident, T& Value, bool Save);
    void RWEnum(const QString& Section, const QMetaEnum& Type, uint8_t& Value, bool Save);
    template <class T>
        requires std::is_enum_v<T>
    void RWEnum(const QString& Section, T& Value, bool Save);
    void RWPoint(const QString& Section, const QString& Ident, QPoint& Value, bool Save);
    void RWDate(const QString& Section, const QString& Ident, double& Value, bool Save);
    void RWTime(const QString& Section, const QString& Ident, double& Value, bool Save);
    void RWDateTime(const QString& Section, const QString& Ident, double& Value, bool Save);
    void RWString(const QString& Section, const QString& Ident, QString& Value, bool Save);
    void RWFileName(const QString& Section, const QString& Ident, QString& Value, bool Save);
    // Stored escaped on one line; a missing key reads as the empty text.
    void RWMultilineString(const QString& Section, const QString& Ident, QString& Value, bool Save);
    void RWFileNames(const QString& Section, const QString& Ident, TFileNames& Values, bool Save);
    QString RWStringF(const QString& Section, const QString& Ident, const QString& SaveVal, const QString& DefVal,
                      bool Save);
    int32_t RWSGF(const QString& Section, const QString& Ident, int32_t SaveVal, int32_t DefVal, bool Save);
    long double RWFGF(const QString& Section, const QString& Ident, long double SaveVal, long double DefVal,
                      bool Save);
    bool RWBGF(const QString& Section, const QString& Ident, bool SaveVal, bool DefVal, bool Save);
    // Reading appends to the list; the caller empties it to replace it.
    void RWStrings(const QString& Section, QStringList& Val, bool Save);

protected:
    bool ChangedOutside() override;
    bool OutsideEditsPending() override;

private:
    void EnsureLoaded();
    void SaveToFile(const QString& FileName);
    void SaveMerged();
    void WriteText(const QString& Text);
    void Refuse();
    bool HasChanges() const;
    void ClearChanges();
    void ApplyChanges(const std::vector<TIniSection>& Own, int32_t OwnCount);
    int32_t AppendSection(const QString& Section);
    int32_t AppendKey(TIniSection& Section, const QString& Ident);

    bool FInMemory = false;
    bool FFileSaved = false;
    int32_t FSectionCount = 0;
    std::vector<TIniSection> FSections; // its size is the capacity
    TFirstIndex FFirstSection;
    std::vector<TRWOptions> FRWList;
    // Removed by the program since the last load or save: keys (Name is the
    // section, Value the key) and sections, in order.
    std::vector<TStringPair> FDeletedKeys;
    QStringList FDeletedSections;
    int64_t FDiskStamp = 0;     // the file's modification time when last loaded or written
    bool FOutsideKept = false;  // the file holds outside edits the model has not taken in
    QString FUnreadableName;    // the file that could not be loaded in this run
};

// The program's configuration, from start to end of the run.
extern TDIniFile* MainIni;

template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
void TDIniFile::RWNum(const QString& Section, const QString& Ident, T& Value, bool Save)
{
    using TStored = std::conditional_t<std::is_floating_point_v<T>, long double,
                                       std::conditional_t<(sizeof(T) < 4 || std::is_same_v<T, int32_t>), int32_t, int64_t>>;
    // A float is written as the shortest text of its own type, so 0.7 stays
    // "0.7" and does not show the binary error of its widening.
    using TWritten = std::conditional_t<std::is_floating_point_v<T> && !std::is_same_v<T, long double>, double, TStored>;
    if (Save)
        WriteNum(Section, Ident, TWritten(Value));
    else
        Value = T(ReadNum(Section, Ident, TStored(Value)));
}

template <class T>
    requires std::is_enum_v<T>
void TDIniFile::RWEnum(const QString& Section, T& Value, bool Save)
{
    uint8_t Ordinal = uint8_t(Value);
    RWEnum(Section, QMetaEnum::fromType<T>(), Ordinal, Save);
    Value = T(Ordinal);
}
