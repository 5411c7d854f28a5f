// The registry that turns an encoding name ("utf-8", "windows-1252", ...) into a character set.
//
// Built-in sets are registered on the first look-up.  Plug-in libraries ("*.chl") are loaded
// only when a look-up misses every registered name, only from the running program's folder and
// from the installed plug-in folder, and only when the file belongs to root or to the user and is
// not writable by group or others.  Names are compared without regard to case; the first
// registration of a name wins.
#pragma once

#include "Charset.h"

#include <functional>
#include <string>
#include <vector>

namespace esocial::engine {

using TPlCreateCharsetRoutine = std::function<IPlCharsetPtr()>;

struct TPlCharsetInfo {
    std::string Names;        // the name list as registered
    std::string Category;
    std::string Description;
    std::string Name;         // first entry of the list, as written
    std::string LibraryFile;  // plug-in file name; empty for built-in sets
};

// A set for the name; a name no set registered gives ISO-8859-1.
IPlCharsetPtr CreateCharsetByName(const std::string& name);
// A set for the name, or nullptr when no set answers to it.
IPlCharsetPtr TryCreateCharsetByName(const std::string& name);
bool IsKnownCharsetName(const std::string& name);
// The canonical name of the set registered for the name, or "iso-8859-1".
std::string GetCanonicalCharsetName(const std::string& name);
// The set of the 8-bit texts of this system (code page 1252): "windows-1252".
std::string GetSystemCharsetName();

// Register a set under a comma-separated name list.  Returns false (and changes nothing) when
// the list holds no name or a name that is already taken.
bool RegisterCharset(const std::string& category, const std::string& description, const std::string& names,
                     TPlCreateCharsetRoutine create);

void RegisterCharsetClass(const TPlCharsetClass* cls);
void UnregisterCharsetClass(const TPlCharsetClass* cls);
std::vector<const TPlCharsetClass*> RegisteredCharsetClasses();

// Every registered set in registration order.
std::vector<TPlCharsetInfo> ListCharsets();

// Load the plug-ins of one folder (with the file checks above); returns how many were kept.
int LoadCharsetLibraries(const std::string& folder);
// The folders searched on a miss, in order.
std::vector<std::string> CharsetLibraryFolders();

// Splits a name list: entries separated by commas or blanks, double quotes keep blanks, blanks
// around entries dropped, an empty entry between two commas kept.
std::vector<std::string> SplitCommaText(const std::string& text);

}  // namespace esocial::engine
