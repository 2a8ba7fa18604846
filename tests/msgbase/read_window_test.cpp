/*
 * Tests ReadWindow, which serves byte ranges of a platform::File from bytes it has read and keeps.
 * A view is empty unless the whole range lies inside the file and fits the window, while read()
 * copies any length piece by piece. Held bytes stay until drop(), and patch() copies the owner's
 * own writes into them.
 */
#include "msgbase/read_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

// Repeats a to z so each offset has a known byte, e.g. offset 27 holds 'b'.
std::string numbered(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

TEST(ReadWindow, ServesPiecesOfTheFileAndNothingPastItsEnd) {
  testing::ScratchDirectory dir;
  const std::string bytes = numbered(1000);
  auto file = platform::File::open(dir.write("f", bytes), "rb");
  ASSERT_NE(file, nullptr);
  ReadWindow window(64);
  struct Case {
    int64_t position;
    size_t size;
    bool whole;
  };
  // With a 64-byte window over 1000 bytes, 5 + 64 fits exactly and 0 + 65 is one byte too many.
  // 995 + 10 runs past the end, a negative position fails, and a zero size counts as whole.
  const Case cases[] = {{0, 10, true},    {5, 64, true},  {990, 10, true}, {995, 10, false},
                        {1000, 1, false}, {0, 65, false}, {-1, 1, false},  {10, 0, true}};
  for (const Case& c : cases) {
    const std::string_view got = window.view(*file, c.position, c.size);
    if (c.whole) {
      EXPECT_EQ(got, std::string_view(bytes).substr(static_cast<size_t>(c.position), c.size))
          << c.position;
    } else {
      EXPECT_TRUE(got.empty()) << c.position << "+" << c.size;
    }
  }
  // Copies go in window pieces, so any size is served.
  std::string copy(700, '\0');
  ASSERT_TRUE(window.read(*file, 200, copy.data(), copy.size()));
  EXPECT_EQ(copy, bytes.substr(200, 700));
  // 500 + 700 ends at 1200, past the 1000-byte file, so the copy fails.
  EXPECT_FALSE(window.read(*file, 500, copy.data(), copy.size()));
}

TEST(ReadWindow, HoldsWhatItReadUntilDroppedAndSeesTheFileGrow) {
  testing::ScratchDirectory dir;
  const std::string path = dir.write("f", "0123456789");
  auto reader = platform::File::open(path, "rb");
  auto writer = platform::File::open(path, "r+b");
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(writer, nullptr);
  ReadWindow window;
  EXPECT_EQ(window.view(*reader, 0, 4), "0123");
  ASSERT_EQ(writer->writeAt(0, "ab", 2), 2u);
  ASSERT_EQ(writer->writeAt(10, "XY", 2), 2u);
  EXPECT_EQ(window.view(*reader, 0, 4), "0123");  // read ahead, as a pass wants
  EXPECT_EQ(window.view(*reader, 9, 3), "9XY");   // past what it holds: read anew
  // After drop() the next view reads the file again and sees the "ab" written at offset 0.
  window.drop();
  EXPECT_EQ(window.view(*reader, 0, 4), "ab23");
}

TEST(ReadWindow, TakesTheBytesItsOwnerWrites) {
  testing::ScratchDirectory dir;
  auto file = platform::File::open(dir.write("f", "0123456789"), "rb");
  ASSERT_NE(file, nullptr);
  ReadWindow window;
  ASSERT_EQ(window.view(*file, 2, 6), "234567");
  // The window holds offsets 2 to 7, so only the overlapping bytes change: 2 and 3 become "cd" and
  // 7 becomes "X". The file, opened for reading only, is not written.
  window.patch(0, "abcd", 4);  // overlaps the front
  window.patch(7, "XYZ", 3);   // overlaps the end
  window.patch(20, "??", 2);   // outside
  EXPECT_EQ(window.view(*file, 2, 6), "cd456X");
}

}  // namespace
}  // namespace vt
