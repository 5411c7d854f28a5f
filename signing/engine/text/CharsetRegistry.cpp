/*
 * Keeps one process-wide table that maps upper-cased encoding names to routines that create
 * character sets. A look-up first lists the built-in classes, so they claim their names before any
 * plug-in, and the first miss scans the plug-in folders once. LoadOne then runs a library's entry
 * point, which calls back into RegisterFromPlugin while the registry remembers which library is
 * loading. Sets from a library are wrapped in PluginCharset, which puts the C operation table
 * behind IPlCharset and passes bytes through the conversion buffer. Helpers that take a Registry&
 * expect its lock to be held already.
 */
#include "CharsetRegistry.h"

#include "CharsetPlugin.h"
#include "TableCharsets.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ESOCIAL_CHARSET_PLUGIN_DIR
// Used unless the build defines another folder; it must be absolute, because LoadFolderLocked
// ignores relative ones.
#define ESOCIAL_CHARSET_PLUGIN_DIR "/usr/local/lib/esocial/charsets"
#endif

namespace esocial::engine {

namespace {

std::string Upper(const std::string& s) {
    // The cast matters: std::toupper is undefined for negative values, which a plain char above
    // 0x7F can have.
    std::string u = s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

struct Record {
    TPlCharsetInfo info;
    TPlCreateCharsetRoutine create;
    void* library = nullptr;  // the plug-in that registered it
};

struct Registry {
    // Recursive because a plug-in's entry point runs under this lock and calls RegisterFromPlugin,
    // which locks again on the same thread.
    std::recursive_mutex lock;
    std::vector<const TPlCharsetClass*> classes;
    // Records are held by pointer so that the raw Record* in names and loadingRecords stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<Record>> records;
    std::map<std::string, Record*> names;         // upper-cased name -> record
    std::map<std::string, void*> libraries;       // plug-in file name -> handle
    bool builtinsListed = false;
    bool pluginsLoaded = false;
    // Non-null only while LoadOne runs an entry point; RegisterFromPlugin refuses calls at other
    // times.
    void* loadingLibrary = nullptr;               // the plug-in whose registration is running
    std::string loadingFile;
    // Lets LoadOne undo exactly this plug-in's registrations when its entry point fails.
    std::vector<Record*> loadingRecords;          // what that plug-in registered so far

    Registry() {
        for (const TPlCharsetClass* c : BuiltinCharsetClasses()) classes.push_back(c);
    }
};

Registry& TheRegistry() {
    // Never destroyed: plug-in sets may outlive static destruction order.
    static Registry* registry = new Registry();
    return *registry;
}

// Registers one set under every name of its list, or changes nothing. All names are checked before
// the first insertion, so with "x" taken, the list "y,x" is refused and "y" stays free.
bool RegisterLocked(Registry& r, const std::string& category, const std::string& description,
                    const std::string& names, TPlCreateCharsetRoutine create) {
    const std::vector<std::string> entries = SplitCommaText(names);
    if (entries.empty()) return false;
    for (const std::string& e : entries)
        if (r.names.count(Upper(e)) != 0) return false;
    auto record = std::make_unique<Record>();
    // The first entry becomes the canonical name in the spelling given. loadingFile is empty
    // outside a plug-in load, which marks the set as not coming from a library.
    record->info = {names, category, description, entries.front(), r.loadingFile};
    record->create = std::move(create);
    record->library = r.loadingLibrary;
    // A name repeated within the same list is harmless, since emplace ignores the second one and
    // both mean this record.
    for (const std::string& e : entries) r.names.emplace(Upper(e), record.get());
    r.records.push_back(std::move(record));
    if (r.loadingLibrary != nullptr) r.loadingRecords.push_back(r.records.back().get());
    return true;
}

void EnsureBuiltins(Registry& r) {
    if (r.builtinsListed) return;
    // Classes added after this point are registered by RegisterCharsetClass itself, because this
    // loop does not run again.
    r.builtinsListed = true;
    for (const TPlCharsetClass* cls : r.classes) {
        // The listing instance supplies only the names and texts and is dropped at the end of the
        // pass; real sets come from cls->Create(). The routine keeps the bare class pointer, so
        // the class object must outlive its record.
        std::unique_ptr<TPlCharset> listing = cls->CreateForListing(true);
        RegisterLocked(r, listing->GetCategory(), listing->GetDescription(), listing->GetNameList(),
                       [cls] { return cls->Create(); });
    }
}

// ---- plug-in sets behind the C interface ----

struct IoContext {
    TPlConvBuffer* buffer;
    TBcStream* stream;
    // Counts the bytes read in this call that have not been given back; it limits IoUngetBytes and
    // lets ConvertToUCS undo a failed read.
    int taken = 0;
};

int IoGetByte(void* context, unsigned char* byte) {
    auto* io = static_cast<IoContext*>(context);
    // Writing calls pass no stream, so a plug-in that reads during one sees the end of input.
    if (io->stream == nullptr) return 0;
    bool ok = false;
    *byte = io->buffer->GetByte(*io->stream, ok);
    if (ok) ++io->taken;
    return ok ? 1 : 0;
}

void IoUngetBytes(void* context, int count) {
    auto* io = static_cast<IoContext*>(context);
    // Limits a plug-in to the bytes it took in this call: with 3 taken, a request for 5 gives back
    // 3, and a negative count gives back none. Otherwise it could rewind into characters already
    // delivered.
    count = std::clamp(count, 0, io->taken);
    io->buffer->UngetBytes(count);
    io->taken -= count;
}

void IoPutBytes(void* context, const unsigned char* bytes, int count) {
    auto* io = static_cast<IoContext*>(context);
    if (count > 0) io->buffer->Put(bytes, count);
}

// Adapts one plug-in instance to the engine's interface. Optional operations fall back to the
// defaults named in the C header, while convert_from_ucs and convert_to_ucs are called without a
// test because RegisterFromPlugin's routine accepts only tables that have both.
class PluginCharset final : public TPlCharset {
public:
    PluginCharset(EsocialCharsetInstance instance, const TPlCharsetInfo& info) : instance_(instance), info_(info) {}
    ~PluginCharset() override {
        if (instance_.ops->destroy != nullptr) instance_.ops->destroy(instance_.instance);
    }
    // The wrapper owns the instance; a copy would call destroy on it twice.
    PluginCharset(const PluginCharset&) = delete;
    PluginCharset& operator=(const PluginCharset&) = delete;

    std::string GetNameList() override { return info_.Names; }
    std::string GetCategory() override { return info_.Category; }
    std::string GetDescription() override { return info_.Description; }
    const char* ClassName() const override { return "TPlPluginCharset"; }
    TPlCodePoint GetDefaultCharacter() override {
        return instance_.ops->default_character ? instance_.ops->default_character(instance_.instance) : '?';
    }
    void ResetState() override {
        TPlCharset::ResetState();
        if (instance_.ops->reset_state) instance_.ops->reset_state(instance_.instance);
    }
    int WriteByteOrderMark() override { return CallWriter(instance_.ops->write_byte_order_mark); }
    int WriteFinish() override { return CallWriter(instance_.ops->write_finish); }
    bool CanConvert(TPlCodePoint cp) override {
        return instance_.ops->can_convert ? instance_.ops->can_convert(instance_.instance, cp) != 0 : true;
    }
    int ConvertFromUCS(TPlCodePoint cp) override {
        IoContext ctx{buffer_, nullptr};
        const EsocialCharsetIo io = Io(ctx);
        return instance_.ops->convert_from_ucs(instance_.instance, &io, cp);
    }
    int ConvertToUCS(TBcStream& stream, TPlCodePoint& cp) override {
        IoContext ctx{buffer_, &stream};
        const EsocialCharsetIo io = Io(ctx);
        // Preset so that a plug-in that reports bytes but never stores a code point yields
        // kNoCharacter.
        uint32_t value = kNoCharacter;
        const int n = instance_.ops->convert_to_ucs(instance_.instance, &io, &value);
        // A failed read must leave the buffer where it was, so that the same bytes can be tried
        // again. If a plug-in took 3 bytes, gave back 1 and returned 0, taken is 2 and those 2 are
        // given back here.
        if (n <= 0) {
            // Whatever the plug-in took and did not give back is given back here.
            buffer_->UngetBytes(ctx.taken);
            cp = kNoCharacter;
            return 0;
        }
        // The plug-in interface says "no character" with 0xFFFF.
        cp = value == 0xFFFF ? kNothing : value;
        return n;
    }

private:
    // The returned table points at ctx, so it is valid only as long as the caller's local context.
    static EsocialCharsetIo Io(IoContext& ctx) { return {&ctx, IoGetByte, IoUngetBytes, IoPutBytes}; }
    int CallWriter(int (*fn)(void*, const EsocialCharsetIo*)) {
        if (fn == nullptr) return 0;
        IoContext ctx{buffer_, nullptr};
        const EsocialCharsetIo io = Io(ctx);
        return fn(instance_.instance, &io);
    }
    EsocialCharsetInstance instance_;
    TPlCharsetInfo info_;
};

int RegisterFromPlugin(const char* category, const char* description, const char* names, void* handle,
                       EsocialCharsetCreateFn create) {
    if (names == nullptr || create == nullptr) return 0;
    Registry& r = TheRegistry();
    // A call from another thread waits here until the load is over, then finds loadingLibrary null
    // and is refused.
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (r.loadingLibrary == nullptr) return 0;  // only during a plug-in's registration call
    TPlCharsetInfo info{names, category ? category : "", description ? description : "", "", r.loadingFile};
    const std::vector<std::string> entries = SplitCommaText(names);
    if (!entries.empty()) info.Name = entries.front();
    // Runs at every creation, not at registration, so a bad operation table shows up only when a
    // set is requested; the caller then gets nullptr. The texts are captured as copies, so the
    // plug-in need not keep its strings after registering.
    auto routine = [create, handle, info]() -> IPlCharsetPtr {
        EsocialCharsetInstance instance{nullptr, nullptr};
        // struct_size is tested before the conversion entries are read, because a shorter table
        // may not contain them.
        if (create(handle, &instance) != 0 || instance.ops == nullptr ||
            instance.ops->struct_size < sizeof(EsocialCharsetOps) || instance.ops->convert_from_ucs == nullptr ||
            instance.ops->convert_to_ucs == nullptr) {
            if (instance.ops != nullptr && instance.ops->destroy != nullptr) instance.ops->destroy(instance.instance);
            return nullptr;
        }
        return std::make_unique<PluginCharset>(instance, info);
    };
    return RegisterLocked(r, info.Category, info.Description, names, routine) ? 1 : 0;
}

// A plug-in file or its folder is trusted only when it belongs to root or to us and neither
// group nor others may write it (so nobody else can put or swap a library there).
bool Trusted(const struct stat& st) {
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Checks, maps and registers one library, returning true only when it stays loaded. A kept library
// is not closed again, since its records hold function pointers into it.
bool LoadOne(Registry& r, const std::string& folder, const std::string& file) {
    const std::string path = folder + file;
    // O_NOFOLLOW makes a symbolic link under this name fail to open, and the checks below use the
    // open descriptor rather than the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !Trusted(st)) {
        ::close(fd);
        return false;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a conversion;
    // RTLD_LOCAL keeps the plug-in's symbols from being used to resolve later libraries.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The library mapped must be the file just checked.
    bool same = false;
    if (handle != nullptr) {
        struct link_map* map = nullptr;
        struct stat loaded {};
        // dlopen opened the path a second time, so device and inode are compared with the first
        // file. The descriptor stays open until this is done, which keeps its inode number from
        // being reused.
        same = ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
               ::stat(map->l_name, &loaded) == 0 && loaded.st_dev == st.st_dev && loaded.st_ino == st.st_ino;
    }
    ::close(fd);
    if (handle == nullptr) return false;
    auto entry = reinterpret_cast<EsocialRegisterCharsetLibraryFn>(::dlsym(handle, ESOCIAL_CHARSET_PLUGIN_EXPORT));
    if (!same || entry == nullptr) {
        ::dlclose(handle);
        return false;
    }
    static const EsocialCharsetHost host{ESOCIAL_CHARSET_PLUGIN_VERSION, sizeof(EsocialCharsetHost), RegisterFromPlugin};
    r.loadingLibrary = handle;
    r.loadingFile = file;
    r.loadingRecords.clear();
    // Starts as failure; an exception from the entry point is also counted as one, so the loading
    // state below is always reset.
    int result = 1;
    try {
        result = entry(&host);
    } catch (...) {
        result = 1;
    }
    r.loadingLibrary = nullptr;
    r.loadingFile.clear();
    std::vector<Record*> added;
    added.swap(r.loadingRecords);
    // Loading the same folder twice ends here too: all its names are taken, nothing is added, and
    // dlclose only drops the extra reference.
    if (result != 0 || added.empty()) {
        // Failed or registered nothing: forget what it registered and unload it.
        auto mine = [&added](const Record* rec) { return std::find(added.begin(), added.end(), rec) != added.end(); };
        // Names go first because they point at the records, and both go before dlclose because the
        // records' routines call into the library.
        for (auto it = r.names.begin(); it != r.names.end();) it = mine(it->second) ? r.names.erase(it) : std::next(it);
        std::erase_if(r.records, [&mine](const std::unique_ptr<Record>& rec) { return mine(rec.get()); });
        ::dlclose(handle);
        return false;
    }
    r.libraries.emplace(file, handle);  // a file name already recorded stays as it was
    return true;
}

int LoadFolderLocked(Registry& r, std::string folder) {
    // Only absolute folders: a relative one would name a folder under the current directory.
    if (folder.empty() || folder.front() != '/') return 0;
    if (folder.back() != '/') folder += '/';
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !Trusted(st)) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> files;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // The length test leaves out a file called just ".chl"; the suffix comparison is
        // case-sensitive.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".chl") == 0) files.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no fixed order, and the first registration of a name wins, so sorting makes
    // the winner the same on every run.
    std::sort(files.begin(), files.end());
    int kept = 0;
    for (const std::string& f : files)
        if (LoadOne(r, folder, f)) ++kept;
    return kept;
}

Record* Find(Registry& r, const std::string& name) {
    EnsureBuiltins(r);
    auto it = r.names.find(Upper(name));
    if (it != r.names.end()) return it->second;
    if (!r.pluginsLoaded) {
        // Set before the scan and never reset, so later misses cost one map look-up even if no
        // plug-in was found.
        r.pluginsLoaded = true;
        for (const std::string& folder : CharsetLibraryFolders()) LoadFolderLocked(r, folder);
        it = r.names.find(Upper(name));
        if (it != r.names.end()) return it->second;
    }
    return nullptr;
}

}  // namespace

// Each pass takes one entry and the comma after it. The text a, "b c",,d gives "a", "b c", an
// empty entry and "d", while a trailing comma adds nothing because the loop ends there.
std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = text.size();
    // Control characters count as blanks; the unsigned cast keeps bytes above 0x7F from comparing
    // as negative and being dropped.
    auto blank = [&](size_t k) { return static_cast<unsigned char>(text[k]) <= ' '; };
    while (i < n && blank(i)) ++i;
    while (i < n) {
        std::string entry;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote inside quotes stands for one quote character. A missing
                    // closing quote lets the entry run to the end of the text.
                    if (i + 1 < n && text[i + 1] == '"') {
                        entry += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            while (i < n && text[i] != ',' && !blank(i)) entry += text[i++];
        }
        out.push_back(entry);
        while (i < n && blank(i)) ++i;
        if (i < n && text[i] == ',') {
            ++i;
            while (i < n && blank(i)) ++i;
        }
    }
    return out;
}

std::vector<std::string> CharsetLibraryFolders() {
    std::vector<std::string> folders;
    char buf[4096];
    const ssize_t len = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (len > 0) {
        // readlink does not zero-terminate its result, so the length is passed explicitly.
        std::string exe(buf, static_cast<size_t>(len));
        const size_t slash = exe.rfind('/');
        // The slash is kept: "/opt/app/run" gives "/opt/app/".
        if (slash != std::string::npos) folders.push_back(exe.substr(0, slash + 1));
    }
    folders.emplace_back(ESOCIAL_CHARSET_PLUGIN_DIR);
    return folders;
}

int LoadCharsetLibraries(const std::string& folder) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    EnsureBuiltins(r);
    return LoadFolderLocked(r, folder);
}

