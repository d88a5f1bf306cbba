/*
 * Resolves return addresses of this process with libdwfl. The constructor reports the process's
 * mapped modules to one Dwfl session. Each lookup finds the module containing the address, then
 * the symbol and source line from that module's symbol table and debug information. A session that
 * could not be set up leaves the Dwfl handle null, and lookups then give only the bracketed
 * address.
 */
#include "platform/diagnostics/Symbolizer.h"

#include "platform/core/Demangle.h"
#include "platform/diagnostics/StackTrace.h"

#include <QFileInfo>

#include <elfutils/libdwfl.h>
#include <unistd.h>

namespace diagnostics {

// Owns the Dwfl handle so that it is released with the Symbolizer; the handle stays null when
// setup failed.
struct Symbolizer::Session
{
    Dwfl *dwfl = nullptr;

    ~Session()
    {
        if (dwfl)
            dwfl_end(dwfl);
    }
};

namespace {

char *debugInfoPath = nullptr;

const Dwfl_Callbacks processCallbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                         nullptr, &debugInfoPath};

QString fileNameOf(const char *path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).fileName();
}

} // namespace

// On any failure the partly set-up handle is ended here and the session keeps a null handle, so
// the constructor never throws for a missing module list.
Symbolizer::Symbolizer() : m_session(std::make_unique<Session>())
{
    Dwfl *dwfl = dwfl_begin(&processCallbacks);
    if (!dwfl)
        return;
    if (dwfl_linux_proc_report(dwfl, getpid()) != 0 ||
        dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
        dwfl_end(dwfl);
        return;
    }
    m_session->dwfl = dwfl;
}

Symbolizer::~Symbolizer() = default;

QString Symbolizer::describeReturnAddress(std::uintptr_t address) const
{
    QString line = QLatin1Char('[') + addressText(address) + QLatin1Char(']');
    // The call instruction ends at the return address, so the byte before it lies inside the call
    // and belongs to the calling line's function and source line.
    const Dwarf_Addr callSite = address - 1;
    Dwfl_Module *module = m_session->dwfl ? dwfl_addrmodule(m_session->dwfl, callSite) : nullptr;
    if (!module)
        return line;

    Dwarf_Addr moduleStart = 0;
    const char *moduleName = dwfl_module_info(module, nullptr, &moduleStart, nullptr, nullptr,
                                              nullptr, nullptr, nullptr);
    // The module offset is taken from the return address itself rather than from the call site.
    line +=
        QStringLiteral(" %1 +0x%2").arg(fileNameOf(moduleName)).arg(address - moduleStart, 0, 16);

    GElf_Off offset = 0;
    GElf_Sym symbol;
    if (const char *name =
            dwfl_module_addrinfo(module, callSite, &offset, &symbol, nullptr, nullptr, nullptr))
        line += QStringLiteral(" %1 + 0x%2").arg(core::demangledName(name)).arg(offset + 1, 0, 16);

    if (Dwfl_Line *source = dwfl_module_getsrc(module, callSite)) {
        int lineNumber = 0;
        if (const char *file =
                dwfl_lineinfo(source, nullptr, &lineNumber, nullptr, nullptr, nullptr))
            line += QStringLiteral(" (%1:%2)").arg(fileNameOf(file)).arg(lineNumber);
    }
    return line;
}

} // namespace diagnostics
