// Internal to the B-tree module: node access by level and key location,
// shared by the search and the update operations.
#pragma once

#include <cstdint>

#include "nodelist/btree_file.h"
#include "nodelist/btree_node.h"

namespace vt::btree {

// The node on the current path at `level`: the root image for level 0, else
// through the cache. A node whose kind (leaf or inner) does not fit its level,
// or a non-root node without entries, is a broken file: the handle fails with
// a read error and the answer is the empty leaf of brokenNode().
NodeView nodeAt(IndexHandle& handle, int level, int32_t address);

// Walks from the root to a leaf, recording in each level's path step the last
// entry that sorts before the key (-1 when none) and descending into its
// child. With stopAtEqual the walk ends at the first equal entry met, whose
// offset is then recorded. Answers whether an equal entry was met.
bool locate(IndexHandle& handle, const EntryView& key, bool stopAtEqual);

// Takes a node from the free list, or a new address at the end of the file.
int32_t allocateNode(IndexHandle& handle);
// Puts a node on the free list.
void freeNode(IndexHandle& handle, int32_t address);

void setLevels(IndexHandle& handle, int levels);
// Loads the node of a path level into a buffer / stores it back (the root into
// the handle's root block).
void loadLevel(IndexHandle& handle, int level, int32_t address, NodeBuffer& buffer);
void storeLevel(IndexHandle& handle, int level, const NodeBuffer& buffer);
// Writes a newly allocated node to the file at once.
void writeNewNode(IndexHandle& handle, const NodeBuffer& buffer);

}  // namespace vt::btree
