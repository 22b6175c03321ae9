// The site folder's files: writing them as text and reading them back.
#include "solar/datossitio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "numeric/archivoregular.h"
#include "numeric/errores.h"
#include "solar/carpetasitio.h"
#include "solar/lectorjson.h"

namespace albor {

namespace {

// What "formato" says in every sitio.json this program writes; a later
// layout will say another version and be refused here, not misread.
constexpr const char* VersionDelFormato = "albor-sitio 1";

// The largest file of a site folder read [bytes]: a century of days stays
// far below it.
constexpr std::size_t BytesMaximos = 256u * 1024u * 1024u;

constexpr int CamposPorDia = 5 + 24 + 24;

// The shortest text that reads back to the same value.
template <class T>
void AgregarNumero(std::string& t, T v) {
  char texto[64];
  const auto r = std::to_chars(texto, texto + sizeof texto, v);
  t.append(texto, r.ptr);
}

std::string TextoJson(const std::string& s) {
  std::string t = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': t += "\\\""; break;
      case '\\': t += "\\\\"; break;
      case '\n': t += "\\n"; break;
      case '\r': t += "\\r"; break;
      case '\t': t += "\\t"; break;
      default:
        // Other control characters have no place in a name: a blank.
        t += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return t + "\"";
}

const char* TextoDeOrigen(OrigenDelSitio o) {
  return o == OrigenDelSitio::SerieMedida ? "serie medida" : "valores mensuales";
}

std::string Leer(const std::filesystem::path& ruta) {
  TArchivoRegular archivo(ruta);
  if (!archivo.Abierto()) throw archivo.Error();
  std::string texto;
  if (!archivo.Leer(texto, BytesMaximos + 1)) throw archivo.Error();
  if (texto.size() > BytesMaximos) {
    throw ErrorAlbor(ruta.string() + ": el archivo es demasiado grande",
                     ClaseDeError::EntradaSalida);
  }
  return texto;
}

// The members of sitio.json, each refused with the place it is (or of the
// object that lacks it).
class TLectorDeSitio {
 public:
  TLectorDeSitio(const LectorJson& lector) : lector_(lector) {}

  const NodoJson& Miembro(const NodoJson& objeto, const char* clave) const {
    if (objeto.Clase != NodoJson::Tipo::Objeto) Falla(objeto, "se esperaba un objeto");
    const NodoJson* n = objeto.Miembro(clave);
    if (n == nullptr) Falla(objeto, std::string("falta el campo «") + clave + "»");
    return *n;
  }
  double Numero(const NodoJson& objeto, const char* clave) const {
    const NodoJson& n = Miembro(objeto, clave);
    if (n.Clase != NodoJson::Tipo::Numero) {
      Falla(n, std::string("el campo «") + clave + "» debe ser un número");
    }
    return n.Valor;
  }
  double NumeroONulo(const NodoJson& objeto, const char* clave) const {
    const NodoJson& n = Miembro(objeto, clave);
    return n.Clase == NodoJson::Tipo::Nulo ? SinDato : Numero(objeto, clave);
  }
  double NumeroEntre(const NodoJson& objeto, const char* clave, double desde, double hasta) const {
    const double v = Numero(objeto, clave);
    if (v < desde || v > hasta) {
      Falla(Miembro(objeto, clave), std::string("el campo «") + clave + "» está fuera de rango");
    }
    return v;
  }
  int Entero(const NodoJson& n, const char* clave) const {
    if (n.Clase != NodoJson::Tipo::Numero || n.Valor != std::floor(n.Valor) ||
        std::abs(n.Valor) > 1e9) {
      Falla(n, std::string("el campo «") + clave + "» debe ser un número entero");
    }
    return static_cast<int>(n.Valor);
  }
  std::string Texto(const NodoJson& n, const char* clave) const {
    if (n.Clase != NodoJson::Tipo::Texto) {
      Falla(n, std::string("el campo «") + clave + "» debe ser un texto");
    }
    return n.Texto;
  }
  std::string Texto(const NodoJson& objeto, const char* clave, int) const {
    return Texto(Miembro(objeto, clave), clave);
  }
  bool Logico(const NodoJson& objeto, const char* clave) const {
    const NodoJson& n = Miembro(objeto, clave);
    if (n.Clase != NodoJson::Tipo::Logico) {
      Falla(n, std::string("el campo «") + clave + "» debe ser true o false");
    }
    return n.Valor != 0.0;
  }
  const std::vector<NodoJson>& Lista(const NodoJson& objeto, const char* clave,
                                     std::size_t tamanio = 0) const {
    const NodoJson& n = Miembro(objeto, clave);
    if (n.Clase != NodoJson::Tipo::Lista) {
      Falla(n, std::string("el campo «") + clave + "» debe ser una lista");
    }
    if (tamanio > 0 && n.Elementos.size() != tamanio) {
      Falla(n, std::string("el campo «") + clave + "» debe tener " + std::to_string(tamanio) +
                   " elementos");
    }
    return n.Elementos;
  }

