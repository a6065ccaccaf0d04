// Fuzzes the decoder of sealed profile values: any bytes decode to a value or to nothing, and a
// value decoded encodes back to exactly the same bytes.

#include "platform/store/prefs_store.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const auto value = fw::platform::DecodeStoredValue(bytes);
    if (!value) return 0;
    const std::vector<unsigned char> again = fw::platform::EncodeStoredValue(*value);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
    return 0;
}
