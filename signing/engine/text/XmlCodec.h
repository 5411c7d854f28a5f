// XML codecs: a codec wraps a byte stream and turns its bytes into UTF-16 units and back through
// a character set.  The parser reads and the writer writes only through codecs.
//
// Reading keeps a window of the last 4096 decoded units keyed by byte position, so stepping back
// (SetPosition to a position obtained earlier) and reading again costs no decoding.  A character
// above U+FFFF is delivered as two units: after the high surrogate the position is a position
// inside that character's bytes (its first byte + 1), at which ReadChar delivers the low
// surrogate.  Positions handed out by GetPosition are always valid for SetPosition.
//
// Stream ownership is explicit: a codec created or given a stream by reference does not own it;
// one given a std::unique_ptr owns it and frees it when destroyed.
#pragma once

#include "Charset.h"
#include "Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace esocial::engine {

// How a reading codec's encoding was chosen.
enum class TBcXMLCodecOrigin { Name, ByteOrderMark, Pattern };

class TBcXMLCodec {
public:
    virtual ~TBcXMLCodec();
    TBcXMLCodec(const TBcXMLCodec&) = delete;
    TBcXMLCodec& operator=(const TBcXMLCodec&) = delete;

    virtual std::string GetEncodingName();
    virtual bool EndOfStream();
    virtual int64_t GetPosition();
    virtual void SetPosition(int64_t position);
    virtual int64_t GetSize();
    virtual void SetSize(int64_t size);
    // Attach a stream the codec does not own (nullptr detaches).
    virtual void SetStream(TBcStream* stream);
    // Attach a stream the codec owns.
    void SetStream(std::unique_ptr<TBcStream> stream);

    // The next UTF-16 unit.  Throws EBcXMLEncodingError "Invalid char" for bytes that are no
    // character of the encoding and "TBcXMLCodec: unexpected end of file" at the end.
    virtual char16_t ReadChar();
    // Write one UTF-16 unit; a surrogate pair is written as one character when its second unit
    // arrives.  A character the set cannot hold is written as the set's replacement ("?").
    virtual void WriteChar(char16_t unit);
    void WriteString(std::u16string_view text);
    // Start writing: reset the set and write its byte-order mark.
    virtual void WriteStart();
    // End writing: close a pending shift state (e.g. a UTF-7 run), push everything to the stream.
    virtual void Flush();

    bool OwnsStream() const { return owned_ != nullptr; }
    bool WriteBOM() const { return writeBOM_; }
    void SetWriteBOM(bool write) { writeBOM_ = write; }
    TBcStream* Stream() const { return stream_; }
    IPlCharset& Charset() { return *charset_; }
    TBcXMLCodecOrigin Origin() const { return origin_; }
    void SetOrigin(TBcXMLCodecOrigin origin) { origin_ = origin; }

    // Replace the document's character set; a name no set answers to gives ISO-8859-1.
    void SetCharset(const std::string& name);

    friend void TransferCodecStream(TBcXMLCodec& source, TBcXMLCodec& target);

protected:
    TBcXMLCodec();

private:
    struct WindowEntry {
        char16_t unit = 0;
        int64_t next = -1;  // -1: empty
    };
    struct LowHalf {
        char16_t unit;
        int64_t next;
    };
    TPlCodePoint DecodeOne(int64_t& consumedTo);
    void Resynchronize(int64_t position);
    [[noreturn]] void DecodeError(int64_t at, bool atEnd);
    void StoreInWindow(int64_t position, char16_t unit, int64_t next);
    void WriteCodePoint(TPlCodePoint cp);
    void ResetWindow(int64_t start);

    TPlConvBuffer buffer_;
    IPlCharsetPtr charset_;
    TBcBufferedStream buffered_;
    TBcStream* stream_ = nullptr;
    std::unique_ptr<TBcStream> owned_;
    bool writeBOM_ = true;
    bool writing_ = false;
    char16_t pendingHigh_ = 0;
    TBcXMLCodecOrigin origin_ = TBcXMLCodecOrigin::Name;

