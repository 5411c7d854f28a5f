#include "lottools/common/SigningLibrary.h"

#include "include/belcora.h"
#include "lottools/common/LotWriter.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

namespace esocial::lottools {

std::string SigningLibrary::defaultPath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = ".";
    if (n > 0) {
        std::string exe(buf, static_cast<std::size_t>(n));
        const std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) dir = exe.substr(0, slash);
    }
    return dir + "/libbelcora.so";
}

SigningLibrary::SigningLibrary(const std::string& path) {
    const std::string file = path.empty() ? defaultPath() : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("Biblioteca de assinatura não encontrada: " + file + (why ? std::string(" (") + why + ")" : ""));
    }
    sign_ = reinterpret_cast<SignFn>(dlsym(handle_, "fncAssinarXML"));
    if (!sign_) {
        dlclose(handle_);
        handle_ = nullptr;
        throw std::runtime_error("A biblioteca de assinatura " + file + " não exporta fncAssinarXML");
    }
}

SigningLibrary::~SigningLibrary() {
    // The library may have created Qt objects of its own; it stays loaded until exit.
}

SigningLibrary::Result SigningLibrary::sign(const std::string& fileBytes) {
    BelcoraStringList list{nullptr, 0};
    for (const std::string& line : splitLines(fileBytes)) {
        if (belcora_list_add(&list, line.c_str()) != 0) {
            belcora_list_clear(&list);
            throw std::runtime_error("Memória insuficiente");
        }
    }
    BelcoraText out{nullptr, 0};
    const int status = sign_(&list, &out);
    belcora_list_clear(&list);
    Result r;
    if (out.data) {
        r.text.assign(out.data, out.length);
        free(out.data);
    }
    if (status != BELCORA_S_OK)
        throw std::runtime_error("Falha na biblioteca de assinatura (fncAssinarXML)");
    r.signedOk = !(r.text.rfind("-1", 0) == 0 || r.text.rfind("-2", 0) == 0) && !r.text.empty();
    return r;
}

}  // namespace esocial::lottools
