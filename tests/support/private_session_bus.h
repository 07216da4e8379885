#pragma once
// A session bus of the tests' own (dbus-daemon), so that what a test puts on the bus never meets
// the desktop the tests run on. While it lives, DBUS_SESSION_BUS_ADDRESS names it; make it before
// anything in the process first talks to the session bus.

#include <string>

namespace testsupport {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon could not be started; Error() then says why.
    const std::string& Address() const { return m_address; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_address;
    std::string m_error;
    long m_pid = 0;
};

}  // namespace testsupport
