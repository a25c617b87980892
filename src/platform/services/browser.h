#pragma once

#include <functional>
#include <string>

#include "platform/engine/service.h"

namespace cinder {

/// Opens web pages: `Shared<Browser>().OpenUrl(...)`.
class Browser final : public Service {
public:
    /// Anything but an http or https address, or a local page (`file://` ending in `.html`), is refused with an
    /// error: what the desktop would run or show is no page.
    void OpenUrl(const std::string& url);

    std::string lastUrl;
    /// Set by the host; without one, nothing opens.
    std::function<void(const std::string&)> open;
};

}  // namespace cinder
