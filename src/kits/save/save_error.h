#pragma once

#include <stdexcept>
#include <string>

namespace cinder {

/// Base of everything the save store raises. Raised itself for requests that it refuses.
struct SaveException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The stored bytes break the format.
struct SaveInvalidDataException : SaveException {
    using SaveException::SaveException;
};

/// The stored bytes stop short of what they announce.
struct SaveEndOfDataException : SaveException {
    SaveEndOfDataException() : SaveException("The save data ends too early") {}
};

/// The file, folder, resource or tag is not there.
struct SaveNotFoundException : SaveException {
    using SaveException::SaveException;
};

/// The file system failed: a full disk, a folder that cannot be written, a name that is taken.
struct SaveIoException : SaveException {
    using SaveException::SaveException;
    SaveIoException(const std::string& message, int code) : SaveException(message), code(code) {}
    int code = 0;  ///< The `errno` that the disk gave, if it gave one.
};

/// A value is null, or of another type or size than the one asked for.
struct SaveValueException : SaveException {
    using SaveException::SaveException;
};

}  // namespace cinder
