#pragma once
// The application-wide busy cursor, switched on and off (not counted).
void Wait();
void NoWait();

// The busy cursor for a scope: off again however the scope ends.
class BusyCursor {
public:
    BusyCursor() { Wait(); }
    ~BusyCursor() { NoWait(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
