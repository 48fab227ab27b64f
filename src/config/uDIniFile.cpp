/*
 * Keeps an INI file as an ordered model of sections and keys, loaded on first access and written
 * back as UTF-8 text. Names may repeat; an index beside each list leads lookups to the first of a
 * name. Registered procedures carry settings in and out of the model: RWData calls them with false
 * after dropping it and with true just before a save. Writes and deletions leave marks, so that a
 * save over a file another program has changed lays just those changes over its present content. A
 * file that cannot be read is refused, and the model is then not saved over it.
 */
#include "config/uDIniFile.h"

#include "files/uEscape.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QScopedValueRollback>

#include <algorithm>

TDIniFile* MainIni = nullptr;

namespace {
const QString LineEnd = QStringLiteral("\r\n");

// Grows a growable array of the framework so that it holds Needed items.
template <class T>
void EnsureCapacity(std::vector<T>& Items, int64_t Needed)
{
    // The vector's size acts as the capacity, while the number of items in use is counted apart.
    // Slots past that count are spare, so loops over the items must stop at the count and not at
    // size().
    if (int64_t(Items.size()) < Needed && GrowCapacity(int64_t(Items.size()), Needed))
        Items.resize(size_t(Needed));
}

// Appends a named item to the Count in use; an earlier item of the same
// name stays the one that lookups find.
template <class T>
int32_t Append(std::vector<T>& Items, int32_t& Count, TFirstIndex& First, const QString& Name)
{
    EnsureCapacity(Items, int64_t(Count) + 1);
    // The slot must be blank here, because only the name is set: RemoveAt resets the slot it frees
    // so that no old value or mark shows up in a new item.
    Items[size_t(Count)].Name = Name;
    // One hashing: the entry is new when the index grew.
    const qsizetype Known = First.size();
    // An unknown name is inserted with position 0, which is also a valid position, so only the
    // growth of the index tells the two apart. Appending A, B, A gives A position 0 and B position
    // 1, and the third call leaves A at 0.
    int32_t& Position = First[Name];
    if (First.size() != Known)
        Position = Count;
    return Count++;
}

// Removes item Index of the Count in use; later ones move up, and the next
// item of its name, if any, becomes the first.
template <class T>
void RemoveAt(std::vector<T>& Items, int32_t& Count, TFirstIndex& First, int32_t Index)
{
    // A copy, because the move below overwrites the item that holds the name.
    const QString Name = Items[size_t(Index)].Name;
    // Removing index 0 of A, B, A, C leaves B, A, C. The positions of B and C then drop from 1 and
    // 3 to 0 and 2, and A, still recorded at 0, is searched again and found at 1.
    std::move(Items.begin() + Index + 1, Items.begin() + Count, Items.begin() + Index);
    Items[size_t(--Count)] = T();
    for (int32_t& Position : First)
        if (Position > Index)
            --Position;
    // If the recorded position is another one, a later duplicate was removed; the first item of
    // the name lies before it and has not moved.
    const auto Removed = First.find(Name);
    if (Removed.value() != Index)
        return;
    // The search can start at Index, since the removed item was the first of its name and none of
    // that name stands before it.
    const auto Next = std::find_if(Items.begin() + Index, Items.begin() + Count,
                                   [&Name](const T& Item) { return Item.Name == Name; });
    if (Next == Items.begin() + Count)
        First.erase(Removed);
    else
        Removed.value() = int32_t(Next - Items.begin());
}

// The keys, their count and their index must be reset together, or lookups would return positions
// of keys that are gone.
void EmptyKeys(TIniSection& Section)
{
    Section.Keys = TKeys();
    Section.KeyCount = 0;
    Section.FirstKey.clear();
}

template <std::integral T>
T ReadInteger(const QString& Text, T Default)
{
    // The ReadNum overloads for integers ask for the text with an empty default, so a missing key
    // and a key with an empty value both end here.
    if (Text.isEmpty())
        return Default;
    // Commas are dropped before the conversion, so "1,234" reads as 1234.
    return LenientStrToInt<T>(QString(Text).remove(u','));
}

// The count of a stored list, never more than the section holds keys, so a
// damaged count cannot make a reading allocate without end.
int32_t StoredCount(TDIniFile& Ini, const QString& Section, const QString& Ident, int32_t Default)
{
    // With four keys in the section, a stored count of 1000000 becomes 4 and a negative one
    // becomes 0. A missing section gives 0 whatever the default is.
    const PIniSection Stored = Ini.GetSection(Section);
    return std::clamp(Ini.ReadNum(Section, Ident, Default), 0, Stored ? Stored->KeyCount : 0);
}
} // namespace

