/*
 * Encodes code points as UTF-32, UTF-16, UTF-8 and UTF-7 bytes and decodes them again, working
 * through the inherited buffer_. Encoders return the number of bytes written, or -1 for a code
 * point they refuse. Decoders return the bytes consumed, with kNothing when those bytes carry no
 * character; on failure they return 0 with kNoCharacter and put rejected bytes back. UTF-32 and
 * UTF-16 remember a byte order and UTF-7 a mode with leftover bits, so ResetState belongs between
 * unrelated streams, and WriteFinish must end UTF-7 output.
 */
#include "UnicodeCharsets.h"

namespace esocial::engine {

namespace {

bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

// Restores the default byte order, which a mark in the previous stream may have replaced, and lets
// the next unit read be taken as a mark again.
void TPlCustomUTF::ResetState() {
    TPlCharset::ResetState();
    bigEndian_ = defaultBigEndian_;
    atStart_ = true;
}

// ---- UTF-32 ----

void TPlUTF32::WriteUnit(uint32_t unit) {
    uint8_t b[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian_ ? 8 * (3 - i) : 8 * i;
        b[i] = static_cast<uint8_t>(unit >> shift);
    }
    buffer_->Put(b, 4);
}

int TPlUTF32::WriteByteOrderMark() {
    WriteUnit(0xFEFF);
    return 4;
}

int TPlUTF32::ConvertFromUCS(TPlCodePoint cp) {
    if (cp > 0x10FFFF) return -1;
    WriteUnit(cp);
    return 4;
}

int TPlUTF32::ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) {
    bool ok = false;
    const uint32_t raw = buffer_->GetLong(stream, ok);
    failedAtEnd_ = !ok;
    if (!ok) {
        cp = kNoCharacter;
        return 0;
    }
    if (atStart_) {
        atStart_ = false;
        // The raw value has the first byte lowest, so a big-endian mark, 00 00 FE FF, shows up as
        // 0xFFFE0000. Just the first unit is tested; a later U+FEFF is delivered as a character.
        if (raw == 0x0000FEFF || raw == 0xFFFE0000) {
            bigEndian_ = raw == 0xFFFE0000;
            cp = kNothing;
            return 4;
        }
    }
    const uint32_t value = bigEndian_ ? ((raw >> 24) | ((raw >> 8) & 0xFF00) | ((raw << 8) & 0xFF0000) | (raw << 24)) : raw;
    if (value > 0x10FFFF || IsSurrogate(value)) {
        // Not a Unicode scalar value: no character.
        buffer_->UngetBytes(4);
        cp = kNoCharacter;
        return 0;
    }
    cp = value;
    return 4;
}

// ---- UTF-16 ----

void TPlUTF16::WriteUnit(uint16_t unit) {
    const uint8_t b[2] = {static_cast<uint8_t>(bigEndian_ ? unit >> 8 : unit),
                          static_cast<uint8_t>(bigEndian_ ? unit : unit >> 8)};
    buffer_->Put(b, 2);
}

int TPlUTF16::WriteByteOrderMark() {
    WriteUnit(0xFEFF);
    return 2;
}

int TPlUTF16::ConvertFromUCS(TPlCodePoint cp) {
    if (cp > 0x10FFFF) return -1;
    if (cp < 0x10000) {
        WriteUnit(static_cast<uint16_t>(cp));
        return 2;
    }
    const uint32_t v = cp - 0x10000;
    // The 20 bits left after subtracting 0x10000 are split into two tens. U+1F600 leaves 0xF600,
    // whose upper part 0x3D gives 0xD83D and whose lower part 0x200 gives 0xDE00.
    WriteUnit(static_cast<uint16_t>(0xD800 + (v >> 10)));
    WriteUnit(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
    return 4;
}

int TPlUTF16::ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) {
    cp = kNoCharacter;
    bool ok = false;
    uint16_t unit = buffer_->GetWord(stream, ok);
    failedAtEnd_ = !ok;
    if (!ok) return 0;
    if (atStart_) {
        atStart_ = false;
        if (unit == 0xFEFF || unit == 0xFFFE) {
            bigEndian_ = unit == 0xFFFE;
            cp = kNothing;
            return 2;
        }
    }
    if (bigEndian_) unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // A low surrogate without its high partner.
        buffer_->UngetBytes(2);
        return 0;
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
        cp = unit;
        return 2;
    }
    uint16_t low = buffer_->GetWord(stream, ok);
    if (!ok) {
        // The stream ends between the two halves. The flag lets the caller tell this from a
        // malformed pair, and the high half goes back to the buffer.
        failedAtEnd_ = true;
        buffer_->UngetBytes(2);
        return 0;
    }
    if (bigEndian_) low = static_cast<uint16_t>((low >> 8) | (low << 8));
    if (low < 0xDC00 || low > 0xDFFF) {
        // A high surrogate without its low partner.
        buffer_->UngetBytes(4);
        return 0;
    }
    cp = 0x10000 + ((static_cast<uint32_t>(unit - 0xD800) << 10) | (low - 0xDC00));
    return 4;
}

