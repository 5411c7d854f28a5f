// Small helpers shared by the text-layer tests.
#pragma once

#include "Charset.h"
#include "CharsetRegistry.h"
#include "Stream.h"
#include "XmlCodec.h"

#include <string>
#include <vector>

namespace textlayer_test {

using namespace esocial::engine;

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Decode every unit of `bytes` through a codec for `encoding` (no byte-order detection).
inline std::u16string DecodeAll(const std::string& bytes, const std::string& encoding) {
    TBcMemoryStream stream(bytes);
    TBcXMLCodecPtr codec = CreateCodecForEncoding(encoding);
    codec->SetStream(&stream);
    std::u16string out;
    while (!codec->EndOfStream()) out.push_back(codec->ReadChar());
    return out;
}

// Encode `text` through a codec for `encoding`, without a byte-order mark.
inline std::string EncodeAll(const std::u16string& text, const std::string& encoding) {
    TBcMemoryStream stream;
    {
        TBcXMLCodecPtr codec = CreateCodecForEncoding(encoding);
        codec->SetStream(&stream);
        codec->WriteString(text);
        codec->Flush();
    }
    return stream.Data();
}

// One code point through a set: bytes written, or empty when the set cannot write it.
inline std::string SetWrites(IPlCharset& set, TPlCodePoint cp) {
    TPlConvBuffer buffer;
    set.SetBuffer(&buffer);
    const int n = set.ConvertFromUCS(cp);
    TBcMemoryStream out;
    buffer.FlushTo(out);
    return n < 0 ? std::string() : out.Data();
}

struct Read {
    int consumed;
    TPlCodePoint cp;
};

// Successive ConvertToUCS results over the bytes, until one consumes nothing.
inline std::vector<Read> SetReads(IPlCharset& set, const std::string& bytes) {
    TPlConvBuffer buffer;
    set.SetBuffer(&buffer);
    TBcMemoryStream in(bytes);
    std::vector<Read> reads;
    for (;;) {
        TPlCodePoint cp = 0;
        const int n = set.ConvertToUCS(in, cp);
        reads.push_back({n, cp});
        if (n <= 0) break;
        buffer.Compact();
    }
    return reads;
}

}  // namespace textlayer_test