QString NumberKey(const QString& Prefix, int64_t Index) { return Prefix + QString::number(Index); }

// Cuts trailing digits and then one underscore before them: "Open_12" and "Open12" both give
// "Open", and a name of digits alone gives an empty key.
QString MenuItemKey(const QString& Name)
{
    qsizetype End = Name.size();
    while (End > 0 && Name[End - 1] >= u'0' && Name[End - 1] <= u'9')
        --End;
    if (End > 0 && Name[End - 1] == u'_')
        --End;
    return Name.left(End);
}

// A name with one of the prefixes, in any letter case, loses just the prefix and keeps its digits:
// "Edit12" gives "12". Other names go through MenuItemKey and lose their trailing number.
QString ControlKey(const QString& Name)
{
    static const QLatin1StringView Prefixes[] = {QLatin1StringView("DBUTTON"), QLatin1StringView("BUTTON"),
                                                 QLatin1StringView("COMBOBOX"), QLatin1StringView("EDIT"),
                                                 QLatin1StringView("MEMO")};
    for (const QLatin1StringView Prefix : Prefixes)
        if (Name.startsWith(Prefix, Qt::CaseInsensitive))
            return Name.mid(Prefix.size());
    return MenuItemKey(Name);
}

// A leading T is cut from the type's name, so values of a type "TColorMode" are stored under the
// key "ColorMode".
QString EnumKey(const QMetaEnum& Type)
{
    const QString Name = QString::fromLatin1(Type.name());
    return Name.startsWith(u'T') ? Name.mid(1) : Name;
}

// --- Life and file ---------------------------------------------------------

TDIniFile::TDIniFile(const QString& FileName)
{
    Open(FileName);
    // Nothing has been changed yet, so a model that is never used is not written by the
    // destructor.
    FFileSaved = true;
}

TDIniFile::~TDIniFile()
{
    if (FFileSaved)
        return;
    // An exception that leaves a destructor ends the program, so a failed last save is logged
    // instead.
    try {
        SaveToFile(FFileName);
    } catch (const Exception& E) {
        LogException(E);
    }
}

// Saving collects the values of the registered procedures into the model and then writes the file.
// Loading drops the model, unsaved changes included, and lets the procedures read; the first read
// among them brings the file in again.
void TDIniFile::RWData(bool Save)
{
    if (Save && FSaving)
        return;
    if (!Save) {
        FreeData();
        // FreeData marks the empty model as loaded; this takes the mark back so that the next
        // access reads the file.
        FInMemory = false;
    }
    {
        // The flag blocks a nested save while the procedures run and keeps its value when a load
        // happens inside a save. It has to be restored at the end of this block, because
        // SaveToFile below returns at once while it is set.
        const QScopedValueRollback<bool> Saving(FSaving, FSaving || Save);
        // By index: a procedure may register or unregister others meanwhile.
        for (size_t i = 0; i < FRWList.size(); ++i)
            FRWList[i](Save);
    }
    if (Save)
        SaveToFile(FFileName);
}

// Methods that may be the first to touch the model call this before they use sections or indexes.
void TDIniFile::EnsureLoaded()
{
    if (!FInMemory)
        LoadFromFile(FFileName);
}

void TDIniFile::LoadFromFile(const QString& FileName)
{
    // An empty name means the current file.
    if (!FileName.isEmpty())
        FFileName = FileName;
    if (Refused()) {
        FInMemory = true; // the defaults, without asking again
        return;
    }
    // The time is taken before the content is read. If another program writes in between, the
    // recorded stamp is the older one and ChangedOutside reports the change; taken afterwards, it
    // would hide it. A stamp of 0 stands for no file, which loads as an empty text and not as an
    // error.
    const int64_t Stamp = FileStamp(FFileName);
    QString Text;
    if (Stamp != 0 && !ReadStringFromFile(FFileName, Text)) {
        Refuse();
        return;
    }
    LoadFromText(Text);
    FDiskStamp = Stamp;
    // The model now holds what the file holds, so later saves may write it whole again instead of
    // merging.
    FOutsideKept = false;
    // Only a model holding nothing but the file's content is saved.
    FFileSaved = !HasChanges();
}

// The refusal belongs to the file name, so it no longer applies once FFileName names another file.
bool TDIniFile::Refused() const { return !FUnreadableName.isEmpty() && FUnreadableName == FFileName; }