// ---- UTF-8 ----

TPlUTF8Lead ClassifyUTF8Lead(uint8_t lead) {
    // A lead that matches no branch keeps the default Length, which ConvertToUCS tests for 0.
    // Lowest and Highest bound the second byte alone.
    TPlUTF8Lead form;
    if (lead < 0x80) {
        form.Length = 1;
        form.Value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        form.Length = 2;
        form.Value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        form.Length = 3;
        form.Value = lead & 0x0F;
        // The limits follow from the edges of the valid range: E0 A0 80 is U+0800, the first value
        // that needs three bytes, and ED 9F BF is U+D7FF, the last before the surrogates.
        if (lead == 0xE0) form.Lowest = 0xA0;   // overlong
        if (lead == 0xED) form.Highest = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form.Length = 4;
        form.Value = lead & 0x07;
        if (lead == 0xF0) form.Lowest = 0x90;   // overlong
        if (lead == 0xF4) form.Highest = 0x8F;  // above U+10FFFF
    }
    return form;
}

int TPlUTF8::WriteByteOrderMark() {
    // These bytes are U+FEFF in UTF-8. ConvertToUCS has no special case for them and returns that
    // code point as a character.
    static const uint8_t bom[3] = {0xEF, 0xBB, 0xBF};
    buffer_->Put(bom, 3);
    return 3;
}

bool TPlUTF8::CanConvert(TPlCodePoint cp) { return cp <= 0x10FFFF && !IsSurrogate(cp); }

