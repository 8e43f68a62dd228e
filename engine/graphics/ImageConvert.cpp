// ImageData::ConvertInto: the table of format conversions.
//
// Each supported (source, target) pair is one row routine; a pair without one is refused with
// a log line. Rows are converted from a clipped rectangle, so no routine needs bounds checks.
#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
// SSE2 is part of every x86-64 processor: no compiler flag and no run-time check is needed.
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Wider routines are compiled for their instruction sets function by function and chosen at
// run time, so the program still starts on any x86-64.
#include <immintrin.h>
#define TARNIX_WIDE_ROWS 1
#endif

#include "engine/core/Log.h"
#include "engine/graphics/ImageConvert.h"
#include "engine/graphics/ImageData.h"

namespace {

// ---------------------------------------------------------------- pixel access

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline uint32_t Load24(const uint8_t* p) { return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }

// ---------------------------------------------------------------- channel rules

inline uint16_t To555(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 16 & 0xF8) << 7) | ((rgb >> 8 & 0xF8) << 2) | ((rgb & 0xFF) >> 3));
}
inline uint16_t To565(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 16 & 0xF8) << 8) | ((rgb >> 8 & 0xFC) << 3) | ((rgb & 0xFF) >> 3));
}
// c * 255 / 31, truncated, for every 5-bit c (checked exhaustively by the conversion tests), in
// a form the compiler can vectorise; the 6-bit rule of 565 sources lives in R565To6's lanes.
inline uint32_t W5(uint32_t c) { return (c * 1053) >> 7; }
inline uint32_t Green5To6(uint32_t c) { return (c * 63 + 15) / 31; }
inline uint32_t From555(uint32_t p) { return (W5(p >> 10 & 31) << 16) | (W5(p >> 5 & 31) << 8) | W5(p & 31); }
inline uint16_t Green555To565(uint32_t p) {
  return static_cast<uint16_t>(((p >> 10 & 31) << 11) | (Green5To6(p >> 5 & 31) << 5) | (p & 31));
}
inline uint16_t Nibbles555(uint32_t p) {
  return static_cast<uint16_t>((((p >> 10 & 31) >> 1) << 8) | (((p >> 5 & 31) >> 1) << 4) | ((p & 31) >> 1));
}
inline uint16_t NibblesRGB(uint32_t rgb) {
  return static_cast<uint16_t>(((rgb >> 20 & 15) << 8) | ((rgb >> 12 & 15) << 4) | (rgb >> 4 & 15));
}
inline void PutBGR(uint8_t* d, uint32_t rgb) {
  d[0] = static_cast<uint8_t>(rgb);
  d[1] = static_cast<uint8_t>(rgb >> 8);
  d[2] = static_cast<uint8_t>(rgb >> 16);
}

// ---------------------------------------------------------------- row routines

struct RowJob {
  const uint8_t* src;  // first source pixel (byte formats) or first byte of the row
  int srcBit;          // first source pixel within the row, for the formats below 8 bits
  uint8_t* dst;
  int w;
  bool keyed;
  uint32_t key;        // as given
  uint16_t key16;      // 555 of the key (565 for source 4)
  const uint32_t* pal; // working palette as 0x00RRGGBB
  const uint64_t* palHigh;  // the same shifted into bits 32-55, for the second pixel of a pair
  const uint8_t* palBytes;  // the same as three planes of 256 bytes: blue, green, red
};

using RowFn = void (*)(const RowJob&);

// Index of pixel i of a paletted row of `bits` per pixel, left pixel in the high bits.
template <int kBits>
inline uint32_t SubByteIndex(const uint8_t* row, int i) {
  constexpr int perByte = 8 / kBits;
  const int shift = 8 - kBits * (i % perByte + 1);
  return (row[i / perByte] >> shift) & ((1u << kBits) - 1);
}