void TDIniFile::Refuse()
{
    // The read has told the user; writing the model over the file would
    // replace the settings it could not read.
    FUnreadableName = FFileName;
    // Counts as loaded, so that the following reads return their defaults and do not try the file,
    // and report it, again.
    FInMemory = true;
    MainLogAdd(QStringLiteral("Configuration file ") + FFileName
                   + QStringLiteral(" could not be read: the run goes on with the default settings and does not save them."),
               mlWarning);
}

// Compares for difference and not for a later time, so a file that was deleted, or replaced by an
// older copy, counts as changed too.
bool TDIniFile::ChangedOutside() { return FInMemory && !Refused() && FileStamp(FFileName) != FDiskStamp; }

// A merged save records the new stamp, after which ChangedOutside is false again; FOutsideKept
// remembers that the model still lacks the other program's edits.
bool TDIniFile::OutsideEditsPending() { return FOutsideKept || ChangedOutside(); }

// Appends to the model as it stands, so callers start with an empty one. Nothing loaded is marked
// as changed, which is what lets HasChanges tell the program's own edits from the file's content.
void TDIniFile::LoadFromText(QStringView Text)
{
    const qsizetype Size = Text.size();
    qsizetype Start = 0;
    while (Start < Size) {
        qsizetype End = Start;
        while (End < Size && Text[End] != u'\r' && Text[End] != u'\n')
            ++End;
        const QStringView Line = Text.sliced(Start, End - Start);
        // Steps over "\r\n" as one break and over a lone "\r" or "\n" as another. At the end of
        // the text Start becomes Size + 1, which ends the loop.
        Start = End + (End + 1 < Size && Text[End] == u'\r' && Text[End + 1] == u'\n' ? 2 : 1);

        if (Line.isEmpty())
            continue;
        if (Line.front() == u'[') {
            // The closing bracket is optional: "[Main]" and "[Main" both name the section Main.
            const QStringView Name = Line.sliced(1);
            AppendSection((Name.endsWith(u']') ? Name.chopped(1) : Name).toString());
        } else if (FSectionCount > 0) {
            // Lines before the first section have nowhere to go.
            TIniSection& Section = FSections[size_t(FSectionCount - 1)];
            // The first "=" separates, so "a=b=c" is the key a with the value "b=c". A line
            // without "=" becomes a key with an empty value and is saved with "=" added.
            const qsizetype Equal = Line.indexOf(u'=');
            TStringPair& Key = Section.Keys[size_t(AppendKey(Section, (Equal < 0 ? Line : Line.first(Equal)).toString()))];
            if (Equal >= 0)
                Key.Value = Line.sliced(Equal + 1).toString();
        }
    }
    FInMemory = true;
}

// The text starts with an empty line and has another between sections; loading skips both, so they
// do not alter the model. The measured size counts a separating line for the first section too and
// so is slightly larger than the text.
QString TDIniFile::SaveToText() const
{
    // Measured first, so that the text is made in one piece of memory.
    qsizetype Size = LineEnd.size();
    for (int32_t s = 0; s < FSectionCount; ++s) {
        const TIniSection& Section = FSections[size_t(s)];
        Size += 2 * LineEnd.size() + Section.Name.size() + 2;
        for (int32_t k = 0; k < Section.KeyCount; ++k)
            Size += Section.Keys[size_t(k)].Name.size() + Section.Keys[size_t(k)].Value.size() + 1 + LineEnd.size();
    }
    QString Text;
    Text.reserve(Size);
    Text += LineEnd;
    for (int32_t s = 0; s < FSectionCount; ++s) {
        const TIniSection& Section = FSections[size_t(s)];
        if (s > 0)
            Text += LineEnd;
        Text.append(u'[').append(Section.Name).append(u']').append(LineEnd);
        for (int32_t k = 0; k < Section.KeyCount; ++k) {
            const TStringPair& Key = Section.Keys[size_t(k)];
            Text.append(Key.Name).append(u'=').append(Key.Value).append(LineEnd);
        }
    }
    return Text;
}

void TDIniFile::SaveToFile(const QString& FileName)
{
    if (FSaving)
        return;
    // Set for the whole save, because a read or write may open a question whose event loop lets
    // the timer tick; a second save then returns at the check above.
    const QScopedValueRollback<bool> Saving(FSaving, true);
    if (!FInMemory)
        LoadFromFile(FileName); // a save never drops the file's other settings
    if (!FileName.isEmpty())
        FFileName = FileName;
    if (Refused())
        return;
    if (OutsideEditsPending())
        SaveMerged();
    else
        WriteText(SaveToText());
}

