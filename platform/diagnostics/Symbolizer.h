#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace diagnostics {

// Names code addresses of this process from the symbol tables and debug information of its
// loaded modules. One instance reads the module list once; make a new one when modules change.
class Symbolizer
{
public:
    Symbolizer();
    ~Symbolizer();
    Symbolizer(const Symbolizer &) = delete;
    Symbolizer &operator=(const Symbolizer &) = delete;

    // "[address] module +offset function + offset (file:line)", leaving out what is not known.
    // A return address is looked up one byte back so that it names the calling line.
    QString describeReturnAddress(std::uintptr_t address) const;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

} // namespace diagnostics