template <class F>
inline void Each8(const RowJob& j, int dstBytes, F f) {
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  for (int i = 0, w = j.w; i < w; ++i, ++s, d += dstBytes) f(*s, d);
}
template <class F>
inline void Each16(const RowJob& j, int dstBytes, F f) {
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  for (int i = 0, w = j.w; i < w; ++i, s += 2, d += dstBytes) f(Load16(s), d);
}
template <class F>
inline void Each24(const RowJob& j, int dstBytes, F f) {
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  for (int i = 0, w = j.w; i < w; ++i, s += 3, d += dstBytes) f(Load24(s), d);
}
template <class F>
inline void Each32(const RowJob& j, int dstBytes, F f) {
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  for (int i = 0, w = j.w; i < w; ++i, s += 4, d += dstBytes) f(Load32(s), d);
}
template <int kBits, class F>
inline void EachSub(const RowJob& j, int dstBytes, F f) {
  uint8_t* d = j.dst;
  for (int i = 0, w = j.w; i < w; ++i, d += dstBytes) f(SubByteIndex<kBits>(j.src, j.srcBit + i), d);
}

// Source 1: 8-bit indices.
void P8To2(const RowJob& j) {
  Each8(j, 2, [&](uint32_t i, uint8_t* d) {
    uint32_t c = j.pal[i];
    bool isKey = j.keyed && c == (j.key & 0xFFFFFF);
    Store16(d, static_cast<uint16_t>(To555(c) | (isKey ? 0 : 0x8000)));
  });
}
void P8To3(const RowJob& j) { Each8(j, 2, [&](uint32_t i, uint8_t* d) { Store16(d, To555(j.pal[i])); }); }
void P8To4(const RowJob& j) { Each8(j, 2, [&](uint32_t i, uint8_t* d) { Store16(d, To565(j.pal[i])); }); }
void P8To5(const RowJob& j) { Each8(j, 3, [&](uint32_t i, uint8_t* d) { PutBGR(d, j.pal[i]); }); }
// The fourth byte stays as the target held it. Eight pixels go out as four 64-bit words of two
// pixels each, read, merged and written once; the second pixel of each pair is looked up in a
// copy of the palette already shifted into the high half (`palHigh`, built once per call), so
// a pair costs two lookups and one OR.
void P8To6(const RowJob& j) {
  constexpr uint64_t kKept = 0xFF000000FF000000ull;
  const uint32_t* pal = j.pal;
  const uint64_t* high = j.palHigh;
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  const int w = j.w;
  int i = 0;
  for (; i + 8 <= w; i += 8, s += 8, d += 32) {
    const uint64_t p01 = pal[s[0]] | high[s[1]];
    const uint64_t p23 = pal[s[2]] | high[s[3]];
    const uint64_t p45 = pal[s[4]] | high[s[5]];
    const uint64_t p67 = pal[s[6]] | high[s[7]];
    Store64(d, (Load64(d) & kKept) | p01);
    Store64(d + 8, (Load64(d + 8) & kKept) | p23);
    Store64(d + 16, (Load64(d + 16) & kKept) | p45);
    Store64(d + 24, (Load64(d + 24) & kKept) | p67);
  }
  for (; i < w; ++i, ++s, d += 4) Store32(d, (Load32(d) & 0xFF000000u) | pal[*s]);
}
#if defined(TARNIX_WIDE_ROWS)
// 64 pixels a step with no table in memory: each colour plane of the palette (256 bytes) sits
// in four registers, and one byte permute over two of them looks up 64 indices below 128, a
// second the ones above, bit 7 of the index choosing between the two. The three looked-up
// planes are interleaved into 32-bit pixels and merged with the target under a mask that keeps
// its fourth byte. The row's last pixels go through masked loads and stores, which touch no
// byte outside the row.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void P8To6Vbmi(const RowJob& j) {
  const __m512i kept = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const uint8_t* planes = j.palBytes;
  const __m512i b0 = _mm512_loadu_si512(planes), b1 = _mm512_loadu_si512(planes + 64);
  const __m512i b2 = _mm512_loadu_si512(planes + 128), b3 = _mm512_loadu_si512(planes + 192);
  const __m512i g0 = _mm512_loadu_si512(planes + 256), g1 = _mm512_loadu_si512(planes + 320);
  const __m512i g2 = _mm512_loadu_si512(planes + 384), g3 = _mm512_loadu_si512(planes + 448);
  const __m512i r0 = _mm512_loadu_si512(planes + 512), r1 = _mm512_loadu_si512(planes + 576);
  const __m512i r2 = _mm512_loadu_si512(planes + 640), r3 = _mm512_loadu_si512(planes + 704);
  const __m512i zero = _mm512_setzero_si512();
  // Lanes 0 and 1 (or 2 and 3) of two registers, alternating; then the low (high) halves of two.
  const __m512i pairLanes01 = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const __m512i pairLanes23 = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  const __m512i lowHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i highHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  for (int left = j.w; left > 0; left -= 64, s += 64, d += 256) {
    const __mmask64 in = left >= 64 ? ~__mmask64(0) : (__mmask64(1) << left) - 1;
    const __m512i index = _mm512_maskz_loadu_epi8(in, s);
    const __mmask64 upper = _mm512_movepi8_mask(index);
    const __m512i blue = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(b0, index, b1),
                                                _mm512_permutex2var_epi8(b2, index, b3));
    const __m512i green = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(g0, index, g1),
                                                 _mm512_permutex2var_epi8(g2, index, g3));
    const __m512i red = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(r0, index, r1),
                                               _mm512_permutex2var_epi8(r2, index, r3));
    // Unpacking works within 128-bit lanes: lane k of p0..p3 holds pixels 16k..16k+3, +4..7,
    // +8..11 and +12..15. Two rounds of 64-bit permutes over register pairs put each group of
    // 16 pixels back in order.
    const __m512i bgLow = _mm512_unpacklo_epi8(blue, green), bgHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i rLow = _mm512_unpacklo_epi8(red, zero), rHigh = _mm512_unpackhi_epi8(red, zero);
    const __m512i p0 = _mm512_unpacklo_epi16(bgLow, rLow), p1 = _mm512_unpackhi_epi16(bgLow, rLow);
    const __m512i p2 = _mm512_unpacklo_epi16(bgHigh, rHigh), p3 = _mm512_unpackhi_epi16(bgHigh, rHigh);
    const __m512i p01Lanes01 = _mm512_permutex2var_epi64(p0, pairLanes01, p1);
    const __m512i p01Lanes23 = _mm512_permutex2var_epi64(p0, pairLanes23, p1);
    const __m512i p23Lanes01 = _mm512_permutex2var_epi64(p2, pairLanes01, p3);
    const __m512i p23Lanes23 = _mm512_permutex2var_epi64(p2, pairLanes23, p3);
    const __m512i out[4] = {_mm512_permutex2var_epi64(p01Lanes01, lowHalves, p23Lanes01),
                            _mm512_permutex2var_epi64(p01Lanes01, highHalves, p23Lanes01),
                            _mm512_permutex2var_epi64(p01Lanes23, lowHalves, p23Lanes23),
                            _mm512_permutex2var_epi64(p01Lanes23, highHalves, p23Lanes23)};
    for (int k = 0; k < 4; ++k) {
      const __mmask16 part = static_cast<__mmask16>(in >> (16 * k));
      uint8_t* at = d + 64 * k;
      if (part == 0xFFFF) {
        // 0xCA: bits of `kept` choose the target's byte, the others the palette's.
        _mm512_storeu_si512(at, _mm512_ternarylogic_epi32(kept, _mm512_loadu_si512(at), out[k], 0xCA));
      } else if (part != 0) {
        const __m512i old = _mm512_maskz_loadu_epi32(part, at);
        _mm512_mask_storeu_epi32(at, part, _mm512_ternarylogic_epi32(kept, old, out[k], 0xCA));
      }
    }
  }
}

