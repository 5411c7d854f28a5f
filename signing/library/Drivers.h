// The two signing drivers behind the library's exports: one signs a document held as lines of
// text, the other signs a file in place. Both run a fresh signing form for the call.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace belcora {

using Lines = std::vector<std::string>;

inline constexpr const char* kCancelledText = "-2  Usuário cancelou a operação de assinatura";
inline constexpr const char* kErrorText = "-1  Erro durante assinatura da eSocial";

// The certificate row every signing call sets before its form runs: -1 means "the default
// certificate, or ask"; any other value is a 0-based row of the store's list.
void setCertificateRow(int row);
int certificateRow();

// Signs the document held in `lines` (the bytes of its file, split at line breaks). Returns the
// signed document (each line + CR LF), the cancel text + CR LF, or the error text; `lines`
// then holds the saved document, the cancel line, or whatever it had reached on error.
std::string fncAssinaLista(Lines& lines);

// What fncAssinaLista does, on the document's whole text: `text` goes in as the joined lines
// of the caller's list and comes out as the call's result text (the signed document with every
// line ending in CR LF, the cancel text + CR LF, or the error text). `written`, when given, is
// handed the signed document as it was written (line feeds not yet made CR LF) while the call
// may still be checking it; what it does with it stands only if the outcome is Signed.
enum class TextOutcome { Signed, Cancelled, Failed };
TextOutcome signText(std::string& text, const std::function<void(std::string_view)>& written = {});
// Makes every line break of `text` (CR, LF or CR LF) a CR LF and ends a last line that has none
// with CR LF.
void toCrLf(std::string& text);

// Signs the file in place: 1 when the signed document was written whole, -1 otherwise (the file
// then stays as it was).
int fncAssinaArquivo(const std::string& fileName);

// Line handling of the text calls: lines are joined with CR LF after each line, and split at
// CR, LF or CR LF (a break at the very end makes no empty last line).
std::string joinLines(const Lines& lines);
Lines splitLines(const std::string& text);

}  // namespace belcora
