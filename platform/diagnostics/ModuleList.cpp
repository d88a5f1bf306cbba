/*
 * Lists the objects loaded into the process. dl_iterate_phdr calls addModule once per object, and
 * addModule places each object by its lowest loadable segment. The list is then sorted by base
 * address.
 */
#include "platform/diagnostics/ModuleList.h"

#include <QFileInfo>

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <limits>

namespace diagnostics {

namespace {

std::uintptr_t lowestLoadAddress(const dl_phdr_info &info)
{
    auto lowest = std::numeric_limits<std::uintptr_t>::max();
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<std::uintptr_t>(lowest, info.dlpi_phdr[i].p_vaddr);
    }
    // An object without a PT_LOAD segment gets 0 rather than the maximum.
    return lowest == std::numeric_limits<std::uintptr_t>::max() ? 0 : lowest;
}

int addModule(dl_phdr_info *info, size_t, void *modules)
{
    const std::uintptr_t linked = lowestLoadAddress(*info);
    LoadedModule module;
    // dlpi_addr is the load bias, so adding the lowest linked address gives the first segment's
    // place in memory. For example, bias 0x7f0000000000 plus a linked address of 0 gives
    // 0x7f0000000000.
    module.base = info->dlpi_addr + linked;
    module.preferredBase = linked;
    module.is64Bit = sizeof(void *) == 8; // every module of a process has its class
    // The program itself comes without a name.
    module.fileName = info->dlpi_name && *info->dlpi_name
                          ? QString::fromLocal8Bit(info->dlpi_name)
                          : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    static_cast<std::vector<LoadedModule> *>(modules)->push_back(module);
    // Returning 0 keeps dl_iterate_phdr going over every object.
    return 0;
}

} // namespace

std::vector<LoadedModule> loadedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(addModule, &modules);
    std::sort(modules.begin(), modules.end(),
              [](const LoadedModule &a, const LoadedModule &b) { return a.base < b.base; });
    return modules;
}

} // namespace diagnostics
