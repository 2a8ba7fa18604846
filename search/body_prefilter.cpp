/*
 * Tests whether a message's raw stored bytes could match any search group by looking for the plain
 * text of each group's first entry, with letter case folded byte by byte. prepare turns the search
 * list into needles; mayMatch then tests one raw message at a time. It answers yes at once for
 * unreadable messages, for text holding a byte that changes how lines are made, and for a
 * character set that reading translates; otherwise it looks for the needles in the text and
 * control bytes. The scans come in 16-byte SSE2, 32-byte AVX2 and masked 64-byte AVX-512 forms,
 * chosen at run time by processor checks cached in statics. Each form finishes with a plain byte
 * loop.
 */
#include "search/body_prefilter.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Only GCC-compatible x86-64 builds compile the AVX2 and AVX-512 functions. They carry target
// attributes and run only after __builtin_cpu_supports approves them. SSE2 is always present on
// x86-64, so the 16-byte loops build there too.
#define VT_PREFILTER_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text_helpers.h"
#include "msgbase/message_base.h"

namespace vt {

namespace {

// A CHRS or CHARSET value is cut to this many characters.
constexpr size_t kMaxCharsetValue = 15;

bool isAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The value of a CHRS or CHARSET line: from one character after the colon up
// to the line end, at most 15 characters.
std::string_view charsetValue(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view rest = line.substr(colon + 1);
  // Exactly one byte after the colon is skipped, normally the blank. For example, "\x01CHRS:
  // LATIN-1 2" gives "LATIN-1 2".
  rest = rest.substr(rest.empty() ? 0 : 1);
  const size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  return rest.substr(0, kMaxCharsetValue);
}

// The place of the needle's byte that ordinary text holds least often, so
// that the quick test stops at few places: letters by their frequency in
// English text, blanks and the commonest letters last.
size_t rarestPlace(std::string_view text) {
  // Ranks run from 1 for q up to 29 for the blank. For "the", t ranks 26, h ranks 12 and e ranks
  // 28, so place 1 (h) is chosen.
  static constexpr std::string_view kCommonLast = "qjzxvkwyfbghmpducl.,snirotae ";
  size_t best = 0;
  size_t bestRank = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t found = kCommonLast.find(text[i]);
    // A byte not in the list (a digit, a sign) is rarer than any letter.
    const size_t rank = found == std::string_view::npos ? 0 : found + 1;
    // The first place always sets the start. After that, only a strictly lower rank wins, so ties
    // keep the earlier place.
    if (i == 0 || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

}  // namespace

bool holdsLineBreakingByte(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t i = 0;
#if defined(__SSE2__) || defined(VT_PREFILTER_AVX2)
  const __m128i nul = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i soft = _mm_set1_epi8(static_cast<char>(0x8D));
  // Each step compares 16 bytes at once against all four values. Bytes left over from the last
  // full step go to the byte loop below.
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, one)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, lineFeed), _mm_cmpeq_epi8(v, soft)));
    if (_mm_movemask_epi8(hit) != 0) return true;
  }
#endif
  for (; i < size; ++i) {
    // p[i] <= 1 covers both NUL and 0x01.
    if (p[i] <= 1 || p[i] == '\n' || p[i] == 0x8D) return true;
  }
  return false;
}

bool namesTranslatedCharset(std::string_view control) {
  // Bytes from the first NUL onward are ignored.
  control = control.substr(0, control.find('\0'));
  std::string_view value;
  size_t start = control.find('\x01');
  while (start != std::string_view::npos) {
    const size_t next = control.find('\x01', start + 1);
    // Only a line whose name starts with C can be a CHRS or CHARSET line.
    if (start + 1 < control.size() && (control[start + 1] | 0x20) == 'c') {
      const std::string_view line =
          control.substr(start, next == std::string_view::npos ? next : next - start);
      // A later charset line overwrites the value, so the last one decides. A last line with an
      // empty value makes the answer false.
      if (isCharsetLine(line)) value = charsetValue(line);
    }
    start = next;
  }
  return !value.empty() && !startsWithNoCase(value, "IBMPC");
}

