// Error classes of the engine's XML layer.
//
// Every failure inside the XML engine is reported as an exception derived from EElXMLError.
// Callers that only need to know "the XML layer failed" catch EElXMLError; callers that care
// about the kind of failure catch one of the descendants.  Messages are English and are given
// exactly as raised (UTF-8 octets); the error code is 0 for every error raised by the engine.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace esocial::engine {

// The library-wide error: a message text and an integer error code.
class EElException : public std::exception {
public:
    explicit EElException(std::string message, int errorCode = 0);
    const char* what() const noexcept override;
    const std::string& Message() const noexcept { return message_; }
    int ErrorCode() const noexcept { return errorCode_; }
    // The class name of the most derived error, e.g. "EXMLDOMSyntax".
    virtual const char* ClassName() const noexcept { return "EElException"; }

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

class EElXMLError : public EElException {
public:
    explicit EElXMLError(std::string message) : EElException(std::move(message), 0) {}
    const char* ClassName() const noexcept override { return "EElXMLError"; }
};

ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLEncodingError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLDecryptionError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLEncryptionError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLEncryptedDataStructureError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLSecurityError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLAdESError, EElXMLSecurityError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLTransformError, EElXMLSecurityError);
ESOCIAL_ENGINE_DECLARE_ERROR(EElXMLPathError, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMIndexSize, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMHierarchyRequest, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMWrongDocument, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMNotSupported, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMInUseAttribute, EElXMLError);
ESOCIAL_ENGINE_DECLARE_ERROR(EXMLDOMSyntax, EElXMLError);

#undef ESOCIAL_ENGINE_DECLARE_ERROR

// Message texts raised by the text layer (kept here so tests and callers compare exactly).
inline constexpr const char* kMsgInvalidChar = "Invalid char";
inline constexpr const char* kMsgCodecUnexpectedEof = "TElXMLCodec: unexpected end of file";
inline constexpr const char* kMsgStringCodecUnexpectedEof = "TElXMLStringCodec: unexpected end of file";

}  // namespace esocial::engine
