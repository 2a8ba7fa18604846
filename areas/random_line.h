// Random choices of the writing flows: the random source, and a random line
// of a file of lines (taglines, origins, tear lines, a template's @random).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vt {

// A file of lines is read in pieces of at most this many characters; each
// piece counts as one line.
inline constexpr size_t kRandomPieceLength = 79;

using RandomSource = std::function<uint32_t()>;

// The next number of the source the random choices use: std::rand unless
// another source was set.
uint32_t nextRandom();
// Sets the source (tests make the choices predictable); an empty one puts
// std::rand back.
void setRandomSource(RandomSource source);

// A random index below count (count > 0).
size_t randomIndex(size_t count);

// The number of pieces of a file; 0 when it is empty or cannot be read.
size_t countPieces(const std::string& path);

// A random line of the file: with n pieces, r = nextRandom() mod n chooses
// piece r (counted from 1), r = 0 the last piece; trailing blanks and the
// line end are removed. None when the file is empty or cannot be read.
std::optional<std::string> randomLineOf(const std::string& path);

}  // namespace vt
