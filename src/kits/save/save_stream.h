#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kits/save/save_settings.h"

namespace cinder {

/// The bytes of one location while an operation works on them. Nothing reaches the location before Store.
class SaveStream {
public:
    enum Access { ForReading, ForWriting };

    static std::unique_ptr<SaveStream> Create(const SaveSettings& settings, Access access);
    static std::unique_ptr<SaveStream> FromBytes(std::string bytes);
    virtual ~SaveStream() = default;

    int64_t Length() const { return length; }
    int64_t Position() const { return position; }
    int64_t Remaining() const { return length - position; }
    void Seek(int64_t target);
    /// Raises before it allocates if the count is negative or more than remains.
    std::string Read(int64_t count);
    void Write(std::string_view bytes);
    std::string GetBytes() { return ReadAt(0, length); }

    /// What the location holds now, if anything.
    virtual std::unique_ptr<SaveStream> OpenStoredData() { return nullptr; }
    /// Makes the written bytes the location's content: all of them or, if it raises, none.
    /// A stream that belongs to no location has nowhere to put them.
    virtual void Store() {}

protected:
    explicit SaveStream(int64_t length) : length(length) {}

    int64_t length;

private:
    virtual std::string ReadAt(int64_t offset, int64_t count) = 0;
    virtual void WriteAt(int64_t offset, std::string_view bytes) = 0;

    int64_t position = 0;
};

/// Raises if a link stands anywhere on the path inside the folder: a planted one would lead a save, a load or a
/// removal out of it.
void RefuseLinksInside(const std::string& folder, std::string_view relative);

/// Whether the file holds these bytes already: each of its writes was synced before it took the file's name, so
/// writing them again would only cost the syncs.
bool HoldsAlready(const std::string& path, std::string_view bytes);

/// Reports the engine's failure to write as the store's own.
void WithSaveErrors(const std::function<void()>& action);

/// The file behind a path of the Resources location. Logs if the path has not the resources' extension.
std::string SaveResourceFile(const SavePath& path);

}  // namespace cinder
