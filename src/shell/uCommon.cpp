#include "shell/uCommon.h"

#include "lang/uDictionary.h"
#include "shell/uDForm.h"

#include <QPointer>

namespace {
QPointer<TDForm> MainWindow;
}

void CommonCreate(bool /*ReducedStart*/)
{
    // The dictionary reads the chosen language; windows created from here on
    // can be translated.
    Dictionary = new TDictionary;
}

void CommonForm(TDForm* MainForm)
{
    MainWindow = MainForm;
    if (Dictionary && MainForm)
        Dictionary->TranslateForm(MainForm);
}

void CommonFree()
{
    delete MainWindow.data();
    MainWindow = nullptr;
    // Cleared first: whatever runs while it goes finds no dictionary.
    TDictionary* FreedDictionary = Dictionary;
    Dictionary = nullptr;
    delete FreedDictionary;
}
