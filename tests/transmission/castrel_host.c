/* A C host program for the tests: loads libcastrel.so with dlopen, as a host application
 * would, calls one export and prints its result on standard output.
 *   castrel_host LIB send|query ITIPO BSALVAR MESSAGE_FILE     prints the text result
 *   castrel_host LIB sendpath|querypath XML_PATH ANSWER_PATH ITIPO BSALVAR   prints the code
 *   castrel_host LIB com        prints the four COM results
 *   castrel_host LIB nulls      calls every export with NULL arguments and prints the results
 *   castrel_host LIB twice MESSAGE_FILE  two send calls on one thread; prints both texts
 */
#include "castrel.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Sanitizer builds: the font library under Qt keeps a cache it never frees. */
const char *__lsan_default_suppressions(void);
const char *__lsan_default_suppressions(void) { return "leak:libfontconfig\n"; }

typedef const char *(*TextCall)(const char *, int32_t, uint8_t);
typedef int32_t (*FileCall)(const char *, const char *, int32_t, uint8_t);
typedef int32_t (*ClassObject)(const void *, const void *, void **);
typedef int32_t (*NoArgs)(void);

static void *need(void *lib, const char *name) {
    void *f = dlsym(lib, name);
    if (!f) {
        fprintf(stderr, "missing export %s\n", name);
        exit(90);
    }
    return f;
}

static char *readWhole(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "cannot read %s\n", path);
        exit(91);
    }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char *data = malloc((size_t)size + 1);
    if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) exit(92);
    data[size] = '\0';
    fclose(f);
    return data;
}

int main(int argc, char **argv) {
    if (argc < 3) return 2;
    void *lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 93;
    }
    TextCall send = (TextCall)need(lib, "fncEnviarLoteEventos");
    TextCall query = (TextCall)need(lib, "fncConsultarLoteEventos");
    FileCall sendPath = (FileCall)need(lib, "fncEnviarLoteEventosPath");
    FileCall queryPath = (FileCall)need(lib, "fncConsultarLotePath");
    const char *cmd = argv[2];
    if ((!strcmp(cmd, "send") || !strcmp(cmd, "query")) && argc == 6) {
        char *message = readWhole(argv[5]);
        const char *r = (!strcmp(cmd, "send") ? send : query)(message, atoi(argv[3]), (uint8_t)atoi(argv[4]));
        fputs(r ? r : "(null)", stdout);
        free(message);
    } else if ((!strcmp(cmd, "sendpath") || !strcmp(cmd, "querypath")) && argc == 7) {
        int32_t r = (!strcmp(cmd, "sendpath") ? sendPath : queryPath)(argv[3], argv[4], atoi(argv[5]),
                                                                       (uint8_t)atoi(argv[6]));
        printf("%d", (int)r);
    } else if (!strcmp(cmd, "com")) {
        void *object = (void *)1;
        int32_t a = ((ClassObject)need(lib, "DllGetClassObject"))(NULL, NULL, &object);
        printf("%d %d %d %d %s", (int)a, (int)((NoArgs)need(lib, "DllCanUnloadNow"))(),
               (int)((NoArgs)need(lib, "DllRegisterServer"))(), (int)((NoArgs)need(lib, "DllUnregisterServer"))(),
               object == NULL ? "null" : "set");
    } else if (!strcmp(cmd, "nulls")) {
        /* Each text is valid only until the next call: print one at a time. */
        printf("%s\n", send(NULL, 1, 0));
        printf("%s\n", query(NULL, 2, 1));
        printf("%s\n", send(NULL, 9, 0));
        printf("%d %d %d %d\n", (int)sendPath(NULL, NULL, 1, 0), (int)queryPath(NULL, "x", 1, 0),
               (int)sendPath("x", NULL, 2, 0), (int)queryPath("", "", 1, 0));
        printf("%d\n", (int)((ClassObject)need(lib, "DllGetClassObject"))(NULL, NULL, NULL));
    } else if (!strcmp(cmd, "twice") && argc == 4) {
        char *message = readWhole(argv[3]);
        const char *first = send(message, 7, 0);
        char *copy = strdup(first);
        const char *second = send(message, 1, 0);
        /* The first text was valid until the second call; the copy keeps it. */
        printf("%s\n--\n%s", copy, second);
        free(copy);
        free(message);
    } else {
        return 2;
    }
    fflush(stdout);
    dlclose(lib);
    return 0;
}