  [[noreturn]] void Falla(const NodoJson& n, const std::string& que) const {
    throw ErrorAlbor(lector_.LugarDe(n.Posicion) + que, ClaseDeError::Conversion);
  }

 private:
  const LectorJson& lector_;
};

std::string CabeceraDeDias() {
  std::string t = "año,mes,día,KT,H";
  for (const char letra : {'G', 'D'}) {
    for (int h = 0; h < 24; ++h) {
      t += ',';
      t += letra;
      t += static_cast<char>('0' + h / 10);
      t += static_cast<char>('0' + h % 10);
    }
  }
  return t;
}

// The library's lines: each a date, KT, H and the hourly values.
std::vector<DiaDelSitio> LeerDias(const std::string& texto, const std::string& ruta) {
  std::vector<DiaDelSitio> dias;
  std::size_t inicio = 0;
  int linea = 0;
  const std::string cabecera = CabeceraDeDias();
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string::npos) fin = texto.size();
    std::string_view l(texto.data() + inicio, fin - inicio);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    inicio = fin + 1;
    ++linea;
    const std::string lugar = ruta + ", línea " + std::to_string(linea);
    if (linea == 1) {
      if (l != cabecera) {
        throw ErrorAlbor(lugar + ": cabecera desconocida; se esperaba «" +
                             cabecera.substr(0, cabecera.find("G00") + 3) + "…»",
                         ClaseDeError::Conversion);
      }
      continue;
    }
    if (l.empty() && inicio >= texto.size()) break;
    DiaDelSitio d;
    int campo = 0;
    std::size_t i = 0;
    while (true) {
      if (campo >= CamposPorDia) {
        ++campo;
        break;
      }
      const std::size_t coma = std::min(l.find(',', i), l.size());
      const std::string_view valor = l.substr(i, coma - i);
      const char* a = valor.data();
      const char* b = valor.data() + valor.size();
      std::from_chars_result r{};
      double doble = 0.0;
      float simple = 0.0f;
      int entero = 0;
      if (campo < 3) {
        r = std::from_chars(a, b, entero);
      } else if (campo < 5) {
        r = std::from_chars(a, b, doble);
      } else {
        r = std::from_chars(a, b, simple);
      }
      if (valor.empty() || r.ec != std::errc() || r.ptr != b ||
          (campo >= 3 && campo < 5 ? !std::isfinite(doble) : !std::isfinite(simple))) {
        throw ErrorAlbor(lugar + ", columna " + std::to_string(i + 1) + ": «" + std::string(valor) +
                             "» no es un número",
                         ClaseDeError::Conversion);
      }
      // KT, H and the hours are irradiation: a negative one would draw
      // negative days.
      if (campo >= 3 && (campo < 5 ? doble < 0.0 : simple < 0.0f)) {
        throw ErrorAlbor(lugar + ", columna " + std::to_string(i + 1) + ": «" + std::string(valor) +
                             "» no puede ser negativo",
                         ClaseDeError::Conversion);
      }
      switch (campo) {
        case 0: d.Anio = entero; break;
        case 1: d.Mes = entero; break;
        case 2: d.Dia = entero; break;
        case 3: d.KT = doble; break;
        case 4: d.H = doble; break;
        default:
          (campo < 5 + 24 ? d.Global[static_cast<std::size_t>(campo - 5)]
                          : d.Difusa[static_cast<std::size_t>(campo - 5 - 24)]) = simple;
      }
      ++campo;
      if (coma >= l.size()) break;
      i = coma + 1;
    }
    if (campo != CamposPorDia) {
      throw ErrorAlbor(lugar + ": se esperaban " + std::to_string(CamposPorDia) + " campos y hay " +
                           std::to_string(1 + std::count(l.begin(), l.end(), ',')),
                       ClaseDeError::Conversion);
    }
    if (d.Mes < 1 || d.Mes > 12 || d.Dia < 1 || d.Dia > 31 || d.Anio < 0 || d.Anio > 9999) {
      throw ErrorAlbor(lugar + ": fecha no válida", ClaseDeError::Conversion);
    }
    dias.push_back(d);
  }
  if (linea == 0) {
    throw ErrorAlbor(ruta + ", línea 1: cabecera desconocida; se esperaba «" +
                         cabecera.substr(0, cabecera.find("G00") + 3) + "…»",
                     ClaseDeError::Conversion);
  }
  return dias;
}

}  // namespace

