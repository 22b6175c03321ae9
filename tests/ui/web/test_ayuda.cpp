/*
 * Checks how help and viewer addresses are built and filtered: the manual's default place,
 * MostrarAyuda's manual-plus-topic addresses and refusals, environment overrides, the superuser
 * rule for the viewer, and the schemes each check accepts. Opened addresses are read back, in call
 * order, from a CapturadorDeUrls's abiertas list. Each VariableDeEntorno changes one variable
 * until its scope ends, so a case set inside a loop body or braces is undone before the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

#include "capturador.h"
#include "impresion.h"
#include "ui/web/ayuda.h"

namespace {

// Sets (or, with no value, unsets) an environment variable for one test and
// restores it afterwards.
class VariableDeEntorno {
 public:
  // habia_ and anterior_ are read in the initializer list, before the body changes the variable;
  // habia_ is needed because an unset variable and one set to an empty value both read back as an
  // empty array.
  VariableDeEntorno(const char* nombre, const std::optional<QByteArray>& valor)
      : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), anterior_(qgetenv(nombre)) {
    if (valor) {
      qputenv(nombre, *valor);
    } else {
      qunsetenv(nombre);
    }
  }
  // Guards are destroyed in reverse order of creation, so two guards on the same variable unwind
  // back to the value from before the outer one.
  ~VariableDeEntorno() {
    if (habia_) {
      qputenv(nombre_, anterior_);
    } else {
      qunsetenv(nombre_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; every use here passes a string
  // literal.
  const char* nombre_;
  bool habia_;
  QByteArray anterior_;
};

// The refused schemes are listed too, so an address of those kinds that did get opened would show
// up in abiertas and fail the emptiness checks.
const QStringList kEsquemasCapturados = {"file",   "http",  "https",     "ftp",
                                         "mailto", "albor", "javascript"};

TEST(Ayuda, CadaTemaAbreElManualJuntoAlProgramaEnSuSeccion) {
  qunsetenv("ALBOR_URL_MANUAL");
  const QString manual =
      QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/manual.html")
          .toString(QUrl::FullyEncoded);
  ASSERT_EQ(albor::URLManual(), manual);
  // The build copies the manual there, so the default address is a real file.
  EXPECT_TRUE(QFileInfo::exists(QUrl(manual).toLocalFile()));

  // Every topic of the windows, and the empty one of the main window's "?".
  const QStringList temas = {"manualdelusuario",    "creditos", "",        "resultados",
                             "ubicaciongeografica", "carga",    "paneles", "baterias",
                             "parametrosgenerales", "sistema"};
  CapturadorDeUrls capturador(kEsquemasCapturados);
  // One call per topic, in order, so abiertas[i] belongs to temas[i]; the empty topic still gets
  // its "#", as the check on index 2 shows.
  for (const QString& tema : temas) albor::MostrarAyuda(tema);
  ASSERT_EQ(capturador.abiertas.size(), temas.size());
  for (qsizetype i = 0; i < temas.size(); ++i) {
    EXPECT_EQ(capturador.abiertas[i], manual + "#" + temas[i]);
  }
  EXPECT_TRUE(capturador.abiertas[2].endsWith("manual.html#"));
}

TEST(Ayuda, LasVariablesDeEntornoReemplazanLasDirecciones) {
  EXPECT_EQ(albor::URLMapa(), "albor://local/mapa.php");
  {
    VariableDeEntorno manual("ALBOR_URL_MANUAL", "https://albor.example/ayuda/manual.html");
    VariableDeEntorno mapa("ALBOR_URL_MAPA", "http://mapas.example/albor/mapa.php");
    EXPECT_EQ(albor::URLMapa(), "http://mapas.example/albor/mapa.php");
    CapturadorDeUrls capturador(kEsquemasCapturados);
    albor::MostrarAyuda("baterias");
    albor::MostrarAyuda("");
    EXPECT_EQ(capturador.abiertas, QStringList({"https://albor.example/ayuda/manual.html#baterias",
                                                "https://albor.example/ayuda/manual.html#"}));
  }
  // An empty variable counts as unset.
  VariableDeEntorno vacia("ALBOR_URL_MAPA", "");
  EXPECT_EQ(albor::URLMapa(), "albor://local/mapa.php");
}

TEST(Ayuda, SoloSeAbrenDireccionesHttpHttpsYFile) {
  // A manual address of any other kind opens nothing and says why.
  for (const char* direccion :
       {"ftp://albor.example/manual.html", "mailto:ayuda@albor.example", "javascript:alert(1)",
        "albor://local/manual.html", "manual.html"}) {
    // A relative "manual.html" has no scheme and is refused like the others; the message quotes
    // the variable's value as given.
    VariableDeEntorno manual("ALBOR_URL_MANUAL", direccion);
    CapturadorDeUrls capturador(kEsquemasCapturados);
    EXPECT_EQ(albor::MostrarAyuda("carga"),
              QString("No se puede abrir el manual: la dirección «%1» no es válida (se admiten "
                      "http, https y file; revise la variable ALBOR_URL_MANUAL).")
                  .arg(direccion));
    EXPECT_TRUE(capturador.abiertas.isEmpty()) << direccion;
  }
  {
    // A manual file that is missing is told, not handed to the desktop.
    VariableDeEntorno manual("ALBOR_URL_MANUAL", "file:///no/existe/manual.html");
    CapturadorDeUrls capturador(kEsquemasCapturados);
    // A file address passes the scheme check, but when it names no file the message gives the
    // local path instead of the address.
    EXPECT_EQ(albor::MostrarAyuda("carga"), "No se encuentra el manual «/no/existe/manual.html».");
    EXPECT_TRUE(capturador.abiertas.isEmpty());
  }
  // The scheme is matched without regard to case, and the opened address carries it in lower case;
  // an empty return means the manual was handed on.
  VariableDeEntorno manual("ALBOR_URL_MANUAL", "HTTP://albor.example/manual.html");
  CapturadorDeUrls capturador(kEsquemasCapturados);
  EXPECT_TRUE(albor::MostrarAyuda("carga").isEmpty());
  EXPECT_EQ(capturador.abiertas, QStringList({"http://albor.example/manual.html#carga"}));
}

// As the superuser the viewer starts only with its engine's sandbox turned
// off by whoever starts the program; otherwise the refusal says why.
TEST(Ayuda, ElVisorComoAdministradorSoloSinAislamiento) {
  const QString negativa = QStringLiteral(
      "El visor web del programa no funciona con la cuenta de administrador (root). Abra Albor "
      "con su cuenta de usuario.");
  // The third case's outcome depends on this, so the test holds both as root and as an ordinary
  // user.
  const bool administrador = ::geteuid() == 0;
  struct Caso {
    QByteArray banderas;
    bool sinAislamiento;
    bool puede;
  };
  // Either "--no-sandbox" among the engine flags or a set QTWEBENGINE_DISABLE_SANDBOX lets the
  // viewer run; with neither, only the superuser is refused.
  const Caso casos[] = {
      {"--no-sandbox --disable-gpu", false, true},
      {"--disable-gpu", true, true},
      {"--disable-gpu", false, !administrador},
  };
  for (const Caso& c : casos) {
    VariableDeEntorno banderas("QTWEBENGINE_CHROMIUM_FLAGS", c.banderas);
    VariableDeEntorno aislamiento("QTWEBENGINE_DISABLE_SANDBOX",
                                  c.sinAislamiento ? std::optional<QByteArray>("1") : std::nullopt);
    EXPECT_EQ(albor::ProblemaDelVisorWeb(), c.puede ? QString() : negativa) << c.banderas.data();
  }
}

TEST(Ayuda, ElVisorNavegaAdemasElEsquemaPropio) {
  struct Caso {
    const char* direccion;
    bool ayuda;
    bool visor;
  };
  // Help accepts http, https and file; the viewer also navigates the program's own albor scheme.
  // data:, about:blank and an empty address pass neither check.
  const Caso casos[] = {
      {"http://albor.example/a", true, true},
      {"https://albor.example/a", true, true},
      {"file:///usr/share/albor/manual.html#carga", true, true},
      {"albor://local/mapa.php?Latitud=-31.70000", false, true},
      {"ftp://albor.example/a", false, false},
      {"data:text/html,<p>x</p>", false, false},
      {"javascript:alert(1)", false, false},
      {"about:blank", false, false},
      {"", false, false},
  };
  for (const Caso& caso : casos) {
    const QUrl url(QString::fromUtf8(caso.direccion));
    EXPECT_EQ(albor::EsDireccionDeAyudaPermitida(url), caso.ayuda) << caso.direccion;
    EXPECT_EQ(albor::EsDireccionNavegable(url), caso.visor) << caso.direccion;
  }
}

}  // namespace