bool BodyPrefilter::prepare(const std::vector<SearchGroup>& list, int16_t matchMode) {
  needles_.clear();
  for (const SearchGroup& group : list) {
    if (group.empty()) continue;
    const SearchEntry& entry = group.front();
    const uint32_t fields = entry.flags & search_flag::kFields;
    const uint32_t textFields = search_flag::kBody | search_flag::kKludges;
    // Fields must be non-empty and limited to the body and control lines. Any header field fails
    // the whole prepare.
    if (fields == 0 || (fields & ~textFields) != 0) return false;
    if ((entry.flags & search_flag::kNegate) != 0) return false;
    const bool wholeWord = (entry.flags & search_flag::kWholeWord) != 0;
    // Whole-word entries are matched plainly elsewhere even in wildcard mode. The needle ignores
    // word edges, so a hit means only "may match".
    if (matchMode == match_mode::kWildcard && !wholeWord) return false;
    if (entry.text.empty()) return false;
    const bool caseMatters = (entry.flags & search_flag::kCase) != 0;
    Needle needle;
    for (char c : entry.text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7E) return false;
      const bool folds = !caseMatters && isAsciiLetter(byte);
      // Without case, "Ab" becomes text "ab" with fold "\x20\x20". With case, it stays "Ab" with
      // fold "\0\0".
      needle.text += folds ? static_cast<char>(byte | 0x20) : c;
      needle.fold += folds ? '\x20' : '\0';
    }
    needle.probe = rarestPlace(needle.text);
    needles_.push_back(std::move(needle));
  }
  // A list made only of empty groups yields no needle and answers false.
  return !needles_.empty();
}

// The caller must make n bytes readable from at. OR with 0x20 turns 'A' (0x41) into 'a'. The other
// case of the same letter is the only other byte that ORs to the same value.
bool BodyPrefilter::equalAt(const char* at, const Needle& needle) {
  const size_t n = needle.text.size();
  for (size_t j = 0; j < n; ++j) {
    if (static_cast<char>(at[j] | needle.fold[j]) != needle.text[j]) return false;
  }
  return true;
}

bool BodyPrefilter::holds(std::string_view bytes, const Needle& needle) {
  const size_t n = needle.text.size();
  if (bytes.size() < n) return false;
  const char* p = bytes.data();
  const char* text = needle.text.data();
  const char* fold = needle.fold.data();
  // With 20 bytes and a needle of 5, the starts run from 0 to 15.
  const size_t lastStart = bytes.size() - n;
  size_t i = 0;
#if defined(__SSE2__) || defined(VT_PREFILTER_AVX2)
  // Candidates are the places where the first and the last byte fit.
  const __m128i first = _mm_set1_epi8(text[0]);
  const __m128i last = _mm_set1_epi8(text[n - 1]);
  const __m128i foldFirst = _mm_set1_epi8(fold[0]);
  const __m128i foldLast = _mm_set1_epi8(fold[n - 1]);
  // The condition keeps all 16 starts at or below lastStart, so the second load ends at i + n +
  // 14, which is at most size - 1.
  for (; i + 16 <= lastStart + 1; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + n - 1));
    const __m128i fit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, foldFirst), first),
                                      _mm_cmpeq_epi8(_mm_or_si128(b, foldLast), last));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(fit));
    while (mask != 0) {
      // __builtin_ctz gives the lowest candidate start in the step. The next line clears that bit.
      if (equalAt(p + i + static_cast<size_t>(__builtin_ctz(mask)), needle)) return true;
      mask &= mask - 1;
    }
  }
#endif
  // The remaining starts, or all of them without SSE2.
  for (; i <= lastStart; ++i) {
    if (equalAt(p + i, needle)) return true;
  }
  return false;
}

#if defined(VT_PREFILTER_AVX2)
// One pass over the text in 32-byte steps for both questions of
// textMayHold.
__attribute__((target("avx2"))) bool BodyPrefilter::textMayHoldWide(std::string_view bytes,
                                                                    const Needle& needle) {
  const size_t n = needle.text.size();
  const size_t size = bytes.size();
  const char* p = bytes.data();
  const char* text = needle.text.data();
  const char* fold = needle.fold.data();
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i soft = _mm256_set1_epi8(static_cast<char>(0x8D));
  const __m256i first = _mm256_set1_epi8(text[0]);
  const __m256i last = _mm256_set1_epi8(text[n - 1]);
  const __m256i foldFirst = _mm256_set1_epi8(fold[0]);
  const __m256i foldLast = _mm256_set1_epi8(fold[n - 1]);
  size_t i = 0;
  // The step runs only while the load at i + n - 1 still ends inside the bytes.
  for (; i + n - 1 + 32 <= size; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + n - 1));
    // min(a, 1) equals a exactly when a is 0 or 1, which catches NUL and 0x01 without a second
    // comparison.
    const __m256i special = _mm256_or_si256(
        _mm256_cmpeq_epi8(_mm256_min_epu8(a, one), a),
        _mm256_or_si256(_mm256_cmpeq_epi8(a, lineFeed), _mm256_cmpeq_epi8(a, soft)));
    const __m256i fit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, foldFirst), first),
                                         _mm256_cmpeq_epi8(_mm256_or_si256(b, foldLast), last));
    if (_mm256_movemask_epi8(special) != 0) return true;
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(fit));
    while (mask != 0) {
      if (equalAt(p + i + static_cast<size_t>(__builtin_ctz(mask)), needle)) return true;
      mask &= mask - 1;
    }
  }
  // The rest: the bytes from i on, and the places from i on.
  return holdsLineBreakingByte(bytes.substr(i)) || holds(bytes.substr(i), needle);
}
#endif