std::string TextoDeSitioJson(const DatosSitio& d) {
  std::string t = "{\n  \"formato\": " + TextoJson(VersionDelFormato) + ",\n";
  t += "  \"nombre\": " + TextoJson(d.Nombre) + ",\n";
  const auto numero = [&t](const char* clave, double v) {
    t += std::string("  \"") + clave + "\": ";
    if (std::isfinite(v)) {
      AgregarNumero(t, v);
    } else {
      t += "null";
    }
    t += ",\n";
  };
  numero("latitud", d.Latitud);
  numero("longitud", d.Longitud);
  numero("elevacion", d.Elevacion);
  numero("zona_horaria", d.ZonaHoraria);
  t += std::string("  \"origen\": ") + TextoJson(TextoDeOrigen(d.Origen)) + ",\n";
  t += "  \"archivos\": [";
  for (std::size_t i = 0; i < d.Archivos.size(); ++i) {
    t += i == 0 ? "\n" : ",\n";
    t += "    {\"nombre\": " + TextoJson(d.Archivos[i].Nombre) +
         ", \"sha256\": " + TextoJson(d.Archivos[i].Sha256) + "}";
  }
  t += d.Archivos.empty() ? "],\n" : "\n  ],\n";
  t += std::string("  \"anio_tipico\": ") + (d.AnioTipico ? "true" : "false") + ",\n";
  t += "  \"anios\": [";
  for (std::size_t i = 0; i < d.Anios.size(); ++i) {
    if (i > 0) t += ", ";
    t += std::to_string(d.Anios[i]);
  }
  t += "],\n";
  t += "  \"dias_utilizados\": " + std::to_string(d.Dias.size()) + ",\n";
  t += "  \"dias_descartados\": [";
  for (std::size_t i = 0; i < d.DiasDescartados.size(); ++i) {
    t += i == 0 ? "\n    " : ",\n    ";
    t += TextoJson(d.DiasDescartados[i]);
  }
  t += d.DiasDescartados.empty() ? "],\n" : "\n  ],\n";
  numero("autocorrelacion", d.Autocorrelacion);
  t += "  \"meses\": [";
  for (std::size_t m = 0; m < 12; ++m) {
    t += m == 0 ? "\n" : ",\n";
    t += "    {\"mes\": " + std::to_string(m + 1) + ", \"media\": ";
    AgregarNumero(t, d.KTMensual[m].Media);
    t += ", \"cuantiles\": [";
    for (std::size_t k = 0; k < ModeloMensualKT::NCuantiles; ++k) {
      if (k > 0) t += ", ";
      AgregarNumero(t, d.KTMensual[m].Cuantiles[k]);
    }
    t += "]}";
  }
  t += "\n  ],\n";
  // Only when given: a folder without them reads as it always did.
  if (d.Temperaturas) {
    t += "  \"temperaturas\": [";
    for (std::size_t m = 0; m < 12; ++m) {
      if (m > 0) t += ", ";
      AgregarNumero(t, (*d.Temperaturas)[m]);
    }
    t += "],\n";
  }
  t += std::string("  \"biblioteca\": ") + TextoJson(ArchivoDeDias) + "\n}\n";
  return t;
}

std::string TextoDeDiasCsv(const DatosSitio& d) {
  std::string t = CabeceraDeDias() + "\n";
  t.reserve(t.size() + d.Dias.size() * 600);
  for (const DiaDelSitio& dia : d.Dias) {
    t += std::to_string(dia.Anio) + "," + std::to_string(dia.Mes) + "," + std::to_string(dia.Dia);
    t += ',';
    AgregarNumero(t, dia.KT);
    t += ',';
    AgregarNumero(t, dia.H);
    for (const float v : dia.Global) {
      t += ',';
      AgregarNumero(t, v);
    }
    for (const float v : dia.Difusa) {
      t += ',';
      AgregarNumero(t, v);
    }
    t += '\n';
  }
  return t;
}

bool EsCarpetaDeSitio(const std::filesystem::path& carpeta) {
  std::error_code ec;
  return std::filesystem::is_regular_file(carpeta / ArchivoDelSitio, ec);
}