// Rebuilds the file from its present content plus the marked changes. FSections and its companions
// hold the file's content for a while, since LoadFromText, ApplyChanges and SaveToText all work on
// them.
void TDIniFile::SaveMerged()
{
    // Taken before the read, as in LoadFromFile, so that a change made during the read is still
    // noticed.
    const int64_t Stamp = FileStamp(FFileName);
    QString Text;
    if (Stamp != 0 && !ReadStringFromFile(FFileName, Text)) {
        Refuse();
        return;
    }
    // Stays set until LoadFromFile runs, so every later save merges as well and does not write the
    // stale model over the other program's edits.
    FOutsideKept = true;
    if (!HasChanges()) {
        // Nothing of ours to add: the other program's file stays as it is.
        FDiskStamp = Stamp;
        FFileSaved = true;
        return;
    }
    // The file's content with our changes over it; the model stays what the
    // program holds until it reloads.
    std::vector<TIniSection> Own = std::exchange(FSections, {});
    // Sections, count and index move out together; the three describe one list and must never be
    // mixed with those of the other.
    const int32_t OwnCount = std::exchange(FSectionCount, 0);
    TFirstIndex OwnFirst = std::exchange(FFirstSection, {});
    LoadFromText(Text);
    ApplyChanges(Own, OwnCount);
    const QString Merged = SaveToText();
    // The program's own model must be back before WriteText, which clears the change marks of
    // FSections when the write succeeds. After a failed write the marks are still there for the
    // next save.
    FSections = std::move(Own);
    FSectionCount = OwnCount;
    FFirstSection = std::move(OwnFirst);
    WriteText(Merged);
}

void TDIniFile::WriteText(const QString& Text)
{
    FFileSaved = WriteStringToFile(FFileName, Text, false, fcUTF8);
    if (!FFileSaved)
        return;
    // Our own write changes the file's time; without the new stamp the next check would take it
    // for another program's change.
    FDiskStamp = FileStamp(FFileName);
    ClearChanges();
}

bool TDIniFile::HasChanges() const
{
    if (!FDeletedKeys.empty() || !FDeletedSections.isEmpty())
        return true;
    for (int32_t s = 0; s < FSectionCount; ++s) {
        const TIniSection& Section = FSections[size_t(s)];
        // Just the keys in use are looked at, since the vector may hold spare slots beyond
        // KeyCount.
        if (Section.Added || Section.Emptied
            || std::any_of(Section.Keys.begin(), Section.Keys.begin() + Section.KeyCount,
                           [](const TIniKey& Key) { return Key.Dirty; }))
            return true;
    }
    return false;
}

void TDIniFile::ClearChanges()
{
    FDeletedKeys.clear();
    FDeletedSections.clear();
    for (TIniSection& Section : FSections) {
        Section.Added = false;
        Section.Emptied = false;
        for (TIniKey& Key : Section.Keys)
            Key.Dirty = false;
    }
}

// Works on the file's content in FSections, while Own is the program's model with its marks.
// Unmarked keys are skipped, so another program's value survives for each key this program did not
// write.
void TDIniFile::ApplyChanges(const std::vector<TIniSection>& Own, int32_t OwnCount)
{
    // Removals first: whatever the program wrote after a removal is among
    // the marked keys below and comes back with them.
    for (const QString& Section : FDeletedSections) {
        const int32_t Index = GetSectionIndex(Section);
        if (Index >= 0)
            RemoveAt(FSections, FSectionCount, FFirstSection, Index);
    }
    for (int32_t s = 0; s < OwnCount; ++s)
        if (const PIniSection Found = Own[size_t(s)].Emptied ? GetSection(Own[size_t(s)].Name) : nullptr)
            EmptyKeys(*Found);
    // In these records Name holds the section and Value the key. A section or key the file no
    // longer has gives index -1 and is passed over.
    for (const TStringPair& Key : FDeletedKeys) {
        const PIniSection Found = GetSection(Key.Name);
        const int32_t Index = GetValueIndex(Found, Key.Value);
        if (Index >= 0)
            RemoveAt(Found->Keys, Found->KeyCount, Found->FirstKey, Index);
    }
    for (int32_t s = 0; s < OwnCount; ++s) {
        const TIniSection& Section = Own[size_t(s)];
        int32_t Target = GetSectionIndex(Section.Name);
        for (int32_t k = 0; k < Section.KeyCount; ++k) {
            const TIniKey& Key = Section.Keys[size_t(k)];
            if (!Key.Dirty)
                continue;
            // The section is created only when a marked key needs it, so one the other program
            // deleted does not return on account of unchanged keys.
            if (Target < 0)
                Target = AppendSection(Section.Name);
            // Taken after AppendSection, which may move the vector's storage and leave an earlier
            // reference dangling.
            TIniSection& Into = FSections[size_t(Target)];
            int32_t Index = GetValueIndex(&Into, Key.Name);
            if (Index < 0)
                Index = AppendKey(Into, Key.Name);
            Into.Keys[size_t(Index)].Value = Key.Value;
        }
        // A section this program added is kept even when it has no marked keys.
        if (Target < 0 && Section.Added)
            AppendSection(Section.Name);
    }
}

