// Texts in the user's language: the locale taken from the environment, the folder of the gettext
// catalogues, the toolkit's own text domain and a printf into a std::string for translated formats.
// Everything here may be called from any thread once the locale is set (which is done once, on the
// main thread, before other threads start).
#pragma once

#include <string>

namespace os {

// The gettext domain of the toolkit's own texts (its error and notice lines).
inline constexpr const char* TOOLKIT_TEXT_DOMAIN = "os-toolkit";

// Takes the locale from the environment (LC_ALL, LC_*, LANG) for everything but numbers, which
// stay in the C locale so that numbers read from or written to protocols and files keep their
// form. Then binds the program's own text domain to catalogue_directory() with UTF-8 texts and
// makes it the default domain, so that the program's gettext() calls find its catalogue.
void use_user_language(const char* programDomain);

// The folder that holds the catalogues (<language>/LC_MESSAGES/<domain>.mo): share/locale beside
// the folder of the running executable when that exists, so that a tree installed under any prefix
// or staged elsewhere (and the build tree) finds its own; else the folder the toolkit was
// configured with.
std::string catalogue_directory();

// msgid in the user's language from the toolkit's catalogue, or msgid itself when there is no
// translation (or no locale was taken from the environment).
const char* tr(const char* msgid) __attribute__((format_arg(1)));

// The printf-style format with its arguments, as a string; translated formats may reorder their
// arguments with %1$s.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace os
