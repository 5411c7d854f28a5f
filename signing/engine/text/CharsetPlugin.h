/* Character-set plug-ins: the C interface between the engine and a "*.chl" shared object.
 *
 * A plug-in exports
 *     int RegisterCharsetLibrary(const EsocialCharsetHost* host);
 * and calls host->register_charset once for every character set it offers.  It returns 0 when
 * it registered what it meant to, anything else when it failed (the engine then drops whatever
 * the plug-in registered and unloads it).  A plug-in whose registrations were all refused (every
 * name list held a name already taken) is unloaded as well.
 *
 * All texts are zero-terminated 8-bit strings.  Versions are checked by the host: a plug-in must
 * refuse to work (return non-zero) with a host whose version it does not know, and the host
 * ignores operation tables whose struct_size is smaller than it needs.
 */
#ifndef ESOCIAL_ENGINE_CHARSET_PLUGIN_H
#define ESOCIAL_ENGINE_CHARSET_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ESOCIAL_CHARSET_PLUGIN_VERSION 1u

/* Byte access handed to every conversion call. */
typedef struct EsocialCharsetIo {
    void* context;
    /* Next byte of the input: 1 and the byte, or 0 at the end of the stream. */
    int (*get_byte)(void* context, unsigned char* byte);
    /* Give back the last `count` bytes taken with get_byte in this call. */
    void (*unget_bytes)(void* context, int count);
    /* Append bytes to the output. */
    void (*put_bytes)(void* context, const unsigned char* bytes, int count);
} EsocialCharsetIo;

/* Operations of one character-set instance.  Optional entries may be NULL. */
typedef struct EsocialCharsetOps {
    uint32_t struct_size; /* sizeof(EsocialCharsetOps) as the plug-in was built */
    void (*destroy)(void* instance);
    void (*reset_state)(void* instance);                                   /* optional */
    uint32_t (*default_character)(void* instance);                         /* optional: '?' */
    int (*write_byte_order_mark)(void* instance, const EsocialCharsetIo* io); /* optional: none */
    int (*write_finish)(void* instance, const EsocialCharsetIo* io);       /* optional: none */
    int (*can_convert)(void* instance, uint32_t code_point);               /* optional: 1 */
    /* Bytes written, or -1 when the set cannot write the code point. */
    int (*convert_from_ucs)(void* instance, const EsocialCharsetIo* io, uint32_t code_point);
    /* Bytes consumed and the code point; 0 with 0xFFFD when no character could be read (after
     * giving back what was taken); 0xFFFF with the bytes consumed for bytes that carry no
     * character.  A character above U+FFFF must take at least two bytes. */
    int (*convert_to_ucs)(void* instance, const EsocialCharsetIo* io, uint32_t* code_point);
} EsocialCharsetOps;

typedef struct EsocialCharsetInstance {
    const EsocialCharsetOps* ops;
    void* instance;
} EsocialCharsetInstance;

/* Create one instance for the handle given at registration; 0 on success. */
typedef int (*EsocialCharsetCreateFn)(void* handle, EsocialCharsetInstance* out);

/* Returns 1 when the set was registered, 0 when the registration was ignored. */
typedef int (*EsocialRegisterCharsetFn)(const char* category, const char* description,
                                        const char* names, void* handle,
                                        EsocialCharsetCreateFn create);

typedef struct EsocialCharsetHost {
    uint32_t version;     /* ESOCIAL_CHARSET_PLUGIN_VERSION */
    uint32_t struct_size; /* sizeof(EsocialCharsetHost) */
    EsocialRegisterCharsetFn register_charset;
} EsocialCharsetHost;

typedef int (*EsocialRegisterCharsetLibraryFn)(const EsocialCharsetHost* host);

#define ESOCIAL_CHARSET_PLUGIN_EXPORT "RegisterCharsetLibrary"

#ifdef __cplusplus
}
#endif

#endif