// --- Model -----------------------------------------------------------------

int32_t TDIniFile::AppendSection(const QString& Section)
{
    return Append(FSections, FSectionCount, FFirstSection, Section);
}

int32_t TDIniFile::AppendKey(TIniSection& Section, const QString& Ident)
{
    return Append(Section.Keys, Section.KeyCount, Section.FirstKey, Ident);
}

// Leaves an empty model that counts as loaded, with the records of deletions dropped as well, so
// nothing removed earlier reaches the next file.
void TDIniFile::FreeData()
{
    FSections.clear();
    FSectionCount = 0;
    FFirstSection.clear();
    FDeletedKeys.clear();
    FDeletedSections.clear();
    FInMemory = true;
    FFileSaved = false;
}

void TDIniFile::AddSection(const QString& Section)
{
    EnsureLoaded();
    FSections[size_t(AppendSection(Section))].Added = true;
}

void TDIniFile::EmptySection(const QString& Section)
{
    if (const PIniSection Found = GetSection(Section)) {
        EmptyKeys(*Found);
        Found->Emptied = true;
    }
}

void TDIniFile::DeleteSection(const QString& Section)
{
    const int32_t Index = GetSectionIndex(Section);
    if (Index < 0)
        return;
    // Only the first section of the name goes; a later one of the same name becomes the one that
    // lookups find.
    RemoveAt(FSections, FSectionCount, FFirstSection, Index);
    FDeletedSections += Section;
}

void TDIniFile::DeleteValue(const QString& Section, const QString& Ident)
{
    const PIniSection Found = GetSection(Section);
    const int32_t Index = GetValueIndex(Found, Ident);
    if (Index < 0)
        return;
    RemoveAt(Found->Keys, Found->KeyCount, Found->FirstKey, Index);
    // The removed key leaves no trace in the model, so this record is what lets a merged save
    // delete it from the file too.
    FDeletedKeys.push_back({Section, Ident});
}

// SectionIndex is not checked and must come from a successful lookup. The key is appended even if
// the name exists, and it is marked so that a merge carries it over while its value is still
// empty.
void TDIniFile::AddValue(int32_t SectionIndex, const QString& Ident)
{
    TIniSection& Section = FSections[size_t(SectionIndex)];
    Section.Keys[size_t(AppendKey(Section, Ident))].Dirty = true;
}

int32_t TDIniFile::SectionCount()
{
    EnsureLoaded();
    return FSectionCount;
}

int32_t TDIniFile::GetSectionIndex(const QString& Section)
{
    EnsureLoaded();
    return FFirstSection.value(Section, -1);
}

// The pointer leads into the vector, so it is good only until a section is added or removed or the
// model is loaded again.
PIniSection TDIniFile::GetSection(const QString& Section)
{
    const int32_t Index = GetSectionIndex(Section);
    return Index >= 0 ? &FSections[size_t(Index)] : nullptr;
}

QString TDIniFile::GetSectionName(int32_t SectionIndex) const
{
    return SectionIndex < 0 ? QString() : FSections[size_t(SectionIndex)].Name;
}

// Accepts the -1 of a failed GetSectionIndex and passes it on, so the two calls can be chained
// without a check between them.
int32_t TDIniFile::GetValueIndex(int32_t SectionIndex, const QString& Ident)
{
    EnsureLoaded();
    return SectionIndex < 0 ? -1 : GetValueIndex(&FSections[size_t(SectionIndex)], Ident);
}

int32_t TDIniFile::GetValueIndex(PIniSection Section, const QString& Ident) const
{
    return Section ? Section->FirstKey.value(Ident, -1) : -1;
}

// Neither index is checked: both must be valid for the model as it is now.
QString TDIniFile::GetKeyValue(int32_t SectionIndex, int32_t ValueIndex) const
{
    return FSections[size_t(SectionIndex)].Keys[size_t(ValueIndex)].Value;
}

bool TDIniFile::SectionExists(const QString& Section) { return GetSectionIndex(Section) >= 0; }

