#pragma once
// A short stretch of work at real-time priority.

// Runs the calling thread at real-time priority while it lives, when the
// system grants it; when it refuses, nothing changes and the work runs at
// normal priority.
class TRealTimePriority {
public:
    TRealTimePriority();
    ~TRealTimePriority();
    TRealTimePriority(const TRealTimePriority&) = delete;
    TRealTimePriority& operator=(const TRealTimePriority&) = delete;

    bool Raised() const { return FRaised; }

private:
    bool FRaised = false;
    int FPolicy = 0;
    int FPriority = 0;
};
