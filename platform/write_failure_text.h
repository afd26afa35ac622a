// The sentence that names why a file was not written, in German and in
// English, for the messages of the saves and of the open that puts an
// interrupted save's old contents back.
#pragma once

#include <string>
#include <utility>

#include "platform/file_system_calls.h"

namespace kvx {

// The sentence naming the cause of `error` for the file `name` (German,
// English): the file read-only, the folder read-only, no permission, the
// disk full, the file or its folder gone, the file held by another
// program; for a cause none names the log text in brackets; empty for
// none at all. A writer's refusal (Refused) is its own text, which the
// caller shows as it is.
std::pair<std::string, std::string> WriteFailureSentences(const std::string& name, const TWriteError& error);

}  // namespace kvx
