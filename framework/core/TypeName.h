#pragma once

#include <string>
#include <typeinfo>

namespace framework {

// The readable name of a C++ type with its namespaces ("game::OnCoinCountChangedEventArgs"), for
// error messages.
std::string TypeName(const std::type_info& type);
// The same from a mangled name (std::type_index::name()).
std::string TypeName(const char* mangledName);

}  // namespace framework
