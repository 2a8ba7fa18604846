#include "areas/random_line.h"

#include <cstdlib>

#include "base/file_access.h"

namespace vt {
namespace {

RandomSource& randomSource() {
  static RandomSource source;
  return source;
}

// Reads a file as text in pieces: a piece ends after a line feed or at
// kRandomPieceLength characters. CR LF reads as LF and a Ctrl-Z ends the
// text, as a DOS text stream has it.
class PieceReader {
 public:
  explicit PieceReader(File& file) : file_(file) {}

  bool next(std::string& piece) {
    piece.clear();
    while (piece.size() < kRandomPieceLength) {
      const int c = get();
      if (c < 0) break;
      if (c == 0x1A) {
        ended_ = true;
        break;
      }
      if (c == '\r' && peek() == '\n') continue;
      piece.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    return !piece.empty();
  }

 private:
  int peek() {
    if (at_ == size_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  int get() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
  }
  bool fill() {
    if (ended_) return false;
    size_ = file_.read(buffer_, sizeof buffer_);
    at_ = 0;
    if (size_ == 0) ended_ = true;
    return size_ != 0;
  }

  File& file_;
  char buffer_[4096];
  size_t size_ = 0;
  size_t at_ = 0;
  bool ended_ = false;
};

void trimLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r')) {
    text.pop_back();
  }
}

}  // namespace

uint32_t nextRandom() {
  if (randomSource()) return randomSource()();
  return static_cast<uint32_t>(std::rand());
}

void setRandomSource(RandomSource source) {
  randomSource() = std::move(source);
}

size_t randomIndex(size_t count) {
  return count == 0 ? 0 : nextRandom() % count;
}

size_t countPieces(const std::string& path) {
  std::unique_ptr<File> file = openRegularFile(path);
  if (!file) return 0;
  PieceReader reader(*file);
  std::string piece;
  size_t count = 0;
  while (reader.next(piece)) ++count;
  return count;
}

std::optional<std::string> randomLineOf(const std::string& path) {
  const size_t count = countPieces(path);
  if (count == 0) return std::nullopt;
  const size_t r = randomIndex(count);
  const size_t wanted = r == 0 ? count : r;
  std::unique_ptr<File> file = openRegularFile(path);
  if (!file) return std::nullopt;
  PieceReader reader(*file);
  std::string piece;
  std::string chosen;
  // A file that shrank since it was counted gives its last piece.
  for (size_t i = 1; i <= wanted && reader.next(piece); ++i) chosen = piece;
  trimLineEnd(chosen);
  return chosen;
}

}  // namespace vt
