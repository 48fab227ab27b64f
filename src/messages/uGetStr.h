#pragma once
// The text input window.

#include "messages/uInputForm.h"

class TfGetStr : public TfInputForm {
    Q_OBJECT
public:
    explicit TfGetStr(QWidget* Parent = nullptr);

    TDEdit* EditInput;
    TDButton* ButtonCur;
    TDButton* ButtonDef;
    QString CurS;
    QString DefS;

    bool Execute(const QString& Caption, QString& Value, const QString& Default, int32_t MaxLength, bool Password);

private:
    void UpdateButtons();
};

// Asks for a text, typed up to MaxLength characters (0: no limit; a longer
// Value or Default is still shown whole), shown as "*" when Password is set;
// true and the text with OK.
bool GetText(const QString& Caption, QString& Value, const QString& Default = {}, int32_t MaxLength = 0,
             bool Password = false);

TfGetStr* GetStrForm();
void FreeGetStr();