bool TDIniFile::ValueExists(const QString& Section, const QString& Ident)
{
    return GetValueIndex(GetSection(Section), Ident) >= 0;
}

void TDIniFile::ReadSection(const QString& Section, QStringList& Strings)
{
    Strings.clear();
    if (const PIniSection Found = GetSection(Section))
        for (int32_t i = 0; i < Found->KeyCount; ++i)
            Strings += Found->Keys[size_t(i)].Name + u'=' + Found->Keys[size_t(i)].Value;
}

// --- Typed values ----------------------------------------------------------

QString TDIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
    const PIniSection Found = GetSection(Section);
    const int32_t Index = GetValueIndex(Found, Ident);
    return Index >= 0 ? Found->Keys[size_t(Index)].Value : Default;
}

void TDIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // Loaded before the model is marked changed: loading marks it saved.
    EnsureLoaded();
    FFileSaved = false;
    int32_t SectionIndex = GetSectionIndex(Section);
    if (SectionIndex < 0) {
        SectionIndex = AppendSection(Section);
        FSections[size_t(SectionIndex)].Added = true;
    }
    // Bound only after the possible append above, which can move the sections in memory.
    TIniSection& Found = FSections[size_t(SectionIndex)];
    int32_t KeyIndex = GetValueIndex(&Found, Ident);
    if (KeyIndex < 0) {
        KeyIndex = AppendKey(Found, Ident);
        // A new key starts with an empty value, so writing an empty string would pass the
        // comparison below as unchanged; the mark set here makes sure that the key is still merged
        // into the file.
        Found.Keys[size_t(KeyIndex)].Dirty = true;
    }
    // Writing back the value the model holds changes nothing: another
    // program's edit of that key survives the save.
    TIniKey& Key = Found.Keys[size_t(KeyIndex)];
    if (Key.Value != Value) {
        Key.Value = Value;
        Key.Dirty = true;
    }
}

bool TDIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
    // Any number other than 0 reads as true, not just the 1 that WriteBool stores.
    return ReadNum(Section, Ident, int32_t(Default ? 1 : 0)) != 0;
}

void TDIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

int32_t TDIniFile::ReadNum(const QString& Section, const QString& Ident, int32_t Default)
{
    return ReadInteger(ReadString(Section, Ident, QString()), Default);
}

int64_t TDIniFile::ReadNum(const QString& Section, const QString& Ident, int64_t Default)
{
    return ReadInteger(ReadString(Section, Ident, QString()), Default);
}

long double TDIniFile::ReadNum(const QString& Section, const QString& Ident, long double Default)
{
    // Without a message list TextToReal raises EConvertError for text it cannot read. It is caught
    // here, so a damaged value costs a warning and the default rather than the whole load.
    try {
        return TextToReal(ReadString(Section, Ident, QString()), ifIO, nullptr, -1.1e4932L, Default, 1.1e4932L);
    } catch (const EConvertError&) {
        WarnUnreadable(Section, Ident, RealToText(Default, ofIO));
        return Default;
    }
}

void TDIniFile::WarnUnreadable(const QString& Section, const QString& Ident, const QString& Default)
{
    Warning(QStringLiteral("Value %1 of key %2 in section %3 cannot be read, the default %4 is used."),
            {ReadString(Section, Ident, QString()), Ident, Section, Default});
}

void TDIniFile::WriteNum(const QString& Section, const QString& Ident, int32_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TDIniFile::WriteNum(const QString& Section, const QString& Ident, int64_t Value)
{
    // Plain decimal for every value, the extremes included, so that each
    // stored integer reads back as itself.
    WriteString(Section, Ident, QString::number(Value));
}

void TDIniFile::WriteNum(const QString& Section, const QString& Ident, long double Value)
{
    WriteString(Section, Ident, RealToText(Value, ofIO));
}

void TDIniFile::WriteNum(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, RealToText(Value, ofIO));
}

double TDIniFile::ReadDate(const QString& Section, const QString& Ident, double Default)
{
    const QString Text = ReadString(Section, Ident, QString());
    return Text.isEmpty() ? Default : TextToDate(Text, ifIO);
}

void TDIniFile::WriteDate(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, DateToText(Value, ofIO));
}

double TDIniFile::ReadTime(const QString& Section, const QString& Ident, double Default)
{
    const QString Text = ReadString(Section, Ident, QString());
    return Text.isEmpty() ? Default : TextToTime(Text, ifIO);
}

void TDIniFile::WriteTime(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, TimeToText(Value, -3, ofIO));
}

