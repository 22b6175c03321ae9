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

// The name a file is written under, beside its final name, until it is
// whole: "<final name>.parcial-<pid>".
std::filesystem::path RutaProvisional(const std::filesystem::path& definitivo);
// The name to show the user for a file being written: the final name of a
// provisional one (which nobody is meant to see), else the file's own.
std::filesystem::path RutaVisible(const std::filesystem::path& ruta);

// Checks made before a long run, so that a folder or file it cannot use
// fails at once and costs nothing. Each fails with an EntradaSalida error
// "<que> '<ruta>' no se puede usar: <reason>", `que` being how the user
// knows the place ("La carpeta de datos", "La carpeta de las series"...).
//
// A folder that exists.
void VerificarCarpeta(const std::filesystem::path& carpeta, const std::string& que);
// A folder that exists and in which the program may create files.
void VerificarCarpetaEscribible(const std::filesystem::path& carpeta, const std::string& que);
// A file that is missing (to be created) or a regular file the program may
// write; its folder is checked apart.
void VerificarArchivoEscribible(const std::filesystem::path& archivo, const std::string& que);

}  // namespace albor
