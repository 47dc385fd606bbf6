/*
 * Turns mangled type names into readable ones with the C++ ABI's demangler, and returns the name
 * as given when that fails.
 */
#include "framework/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework {

std::string TypeName(const std::type_info& type) {
    return TypeName(type.name());
}

std::string TypeName(const char* mangledName) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
}

}  // namespace framework
