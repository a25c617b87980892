#pragma once

#include <string>
#include <typeinfo>

namespace cinder {

/// A class's own name, without namespaces.
std::string TypeName(const std::type_info& type);

}  // namespace cinder
