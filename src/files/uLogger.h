#pragma once
// TLogger: what every log offers, so that a unit can write to a log without
// knowing where its entries go.

#include "messages/uTypes.h"
#include "values/uDateTime.h"

class TLogger {
public:
    TLogger() = default;
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;
    virtual ~TLogger();

    // An entry stamped with the current local time.
    virtual void Add(const QString& Line, TMessageLevel MessageLevel) = 0;
    virtual void Add(TDateTime MessageDateTime, const QString& Line, TMessageLevel MessageLevel) = 0;
};
