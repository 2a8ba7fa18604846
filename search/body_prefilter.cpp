#include "search/body_prefilter.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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
  rest = rest.substr(rest.empty() ? 0 : 1);
  const size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  return rest.substr(0, kMaxCharsetValue);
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
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, one)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, lineFeed), _mm_cmpeq_epi8(v, soft)));
    if (_mm_movemask_epi8(hit) != 0) return true;
  }
#endif
  for (; i < size; ++i) {
    if (p[i] <= 1 || p[i] == '\n' || p[i] == 0x8D) return true;
  }
  return false;
}

bool namesTranslatedCharset(std::string_view control) {
  control = control.substr(0, control.find('\0'));
  std::string_view value;
  size_t start = control.find('\x01');
  while (start != std::string_view::npos) {
    const size_t next = control.find('\x01', start + 1);
    const std::string_view line =
        control.substr(start, next == std::string_view::npos ? next : next - start);
    if (isCharsetLine(line)) value = charsetValue(line);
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
    if (fields == 0 || (fields & ~textFields) != 0) return false;
    if ((entry.flags & search_flag::kNegate) != 0) return false;
    const bool wholeWord = (entry.flags & search_flag::kWholeWord) != 0;
    if (matchMode == match_mode::kWildcard && !wholeWord) return false;
    if (entry.text.empty()) return false;
    const bool caseMatters = (entry.flags & search_flag::kCase) != 0;
    Needle needle;
    for (char c : entry.text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7E) return false;
      const bool folds = !caseMatters && isAsciiLetter(byte);
      needle.text += folds ? static_cast<char>(byte | 0x20) : c;
      needle.fold += folds ? '\x20' : '\0';
    }
    needles_.push_back(std::move(needle));
  }
  return !needles_.empty();
}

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
  const size_t lastStart = bytes.size() - n;
  size_t i = 0;
#if defined(__SSE2__) || defined(VT_PREFILTER_AVX2)
  // Candidates are the places where the first and the last byte fit.
  const __m128i first = _mm_set1_epi8(text[0]);
  const __m128i last = _mm_set1_epi8(text[n - 1]);
  const __m128i foldFirst = _mm_set1_epi8(fold[0]);
  const __m128i foldLast = _mm_set1_epi8(fold[n - 1]);
  for (; i + 16 <= lastStart + 1; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + n - 1));
    const __m128i fit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, foldFirst), first),
                                      _mm_cmpeq_epi8(_mm_or_si128(b, foldLast), last));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(fit));
    while (mask != 0) {
      if (equalAt(p + i + static_cast<size_t>(__builtin_ctz(mask)), needle)) return true;
      mask &= mask - 1;
    }
  }
#endif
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
  for (; i + n - 1 + 32 <= size; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + n - 1));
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

bool BodyPrefilter::textMayHold(std::string_view bytes, const Needle& needle) {
#if defined(VT_PREFILTER_AVX2)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) return textMayHoldWide(bytes, needle);
#endif
  return holdsLineBreakingByte(bytes) || holds(bytes, needle);
}

bool BodyPrefilter::mayMatch(const RawMessage& message) const {
  if (!message.readable) return true;
  if (textMayHold(message.text, needles_.front())) return true;
  if (namesTranslatedCharset(message.control)) return true;
  for (const Needle& needle : needles_) {
    if (holds(message.control, needle)) return true;
    if (&needle != &needles_.front() && holds(message.text, needle)) return true;
  }
  return false;
}

}  // namespace vt
