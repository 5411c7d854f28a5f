/*
 * Stores the message and code of the library-wide error and hands the text out through what().
 */
#include "XmlErrors.h"

#include <utility>

namespace esocial::engine {

EBcException::EBcException(std::string message, int errorCode)
    : message_(std::move(message)), errorCode_(errorCode) {}

const char* EBcException::what() const noexcept { return message_.c_str(); }

}  // namespace esocial::engine
