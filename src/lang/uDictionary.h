#pragma once
// Translation of the user interface.

#include <QString>

// The text in the chosen language; the English text itself while there is no
// dictionary.
QString TranslateText(const QString& Text);
