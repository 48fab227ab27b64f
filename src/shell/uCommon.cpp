#include "shell/uCommon.h"

#include "shell/uDForm.h"

#include <QPointer>

namespace {
QPointer<TDForm> MainWindow;
}

void CommonCreate(bool /*ReducedStart*/) {}

void CommonForm(TDForm* MainForm) { MainWindow = MainForm; }

void CommonFree()
{
    delete MainWindow.data();
    MainWindow = nullptr;
}
