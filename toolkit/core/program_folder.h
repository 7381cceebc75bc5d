// The folder of the running executable, from which the toolkit finds the files a program brings
// along (its catalogues, its display backends) wherever the program was installed or staged.
#pragma once

#include <filesystem>

namespace os {

// The folder that holds the running executable; empty when the system does not say.
std::filesystem::path program_folder();

}  // namespace os