bool CpuHasByteLookups() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif

std::atomic<bool> gUseWideRows{true};

bool WideRowsActive() { return gUseWideRows.load(std::memory_order_relaxed) && ImageConvertWideRowsSupported(); }

void P8To7(const RowJob& j) { Each8(j, 4, [&](uint32_t i, uint8_t* d) { Store32(d, j.pal[i] | 0xFF000000u); }); }

// Source 2: 1555. The key is compared with bits 0-14; bit 15 clear means transparent.
void A555To2(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) {
    Store16(d, (p & 0x7FFF) == j.key16 ? 0 : static_cast<uint16_t>(p | 0x8000));
  });
}
void A555To3(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, (p & 0x7FFF) == j.key16 ? 0 : static_cast<uint16_t>(p)); });
}
void A555To4(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) {
    bool blank = (p & 0x7FFF) == j.key16 || (p & 0x8000) == 0;
    Store16(d, blank ? 0 : Green555To565(p));
  });
}

// Source 3: 555, bit 15 passed through.
void X555To2(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) {
    bool isKey = j.keyed && (p & 0x7FFF) == j.key16;
    Store16(d, static_cast<uint16_t>(isKey ? (p & 0x7FFF) : (p | 0x8000)));
  });
}
void X555To3(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, (p & 0x7FFF) == j.key16 ? 0 : static_cast<uint16_t>(p)); });
}
void X555To4(const RowJob& j) { Each16(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, Green555To565(p)); }); }
void X555To5(const RowJob& j) { Each16(j, 3, [&](uint32_t p, uint8_t* d) { PutBGR(d, From555(p)); }); }
// Targets 6 and 7: a keyed pixel only loses its blue byte; the rest stays as the target held it.
void X555To6(const RowJob& j) {
  Each16(j, 4, [&](uint32_t p, uint8_t* d) {
    if (!j.keyed) {
      PutBGR(d, From555(p));
    } else if (p == j.key16) {
      d[0] = 0;
    } else {
      Store32(d, From555(p) | 0xFF000000u);
    }
  });
}
void X555To7(const RowJob& j) {
  Each16(j, 4, [&](uint32_t p, uint8_t* d) {
    if (j.keyed && p == j.key16) {
      d[0] = 0;
    } else {
      Store32(d, From555(p) | 0xFF000000u);
    }
  });
}
void X555To9(const RowJob& j) { Each16(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, 0xF000 | Nibbles555(p)); }); }

