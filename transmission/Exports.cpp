// The C exports of libcastrel.so. No exception leaves them.
#include "castrel.h"

#include "Transmission.h"
#include "signing/library/certdialog/CertificateDialog.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

#define CASTREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The text handed out by the last text call of this thread; valid until the next call.
thread_local std::string lastText;

const char *keep(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

const char *textCall(castrel::Operation operation, const char *xml, int32_t iTipo, uint8_t bSalvar) noexcept {
    // One call at a time, whatever thread it comes from, together with the signing library's.
    std::lock_guard<std::recursive_mutex> serialised(esocial::certdialog::libraryCallLock());
    try {
        return keep(castrel::transmitirTexto(operation, xml, iTipo, bSalvar != 0));
    } catch (const std::exception &e) {
        try {
            return keep(std::string(castrel::kErrorPrefix) + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return "-1 ERRO: Exception disparada durante transmissão. Mensagem: erro interno";
}

int32_t fileCall(castrel::Operation operation, const char *xmlPath, const char *answerPath, int32_t iTipo,
                 uint8_t bSalvar) noexcept {
    // One call at a time, whatever thread it comes from, together with the signing library's.
    std::lock_guard<std::recursive_mutex> serialised(esocial::certdialog::libraryCallLock());
    try {
        return castrel::transmitirArquivo(operation, xmlPath, answerPath, iTipo, bSalvar != 0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Castrel: %s\n", e.what());
    } catch (...) {
    }
    return -3;
}

}  // namespace

CASTREL_EXPORT const char *fncEnviarLoteEventos(const char *sXML, int32_t iTipo, uint8_t bSalvar) {
    return textCall(castrel::Operation::Send, sXML, iTipo, bSalvar);
}

CASTREL_EXPORT const char *fncConsultarLoteEventos(const char *sXML, int32_t iTipo, uint8_t bSalvar) {
    return textCall(castrel::Operation::Query, sXML, iTipo, bSalvar);
}

CASTREL_EXPORT int32_t fncEnviarLoteEventosPath(const char *sArquivoXML, const char *sArquivoRetorno, int32_t iTipo,
                                                uint8_t bSalvar) {
    return fileCall(castrel::Operation::Send, sArquivoXML, sArquivoRetorno, iTipo, bSalvar);
}

CASTREL_EXPORT int32_t fncConsultarLotePath(const char *sArquivoXML, const char *sArquivoRetorno, int32_t iTipo,
                                            uint8_t bSalvar) {
    return fileCall(castrel::Operation::Query, sArquivoXML, sArquivoRetorno, iTipo, bSalvar);
}

CASTREL_EXPORT int32_t DllGetClassObject(const void *, const void *, void **object) {
    if (object) *object = nullptr;
    return CASTREL_CLASS_E_CLASSNOTAVAILABLE;
}

CASTREL_EXPORT int32_t DllCanUnloadNow(void) { return CASTREL_S_OK; }
CASTREL_EXPORT int32_t DllRegisterServer(void) { return CASTREL_S_OK; }
CASTREL_EXPORT int32_t DllUnregisterServer(void) { return CASTREL_S_OK; }
