// The imported sites of the user: each a site folder under the user's data
// folder (the XDG data home, ~/.local/share/Albor/sitios/<name>), chosen in
// the location dialog and named in the scenario file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace albor {

// Where the user's site folders are kept; created when a site is imported.
std::filesystem::path CarpetaDeSitios();

// The folder of the site named `nombre`.
std::filesystem::path CarpetaDelSitio(const std::string& nombre);

// Whether the site named `nombre` is kept and was made from a measured
// series (so its measured years can be replayed); false for an empty name
// or a folder that cannot be read.
bool EsSitioDeSerieMedida(const std::string& nombre);

// The names of the site folders kept, sorted; a folder without its site file
// (an import cut short) is not one.
std::vector<std::string> SitiosImportados();

// A site's name as a folder name: letters, digits, blanks, '-', '_' and '.'
// kept (no leading '.'), anything else replaced by '_'; empty stays empty.
std::string NombreDeCarpetaDeSitio(const std::string& nombre);

}  // namespace albor