// Source 4: 565; the key is compared as 565.
inline uint16_t Narrow565(uint32_t p) { return static_cast<uint16_t>(((p >> 11 & 31) << 10) | ((p >> 6 & 31) << 5) | (p & 31)); }
void R565To2(const RowJob& j) {
  Each16(j, 2, [&](uint32_t p, uint8_t* d) {
    if (j.keyed && p == j.key16) return;
    Store16(d, Narrow565(p) | 0x8000);
  });
}
void R565To3(const RowJob& j) { Each16(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, Narrow565(p)); }); }
// The widening products stay below 65536 (31 x 1053, 63 x 259 + 3), so the whole pixel is
// worked in 16-bit lanes: the compiler then vectorises with plain 16-bit multiplies, which
// every x86-64 has, instead of emulating 32-bit ones. Each half of the output word is built
// on its own: blue and green below, red and the 0xFF byte above.
void R565To6(const RowJob& j) {
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  const int w = j.w;
  int i = 0;
#if defined(__SSE2__)
  // Eight pixels in the 16-bit lanes of one register, by the same rules, then the low and the
  // high halves of the output words interleaved into two registers of four pixels. Green is
  // widened where it stands: (g << 5) * 8290 >> 16 equals (g * 259 + 3) >> 6 for every 6-bit g
  // (the exhaustive conversion test holds it to that).
  {
    const __m128i low5 = _mm_set1_epi16(31), green6 = _mm_set1_epi16(0x07E0);
    const __m128i widen5 = _mm_set1_epi16(1053), widen6 = _mm_set1_epi16(8290);
    const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (; i + 8 <= w; i += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
      const __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, low5), widen5), 7);
      const __m128i green = _mm_mulhi_epu16(_mm_and_si128(p, green6), widen6);
      const __m128i red = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), widen5), 7);
      const __m128i lowHalf = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
      const __m128i highHalf = _mm_or_si128(red, opaque);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_unpacklo_epi16(lowHalf, highHalf));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i + 16), _mm_unpackhi_epi16(lowHalf, highHalf));
    }
  }
