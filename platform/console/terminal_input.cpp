/*
 * Decodes the byte stream a terminal sends into keyboard input records. feed appends bytes to
 * buffer_ and calls decodeOne until it reports that more bytes are needed, and each decoded key is
 * queued in records_ for next() to hand out in arrival order. decodeOne tells apart a lone Esc,
 * Alt-prefixed characters, CSI and SS3 sequences (parsed by sequence()) and plain UTF-8 text,
 * while pasting_ routes everything through decodePasted instead. The final flag, set only by
 * timeout(), turns "wait for more bytes" into "take what is there", so a held lone ESC or
 * cut-short character is settled only once the input goes quiet.
 */
#include "platform/console/terminal_input.h"

#include <vector>

#include "platform/console/pc_keyboard.h"

namespace vt::platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
// A sequence longer than this without its final byte is not one.
constexpr size_t kMaxSequence = 40;

// Modifier parameter of xterm-style sequences: 1 + a bit set of Shift 1,
// Alt 2, Ctrl 4, Meta 8 (Meta counts as Alt).
uint32_t modifiersOf(int parameter) {
  // Parameters 0 and 1 mean no modifiers. For example, 6 gives bits 5, which is Shift and Ctrl.
  if (parameter < 2) return 0;
  int bits = parameter - 1;
  uint32_t modifiers = 0;
  if (bits & 1) modifiers |= kShift;
  // Alt (2) and Meta (8) both map to kAlt, so 9 (bits 8) gives Alt alone.
  if (bits & (2 | 8)) modifiers |= kAlt;
  if (bits & 4) modifiers |= kCtrl;
  return modifiers;
}

// "ESC [ n ~": the editing keys and function keys by number. Numbers 25 to
// 34 are the shifted F3..F10 of the Linux console and rxvt.
struct TildeKey {
  int number;
  NamedKey key;
  uint32_t modifiers;
};

// Searched linearly by number in sequence(), and each entry's modifiers are ORed with the
// sequence's own. A number that is not listed, such as 16 or 22, consumes the sequence without a
// record.
constexpr TildeKey kTildeKeys[] = {
    {1, NamedKey::Home, 0},      {2, NamedKey::Insert, 0},   {3, NamedKey::Delete, 0},
    {4, NamedKey::End, 0},       {5, NamedKey::PageUp, 0},   {6, NamedKey::PageDown, 0},
    {7, NamedKey::Home, 0},      {8, NamedKey::End, 0},      {11, NamedKey::F1, 0},
    {12, NamedKey::F2, 0},       {13, NamedKey::F3, 0},      {14, NamedKey::F4, 0},
    {15, NamedKey::F5, 0},       {17, NamedKey::F6, 0},      {18, NamedKey::F7, 0},
    {19, NamedKey::F8, 0},       {20, NamedKey::F9, 0},      {21, NamedKey::F10, 0},
    {23, NamedKey::F11, 0},      {24, NamedKey::F12, 0},     {25, NamedKey::F3, kShift},
    {26, NamedKey::F4, kShift},  {28, NamedKey::F5, kShift}, {29, NamedKey::F6, kShift},
    {31, NamedKey::F7, kShift},  {32, NamedKey::F8, kShift}, {33, NamedKey::F9, kShift},
    {34, NamedKey::F10, kShift},
};

// Final bytes shared by the CSI and SS3 forms of the arrows, Home/End and F1..F4. On false, key is
// left untouched.
bool cursorKey(uint8_t final, NamedKey& key) {
  switch (final) {
    case 'A':
      key = NamedKey::Up;
      return true;
    case 'B':
      key = NamedKey::Down;
      return true;
    case 'C':
      key = NamedKey::Right;
      return true;
    case 'D':
      key = NamedKey::Left;
      return true;
    case 'H':
      key = NamedKey::Home;
      return true;
    case 'F':
      key = NamedKey::End;
      return true;
    case 'P':
      key = NamedKey::F1;
      return true;
    case 'Q':
      key = NamedKey::F2;
      return true;
    case 'R':
      key = NamedKey::F3;
      return true;
    case 'S':
      key = NamedKey::F4;
      return true;
    default:
      return false;
  }
}

