/*
 * Encodes and decodes percent sequences under two conventions that differ in what "%XX" means.
 * unescape treats it as a character number and writes UTF-8, while encodeComponent and
 * decodeComponent work on raw bytes and undo each other. Both decoders read digits through hexRun,
 * whose -1 tells them to copy the "%" unchanged.
 */
#include "util/PercentCoding.h"

#include <cstdint>

namespace util {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of `digits` hex digits at `at`, or -1.
long hexRun(std::string_view text, size_t at, size_t digits) {
    // Also covers a "%" at the very end, where no digits are left.
    if (at + digits > text.size()) return -1;
    long v = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int d = hexValue(text[at + i]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Picks one to four bytes by the size of the code point: 0xE9 needs two, 0xC0 | 3 and 0x80 | 0x29,
// giving C3 A9. The callers keep surrogates out.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

constexpr uint32_t REPLACEMENT = 0xFFFD;

}  // namespace

std::string PercentCoding::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == 'u') {
            const long unit = hexRun(text, i + 2, 4);
            if (unit >= 0) {
                // Steps past this unit first, so the look-ahead for the low surrogate starts at i.
                i += 6;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high surrogate wants a "%uDCxx" low one right after it.
                    const long low = (i + 1 < text.size() && text[i] == '%' && text[i + 1] == 'u') ? hexRun(text, i + 2, 4) : -1;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        appendUtf8(out, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(low) - 0xDC00));
                        i += 6;
                    } else {
                        // What follows is not consumed, so a valid "%uXXXX" after a lone high
                        // surrogate is still decoded in the next round.
                        appendUtf8(out, REPLACEMENT);
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    appendUtf8(out, REPLACEMENT);
                } else {
                    appendUtf8(out, uint32_t(unit));
                }
                continue;
            }
        }
        // A "%u" without four hex digits also lands here; "u" is no hex digit, so the "%" is
        // copied as it is.
        const long byte = hexRun(text, i + 1, 2);
        if (byte >= 0) {
            // The byte is a code point here: "%E9" gives the two bytes C3 A9, where
            // decodeComponent gives the single byte E9.
            appendUtf8(out, uint32_t(byte));
            i += 3;
        } else {
            // Copies only the "%", so "%%41" becomes "%A".
            out += text[i++];
        }
    }
    return out;
}

std::string PercentCoding::encodeComponent(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a negative char would make c >> 4 a negative index into HEX.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High digit first: a space, 0x20, becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::string PercentCoding::decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const long byte = text[i] == '%' ? hexRun(text, i + 1, 2) : -1;
        if (byte < 0) {
            out += text[i];
            continue;
        }
        // Bytes are appended raw, so "%C3%A9" comes back as one two-byte UTF-8 character.
        out += char(byte);
        // The loop's own ++i steps over the third character of the sequence.
        i += 2;
    }
    return out;
}

}  // namespace util