#endif
  for (; i < w; ++i) {
    const uint16_t p = Load16(s + 2 * i);
    const uint16_t blue = static_cast<uint16_t>(static_cast<uint16_t>((p & 31) * 1053) >> 7);
    const uint16_t green = static_cast<uint16_t>(static_cast<uint16_t>((p >> 5 & 63) * 259 + 3) >> 6);
    const uint16_t red = static_cast<uint16_t>(static_cast<uint16_t>((p >> 11) * 1053) >> 7);
    const uint16_t low = static_cast<uint16_t>(blue | green << 8);
    const uint16_t high = static_cast<uint16_t>(red | 0xFF00);
    Store32(d + 4 * i, uint32_t(low) | uint32_t(high) << 16);
  }
}

// Source 5: bytes blue, green, red.
void RGB24To2(const RowJob& j) {
  const uint32_t key = j.key & 0xFFFFFF;
  Each24(j, 2, [&](uint32_t c, uint8_t* d) { Store16(d, static_cast<uint16_t>(To555(c) | (c == key ? 0 : 0x8000))); });
}
void RGB24To3(const RowJob& j) { Each24(j, 2, [&](uint32_t c, uint8_t* d) { Store16(d, To555(c)); }); }
void RGB24To4(const RowJob& j) { Each24(j, 2, [&](uint32_t c, uint8_t* d) { Store16(d, To565(c)); }); }
// Eight pixels from three little-endian 64-bit words, as four words of two pixels each.
void RGB24To6(const RowJob& j) {
  constexpr uint64_t kOpaque = 0xFF000000FF000000ull;
  constexpr uint64_t kLow = 0x0000000000FFFFFFull, kHigh = 0x00FFFFFF00000000ull;
  const uint8_t* s = j.src;
  uint8_t* d = j.dst;
  const int w = j.w;
  int i = 0;
#if defined(__SSE2__)
  // Sixteen pixels from three registers: each group of four (12 bytes) has its first two
  // pixels moved into one 64-bit lane and its last two into the other, where one shift of the
  // lane by a byte puts the second pixel of each pair in place.
  {
    const __m128i low = _mm_set1_epi64x(int64_t(kLow)), high = _mm_set1_epi64x(int64_t(kHigh));
    const __m128i opaque = _mm_set1_epi64x(int64_t(kOpaque));
    auto expand = [&](__m128i group) {
      const __m128i lanes = _mm_unpacklo_epi64(group, _mm_srli_si128(group, 6));
      return _mm_or_si128(_mm_or_si128(_mm_and_si128(lanes, low), _mm_and_si128(_mm_slli_epi64(lanes, 8), high)),
                          opaque);
    };
    for (; i + 16 <= w; i += 16, s += 48, d += 64) {
      const __m128i g0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i g1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
      const __m128i g2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 24));
      // The last group is loaded from 4 bytes earlier, so that no load passes the 48 bytes.
      const __m128i g3 = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)), 4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), expand(g0));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), expand(g1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), expand(g2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), expand(g3));
    }
  }
#endif
  for (; i + 8 <= w; i += 8, s += 24, d += 32) {
    const uint64_t a = Load64(s), b = Load64(s + 8), c = Load64(s + 16);
    Store64(d, (a & kLow) | ((a << 8) & kHigh) | kOpaque);
    Store64(d + 8, (((a >> 48) | (b << 16)) & kLow) | ((b << 24) & kHigh) | kOpaque);
    Store64(d + 16, ((b >> 32) & kLow) | (((b >> 24) | (c << 40)) & kHigh) | kOpaque);
    Store64(d + 24, ((c >> 16) & kLow) | ((c >> 8) & kHigh) | kOpaque);
  }
  for (; i < w; ++i, s += 3, d += 4) Store32(d, Load24(s) | 0xFF000000u);
}
void RGB24To7(const RowJob& j) {
  const uint32_t key = j.key & 0xFFFFFF;
  Each24(j, 4, [&](uint32_t c, uint8_t* d) { Store32(d, c | (j.keyed && c == key ? 0 : 0xFF000000u)); });
}

