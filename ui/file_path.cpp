/*
 * String helpers for the path of a file list. Each helper accepts both separators and writes '/'.
 * splitPath cuts a path into a directory and a mask, and absoluteDirectory resolves a directory
 * against the current one. normalisePath combines the two for a typed path, and changeDir edits
 * only the directory part for a chosen entry.
 */
#include "ui/file_path.h"

#include <vector>

#include "platform/directory.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"

namespace vt {
namespace {

std::string withSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool hasWildcard(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

bool isDirectory(std::string_view path) {
  auto status = platform::fileStatus(path);
  return status && status->isDirectory;
}

}  // namespace

PathParts splitPath(std::string_view path) {
  std::string text = withSlashes(path);
  PathParts parts;
  // For example, "a\b\*.txt" gives the directory "a/b/" and the mask "*.txt", while "*.txt" alone
  // gives an empty directory.
  size_t slash = text.rfind('/');
  if (slash == std::string::npos) {
    parts.mask = text;
  } else {
    parts.directory = text.substr(0, slash + 1);
    parts.mask = text.substr(slash + 1);
  }
  return parts;
}

std::string absoluteDirectory(std::string_view directory) {
  std::string text = withSlashes(directory);
  if (text.empty() || text.front() != '/') {
    std::string current = platform::currentDirectory();
    text = current + "/" + text;
  }
  std::vector<std::string_view> kept;
  std::string_view rest = text;
  // The path is walked component by component. For example, "/home/x/../y/./" keeps home and y and
  // gives "/home/y/". A ".." at the root is dropped.
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(component);
  }
  std::string result = "/";
  for (std::string_view component : kept) {
    result += component;
    result += '/';
  }
  return result;
}

void normalisePath(std::string& path) {
  std::string text = withSlashes(path);
  // An existing directory typed without a trailing separator, such as "/tmp", becomes "/tmp/", so
  // that splitPath treats it as the directory and not as the mask.
  if (!hasWildcard(text) && !text.empty() && text.back() != '/' && isDirectory(text)) {
    text += '/';
  }
  PathParts parts = splitPath(text);
  if (parts.mask.empty()) parts.mask = kAllFiles;
  std::string full = absoluteDirectory(parts.directory);
  // The message only reports the problem; the path is still built from that directory.
  if (!isDirectory(full)) {
    messageBox(substituteArgument(uiText(Text::NotADirectory), full));
  }
  path = full + parts.mask;
}

void changeDir(std::string& path, std::string_view entryName) {
  PathParts parts = splitPath(path);
  const std::string entry = withSlashes(entryName);
  if (entry == kParentEntry) {
    // Going up drops the last component. For example, "/a/b/" becomes "/a/", the root "/" stays as
    // it is, and a relative "b/" becomes empty, which means the current directory.
    if (parts.directory.size() > 1) {
      parts.directory.pop_back();
      size_t slash = parts.directory.rfind('/');
      parts.directory.erase(slash == std::string::npos ? 0 : slash + 1);
    }
  } else {
    parts.directory += entry;
  }
  path = parts.directory + parts.mask;
}

}  // namespace vt
