#pragma once
// The server clock: the request signers' idea of "now".
//
// The update reply tells the server's time in whole seconds since 1970 (UTC).
// Once set, the clock keeps time by itself: the server's seconds plus the time
// elapsed since, measured on a clock that keeps counting while the machine
// sleeps, so a signature made hours later still carries the server's time.
// Unset (0) until the first reply; the signers then use the local clock.

#include <QtGlobal>

class ServerClock
{
public:
    // Sets the server time in seconds; 0 (or a negative value) clears it.
    ServerClock &operator=(qint64 seconds);
    // The server time now, in seconds; 0 while unset.
    operator int() const { return int(now()); }
    qint64 now() const;
    bool isSet() const { return base != 0; }

private:
    qint64 base = 0;       // server seconds at the moment it was set
    qint64 setAtNs = 0;    // boot-time clock at that moment
};

// The one server clock of the process (the name the request signers read).
extern ServerClock systemms;
