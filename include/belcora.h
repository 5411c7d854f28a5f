/*
 * belcora.h - the signing library (libbelcora.so).
 *
 * Signs XML documents (eSocial events) with an enveloped XML signature made with a certificate
 * of the current user's store, and computes NF-e access keys.
 *
 * Calling rules, common to every function below:
 *  - Every function returns a status: BELCORA_S_OK (0) when it ran to its end, or
 *    BELCORA_E_UNEXPECTED (0x8000FFFF) when something went wrong outside its own handling
 *    (including a NULL argument). With a status other than 0 the caller ignores the logical
 *    result. No C++ exception ever leaves the library.
 *  - The logical result comes back through the last parameter, a slot owned by the caller.
 *  - One heap: every string that crosses the boundary is allocated with malloc() and released
 *    with free() by the side that owns it, as documented for each call.
 *  - Texts are UTF-8. Documents travel as the bytes of their files.
 *  - Threads: every function may be called from any number of threads at once. The four
 *    signing calls run one at a time (a process-wide lock, shared with the calls of the
 *    transmission library libcastrel.so; the others wait for their turn); the NF-e key
 *    functions and the COM entry points keep no state and run side by side.
 *    When the host has no QApplication, a signing call that must ask the user (the
 *    certificate dialog, a password) creates one, once, and the lock then hangs on it; a call
 *    that need not ask creates none. Without a display a call cannot ask and returns its
 *    cancel/error result, saying why on standard error.
 */
#ifndef BELCORA_H
#define BELCORA_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BELCORA_S_OK ((int32_t)0)
#define BELCORA_E_UNEXPECTED ((int32_t)0x8000FFFF)
#define BELCORA_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111)

/*
 * A list of text lines (the lines of an XML document), owned by the caller.
 * `lines` is an array of `count` pointers allocated with malloc(); each line is a
 * zero-terminated string allocated with malloc(), without its line break.
 * The text calls read the list and then REPLACE its contents: they free() the old lines and the
 * old array and store new ones allocated with malloc(). The caller releases the list's contents
 * with free() (see belcora_list_clear below) when done.
 * An empty list is {NULL, 0}.
 */
typedef struct BelcoraStringList {
    char **lines;
    size_t count;
} BelcoraStringList;

/*
 * A counted text handed back by the text calls. `data` is allocated by the library with
 * malloc(), holds `length` bytes followed by a terminating zero, and is owned by the caller
 * afterwards (release it with free()). The library overwrites the slot without releasing what
 * it held before.
 */
typedef struct BelcoraText {
    char *data;
    size_t length;
} BelcoraText;

/*
 * Text calls: sign the XML document held in `list` (its lines are the bytes of the document
 * file). Logical result in `result`:
 *   - the signed document: every line of the saved document followed by CR LF; it begins with
 *     the UTF-8 byte-order mark (EF BB BF). `list` then holds the same document line by line.
 *   - "-2  Usuário cancelou a operação de assinatura" CR LF when the certificate choice was
 *     cancelled; `list` then holds that one line.
 *   - "-1  Erro durante assinatura da eSocial" (no line end) on any error: unreadable XML, no
 *     usable certificate, a bad row, a document without the nodes the signature needs.
 * fncAssinarXML takes the certificate of the default-certificate file, or asks the user in the
 * certificate dialog when there is no such file. fncAssinarXMLidx takes the certificate at the
 * 0-based row `index` of the current user's store list (-1 behaves as fncAssinarXML).
 * A NULL `list` or `result` gives BELCORA_E_UNEXPECTED (with the "-1" text in `result` when
 * `result` is not NULL).
 */
int32_t fncAssinarXML(BelcoraStringList *list, BelcoraText *result);
int32_t fncAssinarXMLidx(BelcoraStringList *list, int32_t index, BelcoraText *result);

/*
 * File calls: sign the XML file `fileName` in place. Logical result in `*result`:
 *    1  the signed document was written whole over the file;
 *   -1  cancelled or any error; the file is left byte for byte as it was;
 *   -3  there is no file under `fileName` (no dialog is shown).
 * The signed document is written to a temporary file beside the original and renamed over it.
 * A NULL `fileName` or `result` gives BELCORA_E_UNEXPECTED (with -1 in `*result` when
 * `result` is not NULL).
 */
int32_t fncAssinarXMLPath(const char *fileName, int32_t *result);
int32_t fncAssinarXMLPathidx(const char *fileName, int32_t index, int32_t *result);

/*
 * NF-e access key. The parts are texts, joined as passed (nothing trimmed or padded); with
 * `includeCheckDigit` non-zero the modulo-11 check digit is appended.
 * `*result` receives a text allocated with malloc() that the caller releases with free():
 * the key, or one of the result texts "-1 ERRO: ..." to "-9 ERRO: ..." (v110) and
 * "-1 ERRO: ...", "-2  ERRO: ..." to "-9  ERRO: ...", "-10 ERRO: ..." (v200).
 * Any NULL argument gives BELCORA_E_UNEXPECTED (and, when `result` is not NULL, a "-1 ERRO"
 * text in it).
 */
int32_t fncGeraChave_v110(const char *uf, const char *aamm, const char *cnpj, const char *modelo,
                          const char *serie, const char *numero, const char *codigo,
                          unsigned char includeCheckDigit, char **result);
int32_t fncGeraChave_v200(const char *uf, const char *aamm, const char *cnpj, const char *modelo,
                          const char *serie, const char *numero, const char *tpEmis,
                          const char *codigo, unsigned char includeCheckDigit, char **result);

/*
 * Check digit of an NF-e key (modulo 11, weights 2..9 from the right). `*result` receives a
 * one-digit text allocated with malloc() (the caller frees it). An empty key gives "0".
 * A key holding a character that is not a decimal digit, or a NULL argument, gives
 * BELCORA_E_UNEXPECTED and leaves `*result` untouched.
 */
int32_t fncDVNFe(const char *key, char **result);

/*
 * In-process COM server entry points kept for host programs that probe for them. There is no
 * class behind them: DllGetClassObject answers BELCORA_CLASS_E_CLASSNOTAVAILABLE (and sets
 * *object to NULL when `object` is not NULL); the other three succeed with BELCORA_S_OK.
 */
int32_t DllGetClassObject(const void *classId, const void *interfaceId, void **object);
int32_t DllCanUnloadNow(void);
int32_t DllRegisterServer(void);
int32_t DllUnregisterServer(void);

/* ---- Caller-side helpers for the string list (inline; not exported by the library) ---- */

/* Releases every line and the array, leaving an empty list. */
static inline void belcora_list_clear(BelcoraStringList *list)
{
    size_t i;
    if (list == NULL)
        return;
    for (i = 0; i < list->count; ++i)
        free(list->lines[i]);
    free(list->lines);
    list->lines = NULL;
    list->count = 0;
}

/* Appends a copy of `line` (without line break). Returns 0, or -1 when memory runs out. */
static inline int belcora_list_add(BelcoraStringList *list, const char *line)
{
    char **grown;
    char *copy;
    size_t n;
    if (list == NULL || line == NULL)
        return -1;
    n = strlen(line);
    copy = (char *)malloc(n + 1);
    if (copy == NULL)
        return -1;
    memcpy(copy, line, n + 1);
    grown = (char **)realloc(list->lines, (list->count + 1) * sizeof(char *));
    if (grown == NULL) {
        free(copy);
        return -1;
    }
    grown[list->count] = copy;
    list->lines = grown;
    list->count += 1;
    return 0;
}

#ifdef __cplusplus
}
#endif

#endif /* BELCORA_H */
