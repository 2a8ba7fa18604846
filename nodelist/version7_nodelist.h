// Looking names and addresses up in a Version 7 nodelist compiled by a
// mailer: the data file (.dat), the address index (.ndx), the sysop index
// and, when there is one, the raw-line file (.dtp). Every file is only read;
// every walk along the index's links is bounded, so a damaged index ends a
// search, never hangs it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fido/address.h"
#include "nodelist/nodelist_entry.h"
#include "nodelist/version7_format.h"
#include "platform/file.h"

namespace vt {

class Version7Nodelist {
 public:
  // An entry of an index: its block and its place there.
  struct Position {
    int32_t block = -1;
    int entry = 0;
    bool valid() const { return block > 0; }
  };

  // Opens `directory`/dataName.dat and .ndx and the sysop index (indexName,
  // with ".ndx" added when it has no extension); false when the look-up is
  // unavailable, with the reason.
  bool open(const std::string& directory, const std::string& dataName, const std::string& indexName,
            std::string& problem);
  void close();

  // Chooses the index by the text (a full address text: the address index;
  // anything else: the sysop index) and finds the best entry for it.
  // `mainAddress` fills what an address text leaves out (Home and End).
  Position locate(std::string_view text, const FidoAddress& mainAddress);
  // The first and the last entry of the index the last search used.
  Position first(const FidoAddress& mainAddress);
  Position last(const FidoAddress& mainAddress);
  bool next(Position& at);
  bool previous(Position& at);

  // The entry at a position: address, names, phone, speed and flags (bit
  // names as configured), from the raw nodelist line where there is one.
  // False when the record cannot be read (the entry then has no details).
  bool read(const Position& at, const std::array<std::string, 16>& nodeTypeNames,
            const std::array<std::string, 16>& nodeFlagNames, NodelistEntry& entry);

 private:
  enum class Index { Address, Sysop };
  struct SearchKey {
    bool byAddress = false;
    v7::AddressKey address;
    std::string name;
  };
  platform::File* indexFile() const;
  bool readBlock(int32_t number, v7::Block& block, std::array<uint8_t, v7::kBlockSize>& bytes);
  int compareWith(const SearchKey& key, const v7::Block& block, size_t entry,
                  const std::array<uint8_t, v7::kBlockSize>& bytes) const;
  Position search(const SearchKey& key);
  // One entry forward or back, along the block links past a block's end.
  bool step(Position& at, bool forward);
  void readRawLine(uint32_t position, NodelistEntry& entry);

  std::unique_ptr<platform::File> data_;
  std::unique_ptr<platform::File> addresses_;
  std::unique_ptr<platform::File> sysops_;
  std::unique_ptr<platform::File> rawLines_;  // may be missing
  Index current_ = Index::Sysop;
  int64_t indexLength_ = 0;
  uint16_t blockSize_ = 0;
  int32_t root_ = 0;
};

}  // namespace vt
