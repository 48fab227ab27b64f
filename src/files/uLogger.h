#pragma once
// Anything that takes log entries: the program's log, or a collector in tests.

#include "messages/uTypes.h"

class TLogger {
public:
    virtual ~TLogger() = default;
    virtual void Add(const QString& Line, TMessageLevel MessageLevel) = 0;
    // MessageDateTime counts days since 1899-12-30 with the time as fraction.
    virtual void Add(double MessageDateTime, const QString& Line, TMessageLevel MessageLevel) = 0;
};
