#pragma once
// The error every reader and writer of the planner's own files throws.

#include <stdexcept>
#include <string>

// An input/output failure on one file. FileName is the ANSI name the caller
// used; what() is "<name in UTF-8>: <reason>".
class EInOutError : public std::runtime_error {
public:
    // Reason taken from the system's text for ErrorCode (an errno value).
    EInOutError(const std::string& FileName, int ErrorCode);
    // A reason of our own (e.g. a file too short); ErrorCode is 0.
    EInOutError(const std::string& FileName, const std::string& Reason);

    const std::string FileName;
    const std::string Reason;
    const int ErrorCode;

private:
    EInOutError(const std::string& FileName, const std::string& Reason, int ErrorCode);
};
