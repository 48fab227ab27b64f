#pragma once
// Types shared by every part of the framework.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>

enum TMessageLevel : uint8_t {
    mlConfirmation, mlDebug, mlInformation, mlWarning, mlError, mlFatalError, mlNone
};
constexpr int MessageLevelCount = mlNone + 1;

enum TDlgBtn : uint8_t {
    mbOK, mbYes, mbYesToAll, mbRetry, mbIgnore, mbAbort, mbDelete, mbDeleteAll, mbNo, mbNoToAll, mbCancel
};
constexpr int DlgBtnCount = mbCancel + 1;

// A set of dialog buttons, written as {mbYes, mbNo}.
class TDlgButtons {
public:
    constexpr TDlgButtons() = default;
    constexpr TDlgButtons(std::initializer_list<TDlgBtn> Buttons)
    {
        for (TDlgBtn Button : Buttons)
            FBits |= Bit(Button);
    }
    constexpr bool Contains(TDlgBtn Button) const { return (FBits & Bit(Button)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }

private:
    static constexpr uint16_t Bit(TDlgBtn Button) { return uint16_t(1u << Button); }
    uint16_t FBits = 0;
};

// The framework's exception base class: loaders and handlers catch exactly this
// class, log it and go on; every other exception passes.
class Exception : public std::exception {
public:
    explicit Exception(QString Message) : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

struct TStringPair {
    QString Name;
    QString Value;
};

using TFileNames = QStringList;

// The growth rule of the framework's growable arrays: given the current length
// and the needed one, says whether to resize, and to what (in Needed).
bool GrowCapacity(int64_t Length, int64_t& Needed);

// "mlFatalError" gives "Fatal Error": the two-letter prefix goes and a space
// comes before each capital that follows a small letter.
QString EnumMemberDisplayName(const char* MemberName);
// "CheckForUpdate" gives "Check For Update": a space before each capital that
// follows a small letter.
QString SpaceOutWords(const QString& Name);

// A text in the chosen language, for the units below the dictionary; the
// dictionary installs its translation when it is created. Untranslated while
// none is installed.
using TTranslator = std::function<QString(const QString& Text)>;
void SetTranslator(TTranslator Translator);
QString TranslateText(const QString& Text);

// The display name of a level: "Fatal Error" for mlFatalError.
QString MessageLevelName(TMessageLevel Level);