double TDIniFile::ReadDateTime(const QString& Section, const QString& Ident, double Default)
{
    const QString Missing = QStringLiteral("~");
    const QString Text = ReadString(Section, Ident, Missing);
    if (Text == Missing)
        return 0;
    return Text.isEmpty() ? Default : TextToDateTime(Text, ifIO);
}

void TDIniFile::WriteDateTime(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, DateTimeToText(Value, -3, ofIO));
}

// --- Registered owners -----------------------------------------------------

void TDIniFile::RegisterRW(const TRWOptions& RWOptions)
{
    if (!RWOptions.Assigned())
        return;
    MainLogAdd(QStringLiteral("RegisterRW ") + QString::number(RWOptions.CodeAddress()), mlDebug);
    // Entered before the first call, so the procedure stays registered even if reading its values
    // raises an exception.
    FRWList.push_back(RWOptions);
    RWOptions(false);
}

void TDIniFile::UnregisterRW(const TRWOptions& RWOptions)
{
    if (!RWOptions.Assigned())
        return;
    MainLogAdd(QStringLiteral("UnregisterRW ") + QString::number(RWOptions.CodeAddress()), mlDebug);
    // Only this object's entry goes, and it goes even when the last write
    // fails: the owner is about to be freed and must not be called again.
    const auto Remove = [this, &RWOptions] {
        const auto Found = std::find(FRWList.begin(), FRWList.end(), RWOptions);
        if (Found != FRWList.end())
            FRWList.erase(Found);
    };
    try {
        // The owner's values go into the model for the last time here; the file itself is written
        // by a later save.
        RWOptions(true);
    } catch (...) {
        Remove();
        throw;
    }
    Remove();
}

// --- Values in both directions ---------------------------------------------

void TDIniFile::RWBool(const QString& Section, const QString& Ident, bool& Value, bool Save)
{
    if (Save)
        WriteBool(Section, Ident, Value);
    else
        Value = ReadBool(Section, Ident, Value);
}

// Stores the member's name, which stays right when the ordinals change, and reads either a name in
// any letter case or a number. Text that fits neither leaves Value as it was.
void TDIniFile::RWEnum(const QString& Section, const QMetaEnum& Type, uint8_t& Value, bool Save)
{
    const QString Key = EnumKey(Type);
    const QString Current = QString::fromLatin1(Type.valueToKey(Value));
    if (Save) {
        // valueToKey gives no name for a value outside the type, and such a value is stored as its
        // number.
        WriteString(Section, Key, Current.isEmpty() ? QString::number(Value) : Current);
        return;
    }
    const QString Text = ReadString(Section, Key, Current);
    for (int i = 0; i < Type.keyCount(); ++i)
        if (Text.compare(QLatin1StringView(Type.key(i)), Qt::CaseInsensitive) == 0) {
            Value = uint8_t(Type.value(i));
            return;
        }
    if (Text.isEmpty() || !Text.front().isDigit())
        return;
    // An ordinal outside the type is ignored, so the value stays a member.
    const int64_t Ordinal = ReadInteger(Text, int64_t(-1));
    // Checked against 255 before the cast, because a larger number would wrap: 256 would otherwise
    // turn into 0.
    if (Ordinal >= 0 && Ordinal <= 255 && Type.valueToKey(int(Ordinal)))
        Value = uint8_t(Ordinal);
}

// Both coordinates share one key as "x;y". The text made from the current value doubles as the
// default, so a missing key leaves the point unchanged.
void TDIniFile::RWPoint(const QString& Section, const QString& Ident, QPoint& Value, bool Save)
{
    QString Text = QString::number(Value.x()) + u';' + QString::number(Value.y());
    RWString(Section, Ident, Text, Save);
    if (Save)
        return;
    qsizetype Pos = 0;
    const int32_t X = LenientStrToInt<int32_t>(Text, Pos);
    const qsizetype Separator = Text.indexOf(u';', Pos);
    // For "10;20" the separator is at 2 and the second number is read from 3. Without a separator
    // the reading starts at the end of the text, so the first number is not taken twice.
    Pos = Separator < 0 ? Text.size() : Separator + 1;
    Value = QPoint(X, LenientStrToInt<int32_t>(Text, Pos));
}

void TDIniFile::RWDate(const QString& Section, const QString& Ident, double& Value, bool Save)
{
    if (Save)
        WriteDate(Section, Ident, Value);
    else
        Value = ReadDate(Section, Ident, Value);
}

