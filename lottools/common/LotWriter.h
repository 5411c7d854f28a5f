// The lot message, written as text piece by piece: the lot envelope v1_1_1 (one evento per
// event file) and the older envelope v1_0_0 (signed events one after the other).
#pragma once

#include <string>
#include <vector>

namespace esocial::lottools {

inline constexpr int kMaxLotFiles = 50;
inline constexpr long long kMaxOldLotBytes = 500000;
inline constexpr const char* kLotFileName = "-env-lot.xml";

// Values of the lot's grids after CheckField; an empty tpInsc/nrInsc writes no element.
struct LotHeader {
    std::string grupo;
    std::string employerTpInsc, employerNrInsc;
    std::string senderTpInsc, senderNrInsc;
    std::string id;   // the lot tab's Id row: used for an event that carries no Id of its own
};

// The start of every event namespace; the event element's name and the layout version follow.
inline constexpr const char* kEventNamespacePrefix = "http://www.esocial.gov.br/schema/evt/";

struct LotEvent {
    std::string id;     // the event element's Id
    std::string text;   // the event document from "<eSocial" on
    std::string path;   // the file it came from
};

// Splits file contents into lines the way a line list loads them (CR LF, LF or CR end a line).
std::vector<std::string> splitLines(const std::string& bytes);

// The lines of `bytes` as a line list reads them (CR LF, LF or CR end a line), each followed
// by CR LF.
std::string withCrLf(const std::string& bytes);

// The event text of a file's contents: its lines with CR LF, from the first "<eSocial" on
// (the whole text when it holds none).
std::string eventText(const std::string& fileBytes);

// Reads an event file: its event text and the Id of its event element (the first element
// inside eSocial). Throws std::runtime_error with a message naming the file when the file
// cannot be read or is not an event: eSocial in an event namespace (kEventNamespacePrefix, the
// event element's name, "/", the version) with that event element first inside it.
LotEvent readEventFile(const std::string& path);

// Appends `event` to `lot`. Throws std::runtime_error naming both files when an event of the
// lot already has its Id (an event without an Id counts with `fallbackId`, as the lot writes it).
void addToLot(std::vector<LotEvent>& lot, LotEvent event, const std::string& fallbackId);

// Escapes a value for an attribute in double quotes.
std::string attributeText(const std::string& value);

// The lot message v1_1_1. An event without an Id takes header.id.
std::string lotMessage(const LotHeader& header, const std::vector<LotEvent>& events);

// The older lot message v1_0_0 around already signed event texts.
std::string oldLotMessage(const LotHeader& header, const std::vector<std::string>& signedTexts);

// True when a lot of `bytes` bytes is over the older layout's limit (more than 500,000 bytes).
inline bool oldLotTooLarge(long long bytes) { return bytes > kMaxOldLotBytes; }

}  // namespace esocial::lottools
