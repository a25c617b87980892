#pragma once

#include <functional>
#include <string>

#include "platform/engine/service.h"

namespace cinder {

/// Opens web pages: `Shared<Browser>().OpenUrl(...)`.
class Browser final : public Service {
public:
    /// Anything but an http or https address is refused with an error.
    void OpenUrl(const std::string& url);

    std::string lastUrl;
    /// Set by the host; without one, nothing opens.
    std::function<void(const std::string&)> open;
};

}  // namespace cinder
