#include "lang/uDictionary.h"

QString TranslateText(const QString& Text) { return Text; }
