/*
 * Opens the library under test, fills a table of its exports and sends one text through a signing
 * call. belcora_host_load must succeed before belcora_host_sign_text, which calls straight through
 * the table without checking it. Signing turns the text into a string list, passes that list and a
 * result slot to the library, then joins whatever lines the list holds afterwards.
 */
#include "CHost.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Writes through a void ** because ISO C defines no conversion from dlsym's object pointer to a
   function pointer. The member name is also the symbol looked up. On a miss it returns -1 from the
   enclosing function, with the table zeroed again. */
#define RESOLVE(name)                                                              \
    do {                                                                           \
        *(void **)(&api->name) = dlsym(api->handle, #name);                        \
        if (api->name == NULL) {                                                   \
            snprintf(error, errorSize, "missing export %s", #name);                \
            belcora_host_unload(api);                                              \
            return -1;                                                             \
        }                                                                          \
    } while (0)

int belcora_host_load(BelcoraApi *api, const char *path, char *error, size_t errorSize)
{
    memset(api, 0, sizeof *api);
    /* RTLD_NOW makes an unresolved function symbol fail here instead of at its first call. */
    api->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (api->handle == NULL) {
        snprintf(error, errorSize, "%s", dlerror());
        return -1;
    }
    RESOLVE(fncAssinarXML);
    RESOLVE(fncAssinarXMLidx);
    RESOLVE(fncAssinarXMLPath);
    RESOLVE(fncAssinarXMLPathidx);
    RESOLVE(fncGeraChave_v110);
    RESOLVE(fncGeraChave_v200);
    RESOLVE(fncDVNFe);
    RESOLVE(DllGetClassObject);
    RESOLVE(DllCanUnloadNow);
    RESOLVE(DllRegisterServer);
    RESOLVE(DllUnregisterServer);
    return 0;
}

void belcora_host_unload(BelcoraApi *api)
{
    /* The library may own a QApplication for the rest of the process: it stays loaded. */
    memset(api, 0, sizeof *api);
}

/* Splits at LF and keeps empty pieces: "a\nb\n" adds "a", "b" and "", and an empty text adds one
   empty line. */
static int add_lines(BelcoraStringList *list, const char *text)
{
    const char *start = text;
    for (;;) {
        const char *end = strchr(start, '\n');
        size_t n = end ? (size_t)(end - start) : strlen(start);
        char *line = (char *)malloc(n + 1);
        int rc;
        if (line == NULL)
            return -1;
        memcpy(line, start, n);
        line[n] = '\0';
        rc = belcora_list_add(list, line);
        free(line);
        if (rc != 0)
            return -1;
        if (end == NULL)
            return 0;
        start = end + 1;
    }
}

static char *join_lines(const BelcoraStringList *list)
{
    /* Starts at 1 for the terminator; an empty list therefore gives "". */
    size_t total = 1, i, at = 0;
    char *joined;
    for (i = 0; i < list->count; ++i)
        total += strlen(list->lines[i]) + 1;
    joined = (char *)malloc(total);
    if (joined == NULL)
        return NULL;
    for (i = 0; i < list->count; ++i) {
        size_t n = strlen(list->lines[i]);
        memcpy(joined + at, list->lines[i], n);
        at += n;
        if (i + 1 < list->count)
            joined[at++] = '\n';
    }
    joined[at] = '\0';
    return joined;
}

int32_t belcora_host_sign_text(const BelcoraApi *api, const char *text, int32_t index,
                               int useDefaultCall, char **output, size_t *outputLength,
                               char **listAfter)
{
    BelcoraStringList list = {NULL, 0};
    BelcoraText result;
    int32_t status;
    /* The slot counts as uninitialised: the library must not read or free it. */
    result.data = (char *)(uintptr_t)0x1;
    result.length = 12345;
    if (add_lines(&list, text) != 0)
        return -1;
    status = useDefaultCall ? api->fncAssinarXML(&list, &result)
                            : api->fncAssinarXMLidx(&list, index, &result);
    *output = result.data;
    *outputLength = result.length;
    *listAfter = join_lines(&list);
    /* Cleared only now, because join_lines reads the list's own strings. */
    belcora_list_clear(&list);
    return status;
}
