#pragma once
// Tests run as root in CI, and root ignores permission bits. Inside this scope file
// access is checked as an ordinary user, so a file without read permission or a
// read-only folder behaves as it does for the program's users.
#include <sys/fsuid.h>
#include <unistd.h>

class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
            active_ = true;
        }
    }
    ~AsUnprivilegedUser() {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool active_ = false;
};
