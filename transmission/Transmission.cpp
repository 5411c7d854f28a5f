#include "Transmission.h"

#include "ClientCertificateHook.h"
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace castrel {
namespace {

std::string systemError(const std::string &what, int err) { return what + ": " + std::strerror(err); }

void writeAll(int fd, const std::string &data, const std::string &path) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(systemError("não foi possível gravar " + path, n < 0 ? errno : EIO));
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) throw std::runtime_error(systemError("não foi possível gravar " + path, errno));
}

std::string transmitir(Operation operation, Environment environment, const std::string &xml, bool salvar) {
    try {
        const ServiceRegistration &registration = service(operation, environment);
        // The request is complete before the certificate is asked for: a bad message never
        // bothers the user with a dialog.
        esocial::http::PostRequest request = buildRequest(registration, xml);
        esocial::http::PostResponse response;
        const esocial::http::Settings settings = esocial::http::settingsFromEnvironment();
        std::chrono::steady_clock::time_point started;
        HTTPWebNodeBeforePost([&](const esocial::http::ClientCertificate &client) {
            request.client = client;
            started = std::chrono::steady_clock::now();
            response = esocial::http::postHttps(request, settings);
            request.client = {};
        });
        if (response.failure == esocial::http::Failure::ClientCertificate) showMessage(kTransmissionErrorMessage, true);
        // The total time-out covers the reading of the answer too, not the transfer alone.
        std::string answer =
            readAnswer(registration, response, started + std::chrono::milliseconds(settings.totalTimeoutMs));

        // A restricted-production query whose answer is not an eSocial document gives an empty
        // result, and its answer is kept in the return file for the user to look at.
        const bool notEsocial = environment == Environment::Restricted && operation == Operation::Query &&
                                answer.find("eSocial") == std::string::npos;
        if (salvar || notEsocial) {
            // The service has the message already: a failure to save must not hide its answer.
            try {
                auto path = saveReturnFile(homeFolder(), answer);
                showMessage(kReturnSavedPrefix + path.string(), false);
            } catch (const std::exception &e) {
                showMessage(std::string("Não foi possível salvar o arquivo de retorno: ") + e.what(), true);
            }
        }
        return notEsocial ? std::string() : answer;
    } catch (const std::exception &e) {
        return std::string(kErrorPrefix) + e.what();
    }
}

// True when both paths lead to one file (the same path, a link or another name for it).
bool sameFile(const char *a, const char *b) {
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool regularReadableFile(const char *path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && ::access(path, R_OK) == 0;
}

}  // namespace

std::filesystem::path homeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home) return home;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    throw std::runtime_error("pasta pessoal do usuário desconhecida");
}

std::filesystem::path saveReturnFile(const std::filesystem::path &folder, const std::string &text) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    const std::string stem = std::string("Retorno_esocial_") + stamp;
    for (int n = 1; n <= 1000; ++n) {
        std::string name = stem;
        if (n != 1) name.append("_").append(std::to_string(n));
        std::filesystem::path path = folder / name.append(".xml");
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw std::runtime_error(systemError("não foi possível criar " + path.string(), errno));
        }
        try {
            writeAll(fd, text, path.string());
        } catch (...) {
            ::close(fd);
            ::unlink(path.c_str());
            throw;
        }
        if (::close(fd) != 0) {
            int err = errno;
            ::unlink(path.c_str());
            throw std::runtime_error(systemError("não foi possível gravar " + path.string(), err));
        }
        return path;
    }
    throw std::runtime_error("nomes de arquivo de retorno esgotados em " + folder.string());
}

void writeFileReplacing(const std::filesystem::path &path, const std::string &data) {
    // Answers are private: the file is always mode 0600, also when it replaces another.
    esocial::files::ReplaceOptions options;
    options.newFileMode = 0600;
    options.keepExistingMode = false;
    options.followLinks = false;
    try {
        esocial::files::replaceFile(path.string(), data, options);
    } catch (const esocial::files::FileError &e) {
        throw std::runtime_error(systemError("não foi possível gravar " + path.string(), e.error()));
    }
}

std::filesystem::path errorFileFor(const std::filesystem::path &answerPath) {
    std::filesystem::path p = answerPath;
    p += kErrorFileSuffix;
    return p;
}

std::string joinLinesCrLf(const std::string &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 40 + 2);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
        out.append(text, start, lineEnd - start);
        out += "\r\n";
        start = next;
    }
    return out;
}

std::string AdicionarBOMUTF8(const std::string &text) { return "\xEF\xBB\xBF" + text; }

std::string TransmitirProducao(Operation operation, const std::string &xml, bool salvar) {
    return transmitir(operation, Environment::Production, xml, salvar);
}

std::string TransmitirProducaoRestrita(Operation operation, const std::string &xml, bool salvar) {
    return transmitir(operation, Environment::Restricted, xml, salvar);
}

std::string transmitirTexto(Operation operation, const char *xml, std::int32_t iTipo, bool salvar) {
    if (iTipo != 1 && iTipo != 2) return kUnknownTipo;
    if (!xml) return std::string(kErrorPrefix) + "nenhuma mensagem XML foi informada";
    return iTipo == 1 ? TransmitirProducao(operation, xml, salvar) : TransmitirProducaoRestrita(operation, xml, salvar);
}

std::int32_t transmitirArquivo(Operation operation, const char *xmlPath, const char *answerPath, std::int32_t iTipo,
                               bool salvar) {
    if (!xmlPath || !answerPath || !*xmlPath || !*answerPath) return -3;
    // The message file is checked and read before the answer file is touched.
    if (!regularReadableFile(xmlPath)) return -1;
    std::string message;
    {
        std::ifstream in(xmlPath, std::ios::binary);
        if (!in) return -1;
        std::ostringstream content;
        content << in.rdbuf();
        if (in.bad()) return -3;
        message = joinLinesCrLf(content.str());
    }
    std::string result = transmitirTexto(operation, message.c_str(), iTipo, salvar);
    try {
        // Whatever is at the answer path stays as it was unless a whole answer replaces it: the
        // caller may have named the message itself there.
        if (result.empty()) return -3;
        if (result[0] == '-') {
            // A failure never takes the message's place: the error text then goes beside it.
            std::filesystem::path target = answerPath;
            if (sameFile(xmlPath, answerPath)) {
                target = errorFileFor(answerPath);
                std::fprintf(stderr, "Castrel: %s\n", result.c_str());
            }
            writeFileReplacing(target, joinLinesCrLf(result));
            return -2;
        }
        writeFileReplacing(answerPath, AdicionarBOMUTF8(joinLinesCrLf(result)));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Castrel: %s\n", e.what());
        return -3;
    }
}

}  // namespace castrel
