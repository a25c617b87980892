/*
 * Returns the path that the CINDERLANE_CONTENT macro fixes at compile time.
 */
#include "platform/content/content_path.h"

namespace cinder {

const char* DefaultContentPath() { return CINDERLANE_CONTENT; }

}  // namespace cinder
