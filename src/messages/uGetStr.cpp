/*
 * Asks the user for one line of text in a modal window. GetText makes the window on first use and
 * passes its arguments to Execute, which loads the edit, remembers the given value and the default
 * for the two restore buttons, and blocks in ShowModal. The caller's Value is written after OK and
 * stays as it was otherwise.
 */
#include "messages/uGetStr.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace {
QPointer<TfGetStr> fGetStr;

constexpr int ClientWidth = 324;
constexpr int ClientHeight = 104;
} // namespace

TfGetStr::TfGetStr(QWidget* Parent) : TfInputForm(Parent)
{
    setObjectName(QStringLiteral("fGetStr"));
    setFixedSize(ClientWidth, ClientHeight);
    EditInput = new TDEdit(this);
    EditInput->setObjectName(QStringLiteral("EditInput"));
    // The question is the window's caption; the line itself has no label.
    EditInput->setAccessibleName(QStringLiteral("Your Text"));
    EditInput->setGeometry(8, 8, ClientWidth - 16, 22);
    // The password character is "*" whatever the style draws by itself.
    EditInput->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    ButtonCur = AddButton("ButtonCur", "&Cur", 8, 38);
    ButtonDef = AddButton("ButtonDef", "&Def", 92, 38);
    PlaceBottomButtons({ButtonCancel, ButtonOk});
    connect(EditInput, &QLineEdit::textChanged, this, &TfGetStr::UpdateButtons);
    connect(ButtonCur, &QPushButton::clicked, this, [this] { EditInput->setText(CurS); });
    connect(ButtonDef, &QPushButton::clicked, this, [this] { EditInput->setText(DefS); });
    if (Dictionary)
        TranslateForm(*Dictionary, this);
}

bool TfGetStr::Execute(const QString& Caption, QString& Value, const QString& Default, int32_t MaxLength,
                       bool Password)
{
    // A second request while the window is open gives false at once and leaves the open question
    // untouched.
    if (isVisible())
        return false;
    SetInputCaption(Caption);
    // The edit cuts a text longer than its limit: typing stops at MaxLength,
    // but the values given (Cur and Def put theirs back) stay whole.
    const qsizetype Limit = MaxLength > 0 ? MaxLength : std::numeric_limits<int32_t>::max();
    // With MaxLength 10 and a Value of 14 characters the limit becomes 14; with MaxLength 0 it is
    // the largest int32.
    EditInput->setMaxLength(int(std::max({Limit, Value.size(), Default.size()})));
    // Set before the edit's text, because setText can run UpdateButtons, which compares with both
    // strings.
    CurS = Value;
    DefS = Default;
    EditInput->setEchoMode(Password ? QLineEdit::Password : QLineEdit::Normal);
    EditInput->setText(Value);
    EditInput->selectAll();
    // Called directly as well: setText with an unchanged text sends no signal, yet CurS or DefS
    // may be new.
    UpdateButtons();
    EditInput->setFocus();
    if (!ShowModal())
        return false;
    Value = EditInput->text();
    return true;
}

void TfGetStr::UpdateButtons()
{
    ButtonCur->setEnabled(EditInput->text() != CurS);
    ButtonDef->setEnabled(EditInput->text() != DefS);
}

bool GetText(const QString& Caption, QString& Value, const QString& Default, int32_t MaxLength, bool Password)
{
    return FormMadeOnFirstUse(fGetStr)->Execute(Caption, Value, Default, MaxLength, Password);
}

TfGetStr* GetStrForm() { return fGetStr; }

// The QPointer turns null with the deletion, so a later GetText makes a new window.
void FreeGetStr() { delete fGetStr.data(); }