// Sources 6 and 7: the low 24 bits are compared with the key as given.
template <bool kSet15>
void W32To555(const RowJob& j) {
  Each32(j, 2, [&](uint32_t p, uint8_t* d) {
    bool isKey = j.keyed && (p & 0xFFFFFF) == j.key;
    Store16(d, static_cast<uint16_t>(To555(p) | (kSet15 && !isKey ? 0x8000 : 0)));
  });
}
void W32To4(const RowJob& j) { Each32(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, To565(p)); }); }
void W32To5(const RowJob& j) { Each32(j, 3, [&](uint32_t p, uint8_t* d) { PutBGR(d, p); }); }
void X32To7(const RowJob& j) {
  Each32(j, 4, [&](uint32_t p, uint8_t* d) {
    Store32(d, j.keyed && (p & 0xFFFFFF) == j.key ? (p & 0xFFFFFF) : (p | 0xFF000000u));
  });
}
void X32To8(const RowJob& j) {
  Each32(j, 1, [&](uint32_t p, uint8_t* d) { *d = j.keyed && (p & 0xFFFFFF) == j.key ? 0 : 0xFF; });
}
void X32To9(const RowJob& j) {
  Each32(j, 2, [&](uint32_t p, uint8_t* d) {
    bool isKey = j.keyed && (p & 0xFFFFFF) == j.key;
    Store16(d, static_cast<uint16_t>(NibblesRGB(p) | (isKey ? 0 : 0xF000)));
  });
}
void A32To6(const RowJob& j) { std::memcpy(j.dst, j.src, size_t(j.w) * 4); }
void A32To7(const RowJob& j) {
  Each32(j, 4, [&](uint32_t p, uint8_t* d) { Store32(d, (p & 0xFFFFFF) == j.key ? (p & 0xFFFFFF) : p); });
}
void A32To8(const RowJob& j) {
  Each32(j, 1, [&](uint32_t p, uint8_t* d) {
    *d = j.keyed && (p & 0xFFFFFF) == j.key ? 0 : static_cast<uint8_t>(p >> 24);
  });
}
void A32To9(const RowJob& j) {
  Each32(j, 2, [&](uint32_t p, uint8_t* d) { Store16(d, static_cast<uint16_t>(((p >> 28) << 12) | NibblesRGB(p))); });
}

// Source 8: alpha only.
void A8To3(const RowJob& j) { Each8(j, 2, [&](uint32_t a, uint8_t* d) { Store16(d, a ? 0x7FFF : 0); }); }
void A8To4(const RowJob& j) { Each8(j, 2, [&](uint32_t a, uint8_t* d) { Store16(d, a ? 0xF81F : 0); }); }
void A8To7(const RowJob& j) { Each8(j, 4, [&](uint32_t a, uint8_t* d) { Store32(d, (a << 24) + 0xFFFFFF); }); }
void A8To8(const RowJob& j) { std::memcpy(j.dst, j.src, size_t(j.w)); }

// Sources 11 and 12: indices below 8 bits through the working palette.
template <int kBits>
void SubTo1(const RowJob& j) { EachSub<kBits>(j, 1, [&](uint32_t i, uint8_t* d) { *d = static_cast<uint8_t>(i); }); }
template <int kBits>
void SubTo3(const RowJob& j) { EachSub<kBits>(j, 2, [&](uint32_t i, uint8_t* d) { Store16(d, To555(j.pal[i])); }); }
template <int kBits>
void SubTo4(const RowJob& j) { EachSub<kBits>(j, 2, [&](uint32_t i, uint8_t* d) { Store16(d, To565(j.pal[i])); }); }
template <int kBits>
void SubTo5(const RowJob& j) { EachSub<kBits>(j, 3, [&](uint32_t i, uint8_t* d) { PutBGR(d, j.pal[i]); }); }
template <int kBits>
void SubTo6(const RowJob& j) {
  EachSub<kBits>(j, 4, [&](uint32_t i, uint8_t* d) { Store32(d, 0xFF000000u + j.pal[i]); });
}

