#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Decodes "%XX" escapes ("%C3%A9" gives "é"). A '%' not followed by two hexadecimal digits is
// kept as it stands; '+' is kept (addresses, not form fields).
std::string PercentDecode(std::string_view text);

// True when every character is unreserved, reserved or part of a "%XX" escape: nothing that
// must be encoded (spaces, non-ASCII bytes, quotes) appears raw.
bool IsPercentEncoded(std::string_view text);

}  // namespace Platform