IPlCharsetPtr TryCreateCharsetByName(const std::string& name) {
    TPlCreateCharsetRoutine create;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::recursive_mutex> guard(r.lock);
        Record* rec = Find(r, name);
        if (rec == nullptr) return nullptr;
        // The routine is copied so that it can run after the lock is released; creating a set then
        // does not block other look-ups.
        create = rec->create;
    }
    return create();
}

IPlCharsetPtr CreateCharsetByName(const std::string& name) {
    IPlCharsetPtr set = TryCreateCharsetByName(name);
    // The fallback also covers a registered plug-in set whose creation failed, not only unknown
    // names.
    if (set == nullptr) set = std::make_unique<TPlISO_8859_1>();
    return set;
}

bool IsKnownCharsetName(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // Like every look-up here, a miss may load the plug-ins.
    return Find(r, name) != nullptr;
}

std::string GetCanonicalCharsetName(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    Record* rec = Find(r, name);
    return rec != nullptr ? rec->info.Name : "iso-8859-1";
}

std::string GetSystemCharsetName() { return GetCanonicalCharsetName("1252"); }

bool RegisterCharset(const std::string& category, const std::string& description, const std::string& names,
                     TPlCreateCharsetRoutine create) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // Built-ins are listed first, so a caller cannot take one of their names by registering early.
    EnsureBuiltins(r);
    return RegisterLocked(r, category, description, names, std::move(create));
}