// The routine of a pair, or null when the pair is not supported. Same-format pairs reach this
// only when keyed.
RowFn FindRoutine(int from, int to) {
  switch (from * 16 + to) {
    case 1 * 16 + 2: return P8To2;
    case 1 * 16 + 3: return P8To3;
    case 1 * 16 + 4: return P8To4;
    case 1 * 16 + 5: return P8To5;
    case 1 * 16 + 6:
#if defined(TARNIX_WIDE_ROWS)
      if (WideRowsActive()) return P8To6Vbmi;
#endif
      return P8To6;
    case 1 * 16 + 7: return P8To7;
    case 2 * 16 + 2: return A555To2;
    case 2 * 16 + 3: return A555To3;
    case 2 * 16 + 4: return A555To4;
    case 3 * 16 + 2: return X555To2;
    case 3 * 16 + 3: return X555To3;
    case 3 * 16 + 4: return X555To4;
    case 3 * 16 + 5: return X555To5;
    case 3 * 16 + 6: return X555To6;
    case 3 * 16 + 7: return X555To7;
    case 3 * 16 + 9: return X555To9;
    case 4 * 16 + 2: return R565To2;
    case 4 * 16 + 3: return R565To3;
    case 4 * 16 + 6: return R565To6;
    case 5 * 16 + 2: return RGB24To2;
    case 5 * 16 + 3: return RGB24To3;
    case 5 * 16 + 4: return RGB24To4;
    case 5 * 16 + 6: return RGB24To6;
    case 5 * 16 + 7: return RGB24To7;
    case 6 * 16 + 2: return W32To555<true>;
    case 6 * 16 + 3: return W32To555<false>;
    case 6 * 16 + 4: return W32To4;
    case 6 * 16 + 5: return W32To5;
    case 6 * 16 + 7: return X32To7;
    case 6 * 16 + 8: return X32To8;
    case 6 * 16 + 9: return X32To9;
    case 7 * 16 + 2: return W32To555<true>;
    case 7 * 16 + 3: return W32To555<false>;
    case 7 * 16 + 4: return W32To4;
    case 7 * 16 + 5: return W32To5;
    case 7 * 16 + 6: return A32To6;
    case 7 * 16 + 7: return A32To7;
    case 7 * 16 + 8: return A32To8;
    case 7 * 16 + 9: return A32To9;
    case 8 * 16 + 3: return A8To3;
    case 8 * 16 + 4: return A8To4;
    case 8 * 16 + 7: return A8To7;
    case 8 * 16 + 8: return A8To8;
    case 11 * 16 + 1: return SubTo1<4>;
    case 11 * 16 + 3: return SubTo3<4>;
    case 11 * 16 + 4: return SubTo4<4>;
    case 11 * 16 + 5: return SubTo5<4>;
    case 11 * 16 + 6: return SubTo6<4>;
    case 12 * 16 + 1: return SubTo1<1>;
    case 12 * 16 + 3: return SubTo3<1>;
    case 12 * 16 + 4: return SubTo4<1>;
    case 12 * 16 + 5: return SubTo5<1>;
    case 12 * 16 + 6: return SubTo6<1>;
    default: return nullptr;
  }
}

// Copies `count` pixels of a format below 8 bits from pixel `from` of one row to pixel `to` of
// another, bit by bit where the two do not share a byte alignment.
void CopySubByteRow(const uint8_t* src, int from, uint8_t* dst, int to, int count, int bits) {
  const int perByte = 8 / bits;
  if (from % perByte == 0 && to % perByte == 0 && count % perByte == 0) {
    std::memmove(dst + to / perByte, src + from / perByte, size_t(count / perByte));
    return;
  }
  const uint32_t mask = (1u << bits) - 1;
  for (int i = 0; i < count; ++i) {
    int s = from + i, t = to + i;
    uint32_t v = (src[s / perByte] >> (8 - bits * (s % perByte + 1))) & mask;
    int shift = 8 - bits * (t % perByte + 1);
    uint8_t& byte = dst[t / perByte];
    byte = static_cast<uint8_t>((byte & ~(mask << shift)) | (v << shift));
  }
}

}  // namespace

