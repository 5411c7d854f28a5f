/* A C host program's view of libbelcora.so: loads it with dlopen and resolves every export by
 * name, as a host written in C would. */
#ifndef BELCORA_TEST_CHOST_H
#define BELCORA_TEST_CHOST_H

#include "belcora.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BelcoraApi {
    void *handle;
    int32_t (*fncAssinarXML)(BelcoraStringList *, BelcoraText *);
    int32_t (*fncAssinarXMLidx)(BelcoraStringList *, int32_t, BelcoraText *);
    int32_t (*fncAssinarXMLPath)(const char *, int32_t *);
    int32_t (*fncAssinarXMLPathidx)(const char *, int32_t, int32_t *);
    int32_t (*fncGeraChave_v110)(const char *, const char *, const char *, const char *,
                                 const char *, const char *, const char *, unsigned char, char **);
    int32_t (*fncGeraChave_v200)(const char *, const char *, const char *, const char *,
                                 const char *, const char *, const char *, const char *,
                                 unsigned char, char **);
    int32_t (*fncDVNFe)(const char *, char **);
    int32_t (*DllGetClassObject)(const void *, const void *, void **);
    int32_t (*DllCanUnloadNow)(void);
    int32_t (*DllRegisterServer)(void);
    int32_t (*DllUnregisterServer)(void);
} BelcoraApi;

/* Loads the library and every export; 0 on success, else -1 with a message in `error`. */
int belcora_host_load(BelcoraApi *api, const char *path, char *error, size_t errorSize);
void belcora_host_unload(BelcoraApi *api);

/* Signs `text` (split into lines at LF) through fncAssinarXMLidx; hands back the status, the
 * output text (caller frees) and the list's lines joined with LF (caller frees). */
int32_t belcora_host_sign_text(const BelcoraApi *api, const char *text, int32_t index,
                               int useDefaultCall, char **output, size_t *outputLength,
                               char **listAfter);

#ifdef __cplusplus
}
#endif

#endif
