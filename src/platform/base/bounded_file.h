#pragma once
// Reading a whole file the game was pointed at (a script, a dictionary, a key) without trusting
// it: only a regular file is read, never a pipe or a device, and never more than a cap.

#include <cstddef>
#include <filesystem>
#include <string>

namespace fw::platform {

struct BoundedRead {
    /// The file's bytes; empty when `error` is set.
    std::string bytes;
    /// Why the file was not read, in words for a log line ("is larger than 1 MiB"); empty on
    /// success.
    std::string error;
    /// The file does not exist (`error` says so too).
    bool missing = false;
    bool ok() const { return error.empty(); }
};

/// Reads `path` when it is a regular file of at most `maxBytes`. With `followLinks` false a
/// symbolic link is refused rather than followed.
BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes,
                            bool followLinks = true);

/// "512 KiB", "4 MiB": a cap as the error texts give it.
std::string ByteSizeText(std::size_t bytes);

}  // namespace fw::platform