int TPlUTF8::ConvertFromUCS(TPlCodePoint cp) {
    // Only scalar values: a surrogate or a value past U+10FFFF would make bytes that no strict
    // reader (this one included) accepts.
    if (!CanConvert(cp)) return -1;
    uint8_t b[4];
    int n;
    if (cp < 0x80) {
        b[0] = static_cast<uint8_t>(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
        b[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
        b[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
        b[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        b[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        b[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        n = 4;
    }
    buffer_->Put(b, n);
    return n;
}

int TPlUTF8::ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) {
    cp = kNoCharacter;
    failedAtEnd_ = false;
    bool ok = false;
    const uint8_t lead = buffer_->GetByte(stream, ok);
    if (!ok) {
        failedAtEnd_ = true;
        return 0;
    }
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    const TPlUTF8Lead form = ClassifyUTF8Lead(lead);
    if (form.Length == 0) {
        // A lone continuation byte, an overlong two-byte lead, or a 5-/6-byte or out-of-range lead.
        buffer_->UngetBytes(1);
        return 0;
    }
    const int n = form.Length;
    uint32_t value = form.Value;
    const uint8_t lowest = form.Lowest, highest = form.Highest;
    for (int i = 1; i < n; ++i) {
        const uint8_t b = buffer_->GetByte(stream, ok);
        if (!ok) {
            failedAtEnd_ = true;
            // The failed read is not counted: for E2 82 followed by the end, i is 2 and those two
            // bytes go back.
            buffer_->UngetBytes(i);
            return 0;
        }
        const uint8_t lo = i == 1 ? lowest : 0x80;
        const uint8_t hi = i == 1 ? highest : 0xBF;
        if (b < lo || b > hi) {
            // Here the offending byte was read too, so it is counted: E2 82 41 fails at i = 2 and
            // puts three bytes back.
            buffer_->UngetBytes(i + 1);
            return 0;
        }
        value = (value << 6) | (b & 0x3F);
    }
    cp = value;
    return n;
}

// ---- UTF-7 ----

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(uint8_t b) {
    if (b >= 'A' && b <= 'Z') return b - 'A';
    if (b >= 'a' && b <= 'z') return b - 'a' + 26;
    if (b >= '0' && b <= '9') return b - '0' + 52;
    if (b == '+') return 62;
    if (b == '/') return 63;
    return -1;
}

bool IsDirect(uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return true;
    if (cp >= 'a' && cp <= 'z') return true;
    if (cp >= '0' && cp <= '9') return true;
    switch (cp) {
        // A plus sign must stay out of these lists, since it opens a Base64 run; outside a run
        // ConvertFromUCS writes it as "+-".
        case '\t': case '\n': case '\r': case ' ':
        case '\'': case '(': case ')': case ',': case '-': case '.': case '/': case ':': case '?':
            return true;
        // The optional direct characters are written as themselves too, so that XML markup
        // ("<", "=", '"', ">", "&", ";") stays readable ASCII, as a parser needs it to find the
        // declaration; the backslash and the tilde are not among them.
        case '!': case '"': case '#': case '$': case '%': case '&': case '*': case ';': case '<':
        case '=': case '>': case '@': case '[': case ']': case '^': case '_': case '`': case '{':
        case '|': case '}':
            return true;
        default:
            return false;
    }
}

}  // namespace

int TPlUTF7::EncodeUnit(uint16_t unit) {
    int written = 0;
    // At most four bits carry over from earlier units, so 20 bits are held at once. U+00E9 on its
    // own sends out the digits A and O, and its last four bits, 1001, wait for the next unit or
    // for WriteFinish.
    bits_ = (bits_ << 16) | unit;
    bitCount_ += 16;
    while (bitCount_ >= 6) {
        bitCount_ -= 6;
        buffer_->PutByte(static_cast<uint8_t>(kBase64[(bits_ >> bitCount_) & 0x3F]));
        ++written;
    }
    bits_ &= (1u << bitCount_) - 1;
    return written;
}

void TPlUTF7::ResetState() {
    // Pending bits are dropped, not written, so call WriteFinish first when output is under way.
    TPlCharset::ResetState();
    mode_ = Mode::Direct;
    bits_ = 0;
    bitCount_ = 0;
}

int TPlUTF7::WriteFinish() {
    int written = 0;
    if (mode_ == Mode::Base64) {
        if (bitCount_ > 0) {
            // Pads the leftover bits with zeros on the right: 1001 becomes 100100, the digit k, so
            // U+00E9 ends up as "+AOk-".
            buffer_->PutByte(static_cast<uint8_t>(kBase64[(bits_ << (6 - bitCount_)) & 0x3F]));
            ++written;
        }
        buffer_->PutByte('-');
        ++written;
    }
    mode_ = Mode::Direct;
    bits_ = 0;
    bitCount_ = 0;
    return written;
}

int TPlUTF7::ConvertFromUCS(TPlCodePoint cp) {
    if (cp > 0x10FFFF) return -1;
    int written = 0;
    if (mode_ != Mode::Base64) {
        if (IsDirect(cp)) {
            buffer_->PutByte(static_cast<uint8_t>(cp));
            return 1;
        }
        if (cp == '+') {
            buffer_->PutByte('+');
            buffer_->PutByte('-');
            return 2;
        }
        buffer_->PutByte('+');
        ++written;
        mode_ = Mode::Base64;
        bits_ = 0;
        bitCount_ = 0;
    } else if (IsDirect(cp)) {
        // Inside a run, letters, digits and the slash would be read as Base64, so the run is
        // closed before a direct character. The returned count includes the closing bytes.
        written = WriteFinish();
        buffer_->PutByte(static_cast<uint8_t>(cp));
        return written + 1;
    }
    if (cp >= 0x10000) {
        const uint32_t v = cp - 0x10000;
        written += EncodeUnit(static_cast<uint16_t>(0xD800 + (v >> 10)));
        written += EncodeUnit(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
    } else {
        written += EncodeUnit(static_cast<uint16_t>(cp));
    }
    return written;
}

int TPlUTF7::ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) {
    // One call can pass through several modes before the input runs out. Restoring this state
    // together with the bytes lets the same call be repeated when more input is there.
    const Mode savedMode = mode_;
    const uint32_t savedBits = bits_;
    const int savedCount = bitCount_;
    int consumed = 0;
    for (;;) {
        bool ok = false;
        const uint8_t b = buffer_->GetByte(stream, ok);
        if (!ok) {
            buffer_->UngetBytes(consumed);
            mode_ = savedMode;
            bits_ = savedBits;
            bitCount_ = savedCount;
            cp = kNoCharacter;
            return 0;
        }
        ++consumed;
        if (mode_ == Mode::Direct) {
            if (b != '+') {
                cp = b;
                return consumed;
            }
            mode_ = Mode::AfterPlus;
            bits_ = 0;
            bitCount_ = 0;
            continue;
        }
        if (mode_ == Mode::AfterPlus && b == '-') {
            mode_ = Mode::Direct;
            cp = '+';
            return consumed;
        }
        const int v = Base64Value(b);
        if (v >= 0) {
            mode_ = Mode::Base64;
            bits_ = (bits_ << 6) | static_cast<uint32_t>(v);
            bitCount_ += 6;
            if (bitCount_ >= 16) {
                bitCount_ -= 16;
                // For "AOk" the digits 0, 14 and 36 make the 18 bits 0x3A4; shifting out the two
                // spare bits leaves 0xE9. A run delivers one UTF-16 unit per call, so a surrogate
                // pair takes two calls.
                cp = (bits_ >> bitCount_) & 0xFFFF;
                bits_ &= (1u << bitCount_) - 1;
                return consumed;
            }
            continue;
        }
        // The run ends; incomplete bits are dropped. The "-" that closes it carries no character.
        mode_ = Mode::Direct;
        bits_ = 0;
        bitCount_ = 0;
        // Another byte that ends the run is itself the character: after "+AOk", a full stop closes
        // the run and is delivered.
        cp = b == '-' ? kNothing : b;
        return consumed;
    }
}

}  // namespace esocial::engine
