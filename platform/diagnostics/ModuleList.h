#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace diagnostics {

struct LoadedModule
{
    std::uintptr_t base = 0; // lowest mapped address
    QString fileName;
    std::uintptr_t preferredBase = 0; // the address the module was linked for; 0 when movable
    bool is64Bit = false;

    // A module linked for a fixed address that had to be loaded elsewhere.
    bool isRelocated() const { return preferredBase != 0 && base != preferredBase; }
};

// The modules mapped into this process, sorted by base address.
std::vector<LoadedModule> loadedModules();

} // namespace diagnostics
