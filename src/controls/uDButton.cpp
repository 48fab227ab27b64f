#include "controls/uDButton.h"

TDButton::TDButton(QWidget* Parent) : QPushButton(Parent) {}