// rxvt: lower-case a..d are the arrows with Shift (after CSI) or Ctrl
// (after SS3).
bool rxvtArrow(uint8_t final, NamedKey& key) {
  switch (final) {
    case 'a':
      key = NamedKey::Up;
      return true;
    case 'b':
      key = NamedKey::Down;
      return true;
    case 'c':
      key = NamedKey::Right;
      return true;
    case 'd':
      key = NamedKey::Left;
      return true;
    default:
      return false;
  }
}

// Splits on ';', and an empty field yields 0. The trailing push means the result always has at
// least one element, which lets callers use back(). Digits after ':' are skipped until the next
// ';', and any other byte is ignored. Examples: "1;5" gives {1,5}, "" gives {0}, "27;5;9" gives
// {27,5,9}.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> values;
  int value = 0;
  bool inSub = false;  // after ':' (sub-parameters are ignored)
  for (char c : text) {
    if (c == ';') {
      values.push_back(value);
      value = 0;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub) {
      // The cap keeps int from overflowing on long digit runs; once the value reaches 1000000,
      // further digits are dropped.
      if (value < 1000000) value = value * 10 + (c - '0');
    }
  }
  values.push_back(value);
  return values;
}

// A zero counts as absent. For example, "ESC [ ; 5 A" has values {0,5}, so index 0 gets the
// fallback.
int parameter(const std::vector<int>& values, size_t index, int fallback) {
  if (index >= values.size() || values[index] == 0) return fallback;
  return values[index];
}

}  // namespace

TerminalInputDecoder::TerminalInputDecoder(CodePage page, uint8_t eraseByte)
    : page_(page), eraseByte_(eraseByte) {}

// Decoding stops at the first point that needs more bytes. The rest stays in buffer_ for the next
// feed or timeout.
void TerminalInputDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  while (!buffer_.empty() && decodeOne(false)) {
  }
}

// With final set, decodeOne takes incomplete input as it stands. Dropping one byte whenever it
// still reports no progress keeps this loop moving until the buffer is empty.
void TerminalInputDecoder::timeout() {
  while (!buffer_.empty()) {
    if (!decodeOne(true)) buffer_.erase(0, 1);
  }
}

bool TerminalInputDecoder::next(InputRecord& record) {
  if (records_.empty()) return false;
  record = records_.front();
  records_.pop_front();
  return true;
}

