/*
 * libcastrel.so: sends eSocial lot messages to the lot-reception service and lot queries to
 * the lot-processing query service, over SOAP 1.1 and HTTPS with the user's client certificate,
 * and hands the service's answer back as text or as a file.
 *
 * Texts
 *   Every text passed in or handed out is a zero-terminated string of UTF-8 bytes.
 *   A text result points into a buffer owned by the library: it stays valid until the next call
 *   of any function of this library FROM THE SAME THREAD, and must not be freed or changed by
 *   the caller. Copy it when you need it longer.
 *
 * Environment (iTipo)
 *   1  production               2  restricted production        anything else is refused
 *
 * Answers and errors
 *   The answer text is the XML of the node inside the service's ...Result element, followed by
 *   CR LF. Failures begin with a negative code:
 *     "-1 ERRO: Exception disparada durante transmissão. Mensagem: <message>"
 *         (no certificate chosen, connection, TLS, time-out, SOAP fault, HTTP error, bad answer)
 *     "-3 ERRO: Valor do parâmetro iTipo desconhecido pela Castrel.dll"
 *   When no certificate is chosen (dialog cancelled, no display to ask, key refused), nothing
 *   is sent at all.
 *
 * Return file (bSalvar != 0, text calls)
 *   The answer text is also saved, UTF-8 without byte-order mark, in a new file of mode 0600 in
 *   the user's home folder named "Retorno_esocial_yyyy-mm-dd_hhmmss.xml" ("_2", "_3", ... are
 *   added before ".xml" when that name exists). A message box (or standard error, without a
 *   display) tells where it was saved, or why it could not be; the answer is returned either way.
 *
 * Endpoints, certificate and network settings: ESOCIAL_URL_ENVIO_PRODUCAO,
 * ESOCIAL_URL_CONSULTA_PRODUCAO, ESOCIAL_URL_PRODUCAO_RESTRITA (https base addresses),
 * ESOCIAL_CA_FILE (extra trusted CAs), ESOCIAL_CONNECT_TIMEOUT and ESOCIAL_TIMEOUT (seconds;
 * the total covers the transfer and the reading of the answer; a value that is not a number of
 * seconds above 0 and up to 86400 gives the "-1" text and nothing is sent),
 * ESOCIAL_CERT_STORE (the certificate store folder), the usual proxy variables.
 * The server's host name is checked during the TLS handshake, before the client certificate is
 * sent. Answers up to 64 MB are read; an answer (or message) that declares more than 64
 * namespaces on one element or 256 at once is refused as unreadable.
 *
 * Threads: the functions may be called from any number of threads at once. The library runs
 * one call at a time (a process-wide lock, shared with the signing calls of libbelcora.so; the
 * others wait for their turn), so a call may take as long as the calls before it. Each thread's
 * text result stays valid until that thread's next call. When the host has no QApplication, the
 * library creates one, once, in its first send or query call, and the lock then hangs on it.
 * No C++ exception ever leaves the library.
 */
#ifndef CASTREL_H
#define CASTREL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sends a lot message (sXML) and returns the answer text or an error text (see above).
 * sXML NULL gives the "-1" text. */
const char *fncEnviarLoteEventos(const char *sXML, int32_t iTipo, uint8_t bSalvar);

/* Sends a lot query message (sXML); as fncEnviarLoteEventos. */
const char *fncConsultarLoteEventos(const char *sXML, int32_t iTipo, uint8_t bSalvar);

/* File calls: read the message from the file sArquivoXML, send it like the text call, and write
 * the outcome to sArquivoRetorno (written whole through a temporary file and a rename).
 *    0  answer received; sArquivoRetorno holds the UTF-8 byte-order mark and the answer text
 *   -1  sArquivoXML does not exist or is not a readable file; sArquivoRetorno is left untouched
 *   -2  the text call gave an error text; sArquivoRetorno holds that text. When
 *       sArquivoRetorno is the message file itself (the same file under any name), the message
 *       stays as it was: the error text goes to a new file named sArquivoRetorno followed by
 *       ".erro.txt" and to standard error
 *   -3  any other failure (NULL or empty path, the answer file cannot be written, an empty
 *       answer); no answer file is left behind by this call
 */
int32_t fncEnviarLoteEventosPath(const char *sArquivoXML, const char *sArquivoRetorno, int32_t iTipo,
                                 uint8_t bSalvar);
int32_t fncConsultarLotePath(const char *sArquivoXML, const char *sArquivoRetorno, int32_t iTipo,
                             uint8_t bSalvar);

/* In-process COM server entry points, with no COM class behind them. */
#define CASTREL_S_OK 0
#define CASTREL_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111u)
/* Answers CASTREL_CLASS_E_CLASSNOTAVAILABLE and sets *object to NULL when object is not NULL. */
int32_t DllGetClassObject(const void *classId, const void *interfaceId, void **object);
int32_t DllCanUnloadNow(void);     /* CASTREL_S_OK */
int32_t DllRegisterServer(void);   /* CASTREL_S_OK */
int32_t DllUnregisterServer(void); /* CASTREL_S_OK */

#ifdef __cplusplus
}
#endif

#endif /* CASTREL_H */
