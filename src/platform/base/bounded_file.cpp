/*
 * Reads a file into memory under a size cap and reports failures as text in the result instead of
 * throwing its own errors. The file is opened first, then its type and reported size are checked
 * on the open descriptor, and the cap is enforced again on the bytes that arrive.
 */
#include "platform/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace fw::platform {

// A larger unit is used just for exact multiples, so no cap is rounded: 1048576 gives "1 MiB",
// 1536 gives "1536 bytes".
std::string ByteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes,
                            bool followLinks) {
    BoundedRead result;
    // Non-blocking, so that opening a pipe with no writer cannot hang; fstat then refuses it.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!followLinks) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        if (errno == ELOOP && !followLinks) {
            result.error = "is a symbolic link, which is not followed";
        } else {
            result.error = result.missing
                               ? std::string("does not exist")
                               : std::string("cannot be opened (") + std::strerror(errno) + ")";
        }
        return result;
    }
    struct stat info {};
    // Asking the descriptor rather than the path means the file checked is the one read, even if
    // the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? "is a folder, not a file"
                                             : "is not a regular file (a pipe, device or socket)";
        ::close(fd);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.error = "is larger than " + ByteSizeText(maxBytes);
        ::close(fd);
        return result;
    }
    // The size is read again as the file is read, in case it grows meanwhile.
    result.bytes.resize(maxBytes + 1 < 65536 ? maxBytes + 1 : 65536);
    std::size_t size = 0;
    for (;;) {
        // The buffer may grow to one byte past the cap, and filling that byte proves the file too
        // large. With a cap of 100000 it goes from 65536 to 100001 bytes; a file of exactly 100000
        // leaves one byte free and ends on a read of 0.
        if (size == result.bytes.size()) {
            if (size > maxBytes) break;
            result.bytes.resize(std::min(maxBytes + 1, size * 2));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + size, result.bytes.size() - size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            result.error = std::string("cannot be read (") + std::strerror(errno) + ")";
            break;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A read error already recorded is kept in preference to the size message.
    if (result.ok() && size > maxBytes) result.error = "is larger than " + ByteSizeText(maxBytes);
    // Bytes read before a failure are dropped, so a caller cannot mistake them for the whole file.
    if (!result.ok()) {
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(size);
    return result;
}

}  // namespace fw::platform
