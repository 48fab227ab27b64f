#pragma once
// The main window: two read-only lines and the button that draws a new pair.

#include "controls/uDForm.h"

class QMenuBar;
class QMenu;
class TDEdit;
class TDButton;

class TfMain : public TDForm {
    Q_OBJECT
public:
    explicit TfMain(QWidget* Parent = nullptr);

    QMenuBar* MainMenu1;
    QMenu* File1;
    QMenu* Options1;
    QMenu* Help1;
    QWidget* ClientArea;
    TDEdit* EditQuestion;
    TDEdit* EditAnswer;
    TDButton* ButtonGenerate;

    void FormCreate();
    void FormResize();
    void ButtonGenerateClick();

protected:
    void resizeEvent(QResizeEvent* Event) override;
};

extern TfMain* fMain;

// True when the text's last code unit is "!", "." or "?".
bool EndsWithPunctuation(QStringView Text);
