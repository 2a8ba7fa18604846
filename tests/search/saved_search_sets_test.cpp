// Saved search sets: the file layout both ways, files cut short or holding
// flags no entry uses, missing files, and the save that never destroys the
// old set.
#include "search/saved_search_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_directory.h"

namespace vt {
namespace {

using namespace search_flag;

SavedSearchSet sampleSet() {
  SavedSearchSet set;
  set.name = "Smith and meetings";
  set.options.scope = search_scope::kAllAreas;
  set.options.backward = 1;
  set.options.action = search_action::kCopy;
  set.options.targetArea = 3;
  set.options.reserved = "note";
  set.groups = {{SearchEntry{"Smith", kFrom}, SearchEntry{"Re:", kSubject | kNegate}},
                {SearchEntry{"meeting", kBody | kKludges | kSubject | kCase}}};
  return set;
}

void expectSameSet(const SavedSearchSet& a, const SavedSearchSet& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.options.toRecord(), b.options.toRecord());
  ASSERT_EQ(a.groups.size(), b.groups.size());
  for (size_t g = 0; g < a.groups.size(); ++g) {
    ASSERT_EQ(a.groups[g].size(), b.groups[g].size());
    for (size_t e = 0; e < a.groups[g].size(); ++e) {
      EXPECT_EQ(a.groups[g][e].text, b.groups[g][e].text);
      EXPECT_EQ(a.groups[g][e].flags, b.groups[g][e].flags);
    }
  }
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SavedSearchSets, LayoutRoundTrips) {
  const SavedSearchSet set = sampleSet();
  const std::string bytes = encodeSavedSet(set);
  ASSERT_EQ(bytes.size(), 1 + set.name.size() + 267 + 2 + (2 + 2 * 72) + (2 + 72));
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), set.name.size());
  EXPECT_EQ(bytes.substr(1, set.name.size()), set.name);
  const size_t groupsAt = 1 + set.name.size() + 267;
  EXPECT_EQ(bytes[groupsAt], 2);
  EXPECT_EQ(bytes[groupsAt + 1], 0);
  EXPECT_EQ(bytes[groupsAt + 2], 2);
  EXPECT_EQ(bytes.substr(groupsAt + 4, 6), std::string("Smith\0", 6));
  EXPECT_EQ(static_cast<uint8_t>(bytes[groupsAt + 4 + 68]), kFrom);

  const auto back = decodeSavedSet(bytes);
  ASSERT_TRUE(back);
  expectSameSet(*back, set);
}

TEST(SavedSearchSets, NamesAreBounded) {
  SavedSearchSet set = sampleSet();
  set.name = std::string(80, 'n');
  const std::string bytes = encodeSavedSet(set);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), kMaxSavedSetName);
  ASSERT_TRUE(decodeSavedSet(bytes));
  EXPECT_EQ(decodeSavedSet(bytes)->name, std::string(kMaxSavedSetName, 'n'));

  std::string tooLong = bytes;
  tooLong[0] = 57;
  EXPECT_FALSE(decodeSavedSet(tooLong)) << "a name length of 57 or more is refused";
}

TEST(SavedSearchSets, ACutFileIsReadUpToItsLastWholeEntry) {
  const std::string bytes = encodeSavedSet(sampleSet());
  const size_t nameAndOptions = 1 + sampleSet().name.size() + 267;
  struct Cut {
    size_t length;
    size_t groups;       // groups kept
    size_t lastEntries;  // entries of the last group kept
  };
  const Cut cuts[] = {
      {nameAndOptions, 0, 0},                     // no group count
      {nameAndOptions + 2, 0, 0},                 // a count, no group
      {nameAndOptions + 4 + 71, 0, 0},            // the first entry cut
      {nameAndOptions + 4 + 72, 1, 1},            // one whole entry of two
      {nameAndOptions + 4 + 144 + 2 + 10, 1, 2},  // the second group cut
      {bytes.size(), 2, 1},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.length);
    const auto set = decodeSavedSet(std::string_view(bytes).substr(0, cut.length));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->options.targetArea, 3);
    ASSERT_EQ(set->groups.size(), cut.groups);
    if (cut.groups > 0) {
      EXPECT_EQ(set->groups.back().size(), cut.lastEntries);
    }
  }
  // Without whole options there is nothing to load.
  EXPECT_FALSE(decodeSavedSet(std::string_view(bytes).substr(0, nameAndOptions - 1)));
  EXPECT_FALSE(decodeSavedSet(""));
}

