// The character-set contract (IPlCharset), its base class (TPlCharset) and the conversion buffer
// that sits between a character set and a stream (TPlConvBuffer).
#pragma once

#include "Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace esocial::engine {

// A Unicode scalar value (or one of the two markers below).
using TPlCodePoint = uint32_t;
// No character could be read.
inline constexpr TPlCodePoint kNoCharacter = 0xFFFD;
// Bytes were read but deliver no character (a byte-order mark). Beyond Unicode, so that no
// character read from the input (U+FFFF included) can be taken for it.
inline constexpr TPlCodePoint kNothing = 0x110000;

// Bytes between a character set and a stream.  Used either for reading (GetByte and friends keep
// the bytes taken from the stream until Compact) or for writing (Put collects bytes until FlushTo).
class TPlConvBuffer {
public:
    void Compact();
    void Rewind() { position_ = 0; }
    bool MatchBytes(TBcStream& stream, const std::vector<uint8_t>& bytes, int shift);
    uint8_t GetByte(TBcStream& stream, bool& ok);
    uint16_t GetWord(TBcStream& stream, bool& ok);
    uint32_t GetLong(TBcStream& stream, bool& ok);
    void UngetByte() { UngetBytes(1); }
    void ReplaceLastByte(uint8_t byte);
    void UngetBytes(int64_t n);
    void FlushTo(TBcStream& stream);
    void Put(const uint8_t* bytes, int64_t n);
    void PutByte(uint8_t byte) { Put(&byte, 1); }
    uint8_t TakeBackByte();

    int64_t Position() const { return position_; }
    int64_t Size() const { return size_; }
    void Clear() { position_ = size_ = 0; }
    const uint8_t* Data() const { return data_.data(); }

private:
    void Append(uint8_t b);  // a byte read from the stream, after the valid ones
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
    int64_t size_ = 0;
};

// The contract of every character set, built-in or plug-in.  Reading and writing go through the
// buffer given with SetBuffer (owned by the caller, who keeps it alive while the set uses it).
class IPlCharset {
public:
    virtual ~IPlCharset() = default;
    virtual void SetBuffer(TPlConvBuffer* buffer) = 0;
    virtual std::string GetNameList() = 0;
    virtual TPlCodePoint GetDefaultCharacter() = 0;
    virtual void ResetState() = 0;
    virtual int WriteDefaultCharacter() = 0;
    virtual int WriteByteOrderMark() = 0;
    virtual int WriteHeader() = 0;
    virtual int WriteFinish() = 0;
    virtual int WriteString(const std::string& text) = 0;
    virtual bool CanConvert(TPlCodePoint cp) = 0;
    // Bytes written, or -1 when the set cannot write the code point.
    virtual int ConvertFromUCS(TPlCodePoint cp) = 0;
    // Bytes consumed; 0 with kNoCharacter when no character could be read (the bytes taken are
    // given back to the buffer); kNothing for bytes that carry no character.
    virtual int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) = 0;
    virtual std::string GetCategory() = 0;
    virtual std::string GetDescription() = 0;
    virtual std::string GetName() = 0;
    // After ConvertToUCS delivered no character: true when the set stopped because the stream
    // ended inside a character (the codec then reports an unexpected end of file rather than an
    // invalid character).
    virtual bool FailedAtEndOfStream() { return true; }
    // True for a set whose reading depends on what it read before (shift states, a mark that
    // only counts first): a codec that moves back decodes it again from the start.
    virtual bool KeepsReadingState() { return false; }
};

using IPlCharsetPtr = std::unique_ptr<IPlCharset>;

// Base of the built-in sets.
class TPlCharset : public IPlCharset {
public:
    TPlCharset() = default;
    explicit TPlCharset(int shift) : shift_(shift) {}

    void SetBuffer(TPlConvBuffer* buffer) override { buffer_ = buffer; }
    std::string GetNameList() override { return {}; }
    TPlCodePoint GetDefaultCharacter() override { return '?'; }
    void ResetState() override;
    int WriteDefaultCharacter() override { return ConvertFromUCS(GetDefaultCharacter()); }
    int WriteByteOrderMark() override { return 0; }
    int WriteHeader() override { return 0; }
    int WriteFinish() override { return 0; }
    int WriteString(const std::string& text) override;
    bool CanConvert(TPlCodePoint) override { return true; }
    int ConvertFromUCS(TPlCodePoint cp) override;
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override;
    std::string GetCategory() override;
    std::string GetDescription() override { return {}; }
    std::string GetName() override;

    int Shift() const { return shift_; }
    virtual const char* ClassName() const { return "TPlCharset"; }

protected:
    [[noreturn]] void AbstractError(const char* operation) const;
    TPlConvBuffer* buffer_ = nullptr;
    int shift_ = 0;
};

// Class-level view of a built-in set: what the registry keeps for each class.
class TPlCharsetClass {
public:
    virtual ~TPlCharsetClass() = default;
    virtual const char* ClassName() const = 0;
    virtual IPlCharsetPtr Create() const = 0;
    // A light instance used only for names, description and category; with `withTable` a table
    // set takes its conversion table but builds nothing.
    virtual std::unique_ptr<TPlCharset> CreateForListing(bool withTable) const = 0;
    virtual void ReleaseClassData() const {}
};

}  // namespace esocial::engine
