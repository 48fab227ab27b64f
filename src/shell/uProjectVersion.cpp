#include "shell/uProjectVersion.h"

#include "messages/uTypes.h"

#include <limits>

namespace {
constexpr int32_t MaxPart = std::numeric_limits<int32_t>::max();

// A version part is plain decimal between optional spaces: empty gives 0, too
// large gives the largest part, anything else is refused.
int32_t ReadVersionPart(QStringView Piece)
{
    const QStringView Text = Piece.trimmed();
    int64_t Value = 0;
    for (const QChar C : Text) {
        if (C < u'0' || C > u'9')
            throw EConvertError(QStringLiteral("Invalid version part '%1'").arg(Text));
        Value = std::min<int64_t>(Value * 10 + (C.unicode() - u'0'), MaxPart);
    }
    return int32_t(Value);
}

// The text from Position up to the next Separator (or the end); Position
// moves past the separator.
QStringView NextPiece(QStringView Text, qsizetype& Position, QChar Separator)
{
    if (Position > Text.size())
        return {};
    qsizetype End = Text.indexOf(Separator, Position);
    if (End < 0)
        End = Text.size();
    const QStringView Piece = Text.mid(Position, End - Position);
    Position = End + 1;
    return Piece;
}
} // namespace

TProjectVersion ReadProjectVersion(const QString& Text)
{
    TProjectVersion Version;
    if (Text == QStringLiteral("N/A"))
        return Version;
    qsizetype Position = 0;
    try {
        Version.Major = ReadVersionPart(NextPiece(Text, Position, u'.'));
        Version.Minor = ReadVersionPart(NextPiece(Text, Position, u'.'));
        Version.Release = ReadVersionPart(NextPiece(Text, Position, u'.'));
        Version.Build = ReadVersionPart(NextPiece(Text, Position, u'+'));
    } catch (const EConvertError&) {
        // What could be read decides.
    }
    return Version;
}

int32_t CompareVersion(const QString& A, const QString& B)
{
    const TProjectVersion VA = ReadProjectVersion(A);
    const TProjectVersion VB = ReadProjectVersion(B);
    const int32_t PartsA[] = {VA.Major, VA.Minor, VA.Release, VA.Build};
    const int32_t PartsB[] = {VB.Major, VB.Minor, VB.Release, VB.Build};
    for (int i = 0; i < 4; ++i)
        if (PartsA[i] != PartsB[i])
            return PartsA[i] > PartsB[i] ? 1 : -1;
    return 0;
}
