/* A C host program for the tests: loads libcastrel.so with dlopen, as a host application
 * would, calls one export and prints its result on standard output.
 *   castrel_host LIB send|query ITIPO BSALVAR MESSAGE_FILE     prints the text result
 *   castrel_host LIB sendpath|querypath XML_PATH ANSWER_PATH ITIPO BSALVAR   prints the code
 *   castrel_host LIB com        prints the four COM results
 *   castrel_host LIB nulls      calls every export with NULL arguments and prints the results
 *   castrel_host LIB twice MESSAGE_FILE  two send calls on one thread; prints both texts
 *   castrel_host LIB threads N CALLS LOT_FILE QUERY_FILE ANSWER_DIR [BELCORA_LIB EVENT_FILE]
 *       N threads started together, each making CALLS calls in turn: send text, query text,
 *       send file call (answer in ANSWER_DIR), and, with the signing library, a signature of
 *       EVENT_FILE through it. Prints "answered A failed F bad B": answers (or signed texts),
 *       clean error results, anything else.
 */
#include "castrel.h"

#include "belcora.h"

#include <dlfcn.h>
#include <pthread.h>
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

typedef int32_t (*SignCall)(BelcoraStringList *, int32_t, BelcoraText *);

struct Shared {
    TextCall send, query;
    FileCall sendPath;
    SignCall sign;
    const char *lot, *queryMessage, *event, *answerDir, *lotPath;
    int calls;
    pthread_barrier_t start;
    pthread_mutex_t lock;
    int answered, failed, bad;
};

struct Worker {
    struct Shared *shared;
    int index;
    pthread_t thread;
};

static void tally(struct Shared *s, int outcome) {
    pthread_mutex_lock(&s->lock);
    if (outcome > 0) s->answered++;
    else if (outcome == 0) s->failed++;
    else s->bad++;
    pthread_mutex_unlock(&s->lock);
}

/* 1 for an answer, 0 for a clean error text, -1 for anything else. */
static int textOutcome(const char *r) {
    if (!r) return -1;
    if (!strncmp(r, "<", 1)) return 1;
    if (!strncmp(r, "-1 ERRO: ", 9)) return 0;
    return -1;
}

static int signOutcome(struct Shared *s) {
    BelcoraStringList list = {NULL, 0};
    BelcoraText out = {NULL, 0};
    int outcome = -1;
    if (belcora_list_add(&list, s->event) != 0) return -1;
    if (s->sign(&list, 0, &out) == BELCORA_S_OK && out.data) {
        if (!strncmp(out.data, "\xEF\xBB\xBF", 3) && strstr(out.data, "SignatureValue")) outcome = 1;
        else if (!strncmp(out.data, "-1  ", 4) || !strncmp(out.data, "-2  ", 4)) outcome = 0;
    }
    free(out.data);
    belcora_list_clear(&list);
    return outcome;
}

static void *work(void *arg) {
    struct Worker *w = (struct Worker *)arg;
    struct Shared *s = w->shared;
    int j;
    pthread_barrier_wait(&s->start);
    for (j = 0; j < s->calls; ++j) {
        int kind = (w->index + j) % (s->sign ? 4 : 3);
        if (kind == 0) {
            tally(s, textOutcome(s->send(s->lot, 1 + j % 2, 0)));
        } else if (kind == 1) {
            tally(s, textOutcome(s->query(s->queryMessage, 1 + j % 2, 0)));
        } else if (kind == 2) {
            char answer[4096];
            int32_t code;
            snprintf(answer, sizeof answer, "%s/resposta-%d-%d.xml", s->answerDir, w->index, j);
            code = s->sendPath(s->lotPath, answer, 2, 0);
            tally(s, code == 0 ? 1 : code == -2 ? 0 : -1);
        } else {
            tally(s, signOutcome(s));
        }
    }
    return NULL;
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
    } else if (!strcmp(cmd, "threads") && (argc == 8 || argc == 10)) {
        struct Shared shared;
        struct Worker *workers;
        int n = atoi(argv[3]), i;
        memset(&shared, 0, sizeof shared);
        shared.send = send;
        shared.query = query;
        shared.sendPath = sendPath;
        shared.calls = atoi(argv[4]);
        shared.lotPath = argv[5];
        shared.lot = readWhole(argv[5]);
        shared.queryMessage = readWhole(argv[6]);
        shared.answerDir = argv[7];
        if (argc == 10) {
            void *signing = dlopen(argv[8], RTLD_NOW | RTLD_LOCAL);
            if (!signing) {
                fprintf(stderr, "dlopen: %s\n", dlerror());
                return 93;
            }
            shared.sign = (SignCall)need(signing, "fncAssinarXMLidx");
            shared.event = readWhole(argv[9]);
        }
        pthread_barrier_init(&shared.start, NULL, (unsigned)n);
        pthread_mutex_init(&shared.lock, NULL);
        workers = calloc((size_t)n, sizeof *workers);
        for (i = 0; i < n; ++i) {
            workers[i].shared = &shared;
            workers[i].index = i;
            if (pthread_create(&workers[i].thread, NULL, work, &workers[i]) != 0) return 94;
        }
        for (i = 0; i < n; ++i) pthread_join(workers[i].thread, NULL);
        printf("answered %d failed %d bad %d", shared.answered, shared.failed, shared.bad);
        pthread_barrier_destroy(&shared.start);
        pthread_mutex_destroy(&shared.lock);
        free(workers);
        free((char *)shared.lot);
        free((char *)shared.queryMessage);
        free((char *)shared.event);
    } else {
        return 2;
    }
    fflush(stdout);
    dlclose(lib);
    return 0;
}
