/*
 * Builds the main window, with its menu bar, two read-only lines and a button, and shows a random
 * question with a random answer at each click. The constructor lays everything out at fixed
 * positions, and resizeEvent later stretches the lines and moves the button through FormResize.
 * The phrases come from the two PhraseLists, which the program loads before it creates the window.
 */
#include "core/uMain.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uTranslateControls.h"
#include "core/uWords.h"
#include "lang/uDictionary.h"
#include "values/uOutputFormat.h"
#include "values/uRandom.h"

#include <QMenuBar>
#include <QVBoxLayout>

// Set by main once the window is built, and cleared there before the framework frees the window.
TfMain* fMain = nullptr;

namespace {
constexpr int ClientHeight = 104;
constexpr int ClientWidth = 418;
constexpr int ButtonRightMargin = 8;

int32_t DrawIndex(int32_t Count)
{
    // Both bounds are inclusive, so a count of 5 gives 0 to 4. The count must be above zero, which
    // the caller checks.
    return std::uniform_int_distribution<int32_t>(0, Count - 1)(RandomGenerator());
}

void PlaceEdit(TDEdit* Edit, const char* Name, int Top, QWidget* Parent)
{
    Edit->setObjectName(QLatin1String(Name));
    Edit->setParent(Parent);
    Edit->setGeometry(8, Top, 401, 21);
    Edit->setReadOnly(true);
    Edit->SetColor(clBtnFace);
}
} // namespace

bool EndsWithPunctuation(QStringView Text)
{
    // The last character of an empty text must not be read; such a text counts as unpunctuated.
    if (Text.isEmpty())
        return false;
    const char16_t Last = Text.back().unicode();
    return Last == u'!' || Last == u'.' || Last == u'?';
}

TfMain::TfMain(QWidget* Parent) : TDForm(Parent)
{
    setObjectName(QStringLiteral("fMain"));
    SetCaption(QStringLiteral("Question -> Answer"));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    Options1 = MainMenu1->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    // Without a dictionary the Options menu simply has no language submenu.
    if (Dictionary)
        CreateLanguageMenu(*Dictionary, Options1);
    Help1 = MainMenu1->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedHeight(ClientHeight);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->setMenuBar(MainMenu1);
    Layout->addWidget(ClientArea);

    EditQuestion = new TDEdit;
    PlaceEdit(EditQuestion, "EditQuestion", 8, ClientArea);
    EditAnswer = new TDEdit;
    PlaceEdit(EditAnswer, "EditAnswer", 40, ClientArea);
    // The lines have no labels: a screen reader needs their names.
    EditQuestion->setAccessibleName(QStringLiteral("Question"));
    EditAnswer->setAccessibleName(QStringLiteral("Answer"));

    ButtonGenerate = new TDButton(ClientArea);
    ButtonGenerate->setObjectName(QStringLiteral("ButtonGenerate"));
    ButtonGenerate->setText(QStringLiteral("&Generate"));
    ButtonGenerate->setGeometry(320, 70, 89, 25);
    connect(ButtonGenerate, &QPushButton::clicked, this, &TfMain::ButtonGenerateClick);

    // The height is fixed (menu bar and client area), the width is free.
    const int Height = MainMenu1->sizeHint().height() + ClientHeight;
    setMinimumHeight(Height);
    setMaximumHeight(Height);
    resize(ClientWidth, Height);
    move(219, 227);
    FormCreate();
}

void TfMain::FormCreate() { SetBackground(baGradient); }

void TfMain::FormResize()
{
    const int W = ClientArea->width();
    // The left margin is repeated on the right: at a width of 418 and x of 8 a line becomes 402
    // wide, and the button, 89 wide, moves to 321.
    EditQuestion->resize(W - 2 * EditQuestion->x(), EditQuestion->height());
    EditAnswer->resize(W - 2 * EditAnswer->x(), EditAnswer->height());
    ButtonGenerate->move(W - ButtonGenerate->width() - ButtonRightMargin, ButtonGenerate->y());
}

void TfMain::resizeEvent(QResizeEvent* Event)
{
    TDForm::resizeEvent(Event);
    // FormResize measures the client area, so that takes the form's new width first.
    ClientArea->resize(width(), ClientArea->height());
    FormResize();
}

void TfMain::ButtonGenerateClick()
{
    const int32_t n = PhraseLists[0].Count();
    const int32_t m = PhraseLists[1].Count();
    // With either list empty the click changes nothing, and DrawIndex never gets a zero count.
    if (n <= 0 || m <= 0)
        return;
    // The two draws are independent: any answer can meet any question, and a pair can come up
    // again.
    const int32_t i = DrawIndex(n);
    const int32_t j = DrawIndex(m);

    // Counted from 1 for the reader: index 4 of 20 and index 0 of 7 give "Question 5/20 -> Answer
    // 1/7" in English. The words are translated here because TranslateForm leaves this window's
    // caption alone.
    SetCaption(TranslateText(QStringLiteral("Question")) + u' ' + NumberToText(i + 1, 0, ofDisplay) + u'/'
               + NumberToText(n, 0, ofDisplay) + QStringLiteral(" ->") + TranslateText(QStringLiteral(" Answer"))
               + u' ' + NumberToText(j + 1, 0, ofDisplay) + u'/' + NumberToText(m, 0, ofDisplay));

    // "Why" is shown as "Why?", while "Stop!" stays as it is; an answer gets a full stop by the
    // same rule.
    const QStringView Question = PhraseLists[0].Phrase(i);
    EditQuestion->setText(Question.toString() + (EndsWithPunctuation(Question) ? QString() : QStringLiteral("?")));
    const QStringView Answer = PhraseLists[1].Phrase(j);
    EditAnswer->setText(Answer.toString() + (EndsWithPunctuation(Answer) ? QString() : QStringLiteral(".")));
}
