#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string>
#include <vector>

namespace test {

// Keeps every shared object loaded now (the GL driver among them) mapped until the process exits.
// Unloaded when the window goes, the driver leaves blocks it never frees with nothing pointing at
// them, and the leak check of a sanitizer build reports them at exit from a module it cannot name;
// mapped, the driver's own data still holds them. Our own leaks are reported as before.
inline void KeepLoadedModulesMapped() {
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &modules);
    for (const std::string& module : modules) {
        dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace test
