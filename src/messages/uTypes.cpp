/*
 * Turns identifiers into display names, passes texts through a replaceable translator and decides
 * when growable arrays are resized. A level's name is looked up by position, loses its prefix and
 * is split at its capitals.
 */
#include "messages/uTypes.h"

namespace {
TTranslator Translator;
} // namespace

bool GrowCapacity(int64_t Length, int64_t& Needed)
{
    if (Length < Needed) {
        int64_t Capacity = 8;
        while (Capacity < Needed)
            Capacity *= 2;
        // Length 8 and Needed 20: the capacity goes 8, 16, 32, so Needed becomes 32.
        Needed = Capacity;
        return true;
    }
    // A smaller need keeps the storage, except that 0 releases it.
    return Needed == 0 && Length > 0;
}

QString SpaceOutWords(const QString& Name)
{
    QString Result;
    Result.reserve(Name.size() + 4);
    for (qsizetype i = 0; i < Name.size(); ++i) {
        if (i > 0 && Name[i].isUpper() && Name[i - 1].isLower())
            Result += u' ';
        Result += Name[i];
    }
    return Result;
}

QString EnumMemberDisplayName(const char* MemberName) { return SpaceOutWords(QString::fromLatin1(MemberName).mid(2)); }

void SetTranslator(TTranslator ATranslator) { Translator = std::move(ATranslator); }

QString TranslateText(const QString& Text) { return Translator ? Translator(Text) : Text; }

QString MessageLevelName(TMessageLevel Level)
{
    // Indexed by the level, so the order must match TMessageLevel.
    static const char* const Members[MessageLevelCount] = {"mlConfirmation", "mlDebug",      "mlInformation", "mlWarning",
                                                           "mlError",        "mlFatalError", "mlNone"};
    return EnumMemberDisplayName(Members[Level]);
}