bool ImageConvertWideRowsSupported() {
#if defined(TARNIX_WIDE_ROWS)
  return CpuHasByteLookups();
#else
  return false;
#endif
}

void ImageConvertUseWideRows(bool use) { gUseWideRows.store(use, std::memory_order_relaxed); }

bool ImageData::ConvertInto(ImageData* target, bool keyed, uint32_t key, int x, int y, int w, int h) const {
  if (target == nullptr) {
    Log("ImageData::ConvertInto no targetdata");
    return false;
  }
  if (w == 0) w = width_;
  if (h == 0) h = height_;

  const bool sameFormat = format_ == target->format_;
  RowFn routine = nullptr;
  if (!sameFormat || keyed) {
    routine = FindRoutine(format_, target->format_);
    if (routine == nullptr) {
      Log("ImageData::ConvertInto missing conversion code from %d to %d", format_, target->format_);
      return false;
    }
  }

  // Clip the rectangle to this image; the part left of or above the image shifts the target.
  int tx = 0, ty = 0;
  if (x < 0) {
    tx = -x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    ty = -y;
    h += y;
    y = 0;
  }
  w = std::min({w, width_ - x, target->width_ - tx});
  h = std::min({h, height_ - y, target->height_ - ty});
  if (w <= 0 || h <= 0 || data_ == nullptr || target->data_ == nullptr) return true;

  const int srcBits = BitsPerPixel();
  if (routine == nullptr) {
    const int dstBits = target->BitsPerPixel();
    for (int row = 0; row < h; ++row) {
      const uint8_t* s = data_ + ptrdiff_t(y + row) * pitch_;
      uint8_t* d = target->data_ + ptrdiff_t(ty + row) * target->pitch_;
      if (srcBits >= 8) {
        const int bpp = BytesPerPixel();
        std::memmove(d + ptrdiff_t(tx) * bpp, s + ptrdiff_t(x) * bpp, size_t(w) * bpp);
      } else if (dstBits == srcBits && srcBits > 0) {
        CopySubByteRow(s, x, d, tx, w, srcBits);
      }
    }
    return true;
  }

  uint32_t working[256];
  uint64_t workingHigh[256];
  uint8_t workingBytes[3 * 256] = {};
  const int paletteSize = ImageFormatPaletteSize(format_);
  for (int i = 0; i < paletteSize; ++i) {
    working[i] = palette_ != nullptr && uint32_t(i) < palette_->Count() ? palette_->GetRGB(i) : uint32_t(i) * 0x010101u;
    workingHigh[i] = uint64_t(working[i]) << 32;
    workingBytes[i] = static_cast<uint8_t>(working[i]);
    workingBytes[256 + i] = static_cast<uint8_t>(working[i] >> 8);
    workingBytes[512 + i] = static_cast<uint8_t>(working[i] >> 16);
  }
  RowJob job{};
  job.keyed = keyed;
  job.key = key;
  job.key16 = format_ == kFormatR5G6B5 ? To565(key) : To555(key);
  job.pal = working;
  job.palHigh = workingHigh;
  job.palBytes = workingBytes;
  job.w = w;
  const int dstBytes = target->BytesPerPixel();
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = data_ + ptrdiff_t(y + row) * pitch_;
    job.src = srcBits >= 8 ? s + ptrdiff_t(x) * BytesPerPixel() : s;
    job.srcBit = srcBits >= 8 ? 0 : x;
    job.dst = target->data_ + ptrdiff_t(ty + row) * target->pitch_ + ptrdiff_t(tx) * dstBytes;
    routine(job);
  }
  return true;
}
