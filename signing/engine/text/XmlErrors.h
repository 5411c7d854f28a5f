// Error classes of the engine's XML layer.
//
// Every failure inside the XML engine is reported as an exception derived from EBcXMLError.
// Callers that only need to know "the XML layer failed" catch EBcXMLError; callers that care
// about the kind of failure catch one of the descendants.  Messages are English and are given
// exactly as raised (UTF-8 octets); the error code is 0 for every error raised by the engine.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace esocial::engine {

// The library-wide error: a message text and an integer error code.
class EBcException : public std::exception {
public:
    explicit EBcException(std::string message, int errorCode = 0);
    const char* what() const noexcept override;
    const std::string& Message() const noexcept { return message_; }
    int ErrorCode() const noexcept { return errorCode_; }
    // The class name of the most derived error, e.g. "EXMLDOMSyntax".
    virtual const char* ClassName() const noexcept { return "EBcException"; }

private:
    std::string message_;
    int errorCode_;
};

#define ESOCIAL_ENGINE_DECLARE_ERROR(Name, Base)                                     \
    class Name : public Base {                                                       \
    public:                                                                          \
        explicit Name(std::string message) : Base(std::move(message)) {}             \
        const char* ClassName() const noexcept override { return #Name; }            \
    }

class EBcXMLError : public EBcException {
public:
    explicit EBcXMLError(std::string message) : EBcException(std::move(message), 0) {}
    const char* ClassName() const noexcept override { return "EBcXMLError"; }
};

ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLEncodingError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLDecryptionError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLEncryptionError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLEncryptedDataStructureError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLSecurityError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLAdESError, EBcXMLSecurityError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLTransformError, EBcXMLSecurityError);
ESOCIAL_ENGINE_DECLARE_ERROR(EBcXMLPathError, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMIndexSize, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMHierarchyRequest, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMWrongDocument, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMNotSupported, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMInUseAttribute, EBcXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMSyntax, EBcXMLError);

#undef ESOCIAL_ENGINE_DECLARE_ERROR

// Message texts raised by the text layer (kept here so tests and callers compare exactly).
inline constexpr const char* kMsgInvalidChar = "Invalid char";
inline constexpr const char* kMsgCodecUnexpectedEof = "TBcXMLCodec: unexpected end of file";
inline constexpr const char* kMsgStringCodecUnexpectedEof = "TBcXMLStringCodec: unexpected end of file";

}  // namespace esocial::engine
