// Where a program of Albor finds itself and the files it reads at run time.
#pragma once

#include <filesystem>
#include <string>

namespace albor {

// Folder of the running executable, without a trailing separator.
std::string DirectorioDelPrograma();

// The one place that decides where the files read at run time lie: the four
// site data files, the map picture and the user manual. Beside the program
// when adatos is there (a program in the build folder), else in the installed
// data folder <program folder>/../share/albor when adatos is there; with
// neither, the program's folder, so that the error of the first file opened
// names a folder the user can act on.
std::filesystem::path CarpetaDeDatos(const std::filesystem::path& carpetaDelPrograma);
// The same for the running executable.
std::string CarpetaDeDatos();

}  // namespace albor
