// Floating-point to_chars / from_chars over the C library's exact printf and strtod, for a
// standard library that lacks them.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace haulage_float_chars {

// The shortest decimal digits that read back as `v` (finite, positive), and its decimal exponent
// (v ≈ d.ddd × 10^exp). Among the shortest, the one nearest to v.
template <class T>
int shortestDigits(T v, char* digits, int& exp) {
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    for (int p = 1; p <= kMaxDigits; ++p) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        // buf: d[.ddd]e±XX; the nearest p-digit decimal. When it misses, a neighbour on the
        // wider side of v's rounding interval (just above a power of two) may still read back.
        char* e = std::strchr(buf, 'e');
        const int e10 = std::atoi(e + 1);
        char mant[24];
        int n = 0;
        for (char* c = buf; c < e; ++c)
            if (*c != '.') mant[n++] = *c;
        mant[n] = 0;
        long long m = std::atoll(mant);
        for (long long delta : {0LL, 1LL, -1LL}) {
            long long cand = m + delta;
            if (cand <= 0) continue;
            char text[48];
            std::snprintf(text, sizeof text, "%llde%d", cand, e10 - (p - 1));
            T back;
            if constexpr (sizeof(T) == 4)
                back = std::strtof(text, nullptr);
            else
                back = std::strtod(text, nullptr);
            if (back != v) continue;
            // cand may have grown a digit (999 + 1) or lost one: renormalise.
            int len = std::snprintf(digits, 24, "%lld", cand);
            exp = e10 + (len - p);
            while (len > 1 && digits[len - 1] == '0') digits[--len] = 0;
            return len;
        }
    }
    // Not reached for finite values: the longest form always reads back.
    int len = std::snprintf(digits, 24, "%d", 0);
    exp = 0;
    return len;
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    char out[64];
    int n = 0;
    if (std::signbit(value)) out[n++] = '-';
    if (std::isnan(value)) {
        std::memcpy(out + n, "nan", 3), n += 3;
    } else if (std::isinf(value)) {
        std::memcpy(out + n, "inf", 3), n += 3;
    } else if (value == 0) {
        out[n++] = '0';
    } else {
        char d[24];
        int exp = 0;
        const int len = shortestDigits(std::fabs(value), d, exp);
        // Fixed: the digits with the point placed. A whole number whose shortest digits stop
        // before its units is written exactly: as short as padding with zeros, and nearer.
        char fixed[64];
        int f = 0;
        if (exp >= len - 1) {
            f = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(std::fabs(value)));
        } else if (exp >= 0) {
            for (int i = 0; i < len; ++i) {
                if (i == exp + 1) fixed[f++] = '.';
                fixed[f++] = d[i];
            }
        } else {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -exp - 1; ++i) fixed[f++] = '0';
            for (int i = 0; i < len; ++i) fixed[f++] = d[i];
        }
        // Scientific: d[.ddd]e±XX.
        char sci[48];
        int s = 0;
        sci[s++] = d[0];
        if (len > 1) {
            sci[s++] = '.';
            for (int i = 1; i < len; ++i) sci[s++] = d[i];
        }
        s += std::snprintf(sci + s, sizeof sci - s, "e%c%02d", exp < 0 ? '-' : '+',
                           exp < 0 ? -exp : exp);
        if (f <= s) {
            std::memcpy(out + n, fixed, f), n += f;
        } else {
            std::memcpy(out + n, sci, s), n += s;
        }
    }
    if (last - first < n) return {last, std::errc::value_too_large};
    std::memcpy(first, out, n);
    return {first + n, std::errc()};
}

// The general format: [-]digits[.digits][e[±]digits], or inf, infinity, nan; no leading '+',
// no blanks, no hexadecimal.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const bool word = (*p | 0x20) == 'i' || (*p | 0x20) == 'n';
    const bool digit = (*p >= '0' && *p <= '9') || (*p == '.' && p + 1 < last && p[1] >= '0' &&
                                                    p[1] <= '9');
    if (!word && !digit) return {first, std::errc::invalid_argument};
    // A copy that stops where the general format stops (no hexadecimal after "0x").
    char buf[128];
    std::size_t n = 0;
    for (const char* c = p; c < last && n + 1 < sizeof buf; ++c) {
        if (!word && (*c == 'x' || *c == 'X')) break;
        buf[n++] = *c;
    }
    buf[n] = 0;
    char* end = nullptr;
    errno = 0;
    T r;
    if constexpr (sizeof(T) == 4)
        r = std::strtof(buf, &end);
    else
        r = std::strtod(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    const char* stop = p + (end - buf);
    if (errno == ERANGE && (std::isinf(r) || r == 0)) return {stop, std::errc::result_out_of_range};
    // The sign by copysign: arithmetic on a NaN (negating it) may drop its sign.
    value = negative ? std::copysign(r, T(-1)) : r;
    return {stop, std::errc()};
}

}  // namespace haulage_float_chars

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return haulage_float_chars::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return haulage_float_chars::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return haulage_float_chars::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return haulage_float_chars::fromChars(first, last, value);
}

}  // namespace std
