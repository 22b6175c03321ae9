#include "ui/logica/ajustes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "comun/carpeta_temporal.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

// The user's folder first, then each system folder, each with the
// application's file and the organization's.
TEST(Ajustes, ArchivosQueSeLeen) {
  setenv("XDG_CONFIG_HOME", "/u/conf", 1);
  setenv("XDG_CONFIG_DIRS", "/s1:/s2", 1);
  const auto archivos = ArchivosDeAjustes("Org", "App");
  std::vector<std::pair<std::string, bool>> vistos;
  for (const auto& a : archivos) vistos.emplace_back(a.Ruta, a.DelSistema);
  EXPECT_EQ(vistos, (std::vector<std::pair<std::string, bool>>{{"/u/conf/Org/App.conf", false},
                                                               {"/u/conf/Org.conf", false},
                                                               {"/s1/Org/App.conf", true},
                                                               {"/s1/Org.conf", true},
                                                               {"/s2/Org/App.conf", true},
                                                               {"/s2/Org.conf", true}}));
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CONFIG_DIRS");
  setenv("HOME", "/casa", 1);
  const auto porOmision = ArchivosDeAjustes("Org", "App");
  EXPECT_EQ(porOmision.front().Ruta, "/casa/.config/Org/App.conf");
  EXPECT_EQ(porOmision.back().Ruta, "/etc/xdg/Org.conf");
}

// A FIFO or a folder in place of a settings file is found and told; a
// regular file or a missing one is not.
TEST(Ajustes, LosQueNoSonArchivosComunes) {
  pruebas::CarpetaTemporal c;
  fs::create_directory(c / "Org");
  ASSERT_EQ(mkfifo((c / "Org/App.conf").c_str(), 0600), 0);
  std::ofstream(c / "Org.conf") << "[General]\n";
  fs::create_directory(c / "sistema");
  fs::create_directory(c / "sistema/Org.conf");
  const std::vector<TArchivoDeAjustes> archivos{{c / "Org/App.conf", false},
                                                {c / "Org.conf", false},
                                                {c / "sistema/Org/App.conf", true},
                                                {c / "sistema/Org.conf", true}};
  const auto raros = AjustesNoRegulares(archivos);
  ASSERT_EQ(raros.size(), 2u);
  EXPECT_EQ(MensajeDeAjusteNoRegular(raros[0]),
            "El archivo de configuración «" + (c / "Org/App.conf") +
                "» es una tubería (FIFO), no un archivo común: se ignora, y la configuración de "
                "esta sesión no se guardará");
  EXPECT_EQ(MensajeDeAjusteNoRegular(raros[1]),
            "El archivo de configuración «" + (c / "sistema/Org.conf") +
                "» es una carpeta, no un archivo común: se ignora, y la configuración del "
                "sistema no se usará");
}

}  // namespace
}  // namespace albor