void TDIniFile::RWTime(const QString& Section, const QString& Ident, double& Value, bool Save)
{
    if (Save)
        WriteTime(Section, Ident, Value);
    else
        Value = ReadTime(Section, Ident, Value);
}

void TDIniFile::RWDateTime(const QString& Section, const QString& Ident, double& Value, bool Save)
{
    if (Save)
        WriteDateTime(Section, Ident, Value);
    else
        Value = ReadDateTime(Section, Ident, Value);
}

void TDIniFile::RWString(const QString& Section, const QString& Ident, QString& Value, bool Save)
{
    if (Save)
        WriteString(Section, Ident, Value);
    else
        Value = ReadString(Section, Ident, Value);
}

void TDIniFile::RWFileName(const QString& Section, const QString& Ident, QString& Value, bool Save)
{
    RWString(Section, Ident, Value, Save);
}

void TDIniFile::RWMultilineString(const QString& Section, const QString& Ident, QString& Value, bool Save)
{
    // A raw line break would end the key's line in the file and turn the rest into keys of its
    // own, so breaks are stored as escapes.
    if (Save)
        WriteString(Section, Ident, AddEscape(Value, true));
    else
        Value = RemoveEscape(ReadString(Section, Ident, QString()));
}

// The names lie under the keys "0", "1" and so on, next to "Count". Ident plays no part, so two
// lists in one section would overwrite each other.
void TDIniFile::RWFileNames(const QString& Section, const QString& /*Ident*/, TFileNames& Values, bool Save)
{
    const QString CountKey = QStringLiteral("Count");
    if (Save) {
        WriteNum(Section, CountKey, int32_t(Values.size()));
        for (qsizetype i = 0; i < Values.size(); ++i)
            WriteString(Section, NumberKey(QString(), i), Values[i]);
        return;
    }
    Values.clear();
    // The clamp in StoredCount also keeps the reserve below from asking for memory on the word of
    // a damaged count.
    const int32_t Count = StoredCount(*this, Section, CountKey, 0);
    Values.reserve(Count);
    for (int32_t i = 0; i < Count; ++i)
        Values += ReadString(Section, NumberKey(QString(), i), QString());
}

// Returns the value in force after the call: SaveVal when saving, where DefVal is ignored, and the
// stored text or DefVal when loading, where SaveVal is ignored. The three functions after it
// follow the same pattern.
QString TDIniFile::RWStringF(const QString& Section, const QString& Ident, const QString& SaveVal,
                             const QString& DefVal, bool Save)
{
    if (!Save)
        return ReadString(Section, Ident, DefVal);
    WriteString(Section, Ident, SaveVal);
    return SaveVal;
}

int32_t TDIniFile::RWSGF(const QString& Section, const QString& Ident, int32_t SaveVal, int32_t DefVal, bool Save)
{
    if (!Save)
        return ReadNum(Section, Ident, DefVal);
    WriteNum(Section, Ident, SaveVal);
    return SaveVal;
}

long double TDIniFile::RWFGF(const QString& Section, const QString& Ident, long double SaveVal, long double DefVal,
                             bool Save)
{
    if (!Save)
        return ReadNum(Section, Ident, DefVal);
    WriteNum(Section, Ident, SaveVal);
    return SaveVal;
}

bool TDIniFile::RWBGF(const QString& Section, const QString& Ident, bool SaveVal, bool DefVal, bool Save)
{
    if (!Save)
        return ReadBool(Section, Ident, DefVal);
    WriteBool(Section, Ident, SaveVal);
    return SaveVal;
}

// Saving numbers the lines from "Line0" and then deletes upwards from the new size until a number
// is missing: two lines written over five remove "Line2" to "Line4".
void TDIniFile::RWStrings(const QString& Section, QStringList& Val, bool Save)
{
    const QString CountKey = QStringLiteral("LineCount");
    const QString LinePrefix = QStringLiteral("Line");
    if (Save) {
        WriteNum(Section, CountKey, int32_t(Val.size()));
        for (qsizetype i = 0; i < Val.size(); ++i)
            WriteString(Section, NumberKey(LinePrefix, i), Val[i]);
        // A longer list stored earlier leaves nothing behind.
        for (qsizetype i = Val.size(); ValueExists(Section, NumberKey(LinePrefix, i)); ++i)
            DeleteValue(Section, NumberKey(LinePrefix, i));
        return;
    }
    const int32_t Count = StoredCount(*this, Section, CountKey, int32_t(Val.size()));
    for (int32_t i = 0; i < Count; ++i)
        Val += ReadString(Section, NumberKey(LinePrefix, i), QString());
}