void RegisterCharsetClass(const TPlCharsetClass* cls) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (std::find(r.classes.begin(), r.classes.end(), cls) != r.classes.end()) return;
    r.classes.push_back(cls);
    // Before the first listing, adding to classes is enough, as EnsureBuiltins will register it;
    // afterwards it has to be done here.
    if (r.builtinsListed) {
        std::unique_ptr<TPlCharset> listing = cls->CreateForListing(true);
        RegisterLocked(r, listing->GetCategory(), listing->GetDescription(), listing->GetNameList(),
                       [cls] { return cls->Create(); });
    }
}

void UnregisterCharsetClass(const TPlCharsetClass* cls) {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    auto it = std::find(r.classes.begin(), r.classes.end(), cls);
    // Class data is released only for a class still in the list, so a repeated call does nothing.
    if (it == r.classes.end()) return;
    cls->ReleaseClassData();
    r.classes.erase(it);
}

std::vector<const TPlCharsetClass*> RegisteredCharsetClasses() {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    return r.classes;
}

std::vector<TPlCharsetInfo> ListCharsets() {
    Registry& r = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // Plug-ins appear only if an earlier miss or LoadCharsetLibraries loaded them; listing does
    // not scan the folders.
    EnsureBuiltins(r);
    std::vector<TPlCharsetInfo> out;
    for (const auto& rec : r.records) out.push_back(rec->info);
    return out;
}

}  // namespace esocial::engine
