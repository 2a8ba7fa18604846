// What a fuzz target defines: the libFuzzer entry point and the seeds that
// the plain runner always feeds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace vt::fuzz {
std::vector<std::string> seeds();
}  // namespace vt::fuzz
