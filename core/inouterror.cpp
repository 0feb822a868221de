/*
 * Builds an I/O error whose message joins the file name's UTF-8 text and a reason, which is either
 * an errno code's system text or a given text.
 */
#include "core/inouterror.h"

#include "lib/paths.h"

#include <system_error>

EInOutError::EInOutError(const std::string& Name, int Code)
    : EInOutError(Name, std::generic_category().message(Code), Code) {}

EInOutError::EInOutError(const std::string& Name, const std::string& Why)
    : EInOutError(Name, Why, 0) {}

EInOutError::EInOutError(const std::string& Name, const std::string& Why, int Code)
    : std::runtime_error(FileNameText(Name) + ": " + Why), FileName(Name), Reason(Why),
      ErrorCode(Code) {}
