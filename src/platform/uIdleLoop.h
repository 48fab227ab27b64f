#pragma once
// Work done whenever the GUI thread's event loop runs out of events.

#include <QObject>
#include <QTimer>

#include <functional>

// Calls the handler each time the GUI thread's event loop is about to wait for
// events. The handler answers how long the loop may wait: a negative value
// lets it block until an event arrives, 0 makes it come back at once, n > 0
// wakes it after n milliseconds at the latest.
class TIdleLoop : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<int()>;
    explicit TIdleLoop(THandler Handler);

private:
    void AboutToBlock();

    THandler FHandler;
    // Bounds the wait; it needs no receiver, its expiry alone wakes the loop.
    QTimer FWake;
};