TEST(SavedSearchSets, CountsPromiseNothingTheFileDoesNotHold) {
  std::string bytes = encodeSavedSet(sampleSet());
  const size_t groupsAt = 1 + sampleSet().name.size() + 267;
  bytes[groupsAt] = '\xFF';
  bytes[groupsAt + 1] = '\xFF';
  bytes[groupsAt + 2] = '\xFF';
  bytes[groupsAt + 3] = '\xFF';
  const auto set = decodeSavedSet(bytes);
  ASSERT_TRUE(set);
  // 65535 entries promised: records are taken while whole and sound, and the
  // next group's bytes, read as a third record, carry flags no entry has.
  ASSERT_EQ(set->groups.size(), 1u);
  EXPECT_EQ(set->groups[0].size(), 2u);
}

TEST(SavedSearchSets, FlagsBeyondTheDefinedBitsEndTheReading) {
  std::string bytes = encodeSavedSet(sampleSet());
  const size_t secondEntry = 1 + sampleSet().name.size() + 267 + 2 + 2 + 72;
  bytes[secondEntry + 69] = 0x01;  // flag bit 8
  const auto set = decodeSavedSet(bytes);
  ASSERT_TRUE(set);
  ASSERT_EQ(set->groups.size(), 1u);
  ASSERT_EQ(set->groups[0].size(), 1u);
  EXPECT_EQ(set->groups[0][0].text, "Smith");
}

TEST(SavedSearchSets, FilesNamesAndTheSafeSave) {
  testing::ScratchDirectory scratch;
  Settings s;
  s.homeDirectory = scratch.path();
  EXPECT_EQ(savedSetFileName(s, 14), scratch.path() + "/veltrm14.smr");
  const std::string path = savedSetFileName(s, 3);

  EXPECT_FALSE(savedSetName(path)) << "a missing file";
  EXPECT_FALSE(loadSavedSet(path));

  ASSERT_TRUE(saveSavedSet(path, sampleSet()));
  EXPECT_EQ(savedSetName(path), "Smith and meetings");
  const auto loaded = loadSavedSet(path);
  ASSERT_TRUE(loaded);
  expectSameSet(*loaded, sampleSet());
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));

  // A name that cannot be read shows empty; control bytes show as '?'.
  scratch.write("bad.smr", std::string("\x40", 1));
  EXPECT_EQ(savedSetName(scratch / "bad.smr"), "");
  scratch.write("ctl.smr", std::string("\x03"
                                       "a\bz",
                                       4));
  EXPECT_EQ(savedSetName(scratch / "ctl.smr"), "a?z");

  // A link under the temporary name is not written through.
  const std::string victim = scratch.write("victim", "untouched");
  std::filesystem::create_symlink(victim, path + ".$$$");
  SavedSearchSet other = sampleSet();
  other.name = "other";
  ASSERT_TRUE(saveSavedSet(path, other));
  EXPECT_EQ(fileBytes(victim), "untouched");
  EXPECT_EQ(savedSetName(path), "other");

  // A save that cannot write leaves the old set.
  const std::string before = fileBytes(path);
  std::filesystem::create_directory(path + ".$$$");
  std::filesystem::create_directory(path + ".$$$/keep");
  EXPECT_FALSE(saveSavedSet(path, sampleSet()));
  EXPECT_EQ(fileBytes(path), before);
}

}  // namespace
}  // namespace vt
