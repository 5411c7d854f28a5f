// The workers behind the exports: one request per call, the return file, and the file calls.
#pragma once

#include "Services.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace castrel {

inline constexpr const char *kErrorPrefix = "-1 ERRO: Exception disparada durante transmissão. Mensagem: ";
inline constexpr const char *kUnknownTipo = "-3 ERRO: Valor do parâmetro iTipo desconhecido pela Castrel.dll";
inline constexpr const char *kReturnSavedPrefix = "Arquivo de retorno salvo em ";
// Added to the answer path to name the file that holds an error text when the answer path is
// the message file itself.
inline constexpr const char *kErrorFileSuffix = ".erro.txt";

// The text call: the answer text, or an error text beginning with "-".
std::string transmitirTexto(Operation operation, const char *xml, std::int32_t iTipo, bool salvar);

// The two workers of the environments.
std::string TransmitirProducao(Operation operation, const std::string &xml, bool salvar);
std::string TransmitirProducaoRestrita(Operation operation, const std::string &xml, bool salvar);

// The file call: 0, -1, -2 or -3 (see castrel.h).
std::int32_t transmitirArquivo(Operation operation, const char *xmlPath, const char *answerPath, std::int32_t iTipo,
                               bool salvar);

// Saves `text` in a new file "Retorno_esocial_yyyy-mm-dd_hhmmss[_n].xml" of mode 0600 in `folder`,
// created exclusively. Returns its path; throws std::runtime_error when it cannot.
std::filesystem::path saveReturnFile(const std::filesystem::path &folder, const std::string &text);

// The user's home folder ($HOME, else the password database).
std::filesystem::path homeFolder();

// Writes `data` to `path` whole: a temporary file in the same folder renamed over the target.
// Throws std::runtime_error; on failure the target is as it was.
void writeFileReplacing(const std::filesystem::path &path, const std::string &data);

// Where a file call puts its error text when the answer path names the message file.
std::filesystem::path errorFileFor(const std::filesystem::path &answerPath);

// The UTF-8 byte-order mark followed by the text.
std::string AdicionarBOMUTF8(const std::string &text);

// The text with each line followed by CR LF (a final line without end counts as a line).
std::string joinLinesCrLf(const std::string &text);

}  // namespace castrel
