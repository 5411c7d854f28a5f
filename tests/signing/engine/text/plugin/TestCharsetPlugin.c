/* A character-set plug-in used by the tests.
 *
 * It offers "x-esocial-test" (bytes 00-7F are ASCII, 80-FF are U+0400-U+047F) and tries to offer
 * the same set again under "utf-8" plus a new name, which the registry must refuse whole.
 * Two environment variables steer it for the tests:
 *   ESOCIAL_TEST_CHARSET_EXTRA  one more name list to register the set under;
 *   ESOCIAL_TEST_CHARSET_FAIL   when set, report a failed registration.
 */
#include "CharsetPlugin.h"

#include <stdlib.h>

static int get_byte_value(const EsocialCharsetIo* io, uint32_t* cp) {
    unsigned char b = 0;
    if (!io->get_byte(io->context, &b)) {
        *cp = 0xFFFD;
        return 0;
    }
    *cp = b < 0x80 ? b : 0x0400u + (b - 0x80u);
    return 1;
}

static void destroy(void* instance) { (void)instance; }

static int can_convert(void* instance, uint32_t cp) {
    (void)instance;
    return cp < 0x80 || (cp >= 0x0400 && cp < 0x0480);
}

static int from_ucs(void* instance, const EsocialCharsetIo* io, uint32_t cp) {
    unsigned char b;
    if (!can_convert(instance, cp)) return -1;
    b = (unsigned char)(cp < 0x80 ? cp : 0x80 + (cp - 0x0400));
    io->put_bytes(io->context, &b, 1);
    return 1;
}

static int to_ucs(void* instance, const EsocialCharsetIo* io, uint32_t* cp) {
    (void)instance;
    return get_byte_value(io, cp);
}

static const EsocialCharsetOps kOps = {
    sizeof(EsocialCharsetOps), destroy, NULL, NULL, NULL, NULL, can_convert, from_ucs, to_ucs,
};

static int create(void* handle, EsocialCharsetInstance* out) {
    out->ops = &kOps;
    out->instance = handle;
    return 0;
}

__attribute__((visibility("default"))) int RegisterCharsetLibrary(const EsocialCharsetHost* host) {
    const char* extra = getenv("ESOCIAL_TEST_CHARSET_EXTRA");
    if (host == NULL || host->version != ESOCIAL_CHARSET_PLUGIN_VERSION) return 1;
    host->register_charset("Test", "Test set (plug-in)", "x-esocial-test,x-esocial-test-alias", NULL, create);
    host->register_charset("Test", "Taken name", "x-esocial-test-shadow,utf-8", NULL, create);
    if (extra != NULL) host->register_charset("Test", "Extra", extra, NULL, create);
    return getenv("ESOCIAL_TEST_CHARSET_FAIL") != NULL ? 1 : 0;
}