#if defined(VT_PREFILTER_AVX2)
__attribute__((target("avx512f,avx512bw,bmi2"))) bool BodyPrefilter::holdsWidest(
    std::string_view bytes, const Needle& needle, bool lineBytes) {
  const size_t n = needle.text.size();
  const size_t size = bytes.size();
  // With lineBytes set, a view shorter than the needle still needs the byte check.
  if (!lineBytes && size < n) return false;
  const char* p = bytes.data();
  const size_t r = needle.probe;
  const __m512i one = _mm512_set1_epi8(1);
  const __m512i lineFeed = _mm512_set1_epi8('\n');
  const __m512i soft = _mm512_set1_epi8(static_cast<char>(0x8D));
  const __m512i probe = _mm512_set1_epi8(needle.text[r]);
  const __m512i foldProbe = _mm512_set1_epi8(needle.fold[r]);
  // The probe byte of a needle starting at s stands at s + r, for s from 0
  // to size - n: places r .. size - n + r of the bytes.
  const size_t lowest = r;
  // With 100 bytes, n = 5 and r = 2, the probe byte can stand at places 2 through 97.
  const size_t highest = size >= n ? size - n + r : 0;  // inclusive
  for (size_t i = 0; i < size; i += 64) {
    const size_t held = std::min<size_t>(64, size - i);
    // Only the low `held` bits are set. On the second step over 100 bytes, held is 36. The masked
    // load and compares touch no byte beyond the view.
    const __mmask64 heldMask = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(held));
    const __m512i a = _mm512_maskz_loadu_epi8(heldMask, p + i);
    if (lineBytes) {
      const __mmask64 special = _mm512_mask_cmple_epu8_mask(heldMask, a, one) |
                                _mm512_mask_cmpeq_epi8_mask(heldMask, a, lineFeed) |
                                _mm512_mask_cmpeq_epi8_mask(heldMask, a, soft);
      if (special != 0) return true;
    }
    uint64_t fit = _mm512_mask_cmpeq_epi8_mask(heldMask, _mm512_or_si512(a, foldProbe), probe);
    while (fit != 0) {
      const size_t at = i + static_cast<size_t>(__builtin_ctzll(fit));
      fit &= fit - 1;
      // The size >= n test is needed because a short view with r = 0 gives lowest = highest = 0,
      // which would otherwise admit place 0.
      if (size >= n && at >= lowest && at <= highest && equalAt(p + at - r, needle)) return true;
    }
  }
  return false;
}
#else
// This build answers "may match", and mayMatch calls it only when widestSupported is true, which
// it cannot be here.
bool BodyPrefilter::holdsWidest(std::string_view, const Needle&, bool) {
  return true;
}
#endif

namespace {

bool& widestAllowed() {
  static bool allowed = true;
  return allowed;
}

bool widestSupported() {
#if defined(VT_PREFILTER_AVX2)
  // The processor is asked once, and the answer is kept for the life of the program.
  static const bool supported = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("bmi2");
  return supported && widestAllowed();
#else
  return false;
#endif
}

}  // namespace

void allowWidestQuickTest(bool allowed) {
  widestAllowed() = allowed;
}

bool BodyPrefilter::textMayHold(std::string_view bytes, const Needle& needle) {
#if defined(VT_PREFILTER_AVX2)
  // The AVX2 check is made once. Without AVX2, the text gets two passes: one for line bytes and
  // one for the needle.
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) return textMayHoldWide(bytes, needle);
#endif
  return holdsLineBreakingByte(bytes) || holds(bytes, needle);
}

bool BodyPrefilter::mayMatch(const RawMessage& message) const {
  // An unreadable message is left to the full test.
  if (!message.readable) return true;
  if (widestSupported()) {
    // Only the first needle's pass over the text also looks for line-breaking bytes. The other
    // needles skip that check, and the first needle is not tried on the text a second time.
    if (holdsWidest(message.text, needles_.front(), true)) return true;
    if (namesTranslatedCharset(message.control)) return true;
    for (const Needle& needle : needles_) {
      // Control bytes are searched for every needle, but line-breaking bytes do not count there.
      if (holdsWidest(message.control, needle, false)) return true;
      if (&needle != &needles_.front() && holdsWidest(message.text, needle, false)) return true;
    }
    return false;
  }
  if (textMayHold(message.text, needles_.front())) return true;
  if (namesTranslatedCharset(message.control)) return true;
  for (const Needle& needle : needles_) {
    if (holds(message.control, needle)) return true;
    if (&needle != &needles_.front() && holds(message.text, needle)) return true;
  }
  return false;
}

}  // namespace vt
