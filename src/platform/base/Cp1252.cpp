#include "platform/base/Cp1252.h"

#include <QSysInfo>

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five undefined bytes,
// which decode to the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a code point; 0 when the code page lacks it.
char encodeOne(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { return static_cast<char>(cp); }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) { return static_cast<char>(0x80 + i); }
        if (kHigh[i] == 0 && cp == char32_t(0x80 + i)) { return static_cast<char>(cp); }
    }
    return 0;
}

} // namespace

namespace base::Cp1252 {

void encodeAppend(QByteArray& out, QStringView text, Missing missing)
{
    // Grown once and filled through the pointer: pages run to tens of megabytes.
    const qsizetype start = out.size();
    const qsizetype size = text.size();
    out.resize(start + size);
    char* p = out.data() + start;
    const char16_t* src = text.utf16();
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < size) {
#ifdef __SSE2__
        // Sixteen ASCII characters at a time, narrowed by the vector unit.
        if (i + 16 <= size) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
            const __m128i alto = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(alto, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n), _mm_packus_epi16(a, b));
                n += 16;
                i += 16;
                continue;
            }
        }
#endif
        // Four ASCII characters at a time, the common case, narrowed in one step.
        if (i + 4 <= size) {
            std::uint64_t v;
            std::memcpy(&v, src + i, sizeof v);
            if ((v & 0xFF80FF80FF80FF80ULL) == 0) {
                const std::uint32_t b = std::uint32_t((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) |
                                                      ((v >> 24) & 0xFF000000));
                if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                    std::memcpy(p + n, &b, 4);
                } else {
                    for (int k = 0; k < 4; ++k) { p[n + k] = static_cast<char>(src[i + k]); }
                }
                n += 4;
                i += 4;
                continue;
            }
        }
        char32_t cp = src[i];
        if (cp < 0x80) {
            p[n++] = static_cast<char>(cp);
            ++i;
            continue;
        }
        if (QChar::isHighSurrogate(cp) && i + 1 < size && QChar::isLowSurrogate(src[i + 1])) {
            cp = QChar::surrogateToUcs4(char16_t(cp), src[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            cp = QChar::ReplacementCharacter;   // half of a pair stands for no character
        }
        ++i;
        if (const char b = encodeOne(cp)) {
            p[n++] = b;
        } else if (missing == Missing::Question) {
            p[n++] = '?';
        } else {
            // A reference is longer than the one byte set aside for the character.
            const QByteArray reference = "&#" + QByteArray::number(uint(cp)) + ';';
            out.resize(start + n);
            out.append(reference);
            n += reference.size();
            out.resize(start + n + (size - i));
            p = out.data() + start;
        }
    }
    out.resize(start + n);
}

QByteArray encode(QStringView text, Missing missing)
{
    QByteArray out;
    encodeAppend(out, text, missing);
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) {
            out.append(QChar(kHigh[b - 0x80]));
        } else {
            out.append(QChar(b));
        }
    }
    return out;
}

} // namespace base::Cp1252
