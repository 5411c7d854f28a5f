// UTF-16 to UTF-8 straight into memory the caller has made room for. Runs of ASCII go across
// sixteen units at a time; the writer and the text conversions share this one encoder.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace esocial::engine {

// The most octets one UTF-16 unit becomes (a surrogate pair: four octets for two units).
inline constexpr std::size_t kUtf8PerUnit = 3;

namespace utf8_detail {

inline char* Put(char* d, char32_t c) {
    if (c < 0x80) {
        *d++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *d++ = static_cast<char>(0xC0 | (c >> 6));
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *d++ = static_cast<char>(0xE0 | (c >> 12));
        *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *d++ = static_cast<char>(0xF0 | (c >> 18));
        *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return d;
}

// Skips the leading ASCII of [s, end), copying it narrowed to `d`; both pointers move on.
// Sixteen units are narrowed at a time; a block that holds other units is still written whole and
// only its leading ASCII counted: every unit left makes at least one octet, so the sixteen octets
// lie within the room the rest needs whatever room the caller made.
inline void CopyAscii(char*& d, const char16_t*& s, const char16_t* end) {
#if defined(__SSE2__)
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    while (end - s >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, b));
        const __m128i zero = _mm_setzero_si128();
        const unsigned ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(
            _mm_cmpeq_epi16(_mm_and_si128(a, highBits), zero), _mm_cmpeq_epi16(_mm_and_si128(b, highBits), zero))));
        if (ascii != 0xFFFF) {
            const unsigned leading = static_cast<unsigned>(__builtin_ctz(~ascii));
            s += leading;
            d += leading;
            return;
        }
        s += 16;
        d += 16;
    }
#endif
    while (s < end && *s < 0x80) *d++ = static_cast<char>(*s++);
}

}  // namespace utf8_detail

// Writes the UTF-8 form of [s, end) at `d` (room for kUtf8PerUnit octets per unit) and returns
// the end of what it wrote. A surrogate pair becomes its code point; a unit without its partner
// is written as `lone` (a code point below U+10000).
inline char* EncodeUtf8(char* d, const char16_t* s, const char16_t* end, char32_t lone) {
    for (;;) {
        utf8_detail::CopyAscii(d, s, end);
        if (s == end) return d;
        char32_t c = *s++;
        if (c < 0x800) {
            *d++ = static_cast<char>(0xC0 | (c >> 6));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && s != end && *s >= 0xDC00 && *s <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*s++ - 0xDC00);
            } else {
                c = lone;
            }
        }
        d = utf8_detail::Put(d, c);
    }
}

// The number of octets EncodeUtf8 writes for [s, end).
inline std::size_t Utf8Length(const char16_t* s, const char16_t* end, char32_t lone) {
    const std::size_t loneLength = lone < 0x80 ? 1 : lone < 0x800 ? 2 : 3;
    std::size_t n = 0;
    while (s != end) {
        const char32_t c = *s++;
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (c < 0xD800 || c > 0xDFFF) {
            n += 3;
        } else if (c <= 0xDBFF && s != end && *s >= 0xDC00 && *s <= 0xDFFF) {
            n += 4;
            ++s;
        } else {
            n += loneLength;
        }
    }
    return n;
}

}  // namespace esocial::engine