// Returns the character's byte length, 0 when it is cut short and more bytes may come, or -1 when
// the bytes form no character. Worked example: E2 82 AC gives 2, then (2<<6)|2 = 0x82, then
// (0x82<<6)|0x2C = 0x20AC, with length 3.
int TerminalInputDecoder::utf8Character(size_t start, char32_t& codePoint, bool final) const {
  uint8_t lead = static_cast<uint8_t>(buffer_[start]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    // If the character is cut short, it waits unless final; with final set, the partial bytes
    // count as invalid.
    if (start + static_cast<size_t>(i) >= buffer_.size()) return final ? -1 : 0;
    uint8_t next = static_cast<uint8_t>(buffer_[start + static_cast<size_t>(i)]);
    // A byte that is not a continuation ends the character early. Callers erase only the lead byte
    // on -1, so this byte is decoded afresh.
    if ((next & 0xC0) != 0x80) return -1;
    value = value << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode name no character.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // Example: E0 80 80 decodes to 0, which is below 0x800, so it is rejected.
  if (value < kMinimum[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return -1;
  }
  codePoint = value;
  return length;
}

// The erase byte and DEL both become Backspace, and ASCII passes through as is. Anything else is
// mapped into page_ by byteFor and dropped when the page has no byte for it.
void TerminalInputDecoder::character(char32_t codePoint, uint32_t modifiers) {
  if (codePoint == eraseByte_ || codePoint == 0x7F) {
    push(namedKeyRecord(NamedKey::Backspace, modifiers));
    return;
  }
  if (codePoint < 0x80) {
    push(characterRecord(static_cast<uint8_t>(codePoint), modifiers));
    return;
  }
  int byte = byteFor(codePoint, page_);
  if (byte < 0) return;  // the code page cannot hold it
  push(characterRecord(static_cast<uint8_t>(byte), modifiers));
}

// Scans an optional private marker, parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and a
// final byte 0x40-0x7E. It returns the length counted from start. A complete sequence it does not
// recognise is still consumed without a record, so it never leaks out as text.
int TerminalInputDecoder::sequence(size_t start, uint32_t extra, bool final) {
  const int incomplete = final ? -1 : 0;
  const uint8_t introducer = static_cast<uint8_t>(buffer_[start]);
  size_t i = start + 1;

  // Linux console F1..F5: ESC [ [ A .. E.
  if (introducer == '[' && i < buffer_.size() && buffer_[i] == '[') {
    // Needs the letter after "[[". For example, "[[C" yields F3 and uses 3 bytes.
    if (i + 1 >= buffer_.size()) return incomplete;
    uint8_t letter = static_cast<uint8_t>(buffer_[i + 1]);
    if (letter < 'A' || letter > 'E') return -1;
    push(namedKeyRecord(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (letter - 'A')),
                        extra));
    return static_cast<int>(i + 2 - start);
  }

  bool privateMarker = false;
  size_t paramStart = i;
  // A leading '<', '=', '>' or '?' marks a private sequence; the marker is kept out of the
  // parameters.
  if (i < buffer_.size() && std::string_view("<=>?").find(buffer_[i]) != std::string_view::npos) {
    privateMarker = true;
    paramStart = ++i;
  }
  while (true) {
    if (i >= buffer_.size()) return incomplete;
    // Bytes held without a final byte are bounded: more than kMaxSequence bytes past the
    // introducer means this is not a sequence.
    if (i - start > kMaxSequence) return -1;
    uint8_t c = static_cast<uint8_t>(buffer_[i]);
    if ((c >= 0x30 && c <= 0x3F)) {
      ++i;
      continue;
    }
    // Checked before the intermediate range, so "ESC [ 3 $" ends at the '$' rather than waiting
    // for a later final byte.
    if (c == '$' && introducer == '[') break;  // rxvt: Shift on the editing keys
    if (c >= 0x20 && c <= 0x2F) {
      ++i;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) break;
    // For example, a CR or ESC among the parameters gives -1.
    return -1;  // a control byte inside: not a sequence
  }
  const uint8_t finalByte = static_cast<uint8_t>(buffer_[i]);
  const int used = static_cast<int>(i + 1 - start);
  std::vector<int> values =
      parameters(std::string_view(buffer_).substr(paramStart, i - paramStart));
  // Private-marker sequences are consumed whole but produce no record.
  if (privateMarker) return used;  // reports and mouse events: not keys

  NamedKey key{};
  if (introducer == 'O') {
    // SS3: application cursor keys, F1..F4, the keypad; an optional
    // modifier parameter comes last.
    uint32_t modifiers = extra | modifiersOf(values.back());
    if (cursorKey(finalByte, key)) {
      push(namedKeyRecord(key, modifiers));
    } else if (rxvtArrow(finalByte, key)) {
      push(namedKeyRecord(key, modifiers | kCtrl));
    } else if (finalByte == 'M') {
      push(namedKeyRecord(NamedKey::Enter, modifiers));
    } else if (finalByte >= 'p' && finalByte <= 'y') {
      // Keypad digits: 'p'..'y' become '0'..'9', so 's' gives '3'.
      character(static_cast<char32_t>('0' + (finalByte - 'p')), modifiers);
    } else if (std::string_view("jkmnoX").find(static_cast<char>(finalByte)) !=
               std::string_view::npos) {
      static constexpr std::string_view kFrom = "jkmnoX", kTo = "*+-./=";
      // Keypad operators by position: j→'*', k→'+', m→'-', n→'.', o→'/', X→'='.
      character(static_cast<char32_t>(kTo[kFrom.find(static_cast<char>(finalByte))]), modifiers);
    }
    return used;
  }

  // Modifiers come from the second parameter, so "ESC [ 1 ; 5 C" is Ctrl+Right. A missing or zero
  // second parameter falls back to 1, which means none.
  uint32_t modifiers = extra | modifiersOf(parameter(values, 1, 1));
  if (cursorKey(finalByte, key)) {
    push(namedKeyRecord(key, modifiers));
  } else if (rxvtArrow(finalByte, key)) {
    push(namedKeyRecord(key, modifiers | kShift));
  } else if (finalByte == 'Z') {
    // "ESC [ Z" is back-tab, reported as Shift+Tab.
    push(namedKeyRecord(NamedKey::Tab, modifiers | kShift));
  } else if (finalByte == '~' || finalByte == '$' || finalByte == '^' || finalByte == '@') {
    // rxvt marks the editing keys' modifiers by the final byte, so "ESC [ 3 ^" is Ctrl+Delete.
    if (finalByte == '$') modifiers |= kShift;
    if (finalByte == '^') modifiers |= kCtrl;
    if (finalByte == '@') modifiers |= kCtrl | kShift;
    int number = parameter(values, 0, 0);
    if (finalByte == '~' && (number == 200 || number == 201)) {
      // The 200/201 markers give no record. While pasting_ is set, decodeOne hands everything to
      // decodePasted.
      pasting_ = number == 200;  // a bracketed paste starts or ends
      return used;
    }
    if (number == 27) {
      // xterm's modifyOtherKeys: ESC [ 27 ; modifiers ; code ~
      InputRecord record;
      // The key code is the third parameter. When extendedKeyRecord makes no record, the sequence
      // is dropped.
      if (extendedKeyRecord(static_cast<char32_t>(parameter(values, 2, 0)), modifiers, record)) {
        push(record);
      }
      return used;
    }
    for (const TildeKey& entry : kTildeKeys) {
      if (entry.number == number) {
        push(namedKeyRecord(entry.key, modifiers | entry.modifiers));
        break;
      }
    }
  } else if (finalByte == 'u') {
    // The "CSI u" key reports: ESC [ code ; modifiers u
    char32_t code = static_cast<char32_t>(parameter(values, 0, 0));
    InputRecord record;
    // Codes that extendedKeyRecord does not take, from 0xA0 up to 0xDFFF, go through character()
    // and the code page; all others are dropped.
    if (extendedKeyRecord(code, modifiers, record)) {
      push(record);
    } else if (code >= 0xA0 && code < 0xE000) {
      character(code, modifiers);
    }
  }
  return used;
}

// Returns false only when more bytes could change the outcome: a prefix of the end marker, a lone
// CR, or cut-short UTF-8.
bool TerminalInputDecoder::decodePasted(bool final) {
  static constexpr std::string_view kPasteEnd = "\x1b[201~";
  const uint8_t first = static_cast<uint8_t>(buffer_[0]);
  if (first == kEsc) {
    const std::string_view held(buffer_);
    if (held.starts_with(kPasteEnd)) {
      pasting_ = false;
      buffer_.erase(0, kPasteEnd.size());
      return true;
    }
    // For example, a held "\x1b[20" could still become the end marker, so it waits. Any other ESC
    // is dropped on its own, and the bytes after it are read as text.
    if (!final && kPasteEnd.starts_with(held)) return false;  // the end marker cut short
    buffer_.erase(0, 1);
    return true;
  }
  if (first == '\r' || first == '\n') {
    // CR, LF or CR LF: one line end.
    if (first == '\r' && buffer_.size() == 1 && !final) return false;
    const size_t used = first == '\r' && buffer_.size() > 1 && buffer_[1] == '\n' ? 2 : 1;
    push(namedKeyRecord(NamedKey::Enter, 0));
    buffer_.erase(0, used);
    return true;
  }
  if (first == '\t') {
    push(namedKeyRecord(NamedKey::Tab, 0));
    buffer_.erase(0, 1);
    return true;
  }
  if (first < 0x20 || first == 0x7F) {
    buffer_.erase(0, 1);
    return true;
  }
  char32_t codePoint = 0;
  const int length = utf8Character(0, codePoint, final);
  if (length == 0) return false;
  // Invalid bytes and the C1 code points 0x80..0x9F are dropped, just like C0 controls.
  if (length < 0 || (codePoint >= 0x80 && codePoint < 0xA0)) {
    buffer_.erase(0, length < 0 ? 1 : static_cast<size_t>(length));
    return true;
  }
  character(codePoint, 0);
  buffer_.erase(0, static_cast<size_t>(length));
  return true;
}

// Returns false only when final is unset and the front bytes may still be incomplete.
bool TerminalInputDecoder::decodeOne(bool final) {
  if (pasting_) return decodePasted(final);
  const uint8_t first = static_cast<uint8_t>(buffer_[0]);
  if (first == kEsc) {
    if (buffer_.size() == 1) {
      if (!final) return false;
      push(namedKeyRecord(NamedKey::Escape, 0));
      buffer_.erase(0, 1);
      return true;
    }
    const uint8_t second = static_cast<uint8_t>(buffer_[1]);
    if (second == '[' || second == 'O') {
      // sequence() counts from the '[' or 'O', so the ESC adds one to the bytes erased.
      int used = sequence(1, 0, final);
      if (used == 0) return false;
      if (used > 0) {
        buffer_.erase(0, 1 + static_cast<size_t>(used));
        return true;
      }
      // On -1, the ESC and the '[' or 'O' are taken as Alt plus that character, and the bytes
      // after them are decoded next.
      character(second, kAlt);  // not a sequence after all: Alt+[ or Alt+O
      buffer_.erase(0, 2);
      return true;
    }
    if (second == kEsc) {
      // ESC ESC [ ... is an Alt-modified key on some terminals; otherwise
      // the first ESC was the Esc key.
      if (buffer_.size() == 2 && !final) return false;
      // For example, "ESC ESC [ A" becomes Alt+Up, consuming 4 bytes.
      if (buffer_.size() > 2 && (buffer_[2] == '[' || buffer_[2] == 'O')) {
        int used = sequence(2, kAlt, final);
        if (used == 0) return false;
        if (used > 0) {
          buffer_.erase(0, 2 + static_cast<size_t>(used));
          return true;
        }
      }
      // Otherwise only the first ESC becomes Esc; the second is decoded on the next round.
      push(namedKeyRecord(NamedKey::Escape, 0));
      buffer_.erase(0, 1);
      return true;
    }
    char32_t codePoint = 0;
    // ESC followed by a character is Alt plus that character, so "ESC a" is Alt+'a' and uses 2
    // bytes.
    int length = utf8Character(1, codePoint, final);
    if (length == 0) return false;
    if (length < 0) {
      // Only the ESC is consumed, as the Esc key. The bad byte after it is dropped on the next
      // round.
      push(namedKeyRecord(NamedKey::Escape, 0));
      buffer_.erase(0, 1);
      return true;
    }
    character(codePoint, kAlt);
    buffer_.erase(0, 1 + static_cast<size_t>(length));
    return true;
  }

  char32_t codePoint = 0;
  int length = utf8Character(0, codePoint, final);
  if (length == 0) return false;
  if (length < 0) {
    buffer_.erase(0, 1);  // a byte that starts no character
    return true;
  }
  character(codePoint, 0);
  buffer_.erase(0, static_cast<size_t>(length));
  return true;
}

}  // namespace vt::platform
