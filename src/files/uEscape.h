#pragma once
// Escaping of control characters, so that a text fits on one line of the log
// or of the configuration file and reads back unchanged.

#include <QString>

// Bell, backspace, tab, line feed, vertical tab, form feed, carriage return
// and escape become \a \b \t \n \v \f \r \e, a backslash two. With
// KeepNonAscii off, every other code outside 32 to 127 becomes \ooo (below
// 256) or \uXXXX.
QString AddEscape(const QString& Text, bool KeepNonAscii);
// Reads the escapes of AddEscape and of C: \" \' \? \\, the letters, \ooo,
// \xHH and \uHHHH; an unknown escape gives the character itself.
QString RemoveEscape(const QString& Text);