    std::vector<WindowEntry> window_;
    int64_t windowStart_ = 0;
    // Low surrogates of characters above U+FFFF, by the position inside the character.
    std::unordered_map<int64_t, LowHalf> lowHalves_;
    int64_t insideCharacter_ = -1;  // >= 0: the position is this one (a low surrogate is next)
    int64_t readStart_ = -1;        // where reading began (the set's initial state holds there)
    int64_t frontier_ = -1;         // where the set's state belongs (-1: nowhere)
    bool endsWithoutCharacter_ = false;  // the last read found only bytes without a character
    std::string pendingError_;           // an error found ahead by EndOfStream, at pendingErrorAt_
    int64_t pendingErrorAt_ = -1;
};

// Any registered set; without a name the set of the system's 8-bit texts (windows-1252).
class TBcXML8BitCodec : public TBcXMLCodec {
public:
    explicit TBcXML8BitCodec(const std::string& charsetName = {});
};

class TBcXMLUTF8Codec : public TBcXMLCodec {
public:
    TBcXMLUTF8Codec();
};

class TBcXMLUnicodeCodec : public TBcXMLCodec {
public:
    explicit TBcXMLUnicodeCodec(bool bigEndian = false);
    bool BigEndian() const { return bigEndian_; }
    void SetBigEndian(bool bigEndian);

private:
    bool bigEndian_ = false;
};

class TBcXMLUTF32Codec : public TBcXMLCodec {
public:
    explicit TBcXMLUTF32Codec(bool bigEndian = false);
};

// A codec over an in-memory UTF-16 text; positions and sizes count units.
class TBcXMLStringCodec : public TBcXMLCodec {
public:
    TBcXMLStringCodec();
    void SetText(std::u16string text);
    std::u16string GetText() const;

    std::string GetEncodingName() override { return "utf-16"; }
    bool EndOfStream() override { return position_ >= length_; }
    int64_t GetPosition() override { return position_; }
    void SetPosition(int64_t position) override { position_ = position; }
    int64_t GetSize() override { return length_; }
    void SetSize(int64_t size) override;
    char16_t ReadChar() override;
    void WriteChar(char16_t unit) override;
    void WriteStart() override {}
    void Flush() override {}

private:
    std::u16string text_;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

using TBcXMLCodecPtr = std::unique_ptr<TBcXMLCodec>;

// The codec for reading a stream, chosen from its first bytes (byte-order marks of UTF-8, UTF-16
// and UTF-32; "<?" in UTF-16) and else from the name ("" = the system's 8-bit set).  A mark is
// skipped.  The first form does not own the stream, the second does.
TBcXMLCodecPtr CreateCodecForStream(TBcStream& stream, const std::string& encodingName);
TBcXMLCodecPtr CreateCodecForStream(std::unique_ptr<TBcStream> stream, const std::string& encodingName);
// The same choice over the stream of an existing codec, which hands its stream over.
TBcXMLCodecPtr CreateCodecForCodecStream(TBcXMLCodec& source, const std::string& encodingName);
// The codec for writing in the named encoding (no stream yet).
TBcXMLCodecPtr CreateCodecForEncoding(const std::string& encodingName);
// The target takes the source's stream, position and ownership; the source keeps none.
void TransferCodecStream(TBcXMLCodec& source, TBcXMLCodec& target);

// The switch a parser makes after reading an XML declaration's encoding.  When the current
// codec's encoding came from a byte-order mark, the mark decides: a declaration naming the same
// encoding keeps the current codec (nullptr is returned), any other declaration throws
// EBcXMLEncodingError.  Otherwise a codec for the declared name takes over the stream and is
// returned.
TBcXMLCodecPtr SwitchCodecForDeclaration(TBcXMLCodec& current, const std::string& declaredEncoding);

}  // namespace esocial::engine