DatosSitio LeerDatosSitio(const std::filesystem::path& carpeta) {
  const std::string rutaSitio = (carpeta / ArchivoDelSitio).string();
  const std::string texto = Leer(rutaSitio);
  LectorJson lector(texto, rutaSitio);
  const NodoJson raiz = lector.Documento();
  const TLectorDeSitio l(lector);

  DatosSitio d;
  if (const std::string v = l.Texto(raiz, "formato", 0); v != VersionDelFormato) {
    l.Falla(l.Miembro(raiz, "formato"),
            "formato desconocido «" + v + "»; se esperaba «" + VersionDelFormato + "»");
  }
  d.Nombre = l.Texto(raiz, "nombre", 0);
  d.Latitud = l.NumeroEntre(raiz, "latitud", -90.0, 90.0);
  d.Longitud = l.NumeroEntre(raiz, "longitud", -180.0, 180.0);
  d.Elevacion = l.NumeroONulo(raiz, "elevacion");
  d.ZonaHoraria = l.NumeroEntre(raiz, "zona_horaria", -14.0, 14.0);
  const std::string origen = l.Texto(raiz, "origen", 0);
  if (origen == TextoDeOrigen(OrigenDelSitio::SerieMedida)) {
    d.Origen = OrigenDelSitio::SerieMedida;
  } else if (origen == TextoDeOrigen(OrigenDelSitio::ValoresMensuales)) {
    d.Origen = OrigenDelSitio::ValoresMensuales;
  } else {
    l.Falla(l.Miembro(raiz, "origen"), "origen desconocido «" + origen +
                                           "»; se esperaba «serie medida» o «valores mensuales»");
  }
  for (const NodoJson& a : l.Lista(raiz, "archivos")) {
    d.Archivos.push_back({l.Texto(a, "nombre", 0), l.Texto(a, "sha256", 0)});
  }
  d.AnioTipico = l.Logico(raiz, "anio_tipico");
  for (const NodoJson& a : l.Lista(raiz, "anios")) d.Anios.push_back(l.Entero(a, "anios"));
  const int utilizados = l.Entero(l.Miembro(raiz, "dias_utilizados"), "dias_utilizados");
  for (const NodoJson& a : l.Lista(raiz, "dias_descartados")) {
    d.DiasDescartados.push_back(l.Texto(a, "dias_descartados"));
  }
  d.Autocorrelacion = l.NumeroEntre(raiz, "autocorrelacion", -0.999, 0.999);
  const std::vector<NodoJson>& meses = l.Lista(raiz, "meses", 12);
  for (std::size_t m = 0; m < 12; ++m) {
    if (l.Entero(l.Miembro(meses[m], "mes"), "mes") != static_cast<int>(m) + 1) {
      l.Falla(meses[m], "se esperaba el mes " + std::to_string(m + 1));
    }
    d.KTMensual[m].Media =
        l.NumeroEntre(meses[m], "media", 0.0, std::numeric_limits<double>::infinity());
    const std::vector<NodoJson>& q = l.Lista(meses[m], "cuantiles", ModeloMensualKT::NCuantiles);
    for (std::size_t k = 0; k < q.size(); ++k) {
      if (q[k].Clase != NodoJson::Tipo::Numero) {
        l.Falla(q[k], "el campo «cuantiles» debe ser una lista de números");
      }
      if (k > 0 && q[k].Valor < q[k - 1].Valor) {
        l.Falla(q[k], "los cuantiles deben ir en orden creciente");
      }
      if (q[k].Valor < 0.0) l.Falla(q[k], "el campo «cuantiles» está fuera de rango");
      d.KTMensual[m].Cuantiles[k] = q[k].Valor;
    }
  }
  if (raiz.Miembro("temperaturas") != nullptr) {
    const std::vector<NodoJson>& t = l.Lista(raiz, "temperaturas", 12);
    d.Temperaturas.emplace();
    for (std::size_t m = 0; m < 12; ++m) {
      if (t[m].Clase != NodoJson::Tipo::Numero || t[m].Valor < -90.0 || t[m].Valor > 60.0) {
        l.Falla(t[m], "el campo «temperaturas» debe ser una lista de 12 números entre −90 y 60");
      }
      (*d.Temperaturas)[m] = t[m].Valor;
    }
  }
  const std::string biblioteca = l.Texto(raiz, "biblioteca", 0);
  if (biblioteca != ArchivoDeDias) {
    l.Falla(l.Miembro(raiz, "biblioteca"), std::string("se esperaba «") + ArchivoDeDias + "»");
  }

  const std::string rutaDias = (carpeta / ArchivoDeDias).string();
  d.Dias = LeerDias(Leer(rutaDias), rutaDias);
  if (d.Dias.size() != static_cast<std::size_t>(utilizados)) {
    throw ErrorAlbor(rutaDias + ": tiene " + std::to_string(d.Dias.size()) + " días y " +
                         ArchivoDelSitio + " dice " + std::to_string(utilizados),
                     ClaseDeError::Conversion);
  }
  if (d.Dias.empty()) {
    throw ErrorAlbor(rutaDias + ": no tiene ningún día", ClaseDeError::Conversion);
  }
  return d;
}

}  // namespace albor
